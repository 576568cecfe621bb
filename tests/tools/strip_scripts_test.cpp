// Legends in every script on the strip: shaped, in their reading order, inside their cells,
// read back from the PDF and the PNG; and the glyphs Pango sets them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keystrip_print/strip_text.h"
#include "keystrip_print/text_fonts.h"
#include "support/fixture.h"
#include "support/png_raster.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

constexpr double kPtPerMm = 72 / 25.4;

struct ScriptLegend {
  const char* script;
  const char* legend;  // UTF-8, in logical order
  // Drawn from outlines. A colour emoji is a picture: in the PDF with no text behind it,
  // in the SVG at the strip's own resolution.
  bool outline;
};
// One legend at each of F1 ... F10, on the plain line.
const ScriptLegend kLegends[] = {
    {"Latin", "Help", true},
    {"combining accents", "e\xcc\x81te\xcc\x81", true},    // e U+0301 t e U+0301
    {"Hebrew", "\xd7\xa9\xd7\x9e\xd7\x95\xd7\xa8", true},  // shin mem vav resh
    {"Arabic", "\xd8\xad\xd9\x81\xd8\xb8", true},          // hah feh zah
    {"Latin and Hebrew", "Ctrl+\xd7\xa9", true},
    {"Devanagari with conjuncts",
     "\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7\xe0\xa4\xa4\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa4\xbf\xe0\xa4\xaf", true},
    {"Thai with stacked marks", "\xe0\xb8\x97\xe0\xb8\xb5\xe0\xb9\x88\xe0\xb8\x99\xe0\xb8\xb5\xe0\xb9\x88", true},
    {"Japanese", "\xe4\xbf\x9d\xe5\xad\x98", true},
    {"emoji", "\xf0\x9f\x98\x80", false},
    {"Hindi with the i-vowel sign", "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80", true},
};

std::string textFormOfLegends() {
  std::string text;
  for (std::size_t i = 0; i < std::size(kLegends); ++i)
    text += "[F" + std::to_string(i + 1) + "]\nalone = \"" + kLegends[i].legend + "\"\n";
  return text;
}

// Without the marks poppler puts around right-to-left text.
std::string withoutDirectionMarks(std::string s) {
  for (const char* mark :
       {"\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae", "\xe2\x80\x8e", "\xe2\x80\x8f"})
    for (std::size_t at; (at = s.find(mark)) != std::string::npos;) s.erase(at, 3);
  return s;
}

// Where the cells stand on the strip without an Esc cell, from its cut line, in points:
// 3 mm of margin and the 7 mm label column, then the keys, half a key between groups.
double cellLeftPt(int key) { return (10 + (key - 1) * 19.05 + (key - 1) / 4 * 9.525) * kPtPerMm; }
constexpr double kCellWidthPt = 19.05 * kPtPerMm;
constexpr double kCellTopPt = 29.004, kCellBottomPt = 74.254;
// The plain line's row, below the key's name.
constexpr double kPlainRowTopPt = kCellTopPt + 7.75, kPlainRowBottomPt = kPlainRowTopPt + 8.75;
constexpr double kSideMarginPt = 1 * kPtPerMm;

class StripScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext"}); !why.empty()) GTEST_SKIP() << why;
    dir.write("keys.toml", textFormOfLegends());
  }
  TempDir dir;
};

TEST_F(StripScripts, ThePdfGivesEveryLegendBackInItsReadingOrderInsideItsCell) {
  ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = withoutDirectionMarks(runProgram("pdftotext", {"strip.pdf", "-"}, dir.path()).out);
  for (const ScriptLegend& l : kLegends) {
    SCOPED_TRACE(l.script);
    if (l.outline) {
      EXPECT_NE(text.find(std::string(l.legend) + "\n"), std::string::npos) << text;
    }
  }
  // On the page: the strip is centred across landscape A4, 36 points from the top.
  PdfText pdf = readPdfText(dir.path() / "strip.pdf");
  const double stripLeft = (841.89 - 260.65 * kPtPerMm) / 2, stripTop = 36;
  for (std::size_t i = 0; i < std::size(kLegends); ++i) {
    SCOPED_TRACE(kLegends[i].script);
    const double left = stripLeft + cellLeftPt(static_cast<int>(i) + 1);
    std::vector<PdfWord> inCell;
    for (const PdfWord& w : pdf.words) {
      const double centre = (w.xMin + w.xMax) / 2, middle = (w.yMin + w.yMax) / 2;
      if (centre > left && centre < left + kCellWidthPt && middle > stripTop + kPlainRowTopPt &&
          middle < stripTop + kPlainRowBottomPt)
        inCell.push_back(w);
    }
    if (!kLegends[i].outline) continue;
    ASSERT_FALSE(inCell.empty());
    for (const PdfWord& w : inCell) {
      EXPECT_GE(w.xMin, left + kSideMarginPt - 0.05) << w.text;
      EXPECT_LE(w.xMax, left + kCellWidthPt - kSideMarginPt + 0.05) << w.text;
    }
  }
}

