/*
 * Pins what the main menu draws and which command a key press starts. The drawing test runs once
 * in plain and once in ANSI mode: it compares rows 16 to 25 of the screen with rows built by a
 * helper in the test, then samples which cells are bright. The key test needs no screen, as it
 * passes keys straight to the lookup and compares the command number that comes back, -1 for an
 * ignored key.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/printers.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

// Returns ten strings of 80 cells, index 0 standing for screen row 16. Plain mode draws the frame
// with | and _ and puts each command letter in brackets, so the P at column 7 becomes <P> in
// columns 7 to 9 and the rest of that item moves two columns right.
std::vector<std::string> expectedMenu(bool ansi) {
  const std::string side = ansi ? "\xBA" : "|";
  const std::string line = ansi ? std::string(78, '\xCD') : std::string(78, '_');
  auto inner = [&] { return side + std::string(78, ' ') + side; };
  auto br = [&](const std::string& l) { return ansi ? l : "<" + l + ">"; };
  std::vector<std::string> rows;
  rows.push_back((ansi ? "\xCC" : "|") + line + (ansi ? "\xB9" : "|"));
  rows.push_back(inner());
  // The right-hand item is placed at column 43 by itself, so brackets in the left-hand item do not
  // shift it.
  rows.push_back(
      place(place(inner(), 4, "1) " + br("P") + "rinter driver settings"), 43, "6) s" + br("T") + "ore data on disk"));
  rows.push_back(place(place(inner(), 4, "2) print " + br("S") + "ize"), 43, "7) pri" + br("N") + "t template"));
  rows.push_back(place(place(inner(), 4, "3) " + br("E") + "nter/edit data from keyboard"), 43,
                       "8) c" + br("L") + "ear memory of current data"));
  rows.push_back(
      place(place(inner(), 4, "4) " + br("R") + "etrieve data from disk file"), 43, "9) " + br("J") + "ump to dos"));
  rows.push_back(place(place(inner(), 4, "5) " + br("C") + "hange program name"), 43, "0) " + br("Q") + "uit program"));
  rows.push_back(place(inner(), 4, "A) " + br("A") + "nsi graphics"));
  rows.push_back(place(inner(), 25, "PICK A NUMBER (0 - 9) OR LETTER (P,S,E,R,C,T,N,L,J,Q,A)"));
  rows.push_back((ansi ? "\xC8" : "|") + line + (ansi ? "\xBC" : "|"));
  return rows;
}

class MainMenuTest : public ProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainMenuTest, RowsSixteenToTwentyFiveCellByCell) {
  bool ansi = GetParam();
  ready(ansi ? 2 : 1);
  clearLowerArea(st.ui);
  menuRedraw(st.ui);
  EXPECT_EQ(rows(16, 25), expectedMenu(ansi));
  // Highlighted pieces: the digit and letter of each item, and the prompt's two pieces.
  EXPECT_EQ(bright(18, 4), ansi);
  EXPECT_EQ(bright(18, 7), ansi);
  EXPECT_FALSE(bright(18, 8));
  // The prompt starts at column 25: "PICK A " takes 7 cells, so NUMBER is at 32; its 15 cells put
  // OR at 47, and 3 more put LETTER at 50.
  EXPECT_EQ(bright(24, 32), ansi);  // "NUMBER (0 - 9) "
  EXPECT_FALSE(bright(24, 47));     // "OR "
  EXPECT_EQ(bright(24, 50), ansi);  // "LETTER (...)"
  // The menu's letters leave no bracket form behind for the highlights that follow.
  con.screen().moveTo(1, 1);
  highlight(st.ui, "x");
  EXPECT_EQ(text(1, 1, 1), "x");
}

INSTANTIATE_TEST_SUITE_P(BothModes, MainMenuTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ansi" : "Plain"; });

TEST(CommandForKey, LettersBeforeDigitsAndEverythingElseIgnored) {
  struct Case {
    Key key;
    int command;
  } cases[] = {
      {Key::ch('0'), 0},  {Key::ch('q'), 0},  {Key::ch('Q'), 0}, {Key::ch('1'), 1}, {Key::ch('p'), 1},
      {Key::ch('P'), 1},  {Key::ch('2'), 2},  {Key::ch('s'), 2}, {Key::ch('S'), 2}, {Key::ch('3'), 3},
      {Key::ch('e'), 3},  {Key::ch('E'), 3},  {Key::ch('4'), 4}, {Key::ch('r'), 4}, {Key::ch('R'), 4},
      {Key::ch('5'), 5},  {Key::ch('c'), 5},  {Key::ch('C'), 5}, {Key::ch('6'), 6}, {Key::ch('t'), 6},
      {Key::ch('T'), 6},  {Key::ch('7'), 7},  {Key::ch('n'), 7}, {Key::ch('N'), 7}, {Key::ch('8'), 8},
      {Key::ch('l'), 8},  {Key::ch('L'), 8},  {Key::ch('9'), 9}, {Key::ch('j'), 9}, {Key::ch('J'), 9},
      {Key::ch('a'), 10}, {Key::ch('A'), 10}, {kEnter, -1},      {kEscape, -1},     {kSpace, -1},
      {Key::ch('X'), -1}, {fkey(1), -1},      {kUp, -1},         {kLeft, -1},       {Key::ch('b'), -1},
      {Key::ext(48), -1},  // Alt+B gives 0,48: not the letter B
  };
  // The extended key 48 carries the same number as the character 0, so a lookup that ignored the
  // key's kind would answer it with command 0, quit.
  for (const Case& c : cases) EXPECT_EQ(commandForKey(c.key), c.command) << ::testing::PrintToString(c.key);
}

}  // namespace
}  // namespace ks::test
