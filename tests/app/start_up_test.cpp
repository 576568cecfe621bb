/*
 * Runs the program's start-up against temporary folders and a scripted console, from reading the
 * two settings files through the title screen to the menu. Setting files and keys must be in place
 * before the run, and the first key typed goes to the title's timed wait. A run leaves by
 * exception: EndProgram carries the exit status, while ScriptEnded means that the program asked
 * for a key when none was left, which is how a test sees that it is waiting at the menu. Later
 * tests go on with the same session by calling the menu loop directly, which skips loading and the
 * title.
 */
#include "app/start_up.h"

#include <gtest/gtest.h>

#include "app/menu.h"
#include "core/printer_codes.h"
#include "support/fixture.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

using namespace std::string_literals;

// Records which files the program reads.
class WatchedFiles : public Files {
 public:
  // Keeps a reference, so the wrapped Files must outlive this object.
  explicit WatchedFiles(Files& inner) : inner_(inner) {}
  std::string read(std::string_view fullName, std::size_t limit) override {
    // The name is recorded before the call is passed on, so a read that fails by throwing is
    // listed too. It is copied into a string because the view may not outlive the call.
    reads.emplace_back(fullName);
    return inner_.read(fullName, limit);
  }
  void replace(std::string_view fullName, std::string_view bytes) override { inner_.replace(fullName, bytes); }
  std::unique_ptr<OutputChannel> openDiskOutput(std::string_view fullName) override {
    return inner_.openDiskOutput(fullName);
  }
  std::unique_ptr<OutputChannel> openPrinterPort(int port) override { return inner_.openPrinterPort(port); }
  std::vector<std::string> reads;

 private:
  Files& inner_;
};

// SETUP.PRT cut after its first n items.
std::string firstItems(int n) {
  // Items are counted by their CR LF line ends, which are copied along. For "10\r\n20\r\n" and n =
  // 1, the end is found at 2, four characters are copied and the next item starts at 4. n must not
  // exceed the number of line ends: a failed find returns npos, and npos + 2 wraps round to 1.
  std::string prt = shippedFile("SETUP.PRT"), out;
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    std::size_t end = prt.find("\r\n", pos);
    out += prt.substr(pos, end + 2 - pos);
    pos = end + 2;
  }
  return out;
}

