#include "keystrip_print/layout.h"

#include <gtest/gtest.h>

namespace ks::tool {
namespace {

// A short stream with every kind of line: control strings, the heading and its gap, and a
// body of an edge, an empty line, a bar line and a legend line.
std::vector<PrintedLine> shortStream() {
  std::vector<PrintedLine> l;
  l.push_back({LineRole::ResetString, "\x1bP"});
  l.push_back({LineRole::Heading, "Cut out along outside dotted line and cut out middle."});
  for (int i = 0; i < 6; ++i) l.push_back({LineRole::HeadingGap, ""});
  l.push_back({LineRole::StartString,
               "\x1bM\x1b"
               "A\x01"});
  l.push_back({LineRole::Body, "           -----"});
  l.push_back({LineRole::Body, ""});
  l.push_back({LineRole::Body, "", true});
  l.push_back({LineRole::Body, "          |    |"});
  l.push_back({LineRole::Body, "            Help|"});
  l.push_back({LineRole::Body, "                    "});  // a name line of blanks
  l.push_back({LineRole::EndString, "\x1bP\x0c"});
  return l;
}

TEST(PrintToolLayout, PlacesLinesAsThePrinterAdvancesThePaper) {
  // Line 1 (the reset string) is half an inch down; it, the heading and the six empty lines
  // each move on 1/6 inch; from the start string's line feed on every line moves 1/48 or
  // 1/72 inch. Only lines with ink are placed.
  for (int lpi : {48, 72}) {
    SCOPED_TRACE(lpi);
    std::vector<PlacedLine> p = placeLines(shortStream(), 17, lpi);
    ASSERT_EQ(p.size(), 4u);
    const double fine = 72.0 / lpi, startLine = 36 + 8 * 12;
    EXPECT_EQ(p[0].text, "Cut out along outside dotted line and cut out middle.");
    EXPECT_DOUBLE_EQ(p[0].baseline, 36 + 12);
    EXPECT_DOUBLE_EQ(p[0].cellWidth, 7.2);                  // 10 characters per inch
    EXPECT_DOUBLE_EQ(p[1].baseline, startLine + 1 * fine);  // the top edge
    EXPECT_DOUBLE_EQ(p[2].baseline, startLine + 4 * fine);  // after an empty and a spacing line
    EXPECT_DOUBLE_EQ(p[3].baseline, startLine + 5 * fine);
    EXPECT_EQ(p[3].text, "            Help|");
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_DOUBLE_EQ(p[i].cellWidth, 72.0 / 17);
    for (const PlacedLine& line : p) EXPECT_DOUBLE_EQ(line.left, 18);  // a quarter inch
  }
}

TEST(PrintToolLayout, PitchAndLineSpacingOfATemplate) {
  // The 17 per inch size is printed at condensed pica, 120/7 characters per inch.
  EXPECT_DOUBLE_EQ(charsPerInchOf(0), 120.0 / 7);
  EXPECT_DOUBLE_EQ(charsPerInchOf(1), 20);
  EXPECT_DOUBLE_EQ(charsPerInchOf(2), 15);
  EXPECT_DOUBLE_EQ(charsPerInchOf(7), 120.0 / 7);  // an unknown code from a data file draws as 17
  EXPECT_EQ(linesPerInchOf(72), 72);
  EXPECT_EQ(linesPerInchOf(48), 48);
  EXPECT_EQ(linesPerInchOf(60), 48);  // only 72 adds the spacing lines
  EXPECT_NEAR(pageSizeOf(Paper::A4).width, 595.276, 0.001);
  EXPECT_NEAR(pageSizeOf(Paper::A4).height, 841.890, 0.001);
  EXPECT_DOUBLE_EQ(pageSizeOf(Paper::Letter).width, 612);
  EXPECT_DOUBLE_EQ(pageSizeOf(Paper::Letter).height, 792);
}

TEST(PrintToolLayout, TellsWhenTheDrawingDoesNotFitThePage) {
  const PageSize letter = pageSizeOf(Paper::Letter);
  const double cell = 72.0 / 15;
  // 8.5 inches less a quarter at each side leave 8 inches from column 1: 120 columns at 15.
  const double baseline = 100;
  EXPECT_FALSE(fitProblem({{std::string(120, 'x'), 18, baseline, cell}}, letter));
  EXPECT_FALSE(fitProblem({{std::string(120, 'x') + "     ", 18, baseline, cell}}, letter));  // blanks take no room
  auto wide = fitProblem({{std::string(121, 'x'), 18, baseline, cell}}, letter);
  ASSERT_TRUE(wide);
  EXPECT_NE(wide->find("does not fit across the page"), std::string::npos);
  EXPECT_FALSE(fitProblem({{"|", 18, 792 - 36, cell}}, letter));
  auto tall = fitProblem({{"|", 18, 792 - 35, cell}}, letter);
  ASSERT_TRUE(tall);
  EXPECT_NE(tall->find("does not fit on the page"), std::string::npos);
}

TEST(PrintToolLayout, TextPreviewShowsTheDrawingWithoutControlStringsOrEmptyLines) {
  EXPECT_EQ(classicPreview(shortStream()),
            "Cut out along outside dotted line and cut out middle.\n"
            "\n"
            "           -----\n"
            "          |    |\n"
            "            Help|\n"
            "\n");
}

TEST(PrintToolLayout, TextPreviewNeverSendsControlBytesToTheTerminal) {
  // Legends come from a file and may hold any byte; they show as the program's screen shows
  // them (code page 437), so an escape in a legend cannot drive the terminal.
  std::vector<PrintedLine> l = {{LineRole::Heading, "Cut"}, {LineRole::Body, std::string("  \x1b[2J|\x07\x82t\xfe|")}};
  std::string text = classicPreview(l);
  EXPECT_EQ(text, "Cut\n\n  \u2190[2J|\u2022\u00e9t\u25a0|\n");
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    EXPECT_TRUE(c >= 32 || c == '\n') << int(c);
  }
}

}  // namespace
}  // namespace ks::tool
