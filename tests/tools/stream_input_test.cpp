// keystrip-print --input=stream: hand-made printer streams read back from the PDF it makes
// (pdftotext -bbox, pdfinfo), its text of each page, and the options it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/fixture.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// pdftotext gives positions to about 1/100 point.
constexpr double kNear = 0.01;

class StreamPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext", "pdfinfo"}); !why.empty()) GTEST_SKIP() << why;
  }
  // Runs the tool's code on the stream (from standard input) into out.pdf; its pages'
  // words. In this process: these tests are about the pages, and the golden streams' test
  // and those below of what the command says make the PDF of a stream with the binary.
  PdfText pdfOf(const std::string& stream, std::vector<std::string> options = {}) {
    // The printed glyphs alone: the scale bar's words are another test's business.
    std::vector<std::string> args = {"--input=stream", "-f", "pdf",
                                     "--no-scale-bar", "-o", (dir.path() / "out.pdf").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-");
    ToolRun r = runPrintToolHere(args, stream);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    return readPdfText(dir.path() / "out.pdf");
  }
  // "Pages:" and "Page size:" of pdfinfo for out.pdf.
  std::string info() {
    ToolRun r = runProgram("pdfinfo", {"out.pdf"}, dir.path());
    std::string out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("Pages:") || line.starts_with("Page size:")) out += line + "\n";
    return out;
  }
  TempDir dir;
};

// The one word with this text (a word of zeros, and a failure, when there is not one).
PdfWord only(const PdfText& t, const std::string& text) {
  auto w = wordsWithText(t, text);
  EXPECT_EQ(w.size(), 1u) << text;
  return w.size() == 1 ? w[0] : PdfWord{0, 0, 0, 0, ""};
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(StreamPdf, EachGlyphStandsWhereThePrinterPutsIt) {
  // Column 1 a quarter inch (18 points) from the left edge, the first line's baseline half
  // an inch down. ESC A 36 makes 1/2 inch lines; a tab goes to column 9 (8 columns of 7.2
  // points); SI makes 120/7 per inch (4.2 points a column); SO doubles the width of pica
  // (14.4 points); bytes 128-255 are code page 437; a bit image's data is never printed.
  const PdfText t = pdfOf(
      "Alpha\x1b"
      "A\x24\r\nBravo\tCharlie\r\n\x0f"
      "Delta Echo\r\n\x12\x0eWide\r\n\x9c"
      "5 \xe1\x1bK\x03\x00XYZ\r\n");
  EXPECT_EQ(info(), "Pages:           1\nPage size:       595.276 x 841.89 pts (A4)\n");
  ASSERT_EQ(t.words.size(), 8u);
  const PdfWord alpha = only(t, "Alpha");
  const PdfWord bravo = only(t, "Bravo");
  EXPECT_NEAR(alpha.xMin, 18, kNear);
  EXPECT_NEAR(alpha.xMax - alpha.xMin, 5 * 7.2, kNear);
  EXPECT_NEAR(bravo.xMin, 18, kNear);
  EXPECT_NEAR(bravo.yMin - alpha.yMin, 36, kNear);
  EXPECT_NEAR(only(t, "Charlie").xMin, 18 + 8 * 7.2, kNear);
  EXPECT_NEAR(only(t, "Charlie").yMin, bravo.yMin, kNear);
  const PdfWord delta = only(t, "Delta");
  EXPECT_NEAR(delta.xMin, 18, kNear);
  EXPECT_NEAR(delta.xMax - delta.xMin, 5 * 4.2, kNear);
  EXPECT_NEAR(only(t, "Echo").xMin, 18 + 6 * 4.2, kNear);
  const PdfWord wide = only(t, "Wide");
  EXPECT_NEAR(wide.xMax - wide.xMin, 4 * 14.4, kNear);
  EXPECT_NEAR(wide.yMin - alpha.yMin, 3 * 36, kNear);  // as tall as pica
  EXPECT_NEAR(only(t, "\u00a35").xMin, 18, kNear);
  EXPECT_NEAR(only(t, "\u00df").xMin, 18 + 3 * 7.2, kNear);
  EXPECT_TRUE(wordsWithText(t, "XYZ").empty());
}

TEST_F(StreamPdf, APageForEverySheetAFormFeedOrThePageLengthEnds) {
  // The form feed ends the first sheet; on the second, the 9th line feed of 1/6 inch from
  // the top of form (half an inch down) reaches the bottom edge of a 2-inch page, so the
  // next line goes to the top of form of a third sheet.
  std::string stream = "One\x0cTwo";
  for (int i = 0; i < 9; ++i) stream += "\r\n";
  stream += "Three";
  const PdfText t = pdfOf(stream, {"--paper=letter", "--page-length=2"});
  EXPECT_EQ(info(), "Pages:           3\nPage size:       612 x 792 pts (letter)\n");
  ASSERT_EQ(t.pages, 3);
  for (const char* word : {"One", "Two", "Three"}) EXPECT_NEAR(only(t, word).xMin, 18, kNear);
  // Each at the top of form of its sheet, whether a form feed or the page length took it
  // there.
  EXPECT_NEAR(only(t, "Two").yMin, only(t, "One").yMin, kNear);
  EXPECT_NEAR(only(t, "Three").yMin, only(t, "One").yMin, kNear);
}

TEST_F(StreamPdf, APageLongerThanThePaperMakesATallerPage) {
  pdfOf(
      "\x1b"
      "C" +
      std::string(1, '\0') + "\x0eTall\x0c");  // ESC C NUL 14: 14 inch sheets
  EXPECT_EQ(info(), "Pages:           1\nPage size:       595.276 x 1008 pts\n");
}

TEST_F(StreamPdf, ThePrintHeadAndThePanelPitch) {
  // ESC 3 90 is 90/216 inch on 9 pins and 90/180 on 24; SI at elite from the panel is 20
  // per inch (3.6 points a column).
  const std::string stream =
      "Hotel\x1b"
      "3\x5a\r\nIndia\r\n\x0fJuliet Kilo";
  for (auto [options, lineGap, kiloLeft] :
       {std::tuple{std::vector<std::string>{}, 30.0, 18 + 7 * 72.0 * 7 / 120},
        std::tuple{std::vector<std::string>{"--pins=24"}, 36.0, 18 + 7 * 72.0 * 7 / 120},
        std::tuple{std::vector<std::string>{"--panel-pitch=12"}, 30.0, 18 + 7 * 3.6}}) {
    SCOPED_TRACE(options.empty() ? "9 pins" : options[0]);
    const PdfText t = pdfOf(stream, options);
    EXPECT_NEAR(only(t, "India").yMin - only(t, "Hotel").yMin, lineGap, kNear);
    EXPECT_NEAR(only(t, "Kilo").xMin, kiloLeft, kNear);
  }
}

// Each page's size and each word's xMin, yMin and xMax with its text, as the golden pages
// file writes them.
std::string pagesAndWords(const fs::path& pdf) {
  ToolRun r = runProgram("pdftotext", {"-bbox", pdf.string(), "-"}, pdf.parent_path());
  EXPECT_EQ(r.status, 0) << r.err;
  static const std::regex item(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::string out;
  char buf[128];
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), item); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      std::snprintf(buf, sizeof buf, "page %.2f %.2f\n", std::stod(m[1]), std::stod(m[2]));
      out += buf;
    } else {
      std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f ", std::stod(m[3]), std::stod(m[4]), std::stod(m[5]));
      out += buf + m[6].str() + "\n";
    }
  }
  return out;
}

