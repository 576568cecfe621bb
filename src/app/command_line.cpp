/*
 * Turns the program's arguments into a CommandLine value and produces the text that answers it,
 * without touching the terminal. parseCommandLine either picks a folder to run in or fills in a
 * complete answer, text and exit status together, through two small builders. checkEnvironment can
 * still turn a run into a usage error, and answerCommandLine then writes whatever answer was
 * built. The remaining functions word the help, report where prints went and enter the start
 * folder. Failures come back as values, not as exceptions thrown here, so the caller picks the
 * exit.
 */
#include "app/command_line.h"

#include "core/text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "core/long_option.h"
#include "core/shown_name.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/print_time_limit.h"

namespace ks {

namespace {

// Adds the program name and the pointer to --help, so callers pass only the bare reason: for "-x"
// the first line becomes "keystrip: invalid option -- 'x'".
CommandLine usage(const std::string& message) {
  CommandLine cl;
  cl.action = CommandLine::Action::Usage;
  cl.text = "keystrip: " + message + "\nTry 'keystrip --help' for more information.\n";
  cl.status = kExitUsage;
  return cl;
}

// The data folder of this keystrip's installation, where the settings search finds the
// shipped copies, written without its "bin/..".
std::optional<std::string> installedDataFolder() {
  // An empty folder name here means there are no shipped copies; it becomes nullopt so that the
  // help text can say so.
  const std::string folder = placesOfThisProgram(nullptr).settings.dataDir;
  if (folder.empty()) return std::nullopt;
  // The path is shortened as text only, without looking at the disk: "/usr/bin/../share/keystrip"
  // becomes "/usr/share/keystrip".
  return std::filesystem::path(folder).lexically_normal().string();
}

// Expects Help or Version: whatever is not Help gets the version text.
CommandLine answer(CommandLine::Action action) {
  CommandLine cl;
  cl.action = action;
  cl.text = action == CommandLine::Action::Help ? helpText(installedDataFolder()) : versionText();
  cl.status = kExitQuit;
  return cl;
}

// The name is stored without its leading dashes, because parseCommandLine cuts them off before it
// searches the table.
struct LongOption {
  std::string_view name;
  CommandLine::Action action;
};
constexpr LongOption kLongOptions[] = {
    {"help", CommandLine::Action::Help},
    {"version", CommandLine::Action::Version},
};

}  // namespace

// Options may stand before or after the folder. Operands are only collected in the loop and judged
// after it, so "a b --help" still shows the help, while "a b" is a usage error.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (const std::string& a : args) {
    // An empty word and a lone "-" count as operands. The length test also ensures that a[1]
    // exists for the short options below.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    // Must come before the test for a leading "--", which this word would pass too, as a long
    // option with an empty name.
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a.starts_with("--")) {
      const LongOptionWord word = splitLongOption(std::string_view(a).substr(2));
      const auto [found, matches] = findLongOption(kLongOptions, word.name);
      if (std::string problem = longOptionProblem(word, matches, nearestLongOption(kLongOptions, word.name));
          !problem.empty())
        return usage(problem);
      // found is read only after the problem text came back empty. The message takes the name from
      // the table, so "--vers=1" is reported as '--version'.
      if (word.hasValue) return usage("option '--" + std::string(found->name) + "' doesn't allow an argument");
      return answer(found->action);
    }
    // A cluster of short options, "-hV": the first one decides.
    if (a[1] == 'h') return answer(CommandLine::Action::Help);
    if (a[1] == 'V') return answer(CommandLine::Action::Version);
    // Only the first letter after the dash is looked at, so "-xh" is refused for its x and the h
    // is not reached.
    return usage("invalid option -- '" + shownName(a.substr(1, 1)) + "'");
  }
  // Names the first surplus operand, the second one given.
  if (operands.size() > 1) return usage("extra operand '" + shownName(operands[1]) + "'");
  CommandLine cl;
  if (!operands.empty()) cl.dir = operands[0];
  return cl;
}

namespace {

// A folder as a shell word of the cp line: quoted when it holds more than letters, digits
// and the few marks a shell takes as they are.
std::string shellWord(const std::string& folder) {
  // The ranges are spelled out, so accented letters, spaces and "~" all lead to quoting, whatever
  // the locale.
  const bool plain = std::all_of(folder.begin(), folder.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+,:@%").find(c) != std::string_view::npos;
  });
  return plain ? folder : shellQuoted(folder);
}

// Where the shipped settings are: the data folder of this keystrip, or how an installed
// one finds its own; then how to give DIR copies of them.
std::string shippedSettingsText(const std::optional<std::string>& dataFolder) {
  // This paragraph is the same with or without an installation, so both returns below share it.
  const std::string saves =
      "A save goes back where the file was read from; one read from the shipped\n"
      "copies is saved into the configuration folder (2). A keystrip run from its\n"
      "build folder has no shipped copies beside it and reads them from DIR alone.\n";
  if (!dataFolder)
    return "  3. the shipped copies in share/keystrip beside the bin folder of an\n"
           "     installed keystrip (this one is not installed: it has none)\n" +
           saves + "To give DIR settings of its own, copy them into it from share/ of the source.\n";
  const std::string folder = shownName(*dataFolder);
  return "  3. the shipped copies in " + folder + "\n" + saves +
         "To give DIR settings of its own:\n"
         "  cp " +
         shellWord(folder) + "/SETUP.* DIR\n";
}

}  // namespace

