#include "commands/print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/render.h"
#include "support/call_faults.h"
#include "support/fixture.h"
#include "support/golden.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// The empty template at 17 per inch with the shipped SETUP.PRT, as the first print of a
// run and as a later one (after a print at 17 per inch).
std::string firstPrint() { return goldenFile("e2e_empty_first.prn"); }
std::string laterPrint() { return goldenFile("e2e_empty_second.prn"); }

// Rows 17 to 25 as expected text.
using Lower = std::vector<std::string>;
Lower blankLower() { return Lower(9, std::string(80, ' ')); }
void put(Lower& l, int row, int col, const std::string& text) {
  l[static_cast<std::size_t>(row - 17)].replace(static_cast<std::size_t>(col - 1), text.size(), text);
}
// A double-line frame (ANSI graphics) over rows 17 to 25 from column `left` to `right`.
void frame(Lower& l, int left, int right) {
  const std::string line(static_cast<std::size_t>(right - left - 1), '\xCD');
  put(l, 17, left, "\xC9" + line + "\xBB");
  for (int row = 18; row <= 24; ++row) {
    put(l, row, left, "\xBA");
    put(l, row, right, "\xBA");
  }
  put(l, 25, left, "\xC8" + line + "\xBC");
}
Lower lowerOf(const Screen& s) {
  Lower out;
  for (int r = 17; r <= 25; ++r) out.push_back(s.rowText(r));
  return out;
}
bool brightAt(const Screen& s, int r, int c) {
  return s.at(r, c).fg == colour::BrightWhite && s.at(r, c).bg == colour::Black;
}

Lower deviceMenu() {
  Lower l = blankLower();
  frame(l, 41, 80);
  put(l, 19, 44, "1) LPT1");
  put(l, 20, 44, "2) LPT2");
  put(l, 19, 64, "3) LPT3");
  put(l, 20, 64, "4) LPT4");
  put(l, 22, 44, "5) DISK DRIVE");
  put(l, 24, 44, "PRESS A NUMBER (1 to 5): ");
  return l;
}

Lower driveLetterQuestion() {
  Lower l = blankLower();
  frame(l, 41, 80);
  put(l, 19, 44, "DRIVE LETTER (A TO Z): \xF9");
  return l;
}

class PrintTest : public ProgramTest {
 protected:
  PrintTest() {
    ready(2);
    // The screen at each key the program takes, and a way to act at a given key.
    con.beforeKey = [this](const Screen& s) {
      screens.push_back(s);
      if (atKey) atKey(screens.size() - 1);
    };
  }
  // Keys 5, drive a, no path, the file name.
  void diskFile(const std::string& name) { con.type("5a").press(kEnter).type(name).press(kEnter); }
  void atSize(int code) { setPrintSize(st.tpl, code); }
  // The stream of the template in memory, as the print that begins now makes it.
  std::string expectedStream() { return streamBytes(renderLines(st.tpl, st.codes, st.lastPitchEntry)); }
  int filesInDir() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}));
  }

  std::vector<Screen> screens;
  std::function<void(std::size_t)> atKey;
};

TEST_F(PrintTest, NoAtTheConfirmationOpensNothing) {
  con.type("n");
  EXPECT_EQ(run(command('N')), Outcome::Abandoned);
  Lower opening = blankLower();
  frame(opening, 1, 40);
  put(opening, 20, 9, "*** PRINT TEMPLATE ***");
  put(opening, 22, 14, "ARE YOU SURE");
  put(opening, 23, 16, "(Y or N)");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(lowerOf(screens[0]), opening);
  EXPECT_TRUE(brightAt(screens[0], 20, 9));
  EXPECT_EQ(rows(17, 25), blankLower());
  EXPECT_EQ(filesInDir(), 0);
  EXPECT_EQ(st.recovery.context(), ErrorContext::None);
}

