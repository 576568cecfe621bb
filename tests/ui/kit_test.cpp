#include "ui/kit.h"
#include "core/record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "app/start_up.h"
#include "support/fixture.h"

namespace ks::test {
namespace {

class KitTest : public ProgramTest {};

TEST_F(KitTest, HighlightInEachModeAndBracketForm) {
  // The display mode as SETUP.MON gives it: a number that rounds to 2 is ANSI graphics.
  // A bright highlight leaves light grey on black behind it; plain mode leaves the colours
  // as they were (black on light grey here).
  constexpr Brackets kNone = Brackets::None, kAngle = Brackets::Angle;
  struct Colours {
    int fg, bg;
  };
  constexpr Colours kNormal{colour::LightGrey, colour::Black}, kAsBefore{colour::Black, colour::LightGrey};
  struct Case {
    double mode;
    Brackets plain;
    std::string written;
    bool isBright;
    Colours after;
  } cases[] = {
      {2, kNone, "ab", true, kNormal},       {2, kAngle, "ab", true, kNormal},
      {1, kNone, "ab", false, kAsBefore},    {1, kAngle, "<ab>", false, kAsBefore},
      {0, kAngle, "<ab>", false, kAsBefore}, {3, kNone, "ab", false, kAsBefore},
      {2.4, kAngle, "ab", true, kNormal},    {1.5, kAngle, "ab", true, kNormal},
      {2.5, kAngle, "ab", true, kNormal},    {3.5, kAngle, "<ab>", false, kAsBefore},
  };
  for (const Case& c : cases) {
    con.screen().clear();
    setDisplayMode(st.ui, displayModeOf(c.mode));
    con.screen().setColours(colour::Black, colour::LightGrey);  // whatever was set before
    con.screen().moveTo(5, 10);
    highlight(st.ui, "ab", c.plain);
    EXPECT_EQ(text(5, 10, 4), row80(c.written).substr(0, 4)) << c.mode;
    EXPECT_EQ(con.screen().col(), 10 + static_cast<int>(c.written.size()));
    EXPECT_EQ(bright(5, 10), c.isBright) << c.mode;
    EXPECT_EQ(con.screen().fg(), c.after.fg) << c.mode;
    EXPECT_EQ(con.screen().bg(), c.after.bg) << c.mode;
  }
}

TEST_F(KitTest, BoxesInBothModes) {
  struct Case {
    double mode;
    void (*box)(Ui&);
    int left;
    std::string top, side, bottom;
  } cases[] = {
      {1, leftBox, 1, " " + std::string(38, '_') + " ", "|", "|" + std::string(38, '_') + "|"},
      {1, rightBox, 41, " " + std::string(38, '_') + " ", "|", "|" + std::string(38, '_') + "|"},
      {2, centreBox, 21, "\xC9" + std::string(38, '\xCD') + "\xBB", "\xBA", "\xC8" + std::string(38, '\xCD') + "\xBC"},
  };
  for (const Case& c : cases) {
    setDisplayMode(st.ui, displayModeOf(c.mode));
    con.screen().clear();
    writeAt(st.ui, 20, c.left + 5, "inside");  // a box does not blank its inside
    c.box(st.ui);
    EXPECT_EQ(text(17, c.left, 40), c.top);
    for (int r = 18; r <= 24; ++r) {
      EXPECT_EQ(text(r, c.left, 1), c.side);
      EXPECT_EQ(text(r, c.left + 39, 1), c.side);
    }
    EXPECT_EQ(text(20, c.left + 5, 6), "inside");
    EXPECT_EQ(text(25, c.left, 40), c.bottom);
    // Nothing outside the box's columns.
    if (c.left > 1) {
      EXPECT_EQ(text(17, 1, c.left - 1), std::string(static_cast<std::size_t>(c.left - 1), ' '));
    }
  }
  // Writing the last cell of row 25 did not scroll: row 1 is still blank, row 25 intact.
  EXPECT_EQ(row(1), std::string(80, ' '));
}

TEST_F(KitTest, ClearingRoutinesBlankTheirColumnsOfRowsSeventeenToTwentyFive) {
  struct Case {
    void (*clear)(Ui&);
    int first, last;
  } cases[] = {{clearLeftPanel, 1, 40}, {clearRightPanel, 41, 80}, {clearCentrePanel, 21, 60}, {clearLowerArea, 1, 80}};
  for (const Case& c : cases) {
    for (int r = 16; r <= 25; ++r) writeAt(st.ui, r, 1, std::string(80, '#'));
    c.clear(st.ui);
    for (int r = 17; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        bool blanked = col >= c.first && col <= c.last;
        EXPECT_EQ(text(r, col, 1), blanked ? " " : "#") << r << "," << col;
      }
    }
    EXPECT_EQ(row(16), std::string(80, '#'));
  }
}

TEST_F(KitTest, ConfirmationAcceptsOnlyYesAndNo) {
  ready(2);
  leftBox(st.ui);
  areYouSure(st.ui);
  EXPECT_EQ(text(22, 14, 12), "ARE YOU SURE");
  EXPECT_EQ(text(23, 16, 8), "(Y or N)");
  EXPECT_TRUE(bright(23, 17));
  EXPECT_TRUE(bright(23, 22));
  // Ignored keys leave the question; y comes back.
  con.press({kEnter, kEscape, kSpace, fkey(1), kUp}).type("y");
  EXPECT_EQ(run([](Session& s) { confirmYesNo(s.ui); }), Outcome::Returned);
  EXPECT_EQ(con.pending(), 0u);
  EXPECT_EQ(text(22, 14, 12), "ARE YOU SURE");
  // n abandons and blanks the left panel.
  con.type("Xn");
  EXPECT_EQ(run([](Session& s) { confirmYesNo(s.ui); }), Outcome::Abandoned);
  for (int r = 17; r <= 25; ++r) EXPECT_EQ(text(r, 1, 40), std::string(40, ' '));
  EXPECT_EQ(con.bells, 0);
}

TEST_F(KitTest, KeyWaitKeepsTheKeyAsTyped) {
  con.press({fkey(1), Key::ch('a')});
  EXPECT_EQ(keyWait(st.ui).text(), std::string("\0;", 2));
  EXPECT_EQ(keyWait(st.ui).text(), "a");
}

}  // namespace
}  // namespace ks::test
