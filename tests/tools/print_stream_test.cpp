// The stream input's pages: the printer's runs of glyphs placed in points, the PDF's page
// sizes, and the text of each page.
#include "keystrip_print/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks::tool {
namespace {

// The sheets the printer hands over for the stream, each kept.
std::vector<PrintedSheet> sheetsOf(const std::string& stream) {
  std::vector<PrintedSheet> sheets;
  emulatePrinter(stream, {}, [&](const PrintedSheet& s) { sheets.push_back(s); });
  return sheets;
}

struct Run {
  std::string text;          // the glyphs' bytes in the order printed
  std::vector<double> left;  // each one's left edge
  double baseline, cell;
  int scale;
};

struct PlaceCase {
  const char* name;
  std::string stream;
  std::size_t page;
  std::vector<Run> runs;
};

// Pica is 7.2 points a column, condensed pica 4.2, double width 14.4; the first line's
// baseline is 36 points down, 1/6 inch lines 12 points apart.
const PlaceCase kPlaceCases[] = {
    {"BlanksBetweenWordsKeepOneRun", "AB  C", 0, {{"ABC", {18, 25.2, 46.8}, 36, 7.2, 1}}},
    {"ALineFeedBeginsARun", "AB\r\n C", 0, {{"AB", {18, 25.2}, 36, 7.2, 1}, {"C", {25.2}, 48, 7.2, 1}}},
    {"ACarriageReturnOverprintsInTheSameRun", "AB\rCD", 0, {{"ABCD", {18, 25.2, 18, 25.2}, 36, 7.2, 1}}},
    {"APitchChangeBeginsARun",
     "A\x0f"
     "BC",
     0,
     {{"A", {18}, 36, 7.2, 1}, {"BC", {25.2, 29.4}, 36, 4.2, 1}}},
    // Back and forth between two pitches: a run for each.
    {"BackToAPitchGoesOnWithItsRun",
     "A\x0f"
     "B\x12"
     "C\x0f"
     "D",
     0,
     {{"AC", {18, 29.4}, 36, 7.2, 1}, {"BD", {25.2, 36.6}, 36, 4.2, 1}}},
    {"ALineBelowIsARunOfItsOwn",
     "A\r\nB\x1bj\x24"
     "C",
     0,
     {{"AC", {18, 25.2}, 36, 7.2, 1}, {"B", {18}, 48, 7.2, 1}}},
    {"DoubleWidth",
     "\x0e"
     "AB",
     0,
     {{"AB", {18, 32.4}, 36, 14.4, 2}}},
    // ESC SP 6 adds 6/120 inch after each character: the columns no longer fit the pitch.
    {"ExtraSpaceBetweenCharacters",
     "\x1b \x06"
     "AB",
     0,
     {{"AB", {18, 28.8}, 36, 7.2, 1}}},
    {"TheFirstSheet",
     "A\x0c"
     "B",
     0,
     {{"A", {18}, 36, 7.2, 1}}},
    {"TheSecondSheet",
     "A\x0c"
     "B",
     1,
     {{"B", {18}, 36, 7.2, 1}}},
    {"ABlankSheet",
     "A\x0c\x0c"
     "B",
     1,
     {}},
};

class PlaceRuns : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceRuns, EveryGlyphAtItsPosition) {
  const PlaceCase& c = GetParam();
  const std::vector<PrintedSheet> sheets = sheetsOf(c.stream);
  ASSERT_LT(c.page, sheets.size());
  const PrintedSheet& sheet = sheets[c.page];
  EXPECT_EQ(sheet.index, c.page);
  const std::vector<PlacedRun> runs = placeSheet(sheet);
  ASSERT_EQ(runs.size(), c.runs.size());
  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    SCOPED_TRACE(i);
    const PlacedRun& placed = runs[i];
    std::string text;
    std::vector<double> left;
    for (const PlacedRun::Glyph& g : placed.glyphs) {
      text += static_cast<char>(g.byte);
      left.push_back(g.left);
    }
    EXPECT_EQ(text, c.runs[i].text);
    ASSERT_EQ(left.size(), c.runs[i].left.size());
    for (std::size_t k = 0; k < left.size(); ++k) EXPECT_DOUBLE_EQ(left[k], c.runs[i].left[k]) << k;
    EXPECT_DOUBLE_EQ(placed.baseline, c.runs[i].baseline);
    EXPECT_DOUBLE_EQ(placed.cellWidth, c.runs[i].cell);
    EXPECT_EQ(placed.widthScale, c.runs[i].scale);
  }
}

INSTANTIATE_TEST_SUITE_P(StreamPages, PlaceRuns, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

TEST(StreamPages, PdfPagesArePaperSheetsOrTallerWhereTheStreamMadeThemLonger) {
  // ESC C NUL 14: 14 inch sheets from the first.
  const std::vector<PrintedSheet> sheets = sheetsOf(std::string("A\x0c"
                                                                "B\x0c\x1b"
                                                                "C") +
                                                    '\0' +
                                                    "\x0e"
                                                    "C");
  ASSERT_EQ(sheets.size(), 3u);
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_DOUBLE_EQ(pdfPageSizeOf(sheets[p], Paper::Letter).width, 612);
    EXPECT_DOUBLE_EQ(pdfPageSizeOf(sheets[p], Paper::Letter).height, 792);
  }
  EXPECT_DOUBLE_EQ(pdfPageSizeOf(sheets[2], Paper::Letter).width, 612);
  EXPECT_DOUBLE_EQ(pdfPageSizeOf(sheets[2], Paper::Letter).height, 1008);
  // A shorter page length than the paper's leaves the paper as it is.
  EXPECT_DOUBLE_EQ(pdfPageSizeOf(sheetsOf("\x1b"
                                          "C\x0c"
                                          "A")
                                     .at(0),
                                 Paper::A4)
                       .height,
                   841.8897637795277);
}

TEST(StreamPages, TheTextOfEachPage) {
  std::string text;
  for (const PrintedSheet& s : sheetsOf("One\r\n\r\n  Two \x0c\x9b"
                                        "Three\x0c"))
    text += sheetPreview(s);
  EXPECT_EQ(text, "One\n  Two\n--- page 2 ---\n\u00a2Three\n");
  const std::vector<PrintedSheet> blank = sheetsOf("\x1b@\r\n\x0c");
  ASSERT_EQ(blank.size(), 1u);
  EXPECT_EQ(sheetPreview(blank[0]), "");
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
