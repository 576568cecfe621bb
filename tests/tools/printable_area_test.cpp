// The paper the pages are laid out on and the printable area on it: every page's ink
// inside its margins, a strip too wide for them printed in pieces, the paper from the
// command line, the system's setting or the locale. Read back with poppler's tools.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>

#include "support/fixture.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

constexpr double kPtPerMm = 72 / 25.4;
constexpr int kInkDpi = 300;
constexpr double kInkPixelMm = 25.4 / kInkDpi;

std::string pageSizeLine(const fs::path& pdf) {
  ToolRun info = runProgram("pdfinfo", {pdf.string()}, pdf.parent_path());
  std::smatch m;
  static const std::regex size(R"(Page size:\s+([0-9.]+ x [0-9.]+) pts)");
  return std::regex_search(info.out, m, size) ? m[1].str() : info.out;
}

// The rectangle that holds every dark pixel of page 1, in millimetres from the page's top
// left corner: the ink, to within a pixel (kInkPixelMm) outwards.
struct InkBox {
  double left, top, right, bottom;
};
std::optional<InkBox> inkOfFirstPage(const fs::path& pdf, int dpi) {
  const GreyImage img = renderGrey(pdf, dpi);
  int left = img.width, top = img.height, right = -1, bottom = -1;
  const unsigned char* const pixels = img.pixels.data();
  const std::size_t count = img.pixels.size(), width = static_cast<std::size_t>(img.width);
  const auto dark = [&](std::size_t i) {
    if (pixels[i] >= 192) return;
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    left = std::min(left, x);
    right = std::max(right, x + 1);
    top = std::min(top, y);
    bottom = std::max(bottom, y + 1);
  };
  // Eight pixels at a time, as most are paper: a pixel is 192 or more (no ink) when its
  // two top bits are set.
  constexpr std::uint64_t kTopBits = 0xc0c0c0c0c0c0c0c0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels + i, sizeof eight);
    if ((eight & kTopBits) != kTopBits)
      for (std::size_t j = i; j < i + 8; ++j) dark(j);
  }
  for (; i < count; ++i) dark(i);
  if (right < 0) return std::nullopt;
  const double mm = 25.4 / dpi;
  return InkBox{left * mm, top * mm, right * mm, bottom * mm};
}

// The centre across the page of the one word with this text, in millimetres, and its top.
struct Spot {
  double centreMm, topPt;
};
Spot spotOf(const PdfText& pdf, const std::string& text) {
  const std::vector<PdfWord> found = wordsWithText(pdf, text);
  EXPECT_EQ(found.size(), 1u) << text;
  if (found.empty()) return {0, 0};
  return {(found[0].xMin + found[0].xMax) / 2 / kPtPerMm, found[0].yMin};
}

class PrintableArea : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext", "pdfinfo", "pdftoppm"}); !why.empty()) GTEST_SKIP() << why;
    // The Esc strip: Esc's legend and F1's and F12's, each one word of its own.
    dir.write("esc.toml",
              "program = \"Editor\"\n[Esc]\nalone = \"Menu\"\n[F1]\nalone = \"Help\"\n[F12]\nalt = \"Last\"\n");
    dir.write("plain.toml", "[F1]\nalone = \"First\"\n[F12]\nalt = \"Twelfth\"\n");
  }
  TempDir dir;
};

