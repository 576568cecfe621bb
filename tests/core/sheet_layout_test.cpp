/*
 * Checks how boxes and key strips find their place on paper; pages, margins and boxes are in
 * points, strip measures in millimetres. The tests cover filling rows and pages, combining and
 * turning margins, and cutting strips into pieces for a portrait or landscape sheet. The layout
 * and cutting tests run tables: a row holds input and expected result, and a loop compares them
 * under the row's name. Optional results are checked for a value before they are read.
 */
#include "core/sheet_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace ks {
namespace {

// Expected positions are sums with this exact value so that they agree to 1e-9; the rounded figure
// would not.
constexpr double kGap = 5 * 72 / 25.4;  // 14.173 points

// boxes and want run in parallel: want[i] is the spot of boxes[i], its page counted from 0, then
// left and top from the page's corner, margin included.
struct Case {
  const char* name;
  std::vector<SheetBox> boxes;
  SheetOrder order;
  std::vector<SheetSpot> want;
};

TEST(SheetLayout, RowsThenPagesWithFiveMillimetresBetween) {
  // A page of 600 x 400 points, 20 points of margin all round: 560 x 360 of room.
  const SheetMargins margins{20, 20, 20, 20};
  // Three strips of 110 take 3 x 110 + 2 x 14.173 = 358.3 of the 360 points down, so a fourth
  // opens page 1. Side by side, two boxes of 250 take 514.2 of 560 across; a third does not fit
  // and starts a row below the 150 high box.
  const Case cases[] = {
      {"strips stacked, each centred across",
       {{500, 100}, {300, 100}},
       SheetOrder::Stacked,
       {{0, 50, 20}, {0, 150, 20 + 100 + kGap}}},
      {"stacked strips never share a row, however narrow",
       {{100, 50}, {100, 50}},
       SheetOrder::Stacked,
       {{0, 250, 20}, {0, 250, 20 + 50 + kGap}}},
      {"the fourth strip goes to the next page",
       {{500, 110}, {500, 110}, {500, 110}, {500, 110}},
       SheetOrder::Stacked,
       {{0, 50, 20}, {0, 50, 20 + 110 + kGap}, {0, 50, 20 + 2 * (110 + kGap)}, {1, 50, 20}}},
      {"drawings side by side, then a new row under the tallest",
       {{250, 100}, {250, 150}, {250, 80}},
       SheetOrder::SideBySide,
       {{0, 20, 20}, {0, 20 + 250 + kGap, 20}, {0, 20, 20 + 150 + kGap}}},
      {"a row that does not fit down starts the next page",
       {{250, 300}, {250, 300}, {250, 300}},
       SheetOrder::SideBySide,
       {{0, 20, 20}, {0, 20 + 250 + kGap, 20}, {1, 20, 20}}},
      {"a box exactly as large as the room", {{560, 360}}, SheetOrder::SideBySide, {{0, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto spots = layOutSheet(c.boxes, 600, 400, margins, c.order);
    ASSERT_TRUE(spots);
    // The loop indexes both vectors, so unequal lengths must stop the test here.
    ASSERT_EQ(spots->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((*spots)[i].page, c.want[i].page);
      EXPECT_NEAR((*spots)[i].left, c.want[i].left, 1e-9);
      EXPECT_NEAR((*spots)[i].top, c.want[i].top, 1e-9);
    }
    // Takes the last spot's page as the highest, so a new case must end on its highest page.
    EXPECT_EQ(pagesOf(*spots), c.want.back().page + 1);
  }
  // A box larger than the room has no place.
  EXPECT_FALSE(layOutSheet({{561, 10}}, 600, 400, margins, SheetOrder::Stacked));
  EXPECT_FALSE(layOutSheet({{10, 361}}, 600, 400, margins, SheetOrder::SideBySide));
  EXPECT_EQ(pagesOf({}), 0);
}

TEST(SheetMargins, EachSideKeepsTheWiderOfTwo) {
  // The values run left, right, top, bottom. The other set is wider at left and top only, so the
  // result has to mix both.
  const SheetMargins a{18, 18, 36, 36};
  const SheetMargins got = widerOf(a, {20, 10, 40, 5});
  EXPECT_DOUBLE_EQ(got.left, 20);
  EXPECT_DOUBLE_EQ(got.right, 18);
  EXPECT_DOUBLE_EQ(got.top, 40);
  EXPECT_DOUBLE_EQ(got.bottom, 36);
  const SheetMargins round = marginsAllRound(14);
  EXPECT_DOUBLE_EQ(round.left + round.right + round.top + round.bottom, 56);
  // A printer that cannot print 12.7 mm at the sheet's bottom, turned either way.
  const SheetMargins turned = turnedMargins({3, 4, 5, 36});
  // Left and right both get the larger of the old top and bottom, max(5, 36); top and bottom get
  // max(3, 4).
  EXPECT_DOUBLE_EQ(turned.left, 36);
  EXPECT_DOUBLE_EQ(turned.right, 36);
  EXPECT_DOUBLE_EQ(turned.top, 4);
  EXPECT_DOUBLE_EQ(turned.bottom, 4);
}

// Labels add 7 mm: the default strip is 3 + 7 + 12 x 19.05 + 2 x 9.525 + 3 = 260.65 mm wide.
StripMeasures stripOf(bool esc, double pitch = 19.05, double gap = 9.525) {
  StripMeasures m{pitch, gap, 12, 4};
  m.esc = esc;
  m.labels = true;
  return m;
}

// A piece is its first and last key, both included, with 0 for Esc; want has one list of pieces
// per strip. The sheet has a single orientation, so one strip too wide for portrait turns them
// all.
TEST(StripSheet, PortraitWhenEveryStripFitsAcrossElseLandscapeWithPieces) {
  constexpr double kMm = 72 / 25.4;
  const double a4w = 210 * kMm, a4h = 297 * kMm;
  const double a6w = 105 * kMm, a6h = 148 * kMm;
  struct Case {
    const char* name;
    std::vector<StripMeasures> strips;
    double portraitWidth, portraitHeight;
    SheetMargins margins;
    bool fits, landscape;
    std::vector<std::vector<StripPiece>> want;
  };
  const SheetMargins fiveMm = marginsAllRound(5 * kMm);
  const Case cases[] = {
      // 3 + 7 + 12 x 15 + 3 = 193 mm within 210 less a quarter inch each side.
      {"15 mm keys without gaps across portrait A4",
       {stripOf(false, 15, 0)},
       a4w,
       a4h,
       {18, 18, 36, 36},
       true,
       false,
       {{{1, 12}}}},
      {"the full-size strip across landscape A4",
       {stripOf(false)},
       a4w,
       a4h,
       {18, 18, 36, 36},
       true,
       true,
       {{{1, 12}}}},
      {"a sheet of a plain strip and an Esc strip within 5 mm",
       {stripOf(false), stripOf(true)},
       a4w,
       a4h,
       fiveMm,
       true,
       true,
       {{{1, 12}}, {{0, 0}, {1, 12}}}},
      {"one narrow strip does not keep the sheet portrait",
       {stripOf(false, 15, 0), stripOf(false)},
       a4w,
       a4h,
       fiveMm,
       true,
       true,
       {{{1, 12}}, {{1, 12}}}},
      // 148 mm less 50 leaves 98 mm: a group of four 19.05 mm keys takes 89.2 mm.
      {"A6 within 25 mm in a piece a group",
       {stripOf(false)},
       a6w,
       a6h,
       marginsAllRound(25 * kMm),
       true,
       true,
       {{{1, 4}, {5, 8}, {9, 12}}}},
      {"A6 within 25 mm has no room for 30 mm keys",
       {stripOf(false, 30, 30)},
       a6w,
       a6h,
       marginsAllRound(25 * kMm),
       false,
       false,
       {}},
      {"a page too short for the strip", {stripOf(false)}, a4w, 100, fiveMm, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<StripSheet> sheet =
        cutStripsForSheet(c.strips, c.portraitWidth, c.portraitHeight, c.margins, c.margins);
    ASSERT_EQ(sheet.has_value(), c.fits);
    // Where fits is false, the row's landscape and want are not compared.
    if (!sheet) continue;
    EXPECT_EQ(sheet->landscape, c.landscape);
    EXPECT_EQ(sheet->pieces, c.want);
  }
}

// Strips without labels as wide as given: 3 mm at either end, twelve keys, two gaps.
StripMeasures stripOfWidth(double pitch, double gap) { return {pitch, gap, 12, 4}; }

// Turning the page comes before cutting: 253.65 mm stays whole on landscape A4, while 290 mm is
// cut even there. F1 to F8 would be as wide as F5 to F12, yet the short piece is expected first.
TEST(StripSheet, PortraitWhenTheStripFitsAcrossWithAQuarterInchEitherSideElseLandscape) {
  constexpr double kMm = 72 / 25.4;
  const double a4w = 595.2756, a4h = 841.8898;
  const SheetMargins quarterInch{18, 18, 36, 36};
  struct Case {
    const char* name;
    StripMeasures m;
    double pageWidth, pageHeight;  // portrait, points
    bool landscape;
    std::vector<StripPiece> want;
  };
  const Case cases[] = {
      {"full-size on A4 (253.65 mm)", stripOfWidth(19.05, 9.525), a4w, a4h, true, {{1, 12}}},
      {"full-size on letter", stripOfWidth(19.05, 9.525), 612, 792, true, {{1, 12}}},
      {"15 mm keys without gaps on A4 (186 mm)", stripOfWidth(15, 0), a4w, a4h, false, {{1, 12}}},
      // 210 mm less a quarter inch either side leaves 197.3 mm.
      {"just too wide for portrait A4 (198 mm)", stripOfWidth(16, 0), a4w, a4h, true, {{1, 12}}},
      // 297 less a quarter inch either side leaves 284.3 mm; F5 to F12 take 186.1 mm.
      {"too wide for landscape A4 (290 mm)", stripOfWidth(19.05, 27.7), a4w, a4h, true, {{1, 4}, {5, 12}}},
      {"too wide for landscape letter (270 mm)", stripOfWidth(19.05, 17.7), 612, 792, true, {{1, 4}, {5, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<StripSheet> sheet = cutStripsForSheet({c.m}, c.pageWidth, c.pageHeight, quarterInch, quarterInch);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->landscape, c.landscape);
    // One strip goes in, so one list of pieces must come out before the first is read.
    ASSERT_EQ(sheet->pieces.size(), 1u);
    EXPECT_EQ(sheet->pieces[0], c.want);
  }
  // Ties the widths named in the table to the measures: 6 + 12 x 19.05 + 2 x 27.7 = 290 and 6 + 12
  // x 16 = 198.
  EXPECT_NEAR(stripWidth(stripOfWidth(19.05, 27.7)), 290 * kMm, 1e-9);
  EXPECT_NEAR(stripWidth(stripOfWidth(16, 0)), 198 * kMm, 1e-9);
}

}  // namespace
}  // namespace ks
