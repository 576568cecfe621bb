#include "core/printer_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "core/record.h"
#include "support/fixture.h"
#include "support/printers.h"

namespace ks::test {
namespace {

PrinterCodes shippedCodes() {
  PrinterCodes t;
  t.lineSpacing = 72;
  t.entry[1] = {bytes({15, 27, 65, 1}), bytes({18, 27, 50, 12}), bytes({18, 27, 50}), 1};
  t.entry[2] = {bytes({27, 77, 15, 27, 65, 1}), bytes({27, 80, 18, 27, 50, 12}), bytes({27, 80, 18, 27, 50}), 3};
  t.entry[3] = {bytes({27, 103, 27, 65, 1}), bytes({27, 80, 27, 50, 12}), bytes({27, 80, 27, 50}), 4};
  return t;
}

PrinterCodes roundTrip(const PrinterCodes& t) {
  const std::optional<PrinterCodes> back = parsePrinterCodes(formatPrinterCodes(t));
  EXPECT_TRUE(back);
  return back.value_or(PrinterCodes{});
}

TEST(PrinterCodes, ShippedFileHoldsTheCodesOfTheReadme) {
  const std::string file = shippedFile("SETUP.PRT");
  const std::optional<PrinterCodes> t = parsePrinterCodes(file);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, shippedCodes());
  // Nothing in it needs the hex form: writing it again gives the same bytes.
  EXPECT_EQ(formatPrinterCodes(*t), file);
}

TEST(PrinterCodes, EveryByteSurvivesASaveAndALoad) {
  for (int b = 0; b < 256; ++b) {
    PrinterCodes t = shippedCodes();
    const char c = static_cast<char>(b);
    t.entry[1].start = std::string(1, c);
    t.entry[1].end = "A" + std::string(1, c) + "B";
    t.entry[2].reset = std::string(1, c) + "\r\n";
    t.entry[3].start = "\x1B" + std::string(2, c);
    EXPECT_EQ(roundTrip(t), t) << "byte " << b;
  }
  // All 256 bytes in one string, in each of the nine places.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int e = 1; e <= 3; ++e) {
    for (int field = 0; field < 3; ++field) {
      PrinterCodes t = shippedCodes();
      PitchEntry& p = t.entry[static_cast<std::size_t>(e)];
      (field == 0 ? p.start : field == 1 ? p.end : p.reset) = all;
      EXPECT_EQ(roundTrip(t), t) << "entry " << e << " field " << field;
    }
  }
}

TEST(PrinterCodes, TablesOfEveryKindComeBackTheSame) {
  PrinterCodes empty;  // every string empty, every number 0
  PrinterCodes unavailable = shippedCodes();
  for (int e = 1; e <= 3; ++e) unavailable.entry[static_cast<std::size_t>(e)].mode = -1;
  PrinterCodes resetEndsInLineEnds = shippedCodes();
  resetEndsInLineEnds.entry[1].reset = bytes({18, 13});
  resetEndsInLineEnds.entry[2].reset = bytes({18, 10});
  resetEndsInLineEnds.entry[3].reset = bytes({13, 10, 13, 10});
  PrinterCodes elite = shippedCodes();
  elite.lineSpacing = 48;
  elite.entry[2].mode = 2;
  PrinterCodes oddNumbers = shippedCodes();
  oddNumbers.lineSpacing = 60.25;            // loaded unchanged from a hand-edited file
  oddNumbers.entry[1].mode = toSingle(0.1);  // numbers are held in single precision
  for (const PrinterCodes* t : {&empty, &unavailable, &resetEndsInLineEnds, &elite, &oddNumbers})
    EXPECT_EQ(roundTrip(*t), *t);

  EXPECT_EQ(formatPrinterCodes(empty),
            "0\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n");
  EXPECT_EQ(formatPrinterCodes(unavailable).substr(0, 4), "72\r\n");
  EXPECT_NE(formatPrinterCodes(unavailable).find("\"\r\n-1\r\n"), std::string::npos);
}

TEST(PrinterCodes, HexFormOnlyForStringsTheQuotesCannotCarry) {
  PrinterCodes t = shippedCodes();
  t.entry[1].start = bytes({27, 0});
  t.entry[1].end = bytes({26});
  t.entry[1].reset = "A\"B";
  t.entry[2].start = bytes({255, 13, 10, 44});  // plain: line ends and commas sit inside quotes
  const std::string file = formatPrinterCodes(t);
  const std::string want = "72\r\n&H1B00\r\n&H1A\r\n&H412242\r\n1\r\n\"\xFF\r\n,\"\r\n" +
                           std::string(
                               "\"\x1BP\x12\x1B"
                               "2\x0C\"\r\n\"\x1BP\x12\x1B"
                               "2\"\r\n3\r\n") +
                           "\"\x1Bg\x1B"
                           "A\x01\"\r\n\"\x1BP\x1B"
                           "2\x0C\"\r\n\"\x1BP\x1B"
                           "2\"\r\n4\r\n";
  EXPECT_EQ(file, want);
}

