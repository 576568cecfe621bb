// An output file that is a terminal, whatever its name, is taken as standard output on a
// terminal is: no PDF, PNG or data file is written into it, and without a format it gets
// the text preview, never the printer's bytes. And several templates' text into one file
// is one output, written once.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "keystrip_print/run.h"
#include "support/call_faults.h"
#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

// A pseudo-terminal: what the program writes to its other end is read back here.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      if (const char* name = ::ptsname(master_)) name_ = name;
    }
    // Held open, so that what is written stays to be read after the writer has gone.
    if (!name_.empty()) slave_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  bool ok() const { return slave_ >= 0; }
  const std::string& name() const { return name_; }
  int slave() const { return slave_; }
  // What the writers that have gone wrote: a mark written after them comes out after all
  // they wrote, so what comes before it is all of it (a bounded wait for each piece, never
  // for ever).
  std::string received() const {
    static constexpr char kMark[] = "[end of what was written]";
    const std::string mark = kMark;
    if (::write(slave_, mark.data(), mark.size()) != static_cast<ssize_t>(mark.size())) return "(no mark written)";
    std::string got;
    char buf[4096];
    while (got.find(mark) == std::string::npos) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) return got + "(the mark never came)";
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return got + "(the mark never came)";
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got.substr(0, got.find(mark));
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

// keystrip-print run with its standard output on `stdoutFd`: the exit status and its
// standard error.
ToolRun runWithOutput(const std::vector<std::string>& args, const std::filesystem::path& cwd, int stdoutFd) {
  std::FILE* err = std::tmpfile();
  ToolRun r;
  r.status = runWithFiles(KEYSTRIP_PRINT_BINARY, args, cwd, -1, stdoutFd, fileno(err));
  r.err = slurp(err);
  std::fclose(err);
  return r;
}

TEST(OutputToATerminal, AnOutputFileThatIsATerminalIsRefusedBinaryAndGetsTheText) {
  PseudoTerminal tty;
  if (!tty.ok()) GTEST_SKIP() << "no pseudo-terminal to be had";
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int stdoutFd;         // where standard output is
    std::string refusal;  // empty: written, as the text preview
  } cases[] = {
      {"a PDF to the terminal's own device",
       {"-f", "pdf", "--spacing=48", "-o", tty.name(), "KEYS.TPL"},
       null,
       "keystrip-print: will not write a PDF to a terminal; name the file with -o FILE\n"},
      {"a PNG to /dev/stdout on a terminal",
       {"-f", "png", "-o", "/dev/stdout", "KEYS.TPL"},
       tty.slave(),
       "keystrip-print: will not write a PNG to a terminal; name the file with -o FILE\n"},
      {"a data file to /dev/fd/1 on a terminal",
       {"-f", "tpl", "-o", "/dev/fd/1", "KEYS.TPL"},
       tty.slave(),
       "keystrip-print: will not write a data file to a terminal; name the file with -o FILE\n"},
      {"no format, to the terminal's device", {"-o", tty.name(), "KEYS.TPL"}, null, ""},
      {"no format, to /dev/stdout on a terminal", {"-o", "/dev/stdout", "KEYS.TPL"}, tty.slave(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = runWithOutput(c.args, dir.path(), c.stdoutFd);
    const std::string shown = tty.received();
    if (c.refusal.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(shown.find("Tabulo"), std::string::npos) << shown;
      EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "printer codes reached the terminal";
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, c.refusal + "Try 'keystrip-print --help' for more information.\n");
      EXPECT_EQ(shown, "");
    }
  }
  ::close(null);
  // A device that is no terminal still takes the printer's bytes.
  const ToolRun toNull = runWithOutput({"-o", "/dev/null", "KEYS.TPL"}, dir.path(), tty.slave());
  EXPECT_EQ(toNull.status, 0) << toNull.err;
  EXPECT_EQ(tty.received(), "");
}

// Several templates' text into one file: every template under its name, as standard
// output has it, put in place by one rename.
TEST(OutputOfSeveralTemplates, TheirTextIntoAFileIsOneOutputWrittenOnce) {
  TempDir dir;
  TemplateData second = sampleTemplate(1);
  second.programName = "Second";
  dir.write("A.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("B.TPL", templateFileBytes(second));
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  const std::string a = (dir.path() / "A.TPL").string(), b = (dir.path() / "B.TPL").string();
  const std::string out = (dir.path() / "BOTH.TXT").string();
  std::istringstream in;
  std::ostringstream toStdout, stdoutErr;
  ASSERT_EQ(tool::runPrintTool({"-f", "text", a, b}, {toStdout, stdoutErr, in, false}), 0) << stdoutErr.str();
  std::ostringstream none, err;
  CallFaults faults;
  ASSERT_EQ(tool::runPrintTool({"-f", "text", "-o", out, a, b}, {none, err, in, false}), 0) << err.str();
  int renames = 0;
  for (Call c : faults.calls()) renames += c == Call::Rename;
  EXPECT_EQ(renames, 1);
  const std::string text = dir.read("BOTH.TXT");
  EXPECT_EQ(text, toStdout.str());
  EXPECT_EQ(text.find("--- " + a + " ---\n"), 0u) << text;
  EXPECT_NE(text.find("\n--- " + b + " ---\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Tabulo"), std::string::npos);
  EXPECT_NE(text.find("Second"), std::string::npos);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace ks::test