// A file left as nullopt is not written. Twelve values are one too few, and a thirteenth after
// byte 26 does not count, since that byte ends the text. The literals are split after \x1A because
// a hex escape takes in all hex digits that follow, so the 4 or 2 would become part of it.
TEST(StartUpFailure, MessageNamesTheFailingFileAndEndsTheProgram) {
  struct Case {
    const char* name;
    std::optional<std::string> prt, mon;
    std::string failing;
  } cases[] = {
      {"SETUP.PRT missing", std::nullopt, "2\r\n", "SETUP.PRT"},
      {"SETUP.PRT empty", "", "2\r\n", "SETUP.PRT"},
      {"SETUP.PRT with 12 values", firstItems(12), "2\r\n", "SETUP.PRT"},
      {"SETUP.PRT cut by byte 26",
       firstItems(12) + "\x1A"
                        "4\r\n",
       "2\r\n", "SETUP.PRT"},
      {"SETUP.PRT a directory", std::nullopt, "2\r\n", "SETUP.PRT"},
      {"SETUP.MON missing", shippedFile("SETUP.PRT"), std::nullopt, "SETUP.MON"},
      {"SETUP.MON empty", shippedFile("SETUP.PRT"), "", "SETUP.MON"},
      {"SETUP.MON only line ends", shippedFile("SETUP.PRT"), " \r\n\r\n", "SETUP.MON"},
      {"SETUP.MON only byte 26", shippedFile("SETUP.PRT"),
       "\x1A"
       "2\r\n",
       "SETUP.MON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.prt) dir.write("SETUP.PRT", *c.prt);
    // This case is picked out by its name, so the text here and in the table must stay the same;
    // otherwise it would merely repeat the missing-file case.
    if (std::string(c.name) == "SETUP.PRT a directory") std::filesystem::create_directory(dir.path() / "SETUP.PRT");
    if (c.mon) dir.write("SETUP.MON", *c.mon);
    ScriptedConsole con;
    HostFiles host(dir.path().string(), nullptr);
    WatchedFiles files(host);
    Session st(con, files);
    // This key is there to be left over: one key still pending at the end shows that the message
    // did not wait for an answer.
    con.type("x");
    int timedWaits = 0;
    try {
      runProgram(st);
      ADD_FAILURE() << "the program went on";
    } catch (const EndProgram& e) {
      EXPECT_EQ(e.status, 1);
      // The screen has to be kept on this exit, or the user would never see the message.
      EXPECT_TRUE(e.keepScreen);
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << "the program waited for a key";
    }
    timedWaits = static_cast<int>(con.timedWaits.size());
    const Screen& s = con.screen();
    EXPECT_EQ(s.rowText(1), row80("The file " + c.failing + " cannot be found in the current directory."));
    EXPECT_EQ(s.rowText(2), row80("Please make sure this file is in the same directory as KEYSTRIP.EXE"));
    EXPECT_EQ(s.rowText(3), row80("(The Default Drive) and run again."));
    for (int r = 4; r <= 25; ++r) EXPECT_EQ(s.rowText(r), std::string(80, ' ')) << r;
    EXPECT_EQ(timedWaits, 0) << "no title screen";
    EXPECT_EQ(con.pending(), 1u) << "no key read";
    // SETUP.PRT is read first and its failure ends the start, so SETUP.MON must not appear in the
    // list. That order also decides which file is named when both are missing.
    if (c.failing == "SETUP.PRT") {
      EXPECT_EQ(files.reads, std::vector<std::string>{"SETUP.PRT"});
    }
  }
}

// An empty working folder of an installed program: the settings from the configuration
// folder or the shipped copies, and the start-up message only when no place has a file.
TEST(StartUpPlaces, AnEmptyFolderStartsFromTheOtherPlacesTheMessageWhenNoneHasTheFile) {
  // Each file is looked for on its own, so SETUP.MON can come from the configuration folder while
  // SETUP.PRT comes from the shipped data. The two SETUP.MON files differ, 1 for plain and 2 for
  // ANSI, so the display mode tells which one was read.
  struct Case {
    const char* name;
    bool configMon, dataPrt, dataMon;
    const char* failing;  // nullptr: the program reaches the menu
    bool ansi;
  } cases[] = {
      {"both shipped", false, true, true, nullptr, true},
      {"the configuration's SETUP.MON first", true, true, true, nullptr, false},
      {"no SETUP.MON anywhere", false, true, false, "SETUP.MON", false},
      {"nothing anywhere", false, false, false, "SETUP.PRT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work, config, data;
    if (c.configMon) config.write("SETUP.MON", "1\r\n");
    if (c.dataPrt) data.write("SETUP.PRT", shippedFile("SETUP.PRT"));
    if (c.dataMon) data.write("SETUP.MON", "2\r\n");
    ScriptedConsole con;
    // The order of the folders matters: the configuration comes before the shipped data, so its
    // copy wins when both have the file. The working folder stays empty here.
    HostFiles files(work.path().string(), nullptr, posix::kPrintTimeLimit,
                    {"", {config.path().string(), data.path().string()}});
    Session st(con, files);
    con.type("x");
    try {
      runProgram(st);
    } catch (const EndProgram& e) {
      EXPECT_EQ(e.status, 1);
      ASSERT_TRUE(c.failing) << "ended at start-up";
      EXPECT_EQ(con.screen().rowText(1),
                row80("The file " + std::string(c.failing) + " cannot be found in the current directory."));
      continue;
    } catch (const ScriptEnded&) {
      // waiting at the menu
    }
    // Reached when the program got as far as the menu; the cases that ended with the message have
    // already gone on to the next one.
    EXPECT_FALSE(c.failing) << "the program went on";
    EXPECT_EQ(con.screen().text(16, 1, 1), c.ansi ? "\xCC" : "|");
    EXPECT_EQ(con.screen().text(18, 4, 6), c.ansi ? "1) Pri" : "1) <P>");
  }
}

class StartUpTest : public ProgramTest {
 protected:
  // Call this before the program runs. SETUP.PRT is the shipped one, so that the outcome depends
  // on SETUP.MON alone.
  void settings(const std::string& mon) {
    dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
    dir.write("SETUP.MON", mon);
  }
};

// The mode is ANSI when the value read counts as 2, and plain for anything else. 2.4 counts as 2,
// "  2,1" gives 2 because leading blanks are skipped and the comma ends the value, and a last line
// without a line end is still read. 1E40 and NaN are not errors: the program starts in plain mode.
TEST_F(StartUpTest, DisplayModeFromSetupMon) {
  struct Case {
    std::string mon;
    bool ansi;
  } cases[] = {{"0\r\n", false},    {"1\r\n", false},    {"2\r\n", true},   {"3\r\n", false},   {"2.4\r\n", true},
               {"  2,1\r\n", true}, {"1E40\r\n", false}, {"-2\r\n", false}, {"NaN\r\n", false}, {"2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mon);
    settings(c.mon);
    con.type("x");
    EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);  // waiting at the menu
    EXPECT_EQ(text(1, 1, 1), c.ansi ? "\xC9" : " ");
    EXPECT_EQ(text(16, 1, 1), c.ansi ? "\xCC" : "|");
    EXPECT_EQ(text(18, 4, 6), c.ansi ? "1) Pri" : "1) <P>");
    EXPECT_EQ(bright(18, 4), c.ansi);
    EXPECT_EQ(bright(2, 3), c.ansi);
  }
}

TEST_F(StartUpTest, TitleScreenThenAnEmptyTemplateAndTheMenu) {
  settings("2\r\n");
  std::vector<std::string> title;
  // The hook runs before each key is read, so the empty check keeps the first screen, the title.
  // By the end of the run the menu has replaced it.
  con.beforeKey = [&](const Screen& s) {
    if (title.empty())
      for (int r = 1; r <= 25; ++r) title.push_back(s.rowText(r));
  };
  con.type("x");
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  ASSERT_EQ(title.size(), 25u);
  for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 10, 16, 17, 20, 21, 25})
    EXPECT_EQ(title[static_cast<std::size_t>(r - 1)], std::string(80, ' ')) << r;
  EXPECT_EQ(title[8], row80("         THE OFFICIAL QUILLOR VERSION 1.10"));
  EXPECT_EQ(title[10].substr(0, 11), "          C");
  for (int r = 12; r <= 15; ++r) {  // centred: as many blanks before as the line is short of 78, halved
    const std::string& line = title[static_cast<std::size_t>(r - 1)];
    std::size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    ASSERT_NE(first, std::string::npos) << r;
    // Row 13, for example, is 36 characters long, so (78 - 36) / 2 = 21 blanks come before it. An
    // odd length could not be halved exactly, hence the check for an even one.
    std::size_t len = last - first + 1;
    EXPECT_EQ(len % 2, 0u) << r;
    EXPECT_EQ(first, (78 - len) / 2) << r;
  }
  // Only the place where the text of row 18 begins is fixed, at column 19: the row is compared
  // with 18 blanks and its own character, which must then not be a blank. Row 19 is treated the
  // same way at column 10.
  EXPECT_EQ(title[17].substr(0, 19), std::string(18, ' ') + title[17][18]);
  EXPECT_NE(title[17][18], ' ');
  EXPECT_EQ(title[18].substr(0, 10), std::string(9, ' ') + title[18][9]);
  EXPECT_NE(title[18][9], ' ');
  ASSERT_EQ(con.timedWaits.size(), 1u);
  EXPECT_EQ(con.timedWaits[0].count(), kTitleWaitMs);

  TemplateData empty;
  templateReset(empty);
  EXPECT_EQ(st.tpl, empty);
  EXPECT_EQ(st.recovery.context(), ErrorContext::StartUp);
  EXPECT_EQ(text(2, 3, 39), "PROGRAM NAME:                          ");
  EXPECT_EQ(text(24, 25, 7), "PICK A ");
}

