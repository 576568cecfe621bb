/*
 * Runs the menu command that asks about ANSI graphics and checks what it leaves behind: the mode
 * in memory, the bytes in SETUP.MON and the redrawn screen. Keys are queued on the scripted
 * console first, then the command or the whole menu runs, and the results are inspected
 * afterwards. questionRows spells out the expected question box, while freshMenuScreen draws the
 * expected menu on a second console. Failed saves lead to a dialogue whose answer decides between
 * another try and the main menu.
 */
#include "commands/display_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/menu.h"
#include "app/start_up.h"
#include "support/fixture.h"
#include "support/injected_files.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

class DisplayModeTest : public InjectedProgramTest {
 protected:
  // The whole screen as the main menu with data screen draws it, on a blank screen, for
  // a display mode and the current template.
  Screen freshMenuScreen(double mode) {
    // Drawing on a second console leaves the screen under test as it is; the template is copied so
    // that both show the same legends.
    ScriptedConsole other;
    Session s(other, inj);
    setDisplayMode(s.ui, displayModeOf(mode));
    s.tpl = st.tpl;
    drawDataScreen(s.ui, s.tpl);
    menuRedraw(s.ui);
    return other.screen();
  }
  // Builds rows 17 to 25, so index n stands for row 17 + n: the question in rows[3] is on row 20
  // and the choices in rows[5] on row 22. In plain mode the top corners are blanks and the bottom
  // corners are bars.
  std::vector<std::string> questionRows(bool ansi) {
    const std::string side = ansi ? "\xBA" : "|";
    const std::string line38 = ansi ? std::string(38, '\xCD') : std::string(38, '_');
    std::vector<std::string> rows(9, std::string(80, ' '));
    rows[0] = place(rows[0], 1, (ansi ? "\xC9" : " ") + line38 + (ansi ? "\xBB" : " "));
    for (int i = 1; i <= 7; ++i)
      rows[static_cast<std::size_t>(i)] = place(place(rows[static_cast<std::size_t>(i)], 1, side), 40, side);
    rows[3] = place(rows[3], 8, "DO YOU WANT ANSI GRAPHICS?");
    rows[5] = place(rows[5], 15, "(Y or N)");
    rows[8] = place(rows[8], 1, (ansi ? "\xC8" : "|") + line38 + (ansi ? "\xBC" : "|"));
    return rows;
  }
};

TEST_F(DisplayModeTest, TheQuestionStaysUntilYOrN) {
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "ansi" : "plain");
    ready(ansi ? 2 : 1);
    dir.write("SETUP.MON", "1\r\n");
    // None of these keys is an answer, so the script runs out while the question still waits,
    // which gives ScriptEnded with the box on screen.
    con.press({kEnter, kEscape, kSpace, fkey(1), kUp}).type("xq1");
    EXPECT_EQ(run(command('A')), Outcome::ScriptEnded);
    EXPECT_EQ(rows(17, 25), questionRows(ansi));
    EXPECT_EQ(bright(20, 8), ansi);
    EXPECT_EQ(bright(22, 16), ansi);  // Y
    EXPECT_EQ(bright(22, 21), ansi);  // N
    EXPECT_FALSE(bright(22, 17));
    EXPECT_TRUE(inj.replaced.empty());
    EXPECT_EQ(st.ui.mode(), ansi ? DisplayMode::Ansi : DisplayMode::Plain);
    EXPECT_EQ(dir.read("SETUP.MON"), "1\r\n");
  }
}

