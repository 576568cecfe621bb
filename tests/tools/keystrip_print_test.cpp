// keystrip-print as a user runs it: the built binary in a scratch directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "commands/print.h"
#include "core/printer_codes.h"
#include "keystrip_print/run.h"
#include "support/fixture.h"
#include "support/golden.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> streamLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t p; (p = bytes.find("\r\n", from)) != std::string::npos; from = p + 2)
    lines.push_back(bytes.substr(from, p - from));
  return lines;
}

// The shipped settings with the line spacing set to 48 or 72.
std::string setupWithSpacing(int spacing) {
  PrinterCodes codes = parsePrinterCodes(shippedFile("SETUP.PRT")).value();
  codes.lineSpacing = spacing;
  return formatPrinterCodes(codes);
}

// The drawing at each print size: its nominal pitch and the pitch it is printed at (the
// 17 per inch size is condensed pica, 120/7), the dashes of the outer edge, the column of
// the outer right bar and of the right cell's first column, the frame's width in inches.
struct Size {
  int code, cpi;
  double pitch;
  int innerWidth, rightBar, rightCell, oddMax, evenMax;
  double frameInches;
};
constexpr Size kSizes[] = {{2, 15, 15, 39, 51, 45, 10, 6, 2.73333},
                           {0, 17, 120.0 / 7, 44, 56, 49, 11, 7, 2.68333},
                           {1, 20, 20, 52, 64, 56, 13, 8, 2.70000}};

