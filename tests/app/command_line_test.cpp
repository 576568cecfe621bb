// keystrip's command line as a script meets it: the real binary, standard input not a
// terminal, so nothing may depend on the full screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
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
    // A name the message echoes never reaches the terminal with its control characters.
    {"FolderWithAnEscapeSequence",
     {"a\x1B]0;x\x07"},
     1,
     Stream::Err,
     "keystrip: cannot start in 'a\\x1b]0;x\\x07': No such file or directory\n"},
    {"OperandWithALineFeed", {"templates", "x\ny"}, 2, Stream::Err, "keystrip: extra operand 'x\\ny'" + kTry},
    {"LongOptionWithAnEscape", {"--\x1B[2J"}, 2, Stream::Err, "keystrip: unrecognized option '--\\x1b[2J'" + kTry},
    {"ShortOptionThatIsAControl", {"-\x1B"}, 2, Stream::Err, "keystrip: invalid option -- '\\x1b'" + kTry},
    {"FolderWithABidirectionalOverride",
     {"a\xE2\x80\xAE"
      "b"},
     1,
     Stream::Err,
     "keystrip: cannot start in 'a\\xe2\\x80\\xaeb': No such file or directory\n"},
    {"OperandWithACsiCharacter",
     {"templates", "x\xC2\x9By"},
     2,
     Stream::Err,
     "keystrip: extra operand 'x\\xc2\\x9by'" + kTry},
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
    EXPECT_EQ(r.err,
              "keystrip: KEYSTRIP_PRINT_TIMEOUT must be a whole number of seconds from 1 to 3600 "
              "(without it the limit is 30)" +
                  kTry);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(runProgram(KEYSTRIP_PROGRAM, {"--help"}, dir.path()).status, 0);
  }
  ScopedEnv timeout("KEYSTRIP_PRINT_TIMEOUT", "3600");
  ToolRun r = runProgram(KEYSTRIP_PROGRAM, {}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, kNoTerminal.size()), kNoTerminal);
}

// The help says how to get the settings files a new folder needs: from the data folder of
// the prefix the binary is installed under, whichever it is.
TEST(CommandLineHelp, SaysWhereTheShippedSettingsAre) {
  struct Case {
    const char* prefix;  // under the test's folder; the binary goes into its bin/
    bool dataFolder;     // whether PREFIX/share/keystrip is there
    std::string installed;
    std::string copy;
  } cases[] = {
      {"usr", true, "  3. the shipped copies in @/usr/share/keystrip\n", "  cp @/usr/share/keystrip/SETUP.* DIR\n"},
      {"home/u/.local", true, "  3. the shipped copies in @/home/u/.local/share/keystrip\n",
       "  cp @/home/u/.local/share/keystrip/SETUP.* DIR\n"},
      {"it's mine", true, "  3. the shipped copies in @/it's mine/share/keystrip\n",
       "  cp '@/it'\\''s mine/share/keystrip'/SETUP.* DIR\n"},
      {"build", false,
       "  3. the shipped copies in share/keystrip beside the bin folder of an\n"
       "     installed keystrip (this one is not installed: it has none)\n",
       "copy them into it from share/ of the source.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    TempDir dir;
    const fs::path prefix = dir.path() / c.prefix;
    fs::create_directories(prefix / "bin");
    if (c.dataFolder) fs::create_directories(prefix / "share" / "keystrip");
    fs::copy_file(KEYSTRIP_PROGRAM, prefix / "bin" / "keystrip");
    ToolRun r = runProgram((prefix / "bin" / "keystrip").string(), {"--help"}, dir.path());
    auto at = [&](std::string s) {
      if (auto p = s.find('@'); p != std::string::npos) s.replace(p, 1, dir.path().string());
      return s;
    };
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(at(c.installed)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(at(c.copy)), std::string::npos) << r.out;
    if (c.prefix != std::string("usr")) {
      EXPECT_EQ(r.out.find("/usr/share"), std::string::npos) << r.out;
    }
  }
}

// An answer that cannot be written is a failure, not a success.
TEST(CommandLineHelp, AWriteErrorIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ToolRun r = runProgram("sh", {"-c", "exec \"$0\" \"$@\" >/dev/full", KEYSTRIP_PROGRAM, option}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "keystrip: write error: No space left on device\n");
  }
}

// The prints named at the end: a working folder's name reaches the terminal escaped.
TEST(EndOfRun, ThePrintsAreNamedWithTheirFolderShownEscaped) {
  EXPECT_EQ(emulatedPrintsText({}), "");
  EXPECT_EQ(emulatedPrintsText({{"LPT1", "/home/u/t/LPT1-001.PDF", "", 0},
                                {"LPT2",
                                 "/tmp/a\x1B]0;x\x07"
                                 "b/LPT2-001.PDF",
                                 "", 0}}),
            "keystrip: LPT1 printed to /home/u/t/LPT1-001.PDF\n"
            "keystrip: LPT2 printed to /tmp/a\\x1b]0;x\\x07b/LPT2-001.PDF\n");
}

// A job on a printer is named by the printer and its number, in the order of the prints.
TEST(EndOfRun, AJobIsNamedByItsPrinterAndNumber) {
  EXPECT_EQ(emulatedPrintsText({{"LPT2", "", "Office", 41},
                                {"LPT1", "/t/LPT1-001.PDF", "", 0},
                                {"LPT1", "", "ipp://printer.local/ipp/\x1B[2J", 7}}),
            "keystrip: LPT2 printed on Office as job 41\n"
            "keystrip: LPT1 printed to /t/LPT1-001.PDF\n"
            "keystrip: LPT1 printed on ipp://printer.local/ipp/\\x1b[2J as job 7\n");
}

}  // namespace
}  // namespace ks::test