TEST_F(DisplayModeTest, AnswerSavesTheModeAndRedrawsTheWholeScreenInIt) {
  struct Case {
    double from;
    char key;
    const char* bytes;
    double to;
  } cases[] = {
      {1, 'Y', "2\r\n", 2}, {1, 'y', "2\r\n", 2}, {2, 'N', "1\r\n", 1},
      {2, 'n', "1\r\n", 1}, {2, 'Y', "2\r\n", 2},  // the file is written also when nothing changes
      {0, 'n', "1\r\n", 1},                        // a hand-edited file
      {3, 'y', "2\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.key);
    ready(c.from);
    st.tpl.programName = "Tabulo";
    st.tpl.legend[1] = "Help";
    drawDataScreen(st.ui, st.tpl);
    // The 9 is not a mode the command writes, so a case that keeps its mode, such as 2 answered Y,
    // still proves that the file was written.
    dir.write("SETUP.MON", "9\r\n");
    con.type("a").type(std::string(1, c.key));
    runMenu();
    EXPECT_EQ(dir.read("SETUP.MON"), c.bytes);
    const DisplayMode to = c.to == 2 ? DisplayMode::Ansi : DisplayMode::Plain;
    EXPECT_EQ(st.ui.mode(), to);
    EXPECT_EQ(st.recovery.context(), ErrorContext::Settings);
    EXPECT_EQ(st.recovery.failingFile(), "SETUP.MON");
    EXPECT_TRUE(con.screen() == freshMenuScreen(c.to));
    EXPECT_EQ(row(1).substr(0, 1), c.to == 2 ? "\xC9" : " ");
    EXPECT_EQ(text(18, 4, 6), c.to == 2 ? "1) P" + std::string("ri") : "1) <P>");
    // The next launch reads the mode back.
    Session next(con, files);
    loadDisplayMode(next);
    EXPECT_EQ(next.ui.mode(), to);
  }
}

TEST_F(DisplayModeTest, FailedSaveAnsweredYIsSavedAgain) {
  for (bool injected : {true, false}) {
    SCOPED_TRACE(injected ? "injected" : "a directory in the way");
    ready(1);
    dir.write("SETUP.PRT", "untouched");
    inj.replaced.clear();
    shots.clear();
    if (injected) {
      inj.failReplace("SETUP.MON", err::PermissionDenied);
      con.beforeKey = [&](const Screen& s) { shots.push_back(s); };
    } else {
      inj.before = nullptr;
      // The file saved in the first pass has to go first: create_directory fails when a regular
      // file holds the name.
      std::filesystem::remove(dir.path() / "SETUP.MON");
      std::filesystem::create_directory(dir.path() / "SETUP.MON");
      // The user puts things right while the dialogue is shown.
      con.beforeKey = [&](const Screen& s) {
        shots.push_back(s);
        // The directory goes after the screen is kept but before the dialogue's key is delivered,
        // so the second save finds the name free.
        if (s.text(18, 4, 27) == "A DRIVE ERROR HAS RESULTED,") std::filesystem::remove(dir.path() / "SETUP.MON");
      };
    }
    con.type("a").type("y").type("y");
    runMenu();
    // One screen for each of the three keys: menu, question, dialogue. Reading shots[2] below
    // depends on it.
    ASSERT_EQ(shots.size(), 3u);
    std::vector<std::string> dialogue(9, std::string(80, ' '));
    const char* lines[] = {"A DRIVE ERROR HAS RESULTED,",   "EITHER A BAD NAME (PATH,",
                           "DRIVE OR FILE NAME), THE",      "DOOR IS OPEN, OR THE DISK IS",
                           "WRITE PROTECTED.  CHECK DRIVE", "AND PRESS (Y) TO CONTINUE OR",
                           "(N) TO GO TO MAIN MENU...."};
    for (int i = 0; i < 7; ++i)
      dialogue[static_cast<std::size_t>(i + 1)] = place(dialogue[static_cast<std::size_t>(i + 1)], 4, lines[i]);
    EXPECT_EQ(rowsOf(shots[2], 17, 25), dialogue);
    EXPECT_EQ(dir.read("SETUP.MON"), "2\r\n");
    EXPECT_EQ(dir.read("SETUP.PRT"), "untouched");
    // A failed attempt leaves no entry here, so two tries give one name.
    EXPECT_EQ(inj.replaced, std::vector<std::string>{"SETUP.MON"});
    EXPECT_TRUE(con.screen() == freshMenuScreen(2));
  }
}

TEST_F(DisplayModeTest, FailedSaveGivenUpKeepsTheNewModeInMemoryAndTheScreenInOneStyle) {
  for (double from : {1.0, 2.0}) {
    SCOPED_TRACE(from);
    ready(from);
    dir.write("SETUP.MON", from == 2 ? "2\r\n" : "1\r\n");
    inj.failReplace("SETUP.MON", err::DiskFull);
    // The first answer is the opposite of the starting mode and the second declines the retry:
    // from 1, y sets ANSI in memory while the file still holds 1.
    con.type("a").type(from == 2 ? "n" : "y").type("n");
    runMenu();
    const double to = from == 2 ? 1 : 2;
    EXPECT_EQ(st.ui.mode(), to == 2 ? DisplayMode::Ansi : DisplayMode::Plain);
    EXPECT_EQ(dir.read("SETUP.MON"), from == 2 ? "2\r\n" : "1\r\n");
    // Data screen, menu, frames and highlights all in the new mode.
    EXPECT_TRUE(con.screen() == freshMenuScreen(to));
    Ui fresh(con);
    setDisplayMode(fresh, to == 2 ? DisplayMode::Ansi : DisplayMode::Plain);
    EXPECT_EQ(st.ui.frames().horizontal, fresh.frames().horizontal);
    EXPECT_EQ(st.ui.frames().side, fresh.frames().side);
  }
}

}  // namespace
}  // namespace ks::test