TEST(KeystripPrint, HelpAndVersion) {
  TempDir dir;
  ToolRun help = runKeystripPrint({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: keystrip-print [OPTION]... TEMPLATE-FILE...\n", 0), 0u);
  EXPECT_EQ(help.err, "");
  ToolRun version = runKeystripPrint({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("keystrip-print (keystrip) ", 0), 0u);
}

TEST(KeystripPrint, UsageErrorsExitWithStatusTwo) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "keystrip-print: missing template file\n"},
      {{"--format=postscript", "KEYS.TPL"},
       "keystrip-print: invalid format 'postscript' (choose stream, text, pdf, svg, png, toml or tpl)\n"},
      {{"--bogus", "KEYS.TPL"}, "keystrip-print: unrecognized option '--bogus'\n"},
      {{"KEYS.TPL", "OTHER.TPL"}, "keystrip-print: extra operand 'OTHER.TPL'\n"},
      {{"-f", "pdf", "--spacing", "60", "-o", "k.pdf", "KEYS.TPL"},
       "keystrip-print: invalid line spacing '60' (choose 48 or 72)\n"},
      {{"--paper=letter", "KEYS.TPL"}, "keystrip-print: --paper applies only to --format pdf, svg or png\n"},
      {{"--layout=top-row", "-f", "pdf", "--key-pitch=0", "-o", "k.pdf", "KEYS.TPL"},
       "keystrip-print: invalid key pitch '0' (choose 10 to 30 mm)\n"},
      {{"--layout=top-row", "-f", "svg", "--group-gap=-2", "-o", "k.svg", "KEYS.TPL"},
       "keystrip-print: invalid group gap '-2' (choose 0 to 30 mm)\n"},
      {{"--layout=sideways", "-f", "pdf", "-o", "k.pdf", "KEYS.TPL"},
       "keystrip-print: invalid layout 'sideways' (choose classic or top-row)\n"},
      {{"-f", "png", "--dpi=10", "-o", "k.png", "KEYS.TPL"},
       "keystrip-print: invalid resolution '10' (choose 50 to 600 dots per inch)\n"},
      // A strip too wide for the page is cut into pieces at the gaps between its groups;
      // within 25 mm margins a landscape A6 page leaves 98 mm (97.6 with room for the cut
      // line's dots at either end), and a group of four keys of 30 mm with the label
      // column's 7 mm takes 3 + 7 + 120 + 3 mm.
      {{"--layout=top-row", "-f", "pdf", "--paper=a6", "--margin=25", "--key-pitch=30", "--group-gap=30", "-o", "k.pdf",
        "KEYS.TPL"},
       "keystrip-print: four keys of the strip are 133.0 mm wide and do not fit across a landscape A6 page within "
       "its margins (97.6 mm; choose a --key-pitch of 21.1 mm or less)\n"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, message + "Try 'keystrip-print --help' for more information.\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"KEYS.TPL"});

  // A PDF is not poured into a terminal.
  std::ostringstream out, err;
  std::istringstream in;
  EXPECT_EQ(tool::runPrintTool({"-f", "pdf", "--spacing=48", (dir.path() / "KEYS.TPL").string()}, {out, err, in, true}),
            2);
  EXPECT_EQ(err.str(),
            "keystrip-print: will not write a PDF to a terminal; name the file with -o FILE\n"
            "Try 'keystrip-print --help' for more information.\n");
  EXPECT_EQ(out.str(), "");
  // Nor is a PNG.
  std::ostringstream pngOut, pngErr;
  EXPECT_EQ(tool::runPrintTool({"--layout=top-row", "-f", "png", (dir.path() / "KEYS.TPL").string()},
                               {pngOut, pngErr, in, true}),
            2);
  EXPECT_EQ(pngErr.str(),
            "keystrip-print: will not write a PNG to a terminal; name the file with -o FILE\n"
            "Try 'keystrip-print --help' for more information.\n");
  EXPECT_EQ(pngOut.str(), "");
}

// A print time limit that is no setting is refused before anything is read or written,
// saying what the variable may hold; a FIFO that nobody opens is named for what happened.
TEST(KeystripPrint, ABadPrintTimeoutIsRefusedAndAStalledOutputSaysSo) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("OLD.TXT", "old");
  for (const char* value : {"0", "-1", "99999", "abc", "1.5", ""}) {
    SCOPED_TRACE(std::string("KEYSTRIP_PRINT_TIMEOUT=\"") + value + '"');
    ScopedEnv timeout("KEYSTRIP_PRINT_TIMEOUT", value);
    ToolRun r = runKeystripPrint({"-f", "text", "-o", "OLD.TXT", "KEYS.TPL"}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "keystrip-print: KEYSTRIP_PRINT_TIMEOUT must be a whole number of seconds from 1 to 3600 "
              "(without it the limit is 30)\nTry 'keystrip-print --help' for more information.\n");
    EXPECT_EQ(dir.read("OLD.TXT"), "old");
  }
  ASSERT_EQ(::mkfifo((dir.path() / "FIFO").c_str(), 0644), 0);
  ScopedEnv timeout("KEYSTRIP_PRINT_TIMEOUT", "1");
  ToolRun stalled = runKeystripPrint({"-f", "text", "-o", "FIFO", "KEYS.TPL"}, dir.path());
  EXPECT_EQ(stalled.status, 1);
  EXPECT_EQ(stalled.err, "keystrip-print: FIFO: nothing took the output for 1 second (KEYSTRIP_PRINT_TIMEOUT)\n");
}

// An output file that may not be written is refused, as the program's own stores refuse
// it, not renamed over (run as someone else than root, whom no permission stops).
TEST(KeystripPrint, AReadOnlyOutputFileIsRefused) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("OUT.TXT", "read-only");
  ::chmod((dir.path() / "OUT.TXT").c_str(), 0444);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.path().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
  }
  // Root in a folder only root may enter runs a copy within the other user's reach.
  TempDir spare;
  const UnprivilegedTool tool = unprivilegedKeystripPrint(spare.path(), dir.path());
  if (tool.program.empty()) GTEST_SKIP() << tool.whyNot;
  ToolRun r =
      runProgram(tool.program, {"-f", "text", "-o", "OUT.TXT", "KEYS.TPL"}, dir.path(), "", /*unprivileged=*/true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "keystrip-print: OUT.TXT: Permission denied\n");
  EXPECT_EQ(dir.read("OUT.TXT"), "read-only");
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"KEYS.TPL", "OUT.TXT"}));
}