TEST_F(StreamPdf, TheGoldenStreamsMakeThePagesTheyMadeWhenTheWholeStreamWasHeld) {
  // Written by the tool as it was before it drew one sheet at a time.
  std::ifstream in(fs::path(KEYSTRIP_SOURCE_DIR) / "tests" / "tools" / "golden" / "stream_pages.txt");
  ASSERT_TRUE(in) << "tests/tools/golden/stream_pages.txt";
  std::map<std::string, std::string> want;
  std::string name;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) continue;
    if (line.starts_with("== ")) {
      name = line.substr(3);
      continue;
    }
    want[name] += line + "\n";
  }
  ASSERT_EQ(want.size(), 22u);
  // The first stream through the built binary; the others are about the pages alone and
  // are drawn by the same code in this process.
  BinaryFirst run;
  for (const auto& [file, pages] : want) {
    SCOPED_TRACE(file);
    const fs::path stream = fs::path(KEYSTRIP_SOURCE_DIR) / "tests" / "core" / "golden" / file;
    // The printed glyphs alone, as the pages were made before they carried a scale bar.
    const std::vector<std::string> args = {
        "--input=stream", "-f", "pdf", "--no-scale-bar", "-o", (dir.path() / "out.pdf").string(), stream.string()};
    ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pagesAndWords(dir.path() / "out.pdf"), pages);
  }
}