TEST_F(PrintableArea, AStripTooWideForThePrintableWidthIsPrintedInPiecesEachInside) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // -o strip.pdf is added
    std::string page;
    std::string err;
    double marginMm;   // the ink keeps this clear at every edge
    int labelColumns;  // pieces: each has its own
    // Where Esc's and F1's legends stand across the page, mm.
    double menuMm, helpMm;
    bool escAboveF1;  // Esc in a piece of its own, above the one with F1; else beside it
  };
  // The strip with Esc is 1 + 15 x 19.05 + 1 = 287.75 mm long. Cut between Esc and F1:
  // Esc after its 7 mm label column in a piece 28.05 mm long, F1 to F12 in one of 256.65 mm,
  // each centred between the margins.
  const std::string twoPieces = "keystrip-print: the strip is printed in two pieces, cut between Esc and F1\n";
  const Case cases[] = {
      {"A4 with 5 mm margins",
       {"esc.toml"},
       "841.89 x 595.276",
       twoPieces,
       5,
       2,
       (297 - 28.05) / 2 + 8 + 19.05 / 2,
       (297 - 256.65) / 2 + 8 + 19.05 / 2,
       true},
      {"letter with 5 mm margins",
       {"--paper=letter", "esc.toml"},
       "792 x 612",
       twoPieces,
       5,
       2,
       (279.4 - 28.05) / 2 + 8 + 19.05 / 2,
       (279.4 - 256.65) / 2 + 8 + 19.05 / 2,
       true},
      // 297 less 4 mm at either side leaves 289 mm: the strip whole, as it always was.
      {"A4 with no margin",
       {"--margin=0", "esc.toml"},
       "841.89 x 595.276",
       "",
       4,
       1,
       (297 - 287.75) / 2 + 1 + 9.525,
       (297 - 287.75) / 2 + 1 + 2 * 19.05 + 9.525,
       false},
      // 247 mm across: Esc to F4 (1 + 2 x 19.05 + 4 x 19.05 + 1 = 116.3 mm) in one piece,
      // F5 to F12 behind their labels in the other.
      {"A4 with 25 mm margins",
       {"--margin=25", "esc.toml"},
       "841.89 x 595.276",
       "keystrip-print: the strip is printed in two pieces, cut between F4 and F5\n",
       25,
       2,
       (297 - 116.3) / 2 + 1 + 19.05 / 2,
       (297 - 116.3) / 2 + 1 + 2 * 19.05 + 19.05 / 2,
       false},
  };
  // The first case through the built binary; the others are about the drawing alone and
  // are drawn by the same code in this process.
  BinaryFirst run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--layout=top-row", "-o", (dir.path() / "strip.pdf").string()};
    for (const std::string& a : c.args) args.push_back(a.starts_with("-") ? a : (dir.path() / a).string());
    const ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(pageSizeLine(dir.path() / "strip.pdf"), c.page);
    const PdfText pdf = readPdfText(dir.path() / "strip.pdf");
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_EQ(static_cast<int>(wordsWithText(pdf, "plain").size()), c.labelColumns);
    EXPECT_EQ(wordsWithText(pdf, "Editor").size(), 1u);
    const Spot menu = spotOf(pdf, "Menu"), help = spotOf(pdf, "Help");
    EXPECT_NEAR(menu.centreMm, c.menuMm, 0.3);
    EXPECT_NEAR(help.centreMm, c.helpMm, 0.3);
    if (c.escAboveF1) {
      // The second piece a strip's height (82.758 points) and 5 mm below the first.
      EXPECT_NEAR(help.topPt - menu.topPt, 82.758 + 5 * kPtPerMm, 0.5);
    } else {
      EXPECT_NEAR(help.topPt, menu.topPt, 0.5);
    }
    const std::optional<InkBox> ink = inkOfFirstPage(dir.path() / "strip.pdf", kInkDpi);
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, c.marginMm - kInkPixelMm);
    EXPECT_GE(ink->top, c.marginMm - kInkPixelMm);
    EXPECT_LE(ink->right, pdf.width / kPtPerMm - c.marginMm + kInkPixelMm);
    EXPECT_LE(ink->bottom, pdf.height / kPtPerMm - c.marginMm + kInkPixelMm);
  }
}