TEST(KeystripPrint, BadFilesExitWithStatusOneAndLeaveNoOutput) {
  TemplateData wide = sampleTemplate(2);
  wide.legend[3] = std::string(200, 'W');  // only a data file can hold a legend this long
  TemplateData at20 = sampleTemplate(1);
  std::string noTwenty = shippedFile("SETUP.PRT");
  {
    PrinterCodes codes = parsePrinterCodes(noTwenty).value();
    codes.entry[2].mode = -1;
    noTwenty = formatPrinterCodes(codes);
  }
  const std::string good = templateFileBytes(sampleTemplate(0));
  struct Case {
    std::string what;
    std::optional<std::string> tpl;    // KEYS.TPL, if any
    std::optional<std::string> setup;  // SETUP.PRT, if any
    std::vector<std::string> args;     // "-o OUT" is added
    std::string message;
  };
  const Case cases[] = {
      {"no template file",
       {},
       shippedFile("SETUP.PRT"),
       {"KEYS.TPL"},
       "keystrip-print: KEYS.TPL: No such file or directory\n"},
      {"empty template file",
       "",
       shippedFile("SETUP.PRT"),
       {"KEYS.TPL"},
       "keystrip-print: KEYS.TPL: not a template data file\n"},
      {"settings file given as template",
       shippedFile("SETUP.PRT"),
       shippedFile("SETUP.PRT"),
       {"KEYS.TPL"},
       "keystrip-print: KEYS.TPL: not a template data file\n"},
      {"template cut short",
       good.substr(0, good.size() / 2),
       shippedFile("SETUP.PRT"),
       {"KEYS.TPL"},
       "keystrip-print: KEYS.TPL: not a template data file\n"},
      {"template is a directory", {}, shippedFile("SETUP.PRT"), {"."}, "keystrip-print: .: Is a directory\n"},
      {"no SETUP.PRT for the stream",
       good,
       {},
       {"KEYS.TPL"},
       "keystrip-print: no SETUP.PRT in the current directory (name a settings file with --setup FILE)\n"},
      {"no SETUP.PRT for the PDF's spacing",
       good,
       {},
       {"-f", "pdf", "KEYS.TPL"},
       "keystrip-print: no SETUP.PRT in the current directory (name a settings file with --setup FILE, or give "
       "--spacing 48 or 72)\n"},
      {"no SETUP.PRT for the SVG's spacing",
       good,
       {},
       {"-f", "svg", "KEYS.TPL"},
       "keystrip-print: no SETUP.PRT in the current directory (name a settings file with --setup FILE, or give "
       "--spacing 48 or 72)\n"},
      {"empty template file for the strip's PDF",
       "",
       {},
       {"--layout=top-row", "-f", "pdf", "KEYS.TPL"},
       "keystrip-print: KEYS.TPL: not a template data file\n"},
      {"settings file given as template for the strip's SVG",
       shippedFile("SETUP.PRT"),
       {},
       {"--layout=top-row", "-f", "svg", "KEYS.TPL"},
       "keystrip-print: KEYS.TPL: not a template data file\n"},
      {"template cut short for the strip's PNG",
       good.substr(0, good.size() / 2),
       {},
       {"--layout=top-row", "-f", "png", "KEYS.TPL"},
       "keystrip-print: KEYS.TPL: not a template data file\n"},
      {"no template file for the strip's sketch",
       {},
       {},
       {"--layout=top-row", "-f", "text", "KEYS.TPL"},
       "keystrip-print: KEYS.TPL: No such file or directory\n"},
      {"settings file named but missing",
       good,
       shippedFile("SETUP.PRT"),
       {"--setup=MY.PRT", "KEYS.TPL"},
       "keystrip-print: MY.PRT: No such file or directory\n"},
      {"settings file cut short",
       good,
       shippedFile("SETUP.PRT").substr(0, 40),
       {"KEYS.TPL"},
       "keystrip-print: SETUP.PRT: not a printer settings file\n"},
      {"pitch unavailable for the stream",
       templateFileBytes(at20),
       noTwenty,
       {"KEYS.TPL"},
       "keystrip-print: SETUP.PRT: the printer has no setting for 20 characters per inch (the PDF prints at any "
       "size: --format pdf)\n"},
      {"drawing wider than the page",
       templateFileBytes(wide),
       {},
       {"-f", "pdf", "--spacing=48", "KEYS.TPL"},
       "keystrip-print: KEYS.TPL: the drawing is 16.31 inches wide with its margin and does not fit across the page "
       "(a legend or the program name is too long)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.tpl) dir.write("KEYS.TPL", *c.tpl);
    if (c.setup) dir.write("SETUP.PRT", *c.setup);
    for (bool existing : {false, true}) {
      if (existing) dir.write("OUT", "old contents");
      std::vector<std::string> before = listing(dir.path());
      std::vector<std::string> args = c.args;
      args.insert(args.begin(), {"-o", "OUT"});
      ToolRun r = runKeystripPrint(args, dir.path());
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, c.message);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(listing(dir.path()), before);  // no output file, no half-written file beside it
      if (existing) {
        EXPECT_EQ(dir.read("OUT"), "old contents");
      }
    }
  }
}