TEST_F(StreamPdf, ExactlyAThousandPagesAreMade) {
  std::string stream;
  for (int i = 0; i < 1000; ++i) stream += "x\x0c";
  pdfOf(stream);
  EXPECT_EQ(info(), "Pages:           1000\nPage size:       595.276 x 841.89 pts (A4)\n");
  // One more, even blank, is too many.
  ToolRun r = runKeystripPrint({"--input=stream", "-f", "pdf", "-o", "more.pdf", "-"}, dir.path(), stream + "\x0c");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "keystrip-print: standard input: the stream prints more than 1000 pages or 1000000 characters; nothing "
            "written\n");
  EXPECT_FALSE(fs::exists(dir.path() / "more.pdf"));
}

TEST_F(StreamPdf, OverprintedGlyphsStandAtTheirPlaces) {
  // A line printed twice over (bold by a second pass) and a character struck through.
  const PdfText t = pdfOf("Bold\rBold\r\nX\b-\r\n");
  const std::vector<PdfWord> x = wordsWithText(t, "X");
  const std::vector<PdfWord> dash = wordsWithText(t, "-");
  ASSERT_EQ(x.size(), 1u);
  ASSERT_EQ(dash.size(), 1u);
  EXPECT_NEAR(x[0].xMin, 18, kNear);
  EXPECT_NEAR(dash[0].xMin, 18, kNear);
  int bold = 0;
  for (const PdfWord& w : t.words) {
    if (w.text.find("Bold") == std::string::npos) continue;
    ++bold;
    EXPECT_NEAR(w.xMin, 18, kNear) << w.text;
    EXPECT_NEAR(w.yMin, x[0].yMin - 12, kNear) << w.text;
  }
  EXPECT_GE(bold, 1);
}

TEST(StreamText, EveryGlyphOfALineThatChangesPitchInTheOrderOfItsPlace) {
  TempDir dir;
  for (auto [stream, text] : {std::pair{"AB\x0e"
                                        "CD\r\n",
                                        "ABCD\n"},
                              {"\x0f"
                               "0123456789\x12XYZ\r\n",
                               "0123456789XYZ\n"}}) {
    ToolRun r = runKeystripPrint({"--input=stream", "-f", "text", "-"}, dir.path(), stream);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, text);
  }
}

TEST(StreamText, WhatEachPageShowsAndNoControlByteForTheTerminal) {
  TempDir dir;
  dir.write("S.PRN", std::string("Hello\r\n\x1bgWorld\x07\x1b[2J\x0cPage \x9c\x01two\x0c"));
  ToolRun r = runKeystripPrint({"--input=stream", "-f", "text", "S.PRN"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // ESC [ is no command: both bytes are dropped and "2J" printed.
  EXPECT_EQ(r.out, "Hello\nWorld2J\n--- page 2 ---\nPage \u00a3two\n");
}

TEST(StreamInput, RefusesOptionsOfTheOtherInputWithStatusTwo) {
  TempDir dir;
  dir.write("S.PRN", "Hello\r\n");
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--input=stream"}, "missing stream file"},
      {{"--input=bytes", "S.PRN"}, "invalid input 'bytes' (choose template or stream)"},
      {{"--input=stream", "S.PRN"}, "--input stream makes a pdf or a text (choose --format pdf or text)"},
      {{"--input=stream", "-f", "stream", "S.PRN"},
       "--input stream makes a pdf or a text (choose --format pdf or text)"},
      {{"--input=stream", "-f", "svg", "-o", "s.svg", "S.PRN"},
       "--format svg and png apply only to --input template (choose --format pdf or text)"},
      {{"--input=stream", "-f", "png", "-o", "s.png", "S.PRN"},
       "--format svg and png apply only to --input template (choose --format pdf or text)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--layout=top-row", "S.PRN"},
       "--layout top-row applies only to --input template"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--spacing=72", "S.PRN"},
       "--spacing applies only to --input template"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--setup=SETUP.PRT", "S.PRN"},
       "--setup applies only to --input template"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--key-pitch=18", "S.PRN"},
       "--key-pitch applies only to --input template"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--dpi=100", "S.PRN"}, "--dpi applies only to --input template"},
      {{"--input=stream", "-f", "text", "--paper=letter", "S.PRN"}, "--paper applies only to --format pdf"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--pins=12", "S.PRN"},
       "invalid print head '12' (choose 9 or 24 pins)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--panel-pitch=15", "S.PRN"},
       "invalid panel pitch '15' (choose 10 or 12 characters per inch)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--page-length=0.5", "S.PRN"},
       "invalid page length '0.5' (choose 1 inch up to the paper's height)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--page-length=eleven", "S.PRN"},
       "invalid page length 'eleven' (choose 1 inch up to the paper's height)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--page-length=12", "S.PRN"},
       "the page length 12 inches is longer than the a4 paper (11.69 inches; choose --paper or a shorter --page-length)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--paper=letter", "--page-length=11.5", "S.PRN"},
       "the page length 11.5 inches is longer than the letter paper (11 inches; choose --paper or a shorter "
       "--page-length)"},
      // The text's sheets are a4 too; the length is shown as given, the paper's height so
      // that it reads as less.
      {{"--input=stream", "-f", "text", "--page-length=12", "S.PRN"},
       "the page length 12 inches is longer than the a4 paper (11.69 inches; choose --paper or a shorter "
       "--page-length)"},
      {{"--input=stream", "-f", "pdf", "-o", "s.pdf", "--page-length=11.695", "S.PRN"},
       "the page length 11.695 inches is longer than the a4 paper (11.69 inches; choose --paper or a shorter "
       "--page-length)"},
      {{"--input=stream", "-f", "text", "--page-length=11.69292", "S.PRN"},
       "the page length 11.69292 inches is longer than the a4 paper (11.69 inches; choose --paper or a shorter "
       "--page-length)"},
      {{"-f", "pdf", "-o", "k.pdf", "--pins=24", "KEYS.TPL"}, "--pins applies only to --input stream"},
      {{"-f", "pdf", "-o", "k.pdf", "--panel-pitch=12", "KEYS.TPL"}, "--panel-pitch applies only to --input stream"},
      {{"--input=template", "-f", "text", "--page-length=11", "KEYS.TPL"},
       "--page-length applies only to --input stream"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "keystrip-print: " + message + "\nTry 'keystrip-print --help' for more information.\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"KEYS.TPL", "S.PRN"}));
}

