#include "keystrip_print/pdf.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::tool {
namespace {

using ks::test::PdfText;
using ks::test::readPdfText;
using ks::test::TempDir;
using ks::test::wordsWithText;

class PdfLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ks::test::haveProgram("pdftotext") || !ks::test::haveProgram("pdffonts"))
      GTEST_SKIP() << "poppler-utils is not installed (./test installs it)";
  }
  PdfText make(const std::vector<PlacedLine>& lines, PageSize page) {
    std::filesystem::path pdf = dir.path() / "page.pdf";
    std::ofstream(pdf, std::ios::binary) << pdfBytes(lines, page, "Tabulo");
    return readPdfText(pdf);
  }
  TempDir dir;
};

TEST_F(PdfLayer, OnePageOfTheChosenSize) {
  for (Paper paper : {Paper::A4, Paper::Letter}) {
    PageSize size = pageSizeOf(paper);
    PdfText t = make({{"Cut", 18, 48, 7.2}}, size);
    EXPECT_EQ(t.pages, 1);
    EXPECT_NEAR(t.width, size.width, 0.01);
    EXPECT_NEAR(t.height, size.height, 0.01);
  }
}

TEST_F(PdfLayer, EveryCharacterStandsInItsOwnCell) {
  // At each pitch a glyph starts exactly (column - 1) cells right of column 1 and is one
  // cell wide, so words of several characters span exactly their columns.
  for (int cpi : {10, 15, 17, 20}) {
    SCOPED_TRACE(cpi);
    const double cell = 72.0 / cpi;
    PdfText t =
        make({{"          |  Help  |", 18, 200, cell}, {"           ------", 18, 210, cell}}, pageSizeOf(Paper::A4));
    auto bars = wordsWithText(t, "|");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].xMin, 18 + 10 * cell, 0.01);
    EXPECT_NEAR(bars[0].xMax, 18 + 11 * cell, 0.01);
    EXPECT_NEAR(bars[1].xMin, 18 + 19 * cell, 0.01);
    auto help = wordsWithText(t, "Help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_NEAR(help[0].xMin, 18 + 13 * cell, 0.01);
    EXPECT_NEAR(help[0].xMax, 18 + 17 * cell, 0.01);
    auto dashes = wordsWithText(t, "------");
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_NEAR(dashes[0].xMin, 18 + 11 * cell, 0.01);
    EXPECT_NEAR(dashes[0].xMax, 18 + 17 * cell, 0.01);
    // Same glyph, same font size: the vertical distance is the distance of the baselines.
    EXPECT_NEAR(dashes[0].yMin - help[0].yMin, 10, 0.5);
  }
}

TEST_F(PdfLayer, SetInTheEmbeddedMonospaceFontWithTheLegendsAsText) {
  std::filesystem::path pdf = dir.path() / "font.pdf";
  std::ofstream(pdf, std::ios::binary) << pdfBytes({{"  Caf\x82 \x1b", 18, 100, 4.8}}, pageSizeOf(Paper::A4),
                                                   "Caf\u00e9");
  ks::test::ToolRun fonts = ks::test::runProgram("pdffonts", {pdf.string()}, dir.path());
  EXPECT_NE(fonts.out.find("DejaVuSansMono"), std::string::npos) << fonts.out;
  PdfText t = readPdfText(pdf);
  // A byte shows as the program's screen shows it (code page 437).
  EXPECT_EQ(wordsWithText(t, "Caf\u00e9").size(), 1u);
  EXPECT_EQ(wordsWithText(t, "\u2190").size(), 1u);
}

}  // namespace
}  // namespace ks::tool
