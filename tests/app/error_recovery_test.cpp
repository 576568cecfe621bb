/*
 * Checks what happens after a file or printer operation fails: how the error is sorted, what the
 * screen shows, and whether the program ends, goes on or abandons the command. Most tests script
 * the keys first, then run an operation that arms the recovery with a context, a file name and a
 * continuation and fails, either by throwing directly or through a failure injected into the file
 * layer. They then compare the outcome, the kept screens and the files in the test folder. The
 * fixture outlives one pass of a case loop, so the loops call ready() again and clear the records
 * they compare.
 */
#include "app/error_recovery.h"

#include <gtest/gtest.h>

#include <new>

#include <filesystem>

#include "app/start_up.h"
#include "commands/display_mode.h"
#include "commands/printer_driver_settings.h"
#include "core/printer_codes.h"
#include "core/template_file.h"
#include "support/fixture.h"
#include "support/injected_files.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

// In six of the contexts the number alone decides, and a number in neither the drive nor the
// printer set is fatal, 0 and -1 included. The start-up context overrides the number.
TEST(SortError, ByContextThenNumber) {
  const int drive[] = {53, 61, 64, 67, 70, 71, 72, 75, 76};
  const int printer[] = {25, 27};
  const int other[] = {0, 5, 24, 52, 54, 57, 62, 68, 69, 73, 74, 77, -1};
  for (ErrorContext context : {ErrorContext::None, ErrorContext::Retrieve, ErrorContext::DiskPrint,
                               ErrorContext::PortPrint, ErrorContext::Store, ErrorContext::Settings}) {
    const int c = static_cast<int>(context);
    for (int n : drive) EXPECT_EQ(sortError(context, n), ErrorCase::Drive) << c << " " << n;
    for (int n : printer) EXPECT_EQ(sortError(context, n), ErrorCase::Printer) << c << " " << n;
    for (int n : other) EXPECT_EQ(sortError(context, n), ErrorCase::Fatal) << c << " " << n;
  }
  // The numbers are drawn from all three sets above: 53 and 76 from drive, 25 and 27 from printer,
  // 0, 24 and 57 from the rest.
  for (int n : {0, 24, 25, 27, 53, 57, 76}) EXPECT_EQ(sortError(ErrorContext::StartUp, n), ErrorCase::StartUp) << n;
}

class ErrorRecoveryTest : public InjectedProgramTest {};

// The report must fill the whole screen, so all 25 rows are compared, not just those with text.
// Only the code and device lines vary from case to case.
TEST_F(ErrorRecoveryTest, FatalReportForNumbersOutsideTheDriveAndPrinterSets) {
  struct Case {
    ErrorContext context;
    int number;
    const char* device;
    const char* codeLine;
    bool outOfMemory = false;  // raised as the system's own out-of-memory failure
  } cases[] = {
      {ErrorContext::PortPrint, 24, "LPT2", "ERROR CODE:   24"},
      {ErrorContext::Retrieve, 57, "A:KEYS.TPL", "ERROR CODE:   57"},
      {ErrorContext::Settings, 7, "SETUP.MON", "ERROR CODE:   7"},
      {ErrorContext::Store, 7, "", "ERROR CODE:   7", true},
      // Nothing armed: a command that has begun no file work.
      {ErrorContext::None, 7, "", "ERROR CODE:   7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ready();
    // Bright colours are set beforehand so that the check of every cell at the end proves the
    // report goes back to normal colours instead of inheriting what was set.
    st.ui.scr().setColours(colour::BrightWhite, colour::Black);
    EXPECT_EQ(run([&](Session& s) {
                s.recovery.arm(c.context, "", [] {});
                // No DeviceError exists on this path, so the 7 and the empty device name in the
                // report must come from the handling of bad_alloc itself.
                if (c.outOfMemory) throw std::bad_alloc();
                throw DeviceError{c.number, c.device};
              }),
              Outcome::Ended);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 3);  // a fault, told apart from a wrong call (2)
    EXPECT_TRUE(ended->keepScreen);
    std::vector<std::string> expected = {
        c.codeLine,
        std::string("DEVICE NAME:  ") + c.device,
        "",
        "CONTACT ME WITH:  1) ABOVE INFORMATION",
        "                  2) WHEN IN THE PROGRAM IT HAPPENED",
        "",
        "AT THE ADDRESS BELOW:",
        "",
        "     THE KEYSTRIP DEVELOPERS",
        "     BY AN ISSUE IN THE PROJECT'S TRACKER",
        "     SAY WHICH COMMAND WAS RUNNING AND WHAT WAS TYPED",
        "     INCLUDE THE SETTINGS FILES SETUP.PRT AND SETUP.MON",
        "     THERE IS NO TELEPHONE LINE",
    };
    while (expected.size() < 25) expected.emplace_back("");
    for (auto& r : expected) r = row80(r);
    EXPECT_EQ(rows(1, 25), expected);
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) ASSERT_TRUE(normal(r, col)) << r << "," << col;
  }
}

