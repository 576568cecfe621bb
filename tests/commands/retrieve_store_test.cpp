/*
 * Runs the store and retrieve commands against a test directory with injected file access and
 * checks file bytes, template, screen and error context. Keys are queued first, then run, runMenu
 * or runWholeProgram consumes them. Screens captured before key reads land in shots, where
 * firstShowing finds the moment a dialogue appeared. Expected screens are either written out by
 * hand or drawn on a second console. The drive error tests go on through the dialogue, once with Y
 * for a second attempt and once with N for the menu.
 */
#include "commands/retrieve.h"
#include "commands/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "app/menu.h"
#include "commands/clear_memory.h"
#include "commands/program_name.h"
#include "core/cp437.h"
#include "core/record.h"
#include "core/template_file.h"
#include "support/file_system.h"
#include "support/fixture.h"
#include "support/injected_files.h"
#include "support/template_files.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

// ---- the commands on the screen ----------------------------------------------------------

class TemplateFileTest : public InjectedProgramTest {
 protected:
  // The keys follow the prompts: Y at ARE YOU SURE, a drive letter that needs no Return, Return
  // for an empty path, the file name with Return, then the answer to CLEAR MEMORY. The default 'n'
  // keeps the template in memory.
  void storeAs(const std::string& name, char clear = 'n') {
    con.type("y").type("a").press(kEnter).type(name).press(kEnter).type(std::string(1, clear));
  }
  // The same prompts as a store, but no question follows the file name.
  void retrieveFrom(const std::string& name) { con.type("y").type("a").press(kEnter).type(name).press(kEnter); }
  // The data screen as a template draws on a screen that shows the empty template.
  std::vector<std::string> dataScreenOf(const TemplateData& t) {
    ScriptedConsole other;
    Session s(other, inj);
    // The mode is set before drawing, so that the frame characters match those of the screen under
    // test.
    setDisplayMode(s.ui, st.ui.mode());
    templateReset(s.tpl);
    drawDataScreen(s.ui, s.tpl);
    s.tpl = t;
    drawDataScreen(s.ui, s.tpl);
    return rowsOf(other.screen(), 1, 16);
  }
};

TEST_F(TemplateFileTest, StoredFileIsByteExactForTheExample) {
  ready();
  st.tpl = tabulo();
  con.type("y").type("b").press(kEnter).type("tabulo.tpl").press(kEnter).type("n");
  EXPECT_EQ(run(command('T')), Outcome::Returned);
  EXPECT_EQ(dir.read("tabulo.tpl"), tabuloBytes());
  // The context is still set after the command has returned, so it tells which file operation ran
  // last.
  EXPECT_EQ(st.recovery.context(), ErrorContext::Store);
  EXPECT_EQ(st.tpl, tabulo());
  for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
}