// A file in the plain form (every string quoted) reads as the plain reader reads it, also
// where a string looks like the hex form; an unquoted item that is not exactly the hex
// form stays an ordinary text.
TEST(PrinterCodes, PlainFilesReadUnchanged) {
  std::string carried;
  for (int b = 1; b < 256; ++b)
    if (b != 26 && b != 34) carried += static_cast<char>(b);
  const std::string quotedStrings[9] = {
      "&H41", "&H", "  leading blanks", "", "\r\n,\r\n", carried, "trailing blanks  ", "&h1b0f", "\x1B@"};
  RecordWriter w;
  w.number(48).endRecord();
  for (int i = 0; i < 9; ++i) {
    w.text(quotedStrings[i]).endRecord();
    if (i % 3 == 2) w.number(i == 5 ? -1 : 4).endRecord();
  }
  PrinterCodes t;
  {
    const std::optional<PrinterCodes> read = parsePrinterCodes(w.bytes());
    ASSERT_TRUE(read);
    t = *read;
  }
  EXPECT_EQ(t.lineSpacing, 48);
  for (int i = 0; i < 9; ++i) {
    const PitchEntry& p = t.entry[static_cast<std::size_t>(i / 3 + 1)];
    EXPECT_EQ((i % 3 == 0 ? p.start : i % 3 == 1 ? p.end : p.reset), quotedStrings[i]) << i;
  }
  EXPECT_EQ(t.entry[2].mode, -1);

  // Hand-edited unquoted items.
  const std::string handMade =
      "72\r\nESC\r\n&H\r\n&H1\r\n1\r\n&HZZ\r\n&H 41\r\n  &H41  \r\n3\r\n&h1b0F\r\n\"\"\r\n\"\"\r\n4\r\n";
  {
    const std::optional<PrinterCodes> read = parsePrinterCodes(handMade);
    ASSERT_TRUE(read);
    t = *read;
  }
  EXPECT_EQ(t.entry[1], (PitchEntry{"ESC", "&H", "&H1", 1}));
  EXPECT_EQ(t.entry[2], (PitchEntry{"&HZZ", "&H 41", "A", 3}));
  EXPECT_EQ(t.entry[3], (PitchEntry{bytes({27, 15}), "", "", 4}));
}

TEST(PrinterCodes, ShortFilesAreRefused) {
  const std::string file = shippedFile("SETUP.PRT");
  const std::size_t line13 = file.rfind("4\r\n");
  EXPECT_FALSE(parsePrinterCodes(file.substr(0, line13)));
  EXPECT_FALSE(parsePrinterCodes(file.substr(0, line13) + "\x1A" + "4\r\n"));
  EXPECT_FALSE(parsePrinterCodes(""));
}

// The 20 per inch size prints with the printer set to elite at its panel only when entry 2
// says so (pitch mode 2); an unknown size code prints as 17 and never asks.
TEST(PrinterCodes, EliteAtThePanelOnlyFor20PerInchWithPitchMode2) {
  struct Case {
    int printSizeCode;
    double entry2Mode;
    bool elite;
  } cases[] = {{1, 2, true},  {1, 0, false}, {1, -1, false}, {1, 2.5, false},
               {0, 2, false}, {2, 2, false}, {7, 2, false},  {-1, 2, false}};
  for (const Case& c : cases) {
    PrinterCodes codes = shippedCodes();
    codes.entry[2].mode = c.entry2Mode;
    EXPECT_EQ(eliteAtPanel(codes, c.printSizeCode), c.elite) << c.printSizeCode << " " << c.entry2Mode;
  }
}

class SettingsStartUp : public ProgramTest {};

TEST_F(SettingsStartUp, ShortOrCutFilesEndTheProgramWithTheMessage) {
  const std::string file = shippedFile("SETUP.PRT");
  const std::size_t line13 = file.rfind("4\r\n");
  const std::string cases[] = {
      file.substr(0, line13),                       // twelve lines
      file.substr(0, 6) + "\x1A" + file.substr(6),  // cut inside the first string
      file.substr(0, line13) + "\x1A" + "4\r\n",    // cut before the last line
  };
  for (const std::string& bytes : cases) {
    dir.write("SETUP.PRT", bytes);
    dir.write("SETUP.MON", "2\r\n");
    ended.reset();
    ASSERT_EQ(runWholeProgram(), Outcome::Ended);
    EXPECT_EQ(ended->status, 1);
    EXPECT_EQ(row(1), row80("The file SETUP.PRT cannot be found in the current directory."));
  }
}

TEST_F(SettingsStartUp, HexFormIsLoadedAtStartUp) {
  PrinterCodes t = shippedCodes();
  t.entry[3].start = bytes({27, 0, 34, 26, 65});
  dir.write("SETUP.PRT", formatPrinterCodes(t));
  dir.write("SETUP.MON", "2\r\n");
  ASSERT_EQ(runWholeProgram(), Outcome::ScriptEnded);  // waiting at the main menu
  EXPECT_EQ(st.codes, t);
}

}  // namespace
}  // namespace ks::test