TEST_F(PrintTest, PrintsToADiskFileReplacingAnOldOne) {
  dir.write("OUT.PRN", std::string(20000, 'x'));
  const auto dataScreen = rows(1, 16);
  // Keys the device menu ignores before the 5.
  con.type("y06x").press({kUp, fkey(5), Key::ch('5' + 10)});
  diskFile("OUT.PRN");
  EXPECT_EQ(run(command('N')), Outcome::Returned);

  EXPECT_TRUE(dir.read("OUT.PRN") == firstPrint());
  // The menu, unchanged while the ignored keys arrive.
  for (std::size_t k = 1; k <= 7; ++k) EXPECT_EQ(lowerOf(screens[k]), deviceMenu()) << k;
  const Screen& menu = screens[1];
  for (auto [r, c] : {std::pair{19, 44}, {20, 44}, {19, 64}, {20, 64}, {22, 44}, {24, 52}, {24, 68}})
    EXPECT_TRUE(brightAt(menu, r, c)) << r << "," << c;
  for (auto [r, c] : {std::pair{19, 45}, {22, 45}, {24, 44}, {24, 51}})
    EXPECT_FALSE(brightAt(menu, r, c)) << r << "," << c;
  // The drive letter is asked over the emptied box.
  EXPECT_EQ(lowerOf(screens[8]), driveLetterQuestion());

  EXPECT_EQ(rows(17, 25), blankLower());
  EXPECT_EQ(rows(1, 16), dataScreen);
  EXPECT_EQ(st.recovery.context(), ErrorContext::DiskPrint);
  EXPECT_EQ(files.openOutputs, 0);
  EXPECT_EQ(st.lastPitchEntry, 1);
  EXPECT_EQ(con.pending(), 0u);
}

TEST_F(PrintTest, PrintsToEachPortAndEachLaterPrintResetsThePrinterFirst) {
  const std::string piped = (dir.path() / "piped.prn").string();
  const std::string targets[] = {(dir.path() / "lpt1.prn").string(), (dir.path() / "lpt2.prn").string(),
                                 (dir.path() / "lpt3.prn").string(), "|cat > '" + piped + "'"};
  for (int port = 1; port <= 4; ++port) env["KEYSTRIP_LPT" + std::to_string(port)] = targets[port - 1];
  for (int port = 1; port <= 4; ++port) {
    SCOPED_TRACE(port);
    con.type("y").type(std::to_string(port));
    EXPECT_EQ(run(command('N')), Outcome::Returned);
    const std::string out = port == 4 ? dir.read("piped.prn") : dir.read("lpt" + std::to_string(port) + ".prn");
    EXPECT_TRUE(out == (port == 1 ? firstPrint() : laterPrint()));
    EXPECT_EQ(st.recovery.context(), ErrorContext::PortPrint);
    EXPECT_EQ(rows(17, 25), blankLower());
  }
  EXPECT_EQ(filesInDir(), 4);
}

// A port command after "template|" receives the template's data file, exactly as a store
// writes it, in place of the printer stream: no elite question (no printer is set by
// hand), and the printer's pitch stays as the last stream left it.
TEST_F(PrintTest, TheTemplatePortReceivesTheBytesAStoreWrites) {
  st.tpl.programName = "Tabulo";
  st.tpl.legend[1] = "Help";
  st.tpl.legend[2] = "Quit";
  st.tpl.legend[40] = "Exit";
  env["KEYSTRIP_LPT2"] = "template|cat > '" + (dir.path() / "lpt2.tpl").string() + "'";
  con.type("y2");
  EXPECT_EQ(run(command('N')), Outcome::Returned);
  std::string want = "\"Tabulo\",0,7,11\r\n\"Help\"\r\n\"Quit\"\r\n";
  for (int i = 3; i <= 39; ++i) want += "\"\"\r\n";
  want += "\"Exit\"\r\n";
  EXPECT_EQ(dir.read("lpt2.tpl"), want);
  EXPECT_EQ(st.lastPitchEntry, 0);
  EXPECT_EQ(files.openOutputs, 0);
  EXPECT_EQ(rows(17, 25), blankLower());

  // At 20 per inch with elite set at the panel: the same bytes as a store, no question.
  atSize(1);
  st.codes.entry[2].mode = 2;
  screens.clear();
  con.type("y2");
  EXPECT_EQ(run(command('N')), Outcome::Returned);
  for (const Screen& s : screens) EXPECT_EQ(s.rowText(19).find("THIS SETTING IS FOR"), std::string::npos);
  con.type("y").type("a").press(kEnter).type("KEYS.TPL").press(kEnter).type("n");
  EXPECT_EQ(run(command('T')), Outcome::Returned);
  EXPECT_EQ(dir.read("lpt2.tpl"), dir.read("KEYS.TPL"));
  EXPECT_EQ(dir.read("lpt2.tpl").substr(0, 25), "\"Tabulo\",1,8,13\r\n\"Help\"\r\n");
  EXPECT_EQ(st.lastPitchEntry, 0);
  EXPECT_EQ(con.pending(), 0u);
}