// Items 1 and 2 of the settings list stand in the literal and item 3 comes from
// shippedSettingsText, so the two must keep the same numbering and indent. The exit statuses are
// typed out as digits, so a change to the kExit constants has to be repeated here.
std::string helpText(const std::optional<std::string>& dataFolder) {
  return "Usage: keystrip [OPTION]... [DIR]\n"
         "Make printed function-key templates: a full-screen program for a terminal of at\n"
         "least 80 x 25. It starts in DIR (default: the current directory), and every\n"
         "drive letter it asks for stands for that directory.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "The settings files SETUP.PRT and SETUP.MON are read from the first place that\n"
         "has them:\n"
         "  1. DIR\n"
         "  2. $XDG_CONFIG_HOME/keystrip (default: ~/.config/keystrip)\n" +
         shippedSettingsText(dataFolder) +
         "\n"
         "The printer ports LPT1 to LPT4 are the devices /dev/lp0 to /dev/lp3, unless\n"
         "KEYSTRIP_LPT1 to KEYSTRIP_LPT4 says otherwise:\n"
         "  FILE              the printer stream is written into the device or file\n"
         "  |COMMAND          COMMAND receives the printer stream\n"
         "  template|COMMAND  COMMAND receives the template's data file, as stored\n"
         "  printer:          the system's default printer (CUPS), at true scale\n"
         "  printer:NAME      the print queue NAME, at true scale\n"
         "  ipp://HOST/PATH   the printer at that address (ipps:// too), at true scale\n"
         "A port with neither its device nor its variable prints through keystrip-print\n"
         "(beside keystrip, or on PATH): on the system's default printer when it has\n"
         "one, else into a new PDF in DIR for each print, numbered: LPT1-001.PDF,\n"
         "LPT1-002.PDF, ..., LPT2-001.PDF. LPT2 gives the top-row strip, the others the\n"
         "classic drawing as a 9-pin printer prints it. keystrip names the jobs and the\n"
         "PDFs as it ends.\n"
         "Each print to LPT1 on the CUPS printer Office:\n"
         "  KEYSTRIP_LPT1=printer:Office\n"
         "\n"
         "Exit status: 0 after quit; 1 when the program cannot start (a settings file\n"
         "missing, no usable terminal, DIR not usable); 2 on a usage error; 3 after the\n"
         "fatal error report; 128+N after signal N.\n"
         "\n"
         "The fields take printable ASCII. Legends for F11, F12 and Esc, or with accents\n"
         "or other letters, go in the text form of keystrip-print, which writes one to\n"
         "start from and makes the top-row strip of it:\n"
         "  keystrip-print --new my-keys.toml\n"
         "  keystrip-print -o my-keys.pdf my-keys.toml\n"
         "\n"
         "keystrip-print(1) makes a PDF, a text preview or the printer stream of a stored\n"
         "template. See keystrip(1) for the commands of the program.\n";
}

// Help, version and usage answers pass through unchanged, so --help still works while the variable
// holds a bad value.
CommandLine checkEnvironment(CommandLine cl, const std::function<const char*(const char*)>& env) {
  if (cl.action != CommandLine::Action::Run) return cl;
  if (!posix::printTimeLimitOf(env)) return usage(posix::printTimeoutRule());
  return cl;
}

std::string versionText() { return "keystrip " KEYSTRIP_VERSION "\n"; }

bool writeAll(std::FILE* to, const std::string& text) {
  // Cleared first, so that a value left by some earlier call is not reported as the reason for
  // this failure.
  errno = 0;
  std::fputs(text.c_str(), to);
  // The result of fputs is not needed: a failed write sets the stream's error flag, and the flush
  // brings out errors that buffering would hide until exit.
  if (std::fflush(to) == 0 && !std::ferror(to)) return true;
  // Saved at once, because the calls that print the message may change errno.
  const int e = errno;
  if (e != 0)
    std::fprintf(stderr, "keystrip: write error: %s\n", std::strerror(e));
  else
    std::fputs("keystrip: write error\n", stderr);
  return false;
}

// An empty path marks a print that went to a printer and is named by its job number; otherwise the
// file is named. No prints give an empty text.
std::string emulatedPrintsText(const std::vector<HostFiles::EmulatedPrint>& prints) {
  std::string text;
  for (const auto& print : prints)
    text += print.path.empty() ? "keystrip: " + print.port + " printed on " + shownName(print.printer) + " as job " +
                                     std::to_string(print.job) + "\n"
                               : "keystrip: " + print.port + " printed to " + shownName(print.path) + "\n";
  return text;
}

// Meant for actions other than Run, whose text is empty. A failed write replaces the status the
// answer carried.
int answerCommandLine(const CommandLine& cl) {
  std::FILE* to = cl.action == CommandLine::Action::Usage ? stderr : stdout;
  return writeAll(to, cl.text) ? cl.status : kExitCannotStart;
}

// The change holds for the whole process, so it must come before anything that resolves a relative
// path, such as the "." that main gives to HostFiles.
bool enterStartDirectory(const std::optional<std::string>& dir) {
  if (!dir) return true;
  if (::chdir(dir->c_str()) == 0) return true;
  // Kept before shownName and fprintf run, as either could overwrite errno.
  int e = errno;
  std::fprintf(stderr, "keystrip: cannot start in '%s': %s\n", shownName(*dir).c_str(), std::strerror(e));
  return false;
}

}  // namespace ks
