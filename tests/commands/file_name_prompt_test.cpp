#include "commands/file_name_prompt.h"

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/injected_files.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

TEST(PathPart, BackslashesAddedWhereMissing) {
  struct Case {
    const char* typed;
    const char* part;
  } cases[] = {
      {"", ""},     {"DATA", "\\DATA\\"}, {"\\DATA", "\\DATA\\"}, {"DATA\\", "\\DATA\\"}, {"\\DATA\\", "\\DATA\\"},
      {"\\", "\\"}, {"A\\B", "\\A\\B\\"}, {"/x", "\\/x\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(pathPart(c.typed), c.part) << c.typed;
}

class FileNamePromptTest : public InjectedProgramTest {};

TEST_F(FileNamePromptTest, ThreeQuestionsInTheRightBox) {
  std::string fullName;  // what the prompt returned
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "ansi" : "plain");
    ready(ansi ? 2 : 1);
    shots.clear();
    keepScreens();
    // What a command opening leaves on the left.
    leftBox(st.ui);
    writeAt(st.ui, 20, 9, "*** RETRIEVE DATA ***");
    con.type("a").type("DATA").press(kEnter).type("KEYS.TPL").press(kEnter);
    EXPECT_EQ(run([&](Session& s) { fullName = fileNamePrompt(s.ui); }), Outcome::Returned);
    EXPECT_EQ(fullName, "a:\\DATA\\KEYS.TPL");

    const std::string side = ansi ? "\xBA" : "|";
    const std::string line38 = ansi ? std::string(38, '\xCD') : std::string(38, '_');
    std::vector<std::string> box(9, std::string(80, ' '));
    box[0] = place(box[0], 41, (ansi ? "\xC9" : " ") + line38 + (ansi ? "\xBB" : " "));
    for (int i = 1; i <= 7; ++i)
      box[static_cast<std::size_t>(i)] = place(place(box[static_cast<std::size_t>(i)], 41, side), 80, side);
    box[8] = place(box[8], 41, (ansi ? "\xC8" : "|") + line38 + (ansi ? "\xBC" : "|"));
    const std::string dot = "\xF9";
    auto at = [&](std::vector<std::string> rows, int row, int col, const std::string& text) {
      rows[static_cast<std::size_t>(row - 17)] = place(rows[static_cast<std::size_t>(row - 17)], col, text);
      return rows;
    };

    // Before the drive key: the left panel cleared, one filler dot in field colours.
    auto drive = at(box, 19, 44, "DRIVE LETTER (A TO Z): " + dot);
    EXPECT_EQ(rowsOf(shots[0], 17, 25), drive);
    EXPECT_EQ(shots[0].at(19, 44).fg, ansi ? colour::BrightWhite : colour::LightGrey);
    EXPECT_EQ(shots[0].at(19, 67).fg, colour::Black);
    EXPECT_EQ(shots[0].at(19, 67).bg, colour::LightGrey);
    // Before the first key of the path: the drive part over the dot, the path field.
    auto path = at(at(box, 19, 44, "DRIVE LETTER (A TO Z): a:"), 21, 44, "PATH: " + std::string(29, '\xF9'));
    EXPECT_EQ(rowsOf(shots[1], 17, 25), path);
    EXPECT_TRUE(shots[1].at(19, 67).fg == colour::LightGrey && shots[1].at(19, 67).bg == colour::Black);
    EXPECT_EQ(shots[1].at(21, 44).fg, ansi ? colour::BrightWhite : colour::LightGrey);
    EXPECT_EQ(shots[1].at(21, 50).bg, colour::LightGrey);
    // Before the first key of the file name: the path as it will be used, in normal colours.
    auto name =
        at(at(path, 21, 50, "\\DATA\\" + std::string(23, ' ')), 23, 44, "FILE NAME: " + std::string(12, '\xF9'));
    EXPECT_EQ(rowsOf(shots[6], 17, 25), name);
    EXPECT_EQ(shots[6].at(21, 50).bg, colour::Black);
    EXPECT_EQ(shots[6].at(23, 55).bg, colour::LightGrey);
    // Afterwards the file name's field stays until the caller clears the prompt lines.
    EXPECT_EQ(rows(17, 25), at(name, 23, 55, "KEYS.TPL" + std::string(4, '\xF9')));
    EXPECT_EQ(con.screen().fg(), colour::LightGrey);
    EXPECT_EQ(con.screen().bg(), colour::Black);
  }
}

