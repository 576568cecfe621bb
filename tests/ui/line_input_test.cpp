#include "ui/line_input.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

TEST(TakeLine, BlanksQuotesAndRefusedLines) {
  const std::optional<std::string> refused;
  struct Case {
    const char* line;
    std::optional<std::string> text;
  } cases[] = {
      {" 27 15 ", "27 15"},
      {"\t \t27 15", "27 15"},
      {"27  15", "27  15"},
      {"", ""},
      {"   ", ""},
      {"\"27 15 \"", "27 15 "},    // quotes keep the blanks inside
      {"  \" 27\"   ", " 27"},     // blanks after the closing quote are fine
      {"\"27 15", "27 15"},        // no closing quote: the rest of the line
      {"27 \"15\"", "27 \"15\""},  // a quote later on is just a character
      {"\"\"", ""},
      {"27,15", refused},
      {",", refused},
      {"\"27,15\"", refused},
      {"\"27\" 15", refused},
      {"\"27\",", refused},
      {"\"27\"\t", refused},
  };
  for (const Case& c : cases) EXPECT_EQ(takeLine(c.line), c.text) << '[' << c.line << ']';
}

class LineInputTest : public ProgramTest {
 protected:
  void SetUp() override {
    ready();
    rightBox(st.ui);
    before = con.screen();
  }
  // Columns 41 to 80 of a row.
  std::string right(int r) const { return text(r, 41, 40); }
  std::string right(const Screen& s, int r) const { return s.text(r, 41, 40); }
  // What a row of the right box shows with `inside` from column 44.
  static std::string boxRow(const std::string& inside) {
    std::string r = "\xBA  " + inside;
    r.resize(39, ' ');
    return r + "\xBA";
  }
  Screen before;
};

TEST_F(LineInputTest, BlanksAtBothEndsAreDroppedAndTheEchoStays) {
  std::vector<std::pair<bool, std::pair<int, int>>> cursor;
  con.beforeKey = [&](const Screen& s) { cursor.push_back({s.cursorShown(), {s.row(), s.col()}}); };
  con.type(" 27 15 ").press(kEnter);
  EXPECT_EQ(lineInput(st.ui, 23), "27 15");
  EXPECT_EQ(right(23), boxRow("?  27 15 "));
  // The cursor is shown just after the echo while typing, hidden afterwards, and moves
  // to the start of the next row.
  ASSERT_EQ(cursor.size(), 8u);
  EXPECT_EQ(cursor[0], (std::pair<bool, std::pair<int, int>>{true, {23, 46}}));
  EXPECT_EQ(cursor[7], (std::pair<bool, std::pair<int, int>>{true, {23, 53}}));
  EXPECT_FALSE(con.screen().cursorShown());
  EXPECT_EQ(con.screen().row(), 24);
  EXPECT_EQ(con.screen().col(), 1);
  EXPECT_EQ(con.bells, 0);
  for (int r = 1; r <= 25; ++r)
    if (r != 23) {
      EXPECT_EQ(row(r), before.rowText(r)) << r;
    }
}

TEST_F(LineInputTest, CommaGivesRedoFromStartAndANewPrompt) {
  std::vector<Screen> seen;
  con.beforeKey = [&](const Screen& s) { seen.push_back(s); };
  con.type("27,15").press(kEnter).type("27 15").press(kEnter);
  EXPECT_EQ(lineInput(st.ui, 23), "27 15");
  // At the first key of the second line: a fresh prompt, the message below it.
  ASSERT_EQ(seen.size(), 12u);
  EXPECT_EQ(right(seen[6], 23), boxRow("? "));
  EXPECT_EQ(right(seen[6], 24), boxRow("Redo from start"));
  EXPECT_EQ(seen[6].row(), 23);
  EXPECT_EQ(seen[6].col(), 46);
  // Once a line is taken, the message is gone.
  EXPECT_EQ(right(23), boxRow("? 27 15"));
  EXPECT_EQ(right(24), boxRow(""));
  EXPECT_TRUE(con.pauses.empty());
}

TEST_F(LineInputTest, RedoAtRowTwentyFourStaysOnRowTwentyFour) {
  std::vector<Screen> paused;
  con.beforePause = [&](const Screen& s) { paused.push_back(s); };
  con.type("\"27\" 15").press(kEnter).type("27,1").press(kEnter).type("\"27 15\"").press(kEnter);
  EXPECT_EQ(lineInput(st.ui, 24), "27 15");
  ASSERT_EQ(paused.size(), 2u);
  for (const Screen& s : paused) {
    EXPECT_EQ(right(s, 24), boxRow("Redo from start"));
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(s.rowText(r), before.rowText(r)) << r;
    EXPECT_EQ(s.rowText(25), before.rowText(25));
  }
  EXPECT_EQ(con.pauses, (std::vector<int>{1000, 1000}));
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(row(r), before.rowText(r)) << r;
  EXPECT_EQ(right(24), boxRow("? \"27 15\""));
  EXPECT_EQ(row(25), before.rowText(25));
  EXPECT_EQ(con.screen().row(), 24);
  EXPECT_EQ(con.screen().col(), 1);
}

TEST_F(LineInputTest, EditingKeysWhileTyping) {
  struct Case {
    std::vector<Key> keys;
    std::string text;
  } cases[] = {
      {{Key::ch('2'), Key::ch('7'), Key::ch(' '), Key::ch('1'), Key::ch('6'), kBackspace, Key::ch('5')}, "27 15"},
      {{kBackspace, Key::ch('1'), kBackspace, kBackspace, Key::ch('9')}, "9"},
      {{Key::ch('2'), Key::ch('1'), Key::ch('5'), kLeft, kLeft, Key::ch('7'), Key::ch(' ')}, "27 15"},
      {{Key::ch('7'), Key::ch('x'), Key::ch('1'), Key::ch('5'), Key::ext(scan::Home), Key::ch('2'), kRight,
        Key::ext(scan::Del), Key::ch(' '), Key::ext(scan::End), Key::ch(' '), Key::ch('6')},
       "27 15 6"},
      {{Key::ch('9'), Key::ch('9'), kEscape, Key::ch('1')}, "1"},
      {{Key::ch('1'), fkey(1), kUp, Key::ch(1), Key::ch('2')}, "12"},  // other keys do nothing
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) con.press(k);
    con.press(kEnter);
    EXPECT_EQ(lineInput(st.ui, 23), c.text);
    EXPECT_EQ(right(23), boxRow("? " + c.text));
  }
  EXPECT_EQ(con.bells, 0);
}

TEST_F(LineInputTest, TheLineEndsAtColumnSeventyEight) {
  const std::string longLine(40, '1');
  con.type(longLine).press(kEnter);
  EXPECT_EQ(lineInput(st.ui, 23), std::string(33, '1'));
  EXPECT_EQ(con.bells, 0);                                    // the bell is only for the line editor and the edit grid
  EXPECT_EQ(right(23), boxRow("? " + std::string(33, '1')));  // column 80 still the border
}

}  // namespace
}  // namespace ks::test
