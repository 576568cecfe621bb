/*
 * Decides where a port's bytes go, builds the shell commands that take them there, and numbers
 * finished files. The path findEmulator gives is meant for portRoute, which decides from its
 * arguments alone and asks only its callback, and then for the command builders, which quote it
 * for the shell. Numbering is separate: numberFile looks for the highest number in the folder,
 * then lets the link itself settle who gets a name.
 */
#include "platform/printer_ports.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "core/text.h"
#include "platform/file_descriptor.h"
#include "platform/paths.h"

namespace ks {

namespace {

constexpr std::string_view kTemplatePrefix = "template|";
constexpr std::string_view kPrinterPrefix = "printer:";
constexpr const char* kEmulatorName = "keystrip-print";

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The number NNN of a name "<prefix>NNN<suffix>" (digits only, at least one); 0 for any
// other name.
long numberIn(std::string_view name, const std::string& prefix, const std::string& suffix) {
  // The name must be longer than prefix and suffix together, so the two cannot overlap and at
  // least one character is left between them: with "LPT1-" and ".PDF", "LPT1-.PDF" gives 0 and
  // "LPT1-012.PDF" gives 12.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Nine digits fit even a 32-bit long, with room for the 1 that numberFile adds.
  if (digits.size() > 9) return 0;
  long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A folder that cannot be opened counts as one without numbered files, so the first number tried
// is then 1.
long highestNumber(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  posix::UniqueDir d = posix::openDirectory(dir);
  if (!d) return 0;
  long highest = 0;
  while (dirent* e = ::readdir(d.get())) {
    long n = numberIn(e->d_name, prefix, suffix);
    if (n > highest) highest = n;
  }
  return highest;
}

}  // namespace

std::string portName(int port) { return "LPT" + std::to_string(port); }

std::string portDevice(int port) { return "/dev/lp" + std::to_string(port - 1); }

PortRoute portRoute(int port, const char* variable, bool deviceExists, const std::string& emulator,
                    const std::function<bool()>& hasDefaultPrinter) {
  // A set variable wins over device and emulator, and its beginning picks the kind. "|lpr" becomes
  // the command "lpr" and "printer:" an empty name, the default destination, while an ipp address
  // is kept whole. Whatever matches no beginning is taken as a path.
  if (variable && *variable) {
    std::string_view v = variable;
    if (v.starts_with('|')) return {PortRoute::Kind::StreamCommand, std::string(v.substr(1))};
    if (v.starts_with(kTemplatePrefix))
      return {PortRoute::Kind::TemplateCommand, std::string(v.substr(kTemplatePrefix.size()))};
    if (v.starts_with(kPrinterPrefix))
      return {PortRoute::Kind::PrintService, std::string(v.substr(kPrinterPrefix.size()))};
    if (v.starts_with("ipp://") || v.starts_with("ipps://")) return {PortRoute::Kind::PrintService, std::string(v)};
    return {PortRoute::Kind::File, std::string(v)};
  }
  if (!deviceExists && !emulator.empty()) {
    if (hasDefaultPrinter && hasDefaultPrinter()) return {PortRoute::Kind::PrintService, ""};
    return {PortRoute::Kind::Emulator, emulator};
  }
  return {PortRoute::Kind::Device, portDevice(port)};
}

bool emulatorTakesTemplate(int port) { return port == 2; }

std::string emulatorCommand(int port, const std::string& emulator) {
  // The strip needs no settings file; the stream is drawn as a 9-pin printer with pica at
  // its panel draws it, the way the program's own codes expect.
  const char* how = emulatorTakesTemplate(port) ? " --layout=top-row -f pdf -o " : " --input=stream -f pdf -o ";
  return shellQuoted(emulator) + how + "/dev/stdout -";
}

std::string printServiceCommand(int port, const std::string& emulator, const std::string& printer) {
  const char* how = emulatorTakesTemplate(port) ? " --layout=top-row" : " --input=stream";
  const std::string where = printer.empty() ? " --print" : " --print=" + shellQuoted(printer);
  return shellQuoted(emulator) + how + where + " - 1>&2";
}

std::string defaultPrinterCommand(const std::string& emulator) {
  return shellQuoted(emulator) + " --default-destination >/dev/null 2>&1";
}

std::optional<std::string> findEmulator(const std::string& programDir, const char* path) {
  if (!programDir.empty()) {
    std::string beside = programDir + "/" + kEmulatorName;
    if (isExecutableFile(beside)) return beside;
  }
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view folder = rest.substr(0, colon);
    // The last entry has no colon after it and must empty the rest by hand: npos + 1 wraps to 0,
    // so substr would give the same text again and the loop would never end.
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    // An empty entry, or a relative one, would name the working folder, where templates
    // and their prints are: no program is taken from there.
    if (folder.empty() || folder[0] != '/') continue;
    std::string candidate = std::string(folder) + "/" + kEmulatorName;
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string ownProgramDir() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the length it returns.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string exe(buf, static_cast<std::size_t>(n));
  if (exe.find('/') == std::string::npos) return {};
  return posix::parentFolder(exe);
}

NumberedFile numberFile(posix::NewFile& file, const std::string& dir, const std::string& prefix,
                        const std::string& suffix) {
  long next = highestNumber(dir, prefix, suffix) + 1;
  // The folder is read once; after that each taken name just moves on to the next number. After
  // 1000 taken names in a row it gives up with EEXIST.
  for (int tries = 0; tries < 1000; ++tries, ++next) {
    std::string digits = std::to_string(next);
    // Pads to three digits at least: 7 becomes "007", while 1000 stays as it is.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    std::string name = prefix + digits + suffix;
    const int e = file.linkAs(dir + "/" + name);
    if (e == 0) return {name, 0};
    // Only a taken name is worth another number; any other failure ends the search at once with
    // its errno value.
    if (e != EEXIST) return {"", e};
  }
  return {"", EEXIST};
}

}  // namespace ks
