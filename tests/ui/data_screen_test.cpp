#include "ui/data_screen.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

class DataScreenTest : public ProgramTest {};

TEST_F(DataScreenTest, AfterResetCellExact) {
  ready(2);
  // Something in column 6 of the key rows beforehand: the labels of keys 1 to 9 leave it.
  for (int r = 6; r <= 15; ++r) writeAt(st.ui, r, 6, "X");
  drawDataScreen(st.ui, st.tpl);
  const std::string side = "\xBA";
  std::vector<std::string> want;
  want.push_back("\xC9" + std::string(78, '\xCD') + "\xBB");
  want.push_back(side + " PROGRAM NAME:                          PRINT SIZE: 17 CHARS./INCH            " + side);
  want.push_back(side + std::string(78, ' ') + side);
  std::string headings(78, ' ');
  for (auto [col, name] : {std::pair{10, "FUNCTION"}, {27, "CONTROL"}, {44, "SHIFT"}, {61, "ALT"}})
    headings.replace(static_cast<std::size_t>(col - 2), std::string(name).size(), name);
  want.push_back(side + headings + side);
  want.push_back(side + std::string(78, ' ') + side);
  for (int n = 1; n <= 10; ++n) {
    std::string label = n < 10 ? " F " + std::to_string(n) + "X:" : " F 10:";
    want.push_back(side + label + std::string(78 - label.size(), ' ') + side);
  }
  want.push_back("\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(rows(1, 16), want);

  // Highlighted: the labels; normal: the name, the print size text and the cells.
  EXPECT_TRUE(bright(2, 3));
  EXPECT_TRUE(bright(2, 16));
  EXPECT_TRUE(normal(2, 17));
  EXPECT_TRUE(bright(2, 42));
  EXPECT_TRUE(normal(2, 54));
  for (int c : {10, 27, 44, 61}) EXPECT_TRUE(bright(4, c));
  EXPECT_TRUE(bright(6, 3));
  EXPECT_TRUE(bright(6, 5));
  EXPECT_TRUE(normal(6, 7));
  EXPECT_TRUE(bright(15, 6));  // the 0 of key 10
  EXPECT_TRUE(normal(6, 10));
  EXPECT_EQ(st.ui.scr().fg(), colour::LightGrey);
}

TEST_F(DataScreenTest, PlainFramesAndUnbracketedHighlights) {
  ready(1);
  EXPECT_EQ(row(1), " " + std::string(78, '_') + " ");
  EXPECT_EQ(text(2, 1, 20), "| PROGRAM NAME:     ");
  EXPECT_EQ(row(16), "|" + std::string(78, '_') + "|");
  EXPECT_FALSE(bright(2, 3));
}

TEST_F(DataScreenTest, LegendsAndTheBlanksAfterThemAtEachPrintSize) {
  ready(2);
  struct Case {
    int code;
    std::string after;  // blanks after a legend
  } cases[] = {{0, "  "}, {1, ""}, {2, "   "}};
  for (const Case& c : cases) {
    templateReset(st.tpl);
    st.tpl.printSizeCode = c.code;
    st.tpl.legend[1] = "Help";
    st.tpl.legend[20] = "CtlF10";   // Ctrl+F10: row 15, column 27
    st.tpl.legend[21] = "ShiftF1";  // Shift+F1: row 6, column 44
    st.tpl.legend[40] = "A";
    drawDataScreen(st.ui, st.tpl);
    EXPECT_EQ(text(6, 10, 4 + static_cast<int>(c.after.size())), "Help" + c.after);
    EXPECT_EQ(text(15, 27, 6), "CtlF10");
    EXPECT_EQ(text(6, 44, 7), "ShiftF1");
    EXPECT_EQ(text(15, 61, 1), "A");
  }
}

TEST_F(DataScreenTest, LongLegendFromAFileIsDrawnWholeAndLeavesNoTailLater) {
  ready(2);
  st.tpl.legend[1] = "ABCDEFGHIJKLMNOPQR";  // 18 characters, longer than any maximum
  drawDataScreen(st.ui, st.tpl);
  // It runs into the next cell, which is drawn after it.
  EXPECT_EQ(text(6, 10, 17), "ABCDEFGHIJKLMNOPQ");
  templateReset(st.tpl);
  st.tpl.printSizeCode = 1;  // no blanks after legends at 20 per inch
  drawDataScreen(st.ui, st.tpl);
  EXPECT_EQ(text(6, 10, 17), std::string(17, ' '));
}

TEST_F(DataScreenTest, LongProgramNameIsOverwrittenByThePrintSizeLabel) {
  ready(2);
  st.tpl.programName = std::string(30, 'n');
  drawDataScreen(st.ui, st.tpl);
  EXPECT_EQ(text(2, 17, 25), std::string(25, 'n'));
  EXPECT_EQ(text(2, 42, 12), "PRINT SIZE: ");
}

}  // namespace
}  // namespace ks::test