TEST_F(StripScripts, ARightToLeftLegendsFirstLetterStandsAtItsRightEnd) {
  // The strip the test before has from the built binary, drawn in this process.
  ToolRun r = runPrintToolHere(
      {"--layout=top-row", "-o", (dir.path() / "strip.pdf").string(), (dir.path() / "keys.toml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  PdfText pdf = readPdfText(dir.path() / "strip.pdf");
  const double stripLeft = (841.89 - 260.65 * kPtPerMm) / 2;
  struct Case {
    int key;
    const char* first;  // the first letter in reading order
    const char* last;
  };
  // poppler gives each letter of right-to-left text as a word of its own, where it stands.
  const Case cases[] = {
      {3, "\xd7\xa9", "\xd7\xa8"},  // Hebrew: shin at the right, resh at the left
      {4, "\xd8\xad", "\xd8\xb8"},  // Arabic: hah at the right, zah at the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const double left = stripLeft + cellLeftPt(c.key);
    std::vector<PdfWord> inCell;
    for (const PdfWord& w : pdf.words)
      if ((w.xMin + w.xMax) / 2 > left && (w.xMin + w.xMax) / 2 < left + kCellWidthPt &&
          w.yMin > 36 + kPlainRowTopPt - 2 && w.yMax < 36 + kPlainRowBottomPt + 2)
        inCell.push_back(w);
    ASSERT_GE(inCell.size(), 3u);
    std::sort(inCell.begin(), inCell.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    EXPECT_EQ(inCell.back().text, c.first);
    EXPECT_EQ(inCell.front().text, c.last);
  }
}

TEST_F(StripScripts, ThePngAt600DpiHasEveryLegendsInkInsideItsCell) {
  ToolRun r = runKeystripPrint(
      {"--layout=top-row", "-f", "png", "--dpi=600", "--no-scale-bar", "-o", "strip.png", "keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const Raster png = rasterOfPng(dir.read("strip.png"));
  ASSERT_GT(png.width, 0);
  const double px = 600 / 72.0, margin = 2 * kPtPerMm;  // the picture's margin around the cut line
  auto toPx = [&](double pt) { return static_cast<int>((pt + margin) * px); };
  for (std::size_t i = 0; i < std::size(kLegends); ++i) {
    SCOPED_TRACE(kLegends[i].script);
    const double left = cellLeftPt(static_cast<int>(i) + 1);
    // Inside the cell's lines, below its key's name: the plain line's ink and nothing else,
    // within the cell's side margins and the row.
    int ink = 0, outside = 0;
    for (int y = toPx(kPlainRowTopPt) - 2; y < toPx(kCellBottomPt) - 3; ++y)
      for (int x = toPx(left) + 3; x < toPx(left + kCellWidthPt) - 3; ++x) {
        if (png.at(x, y) < 64) continue;
        ++ink;
        const bool inRow = y >= toPx(kPlainRowTopPt) && y <= toPx(kPlainRowBottomPt) + 1;
        const bool inMargins = x >= toPx(left + kSideMarginPt) - 1 &&
                               x <= toPx(left + kCellWidthPt - kSideMarginPt) + 1;
        if (!inRow || !inMargins) ++outside;
      }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(outside, 0);
  }
}

// The ink's box of the plain line in a cell, in pixels of a picture whose cut line's top
// left corner is at (originX, originY) pixels; all -1 without ink.
struct InkBox {
  int left = -1, right = -1, top = -1, bottom = -1;
};
template <typename Dark>
InkBox plainLineInk(Dark dark, double originX, double originY, int key, double px) {
  InkBox box;
  const double left = cellLeftPt(key);
  for (int y = static_cast<int>(originY + kPlainRowTopPt * px); y < static_cast<int>(originY + kPlainRowBottomPt * px);
       ++y)
    for (int x = static_cast<int>(originX + (left + 2) * px);
         x < static_cast<int>(originX + (left + kCellWidthPt - 2) * px); ++x)
      if (dark(x, y) >= 128) {
        if (box.left < 0 || x < box.left) box.left = x;
        if (x > box.right) box.right = x;
        if (box.top < 0 || y < box.top) box.top = y;
        if (y > box.bottom) box.bottom = y;
      }
  if (box.left >= 0) {
    box.left -= static_cast<int>(originX);
    box.right -= static_cast<int>(originX);
    box.top -= static_cast<int>(originY);
    box.bottom -= static_cast<int>(originY);
  }
  return box;
}

TEST_F(StripScripts, ThePdfTheSvgAndThePngSetEveryLegendAlike) {
  if (!haveProgram("mutool") || !haveProgram("pdftoppm")) GTEST_SKIP() << "mutool and pdftoppm are needed";
  // The PDF through the built binary; the SVG and the PNG drawn by the same code in this
  // process.
  for (const char* format : {"pdf", "svg", "png"}) {
    std::vector<std::string> args = {"-f",
                                     format,
                                     "--no-scale-bar",
                                     "-o",
                                     (dir.path() / (std::string("strip.") + format)).string(),
                                     (dir.path() / "keys.toml").string()};
    if (std::string(format) == "png") args.insert(args.begin(), "--dpi=600");
    ToolRun r = std::string(format) == "pdf" ? runKeystripPrint(args, dir.path()) : runPrintToolHere(args);
    ASSERT_EQ(r.status, 0) << format << ": " << r.err;
  }
  ASSERT_EQ(runProgram("mutool", {"draw", "-q", "-r", "600", "-o", "svg.png", "strip.svg"}, dir.path()).status, 0);
  const Raster png = rasterOfPng(dir.read("strip.png"));
  const Raster svg = rasterOfPng(dir.read("svg.png"));
  const double px = 600 / 72.0, margin = 2 * kPtPerMm * px;
  // On the PDF's landscape A4 page the strip (260.65 mm with its label column) is centred
  // across, 36 points from the top: only the rows down to its cells' bottom are rendered.
  const double pdfLeft = (841.89 - 260.65 * kPtPerMm) / 2 * px, pdfTop = 36 * px;
  const int pdfRows = static_cast<int>(pdfTop + kCellBottomPt * px) + 1;
  const GreyImage pdf = renderGrey(dir.path() / "strip.pdf", 600, 0, pdfRows);
  ASSERT_GT(png.width, 0);
  ASSERT_EQ(svg.width, png.width);
  ASSERT_GT(pdf.width, 0);
  ASSERT_EQ(pdf.height, pdfRows);
  for (std::size_t i = 0; i < std::size(kLegends); ++i) {
    SCOPED_TRACE(kLegends[i].script);
    if (!kLegends[i].outline) continue;
    const int key = static_cast<int>(i) + 1;
    const InkBox a = plainLineInk([&](int x, int y) { return png.at(x, y); }, margin, margin, key, px);
    const InkBox b = plainLineInk([&](int x, int y) { return svg.at(x, y); }, margin, margin, key, px);
    const InkBox c = plainLineInk([&](int x, int y) { return 255 - pdf.at(x, y); }, pdfLeft, pdfTop, key, px);
    ASSERT_GE(a.left, 0);
    // Within 3 dots at 600 dpi (0.13 mm): the same glyphs at the same places.
    for (const auto& [name, other] : {std::pair{"svg", b}, std::pair{"pdf", c}}) {
      SCOPED_TRACE(name);
      EXPECT_NEAR(other.left, a.left, 3);
      EXPECT_NEAR(other.right, a.right, 3);
      EXPECT_NEAR(other.top, a.top, 3);
      EXPECT_NEAR(other.bottom, a.bottom, 3);
    }
  }
}

// The glyphs themselves, as Pango sets them in the strip's faces.
class StripGlyphs : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    if (tool::releaseStripText()) tool::releaseFonts();
  }
  static unsigned glyphOf(const char* character) { return tool::glyphsOf(character).at(0).index; }
};

TEST_F(StripGlyphs, RightToLeftWordsStartAtTheRightAndMixedTextKeepsEachDirection) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<const char*> leftToRight;  // each glyph's character alone, as it stands
  };
  const Case cases[] = {
      {"Hebrew", "\xd7\xa9\xd7\x9e\xd7\x95\xd7\xa8", {"\xd7\xa8", "\xd7\x95", "\xd7\x9e", "\xd7\xa9"}},
      {"Latin then Hebrew", "Ctrl+\xd7\xa9\xd7\x9e", {"C", "t", "r", "l", "+", "\xd7\x9e", "\xd7\xa9"}},
      {"Hebrew then Latin", "\xd7\xa9\xd7\x9e F2", {"F", "2", " ", "\xd7\x9e", "\xd7\xa9"}},
      {"digits in Hebrew read left to right", "\xd7\xa9 12", {"1", "2", " ", "\xd7\xa9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<tool::SetGlyph> glyphs = tool::glyphsOf(c.text);
    ASSERT_EQ(glyphs.size(), c.leftToRight.size());
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      EXPECT_EQ(glyphs[g].index, glyphOf(c.leftToRight[g])) << g;
      if (g > 0) {
        EXPECT_GT(glyphs[g].x, glyphs[g - 1].x) << g;
      }
    }
  }
}

TEST_F(StripGlyphs, ArabicLettersJoinAndTheFirstStandsAtTheRight) {
  const char* const letters[] = {"\xd8\xad", "\xd9\x81", "\xd8\xb8"};  // hah feh zah
  const std::vector<tool::SetGlyph> word = tool::glyphsOf("\xd8\xad\xd9\x81\xd8\xb8");
  ASSERT_EQ(word.size(), 3u);
  // Each joined form is another glyph than the letter alone: zah final at the left, feh
  // medial, hah initial at the right.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(word[2 - i].index, glyphOf(letters[i])) << i;
  // The initial form is the one a tatweel after the letter brings, at the word's right end.
  const std::vector<tool::SetGlyph> initial = tool::glyphsOf("\xd8\xad\xd9\x80");
  ASSERT_EQ(initial.size(), 2u);
  EXPECT_EQ(word[2].index, initial[1].index);
  EXPECT_GT(word[2].x, word[0].x);
}

TEST_F(StripGlyphs, IndicConjunctsAndVowelSignsThaiMarksAndWideCharacters) {
  // Devanagari ka, virama, ssa make the one conjunct glyph ksha.
  EXPECT_EQ(tool::glyphsOf("\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7").size(), 1u);
  // The i-vowel sign after ha in the text stands before it.
  const std::vector<tool::SetGlyph> hi = tool::glyphsOf("\xe0\xa4\xb9\xe0\xa4\xbf");
  ASSERT_EQ(hi.size(), 2u);
  EXPECT_EQ(hi[1].index, glyphOf("\xe0\xa4\xb9"));
  EXPECT_NE(hi[0].index, glyphOf("\xe0\xa4\xb9"));
  // Thai tho thahan with sara ii and mai ek: the marks take no width and stand above, the
  // tone mark highest.
  const tool::StripTextMeasure& measure = tool::stripTextMeasure();
  const TextExtent base = measure.extentOf("\xe0\xb8\x97");
  const TextExtent vowel = measure.extentOf("\xe0\xb8\x97\xe0\xb8\xb5");
  const TextExtent tone = measure.extentOf("\xe0\xb8\x97\xe0\xb8\xb5\xe0\xb9\x88");
  EXPECT_NEAR(vowel.right, base.right, 1e-9);
  EXPECT_NEAR(tone.right, base.right, 1e-9);
  EXPECT_GT(vowel.ascent, base.ascent + 0.1);
  EXPECT_GT(tone.ascent, vowel.ascent + 0.1);
  // Japanese characters are a full em wide each, not narrowed to the monospace advance of
  // 0.602; Latin keeps that advance.
  const std::vector<tool::SetGlyph> wide = tool::glyphsOf("\xe4\xbf\x9d\xe5\xad\x98");
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_NEAR(wide[1].x - wide[0].x, 1.0, 1e-3);
  EXPECT_NEAR(measure.extentOf("Help").right, 4 * 0.602, 1e-3);
}

}  // namespace
}  // namespace ks::test
