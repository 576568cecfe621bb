// The format keystrip-print chooses from the output's name, and what reaches a terminal.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "keystrip_print/options.h"
#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

// The start of each format's bytes, as a reader of the file would recognise it.
struct OutputCase {
  std::string output;
  std::vector<std::string> extra;
  std::string start;
  bool printerBytes;  // control codes for the printer in it
};

TEST(OutputName, TheExtensionChoosesTheFormat) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  const OutputCase cases[] = {
      {"keys.pdf", {}, "%PDF-", false},
      {"KEYS.PDF", {}, "%PDF-", false},
      {"keys.svg", {}, "<?xml", false},
      {"keys.png", {}, "\x89PNG\r\n", false},
      {"keys.txt", {}, "Cut out", false},
      // Any other name gets the printer's bytes.
      {"keys.prn", {}, "\r", true},
      {"keys", {}, "\r", true},
      // A --format that agrees with the name, or a name that says nothing.
      {"agreed.pdf", {"-f", "pdf"}, "%PDF-", false},
      {"keys.out", {"-f", "text"}, "Cut out", false},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> args = c.extra;
    for (const char* a : {"-o", c.output.c_str(), "KEYS.TPL"}) args.push_back(a);
    ToolRun r = runKeystripPrint(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = dir.read(c.output);
    EXPECT_EQ(bytes.substr(0, c.start.size()), c.start);
    if (c.start == "\r" || c.start == "Cut out") {  // the two forms a terminal could show
      EXPECT_EQ(bytes.find('\x1b') != std::string::npos, c.printerBytes);
    }
    std::filesystem::remove(dir.path() / c.output);
  }
}

TEST(OutputName, AFormatThatContradictsTheNameIsAUsageError) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-f", "stream", "-o", "keys.pdf"},
       "--format stream contradicts the output name 'keys.pdf' (a pdf file; "
       "choose one of them)"},
      {{"--format=pdf", "-o", "keys.PNG"},
       "--format pdf contradicts the output name 'keys.PNG' (a png file; choose "
       "one of them)"},
      {{"-f", "svg", "-o", "sheet.txt"},
       "--format svg contradicts the output name 'sheet.txt' (a text file; choose "
       "one of them)"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    std::vector<std::string> all = args;
    all.push_back("KEYS.TPL");
    ToolRun r = runKeystripPrint(all, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "keystrip-print: " + message + "\nTry 'keystrip-print --help' for more information.\n");
  }
  EXPECT_FALSE(dir.exists("keys.pdf") || dir.exists("keys.PNG") || dir.exists("sheet.txt"));
}

// Runs keystrip-print with a pseudo-terminal as its standard output; returns the bytes the
// terminal received and the exit status.
std::pair<std::string, int> runOnATerminal(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(KEYSTRIP_PRINT_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KEYSTRIP_PRINT_BINARY, argv.data());
    ::_exit(127);
  }
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;  // bounds a failure only
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has ended
    got.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  return {got, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(OutputName, ATerminalGetsTheTextPreviewAndNoPrinterByte) {
  TempDir dir;
  TemplateData t = sampleTemplate(0);
  t.legend[3] = "Caf\x82";
  dir.write("KEYS.TPL", templateFileBytes(t));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"KEYS.TPL"}, {"--layout=top-row", "KEYS.TPL"}, {"-o", "-", "KEYS.TPL"}}) {
    SCOPED_TRACE(args.front());
    auto [got, status] = runOnATerminal(args, dir.path());
    EXPECT_EQ(status, 0) << got;
    EXPECT_EQ(got.find('\x1b'), std::string::npos) << got;
    EXPECT_NE(got.find("Tabulo"), std::string::npos) << got;
    EXPECT_NE(got.find("Café"), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace ks::test