TEST(KeystripPrint, OutputIsReplacedOnlyWhenComplete) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  ToolRun toStdout = runKeystripPrint({"KEYS.TPL"}, dir.path());
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  ASSERT_FALSE(toStdout.out.empty());

  // An existing file gets the new contents and keeps its permissions.
  dir.write("OUT.PRN", "old contents");
  ::chmod((dir.path() / "OUT.PRN").c_str(), 0640);
  ToolRun r = runKeystripPrint({"KEYS.TPL", "--output=OUT.PRN"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("OUT.PRN"), toStdout.out);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "OUT.PRN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"KEYS.TPL", "OUT.PRN", "SETUP.PRT"}));

  // The template from standard input; the output into a directory that is not there.
  ToolRun piped = runKeystripPrint({"-"}, dir.path(), templateFileBytes(sampleTemplate(0)));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, toStdout.out);
  ToolRun nowhere = runKeystripPrint({"-o", "missing/OUT.PRN", "KEYS.TPL"}, dir.path());
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err, "keystrip-print: missing/OUT.PRN: No such file or directory\n");
}

// The stream is the print command's: the same template printed through the program's own
// print command into a disk file gives the same bytes.
class StreamMatchesPrintCommand : public ProgramTest {};

TEST_F(StreamMatchesPrintCommand, AtEveryPrintSizeAndLineSpacing) {
  for (int spacing : {48, 72}) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE("spacing " + std::to_string(spacing) + ", " + std::to_string(size.cpi) + " per inch");
      ready();
      st.lastPitchEntry = 0;  // the first print of a run
      st.codes.lineSpacing = spacing;
      st.tpl = sampleTemplate(size.code);
      con.type("Y5A\rOUT.PRN\r");  // confirm, disk drive, drive A, no path, the file name
      ASSERT_EQ(run(command('N')), Outcome::Returned);
      std::string printed = dir.read("OUT.PRN");
      EXPECT_EQ(streamLines(printed).size(), spacing == 72 ? 349u : 237u);

      dir.write("KEYS.TPL", templateFileBytes(st.tpl));
      dir.write("SETUP.PRT", formatPrinterCodes(st.codes));
      // The first size at each spacing through the built binary, which finds SETUP.PRT
      // itself; the others are about the bytes alone and are made by the same code in this
      // process, given the settings file.
      const bool binary = size.code == kSizes[0].code;
      const std::string keys = (dir.path() / "KEYS.TPL").string(), setup = (dir.path() / "SETUP.PRT").string();
      ToolRun r = binary ? runKeystripPrint({"KEYS.TPL"}, dir.path()) : runPrintToolHere({"--setup", setup, keys});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, printed);
      ToolRun named =
          binary ? runKeystripPrint({"--setup", "SETUP.PRT", "-f", "stream", "-o", "TOOL.PRN", "KEYS.TPL"}, dir.path())
                 : runPrintToolHere({"--setup", setup, "-f", "stream", "-o", (dir.path() / "TOOL.PRN").string(), keys});
      EXPECT_EQ(named.status, 0) << named.err;
      EXPECT_EQ(dir.read("TOOL.PRN"), printed);
    }
  }
}