TEST_F(FileNamePromptTest, FileSpecComposedFromTheKeys) {
  std::string fullName;  // what the prompt returned
  const std::string path29 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123";
  struct Case {
    const char* name;
    Key drive;
    std::vector<Key> path;  // keys of the path entry, up to and with its end
    std::string file;
    std::string fullName;
  } cases[] = {
      {"path added",
       Key::ch('A'),
       {Key::ch('D'), Key::ch('A'), Key::ch('T'), Key::ch('A'), kEnter},
       "KEYS.TPL",
       "A:\\DATA\\KEYS.TPL"},
      {"no path", Key::ch('b'), {kEnter}, "KEYS.TPL", "b:KEYS.TPL"},
      {"a lone backslash", Key::ch('A'), {Key::ch('\\'), kEnter}, "KEYS.TPL", "A:\\KEYS.TPL"},
      {"ESC gives an empty path", Key::ch('c'), {Key::ch('X'), kEscape}, "K", "c:K"},
      {"a function key as drive letter", fkey(1), {kEnter}, "K.TPL", std::string("\0;:K.TPL", 8)},
      {"a cursor key as drive letter", kUp, {kEnter}, "K.TPL", std::string("\0H:K.TPL", 8)},
      {"Enter as drive letter", kEnter, {kEnter}, "K", "\r:K"},
      {"twelve characters of file name", Key::ch('a'), {kEnter}, "ABCDEFGH.TPL", "a:ABCDEFGH.TPL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready();
    fullName = "Z:\\OLD\\SPEC.TPL";  // what an earlier prompt gave
    con.press(c.drive);
    for (Key k : c.path) con.press(k);
    con.type(c.file).press(kEnter);
    EXPECT_EQ(run([&](Session& s) { fullName = fileNamePrompt(s.ui); }), Outcome::Returned);
    EXPECT_EQ(fullName, c.fullName);
    EXPECT_EQ(text(19, 67, 3), c.drive.extended() ? c.drive.text() + ":" : c.drive.text() + ": ");
  }
  // A path of 29 characters becomes 31 and runs to column 80, over the box's edge.
  ready();
  con.type("a").type(path29).press(kEnter).type("K").press(kEnter);
  EXPECT_EQ(run([&](Session& s) { fullName = fileNamePromptFromDrive(s.ui); }), Outcome::Returned);
  EXPECT_EQ(fullName, "a:\\" + path29 + "\\K");
  EXPECT_EQ(text(21, 50, 31), "\\" + path29 + "\\");
}

TEST_F(FileNamePromptTest, EmptyFileNameAsksTheSameQuestionAgain) {
  std::string fullName;  // what the prompt returned
  ready();
  keepScreens();
  con.type("a").type("DATA").press(kEnter).press(kEnter).press(kEscape).type("K.TPL").press(kEnter);
  EXPECT_EQ(run([&](Session& s) { fullName = fileNamePrompt(s.ui); }), Outcome::Returned);
  EXPECT_EQ(fullName, "a:\\DATA\\K.TPL");
  // The drive letter was asked once; the name three times, with drive and path kept.
  std::size_t nameQuestions = 0, driveQuestions = 0;
  for (const Screen& s : shots) {
    if (s.text(19, 67, 1) == "\xF9") ++driveQuestions;
    if (s.text(23, 44, 23) == "FILE NAME: " + std::string(12, '\xF9')) {
      ++nameQuestions;
      EXPECT_EQ(s.text(19, 67, 2), "a:");
      EXPECT_EQ(s.text(21, 50, 6), "\\DATA\\");
    }
  }
  EXPECT_EQ(driveQuestions, 1u);
  EXPECT_EQ(nameQuestions, 3u);
}

TEST_F(FileNamePromptTest, ClearPromptLinesLeavesTheBoxAndPutsTheCursorForTheProgressMessage) {
  ready();
  con.type("a").type("DATA").press(kEnter).type("KEYS.TPL").press(kEnter);
  ASSERT_EQ(run([](Session& s) { fileNamePrompt(s.ui); }), Outcome::Returned);
  writeAt(st.ui, 24, 44, "ROW 24 STAYS");
  writeAt(st.ui, 18, 44, "ROW 18 STAYS");
  auto before = rows(17, 25);
  clearPromptLines(st.ui);
  for (int r = 17; r <= 25; ++r) {
    std::string want = before[static_cast<std::size_t>(r - 17)];
    if (r >= 19 && r <= 23) want.replace(41, 38, std::string(38, ' '));
    EXPECT_EQ(row(r), want) << r;
  }
  EXPECT_EQ(con.screen().row(), 21);
  EXPECT_EQ(con.screen().col(), 44);
}

}  // namespace
}  // namespace ks::test
