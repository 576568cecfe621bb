#include "core/strip_layout.h"

#include "core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ks {
namespace {

constexpr double kMm = 72 / 25.4;  // points in a millimetre
// The face's advance at one point size in these tests (DejaVu Sans Mono's is 0.602).
constexpr double kAdvance = 0.6;

// A monospace face: every character kAdvance wide; Latin capitals 0.73 high and
// descenders 0.24 deep; Thai (U+0E00 ...) with its marks 0.98 high; Tibetan (U+0F00 ...)
// stacked 1.5 high.
class Monospace final : public TextMeasure {
 public:
  TextExtent extentOf(const std::string& utf8) const override {
    TextExtent e;
    e.right = kAdvance * static_cast<double>(utf8Length(utf8));
    for (char32_t c : utf8Characters(utf8)) {
      e.ascent = std::max(e.ascent, c >= 0x0F00 ? 1.5 : c >= 0x0E00 ? 0.98 : 0.73);
      e.descent = std::max(e.descent, c >= 0x0E00 ? 0.02 : 0.24);
    }
    return e;
  }
};
const Monospace kMono;

// The layout of a template that can be laid out.
StripLayout laidOut(const StripLayoutResult& r) {
  EXPECT_TRUE(r.layout.has_value()) << r.refusal;
  return r.layout.value_or(StripLayout{});
}

TemplateData templateAt(int code) {
  TemplateData t;
  templateReset(t);
  t.printSizeCode = code;
  return t;
}

TEST(StripMeasures, TheFullSizeKeyboardUnlessTheOptionsSayOtherwise) {
  struct Case {
    const char* name;
    std::optional<double> pitch, gap;
    double wantPitch, wantGap;
  };
  const Case cases[] = {
      {"full-size", {}, {}, 19.05, 9.525},
      {"smaller keys keep half a key between groups", 18, {}, 18, 9},
      {"laptop without gaps", 18, 0, 18, 0},
      {"only another gap", {}, 5, 19.05, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripMeasures m = stripMeasuresFor(kKeyboards[0], c.pitch, c.gap);
    EXPECT_DOUBLE_EQ(m.keyPitchMm, c.wantPitch);
    EXPECT_DOUBLE_EQ(m.groupGapMm, c.wantGap);
    EXPECT_EQ(m.keys, 12);
    EXPECT_EQ(m.keysPerGroup, 4);
  }
}

TEST(StripLayout, CellsStandAtTheirKeysInThreeGroupsOfFour) {
  struct Case {
    const char* name;
    StripMeasures m;
    double widthMm;
    std::vector<double> leftsMm;  // F1 ... F12, from the cut line
  };
  const Case cases[] = {
      {"full-size",
       {19.05, 9.525, 12, 4},
       253.65,
       {3, 22.05, 41.1, 60.15, 88.725, 107.775, 126.825, 145.875, 174.45, 193.5, 212.55, 231.6}},
      {"laptop 18 mm without gaps", {18, 0, 12, 4}, 222, {3, 21, 39, 57, 75, 93, 111, 129, 147, 165, 183, 201}},
      {"narrow keys, wide gaps", {10, 30, 12, 4}, 186, {3, 13, 23, 33, 73, 83, 93, 103, 143, 153, 163, 173}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripLayout s = laidOut(layOutStrip(templateAt(0), c.m, kMono));
    EXPECT_NEAR(s.width, c.widthMm * kMm, 1e-9);
    EXPECT_NEAR(stripWidth(c.m), c.widthMm * kMm, 1e-9);
    ASSERT_EQ(s.cells.size(), 12u);
    for (std::size_t k = 0; k < 12; ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_EQ(s.cells[k].key, static_cast<int>(k) + 1);
      EXPECT_NEAR(s.cells[k].box.left, c.leftsMm[k] * kMm, 1e-9);
      EXPECT_NEAR(s.cells[k].box.width, c.m.keyPitchMm * kMm, 1e-9);
      EXPECT_NEAR(s.cells[k].box.top, 29.004, 0.001);
      EXPECT_NEAR(s.cells[k].box.height, 45.25, 1e-9);
    }
  }
  EXPECT_NEAR(stripHeight(), 82.758, 0.001);
}

TEST(StripLayout, EachKeyGetsItsFourLegendsInTheTemplatesOrder) {
  TemplateData t = templateAt(0);
  t.legend[1] = "Help";
  t.legend[11] = "  Save ";
  t.legend[21] = "Find";
  t.legend[31] = "Exit";
  t.legend[10] = "Ten";
  t.legend[40] = "AltTen";
  const std::pair<int, std::array<std::string, 4>> cases[] = {
      {1, {"Help", "Save", "Find", "Exit"}},
      {2, {"", "", "", ""}},
      {10, {"Ten", "", "", "AltTen"}},
      // A template data file has no legends for these: their cells stay empty.
      {11, {"", "", "", ""}},
      {12, {"", "", "", ""}},
  };
  for (const auto& [key, legends] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(legendsOfKey(keyTemplateOf(t), key), legends);
  }
  EXPECT_EQ(keyName(1), "F1");
  EXPECT_EQ(keyName(12), "F12");
}

// The texts of a layout that are exactly `text`.
std::vector<StripText> textsOf(const StripLayout& s, const std::string& text) {
  std::vector<StripText> out;
  for (const StripText& t : s.texts)
    if (t.text == text) out.push_back(t);
  return out;
}

TEST(StripLayout, TheLongestLegendAllowedFillsTheCellWithinItsMargins) {
  struct Case {
    const char* name;
    int code;
    double pitchMm;
    int longest;
    double advance;  // points per character
  };
  // A cell keeps 1 mm clear at either side: 17.05 mm (48.331 pt) of a 19.05 mm key and
  // 8 mm (22.677 pt) of a 10 mm one. No legend is set above 7 points (an advance of 4.2).
  const Case cases[] = {
      {"17 cpi, full-size", 0, 19.05, 11, 4.2},    {"20 cpi, full-size", 1, 19.05, 13, 3.717747},
      {"15 cpi, full-size", 2, 19.05, 10, 4.2},    {"17 cpi, 10 mm keys", 0, 10, 11, 2.061561},
      {"20 cpi, 10 mm keys", 1, 10, 13, 1.744398}, {"15 cpi, 10 mm keys", 2, 10, 10, 2.267717},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateData t = templateAt(c.code);
    EXPECT_EQ(longestAllowedLegend(t), c.longest);
    t.legend[3] = std::string(static_cast<std::size_t>(c.longest), 'W');
    t.legend[13] = "ab";
    StripLayout s = laidOut(layOutStrip(t, {c.pitchMm, 0, 12, 4}, kMono));
    const StripBox& cell = s.cells[2].box;
    for (const std::string& legend : {t.legend[3], t.legend[13]}) {
      SCOPED_TRACE(legend);
      auto found = textsOf(s, legend);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NEAR(found[0].size * kAdvance, c.advance, 1e-6);
      double width = found[0].size * kAdvance * static_cast<double>(legend.size());
      EXPECT_NEAR(found[0].left + width / 2, cell.centreX(), 1e-9);
      EXPECT_GE(found[0].left, cell.left + 1 * kMm - 1e-9);
      EXPECT_LE(found[0].left + width, cell.right() - 1 * kMm + 1e-9);
    }
    // The Ctrl line stands one row (8.75 points) below the key alone.
    EXPECT_NEAR(textsOf(s, "ab")[0].baseline - textsOf(s, t.legend[3])[0].baseline, 8.75, 1e-9);
  }
}

TEST(StripLayout, ALegendLongerThanAllowedIsSetSmallerNeverCut) {
  TemplateData t = templateAt(1);
  t.legend[1] = std::string(30, 'L');  // a hand-made file; 13 are allowed at 20 cpi
  t.legend[2] = std::string(13, 'S');
  StripLayout s = laidOut(layOutStrip(t, {19.05, 9.525, 12, 4}, kMono));
  auto longOne = textsOf(s, t.legend[1]);
  ASSERT_EQ(longOne.size(), 1u);
  EXPECT_NEAR(longOne[0].size * kAdvance, 48.330709 / 30, 1e-6);
  EXPECT_NEAR(longOne[0].left, s.cells[0].box.left + 1 * kMm, 1e-6);
  EXPECT_NEAR(textsOf(s, t.legend[2])[0].size * kAdvance, 3.717747, 1e-6);
  // Same row, same baseline.
  EXPECT_DOUBLE_EQ(longOne[0].baseline, textsOf(s, t.legend[2])[0].baseline);
}

TEST(StripLayout, TheHeaderNamesTheProgramAndTheOrderOfTheLines) {
  TemplateData t = templateAt(0);
  t.programName = "  Tabulo            ";
  StripLayout s = laidOut(layOutStrip(t, {19.05, 9.525, 12, 4}, kMono));
  ASSERT_EQ(textsOf(s, "Tabulo").size(), 1u);
  EXPECT_NEAR(textsOf(s, "Tabulo")[0].left, 3 * kMm, 1e-9);
  const std::string order =
      "1st line = Function Key   2nd line = Ctrl-Function Key   3rd line = Shift-Function Key   "
      "4th line = Alt-Function Key";
  ASSERT_EQ(textsOf(s, order).size(), 1u);
  EXPECT_NEAR(textsOf(s, order)[0].size * kAdvance, 3.6, 1e-9);  // 6 points
  // On narrow keys the line is set smaller so that it stays within the strip.
  StripLayout narrow = laidOut(layOutStrip(t, {10, 0, 12, 4}, kMono));
  ASSERT_EQ(textsOf(narrow, order).size(), 1u);
  EXPECT_NEAR(textsOf(narrow, order)[0].size * kAdvance * static_cast<double>(order.size()), 120 * kMm, 1e-6);
  // Every key is named, the empty F11 and F12 too.
  for (const char* name : {"F1", "F10", "F11", "F12"}) EXPECT_EQ(textsOf(s, name).size(), 1u) << name;
  // An empty name leaves the header with the order of the lines only.
  EXPECT_EQ(laidOut(layOutStrip(templateAt(0), {19.05, 9.525, 12, 4}, kMono)).texts.size(), 1u + 12u);
}

// A text form's strip: one size for every legend from the rows, a legend too wide alone
// smaller, none below 4 points.
TEST(StripLayout, ATextFormsLegendsShareOneSizeAndALongOneShrinksAlone) {
  struct Legend {
    int key;
    std::size_t state;
    std::string text;
    double size;  // points
  };
  struct Case {
    const char* name;
    std::vector<Legend> legends;
    double baselineInRow;  // from the top of the row (8.75 points)
  };
  // A full-size cell holds 48.331 points of text: 11 characters at 7 points, 20 at 4.028.
  const Case cases[] = {
      {"short legends at 7 points", {{1, 0, "Help", 7}, {2, 1, "Save as", 7}, {12, 3, "Quit", 7}}, 7},
      {"a long legend shrinks alone",
       {{0, 0, "Open another file", 48.330709 / (17 * kAdvance)}, {1, 0, "Help", 7}, {5, 2, "Find next", 7}},
       7},
      {"down to 4 points", {{3, 1, std::string(20, 'x'), 48.330709 / (20 * kAdvance)}, {4, 1, "Go", 7}}, 7},
      {"Thai marks fit the rows: the Latin legends keep their size",
       {{1, 0, "\u0E44\u0E17\u0E22", 7}, {2, 0, "Help", 7}, {2, 3, "gjpqy", 7}},
       7},
      // 8.75 / (1.5 + 0.24) = 5.029 points; the capitals' ascent then needs 7.543 of the row.
      {"ink taller than the row makes every legend smaller, on a lower baseline",
       {{1, 0, "\u0F40", 5.028736}, {2, 0, "Help", 5.028736}, {3, 2, "gjpqy", 5.028736}},
       7.543103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyTemplate k;
    for (const Legend& l : c.legends) k.keys[static_cast<std::size_t>(l.key)].legends[l.state] = l.text;
    const StripMeasures m{19.05, 9.525, 12, 4, hasEscCell(k), false};
    StripLayout s = laidOut(layOutStrip(k, m, kMono));
    for (const Legend& l : c.legends) {
      SCOPED_TRACE(l.text);
      auto found = textsOf(s, l.text);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NEAR(found[0].size, l.size, 1e-6);
      EXPECT_EQ(found[0].line, static_cast<int>(l.state));
      const StripBox& cell = s.cells[static_cast<std::size_t>(m.esc ? l.key : l.key - 1)].box;
      EXPECT_GE(found[0].left, cell.left + 1 * kMm - 1e-9);
      EXPECT_LE(found[0].left + found[0].width, cell.right() - 1 * kMm + 1e-9);
      // The legend rows start 7.75 points below the top of the cell.
      const double rowTop = cell.top + 7.75 + 8.75 * static_cast<double>(l.state);
      EXPECT_NEAR(found[0].baseline - rowTop, c.baselineInRow, 1e-6);
    }
  }
}

TEST(StripLayout, ALegendThatDoesNotFitAtFourPointsIsRefusedNamingItsKeyAndLine) {
  struct Case {
    int key;
    std::size_t state;
    std::string text;
    double pitchMm;
    const char* refusal;
  };
  const Case cases[] = {
      // 21 characters need 50.4 points at 4 points: 20 of them fit 48.331.
      {3, 1, std::string(21, 'x'), 19.05,
       "F3 ctrl: the legend does not fit its cell even at 4 points: 20 of its 21 characters fit"},
      {0, 0, "Open the file again now", 19.05,
       "Esc alone: the legend does not fit its cell even at 4 points: 20 of its 23 characters fit"},
      // 10 mm keys hold 22.677 points: 9 characters at 4 points.
      {12, 3, "Quit at once", 10,
       "F12 alt: the legend does not fit its cell even at 4 points: 9 of its 12 characters fit"},
      // Counted in characters, not bytes.
      {7, 2, "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", 10,
       "F7 shift: the legend does not fit its cell even at 4 points: 9 of its 10 characters fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    KeyTemplate k;
    k.keys[static_cast<std::size_t>(c.key)].legends[c.state] = c.text;
    k.keys[1].legends[0] = "Help";
    const StripLayoutResult r = layOutStrip(k, {c.pitchMm, 0, 12, 4, hasEscCell(k), false}, kMono);
    EXPECT_FALSE(r.layout.has_value());
    EXPECT_EQ(r.refusal, c.refusal);
  }
  // A data file's hand-made long legend is set small as before: its print size chose it.
  TemplateData t = templateAt(1);
  t.legend[1] = std::string(30, 'L');
  EXPECT_TRUE(layOutStrip(t, {10, 0, 12, 4}, kMono).layout.has_value());
}

TEST(StripPage, PortraitWhenTheStripFitsAcrossElseLandscape) {
  struct Case {
    const char* name;
    double stripWidthMm;
    double pageWidth, pageHeight;  // portrait, points
    bool fits, landscape;
    double leftPt;
  };
  const double a4w = 595.2756, a4h = 841.8898;
  const Case cases[] = {
      {"full-size on A4", 253.65, a4w, a4h, true, true, (a4h - 253.65 * kMm) / 2},
      {"full-size on letter", 253.65, 612, 792, true, true, (792 - 253.65 * kMm) / 2},
      {"15 mm keys without gaps on A4", 186, a4w, a4h, true, false, (a4w - 186 * kMm) / 2},
      // 210 mm less a quarter inch either side leaves 197.3 mm.
      {"just too wide for portrait A4", 198, a4w, a4h, true, true, (a4h - 198 * kMm) / 2},
      {"too wide for landscape A4", 290, a4w, a4h, false, false, 0},
      {"too wide for landscape letter", 270, 612, 792, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = pageForStrip(c.stripWidthMm * kMm, 82.758, c.pageWidth, c.pageHeight);
    ASSERT_EQ(page.has_value(), c.fits);
    if (!page) continue;
    EXPECT_EQ(page->landscape, c.landscape);
    EXPECT_DOUBLE_EQ(page->width, c.landscape ? c.pageHeight : c.pageWidth);
    EXPECT_DOUBLE_EQ(page->height, c.landscape ? c.pageWidth : c.pageHeight);
    EXPECT_NEAR(page->left, c.leftPt, 1e-9);
    EXPECT_DOUBLE_EQ(page->top, 36);
  }
}

}  // namespace
}  // namespace ks