TEST_F(PrintTest, ShowsPrintingWhileTheTemplateIsSent) {
  // Files whose disk output notes the screen when the first line is written.
  struct Spy : Files {
    Spy(Files& real, const Screen& screen) : real(real), screen(screen) {}
    std::string read(std::string_view s, std::size_t n) override { return real.read(s, n); }
    void replace(std::string_view s, std::string_view b) override { real.replace(s, b); }
    std::unique_ptr<OutputChannel> openPrinterPort(int p) override { return real.openPrinterPort(p); }
    std::unique_ptr<OutputChannel> openDiskOutput(std::string_view s) override {
      struct Channel : OutputChannel {
        Channel(std::unique_ptr<OutputChannel> c, Spy& spy) : inner(std::move(c)), spy(spy) {}
        void write(std::string_view b) override {
          if (!spy.seen) spy.seen = spy.screen;
          inner->write(b);
        }
        void close() override { inner->close(); }
        std::unique_ptr<OutputChannel> inner;
        Spy& spy;
      };
      return std::make_unique<Channel>(real.openDiskOutput(s), *this);
    }
    Files& real;
    const Screen& screen;
    std::optional<Screen> seen;
  } spy(files, con.screen());
  Session ps(con, spy);
  ps.codes = st.codes;
  setDisplayMode(ps.ui, st.ui.mode());
  ps.tpl = st.tpl;

  con.type("y");
  diskFile("OUT.PRN");
  runGuarded(ps, command('N'));
  ASSERT_TRUE(spy.seen);
  Lower printing = blankLower();
  frame(printing, 21, 60);
  put(printing, 21, 24, "PRINTING...");
  EXPECT_EQ(lowerOf(*spy.seen), printing);
  EXPECT_TRUE(brightAt(*spy.seen, 21, 24));
  EXPECT_EQ(rows(17, 25), blankLower());
  EXPECT_TRUE(dir.read("OUT.PRN") == firstPrint());
}

// A printer fault, its number and the dialogue; Y prints the whole template again.
TEST_F(PrintTest, PrinterFaultsGiveThePrinterDialogueAndYPrintsAgain) {
  struct Case {
    std::string target;
    int number;
    int startSent;  // whether the failed print got as far as its start string: 1, 0, -1 either
  } cases[] = {
      {"/dev/full", err::OutOfPaper, 0},                                    // no space left: out of paper
      {(dir.path() / "no" / "such" / "lp").string(), err::DeviceFault, 0},  // cannot be opened
      {"|cat > /dev/null; exit 3", err::DeviceFault, 1},                    // a spool command that fails
      {"|exit 3", err::DeviceFault, -1},                                    // one that reads nothing
  };
  const std::string good = (dir.path() / "good.prn").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The number the host gives when a template is sent there.
    env["KEYSTRIP_LPT1"] = c.target;
    int number = 0;
    try {
      auto port = host.openPrinterPort(1);
      port->write(firstPrint());
      port->close();
    } catch (const DeviceError& e) {
      number = e.number;
      EXPECT_EQ(e.device, "LPT1");
    }
    EXPECT_EQ(number, c.number);

    ready(2);
    st.lastPitchEntry = 0;
    screens.clear();
    std::string expected;
    // At the Y the printer is mended: LPT1 now reaches a working file. The failed output
    // is closed before the dialogue asks.
    int openAtDialogue = -1;
    atKey = [&](std::size_t k) {
      if (k == 2) openAtDialogue = files.openOutputs;
      if (k != 3) return;
      env["KEYSTRIP_LPT1"] = good;
      expected = expectedStream();
    };
    con.type("y1xY1");
    EXPECT_EQ(run(command('N')), Outcome::Returned);
    ASSERT_EQ(screens.size(), 5u);
    const Screen& dialogue = screens[2];
    // Columns 1 to 60 (what a fault at the opening leaves of the device menu beyond them
    // is the menu's right end).
    for (int r = 17; r <= 25; ++r) {
      const char* text = r == 20   ? "   CHECK PRINTER AND PRESS"
                         : r == 21 ? "   (Y) TO CONTINUE OR (N)"
                         : r == 22 ? "   FOR MAIN MENU"
                                   : "";
      EXPECT_EQ(dialogue.text(r, 1, 60), row80(text).substr(0, 60)) << r;
    }
    if (c.target == "/dev/full") {
      // The fault came while the template was sent: the progress box is gone entirely.
      Lower only = blankLower();
      put(only, 20, 4, "CHECK PRINTER AND PRESS");
      put(only, 21, 4, "(Y) TO CONTINUE OR (N)");
      put(only, 22, 4, "FOR MAIN MENU");
      EXPECT_EQ(lowerOf(dialogue), only);
    }
    EXPECT_EQ(openAtDialogue, 0);
    EXPECT_EQ(screens[3], dialogue);  // the x is ignored
    // Y: the print again from the device menu, the whole template.
    EXPECT_EQ(lowerOf(screens[4]), deviceMenu());
    EXPECT_TRUE(dir.read("good.prn") == expected);
    // It begins with the reset string when the failed print had sent its start string.
    if (c.startSent >= 0) {
      EXPECT_TRUE(expected == (c.startSent ? laterPrint() : firstPrint()));
    }
    EXPECT_EQ(rows(17, 25), blankLower());
    EXPECT_EQ(files.openOutputs, 0);
    fs::remove(good);
    atKey = nullptr;
  }
}

