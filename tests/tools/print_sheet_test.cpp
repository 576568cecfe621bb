// The sheet a print is laid out on: the paper asked for, else the printer's own, with the
// edges the printer says it cannot print on.
#include <gtest/gtest.h>

#include "keystrip_print/print_command.h"

namespace ks::tool {
namespace {

// Tests how printSheetFor picks a sheet, using a made-up printer that lists letter, A4 and legal.
// Each test passes it a printer's abilities and an asked-for paper or none, then takes a
// PrintSheet or a PrintFailure out of the outcome. The default here is a copy of the listed entry
// with the given name, so a name that matches none leaves defaultMedia as constructed.
PrinterAbilities officePrinter(const char* defaultName) {
  PrinterAbilities a;
  // A4's 3.4 mm differs from letter's 6.35 mm, so leftMm in the cases shows which entry the
  // margins came from.
  a.media = {{"na_letter_8.5x11in", 215.9, 279.4, 6.35, 6.35, 6.35, 6.35, true},
             {"iso_a4_210x297mm", 210, 297, 6.35, 6.35, 3.4, 3.4, true},
             {"na_legal_8.5x14in", 215.9, 355.6, 6.35, 6.35, 6.35, 6.35, true}};
  for (const PrinterMedia& m : a.media)
    if (m.name == defaultName) a.defaultMedia = m;
  return a;
}

TEST(PrintSheet, ThePaperAskedForElseThePrintersDefaultWithItsMargins) {
  struct Case {
    const char* printerDefault;
    std::optional<Paper> asked;
    Paper paper;
    const char* media;
    double leftMm;
    bool marginsKnown;
  };
  // The last two cases ask for the paper that is not the default, so a result taken from the
  // default would fail.
  const Case cases[] = {
      {"na_letter_8.5x11in", std::nullopt, Paper::Letter, "na_letter_8.5x11in", 6.35, true},
      {"iso_a4_210x297mm", std::nullopt, Paper::A4, "iso_a4_210x297mm", 3.4, true},
      {"na_letter_8.5x11in", Paper::A4, Paper::A4, "iso_a4_210x297mm", 3.4, true},
      {"iso_a4_210x297mm", Paper::Letter, Paper::Letter, "na_letter_8.5x11in", 6.35, true},
  };
  for (const Case& c : cases) {
    const PrinterAbilities a = officePrinter(c.printerDefault);
    const PrintOutcome<PrintSheet> got = printSheetFor(a, c.asked);
    // Stops here on a refusal, since std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<PrintSheet>(got)) << c.printerDefault;
    const PrintSheet& s = std::get<PrintSheet>(got);
    EXPECT_EQ(s.paper, c.paper) << c.printerDefault;
    EXPECT_EQ(s.media.name, c.media) << c.printerDefault;
    EXPECT_DOUBLE_EQ(s.media.leftMm, c.leftMm) << c.printerDefault;
    EXPECT_EQ(s.media.marginsKnown, c.marginsKnown) << c.printerDefault;
    EXPECT_EQ(s.sheets.size(), 3u);
  }
}

TEST(PrintSheet, APaperThePrinterDoesNotListIsAskedForAllTheSameWithoutMargins) {
  PrinterAbilities a = officePrinter("na_letter_8.5x11in");
  // Index 1 relies on the order of the list in officePrinter.
  a.media.erase(a.media.begin() + 1);  // no A4
  const PrintSheet s = std::get<PrintSheet>(printSheetFor(a, Paper::A4));
  EXPECT_EQ(s.media.name, "iso_a4_210x297mm");
  EXPECT_NEAR(s.media.widthMm, 210, 1e-9);
  EXPECT_NEAR(s.media.heightMm, 297, 1e-9);
  EXPECT_FALSE(s.media.marginsKnown);
}

TEST(PrintSheet, ADefaultPaperThisProgramDoesNotLayOutOnIsRefusedSayingWhatToGive) {
  // Legal is listed with known margins, yet is refused as a default.
  EXPECT_EQ(std::get<PrintFailure>(printSheetFor(officePrinter("na_legal_8.5x14in"), std::nullopt)).words,
            "the printer's paper is na_legal_8.5x14in; give --paper=a4 or --paper=letter");
  EXPECT_EQ(std::get<PrintFailure>(printSheetFor(PrinterAbilities{}, std::nullopt)).words,
            "the printer's paper is not known; give --paper=a4 or --paper=letter");
}

}  // namespace
}  // namespace ks::tool
