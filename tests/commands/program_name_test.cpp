/*
 * Drives the program name and clear memory commands with scripted keys and checks what they leave
 * in the template and on the screen. A test queues its keys on con first, then calls the command
 * with st.ui and st.tpl, and afterwards reads rows, colours and unread keys. The tests cover a
 * normal return, Abandon thrown after N, and ScriptEnded thrown when a command wants a key and the
 * script is empty. Rows 1 to 16 are the data screen; rows 17 to 25 are the lower area, where the
 * dialogues open.
 */
#include "commands/program_name.h"
#include "commands/clear_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/flow.h"
#include "support/peek_console.h"
#include "ui/line_editor.h"

namespace ks::test {
namespace {

constexpr char kDot = static_cast<char>(kFillerDot);

// Row 2 of the data screen in ANSI graphics mode with the given name and 17 cpi.
std::string nameRow(const std::string& name) {
  // The literal fills columns 1 to 16, so a name starts at 17 and one of 24 characters ends at 40,
  // short of the size text at 42.
  std::string r = row80("\xBA PROGRAM NAME: ");
  r = place(r, 17, name);
  r = place(r, 42, "PRINT SIZE: 17 CHARS./INCH");
  return place(r, 80, "\xBA");
}

const std::vector<std::string> kBlankLowerArea(9, std::string(80, ' '));

class NameClearTest : public PeekTest {
 protected:
  void SetUp() override { ready(2); }