// The numbers would be drive (53, 76), printer (27) or fatal (24, 62) errors in another context.
// Here each must give the same missing-file text and status 1, not the status 3 of the fatal
// report, and the file named is the one thrown.
TEST_F(ErrorRecoveryTest, StartUpCaseWhateverTheNumber) {
  for (int number : {53, 24, 27, 76, 62}) {
    for (const char* file : {"SETUP.PRT", "SETUP.MON"}) {
      SCOPED_TRACE(std::to_string(number) + " " + file);
      ready();
      EXPECT_EQ(run([&](Session& s) {
                  s.recovery.arm(ErrorContext::StartUp, file, {});
                  throw DeviceError{number, file};
                }),
                Outcome::Ended);
      std::vector<std::string> expected = {
          std::string("The file ") + file + " cannot be found in the current directory.",
          "Please make sure this file is in the same directory as KEYSTRIP.EXE",
          "(The Default Drive) and run again.",
      };
      while (expected.size() < 25) expected.emplace_back("");
      for (auto& r : expected) r = row80(r);
      EXPECT_EQ(rows(1, 25), expected);
      ASSERT_TRUE(ended);
      EXPECT_EQ(ended->status, 1);
    }
  }
}

// Runs the real start-up on a fresh folder for each case, so no settings file is left from the
// case before. A file that is too short or empty is reported just like a missing one.
TEST_F(ErrorRecoveryTest, StartUpFilesMissingOrShortEndTheProgramNamingTheFile) {
  struct Case {
    const char* name;
    const char* prt;  // null: missing
    const char* mon;
    const char* named;
  } cases[] = {
      {"no SETUP.PRT", nullptr, "2\r\n", "SETUP.PRT"},
      {"SETUP.PRT too short", "72\r\n\"a\"\r\n", "2\r\n", "SETUP.PRT"},
      {"no SETUP.MON", "shipped", nullptr, "SETUP.MON"},
      {"empty SETUP.MON", "shipped", "", "SETUP.MON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    HostFiles host(d.path().string(), nullptr);
    ScriptedConsole console;
    Session s(console, host);
    if (c.prt) d.write("SETUP.PRT", std::string(c.prt) == "shipped" ? shippedFile("SETUP.PRT") : c.prt);
    if (c.mon) d.write("SETUP.MON", c.mon);
    console.type(" ");
    try {
      // runGuarded is called directly here, so the end of the program arrives as an EndProgram
      // exception, where the other tests see it as Outcome::Ended.
      runGuarded(s, startUp);
      FAIL() << "start-up went on";
    } catch (const EndProgram& e) {
      EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(console.screen().rowText(1),
              row80(std::string("The file ") + c.named + " cannot be found in the current directory."));
    EXPECT_EQ(console.timedWaits.size(), 0u);  // no title screen
  }
}

// One pass answers y in the double-line frames, the other N in the plain ones, which covers both
// letter cases and both frame sets. Enter, Escape and F1 come first and must be ignored, so four
// keys give four kept screens, all alike.
TEST_F(ErrorRecoveryTest, PrinterDialogueThenContinueOrMainMenu) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Y" : "N");
    ready(yes ? 2 : 1);
    shots.clear();
    keepScreens();
    int runs = 0, continued = 0;
    con.press({kEnter, kEscape, fkey(1)}).type(yes ? "y" : "N");
    Outcome o = run([&](Session& s) {
      ++runs;
      // As a print to a port arms it; the print's own continuation is in the print tests.
      s.recovery.arm(ErrorContext::PortPrint, "", [&] { ++continued; });
      leftBox(s.ui);  // its left part stays: the dialogue clears only the centre panel
      centreBox(s.ui);
      writeAt(s.ui, 21, 35, "PRINTING...");
      throw DeviceError{err::OutOfPaper, "LPT1"};
    });
    ASSERT_EQ(shots.size(), 4u);
    const std::string side = yes ? "\xBA" : "|";
    std::vector<std::string> expected(9, std::string(80, ' '));
    // Index 0 is row 17 and index 8 is row 25. Of the left box only columns 1 to 20 survive, a
    // corner and 19 line pieces, because the dialogue clears the centre panel to the right of
    // them, and "PRINTING..." with it.
    expected[0] = place(expected[0], 1, (yes ? "\xC9" : " ") + std::string(19, yes ? '\xCD' : '_'));
    for (int r = 1; r <= 7; ++r)
      expected[static_cast<std::size_t>(r)] = place(expected[static_cast<std::size_t>(r)], 1, side);
    expected[8] = place(expected[8], 1, (yes ? "\xC8" : "|") + std::string(19, yes ? '\xCD' : '_'));
    expected[3] = place(expected[3], 4, "CHECK PRINTER AND PRESS");
    expected[4] = place(expected[4], 4, "(Y) TO CONTINUE OR (N)");
    expected[5] = place(expected[5], 4, "FOR MAIN MENU");
    // Every key but the answer leaves the dialogue as it is.
    for (const Screen& s : shots) EXPECT_EQ(rowsOf(s, 17, 25), expected);
    if (yes) {
      // The dialogue text is blanked, the box borders left, and the continuation runs once.
      EXPECT_EQ(o, Outcome::Returned);
      // Y resumes through the armed continuation; the operation that threw is not run a second
      // time.
      EXPECT_EQ(runs, 1);
      EXPECT_EQ(continued, 1);
      for (int r = 18; r <= 24; ++r) EXPECT_EQ(text(r, 4, 36), std::string(36, ' ')) << r;
    } else {
      EXPECT_EQ(o, Outcome::Abandoned);
      EXPECT_EQ(continued, 0);
      // After N nothing of the lower area may remain, borders included, whereas Y only has to
      // blank the text inside.
      for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
    }
  }
}

