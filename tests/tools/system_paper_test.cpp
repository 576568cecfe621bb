/*
 * Checks how the paper size and the printable margins of a page are settled. Paper names and whole
 * millimetres are first turned into a Paper; choosePaper then ranks the sources and combines the
 * margins, and withPaperSettled does the same for print options that carry a printer's sheets.
 * Those tests pass their settings in by hand. The last one reads real settings through
 * systemPaperSetting, so it has to arrange environment variables, a configuration file and an
 * installed locale first.
 */
#include "keystrip_print/system_paper.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "keystrip_print/run.h"
#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::tool {
namespace {

using test::ScopedEnv;

// PostScript points per millimetre. Margins are written in millimetres in the tables but come back
// in points: 5 mm is about 14.17.
constexpr double kMm = 72 / 25.4;

// Case is ignored on the way in, and the name that comes back is the lower-case one. The name
// shown to people is separate: "a4" is shown as "A4", while "letter" stays as it is.
TEST(Papers, TheNamesLibpaperKnowsInAnyCaseWithTheirSizes) {
  struct Case {
    const char* asked;
    const char* name;
    double widthInches, heightInches;
    bool metric;
    const char* shown;
  };
  const Case cases[] = {
      {"a4", "a4", 210 / 25.4, 297 / 25.4, true, "A4"},
      {"A4", "a4", 210 / 25.4, 297 / 25.4, true, "A4"},
      {"Letter", "letter", 8.5, 11, false, "letter"},
      {"legal", "legal", 8.5, 14, false, "legal"},
      {"a5", "a5", 148 / 25.4, 210 / 25.4, true, "A5"},
      {"b5", "b5", 176 / 25.4, 250 / 25.4, true, "B5"},
      {"executive", "executive", 7.25, 10.5, false, "executive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::optional<Paper> p = paperNamed(c.asked);
    // Stops the test here on an empty result, because the lines below dereference it.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, c.name);
    EXPECT_DOUBLE_EQ(p->widthInches, c.widthInches);
    EXPECT_DOUBLE_EQ(p->heightInches, c.heightInches);
    EXPECT_EQ(p->metric, c.metric);
    EXPECT_EQ(shownPaperName(*p), c.shown);
  }
  // The whole string has to match: an empty name or a trailing space finds no paper.
  for (const char* unknown : {"", "a99", "foolscap-ish", "a4 "}) EXPECT_FALSE(paperNamed(unknown)) << unknown;
  // A4 and letter as the pages have always had them, to the last digit.
  EXPECT_EQ(paperNamed("a4"), Paper::A4);
  EXPECT_EQ(paperNamed("letter"), Paper::Letter);
}

// A size that matches a known paper takes that paper's exact inches, not the rounded millimetres:
// 216 / 25.4 would give 8.504 instead of 8.5. A size with no match is named after its millimetres
// and divided by 25.4.
TEST(Papers, TheLocalesMillimetresFindTheirPaper) {
  struct Case {
    int widthMm, heightMm;
    const char* name;
    double widthInches, heightInches;
  };
  const Case cases[] = {
      {210, 297, "a4", 210 / 25.4, 297 / 25.4},
      // glibc's letter: 8.5 x 11 inches rounded to 216 x 279 mm.
      {216, 279, "letter", 8.5, 11},
      {200, 300, "200x300mm", 200 / 25.4, 300 / 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paper p = paperOfMillimetres(c.widthMm, c.heightMm);
    EXPECT_EQ(p.name, c.name);
    EXPECT_DOUBLE_EQ(p.widthInches, c.widthInches);
    EXPECT_DOUBLE_EQ(p.heightInches, c.heightInches);
  }
}

TEST(PaperChoice, AskedThenTheDestinationsThenTheSystemsThenTheLocalesThenA4) {
  // The locale here says A4 while the configured name says letter, so a result of "letter" shows
  // that the configured name wins.
  const SystemPaperSetting letterSystem{"letter", "/etc/papersize", std::pair{210, 297}};
  const SystemPaperSetting localeOnly{"", "", std::pair{216, 279}};
  const SystemPaperSetting nothing{"", "", std::nullopt};
  // The locale here is letter size, yet A4 is expected: an unknown configured name does not fall
  // through to the locale.
  const SystemPaperSetting unknown{"quarto-ish", "PAPERSIZE", std::pair{216, 279}};
  // 215.9 x 355.6 mm is 8.5 x 14 inches, so this default sheet has to come back under the name
  // "legal".
  const Destination legalPrinter{{215.9, 355.6, std::nullopt}, {}};
  struct Case {
    const char* name;
    std::optional<Paper> given;
    std::optional<Destination> destination;
    SystemPaperSetting system;
    const char* want;
    const char* note;
  };
  const Case cases[] = {
      {"--paper over everything", Paper::A4, legalPrinter, letterSystem, "a4", ""},
      {"the destination's default sheet when printing", {}, legalPrinter, letterSystem, "legal", ""},
      {"libpaper's setting", {}, {}, letterSystem, "letter", ""},
      {"the locale when libpaper has none", {}, {}, localeOnly, "letter", ""},
      {"A4 when nothing says", {}, {}, nothing, "a4", ""},
      {"A4, said once, for a name libpaper does not know",
       {},
       {},
       unknown,
       "a4",
       "the system's paper size 'quarto-ish' (PAPERSIZE) is not one libpaper knows; the pages are A4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaperChoice choice = choosePaper(c.given, std::nullopt, c.destination, c.system);
    EXPECT_EQ(choice.paper.name, c.want);
    // Compared in every case, so the empty notes prove that the ordinary choices are made
    // silently.
    EXPECT_EQ(choice.note, c.note);
  }
}

// Each side is settled on its own as the larger of the margin asked and the destination's. With 4
// mm asked against 3, 3, 4.2 and 12.7, the result is 4, 4, 4.2 and 12.7. When the paper asked is
// not the default sheet, the margins come from the matching entry in the destination's list.
TEST(PaperChoice, FiveMillimetresClearOrTheMarginAskedOrTheDestinationsOwn) {
  const SystemPaperSetting a4System{"a4", "/etc/papersize", std::nullopt};
  DestinationSheet a4Sheet{210, 297, SheetMargins{3, 3, 4.2, 12.7}};
  DestinationSheet silent{210, 297, std::nullopt};
  DestinationSheet letterSheet{215.9, 279.4, SheetMargins{6.35, 6.35, 6.35, 6.35}};
  struct Case {
    const char* name;
    std::optional<double> marginMm;
    std::optional<Destination> destination;
    std::optional<Paper> given;
    SheetMargins wantMm;
  };
  const Case cases[] = {
      {"5 mm by default", {}, {}, {}, {5, 5, 5, 5}},
      {"--margin=0", 0.0, {}, {}, {0, 0, 0, 0}},
      {"--margin=25", 25.0, {}, {}, {25, 25, 25, 25}},
      {"the destination's own", {}, Destination{a4Sheet, {a4Sheet}}, {}, {3, 3, 4.2, 12.7}},
      {"never less than the destination's", 4.0, Destination{a4Sheet, {a4Sheet}}, {}, {4, 4, 4.2, 12.7}},
      {"5 mm when the destination does not say", {}, Destination{silent, {silent}}, {}, {5, 5, 5, 5}},
      {"the destination's sheet of the paper asked",
       {},
       Destination{a4Sheet, {a4Sheet, letterSheet}},
       Paper::Letter,
       {6.35, 6.35, 6.35, 6.35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaperChoice choice = choosePaper(c.given, c.marginMm, c.destination, a4System);
    EXPECT_NEAR(choice.printable.left, c.wantMm.left * kMm, 1e-9);
    EXPECT_NEAR(choice.printable.right, c.wantMm.right * kMm, 1e-9);
    EXPECT_NEAR(choice.printable.top, c.wantMm.top * kMm, 1e-9);
    EXPECT_NEAR(choice.printable.bottom, c.wantMm.bottom * kMm, 1e-9);
  }
}

// While printing, the printer's sheet and its margins settle the pages, with --margin as
// the least; a page without a printer takes the system's paper.
TEST(PaperChoice, WhilePrintingThePrintersSheetAndItsMarginsSettleThePages) {
  // PrinterMedia takes 4.2 and 12.7 before the two 3s, while SheetMargins takes the 3s first, so
  // margins cannot be copied from one initializer to the other in the same order.
  const PrinterMedia a4{"iso_a4_210x297mm", 210, 297, 4.2, 12.7, 3, 3, true};
  const PrinterMedia letter{"na_letter_8.5x11in", 215.9, 279.4, 6.35, 6.35, 6.35, 6.35, true};
  struct Case {
    const char* name;
    std::optional<double> marginMm;
    PrinterMedia sheet;
    Paper paper;
    SheetMargins wantMm;
  };
  const Case cases[] = {
      {"A4 within the printer's own edges", {}, a4, Paper::A4, {3, 3, 4.2, 12.7}},
      {"never nearer than --margin", 5.0, a4, Paper::A4, {5, 5, 5, 12.7}},
      {"letter within its own", {}, letter, Paper::Letter, {6.35, 6.35, 6.35, 6.35}},
  };
  // Shared by all cases and checked once after the loop, so a message from any of them fails the
  // test.
  std::ostringstream err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintOptions o;
    o.format = Format::Pdf;
    o.templateFiles = {"KEYS.TPL"};
    o.paper = c.paper;
    o.marginMm = c.marginMm;
    o.printerSheet = c.sheet;
    o.printerSheets = {a4, letter};
    const PrintOptions settled = withPaperSettled(o, err);
    EXPECT_EQ(settled.page.paper, c.paper);
    EXPECT_NEAR(settled.page.printable.left, c.wantMm.left * kMm, 1e-9);
    EXPECT_NEAR(settled.page.printable.right, c.wantMm.right * kMm, 1e-9);
    EXPECT_NEAR(settled.page.printable.top, c.wantMm.top * kMm, 1e-9);
    EXPECT_NEAR(settled.page.printable.bottom, c.wantMm.bottom * kMm, 1e-9);
  }
  EXPECT_EQ(err.str(), "");
}

TEST(SystemPaper, PapersizeThenTheConfigurationFileThenTheLocale) {
  test::TempDir dir;
  const std::filesystem::path conf = dir.path() / "papersize";
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // anything reads it. Its first line also checks that a comment is skipped.
  std::ofstream(conf) << "# the paper of this machine\nletter\n";
  // Never created, so PAPERCONF can point to a file that does not exist.
  const std::string missing = (dir.path() / "none").string();
  struct Case {
    const char* name;
    const char* papersize;  // null: unset
    std::string paperconf;
    const char* lcPaper;
    std::string wantConfigured;
    std::string wantBy;
    std::optional<std::pair<int, int>> wantLocale;
  };
  const Case cases[] = {
      {"PAPERSIZE", "a5", missing, "C", "a5", "PAPERSIZE", std::pair{210, 297}},
      {"the file PAPERCONF names", nullptr, conf.string(), "C", "letter", conf.string(), std::pair{210, 297}},
      // libpaper takes an empty PAPERSIZE for its answer, which names no paper.
      {"an empty PAPERSIZE says none", "", conf.string(), "en_US.UTF-8", "", "", std::pair{216, 279}},
      {"no file: the locale", nullptr, missing, "en_US.UTF-8", "", "", std::pair{216, 279}},
  };
  // LC_ALL overrides LC_PAPER, so it must stay unset throughout or the locale set by each case
  // would have no effect.
  ScopedEnv lcAll("LC_ALL", nullptr);
  // Opened only to find out whether the locale is installed; without it the cases that expect 216
  // x 279 could not pass.
  const locale_t letterLocale = newlocale(LC_PAPER_MASK, "en_US.UTF-8", nullptr);
  ASSERT_NE(letterLocale, nullptr)
      << "the locale en_US.UTF-8 is missing: ./test makes it with localedef -i en_US -f UTF-8 en_US.UTF-8";
  freelocale(letterLocale);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These need names: an unnamed object would be destroyed at its own semicolon, before the
    // settings are read below.
    ScopedEnv papersize("PAPERSIZE", c.papersize);
    ScopedEnv paperconf("PAPERCONF", c.paperconf.c_str());
    ScopedEnv lcPaper("LC_PAPER", c.lcPaper);
    const SystemPaperSetting s = systemPaperSetting();
    EXPECT_EQ(s.configured, c.wantConfigured);
    EXPECT_EQ(s.configuredBy, c.wantBy);
    // The locale's size is reported even when a paper is configured, as in the first case with
    // both "a5" and 210 x 297; ranking them is left to choosePaper.
    EXPECT_EQ(s.localeMm, c.wantLocale);
  }
}

}  // namespace
}  // namespace ks::tool