  // Both ends count: rows(17, 25) gives nine rows, the size of kBlankLowerArea.
  std::vector<std::string> rows(int first, int last) const {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(row(r));
    return out;
  }
  bool bright(int r, int c) const { return con.screen().at(r, c).fg == colour::BrightWhite; }
};

TEST_F(NameClearTest, ProgramNameDialogue) {
  st.tpl.programName = "Editor";
  drawDataScreen(st.ui, st.tpl);
  // The script answers ARE YOU SURE and then runs dry, so the dialogue is still open on the screen
  // when it is compared.
  con.type("y");
  EXPECT_THROW(programNameCommand(st.ui, st.tpl), ScriptEnded);  // the line editor waits for a key

  const std::string side = "\xBA";
  std::vector<std::string> want(9, std::string(40, ' ') + side + std::string(38, ' ') + side);
  want[0] = std::string(40, ' ') + "\xC9" + std::string(38, '\xCD') + "\xBB";
  want[8] = std::string(40, ' ') + "\xC8" + std::string(38, '\xCD') + "\xBC";
  want[2] = place(want[2], 44, "OLD NAME: Editor");
  want[4] = place(want[4], 44, "NEW NAME: " + std::string(24, kDot));
  want[6] = place(want[6], 44, "PRESS ESC TO KEEP OLD ENTRY");
  want[7] = place(want[7], 44, "OR RETURN TO ENTER NEW ENTRY");
  EXPECT_EQ(rows(17, 25), want);
  EXPECT_TRUE(bright(19, 44) && bright(19, 53) && !bright(19, 54));  // "OLD NAME: "
  EXPECT_TRUE(bright(21, 44) && bright(21, 52) && !bright(21, 53));  // "NEW NAME:"
  EXPECT_TRUE(bright(23, 50) && bright(23, 53) && !bright(23, 54));  // "ESC "
  EXPECT_TRUE(bright(24, 47) && bright(24, 53) && !bright(24, 54));  // "RETURN "
  // "NEW NAME: " takes columns 44 to 53, so the 24 cells of the field are 54 to 77 and column 78
  // must be black again.
  EXPECT_EQ(con.screen().at(21, 54).bg, colour::LightGrey);
  EXPECT_EQ(con.screen().at(21, 77).bg, colour::LightGrey);
  EXPECT_EQ(con.screen().at(21, 78).bg, colour::Black);
}

TEST_F(NameClearTest, ProgramNameTakesTheTypedTextAndRedrawsRowTwo) {
  struct Case {
    const char* name;
    std::string keys;  // after Y at ARE YOU SURE
    std::string result;
    int bells;
  } cases[] = {
      {"ReturnOnEmptyFieldGivesEmptyName", "\r", "", 0},
      {"EscapeKeepsOldName", "ab\x1b", "A long old program name", 0},
      {"NewName", "My App\r", "My App", 0},
      {"BlanksAndLowerCaseKept", " word processor \r", " word processor ", 0},
      {"TwentyFourCharacters", "abcdefghijklmnopqrstuvwx\r", "abcdefghijklmnopqrstuvwx", 0},
      {"TwentyFifthCharacterRefused", "abcdefghijklmnopqrstuvwxy\r", "abcdefghijklmnopqrstuvwx", 1},
      {"DoubleQuoteRefused", "\"Quoted\"\r", "Quoted", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    st.tpl.programName = "A long old program name";
    drawDataScreen(st.ui, st.tpl);
    // Cleared after the set-up, so that both count what this one command does.
    con.bells = 0;
    con.atPause.clear();
    con.type("y").type(c.keys);
    programNameCommand(st.ui, st.tpl);
    EXPECT_EQ(con.pending(), 0u);
    EXPECT_EQ(st.tpl.programName, c.result);
    // Comparing the whole row also catches letters left over from the 23-character old name when
    // the new one is shorter or empty.
    EXPECT_EQ(row(2), nameRow(c.result));
    for (int col = 16; col <= 40; ++col) EXPECT_EQ(con.screen().at(2, col).fg, colour::LightGrey) << "col " << col;
    EXPECT_EQ(rows(17, 25), kBlankLowerArea);
    EXPECT_EQ(con.bells, c.bells);
    ASSERT_EQ(con.atPause.size(), static_cast<std::size_t>(c.bells));
    // One pause is expected per refused overlong key, so this loop has nothing to check in the
    // cases without a bell.
    for (const Screen& shown : con.atPause)
      EXPECT_EQ(shown.text(22, 41, 40), "\xBA  TOO LONG !!" + std::string(25, ' ') + "\xBA");
  }
}

// A template at 20 characters per inch with long legends and a name.
void fillTwentyCpi(TemplateData& t) {
  t.printSizeCode = 1;
  t.oddMax = 13;
  t.evenMax = 8;
  t.programName = "Spreadsheet";
  // Legends count from 1, and both texts fill their limits exactly: 13 characters on odd keys, 8
  // on even ones.
  for (int i = 1; i <= 40; ++i) t.legend[static_cast<std::size_t>(i)] = i % 2 ? "Thirteen long" : "Eight ch";
}

TEST_F(NameClearTest, ClearMemoryResetsTheTemplateAndTheDataScreen) {
  // Taken before anything is changed, while the screen still shows what ready(2) drew in SetUp.
  const std::vector<std::string> fresh = rows(1, 16);
  TemplateData reset;
  templateReset(reset);

  struct Case {
    const char* name;
    void (*op)(Ui&, TemplateData&);
  } cases[] = {{"ClearMemoryCommand", clearMemoryCommand}, {"ClearingStepAfterStore", clearingStep}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    fillTwentyCpi(st.tpl);
    drawDataScreen(st.ui, st.tpl);
    // The clearing step asks no question; a "y" queued for it would stay unread and fail the
    // pending check.
    if (c.op == clearMemoryCommand) {
      con.type("y");
    } else {
      leftBox(st.ui);  // what the store command leaves behind
      writeAt(st.ui, 20, 11, "*** STORE DATA ***");
    }
    c.op(st.ui, st.tpl);
    EXPECT_EQ(con.pending(), 0u);
    EXPECT_EQ(st.tpl, reset);
    // The limits are also checked as plain numbers, because reset comes from templateReset itself
    // and would share a mistake made there.
    EXPECT_EQ(st.tpl.oddMax, 11);
    EXPECT_EQ(st.tpl.evenMax, 7);
    EXPECT_EQ(rows(1, 16), fresh);
    EXPECT_EQ(rows(17, 25), kBlankLowerArea);
  }
}

TEST_F(NameClearTest, NoAtAreYouSureChangesNothing) {
  struct Case {
    const char* name;
    void (*op)(Ui&, TemplateData&);
  } cases[] = {{"ProgramName", programNameCommand}, {"ClearMemory", clearMemoryCommand}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready(2);
    fillTwentyCpi(st.tpl);
    drawDataScreen(st.ui, st.tpl);
    const TemplateData before = st.tpl;
    const std::vector<std::string> dataScreen = rows(1, 16);
    con.type("n");
    // The exception leaves the command, yet the question must already be gone from the lower area
    // by then.
    EXPECT_THROW(c.op(st.ui, st.tpl), Abandon);
    EXPECT_EQ(st.tpl, before);
    EXPECT_EQ(rows(1, 16), dataScreen);
    EXPECT_EQ(rows(17, 25), kBlankLowerArea);
  }
}

}  // namespace
}  // namespace ks::test