TEST_F(StreamMatchesPrintCommand, AtTwentyPerInchThroughEliteAtThePrinter) {
  // Pitch mode 2: 20 per inch with the 17 per inch codes while the printer is set to elite
  // by hand. The program asks about it; the companion prints the same bytes and says so.
  ready();
  st.codes.entry[2] = {st.codes.entry[1].start, st.codes.entry[1].end, st.codes.entry[2].reset, 2};
  st.tpl = sampleTemplate(1);
  con.type("Y5A\rOUT.PRN\rY ");  // ... yes to the elite question, any key once it is set
  ASSERT_EQ(run(command('N')), Outcome::Returned);
  dir.write("KEYS.TPL", templateFileBytes(st.tpl));
  dir.write("SETUP.PRT", formatPrinterCodes(st.codes));
  ToolRun r = runKeystripPrint({"KEYS.TPL"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "keystrip-print: note: set the printer to elite at its control panel before printing this\n");
  EXPECT_EQ(r.out, dir.read("OUT.PRN"));
  EXPECT_FALSE(r.out.empty());
}

std::string goldenSetup(double spacing) { return formatPrinterCodes(goldenCodes(spacing)); }

// The same goldens the print command is held to: the stream of the first print of a run
// of the templates and settings they were made from.
TEST(KeystripPrint, StreamMatchesThePrintingGoldens) {
  TemplateData typed;
  templateReset(typed);
  typed.legend[1] = "HELP";
  typed.legend[11] = "CUT";
  typed.legend[12] = "PASTE";
  typed.legend[32] = "ALT-F2";
  typed.legend[40] = "END";
  auto empty = [](int code) {
    TemplateData t;
    templateReset(t);
    setPrintSize(t, code);
    return t;
  };
  struct Case {
    std::string golden;
    TemplateData tpl;
    std::string setup;
  };
  std::vector<Case> cases = {{"e2e_typed_first.prn", typed, shippedFile("SETUP.PRT")},
                             {"e2e_empty_first.prn", empty(0), shippedFile("SETUP.PRT")}};
  for (const Size& size : kSizes)
    for (int spacing : {48, 72})
      cases.push_back({std::to_string(size.cpi) + "cpi_" + std::to_string(spacing) + "_empty.prn", empty(size.code),
                       goldenSetup(spacing)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TempDir dir;
    dir.write("KEYS.TPL", templateFileBytes(c.tpl));
    dir.write("SETUP.PRT", c.setup);
    ToolRun r = runKeystripPrint({"KEYS.TPL"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == goldenFile(c.golden)) << "the stream differs from " << c.golden;
  }
}

// The settings file is found as the program finds it: a name that differs only in letter
// case will do when SETUP.PRT itself is missing, and a message names the file it read.
TEST(KeystripPrint, FindsTheSettingsFileInAnyLetterCase) {
  TemplateData tpl;
  templateReset(tpl);
  struct Case {
    const char* name;
    std::string setup;
    int status;
    std::string err;
  } cases[] = {
      {"setup.prt", shippedFile("SETUP.PRT"), 0, ""},
      {"Setup.Prt", shippedFile("SETUP.PRT"), 0, ""},
      {"setup.prt", shippedFile("SETUP.PRT").substr(0, 40), 1,
       "keystrip-print: setup.prt: not a printer settings file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("KEYS.TPL", templateFileBytes(tpl));
    dir.write(c.name, c.setup);
    ToolRun r = runKeystripPrint({"KEYS.TPL"}, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.status == 0) {
      EXPECT_TRUE(r.out == goldenFile("e2e_empty_first.prn")) << "the stream differs";
    }
  }
}

TEST(KeystripPrint, TextPreviewShowsTheDrawingWithoutSettings) {
  TempDir dir;  // no SETUP.PRT: the preview does not need one
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(2)));
  ToolRun r = runKeystripPrint({"--format=text", "KEYS.TPL"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Cut out along outside dotted line and cut out middle.");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], std::string(11, ' ') + std::string(39, '-'));  // the top of the frame
  EXPECT_EQ(lines.back(), std::string(11, ' ') + std::string(39, '-'));
  const std::string f1 = std::string(11, ' ') + "   Help   |" + std::string(21, ' ') + "| Quit |";
  EXPECT_NE(std::find(lines.begin(), lines.end(), f1), lines.end()) << r.out;
  // No empty lines inside the drawing, no control bytes anywhere.
  EXPECT_EQ(std::count(lines.begin() + 2, lines.end(), std::string()), 0);
  for (char c : r.out) EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\n');
}

// The PDF read back from the file: page size, frame and legends at their true size.
class PdfReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext", "pdftoppm"}); !why.empty()) GTEST_SKIP() << why;
  }
  TempDir dir;
};

TEST_F(PdfReadBack, FrameAndLegendsAtTrueScaleAtEveryPrintSize) {
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));  // line spacing 72
  const std::string keys = (dir.path() / "KEYS.TPL").string();
  // The stream's lines of each print size at each spacing, which both papers take.
  std::map<std::pair<int, int>, std::vector<std::string>> streams;
  for (const char* paper : {"a4", "letter"}) {
    for (int spacing : {48, 72}) {
      for (const Size& size : kSizes) {
        SCOPED_TRACE(std::string(paper) + ", spacing " + std::to_string(spacing) + ", " + std::to_string(size.cpi) +
                     " per inch");
        dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(size.code)));
        // The first drawing at each spacing through the built binary, which finds the 72
        // in SETUP.PRT itself; the others are about the drawing alone and are drawn by the
        // same code in this process, given the settings file.
        const bool binary = std::string(paper) == "a4" && size.code == kSizes[0].code;
        std::vector<std::string> args = {"-f", "pdf", "-o", "keys.pdf", "--paper", paper, "KEYS.TPL"};
        if (!binary) args = {"-f", "pdf", "-o", (dir.path() / "keys.pdf").string(), "--paper", paper, keys};
        if (spacing == 48) {
          args.push_back("--spacing=48");
        } else if (!binary) {
          args.push_back("--setup=" + (dir.path() / "SETUP.PRT").string());
        }  // else the 72 of SETUP.PRT
        ToolRun r = binary ? runKeystripPrint(args, dir.path()) : runPrintToolHere(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        PdfText t = readPdfText(dir.path() / "keys.pdf");
        ASSERT_EQ(t.pages, 1);
        EXPECT_NEAR(t.width, std::string(paper) == "a4" ? 595.276 : 612, 0.01);
        EXPECT_NEAR(t.height, std::string(paper) == "a4" ? 841.890 : 792, 0.01);

        const double cell = 72.0 / size.pitch, fine = 72.0 / spacing, left = 18;
        // Every glyph is placed at its column exactly; poppler takes a word's right edge
        // from the font's width table, which holds the advance to 1/1000 em, so right edges
        // are checked to 1/1000 inch.
        const double kRightEdge = 0.072;
        // Frame: from the left edge of the outer left bar to the right edge of the outer
        // right bar 41/15, 46 x 7/120 or 54/20 inch.
        auto bars = wordsWithText(t, "|");
        ASSERT_FALSE(bars.empty());
        double barLeft = 1e9, barRight = 0;
        for (const PdfWord& w : bars) {
          barLeft = std::min(barLeft, w.xMin);
          barRight = std::max(barRight, w.xMax);
        }
        EXPECT_NEAR(barLeft, left + 10 * cell, 0.01);
        EXPECT_NEAR(barRight - barLeft, (size.rightBar - 10) * cell, kRightEdge);
        EXPECT_NEAR((barRight - barLeft) / 72, size.frameInches, 0.001);
        // Top and bottom edges: the inner width in dashes from column 12, 226 lines apart at
        // 1/48 inch or 338 at 1/72 inch.
        auto edges = wordsWithText(t, std::string(static_cast<std::size_t>(size.innerWidth), '-'));
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_NEAR(edges[0].xMin, left + 11 * cell, 0.01);
        EXPECT_NEAR(edges[0].xMax, left + (11 + size.innerWidth) * cell, kRightEdge);
        EXPECT_NEAR(edges[1].yMin - edges[0].yMin, (spacing == 48 ? 226 : 338) * fine, 0.01);

        // Legends centred in their cells; the Ctrl legend of F1 below the F1 legend by the
        // lines of the stream between them.
        const auto lead = [](int width, int len) { return (width - len) / 2; };
        auto help = wordsWithText(t, "Help");
        auto save = wordsWithText(t, "Save");
        auto quit = wordsWithText(t, "Quit");
        auto exit = wordsWithText(t, "Exit");
        ASSERT_EQ(help.size(), 1u);
        ASSERT_EQ(save.size(), 1u);
        ASSERT_EQ(quit.size(), 1u);
        ASSERT_EQ(exit.size(), 1u);
        const int oddMax = size.oddMax, evenMax = size.evenMax;
        EXPECT_NEAR(help[0].xMin, left + (11 + lead(oddMax, 4)) * cell, 0.01);
        EXPECT_NEAR(help[0].xMax - help[0].xMin, 4 * cell, kRightEdge);
        EXPECT_NEAR(save[0].xMin, help[0].xMin, 0.01);
        EXPECT_NEAR(quit[0].xMin, left + (size.rightCell - 1 + lead(evenMax, 4)) * cell, 0.01);
        EXPECT_NEAR(exit[0].xMin, quit[0].xMin, 0.01);
        std::vector<std::string>& lines = streams[{spacing, size.code}];
        if (lines.empty()) {
          dir.write("SPACING.PRT", setupWithSpacing(spacing));
          lines = streamLines(runPrintToolHere({"--setup=" + (dir.path() / "SPACING.PRT").string(), keys}).out);
        }
        auto lineOf = [&](const std::string& word) {
          for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(word) != std::string::npos) return static_cast<double>(i);
          return -1.0;
        };
        EXPECT_NEAR(save[0].yMin - help[0].yMin, (lineOf("Save") - lineOf("Help")) * fine, 0.01);
        EXPECT_NEAR(exit[0].yMin - quit[0].yMin, (lineOf("Exit") - lineOf("Quit")) * fine, 0.01);
        // The key rules between the key pairs are about three quarters of an inch apart.
        auto rules = wordsWithText(t, std::string(static_cast<std::size_t>(oddMax), '-'));
        ASSERT_EQ(rules.size(), 4u);
        for (std::size_t k = 1; k < rules.size(); ++k) {
          EXPECT_GT(rules[k].yMin - rules[k - 1].yMin, 0.74 * 72);
          EXPECT_LT(rules[k].yMin - rules[k - 1].yMin, 0.78 * 72);
        }

        // The heading at 10 characters per inch from column 1, 1/6 inch below the first line.
        auto cut = wordsWithText(t, "Cut");
        auto middle = wordsWithText(t, "middle.");
        ASSERT_EQ(cut.size(), 1u);
        ASSERT_EQ(middle.size(), 1u);
        EXPECT_NEAR(cut[0].xMin, left, 0.01);
        EXPECT_NEAR(middle[0].xMax, left + 53 * 7.2, kRightEdge);
        EXPECT_LT(middle[0].yMax, edges[0].yMin);
      }
    }
  }
}

