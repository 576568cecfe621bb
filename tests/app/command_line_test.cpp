// keystrip's command line as a script meets it: the real binary, standard input not a
// terminal, so nothing may depend on the full screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

enum class Stream { Out, Err };

struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  Stream stream;       // where the answer goes; the other stream stays empty
  std::string starts;  // the first words of the answer
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string kNoTerminal = "keystrip: standard input is not a terminal";
const std::string kHelp = "Usage: keystrip [OPTION]... [DIR]\n";
const std::string kVersion = "keystrip 1.10\n";
const std::string kTry = "\nTry 'keystrip --help' for more information.\n";

// Run in a folder holding the directory "templates", the file "notes.txt" and the
// directory "-d".
const Case kCases[] = {
    {"Help", {"--help"}, 0, Stream::Out, kHelp},
    {"HelpShort", {"-h"}, 0, Stream::Out, kHelp},
    {"HelpShortened", {"--he"}, 0, Stream::Out, kHelp},
    {"HelpBeforeAWrongOption", {"--help", "--bogus"}, 0, Stream::Out, kHelp},
    {"HelpBeforeTwoFolders", {"-h", "a", "b"}, 0, Stream::Out, kHelp},
    {"Version", {"--version"}, 0, Stream::Out, kVersion},
    {"VersionShort", {"-V"}, 0, Stream::Out, kVersion},
    {"VersionShortened", {"--vers"}, 0, Stream::Out, kVersion},
    {"VersionClusteredFirst", {"-Vh"}, 0, Stream::Out, kVersion},
    {"UnknownLongOption", {"--bogus"}, 2, Stream::Err, "keystrip: unrecognized option '--bogus'" + kTry},
    {"UnknownShortOption", {"-x"}, 2, Stream::Err, "keystrip: invalid option -- 'x'" + kTry},
    {"WrongOptionBeforeHelp", {"--bogus", "--help"}, 2, Stream::Err, "keystrip: unrecognized option '--bogus'" + kTry},
    {"HelpWithAValue", {"--help=all"}, 2, Stream::Err, "keystrip: option '--help' doesn't allow an argument" + kTry},
    {"TwoFolders", {"templates", "other"}, 2, Stream::Err, "keystrip: extra operand 'other'" + kTry},
    {"TwoFoldersEvenIfMissing", {"gone", "gone"}, 2, Stream::Err, "keystrip: extra operand 'gone'" + kTry},
    {"OptionLikeFolderWithoutDashes", {"-d"}, 2, Stream::Err, "keystrip: invalid option -- 'd'" + kTry},
    {"MissingFolder", {"gone"}, 1, Stream::Err, "keystrip: cannot start in 'gone': No such file or directory\n"},
    {"EmptyFolderName", {""}, 1, Stream::Err, "keystrip: cannot start in '': No such file or directory\n"},
    {"FileAsFolder", {"notes.txt"}, 1, Stream::Err, "keystrip: cannot start in 'notes.txt': Not a directory\n"},
    {"NoFolder", {}, 1, Stream::Err, kNoTerminal},
    {"UsableFolder", {"templates"}, 1, Stream::Err, kNoTerminal},
    {"FolderAfterDashes", {"--", "-d"}, 1, Stream::Err, kNoTerminal},
    {"DashesThenTwoFolders", {"--", "-d", "templates"}, 2, Stream::Err, "keystrip: extra operand 'templates'" + kTry},
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, AnswersWithoutATerminal) {
  const Case& c = GetParam();
  TempDir dir;
  fs::create_directory(dir.path() / "templates");
  fs::create_directory(dir.path() / "-d");
  dir.write("notes.txt", "not a folder\n");
  ToolRun r = runProgram(KEYSTRIP_PROGRAM, c.args, dir.path());
  EXPECT_EQ(r.status, c.status);
  const std::string& answer = c.stream == Stream::Out ? r.out : r.err;
  const std::string& other = c.stream == Stream::Out ? r.err : r.out;
  EXPECT_EQ(answer.substr(0, c.starts.size()), c.starts) << answer;
  EXPECT_EQ(other, "");
}

INSTANTIATE_TEST_SUITE_P(Keystrip, CommandLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The help says how to get the settings files a new folder needs.
// A print time limit that is no setting is a usage error before the terminal is looked at
// (standard input is no terminal here); a good one lets the start go on to that check, and
// --help answers whatever it holds.
TEST(CommandLineEnvironment, ABadPrintTimeoutIsAUsageError) {
  TempDir dir;
  for (const char* value : {"0", "-1", "99999", "abc", "1.5", ""}) {
    SCOPED_TRACE(std::string("KEYSTRIP_PRINT_TIMEOUT=\"") + value + '"');
    ScopedEnv timeout("KEYSTRIP_PRINT_TIMEOUT", value);
    ToolRun r = runProgram(KEYSTRIP_PROGRAM, {}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "keystrip: KEYSTRIP_PRINT_TIMEOUT must be a whole number of seconds from 1 to 3600 "
                     "(without it the limit is 30)" + kTry);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(runProgram(KEYSTRIP_PROGRAM, {"--help"}, dir.path()).status, 0);
  }
  ScopedEnv timeout("KEYSTRIP_PRINT_TIMEOUT", "3600");
  ToolRun r = runProgram(KEYSTRIP_PROGRAM, {}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, kNoTerminal.size()), kNoTerminal);
}

TEST(CommandLineHelp, SaysWhereTheShippedSettingsAre) {
  TempDir dir;
  ToolRun r = runProgram(KEYSTRIP_PROGRAM, {"--help"}, dir.path());
  EXPECT_NE(r.out.find("  cp /usr/share/keystrip/SETUP.* DIR\n"), std::string::npos) << r.out;
}

// An answer that cannot be written is a failure, not a success.
TEST(CommandLineHelp, AWriteErrorIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    std::string command = std::string("'") + KEYSTRIP_PROGRAM + "' " + option + " >/dev/full 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

}  // namespace
}  // namespace ks::test
