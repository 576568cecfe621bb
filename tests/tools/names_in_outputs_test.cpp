// File names where keystrip-print puts them: a PDF's title, and its messages. A file name
// is the user's, in the locale's character set (UTF-8); only template texts are code page
// 437. A name a message echoes has its control characters shown escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// The "Title:" of pdfinfo for `pdf`, as UTF-8.
std::string pdfTitle(const fs::path& pdf) {
  // The -enc option fixes pdfinfo's output to UTF-8, so the title's bytes can be compared whatever
  // the locale of the test run.
  ToolRun info = runProgram("pdfinfo", {"-enc", "UTF-8", pdf.string()}, pdf.parent_path());
  // A fatal ASSERT cannot stand in a function that returns a value, so a failed pdfinfo is
  // recorded here and the run goes on to the placeholder or a title that will not match.
  EXPECT_EQ(info.status, 0) << info.err;
  const std::string key = "Title:";
  const auto at = info.out.find(key);
  if (at == std::string::npos) return "<no title>";
  // pdfinfo pads its labels with spaces: from "Title:   KEYS.TPL\n" the search starts behind the
  // colon, stops at K and takes the text up to the line break. With nothing but spaces after the
  // label, start is the line break itself and the title is empty.
  const auto start = info.out.find_first_not_of(' ', at + key.size());
  return info.out.substr(start, info.out.find('\n', start) - start);
}