// The title points at the help that is there: the manual page only where the program is
// installed beside it, the command line's help always; either line centred, of even length.
TEST(StartUpTitle, PointsAtTheManualPageOnlyWhereItIsInstalled) {
  struct Case {
    bool manualPage;
    std::string line13;
  } cases[] = {
      {false, row80("                     READ keystrip --help FOR THE OPTIONS")},
      {true, row80("                     READ man keystrip OR keystrip --help")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manualPage);
    TempDir dir;
    dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
    dir.write("SETUP.MON", "1\r\n");
    ScriptedConsole con;
    HostPlaces places;
    places.manualPage = c.manualPage;
    HostFiles files(dir.path().string(), nullptr, posix::kPrintTimeLimit, places);
    Session st(con, files);
    std::string line13;
    // As the title is the first screen to wait for a key, row 13 is taken once and later screens
    // are passed over.
    con.beforeKey = [&](const Screen& s) {
      if (line13.empty()) line13 = s.rowText(13);
    };
    con.type("x");
    try {
      runProgram(st);
    } catch (const ScriptEnded&) {
      // waiting at the menu
    }
    EXPECT_EQ(line13, c.line13);
  }
}

// The manual page is found under the prefix of the program's folder, plain or compressed,
// and only as a file.
TEST(StartUpTitle, TheManualPageBesideTheProgram) {
  struct Case {
    const char* name;
    const char* page;  // made under the prefix; nullptr: none
    bool folder;       // made as a folder instead
    bool found;
  } cases[] = {
      {"none", nullptr, false, false},
      {"compressed, as the package has it", "share/man/man1/keystrip.1.gz", false, true},
      {"plain", "share/man/man1/keystrip.1", false, true},
      {"another program's page", "share/man/man1/keystrip-print.1.gz", false, false},
      {"a folder of that name", "share/man/man1/keystrip.1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir prefix;
    std::filesystem::create_directories(prefix.path() / "bin");
    if (c.page) {
      std::filesystem::create_directories((prefix.path() / c.page).parent_path());
      if (c.folder)
        std::filesystem::create_directory(prefix.path() / c.page);
      else
        prefix.write(c.page, "page");
    }
    // The function is given the bin folder and has to look one level up for share/man/man1.
    EXPECT_EQ(manualPageBeside((prefix.path() / "bin").string()), c.found);
  }
  // Without a program folder there is no prefix to search, so the answer is no.
  EXPECT_FALSE(manualPageBeside(""));
}

TEST_F(StartUpTest, TheTitleKeyIsUsedUpAndTheNextReachesTheMenu) {
  settings("2\r\n");
  con.type("qq");  // the first q ends the title wait; the second starts quit
  // Here the script runs out at the quit question, not at the menu.
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  EXPECT_EQ(text(20, 11, 20), "*** QUIT PROGRAM ***");
  EXPECT_EQ(text(22, 14, 12), "ARE YOU SURE");
}

TEST_F(StartUpTest, TitleWaitRunsOutWithoutAKey) {
  settings("1\r\n");
  // With no key typed, the timed wait simply returns; the script ends at the menu's wait, which
  // has no time limit.
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  EXPECT_EQ(con.timedWaits.size(), 1u);
  EXPECT_EQ(text(24, 25, 7), "PICK A ");
}

TEST_F(StartUpTest, QuitAnsweredNoKeepsEverythingYesClearsAndEnds) {
  settings("2\r\n");
  // x ends the title and Q asks the question. Enter and Escape must leave it open: had either
  // answered it, the n would reach the menu as command 7, print template.
  con.type("x").type("Q").press({kEnter, kEscape}).type("n");
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  // The menu is back, with the data screen as it was and the left panel blank inside.
  EXPECT_EQ(text(20, 4, 30), "3) Enter/edit data from keyboa");
  EXPECT_EQ(text(22, 4, 22), "5) Change program name");
  // "A) Ansi graphics" fills columns 4 to 19 of this row, so the blank part starts at 20.
  EXPECT_EQ(text(23, 20, 20), std::string(20, ' ')) << "the question is gone";
  EXPECT_EQ(text(2, 3, 14), "PROGRAM NAME: ");

  con.type("Qy");
  // The session is already loaded, so the menu loop alone is enough and no title key is needed.
  EXPECT_EQ(run([](Session& s) { menuLoop(s); }), Outcome::Ended);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0);
  // A normal quit has status 0 and does not keep the screen, the reverse of a failed start.
  EXPECT_FALSE(ended->keepScreen);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' '));
}