// A failure outside the drive and printer sets in the middle of a print: the output is
// closed on the way to the fatal report, which ends the program.
TEST_F(PrintTest, AFatalErrorWhileSendingClosesTheOutputBeforeTheReport) {
  env["KEYSTRIP_LPT1"] = (dir.path() / "lpt1.prn").string();
  files.failWritesWith = 24;
  con.type("y1");
  EXPECT_EQ(run(command('N')), Outcome::Ended);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 3);
  EXPECT_EQ(row(1), row80("ERROR CODE:   24"));
  EXPECT_EQ(row(2), row80("DEVICE NAME:  LPT1"));
  EXPECT_EQ(files.openOutputs, 0);
}

TEST_F(PrintTest, NAtThePrinterDialogueLeavesTheMenuAndTheTemplateUnchanged) {
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  dir.write("SETUP.MON", shippedFile("SETUP.MON"));
  env["KEYSTRIP_LPT1"] = "/dev/full";
  con.type(" 7y1xn");
  EXPECT_EQ(runWholeProgram(), Outcome::ScriptEnded);
  ASSERT_EQ(screens.size(), 6u);    // the title's key, then 7 y 1 x n
  const Screen& menu = screens[1];  // the menu, as the 7 was taken
  EXPECT_NE(menu.rowText(24).find("PICK A NUMBER"), std::string::npos);
  EXPECT_NE(screens[5].rowText(20).find("CHECK PRINTER AND PRESS"), std::string::npos);
  EXPECT_TRUE(con.screen() == menu);
  TemplateData reset;
  templateReset(reset);
  EXPECT_EQ(st.tpl, reset);
  EXPECT_EQ(files.openOutputs, 0);
}

TEST_F(PrintTest, NAtThePrinterDialogueAfterAPrintWithLegends) {
  env["KEYSTRIP_LPT2"] = (dir.path() / "missing" / "lp").string();
  st.tpl.legend[1] = "HELP";
  st.tpl.legend[40] = "END";
  st.tpl.programName = "MINE";
  const TemplateData before = st.tpl;
  con.type("y2N");
  EXPECT_EQ(run(command('N')), Outcome::Abandoned);
  EXPECT_EQ(st.tpl, before);
  EXPECT_EQ(rows(17, 25), blankLower());
  EXPECT_EQ(con.pending(), 0u);
}