TEST_F(TemplateFileTest, StoreAndRetrieveGiveBackTheSameTemplateAndDataScreen) {
  // Each case starts from a reset template, so that a failure points to the few fields it changes.
  auto base = [] {
    TemplateData t;
    templateReset(t);
    return t;
  };
  std::vector<std::pair<const char*, TemplateData>> cases;
  {
    TemplateData t = base();
    // A comma also separates the values of the first line, so one inside a name or legend must not
    // split it.
    t.programName = "Tabulo, Pro";
    t.legend[1] = "Save, quit";
    t.legend[2] = ",";
    t.legend[40] = "a,b,c";
    cases.emplace_back("commas", t);
  }
  {
    TemplateData t = base();
    t.programName = "  padded  ";
    t.legend[3] = "  Help  ";
    t.legend[14] = " ";
    t.legend[25] = "   x";
    cases.emplace_back("leading and trailing blanks", t);
  }
  {
    TemplateData t = base();
    t.printSizeCode = 1;
    t.oddMax = 13;
    t.evenMax = 8;
    for (int i = 1; i <= 40; ++i) t.legend[static_cast<std::size_t>(i)] = i % 2 ? "ABCDEFGHIJKLM" : "abcdefgh";
    cases.emplace_back("13 characters at 20 per inch", t);
  }
  {
    TemplateData t = base();
    // No characters at all, unlike the run of blanks that the start-up template stores as its
    // name.
    t.programName = "";
    t.legend[7] = "Go";
    cases.emplace_back("empty program name", t);
  }
  {
    TemplateData t = base();
    std::string name;
    // The loop gives 32 bytes; the cut to 24, the longest name, keeps 0xE0 to 0xF7.
    for (int b = 0xE0; b <= 0xFF; ++b) name += static_cast<char>(b);
    t.programName = name.substr(0, 24);
    // Four bytes go to each legend: 128 to 131 to legend 1, 252 to 255 to legend 32. The counter
    // is an int because an eight-bit one could never pass 255 and end the loop.
    for (int b = 128; b <= 255; ++b) t.legend[static_cast<std::size_t>((b - 128) / 4 + 1)] += static_cast<char>(b);
    cases.emplace_back("bytes 128 to 255", t);
  }
  {
    TemplateData t = base();
    t.legend[1] = "\x1B[2J\x1B]0;x\x07";
    // A line end inside the quotes belongs to the legend and must not end the value when the file
    // is read back.
    t.legend[2] = "a\r\nb";
    t.legend[3] = "\t\x7F\x01";
    cases.emplace_back("control bytes and an escape sequence", t);
  }
  for (const auto& [name, tpl] : cases) {
    SCOPED_TRACE(name);
    ready();
    st.tpl = tpl;
    storeAs("ROUND.TPL");
    ASSERT_EQ(run(command('T')), Outcome::Returned);
    // Wipes the template and the screen between the two commands; without this the comparisons
    // below would pass even if the retrieve did nothing.
    templateReset(st.tpl);
    drawDataScreen(st.ui, st.tpl);
    retrieveFrom("round.tpl");  // found whatever the letter case
    ASSERT_EQ(run(command('R')), Outcome::Returned);
    EXPECT_EQ(st.tpl, tpl);
    EXPECT_EQ(rows(1, 16), dataScreenOf(tpl));
    for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
    EXPECT_EQ(st.recovery.context(), ErrorContext::Retrieve);
    // Whatever a legend holds, what the terminal is sent for it is glyphs, no control bytes.
    for (int r = 1; r <= 16; ++r)
      for (int c = 1; c <= 80; ++c)
        for (char byte : cp437ToUtf8(con.screen().at(r, c).ch))
          ASSERT_FALSE(static_cast<unsigned char>(byte) < 32 || byte == 127) << r << "," << c;
  }
}

TEST_F(TemplateFileTest, EmptyTemplateAfterStartUpIsByteExact) {
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  dir.write("SETUP.MON", shippedFile("SETUP.MON"));
  // The blank is used up during start-up, and "t" then picks the store command at the menu.
  con.type(" ").type("t");
  con.type("y").type("A").press(kEnter).type("EMPTY.TPL").press(kEnter).type("n");
  // The program goes on after the store and stops when it asks for a key that the script no longer
  // has.
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  // The first line holds the name, the print size code 0, the even limit 7 and the odd limit 11;
  // 40 empty legends follow, each line ending in CR LF.
  EXPECT_EQ(
      dir.read("EMPTY.TPL"), "\"                    \",0,7,11\r\n" + [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "\"\"\r\n";
        return s;
      }());
}

TEST_F(TemplateFileTest, RetrievedPrintSizeShowsOnTheDataScreen) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{1, "20 CHARS./INCH"}, {2, "15 CHARS./INCH"}, {7, "17 CHARS./INCH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ready();
    dir.write("SIZE.TPL", fileOf("\"P\"," + std::to_string(c.code) + ",7,11", emptyLegendLines()));
    retrieveFrom("SIZE.TPL");
    ASSERT_EQ(run(command('R')), Outcome::Returned);
    // 26 columns are the 12 of "PRINT SIZE: " and the 14 of the size text.
    EXPECT_EQ(text(2, 42, 26), std::string("PRINT SIZE: ") + c.text);
    // The code stays as the file gave it: 7 shows as 17 characters per inch and is still 7 in the
    // template.
    EXPECT_EQ(st.tpl.printSizeCode, c.code);
  }
}