TEST_F(PrintableArea, ASheetOfStripsCutsOnlyTheStripsTooWide) {
  const ToolRun r =
      runKeystripPrint({"--layout=top-row", "-o", "sheet.pdf", "plain.toml", "esc.toml", "plain.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "keystrip-print: esc.toml: the strip is printed in two pieces, cut between Esc and F1\n");
  EXPECT_EQ(pageSizeLine(dir.path() / "sheet.pdf"), "841.89 x 595.276");
  const PdfText pdf = readPdfText(dir.path() / "sheet.pdf");
  ASSERT_EQ(pdf.pages, 1);
  // Four strips' boxes stacked: a plain strip, Esc alone, F1 to F12, a plain strip.
  EXPECT_EQ(wordsWithText(pdf, "plain").size(), 4u);
  const double row = 82.758 + 5 * kPtPerMm;
  const std::vector<PdfWord> firsts = wordsWithText(pdf, "First");
  ASSERT_EQ(firsts.size(), 2u);
  const Spot menu = spotOf(pdf, "Menu"), help = spotOf(pdf, "Help");
  EXPECT_NEAR(menu.topPt - firsts[0].yMin, row, 0.5);
  EXPECT_NEAR(help.topPt - firsts[0].yMin, 2 * row, 0.5);
  EXPECT_NEAR(firsts[1].yMin - firsts[0].yMin, 3 * row, 0.5);
  // The plain strip: 3 + 7 + 12 x 19.05 + 2 x 9.525 + 3 = 260.65 mm, centred.
  EXPECT_NEAR((firsts[0].xMin + firsts[0].xMax) / 2 / kPtPerMm, (297 - 260.65) / 2 + 10 + 9.525, 0.3);
  const std::optional<InkBox> ink = inkOfFirstPage(dir.path() / "sheet.pdf", kInkDpi);
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->left, 5 - kInkPixelMm);
  EXPECT_LE(ink->right, 297 - 5 + kInkPixelMm);
}

TEST_F(PrintableArea, OnSmallPaperAStripIsPrintedAGroupAPieceAndAPieceAPage) {
  // A6 across is 148 mm; within 25 mm margins 98 mm are left: a group of four 19.05 mm
  // keys behind its labels takes 3 + 7 + 76.2 + 3 = 89.2 mm, two groups more. Down the
  // page 105 mm less 50 leave room for one strip.
  const ToolRun r =
      runKeystripPrint({"--layout=top-row", "--paper=a6", "--margin=25", "-o", "strip.pdf", "plain.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "keystrip-print: the strip is printed in three pieces, cut between F4 and F5 and between F8 and F9\n");
  EXPECT_EQ(pageSizeLine(dir.path() / "strip.pdf"), "419.528 x 297.638");
  const PdfText pdf = readPdfText(dir.path() / "strip.pdf");
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_EQ(wordsWithText(pdf, "plain").size(), 3u);
  // F1 of the first piece and F12 of the last, each centred: (148 - 89.2) / 2 + 10 mm to
  // the cell.
  EXPECT_NEAR(spotOf(pdf, "First").centreMm, (148 - 89.2) / 2 + 10 + 19.05 / 2, 0.3);
  EXPECT_NEAR(spotOf(pdf, "Twelfth").centreMm, (148 - 89.2) / 2 + 10 + 3 * 19.05 + 19.05 / 2, 0.3);
}

TEST_F(PrintableArea, TheClassicDrawingAndTheScaleBarStayInsideTheMargins) {
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    double marginMm;
  };
  const Case cases[] = {
      {"the drawing with 5 mm margins", {"--spacing=48", "KEYS.TPL"}, 5},
      {"the drawing with 25 mm margins", {"--spacing=48", "--margin=25", "KEYS.TPL"}, 25},
      {"a strip with 25 mm margins", {"--layout=top-row", "--margin=25", "plain.toml"}, 25},
      {"a strip on letter with 20 mm margins", {"--layout=top-row", "--paper=letter", "--margin=20", "plain.toml"}, 20},
  };
  // The first case through the built binary; the others are about the drawing alone and
  // are drawn by the same code in this process.
  BinaryFirst run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", "pdf", "-o", (dir.path() / "out.pdf").string()};
    for (const std::string& a : c.args) args.push_back(a.starts_with("-") ? a : (dir.path() / a).string());
    const ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const PdfText pdf = readPdfText(dir.path() / "out.pdf");
    ASSERT_FALSE(wordsWithText(pdf, "measures").empty());
    for (const PdfWord& w : pdf.words) {
      SCOPED_TRACE(w.text);
      EXPECT_GE(w.xMin / kPtPerMm, c.marginMm);
      EXPECT_LE(w.xMax / kPtPerMm, pdf.width / kPtPerMm - c.marginMm);
      EXPECT_GE(w.yMin / kPtPerMm, c.marginMm);
      EXPECT_LE(w.yMax / kPtPerMm, pdf.height / kPtPerMm - c.marginMm);
    }
    const std::optional<InkBox> ink = inkOfFirstPage(dir.path() / "out.pdf", kInkDpi);
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, c.marginMm - kInkPixelMm);
    EXPECT_GE(ink->top, c.marginMm - kInkPixelMm);
    EXPECT_LE(ink->right, pdf.width / kPtPerMm - c.marginMm + kInkPixelMm);
    EXPECT_LE(ink->bottom, pdf.height / kPtPerMm - c.marginMm + kInkPixelMm);
  }
}