TEST_F(StartUpTest, IgnoredMenuKeysChangeNothing) {
  settings("2\r\n");
  std::vector<std::uint64_t> versions;
  con.beforeKey = [&](const Screen& s) { versions.push_back(s.version()); };
  con.type("x").press(
      {kEnter, kEscape, kSpace, Key::ch('X'), fkey(1), kUp, kDown, kLeft, kRight, Key::ch('b'), Key::ch('%')});
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  // One title key and eleven menu keys give twelve entries. Entry 0 is the title and entry 1 the
  // fresh menu, so the comparison starts at 2.
  ASSERT_EQ(versions.size(), 12u);
  // From the first menu key on, nothing is drawn.
  for (std::size_t i = 2; i < versions.size(); ++i) EXPECT_EQ(versions[i], versions[1]);
  // Each version is noted before its key is handled, so the effect of the last key, %, shows only
  // in the screen's version after the run.
  EXPECT_EQ(con.screen().version(), versions[1]);
  EXPECT_EQ(con.bells, 0);
}

TEST_F(StartUpTest, JumpToDosRunsTheShellAndDrawsEverythingAfresh) {
  settings("2\r\n");
  st.tpl.programName = "kept";
  std::vector<std::string> during;
  con.shell = [&]() -> std::optional<ShellFailure> {
    for (int r = 1; r <= 25; ++r) during.push_back(con.screen().rowText(r));
    writeAt(st.ui, 5, 5, "what the shell left");
    return std::nullopt;
  };
  con.type("x");
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  writeAt(st.ui, 2, 17, "Sheet           ");
  // Set in the template as well as on the screen, because the redraw after the shell takes the
  // name from the template.
  st.tpl.programName = "Sheet";
  con.type("j");
  EXPECT_EQ(run([](Session& s) { menuLoop(s); }), Outcome::ScriptEnded);
  EXPECT_EQ(con.shellRuns, 1);
  for (const auto& r : during) EXPECT_EQ(r, std::string(80, ' '));  // cleared before the shell
  EXPECT_EQ(text(5, 5, 19), std::string(19, ' '));
  EXPECT_EQ(text(2, 17, 5), "Sheet");
  EXPECT_EQ(text(24, 25, 7), "PICK A ");
  EXPECT_EQ(text(16, 1, 1), "\xCC");
}