TEST_F(TemplateFileTest, CommandOpeningsAndNoAtAreYouSure) {
  struct Case {
    const char* heading;
    int col;
    char letter;
  } cases[] = {{"*** RETRIEVE DATA ***", 9, 'R'}, {"*** STORE DATA ***", 11, 'T'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    ready();
    keepScreens();
    st.tpl = tabulo();
    // Return, Escape, F1 and "x" must all be ignored by the question; "n" is the fifth key and the
    // one that ends it.
    con.press({kEnter, kEscape, fkey(1)}).type("xn");
    EXPECT_EQ(run(command(c.letter)), Outcome::Abandoned);
    std::vector<std::string> expected(9, std::string(80, ' '));
    // The left box spans columns 1 to 40. Index 0 stands for row 17, so the heading at index 3 is
    // on row 20.
    expected[0] = place(expected[0], 1, "\xC9" + std::string(38, '\xCD') + "\xBB");
    for (int r = 1; r <= 7; ++r)
      expected[static_cast<std::size_t>(r)] =
          place(place(expected[static_cast<std::size_t>(r)], 1, "\xBA"), 40, "\xBA");
    expected[3] = place(expected[3], c.col, c.heading);
    expected[5] = place(expected[5], 14, "ARE YOU SURE");
    expected[6] = place(expected[6], 16, "(Y or N)");
    expected[8] = place(expected[8], 1, "\xC8" + std::string(38, '\xCD') + "\xBC");
    // One screen per key read, so the last one shows the question after four ignored keys.
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(rowsOf(shots.back(), 17, 25), expected);
    EXPECT_EQ(shots.back().at(20, c.col).fg, colour::BrightWhite);
    for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
    // After N no file may have been touched, neither read nor replaced.
    EXPECT_TRUE(inj.reads.empty());
    EXPECT_TRUE(inj.replaced.empty());
    EXPECT_EQ(st.tpl, tabulo());
    // The list outlives the loop pass, and the count of 5 above needs it empty at the start of the
    // next case.
    shots.clear();
  }
}

TEST_F(TemplateFileTest, ClearMemoryQuestionAfterStoring) {
  ready();
  keepScreens();
  st.tpl = tabulo();
  // The "x" is a wrong answer to CLEAR MEMORY and the first of the keys that must leave the
  // question standing.
  storeAs("KEEP.TPL", 'x');
  con.press({kEnter, kEscape, fkey(1), fkey(10), kUp}).type("n");
  EXPECT_EQ(run(command('T')), Outcome::Returned);
  auto q = firstShowing(21, 24, "CLEAR MEMORY (");
  ASSERT_TRUE(q);
  std::vector<std::string> expected(9, std::string(80, ' '));
  // This box is centred, from column 21 to 60, unlike the left box of ARE YOU SURE.
  expected[0] = place(expected[0], 21, "\xC9" + std::string(38, '\xCD') + "\xBB");
  for (int r = 1; r <= 7; ++r)
    expected[static_cast<std::size_t>(r)] = place(place(expected[static_cast<std::size_t>(r)], 21, "\xBA"), 60, "\xBA");
  expected[4] = place(expected[4], 24, "CLEAR MEMORY (Y or N)");
  expected[8] = place(expected[8], 21, "\xC8" + std::string(38, '\xCD') + "\xBC");
  // The question stays through every other key.
  for (std::size_t i = *q; i < shots.size(); ++i) EXPECT_EQ(rowsOf(shots[i], 17, 25), expected);
  // Seven keys are read at the question: the "x", the five special keys and the "n".
  EXPECT_EQ(shots.size() - *q, 7u);
  const Screen& s = shots[*q];
  // The text starts at column 24, which puts the Y at 38 and the N at 43; the "o" of "or" at 40
  // keeps the normal colour.
  EXPECT_EQ(s.at(21, 38).fg, colour::BrightWhite);
  EXPECT_EQ(s.at(21, 43).fg, colour::BrightWhite);
  EXPECT_EQ(s.at(21, 40).fg, colour::LightGrey);
  // N: the template stays, the lower area is blank.
  EXPECT_EQ(st.tpl, tabulo());
  for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
  EXPECT_EQ(dir.read("KEEP.TPL"), tabuloBytes());
}

TEST_F(TemplateFileTest, ClearMemoryYesRunsTheClearingStep) {
  ready();
  st.tpl = tabulo();
  storeAs("CLEAR.TPL", 'Y');
  EXPECT_EQ(run(command('T')), Outcome::Returned);
  // The file must hold the full template, so the write has to come before the clearing.
  EXPECT_EQ(dir.read("CLEAR.TPL"), tabuloBytes());
  TemplateData empty;
  templateReset(empty);
  EXPECT_EQ(st.tpl, empty);
  EXPECT_EQ(rows(1, 16), dataScreenOf(empty));
  for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
}

// ---- drive errors ------------------------------------------------------------------------

// The lower area with the drive error dialogue on the left and the right box of the file
// name prompt, which shows the progress message of the operation that failed.
std::vector<std::string> driveDialogueRows(bool ansi, const std::string& progress) {
  static const char* const kLines[] = {"A DRIVE ERROR HAS RESULTED,",   "EITHER A BAD NAME (PATH,",
                                       "DRIVE OR FILE NAME), THE",      "DOOR IS OPEN, OR THE DISK IS",
                                       "WRITE PROTECTED.  CHECK DRIVE", "AND PRESS (Y) TO CONTINUE OR",
                                       "(N) TO GO TO MAIN MENU...."};
  const std::string side = ansi ? "\xBA" : "|";
  const std::string line38 = ansi ? std::string(38, '\xCD') : std::string(38, '_');
  std::vector<std::string> rows(9, std::string(80, ' '));
  // The plain look has blanks for its top corners but bars for the bottom ones, so the two edges
  // are built differently.
  rows[0] = place(rows[0], 41, (ansi ? "\xC9" : " ") + line38 + (ansi ? "\xBB" : " "));
  for (int i = 0; i < 7; ++i) {
    auto& r = rows[static_cast<std::size_t>(i + 1)];
    r = place(place(place(r, 4, kLines[i]), 41, side), 80, side);
  }
  // Row 21 carries two texts: the fourth dialogue line from column 4 and the progress message from
  // 44.
  rows[4] = place(rows[4], 44, progress);
  rows[8] = place(rows[8], 41, (ansi ? "\xC8" : "|") + line38 + (ansi ? "\xBC" : "|"));
  return rows;
}

// The right box after a continue: the dialogue gone, the drive letter asked again.
std::vector<std::string> askAgainRows(bool ansi) {
  std::vector<std::string> rows = driveDialogueRows(ansi, "");
  const std::string side = ansi ? "\xBA" : "|";
  // Rebuilding rows 18 to 24 from blanks wipes the dialogue; of the borrowed rows just the top and
  // bottom edges remain.
  for (int i = 1; i <= 7; ++i)
    rows[static_cast<std::size_t>(i)] = place(place(std::string(80, ' '), 41, side), 80, side);
  rows[2] = place(rows[2], 44, "DRIVE LETTER (A TO Z): \xF9");
  return rows;
}

// What the menu shows when it is drawn over a blank lower area.
std::vector<std::string> menuRows(DisplayMode mode) {
  ScriptedConsole other;
  Ui ui(other);
  setDisplayMode(ui, mode);
  // The expected rows come from the menu's own drawing code, so a comparison shows that the menu
  // is back with no dialogue left behind, not that its wording is right.
  menuRedraw(ui);
  std::vector<std::string> out;
  for (int r = 17; r <= 25; ++r) out.push_back(other.screen().rowText(r));
  return out;
}

// HostWriteCutShort puts a size limit on real writes, while InjectedFullDisk makes the injected
// file layer report the error for one named target.
enum class Fault { None, HostWriteCutShort, InjectedFullDisk };

struct DriveCase {
  const char* name;
  char command;  // at the menu: r retrieve, t store
  // A Key and not a char, so that a function key can be pressed where a letter is expected.
  Key drive;
  const char* path;
  const char* file;
  int number;  // what the host reports
  Fault fault = Fault::None;
};

// The paths rely on files the test creates: KEYS.TPL is a plain file used as a directory, ADIR is
// a directory used as a file. The injected fault sits on drive z, so a second attempt on drive a
// does not meet it.
const DriveCase kDriveCases[] = {
    {"MissingFileOnRetrieve", 'r', Key::ch('a'), "", "NOPE.TPL", err::FileNotFound},
    {"MissingDirectoryOnRetrieve", 'r', Key::ch('A'), "NODIR", "GOOD.TPL", err::PathNotFound},
    {"PathThroughAFileOnRetrieve", 'r', Key::ch('a'), "KEYS.TPL", "GOOD.TPL", err::PathNotFound},
    {"PathThroughAFileOnStore", 't', Key::ch('a'), "\\KEYS.TPL\\", "NEW.TPL", err::PathNotFound},
    {"DirectoryAsFileOnRetrieve", 'r', Key::ch('a'), "", "ADIR", err::PathFileAccess},
    {"FunctionKeyAsDriveOnRetrieve", 'r', fkey(1), "", "GOOD.TPL", err::BadFileName},
    {"FunctionKeyAsDriveOnStore", 't', fkey(1), "", "NEW.TPL", err::BadFileName},
    {"WriteCutShortOnTheHost", 't', Key::ch('a'), "", "OLD.TPL", err::DiskFull, Fault::HostWriteCutShort},
    {"InjectedFullDisk", 't', Key::ch('z'), "", "OLD.TPL", err::DiskFull, Fault::InjectedFullDisk},
};

class DriveErrorTest : public TemplateFileTest, public ::testing::WithParamInterface<std::tuple<DriveCase, bool>> {};

TEST_P(DriveErrorTest, DialogueThenYAsksAgainOrNGoesBackToTheMenu) {
  const auto& [c, yes] = GetParam();
  const bool ansi = yes;  // both looks of the dialogue are covered
  const bool store = c.command == 't';
  ready(ansi ? 2 : 1);

  // Each role gets its own content, so that a template or file ending up in the wrong place shows
  // in the comparisons.
  const TemplateData good = distinct("Good");
  const TemplateData before = distinct("Before");
  const std::string oldBytes = formatTemplateFile(distinct("Old"));
  dir.write("GOOD.TPL", formatTemplateFile(good));
  dir.write("KEYS.TPL", formatTemplateFile(good));
  dir.write("OLD.TPL", oldBytes);
  std::filesystem::create_directory(dir.path() / "ADIR");
  st.tpl = before;
  drawDataScreen(st.ui, st.tpl);
  const auto screenBefore = rows(1, 16);

  std::optional<FileSizeLimit> limit;
  // Set after the test files above are written, so that the 64 bytes cut short the store and not
  // the preparation.
  if (c.fault == Fault::HostWriteCutShort) limit.emplace(64);
  if (c.fault == Fault::InjectedFullDisk) inj.failReplace("z:OLD.TPL", err::DiskFull);
  std::string oldAtDialogue;
  con.beforeKey = [&](const Screen& s) {
    shots.push_back(s);
    // Runs at the first key read after an error, while the dialogue is up. Lifting the limit here
    // lets the second attempt succeed, and OLD.TPL is read before that attempt could change
    // anything.
    if (!inj.errors.empty() && oldAtDialogue.empty()) {
      if (limit) limit->lift();
      oldAtDialogue = dir.read("OLD.TPL");
    }
  };

  con.type(std::string(1, c.command)).type("y").press(c.drive).type(c.path).press(kEnter).type(c.file).press(kEnter);
  // Y leads back to the drive prompt, so a full set of answers follows; a store that succeeds also
  // asks CLEAR MEMORY, hence the extra "n".
  if (yes) {
    con.type("y").type("a").press(kEnter).type("GOOD.TPL").press(kEnter);
    if (store) con.type("n");
  } else {
    con.type("n");
  }
  runMenu();

  ASSERT_FALSE(inj.errors.empty());
  EXPECT_EQ(inj.errors.front(), c.number);
  auto d = firstShowing(18, 4, "A DRIVE ERROR HAS RESULTED,");
  ASSERT_TRUE(d);
  EXPECT_EQ(rowsOf(shots[*d], 17, 25), driveDialogueRows(ansi, store ? "STORING DATA..." : "RETRIEVING DATA..."));
  EXPECT_EQ(shots[*d].at(21, 44).fg, ansi ? colour::BrightWhite : colour::LightGrey);
  EXPECT_EQ(rowsOf(shots[*d], 1, 16), screenBefore);
  // The old file is whole and nothing of the failed write is left beside it.
  EXPECT_EQ(oldAtDialogue, oldBytes);
  EXPECT_EQ(dir.read("OLD.TPL"), oldBytes);
  // (A temporary file of a store is a hidden name beside its target.)
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    EXPECT_FALSE(name.ends_with("~") || name.starts_with(".")) << e.path();
  }

  if (yes) {
    // The search starts after the dialogue because the same prompt was already on the screen
    // before the failure.
    auto again = firstShowing(19, 44, "DRIVE LETTER (A TO Z): ", *d + 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(rowsOf(shots[*again], 17, 25), askAgainRows(ansi));
    // Still the one error from the first attempt, so the second went through.
    EXPECT_EQ(inj.errors.size(), 1u);
    if (store) {
      // The second attempt stores over GOOD.TPL, which must now hold the template that was in
      // memory.
      EXPECT_EQ(dir.read("GOOD.TPL"), distinctBytes("Before"));
      EXPECT_EQ(st.tpl, before);
    } else {
      EXPECT_EQ(st.tpl, good);
      auto drawn = dataScreenOf(good);
      drawn.pop_back();  // row 16 carries the menu's junctions now
      EXPECT_EQ(rows(1, 15), drawn);
    }
  } else {
    EXPECT_EQ(st.tpl, before);
    // Row 16 is dropped here too, because the menu has changed it.
    EXPECT_EQ(rows(1, 15), std::vector<std::string>(screenBefore.begin(), screenBefore.end() - 1));
    EXPECT_EQ(dir.read("GOOD.TPL"), distinctBytes("Good"));
  }
  EXPECT_EQ(st.recovery.context(), store ? ErrorContext::Store : ErrorContext::Retrieve);
  EXPECT_EQ(rows(17, 25), menuRows(st.ui.mode()));
}

// Nine cases, each with N and Y, give 18 tests.
INSTANTIATE_TEST_SUITE_P(Cases, DriveErrorTest, ::testing::Combine(::testing::ValuesIn(kDriveCases), ::testing::Bool()),
                         [](const auto& info) {
                           // The suffix keeps the two runs of a case apart, as in
                           // MissingFileOnRetrieve_Y; test names must be unique.
                           return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Y" : "_N");
                         });

TEST_F(TemplateFileTest, FilesThatAreNoTemplateLeaveTheTemplateAsItWas) {
  const std::string good = tabuloBytes();
  std::string binary;
  // The values start 7, 138, 13. As 131 is odd, each run of 256 steps yields every byte value
  // once, control bytes and quotes included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  std::string huge = "\"Huge\",0,7,11\r\n\"" + std::string(10 << 20, 'x') + "\"\r\n";
  std::string garbage;
  // 44 is the number of values in a real template, four on the first line and 40 legends, so the
  // right count alone must not be enough.
  for (int i = 0; i < 44; ++i) garbage += "x@#!,";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"44 garbage items", garbage},
      {"empty", ""},
      {"binary", binary},
      {"10 MB", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready();
    keepScreens();
    // The records of the injected files carry over from case to case, and one read is expected
    // below.
    inj.reads.clear();
    inj.errors.clear();
    st.tpl = distinct("Before");
    drawDataScreen(st.ui, st.tpl);
    dir.write("BAD.TPL", c.bytes);
    // The last "n" answers the drive error dialogue and goes back to the menu.
    con.type("r").type("y").type("a").press(kEnter).type("BAD.TPL").press(kEnter).type("n");
    runMenu();
    // A file that fails part of the way through must not leave some of its values in the template.
    EXPECT_EQ(st.tpl, distinct("Before"));
    auto d = firstShowing(18, 4, "A DRIVE ERROR HAS RESULTED,");
    ASSERT_TRUE(d);
    EXPECT_EQ(rowsOf(shots[*d], 17, 25), driveDialogueRows(true, "RETRIEVING DATA..."));
    ASSERT_EQ(inj.reads.size(), 1u);
    EXPECT_LE(inj.reads[0].limit, std::size_t{1} << 20);  // bounded memory
    EXPECT_EQ(rows(17, 25), menuRows(DisplayMode::Ansi));
    shots.clear();
  }
}

}  // namespace
}  // namespace ks::test
