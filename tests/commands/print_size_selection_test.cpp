/*
 * Runs command S, the choice of print size, on scripted keys and checks the screens shown, the
 * template left behind and the outcome returned. A test calls templateAt to fill and draw a
 * template whose copy stays in before, queues its keys, then calls run and compares. The hooks
 * from SetUp add one screen to seen for each key taken and one to paused for each pause, so a
 * key's position in the script is also its index in seen. Size code 0 is 17 characters per inch, 1
 * is 20 and 2 is 15.
 */
#include "commands/print_size_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/fixture.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

class PrintSizeTest : public ProgramTest {
 protected:
  void SetUp() override {
    ready();
    con.beforeKey = [this](const Screen& s) { seen.push_back(s); };
    con.beforePause = [this](const Screen& s) { paused.push_back(s); };
  }
  // A template at a pitch, with legends as long as that pitch allows (key 1 to 4 of each
  // shift state) and a short one on key 5.
  void templateAt(int code) {
    TemplateData& t = st.tpl;
    setPrintSize(t, code);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The first letter moves with i, so neighbouring legends differ. At most 6 of the 26 letters
    // are skipped, which leaves 20, enough to fill even the longest maximum of 13.
    for (int i = 1; i <= kLegends; ++i) {
      const int key = (i - 1) % 10 + 1;
      if (key <= 4)
        t.legend[static_cast<std::size_t>(i)] =
            letters.substr(static_cast<std::size_t>(i % 7), static_cast<std::size_t>(legendMax(t, i)));
      if (key == 5) t.legend[static_cast<std::size_t>(i)] = "AB";
    }
    drawDataScreen(st.ui, st.tpl);
    // Copied last so that it holds the new size and legends; a test that edits st.tpl afterwards
    // must take the copy again.
    before = st.tpl;
  }
  void expectLowerAreaBlank() {
    for (int r = 17; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
  }

  std::vector<Screen> seen, paused;
  TemplateData before;
};

TEST_F(PrintSizeTest, ChoiceScreenIgnoresOtherKeys) {
  templateAt(0);
  con.type("y");
  con.press({Key::ch('4'), kEscape, kUp, Key::ch('0'), fkey(2)});
  con.type("2");
  ASSERT_EQ(run(command('S')), Outcome::Returned);
  // The seven keys are y, five ignored ones and 2. The template is already at 17 per inch, so no
  // question takes an eighth, and seen[6] shows the choice after the ignored keys.
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(panel(seen[0], 1),
            boxRows(1, {{20, 7, "*** CHOOSE PRINT SIZE ***"}, {22, 14, "ARE YOU SURE"}, {23, 16, "(Y or N)"}}));
  const Screen& choice = seen[6];
  EXPECT_EQ(panel(choice, 41), boxRows(41, {{19, 44, "1) 15 CHARS./INCH"},
                                            {20, 44, "2) 17 CHARS./INCH"},
                                            {21, 44, "3) 20 CHARS./INCH"},
                                            {23, 52, "CHOOSE A NUMBER (1 - 3)"}}));
  EXPECT_EQ(panel(choice, 1), blankPanel());
  auto bright = [&](int r, int c) { return choice.at(r, c).fg == colour::BrightWhite; };
  EXPECT_TRUE(bright(19, 44) && bright(20, 44) && bright(21, 44) && bright(23, 61) && bright(23, 74));
  EXPECT_FALSE(bright(19, 45) || bright(23, 60));
}

TEST_F(PrintSizeTest, SamePitchAsksNothingAndResetsTheMaxima) {
  templateAt(0);
  st.tpl.oddMax = 9;  // as a data file may hold them
  st.tpl.evenMax = 5;
  before = st.tpl;
  con.type("y2");
  ASSERT_EQ(run(command('S')), Outcome::Returned);
  EXPECT_EQ(con.pending(), 0u);
  ASSERT_EQ(paused.size(), 1u);
  EXPECT_EQ(paused[0].text(19, 1, 40), row80("   SELECTED: 17 CHARS./INCH").substr(0, 40));
  EXPECT_EQ(paused[0].at(19, 4).fg, colour::BrightWhite);
  EXPECT_EQ(paused[0].at(19, 14).fg, colour::LightGrey);
  EXPECT_EQ(con.pauses, (std::vector<int>{1000}));
  // The maxima return to 11 and 7 and nothing else changes: the 11-letter legends stay whole
  // although the stored maximum was 9.
  TemplateData want = before;
  want.oddMax = 11;
  want.evenMax = 7;
  EXPECT_EQ(st.tpl, want);
  expectLowerAreaBlank();
}

TEST_F(PrintSizeTest, TwentyToFifteenCutsEveryLegendToTheNewMaxima) {
  templateAt(1);
  // The PRINT SIZE line starts at column 42 and its number at 54, so this text stays visible
  // unless the data screen is drawn again.
  writeAt(st.ui, 2, 54, "SCRIBBLE");
  con.type("y1");
  // Two keys are queued by now, so seen[2] is the screen as the x is taken.
  const std::size_t question = con.pending();
  con.press({Key::ch('x'), kEnter, Key::ch('3')});
  con.type("y");
  ASSERT_EQ(run(command('S')), Outcome::Returned);

  EXPECT_EQ(panel(seen[question], 1), boxRows(1, {{19, 4, "SELECTED: 15 CHARS./INCH"},
                                                  {21, 4, "CURRENT DATA ABOVE WILL BE CHANGED"},
                                                  {22, 4, "DO YOU WANT SELECTED PRINT SIZE?"},
                                                  {23, 4, "(Y or N)"}}));
  EXPECT_EQ(panel(seen[question], 41), blankPanel());

  TemplateData want = before;
  want.printSizeCode = 2;
  want.oddMax = 10;
  want.evenMax = 6;
  for (int i = 1; i <= kLegends; ++i) {
    std::string& l = want.legend[static_cast<std::size_t>(i)];
    // The length tells which maximum a legend was filled to: 13 letters become 10 and 8 become 6,
    // while "AB" matches neither.
    if (l.size() == 13) l = l.substr(0, 10);
    if (l.size() == 8) l = l.substr(0, 6);
  }
  EXPECT_EQ(st.tpl, want);
  EXPECT_EQ(st.tpl.legend[1], before.legend[1].substr(0, 10));
  EXPECT_EQ(st.tpl.legend[2], before.legend[2].substr(0, 6));
  EXPECT_EQ(st.tpl.legend[5], "AB");

  // The data screen shows the cut legends and nothing of what was cut.
  EXPECT_EQ(text(2, 42, 26), "PRINT SIZE: 15 CHARS./INCH");
  for (int i = 1; i <= kLegends; ++i) {
    const std::string& l = st.tpl.legend[static_cast<std::size_t>(i)];
    const std::string shown = l.empty() ? std::string(10, ' ') : l;
    // Seventeen columns reach past the old maximum of 13, so a letter left over from a cut legend
    // would be found.
    EXPECT_EQ(text(legendRow(i), legendCol(i), 17), row80(shown).substr(0, 17)) << i;
  }
  expectLowerAreaBlank();
}

TEST_F(PrintSizeTest, FifteenToTwentyChangesNoLegend) {
  templateAt(2);
  // The capital Y counts as yes. Legends of 10 and 6 letters fit the wider maxima of 13 and 8, so
  // they stay as they are.
  con.type("y3Y");
  ASSERT_EQ(run(command('S')), Outcome::Returned);
  TemplateData want = before;
  want.printSizeCode = 1;
  want.oddMax = 13;
  want.evenMax = 8;
  EXPECT_EQ(st.tpl, want);
  EXPECT_EQ(text(2, 42, 26), "PRINT SIZE: 20 CHARS./INCH");
}

TEST_F(PrintSizeTest, NoAtTheQuestionKeepsEverything) {
  templateAt(1);
  writeAt(st.ui, 2, 54, "SCRIBBLE");
  con.type("y1n");
  ASSERT_EQ(run(command('S')), Outcome::Returned);
  EXPECT_EQ(st.tpl, before);
  EXPECT_EQ(text(2, 42, 26), "PRINT SIZE: 20 CHARS./INCH");
  expectLowerAreaBlank();
}

TEST_F(PrintSizeTest, UnavailablePitchIsRefusedWithTheNotice) {
  // Pairs a choice with its entry in the code table, which is the size code plus one: key 1 is 15
  // per inch, code 2, entry 3. The template is at 20 per inch, so key 3 picks the pitch in use and
  // is refused all the same.
  for (const auto& [key, entry] : {std::pair{'1', 3}, std::pair{'2', 1}, std::pair{'3', 2}}) {
    ready();
    templateAt(1);
    const Screen screen = con.screen();
    st.codes.entry[static_cast<std::size_t>(entry)].mode = -1;
    paused.clear();
    con.pauses.clear();
    con.type("y").type(std::string(1, key));
    ASSERT_EQ(run(command('S')), Outcome::Returned) << key;
    ASSERT_EQ(paused.size(), 1u) << key;
    EXPECT_EQ(panel(paused[0], 41), boxRows(41, {{21, 44, "CURRENT CPI SETTING UNAVAILABLE"}})) << key;
    EXPECT_EQ(panel(paused[0], 1), blankPanel()) << key;
    EXPECT_EQ(con.pauses, (std::vector<int>{1000}));
    EXPECT_EQ(st.tpl, before);
    EXPECT_EQ(panel(con.screen(), 41), blankPanel());
    for (int r = 1; r <= 16; ++r) EXPECT_EQ(row(r), screen.rowText(r)) << r;
  }
}

TEST_F(PrintSizeTest, NoAtTheOpeningShowsNoChoice) {
  templateAt(0);
  con.type("n");
  // N at the opening gives Abandoned, whereas N at the later question gives Returned.
  ASSERT_EQ(run(command('S')), Outcome::Abandoned);
  EXPECT_EQ(st.tpl, before);
  EXPECT_EQ(panel(con.screen(), 41), blankPanel());
}

}  // namespace
}  // namespace ks::test
