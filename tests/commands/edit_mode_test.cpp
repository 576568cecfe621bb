/*
 * Drives the edit command with queued keys and reads its state back from the screen: which legend
 * is highlighted, how long its bar is, what the box in rows 17 to 25 says and how often the bell
 * rang. Unless Escape ends the selecting stage, a run stops when the script is empty, which
 * freezes the screen in the state under test. Legends are numbered down the columns: 1 to 10 for
 * the keys alone, with 11, 21 and 31 at the top of the Ctrl, Shift and Alt columns.
 */
#include "commands/edit_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fixture.h"
#include "ui/data_screen.h"
#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks::test {
namespace {

constexpr char kDot = static_cast<char>(kFillerDot);

std::string pad(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

std::vector<Key> repeat(Key k, int n) { return std::vector<Key>(static_cast<std::size_t>(n), k); }

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The cast to an unsigned byte keeps characters above 127 from turning negative. A \r at the end
// of the text acts as the Return key.
std::vector<Key> keysOf(std::string_view chars) {
  std::vector<Key> out;
  for (char c : chars) out.push_back(Key::ch(static_cast<std::uint8_t>(c)));
  return out;
}

// Rows 17 to 25 with the left box in ANSI graphics mode and the given lines inside it
// (rows 20, 21, 22 from column 4); `right` places text in the right half.
std::vector<std::string> lowerArea(const std::vector<std::string>& help,
                                   const std::vector<std::pair<int, std::string>>& right = {}) {
  const std::string line(38, '\xCD');
  std::vector<std::string> rows;
  rows.push_back(row80("\xC9" + line + "\xBB"));
  for (int r = 18; r <= 24; ++r) rows.push_back(row80("\xBA" + std::string(38, ' ') + "\xBA"));
  rows.push_back(row80("\xC8" + line + "\xBC"));
  // rows[0] is screen row 17, so the help starting on row 20 goes into rows[3] and those after it.
  for (std::size_t i = 0; i < help.size(); ++i) rows[3 + i] = place(rows[3 + i], 4, help[i]);
  for (const auto& [r, text] : right)
    rows[static_cast<std::size_t>(r - 17)] = place(rows[static_cast<std::size_t>(r - 17)], 44, text);
  return rows;
}

const std::vector<std::string> kSelectingHelp = {"USE CURSOR KEYS TO SELECT ENTRY TO",
                                                 "CHANGE, THEN PRESS SPACE KEY TO", "EDIT OR ESC KEY TO END EDIT MODE"};
const std::vector<std::string> kTypingHelp = {"TYPE IN NEW ENTRY AND HIT RETURN", "OR PRESS ESCAPE KEY TO KEEP OLD",
                                              "ENTRY"};

class EditModeTest : public ProgramTest {
 protected:
  // Mode 2 is ANSI graphics, which the box characters in lowerArea assume.
  void SetUp() override { ready(2); }

  void atPrintSize(int code) {
    setPrintSize(st.tpl, code);
    drawDataScreen(st.ui, st.tpl);
  }

  Outcome runWith(const std::vector<Key>& keys) {
    for (Key k : keys) con.press(k);
    return run(command('E'));
  }

  // Black-on-grey cells from the start of legend i's cell.
  int barLength(int i) const {
    // The loop tests the column first, so no cell beyond column 80 is asked for.
    int n = 0;
    while (legendCol(i) + n <= 80 && field(legendRow(i), legendCol(i) + n)) ++n;
    return n;
  }
  // The legends whose cell starts black on light grey.
  std::vector<int> selected() const {
    std::vector<int> out;
    for (int i = 1; i <= 40; ++i)
      if (field(legendRow(i), legendCol(i))) out.push_back(i);
    return out;
  }
  // Black-on-grey cells anywhere in the legend rows.
  int fieldCellsOnDataScreen() const {
    // Counting over the whole area also finds leftover highlighting behind a cell's first column,
    // which selected() would miss.
    int n = 0;
    for (int r = 1; r <= 16; ++r)
      for (int c = 1; c <= 80; ++c) n += field(r, c);
    return n;
  }
};

TEST_F(EditModeTest, StartsAtF1WithTheHelpLines) {
  EXPECT_EQ(runWith({}), Outcome::ScriptEnded);
  EXPECT_EQ(rows(17, 25), lowerArea(kSelectingHelp));
  EXPECT_TRUE(bright(21, 23));  // "SPACE "
  EXPECT_TRUE(bright(21, 28));
  EXPECT_FALSE(bright(21, 29));
  EXPECT_TRUE(bright(22, 12));  // "ESC "
  EXPECT_FALSE(bright(22, 16));
  EXPECT_EQ(selected(), std::vector<int>{1});
  EXPECT_EQ(barLength(1), 11);
  EXPECT_EQ(con.bells, 0);
}

// A step against an edge rings and leaves the selection where it is. FarCorner goes nine down to
// legend 10 and three right to 40; then Down, Right and Down each ring, giving 3 bells.
TEST_F(EditModeTest, CursorKeysMoveTheSelectionAndRingOnceAtEachEdge) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int lands;
    int bells;
  } cases[] = {
      {"UpAtF1", {kUp}, 1, 1},
      {"LeftInKeyAloneColumn", {kLeft}, 1, 1},
      {"DownAtF10", repeat(kDown, 9) + std::vector<Key>{kDown}, 10, 1},
      {"RightInAltColumn", repeat(kRight, 3) + std::vector<Key>{kRight}, 31, 1},
      {"UpAtAltF1", repeat(kRight, 3) + std::vector<Key>{kUp}, 31, 1},
      {"WalkInside", {kDown, kRight, kRight, kUp}, 21, 0},
      {"FarCorner", repeat(kDown, 9) + repeat(kRight, 3) + std::vector<Key>{kDown, kRight, kDown}, 40, 3},
      {"BackFromTheEdge", {kUp, kDown, kUp}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    con.bells = 0;
    EXPECT_EQ(runWith(c.keys), Outcome::ScriptEnded);
    EXPECT_EQ(con.bells, c.bells);
    EXPECT_EQ(selected(), std::vector<int>{c.lands});
    // Only the selected cell's bar is highlighted: every cell left behind is plain again.
    // At 17 per inch the bar of an empty legend is 11 long on odd keys, 7 on even ones.
    EXPECT_EQ(fieldCellsOnDataScreen(), c.lands % 2 == 1 ? 11 : 7);
    EXPECT_EQ(rows(17, 25), lowerArea(kSelectingHelp));
  }
}

TEST_F(EditModeTest, LeftCellIsRedrawnPlainOverSeventeenColumns) {
  st.tpl.legend[1] = "Alpha";
  st.tpl.legend[11] = "Beta";
  drawDataScreen(st.ui, st.tpl);
  writeAt(st.ui, 6, 15, std::string(12, '#'));  // stale marks the plain redraw must cover
  EXPECT_EQ(runWith({kRight}), Outcome::ScriptEnded);
  // Two cells of 17 columns, 10 to 26 and 27 to 43. Alpha covers 10 to 14 and the marks stood in
  // 15 to 26, so the blanks after Alpha must come from the redraw.
  EXPECT_EQ(text(6, 10, 34), pad("Alpha", 17) + pad("Beta", 17));
  for (int c = 10; c <= 43; ++c) EXPECT_EQ(field(6, c), c >= 27 && c <= 30) << "col " << c;
}

TEST_F(EditModeTest, HighlightBarOfAnEmptyLegendIsAsLongAsItsMaximum) {
  struct Case {
    // Odd and even legend numbers have different maxima, and the print size code changes both:
    // code 0 gives 11 and 7, code 1 gives 13 and 8.
    int code, odd, even;
  } cases[] = {{2, 10, 6}, {0, 11, 7}, {1, 13, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ready(2);
    atPrintSize(c.code);
    EXPECT_EQ(runWith({}), Outcome::ScriptEnded);
    EXPECT_EQ(barLength(1), c.odd);
    EXPECT_EQ(text(6, 10, c.odd), std::string(static_cast<std::size_t>(c.odd), ' '));
    // A new run starts again at F1, so Down reaches legend 2 here and Down, Right reaches legend
    // 12 in the run after it.
    EXPECT_EQ(runWith({kDown}), Outcome::ScriptEnded);
    EXPECT_EQ(barLength(2), c.even);
    EXPECT_EQ(runWith({kDown, kRight}), Outcome::ScriptEnded);
    EXPECT_EQ(barLength(12), c.even);
  }
  // A legend that is there is highlighted as just its text.
  ready(2);
  st.tpl.legend[1] = "Cut";
  drawDataScreen(st.ui, st.tpl);
  EXPECT_EQ(runWith({}), Outcome::ScriptEnded);
  EXPECT_EQ(barLength(1), 3);
  EXPECT_EQ(text(6, 10, 3), "Cut");
}

TEST_F(EditModeTest, TypingStateShowsMaximumKeyLabelAndField) {
  struct Case {
    const char* label;
    std::vector<Key> reach;
    int printSize;
    std::string maximum;
  } cases[] = {
      {"F1", {}, 0, " 11 "},
      {"F2", {kDown}, 0, " 7 "},
      {"F10", repeat(kDown, 9), 0, " 7 "},
      {"CF1", {kRight}, 0, " 11 "},
      {"SF2", {kRight, kRight, kDown}, 0, " 7 "},
      {"AF9", repeat(kRight, 3) + repeat(kDown, 8), 0, " 11 "},
      {"CF10", std::vector<Key>{kRight} + repeat(kDown, 9), 1, " 8 "},
      {"AF9", repeat(kRight, 3) + repeat(kDown, 8), 1, " 13 "},
      {"F1", {}, 2, " 10 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " at print size " + std::to_string(c.printSize));
    ready(2);
    atPrintSize(c.printSize);
    std::vector<Key> keys = c.reach;
    keys.push_back(kSpace);
    EXPECT_EQ(runWith(keys), Outcome::ScriptEnded);  // in the line editor, waiting

    // The legend number is read from the cell that stays highlighted during typing. The 0 avoids
    // calling front() on an empty vector, which is undefined.
    const int i = selected().empty() ? 0 : selected().front();
    const int width = legendMax(st.tpl, i);
    // Laid out as if from column 4, then cut by three characters and placed at column 44: the
    // label lands in column 44, the equals sign in 49 and the field in 51.
    std::string labelRow = place(std::string(37, ' '), 4, c.label);
    labelRow = place(labelRow, 9, "=");
    labelRow = place(labelRow, 11, std::string(static_cast<std::size_t>(width), kDot));
    EXPECT_EQ(rows(17, 25), lowerArea(kTypingHelp, {{19, "MAX. LENGTH = " + c.maximum}, {21, labelRow.substr(3)}}));
    const int labelLen = static_cast<int>(std::string(c.label).size());
    // Just the label is bright: CF10 lights columns 44 to 47, while the equals sign in 49 does
    // not.
    for (int col = 44; col <= 49; ++col) EXPECT_EQ(bright(21, col), col < 44 + labelLen) << "col " << col;
    EXPECT_TRUE(bright(20, 30));  // "RETURN"
    EXPECT_TRUE(bright(21, 13));  // "ESCAPE"
    EXPECT_TRUE(field(21, 51));
    EXPECT_TRUE(normal(19, 44));
  }
}

// The field starts empty instead of holding the old legend, which is why Return at once stores an
// empty text. The twelfth letter of abcdefghijkl exceeds F1's maximum of 11 and rings the bell,
// whereas a double quote is dropped silently.
TEST_F(EditModeTest, TypedLegendGoesIntoTheCell) {
  struct Case {
    const char* name;
    std::vector<Key> keys;  // after SPACE on F1, which holds "Help"
    std::string legend;
    int bells;
  } cases[] = {
      {"ReturnAtOnceEmpties", {kEnter}, "", 0},
      {"EscapeKeeps", keysOf("xy") + std::vector<Key>{kEscape}, "Help", 0},
      {"NewText", keysOf("Save\r"), "Save", 0},
      {"CursorKeysWhileTypingDoNothing", keysOf("a") + std::vector<Key>{kUp, kDown, kLeft, kRight} + keysOf("b\r"),
       "ab", 0},
      {"PasteTypedAhead", keysOf("  Help\r"), "  Help", 0},
      {"OverflowRefused", keysOf("abcdefghijkl\r"), "abcdefghijk", 1},
      {"DoubleQuoteRefused", keysOf("a\"b\r"), "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    st.tpl.legend[1] = "Help";
    drawDataScreen(st.ui, st.tpl);
    con.bells = 0;
    EXPECT_EQ(runWith(std::vector<Key>{kSpace} + c.keys), Outcome::ScriptEnded);  // selecting again
    EXPECT_EQ(st.tpl.legend[1], c.legend);
    EXPECT_EQ(con.bells, c.bells);
    EXPECT_EQ(selected(), std::vector<int>{1});
    EXPECT_EQ(text(6, 10, 17), pad(c.legend, 17));
    EXPECT_EQ(barLength(1), c.legend.empty() ? 11 : static_cast<int>(c.legend.size()));
    // Maximum, label and field are gone; the selecting help is back.
    EXPECT_EQ(rows(17, 25), lowerArea(kSelectingHelp));
  }
}

TEST_F(EditModeTest, OtherKeysOnlyRewriteTheHelpLines) {
  struct Case {
    const char* name;
    Key key;
    bool rewrites;
  } cases[] = {
      {"Letter", Key::ch('a'), true}, {"F1", fkey(1), true},           {"Return", kEnter, true},
      {"Tab", Key::ch(9), true},      {"Backspace", kBackspace, true}, {"Home", Key::ext(scan::Home), true},
      {"CursorKey", kDown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    std::optional<Screen> before;
    // The hook runs before the key is delivered: it keeps the intact screen, then overwrites nine
    // characters of the help. A key that rewrites the help removes them again; a cursor key moves
    // the bar and leaves them.
    con.beforeKey = [&](const Screen& s) {
      before = s;
      writeAt(st.ui, 20, 4, "scribbled");
    };
    EXPECT_EQ(runWith({c.key}), Outcome::ScriptEnded);
    // The hook holds a reference to before, which ends with this pass, while con lives on.
    con.beforeKey = nullptr;
    EXPECT_EQ(text(20, 4, 9), c.rewrites ? "USE CURSO" : "scribbled");
    if (c.rewrites) {
      ASSERT_TRUE(before.has_value());
      EXPECT_TRUE(con.screen() == *before);
      EXPECT_EQ(con.pending(), 0u);  // the key ended the wait and was used up
    }
    EXPECT_EQ(con.bells, 0);
    EXPECT_EQ(st.tpl.legend[1], "");
  }
}

TEST_F(EditModeTest, EscapeEndsAndTheNextRunStartsAtF1) {
  atPrintSize(1);  // 20 characters per inch: the empty bar is 13 long
  st.tpl.legend[12] = "Ctrl";
  drawDataScreen(st.ui, st.tpl);
  EXPECT_EQ(runWith({kEscape}), Outcome::Returned);
  EXPECT_EQ(fieldCellsOnDataScreen(), 0);
  EXPECT_EQ(text(6, 10, 17), std::string(17, ' '));
  EXPECT_EQ(rows(17, 25), std::vector<std::string>(9, std::string(80, ' ')));

  // Down and Right lead to legend 12, whose cell starts at row 7, column 27. Escape from there
  // must leave its text in place without the highlight.
  EXPECT_EQ(runWith({kDown, kRight, kEscape}), Outcome::Returned);
  EXPECT_EQ(fieldCellsOnDataScreen(), 0);
  EXPECT_EQ(text(7, 27, 17), pad("Ctrl", 17));

  // The last run ended on legend 12, so a remembered position would show here.
  EXPECT_EQ(runWith({}), Outcome::ScriptEnded);
  EXPECT_EQ(selected(), std::vector<int>{1});
}

}  // namespace
}  // namespace ks::test
