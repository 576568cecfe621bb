// The stream input's pages: the printer's glyphs as placed lines in points, the PDF's page
// sizes, and the text of each page.
#include "keystrip_print/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks::tool {
namespace {

struct Line {
  std::string text;
  double left, baseline, cell;
  int scale;
};

struct PlaceCase {
  const char* name;
  std::string stream;
  std::size_t page;
  std::vector<Line> lines;
};

// Pica is 7.2 points a column, condensed pica 4.2, double width 14.4; the first line's
// baseline is 36 points down, 1/6 inch lines 12 points apart.
const PlaceCase kPlaceCases[] = {
    {"BlanksBetweenWordsKeepOneLine", "AB  C", 0, {{"AB  C", 18, 36, 7.2, 1}}},
    {"ALineFeedBeginsALine", "AB\r\n C", 0, {{"AB", 18, 36, 7.2, 1}, {"C", 25.2, 48, 7.2, 1}}},
    {"ACarriageReturnOverprintsOnALineOfItsOwn", "AB\rCD", 0, {{"AB", 18, 36, 7.2, 1}, {"CD", 18, 36, 7.2, 1}}},
    {"APitchChangeBeginsALine", "A\x0f" "BC", 0, {{"A", 18, 36, 7.2, 1}, {"BC", 25.2, 36, 4.2, 1}}},
    {"DoubleWidth", "\x0e" "AB", 0, {{"AB", 18, 36, 14.4, 2}}},
    // ESC SP 6 adds 6/120 inch after each character: the columns no longer fit the pitch.
    {"ExtraSpaceBetweenCharacters", "\x1b \x06" "AB", 0, {{"A", 18, 36, 7.2, 1}, {"B", 28.8, 36, 7.2, 1}}},
    {"TheFirstSheet", "A\x0c" "B", 0, {{"A", 18, 36, 7.2, 1}}},
    {"TheSecondSheet", "A\x0c" "B", 1, {{"B", 18, 36, 7.2, 1}}},
    {"ASheetPastTheLast", "A", 1, {}},
};

class PlaceGlyphs : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceGlyphs, RunsOfGlyphsAtTheirPositions) {
  const PlaceCase& c = GetParam();
  std::vector<PlacedLine> placed = placeGlyphs(emulatePrinter(c.stream), c.page);
  ASSERT_EQ(placed.size(), c.lines.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(placed[i].text, c.lines[i].text);
    EXPECT_DOUBLE_EQ(placed[i].left, c.lines[i].left);
    EXPECT_DOUBLE_EQ(placed[i].baseline, c.lines[i].baseline);
    EXPECT_DOUBLE_EQ(placed[i].cellWidth, c.lines[i].cell);
    EXPECT_EQ(placed[i].widthScale, c.lines[i].scale);
  }
}

INSTANTIATE_TEST_SUITE_P(StreamPages, PlaceGlyphs, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

TEST(StreamPages, PdfPagesArePaperSheetsOrTallerWhereTheStreamMadeThemLonger) {
  // ESC C NUL 14: 14 inch sheets from the first.
  const PrintedPages pages = emulatePrinter(std::string("A\x0c" "B\x0c\x1b" "C") + '\0' + "\x0e" "C");
  std::vector<PdfPage> pdf = pdfPagesOf(pages, Paper::Letter);
  ASSERT_EQ(pdf.size(), 3u);
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_DOUBLE_EQ(pdf[p].size.width, 612);
    EXPECT_DOUBLE_EQ(pdf[p].size.height, 792);
  }
  EXPECT_DOUBLE_EQ(pdf[2].size.width, 612);
  EXPECT_DOUBLE_EQ(pdf[2].size.height, 1008);
  ASSERT_EQ(pdf[2].lines.size(), 1u);
  EXPECT_EQ(pdf[2].lines[0].text, "C");
}

TEST(StreamPages, TheTextOfEachPage) {
  const PrintedPages pages = emulatePrinter("One\r\n\r\n  Two \x0c\x9b" "Three\x0c");
  EXPECT_EQ(pagesText(pages), "One\n  Two\n--- page 2 ---\n\u00a2Three\n");
  EXPECT_EQ(pagesText(emulatePrinter("\x1b@\r\n")), "");
}

TEST(StreamPages, ThePrinterTheOptionsDescribe) {
  PrintOptions o;
  PrinterSetup s = printerSetupOf(o);
  EXPECT_EQ(s.head, PrintHead::NinePin);
  EXPECT_EQ(s.panelPitch, 10);
  EXPECT_DOUBLE_EQ(s.pageLengthInches, 297 / 25.4);  // an A4 sheet
  o.pins = 24;
  o.panelPitch = 12;
  o.paper = Paper::Letter;
  s = printerSetupOf(o);
  EXPECT_EQ(s.head, PrintHead::TwentyFourPin);
  EXPECT_EQ(s.panelPitch, 12);
  EXPECT_DOUBLE_EQ(s.pageLengthInches, 11);
  o.pageLengthInches = 8.5;
  EXPECT_DOUBLE_EQ(printerSetupOf(o).pageLengthInches, 8.5);
}

}  // namespace
}  // namespace ks::tool