TEST(StreamInput, AStreamThatPrintsNothingLeavesAnEarlierOutputAsItWas) {
  TempDir dir;
  dir.write("LPT1.PDF", "the last print");
  for (const std::string& stream : {std::string(), std::string("\x1b@\x0f\x1b"
                                                               "A\x01")}) {
    SCOPED_TRACE(stream.size());
    ToolRun r = runKeystripPrint({"--input=stream", "-f", "pdf", "-o", "LPT1.PDF", "-"}, dir.path(), stream);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "keystrip-print: standard input: the stream prints nothing; nothing written\n");
    EXPECT_EQ(dir.read("LPT1.PDF"), "the last print");
  }
}

// A form feed alone prints nothing but feeds a sheet out, as the printer does: one blank
// page replaces the earlier output.
TEST(StreamInput, AFormFeedAloneMakesOneBlankPage) {
  if (std::string why = missingPoppler({"pdfinfo", "pdftotext"}); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  dir.write("LPT1.PDF", "the last print");
  ToolRun r =
      runKeystripPrint({"--input=stream", "-f", "pdf", "--no-scale-bar", "-o", "LPT1.PDF", "-"}, dir.path(), "\x0c");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  PdfText text = readPdfText(dir.path() / "LPT1.PDF");
  EXPECT_EQ(text.pages, 1);
  EXPECT_TRUE(text.words.empty());
}

TEST(StreamInput, ThePaperHeightItselfIsAPageLength) {
  TempDir dir;
  dir.write("S.PRN", "A\r\n");
  for (const char* format : {"pdf", "text"}) {
    ToolRun r =
        runKeystripPrint({"--input=stream", "-f", format, "-o", "out", "--page-length=11.69291", "S.PRN"}, dir.path());
    EXPECT_EQ(r.status, 0) << format << ": " << r.err;
  }
}

TEST(StreamInput, AStreamFileLongerThanTheLimitIsRefusedByItsSize) {
  // 65 MiB, sparse: refused before a byte of it is read.
  TempDir dir;
  dir.write("BIG.PRN", "");
  fs::resize_file(dir.path() / "BIG.PRN", std::uintmax_t{65} << 20);
  ToolRun r = runKeystripPrint({"--input=stream", "-f", "pdf", "-o", "out.pdf", "BIG.PRN"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "keystrip-print: BIG.PRN: file too large\n");
  EXPECT_FALSE(dir.exists("out.pdf"));
}

TEST(StreamInput, AStreamThatCannotBeReadIsStatusOneAndLeavesNoFile) {
  TempDir dir;
  ToolRun r = runKeystripPrint({"--input=stream", "-f", "pdf", "-o", "out.pdf", "MISSING.PRN"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "keystrip-print: MISSING.PRN: No such file or directory\n");
  EXPECT_FALSE(dir.exists("out.pdf"));
}

}  // namespace
}  // namespace ks::test