TEST(PdfTitle, AFileNameIsUtf8AndATemplateTextIsCodePage437) {
  if (!haveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed (./test installs poppler-utils)";
  TemplateData unnamed = sampleTemplate(0);
  // With no program name the title has to come from the file name. The other template's program
  // name must win over its file name, KEYS.TPL.
  unnamed.programName = "";
  TemplateData named = sampleTemplate(0);
  // The expected title of this one is UTF-8: byte 84 becomes C3 A4 and byte CD becomes E2 95 90.
  named.programName = "T\x84sten \xCD";  // code page 437: a-umlaut, a double bar
  // The euro sign in the file names (E2 82 AC) does not exist in code page 437, so a name read in
  // that code page could not give the expected title. A byte that is not UTF-8, FF, must come out
  // as U+FFFD (EF BF BD). Literals are split after \xFF because the b that follows is a hex digit
  // and would be read into the escape.
  struct Case {
    const char* what;
    std::string file;
    std::string bytes;
    std::vector<std::string> options;
    std::string title;
  } cases[] = {
      {"classic drawing",
       "T\xC3\xA4sten\xE2\x82\xAC.tpl",
       templateFileBytes(unnamed),
       {"--spacing", "72"},
       "T\xC3\xA4sten\xE2\x82\xAC.tpl"},
      {"top-row strip",
       "T\xC3\xA4sten\xE2\x82\xAC.tpl",
       templateFileBytes(unnamed),
       {"--layout", "top-row"},
       "T\xC3\xA4sten\xE2\x82\xAC.tpl"},
      {"printer stream",
       "T\xC3\xA4sten\xE2\x82\xAC.prn",
       "Hello\r\n",
       {"--input=stream"},
       "T\xC3\xA4sten\xE2\x82\xAC.prn"},
      {"a name of no well-formed UTF-8",
       "a\xFF"
       "b.prn",
       "Hello\r\n",
       {"--input=stream"},
       "a\xEF\xBF\xBD"
       "b.prn"},
      {"a strip from a name of no well-formed UTF-8",
       "a\xFF"
       "b.tpl",
       templateFileBytes(unnamed),
       {"--layout", "top-row"},
       "a\xEF\xBF\xBD"
       "b.tpl"},
      {"the program name", "KEYS.TPL", templateFileBytes(named), {"--spacing", "72"}, "T\xC3\xA4sten \xE2\x95\x90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The input lies in a subfolder while the expected titles have no "in/", so each case also
    // checks that the folder is left out of the title.
    fs::create_directory(dir.path() / "in");
    dir.write("in/" + c.file, c.bytes);
    std::vector<std::string> args = c.options;
    for (const char* a : {"-f", "pdf", "-o", "out.pdf"}) args.push_back(a);
    args.push_back("in/" + c.file);
    ToolRun r = runKeystripPrint(args, dir.path());
    // Without a PDF there is no title to read, so a failed run ends the whole test here, later
    // cases included.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pdfTitle(dir.path() / "out.pdf"), c.title);
  }
}

TEST(ToolMessages, NamesAreEchoedWithTheirControlCharactersEscaped) {
  // It begins with the line break that ends the message proper, so the entries that add it have
  // none of their own.
  const std::string kTry = "\nTry 'keystrip-print --help' for more information.\n";
  // Status 2 goes with a command line that is refused, mostly followed by the hint; 1 with a file
  // that cannot be opened or used; 0 with an empty stream, which is only remarked on. Carriage
  // return and line feed are expected as \r and \n, other controls as \x and two lowercase hex
  // digits for each byte: U+202E is shown as \xe2\x80\xae.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"a\x1B[31m.tpl"}, 1, "keystrip-print: a\\x1b[31m.tpl: No such file or directory\n"},
      {{"--input=stream", "-f", "text", "gone\r\n.prn"},
       1,
       "keystrip-print: gone\\r\\n.prn: No such file or directory\n"},
      {{"--setup", "S\x07.PRT", "KEYS.TPL"}, 1, "keystrip-print: S\\x07.PRT: No such file or directory\n"},
      {{"-f", "text", "-o", "no/o\x1B.txt", "KEYS.TPL"},
       1,
       "keystrip-print: no/o\\x1b.txt: No such file or directory\n"},
      {{"-f", "png", "--dpi=\x1B[2J", "-o", "x.png", "KEYS.TPL"},
       2,
       "keystrip-print: invalid resolution '\\x1b[2J' (choose 50 to 600 dots per inch)" + kTry},
      {{"--\x1B]0;x\x07", "KEYS.TPL"}, 2, "keystrip-print: unrecognized option '--\\x1b]0;x\\x07'" + kTry},
      {{"-\x1B", "KEYS.TPL"}, 2, "keystrip-print: invalid option -- '\\x1b'" + kTry},
      {{"KEYS.TPL", "x\ny"}, 2, "keystrip-print: extra operand 'x\\ny'" + kTry},
      // C1 controls, as characters and as bare bytes, and bidirectional controls.
      {{"-f", "pdf", "-o", "a\x1B]0;PWNED\x07.png", "KEYS.TPL"},
       2,
       "keystrip-print: --format pdf contradicts the output name 'a\\x1b]0;PWNED\\x07.png' (a png file; choose one "
       "of them)" +
           kTry},
      {{"-f", "pdf", "-o",
        "a\xC2\x9B"
        "2J\xE2\x80\xAE.png",
        "KEYS.TPL"},
       2,
       "keystrip-print: --format pdf contradicts the output name 'a\\xc2\\x9b2J\\xe2\\x80\\xae.png' (a png file; "
       "choose one of them)" +
           kTry},
      {{"--paper=\xC2\x9B", "KEYS.TPL"}, 2, "keystrip-print: invalid paper '\\xc2\\x9b' (choose a4 or letter)" + kTry},
      {{"x\x9B"
        "1m.tpl"},
       1,
       "keystrip-print: x\\x9b1m.tpl: No such file or directory\n"},
      {{"EMPTY\xE2\x81\xA6.prn", "--input=stream", "-f", "text"},
       0,
       "keystrip-print: EMPTY\\xe2\\x81\\xa6.prn: the stream prints nothing; nothing written\n"},
      {{"EMPTY\xE2\x80\xAE.tpl"}, 1, "keystrip-print: EMPTY\\xe2\\x80\\xae.tpl: not a template data file\n"},
  };
  for (const Case& c : cases) {
    // The expected message serves as the label because its names are already escaped; the
    // arguments hold the raw control bytes.
    SCOPED_TRACE(c.err);
    TempDir dir;
    // KEYS.TPL is a good template, so the name or option under test is the only thing wrong. Names
    // expected to give "No such file or directory" must not be created here.
    dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
    // Both empty files must match their arguments byte for byte. Read as a stream, an empty file
    // succeeds with a remark; read as a template, it fails.
    dir.write("EMPTY\xE2\x81\xA6.prn", "");
    dir.write("EMPTY\xE2\x80\xAE.tpl", "");
    ToolRun r = runKeystripPrint(c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}

// A text form's problem is told at its place in the file, by the file's name shown escaped.
TEST(ToolMessages, ATextFormsNameIsEscapedWhereItsProblemIsTold) {
  TempDir dir;
  dir.write("k\x1B[2J.toml", "program = \"x\"\n[F13]\nalone = \"x\"\n");
  ToolRun r = runKeystripPrint({"-f", "text", "k\x1B[2J.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(r.err.rfind("keystrip-print: k\\x1b[2J.toml:2:2: unknown key 'F13'", 0), 0u) << r.err;
}

// The previews of several templates stand each under its name, shown escaped as a message
// shows it: C0 and C1 controls, bare bytes of the C1 range and bidirectional controls.
TEST(ToolMessages, EachPreviewStandsUnderItsNameShownEscaped) {
  TempDir dir;
  // The last name has a plain a-umlaut, which must pass unescaped: only controls are rewritten,
  // not everything outside ASCII.
  const std::vector<std::string> names = {"a\x1B]0;x\x07.tpl",
                                          "b\xC2\x9B"
                                          "2J.tpl",
                                          "c\x9B"
                                          "2J.tpl",
                                          "d\xE2\x80\xAE"
                                          "lpt.tpl",
                                          "T\xC3\xA4sten.tpl"};
  for (const std::string& name : names) dir.write(name, templateFileBytes(sampleTemplate(0)));
  ToolRun r = runKeystripPrint({"-f", "text", names[0], names[1], names[2], names[3], names[4]}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* header :
       {"--- a\\x1b]0;x\\x07.tpl ---\n", "\n--- b\\xc2\\x9b2J.tpl ---\n", "\n--- c\\x9b2J.tpl ---\n",
        "\n--- d\\xe2\\x80\\xaelpt.tpl ---\n", "\n--- T\xC3\xA4sten.tpl ---\n"})
    EXPECT_NE(r.out.find(header), std::string::npos) << header;
  // The first header must open the output, with no blank line before it; the later ones are looked
  // for with a line break in front.
  EXPECT_EQ(r.out.rfind("--- a\\x1b", 0), 0u);
  // A lone 9B is not searched for, since well-formed UTF-8 can hold that byte inside a character,
  // as in E2 94 9B.
  for (const char* raw : {"\x1B", "\x07", "\xC2\x9B", "\xE2\x80\xAE"})
    EXPECT_EQ(r.out.find(raw), std::string::npos) << r.out;
}

// Every answer on standard output that cannot be written says so, as keystrip does.
TEST(ToolMessages, AFailedWriteToStandardOutputIsSaid) {
  // On Linux every write to this device fails with "No space left on device", which gives a full
  // disk without filling one.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The redirection >&- closes standard output instead, so the write fails with "Bad file
  // descriptor".
  struct Case {
    std::vector<std::string> args;
    const char* redirect;
    std::string err;
  } cases[] = {
      {{"--help"}, ">/dev/full", "keystrip-print: write error: No space left on device\n"},
      {{"--version"}, ">/dev/full", "keystrip-print: write error: No space left on device\n"},
      {{"-f", "text", "KEYS.TPL"}, ">/dev/full", "keystrip-print: write error: No space left on device\n"},
      {{"-f", "stream", "--setup", "SETUP.PRT", "KEYS.TPL"},
       ">/dev/full",
       "keystrip-print: write error: No space left on device\n"},
      {{"--input=stream", "-f", "text", "S.PRN"},
       ">/dev/full",
       "keystrip-print: write error: No space left on device\n"},
      {{"--version"}, ">&-", "keystrip-print: write error: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    TempDir dir;
    dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
    dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
    dir.write("S.PRN", "Hello\r\n");
    // After -c and its script, sh takes the next argument as $0 and the rest as $@, so the first
    // case runs the binary with --help and its output sent to /dev/full. Only the redirection is
    // pasted into the script; the tool's arguments need no quoting. Through exec the tool replaces
    // the shell, so the status and messages checked below are its own.
    std::vector<std::string> args = {"-c", std::string("exec \"$0\" \"$@\" ") + c.redirect, KEYSTRIP_PRINT_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun r = runProgram("sh", args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace ks::test