// A drive error on the disk output asks for the drive letter again; the file then named
// receives the whole template.
TEST_F(PrintTest, ADriveErrorOnTheDiskOutputAsksForTheFileAgain) {
  fs::create_symlink("/dev/full", dir.path() / "FULL.PRN");
  struct Case {
    std::string path, name;
  } cases[] = {
      {"NODIR", "F.PRN"},  // a path that does not exist: the opening fails
      {"", "FULL.PRN"},    // a full disk: the writing fails
      {"", "A\\"},         // a bad file name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    st.lastPitchEntry = 0;
    screens.clear();
    con.type("y5a").type(c.path).press(kEnter).type(c.name).press(kEnter);
    const std::size_t atY = 5 + c.path.size() + c.name.size();  // y 5 a, path, Enter, name, Enter
    con.type("Ya").press(kEnter).type("GOOD.PRN").press(kEnter);
    EXPECT_EQ(run(command('N')), Outcome::Returned);
    ASSERT_GT(screens.size(), atY + 1);
    Lower dialogue = lowerOf(screens[atY]);
    const char* const lines[] = {"A DRIVE ERROR HAS RESULTED,",   "EITHER A BAD NAME (PATH,",
                                 "DRIVE OR FILE NAME), THE",      "DOOR IS OPEN, OR THE DISK IS",
                                 "WRITE PROTECTED.  CHECK DRIVE", "AND PRESS (Y) TO CONTINUE OR",
                                 "(N) TO GO TO MAIN MENU...."};
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(dialogue[static_cast<std::size_t>(1 + i)].substr(0, 40),
                row80(std::string(3, ' ') + lines[i]).substr(0, 40));
    // After the Y: the drive letter first, in a clean right box.
    EXPECT_EQ(lowerOf(screens[atY + 1]), driveLetterQuestion());
    EXPECT_TRUE(dir.read("GOOD.PRN") == firstPrint());
    EXPECT_EQ(rows(17, 25), blankLower());
    EXPECT_EQ(st.recovery.context(), ErrorContext::DiskPrint);
    EXPECT_EQ(con.pending(), 0u);
    fs::remove(dir.path() / "GOOD.PRN");
  }
}

// A disk that fills up part way through a print over an earlier one (the third printed
// line's write fails, before the start string, so the print again is a first one): the
// drive error dialogue, and the earlier print stays whole with nothing left beside it;
// after Y and the same name the print is whole.
TEST_F(PrintTest, ADiskThatFillsUpPartWayLeavesTheEarlierPrintWhole) {
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    ready(2);
    st.lastPitchEntry = 0;
    screens.clear();
    dir.write("OUT.PRN", "an earlier print\r\n");
    CallFaults faults;
    faults.failNth(Call::Write, 3, ENOSPC);
    con.type("y5a").press(kEnter).type("OUT.PRN").press(kEnter).type(answer);
    if (std::string(answer) == "Y") con.type("a").press(kEnter).type("OUT.PRN").press(kEnter);
    EXPECT_EQ(run(command('N')), std::string(answer) == "Y" ? Outcome::Returned : Outcome::Abandoned);
    const std::size_t atAnswer = 5 + std::string("OUT.PRN").size();
    ASSERT_GT(screens.size(), atAnswer);
    EXPECT_EQ(lowerOf(screens[atAnswer])[1].substr(0, 40), row80("   A DRIVE ERROR HAS RESULTED,").substr(0, 40));
    if (std::string(answer) == "N") {
      EXPECT_EQ(dir.read("OUT.PRN"), "an earlier print\r\n");
    } else {
      EXPECT_TRUE(dir.read("OUT.PRN") == firstPrint());
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << "left behind: " << e.path();
    EXPECT_EQ(files.openOutputs, 0);
    EXPECT_EQ(con.pending(), 0u);
  }
}