TEST_F(StartUpTest, AShellThatCannotStartIsReportedAndTheTemplateStays) {
  settings("2\r\n");
  con.shell = [] { return std::optional<ShellFailure>({ShellFailure::Step::Start, ENOENT, "/bin/nosuchshell"}); };
  con.type("x");
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  // Start-up has already drawn an empty legend and this changes only the template, so "Help" at
  // row 6 can appear only if the data screen is drawn again.
  st.tpl.legend[1] = "Help";
  std::vector<std::string> shown;
  // The message is gone by the time the run ends, so the lower rows are collected before each key
  // and searched afterwards.
  con.beforeKey = [&](const Screen& s) {
    for (int r = 17; r <= 25; ++r) shown.push_back(s.rowText(r));
  };
  // 9 starts the shell and the blank answers the message about its failure.
  con.type("9").type(" ");
  EXPECT_EQ(run([](Session& s) { menuLoop(s); }), Outcome::ScriptEnded);
  ASSERT_FALSE(shown.empty());
  bool said = false;
  for (const auto& r : shown) said = said || r.find("COULD NOT") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(st.tpl.legend[1], "Help");
  EXPECT_EQ(text(6, 10, 4), "Help");
  EXPECT_EQ(text(24, 25, 7), "PICK A ");
}

}  // namespace
}  // namespace ks::test