TEST_F(PdfReadBack, RenderedPageShowsTheFrame) {
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.cpi);
    dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(size.code)));
    // The first size through the built binary, which finds SETUP.PRT itself; the others
    // are about the drawing alone and are drawn by the same code in this process.
    ToolRun r = size.code == kSizes[0].code
                    ? runKeystripPrint({"-f", "pdf", "-o", "keys.pdf", "KEYS.TPL"}, dir.path())
                    : runPrintToolHere({"-f", "pdf", "-o", (dir.path() / "keys.pdf").string(), "--setup",
                                        (dir.path() / "SETUP.PRT").string(), (dir.path() / "KEYS.TPL").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // A PNG for a look (kept when KEYSTRIP_LOOK_DIR names a directory).
    fs::path png = dir.path() / ("keys-" + std::to_string(size.cpi));
    ASSERT_EQ(runProgram("pdftoppm", {"-png", "-r", "100", "-singlefile", "keys.pdf", png.string()}, dir.path()).status,
              0);
    EXPECT_EQ(dir.read(png.filename().string() + ".png").substr(1, 3), "PNG");
    if (const char* look = std::getenv("KEYSTRIP_LOOK_DIR"))
      fs::copy_file(png.string() + ".png", fs::path(look) / (png.filename().string() + ".png"),
                    fs::copy_options::overwrite_existing);

    // Ink down the middle of the outer bars and of the window's left bar over most of the
    // frame's height (the glyphs of neighbouring lines overlap at the fine spacing), and
    // none a column further out.
    const int dpi = 300;
    auto px = [&](double inches) { return static_cast<int>(inches * dpi); };
    // The rows the bars are looked for in, alone.
    const int top = px(0.5 + 8.0 / 6), rows = px(0.5 + 8.0 / 6 + 5) - top;
    GreyImage img = renderGrey(dir.path() / "keys.pdf", dpi, top, rows);
    ASSERT_GT(img.width, 0);
    ASSERT_EQ(img.height, rows);
    const double cellIn = 1.0 / size.pitch;
    auto darkRows = [&](double columnCentreIn) {
      int x = px(0.25 + columnCentreIn), dark = 0;
      for (int y = top; y < top + rows; ++y)
        if (std::min({img.at(x - 1, y), img.at(x, y), img.at(x + 1, y)}) < 128) ++dark;
      return dark;
    };
    const int frameRows = px(4.7);
    EXPECT_GT(darkRows(10.5 * cellIn), frameRows * 9 / 10);                   // outer left bar
    EXPECT_GT(darkRows((size.rightBar - 0.5) * cellIn), frameRows * 9 / 10);  // outer right bar
    EXPECT_GT(darkRows((11.5 + size.oddMax) * cellIn), frameRows * 7 / 10);   // window left bar
    EXPECT_EQ(darkRows(9.5 * cellIn), 0);                                     // outside the frame
    EXPECT_EQ(darkRows((size.rightBar + 0.5) * cellIn), 0);
  }
}

}  // namespace
}  // namespace ks::test