TEST_F(PrintTest, TheEliteQuestionAt20PerInchWithEliteSetAtThePanel) {
  atSize(1);
  st.codes.entry[2].mode = 2;
  st.tpl.legend[2] = "LEGEND";
  drawDataScreen(st.ui, st.tpl);
  // The shipped codes at 20 per inch, F2's legend centred in the right cell, written out
  // once from a print and read through by eye: the start and end strings round the body.
  const std::string expected = goldenFile("20cpi_elite_at_panel_legend2.prn");
  con.type("y");
  diskFile("E.PRN");
  con.type("x").press(kUp).type("Y").press(fkey(1));
  EXPECT_EQ(run(command('N')), Outcome::Returned);

  const std::size_t question = 10;  // the keys before: y 5 a Enter E . P R N Enter
  ASSERT_EQ(screens.size(), question + 4);
  Lower l = blankLower();
  frame(l, 11, 70);
  put(l, 19, 14, "THIS SETTING IS FOR IBM GRAPHICS COMPATIBLE PRINTERS");
  put(l, 20, 14, "THAT CAN BE SET FOR ELITE AT THE CONTROL PANEL.  THIS");
  put(l, 21, 14, "PRINTS AT 20 CHARACTERS PER INCH.  DO YOU WANT THIS");
  put(l, 22, 32, "SETTING?  (Y or N)");
  for (std::size_t k = question; k < question + 3; ++k) EXPECT_EQ(lowerOf(screens[k]), l) << k;
  EXPECT_TRUE(brightAt(screens[question], 22, 43));
  EXPECT_TRUE(brightAt(screens[question], 22, 48));
  EXPECT_FALSE(brightAt(screens[question], 22, 44));
  put(l, 24, 14, "SET PRINTER FOR ELITE & PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(lowerOf(screens[question + 3]), l);

  EXPECT_TRUE(dir.read("E.PRN") == expected);
  EXPECT_EQ(rows(17, 25), blankLower());
  EXPECT_EQ(con.pending(), 0u);
}

TEST_F(PrintTest, DecliningTheEliteQuestionLeavesAnEmptyFile) {
  atSize(1);
  st.codes.entry[2].mode = 2;
  con.type("y");
  diskFile("E.PRN");
  con.type("n");
  EXPECT_EQ(run(command('N')), Outcome::Returned);
  EXPECT_TRUE(dir.exists("E.PRN"));
  EXPECT_EQ(dir.read("E.PRN"), "");
  EXPECT_EQ(files.openOutputs, 0);
  EXPECT_EQ(st.lastPitchEntry, 0);
  EXPECT_EQ(rows(17, 25), blankLower());
  EXPECT_EQ(con.pending(), 0u);
}

TEST_F(PrintTest, APortThatFailsAsItIsClosedAfterDecliningTheEliteQuestionIsReported) {
  atSize(1);
  st.codes.entry[2].mode = 2;
  env["KEYSTRIP_LPT1"] = "|exit 3";
  con.type("y1n");  // confirm, LPT1, decline
  std::vector<Screen> screens;
  con.beforeKey = [&](const Screen& s) { screens.push_back(s); };
  con.type("n");  // at the printer dialogue
  EXPECT_EQ(run(command('N')), Outcome::Abandoned);
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().text(20, 4, 23), "CHECK PRINTER AND PRESS");
  EXPECT_EQ(files.openOutputs, 0);
}

TEST_F(PrintTest, NoEliteQuestionAtOtherSizesOrPitchModes) {
  struct Case {
    int code;
    double entry2Mode;
  } cases[] = {{0, 2}, {2, 2}, {1, 3}, {1, 1}, {1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.entry2Mode);
    ready(2);
    atSize(c.code);
    st.codes.entry[2].mode = c.entry2Mode;
    const std::string expected = expectedStream();
    screens.clear();
    con.type("y");
    diskFile("F.PRN");
    EXPECT_EQ(run(command('N')), Outcome::Returned);
    EXPECT_EQ(screens.size(), 10u);  // no key asked beyond the file name
    EXPECT_TRUE(dir.read("F.PRN") == expected);
  }
}

TEST_F(PrintTest, AnUnavailablePitchShowsNoDeviceMenuAndCreatesNoFile) {
  for (int code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    ready(2);
    atSize(code);
    st.codes.entry[static_cast<std::size_t>(code + 1)].mode = -1;
    con.pauses.clear();
    screens.clear();
    con.type("y5");
    EXPECT_EQ(run(command('N')), Outcome::Returned);
    EXPECT_EQ(screens.size(), 1u);  // only the confirmation took a key
    EXPECT_EQ(con.pending(), 1u);
    EXPECT_EQ(con.pauses, std::vector<int>{1000});
    EXPECT_EQ(filesInDir(), 0);
    EXPECT_EQ(rows(17, 25), blankLower());
    EXPECT_EQ(st.recovery.context(), ErrorContext::None);
    EXPECT_EQ(files.openOutputs, 0);
    (void)con.waitKey();  // the 5 that was never read
  }
}

}  // namespace
}  // namespace ks::test
