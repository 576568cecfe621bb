/*
 * Runs command P, which asks for the printer's control codes, and checks the table in st.codes,
 * the SETUP.PRT it saves and the screens on the way. The questions come in a fixed order:
 * confirmation, line spacing, then 15, 17 and 20 CPI, which fill entries 3, 1 and 2. A yes to a
 * pitch asks for five lines of decimal codes; a no to 20 CPI leads to one more question. Tests
 * queue the whole script with keys and line before calling run, and use the positions these return
 * to look up screens in seen.
 */
#include "commands/printer_driver_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/fixture.h"
#include "support/printers.h"
#include "ui/kit.h"

namespace ks::test {
namespace {

// The shipped SETUP.PRT as lines (without their CR LF), and back.
std::vector<std::string> shippedLines() {
  std::vector<std::string> lines;
  std::string file = shippedFile("SETUP.PRT");
  // The last line must end in CR LF as well, because each step moves on from the pair it finds.
  for (std::size_t pos = 0; pos < file.size();) {
    std::size_t end = file.find("\r\n", pos);
    lines.push_back(file.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class DriverSettingsTest : public ProgramTest {
 protected:
  // The shipped table at 1/72 inch with every pitch unavailable, in memory and on disk:
  // what N to every question leaves.
  void expectAllUnavailableSaved() {
    // Declining a pitch changes its mode alone; the strings stay as shipped, in memory and in the
    // file.
    PrinterCodes want = shipped;
    want.lineSpacing = 72;
    for (int e = 1; e <= 3; ++e) want.entry[static_cast<std::size_t>(e)].mode = -1;
    EXPECT_EQ(st.codes, want);
    std::vector<std::string> lines = shippedLines();
    lines[4] = lines[8] = lines[12] = "-1";
    EXPECT_EQ(savedFile(), joinLines(lines));
  }
  void SetUp() override {
    ready();
    dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
    shipped = st.codes;
    dataScreen = rows(1, 16);
    con.beforeKey = [this](const Screen& s) { seen.push_back(s); };
  }
  // Queues keys and returns the index of the screen seen at the first of them.
  std::size_t keys(std::string_view k) {
    // The count of waiting keys is the index of the next one, as long as nothing has been read
    // yet; keys queued after run has started would break this.
    std::size_t at = con.pending();
    con.type(k);
    return at;
  }
  std::size_t line(std::string_view text) {
    std::size_t at = keys(text);
    con.press(kEnter);
    return at;
  }
  std::string savedFile() const { return dir.read("SETUP.PRT"); }

  PrinterCodes shipped;
  std::vector<std::string> dataScreen;
  std::vector<Screen> seen;
};

TEST_F(DriverSettingsTest, NoEverywhereKeepsTheStringsAndMarksEveryPitchUnavailable) {
  writeAt(st.ui, 2, 20, "SCRIBBLE");
  keys("y");
  // Keys that the questions ignore.
  con.press({Key::ch('3'), Key::ch('0'), kEscape, kUp, fkey(1)});
  keys("2");
  con.press({kEnter, Key::ch('x')});
  // Three answers for the pitches and a fourth for the question that follows a no at 20 CPI.
  keys("nnnn");
  ASSERT_EQ(run(command('P')), Outcome::Returned);
  EXPECT_EQ(con.pending(), 0u);

  expectAllUnavailableSaved();
  EXPECT_EQ(st.recovery.context(), ErrorContext::Settings);

  // The data screen is drawn again (the scribble is gone) and the lower area is left
  // blank for the menu.
  EXPECT_EQ(rows(1, 16), dataScreen);
  for (int r = 17; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
}

TEST_F(DriverSettingsTest, IbmAnswerCopiesTheSeventeenStringsIntoTwenty) {
  // Spacing 1/48, then yes to 15 CPI.
  keys("y1y");
  line("27 103");
  line("27 51 2 0");  // a code 0: saved in the hex form
  line("27 80");
  line("27 50");
  line("12");
  // No to 17 and 20 CPI, then yes to the question that copies the 17 CPI strings.
  keys("nny");
  ASSERT_EQ(run(command('P')), Outcome::Returned);

  PrinterCodes want = shipped;
  want.lineSpacing = 48;
  want.entry[3] = {bytes({27, 103, 27, 51, 2, 0}), bytes({27, 80, 27, 50, 12}), bytes({27, 80, 27, 50}), 4};
  want.entry[1].mode = -1;
  // Entry 1's strings as they were before the command; entry 2 keeps its reset string.
  want.entry[2] = {shipped.entry[1].start, shipped.entry[1].end, shipped.entry[2].reset, 2};
  EXPECT_EQ(st.codes, want);

  std::vector<std::string> lines = shippedLines();
  lines[0] = "48";
  lines[4] = "-1";
  lines[5] = lines[1];
  lines[6] = lines[2];
  lines[8] = "2";
  // Two hex digits for each code: 27 is 1B, 103 is 67, 51 is 33, and the closing 0 is 00.
  lines[9] = "&H1B671B330200";
  // The literal is split because a 2 directly after \x1B would be read as part of the hex escape.
  lines[10] =
      "\"\x1BP\x1B"
      "2\x0C\"";
  lines[11] =
      "\"\x1BP\x1B"
      "2\"";
  lines[12] = "4";
  EXPECT_EQ(savedFile(), joinLines(lines));
}

TEST_F(DriverSettingsTest, EmptyLinesGiveEmptyStrings) {
  // Here 20 CPI is accepted, so no fourth question follows and the mode becomes 3, not the 2 that
  // copying gives.
  keys("y2nny");
  for (int i = 0; i < 5; ++i) line("");
  ASSERT_EQ(run(command('P')), Outcome::Returned);
  PrinterCodes want = shipped;
  want.lineSpacing = 72;
  want.entry[3].mode = -1;
  want.entry[1].mode = -1;
  want.entry[2] = {"", "", "", 3};
  EXPECT_EQ(st.codes, want);
  std::vector<std::string> lines = shippedLines();
  lines[4] = lines[12] = "-1";
  // An empty string is saved as a pair of quotes, which keeps the four lines of the entry in
  // place.
  lines[5] = lines[6] = lines[7] = "\"\"";
  lines[8] = "3";
  EXPECT_EQ(savedFile(), joinLines(lines));
}

TEST_F(DriverSettingsTest, ScreensOfEveryQuestionAndStep) {
  const std::size_t opening = keys("y");
  const std::size_t spacing = keys("2");
  const std::size_t section1 = keys("y");
  // Index 3, after y, 2 and y. The six characters of "27 103" and Enter make step2 index 10. Each
  // index points to the first key of a line, so the prompt is seen before anything is typed.
  const std::size_t step1 = line("27 103");
  const std::size_t step2 = line("27 65 1");
  const std::size_t step3 = line("27 80");
  const std::size_t step4 = line("27 50");
  const std::size_t step5 = line("12");
  const std::size_t section2 = keys("y");
  // These are the shipped 17 CPI codes: start becomes 15 27 65 1, end 18 27 50 12 and reset 18 27
  // 50. The final comparison with the shipped table depends on that.
  for (const char* codes : {"15", "27 65 1", "18", "27 50", "12"}) line(codes);
  const std::size_t section3 = keys("y");
  const std::size_t section3step1 = line("27 77 15");
  for (const char* codes : {"27 65 1", "27 80 18", "27 50", "12"}) line(codes);
  ASSERT_EQ(run(command('P')), Outcome::Returned);
  EXPECT_TRUE(con.pauses.empty());

  EXPECT_EQ(
      panel(seen[opening], 1),
      boxRows(1, {{20, 3, "*** SET PRINTER DRIVER SETTINGS ***"}, {22, 14, "ARE YOU SURE"}, {23, 16, "(Y or N)"}}));
  EXPECT_EQ(panel(seen[spacing], 1), boxRows(1, {{19, 4, "DO YOU WANT: 1) 1/48 SPACING"},
                                                 {20, 17, "2) 1/72 SPACING"},
                                                 {22, 4, "PICK A NUMBER (1-2)"}}));
  const Screen& sp = seen[spacing];
  auto bright = [](const Screen& s, int r, int c) { return s.at(r, c).fg == colour::BrightWhite; };
  EXPECT_FALSE(bright(sp, 19, 16));
  // The highlight covers a whole choice, columns 17 to 31 on row 19, but in the (1-2) prompt it
  // leaves out the brackets at 18 and 22.
  EXPECT_TRUE(bright(sp, 19, 17) && bright(sp, 19, 31) && bright(sp, 20, 17) && bright(sp, 22, 19));
  EXPECT_FALSE(bright(sp, 19, 32) || bright(sp, 22, 18) || bright(sp, 22, 22));

  const std::vector<std::string> question15 = boxRows(
      1, {{20, 4, "DOES YOUR PRINTER HAVE A CONTROL"}, {21, 4, "CODE SETTING FOR 15 CPI?"}, {22, 15, "(Y or N)"}});
  EXPECT_EQ(panel(seen[section1], 1), question15);
  EXPECT_EQ(panel(seen[section1], 41), blankPanel());
  EXPECT_TRUE(bright(seen[section1], 22, 16) && bright(seen[section1], 22, 21));
  EXPECT_EQ(panel(seen[section2], 1), boxRows(1, {{20, 4, "DOES YOUR PRINTER HAVE A CONTROL"},
                                                  {21, 4, "CODE SETTING FOR 17 CPI?"},
                                                  {22, 15, "(Y or N)"}}));
  EXPECT_EQ(panel(seen[section2], 41), blankPanel());
  EXPECT_EQ(panel(seen[section3], 1), boxRows(1, {{20, 4, "DOES YOUR PRINTER HAVE A CONTROL"},
                                                  {21, 4, "CODE SETTING FOR 20 CPI?"},
                                                  {22, 15, "(Y or N)"}}));

  const std::string enter = "ENTER COMMAND STRING FOR", decimal = "(DECIMAL FORM, SEPARATE BY SPACES)",
                    noSpace = "(NO SPACE AT END)";
  // The 72 in step 2 comes from the spacing picked earlier. Step 3 has one more line of text, so
  // its prompt stands on row 24 instead of 23.
  const struct {
    std::size_t at;
    Placed texts;
  } steps[] = {
      {step1,
       {{19, 44, enter}, {20, 44, "SELECTING 15 CPI MODE"}, {21, 44, decimal}, {22, 44, noSpace}, {23, 44, "? "}}},
      {step2,
       {{19, 44, enter}, {20, 44, "SETTING 1/ 72  SPACING"}, {21, 44, decimal}, {22, 44, noSpace}, {23, 44, "? "}}},
      {step3,
       {{19, 44, enter},
        {20, 44, "CANCELLING 15 CPI MODE OR"},
        {21, 44, "RETURNING TO ORIGINAL CPI"},
        {22, 44, decimal},
        {23, 44, noSpace},
        {24, 44, "? "}}},
      {step4, {{19, 44, enter}, {20, 44, "SETTING 1/6 SPACING"}, {21, 44, decimal}, {22, 44, noSpace}, {23, 44, "? "}}},
      {step5,
       {{19, 44, enter}, {20, 44, "PAPER ADVANCE TO NEXT PAGE"}, {21, 44, decimal}, {22, 44, noSpace}, {23, 44, "? "}}},
      {section3step1,
       {{19, 44, enter}, {20, 44, "SELECTING 20 CPI MODE"}, {21, 44, decimal}, {22, 44, noSpace}, {23, 44, "? "}}},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(panel(seen[step.at], 41), boxRows(41, step.texts)) << step.at;
    EXPECT_EQ(panel(seen[step.at], 1), blankPanel()) << step.at;
  }

  // Each section's codes went to its own entry.
  EXPECT_EQ(st.codes, shipped);
  EXPECT_EQ(savedFile(), shippedFile("SETUP.PRT"));
  for (int r = 17; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
}

TEST_F(DriverSettingsTest, ALineThatIsNotBytesIsAskedAgain) {
  keys("y2y");
  // 300 does not fit in a byte, so the same step is asked again.
  line("300");
  const std::size_t again = line("27 15");
  // A negative number and a comma are refused in step 2; the 1 is then accepted, which makes the
  // start string 27 15 1.
  line("-1 5");
  line("27,2");
  line("1");
  const std::size_t step3 = line("27 80");
  line("");
  line("");
  keys("nnn");
  ASSERT_EQ(run(command('P')), Outcome::Returned);
  EXPECT_EQ(seen[again].text(24, 44, 35), row80("Redo from start").substr(0, 35));
  // The comparison runs over 35 columns, so it also shows that the refused 300 has been wiped from
  // the prompt.
  EXPECT_EQ(seen[again].text(23, 44, 35), row80("? ").substr(0, 35));
  EXPECT_EQ(st.codes.entry[3].start, bytes({27, 15, 1}));
  // Step 3 prompts on the row where the notice stood, so nothing of "Redo from start" may remain
  // there.
  EXPECT_EQ(seen[step3].text(24, 44, 35), row80("? ").substr(0, 35));
  EXPECT_EQ(st.codes.entry[3].end, bytes({27, 80}));
  EXPECT_EQ(st.codes.entry[3].reset, bytes({27, 80}));
}

TEST_F(DriverSettingsTest, FailedSaveKeepsTheNewTableAndYSavesAgain) {
  // A directory under the file's name makes the save fail.
  std::filesystem::remove(dir.path() / "SETUP.PRT");
  std::filesystem::create_directory(dir.path() / "SETUP.PRT");
  keys("y2nnnn");
  const std::size_t retry = keys("y");
  // Replaces the hook from SetUp, so it has to record the screens itself. The directory goes away
  // just as the Y is taken, and the second save can then succeed.
  con.beforeKey = [&](const Screen& s) {
    seen.push_back(s);
    if (seen.size() == retry + 1) std::filesystem::remove(dir.path() / "SETUP.PRT");
  };
  ASSERT_EQ(run(command('P')), Outcome::Returned);
  EXPECT_EQ(seen[retry].text(18, 4, 27), "A DRIVE ERROR HAS RESULTED,");
  // No answers were queued after the Y, so the saved table must be the one built before the
  // failure.
  expectAllUnavailableSaved();
}

TEST_F(DriverSettingsTest, NoAtTheConfirmationChangesNothing) {
  keys("n");
  ASSERT_EQ(run(command('P')), Outcome::Abandoned);
  EXPECT_EQ(st.codes, shipped);
  EXPECT_EQ(savedFile(), shippedFile("SETUP.PRT"));
}

}  // namespace
}  // namespace ks::test