// The replace fails three times and the fourth succeeds. The entry is therefore typed four times,
// and each of the last three is preceded by a y that answers the dialogue. A continuation that
// fails must bring the dialogue back rather than escape from it.
TEST_F(ErrorRecoveryTest, AFailureOfTheContinuedOperationIsHandledAgain) {
  ready();
  keepScreens();
  inj.failReplace("a:KEYS.TPL", err::DiskFull, 3);
  con.type("y").type("a").press(kEnter).type("KEYS.TPL").press(kEnter);
  for (int i = 0; i < 3; ++i) con.type("y").type("a").press(kEnter).type("KEYS.TPL").press(kEnter);
  con.type("n");
  EXPECT_EQ(run(command('T')), Outcome::Returned);
  EXPECT_EQ(inj.errors, (std::vector<int>{61, 61, 61}));
  EXPECT_EQ(inj.replaced, std::vector<std::string>{"a:KEYS.TPL"});
  std::string empty = "\"" + std::string(20, ' ') + "\",0,7,11\r\n";  // the empty template
  for (int i = 0; i < 40; ++i) empty += "\"\"\r\n";
  EXPECT_EQ(dir.read("KEYS.TPL"), empty);
  std::size_t dialogues = 0;
  // A dialogue can stay up over several kept screens, so only a screen whose predecessor did not
  // show it is counted.
  for (std::size_t i = 0; i < shots.size(); ++i)
    if (shots[i].text(18, 4, 27) == "A DRIVE ERROR HAS RESULTED," &&
        (i == 0 || shots[i - 1].text(18, 4, 27) != "A DRIVE ERROR HAS RESULTED,"))
      ++dialogues;
  EXPECT_EQ(dialogues, 3u);
}

// Both settings files are removed first, so the existence checks at the end show which one was
// written. Continuing after a failed save of one must never write the other.
TEST_F(ErrorRecoveryTest, ContinueAfterAFailedSettingsSaveSavesTheSameFileAgain) {
  struct Case {
    const char* file;
    Operation save;
    const char* other;
  } cases[] = {
      {"SETUP.PRT", [](Session& s) { saveSettings(s.ui, s.files, s.codes, s.tpl, s.recovery); }, "SETUP.MON"},
      {"SETUP.MON", [](Session& s) { saveDisplayMode(s.ui, s.files, s.tpl, s.recovery); }, "SETUP.PRT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ready();
    std::filesystem::remove(dir.path() / "SETUP.PRT");
    std::filesystem::remove(dir.path() / "SETUP.MON");
    inj.replaced.clear();
    inj.errors.clear();
    shots.clear();
    keepScreens();
    // Only the first replace fails: a single 70 is expected in the errors, then one successful
    // replace of the same file.
    inj.failReplace(c.file, err::PermissionDenied);
    con.type("y");
    EXPECT_EQ(run(c.save), Outcome::Returned);
    EXPECT_EQ(inj.errors, std::vector<int>{70});
    EXPECT_EQ(inj.replaced, std::vector<std::string>{c.file});
    EXPECT_TRUE(dir.exists(c.file));
    EXPECT_FALSE(dir.exists(c.other));
    // The context and file name must still be those of this save after it has succeeded on the
    // second try.
    EXPECT_EQ(st.recovery.context(), ErrorContext::Settings);
    EXPECT_EQ(st.recovery.failingFile(), c.file);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].text(18, 4, 27), "A DRIVE ERROR HAS RESULTED,");
    for (const auto& r : rows(17, 25)) EXPECT_EQ(r, std::string(80, ' '));
  }
}

}  // namespace
}  // namespace ks::test