// The paper without --paper: PAPERSIZE, then the file PAPERCONF names (else /etc/papersize),
// then the locale's LC_PAPER, then A4.
TEST_F(PrintableArea, ThePaperIsAskedForOrTheSystemsOrTheLocales) {
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("legal.conf", "legal\n");
  dir.write("a5.conf", "# set by the administrator\na5\n");
  const std::string legalConf = (dir.path() / "legal.conf").string();
  const std::string a5Conf = (dir.path() / "a5.conf").string();
  const std::string noConf = (dir.path() / "none.conf").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* papersize;  // null: unset
    std::string paperconf;
    const char* lcPaper;
    std::string page;
    std::string err;
  };
  const Case cases[] = {
      {"--paper over PAPERSIZE", {"--paper=letter"}, "a5", legalConf, "C", "612 x 792", ""},
      {"--paper in capitals", {"--paper=A5"}, "letter", legalConf, "C", "419.528 x 595.276", ""},
      {"PAPERSIZE over the file", {}, "a5", legalConf, "C", "419.528 x 595.276", ""},
      {"PAPERSIZE letter", {}, "letter", legalConf, "C", "612 x 792", ""},
      {"the file PAPERCONF names", {}, nullptr, legalConf, "C", "612 x 1008", ""},
      {"a file with a comment", {}, nullptr, a5Conf, "en_US.UTF-8", "419.528 x 595.276", ""},
      {"no setting: the locale's letter", {}, nullptr, noConf, "en_US.UTF-8", "612 x 792", ""},
      {"no setting: the C locale's A4", {}, nullptr, noConf, "C", "595.276 x 841.89", ""},
      {"an unknown setting: A4, said once",
       {},
       "quarto-ish",
       legalConf,
       "en_US.UTF-8",
       "595.276 x 841.89",
       "keystrip-print: note: the system's paper size 'quarto-ish' (PAPERSIZE) is not one libpaper knows; the pages "
       "are A4\n"},
  };
  ScopedEnv lcAll("LC_ALL", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv papersize("PAPERSIZE", c.papersize);
    ScopedEnv paperconf("PAPERCONF", c.paperconf.c_str());
    ScopedEnv lcPaper("LC_PAPER", c.lcPaper);
    std::vector<std::string> args = {"-f", "pdf", "--spacing=48", "-o", "out.pdf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("KEYS.TPL");
    const ToolRun r = runKeystripPrint(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(pageSizeLine(dir.path() / "out.pdf"), c.page);
  }
  // --paper takes the sizes libpaper knows, and no other.
  const ToolRun r =
      runKeystripPrint({"-f", "pdf", "--spacing=48", "--paper=a99", "-o", "out.pdf", "KEYS.TPL"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "keystrip-print: invalid paper 'a99' (choose a4, letter or another size libpaper knows, such as a5 or "
            "legal)\nTry 'keystrip-print --help' for more information.\n");
}

}  // namespace
}  // namespace ks::test
