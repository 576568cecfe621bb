#include "core/printer_emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/printer_codes.h"
#include "support/golden.h"
#include "support/printed_pages.h"

namespace ks {
namespace {
using test::goldenCodes;
using test::goldenFile;
using test::pageLines;
using test::PrintedGlyph;
using test::PrintedPages;
using test::printedPages;

// Printer units are 1/1080 inch. A column is 108 at 10 characters per inch, 90 at 12, 72 at
// 15, 63 at 120/7 (condensed pica) and 54 at 20; a line is 180 at 1/6 inch. Column 1 starts
// at 270 (a quarter inch), the top-of-form line has its baseline at 540 (half an inch).
//
// A glyph as the table writes it: "A 270 540 +108" is the byte A with its cell's left edge
// at 270 and its baseline at 540 on the first sheet, the carriage moving on by 108. A sheet
// other than the first is written in front ("p1 A ..."), double width after ("x2"), and
// the pitch when it is not the advance ("/108").
std::string describe(const PrintedGlyph& g) {
  char byte[8];
  if (g.byte > 32 && g.byte < 127)
    std::snprintf(byte, sizeof byte, "%c", g.byte);
  else
    std::snprintf(byte, sizeof byte, "\\x%02x", g.byte);
  std::ostringstream s;
  if (g.page != 0) s << 'p' << g.page << ' ';
  s << byte << ' ' << g.left << ' ' << g.baseline << " +" << g.advance;
  if (g.widthScale != 1) s << " x" << g.widthScale;
  if (g.pitch * g.widthScale != g.advance) s << " /" << g.pitch;
  return s.str();
}

std::vector<std::string> describeAll(const PrintedPages& pages) {
  std::vector<std::string> out;
  for (const PrintedGlyph& g : pages.glyphs) out.push_back(describe(g));
  return out;
}

struct StreamCase {
  const char* name;
  std::string stream;
  std::vector<std::string> glyphs;
  std::size_t pages = 1;
  PrinterSetup setup = {};
};

PrinterSetup twentyFourPin() {
  PrinterSetup s;
  s.head = PrintHead::TwentyFourPin;
  return s;
}
PrinterSetup panelElite() {
  PrinterSetup s;
  s.panelPitch = 12;
  return s;
}
PrinterSetup pageLength(double inches) {
  PrinterSetup s;
  s.pageLengthInches = inches;
  return s;
}

std::string lineFeeds(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

const StreamCase kStreams[] = {
    // Characters and the carriage.
    {"Plain", "AB", {"A 270 540 +108", "B 378 540 +108"}},
    {"BlankLeavesNoGlyph", "A B", {"A 270 540 +108", "B 486 540 +108"}},
    {"CarriageReturn", "AB\rC", {"A 270 540 +108", "B 378 540 +108", "C 270 540 +108"}},
    {"LineFeedReturnsTheCarriageToo", "AB\nC", {"A 270 540 +108", "B 378 540 +108", "C 270 720 +108"}},
    {"CarriageReturnLineFeed", "A\r\nB", {"A 270 540 +108", "B 270 720 +108"}},
    {"BackspaceOverstrikes", "AB\bC", {"A 270 540 +108", "B 378 540 +108", "C 378 540 +108"}},
    {"BackspaceAtColumnOneDoesNothing", "\b\bA", {"A 270 540 +108"}},
    {"BackspaceAtDoubleWidth",
     "\x0e"
     "AB\bC",
     {"A 270 540 +216 x2", "B 486 540 +216 x2", "C 486 540 +216 x2"}},
    {"EmptyStream", "", {}, 0},
    {"Bytes128To255AreCharacters",
     "\x80\xb3\xdb\xff",
     {"\\x80 270 540 +108", "\\xb3 378 540 +108", "\\xdb 486 540 +108", "\\xff 594 540 +108"}},
    {"OtherControlBytesIgnored",
     std::string("\x00\x01\x07\x0b\x11\x13\x18\x1a\x7f"
                 "A",
                 10),
     {"A 270 540 +108"}},

    // Tabs: every 8 columns at the pitch in force, or the stops of ESC D.
    {"TabFromColumnOne", "\tA", {"A 1134 540 +108"}},
    {"TabFromWithinTheFirstStop", "ABC\tD", {"A 270 540 +108", "B 378 540 +108", "C 486 540 +108", "D 1134 540 +108"}},
    {"TwoTabs", "\t\tA", {"A 1998 540 +108"}},
    {"TabAtCondensed", "\x0f\tA", {"A 774 540 +63"}},
    {"TabStopsOfEscD",
     "\x1b"
     "D\x03\x05" +
         std::string(1, '\0') + "\tA\tB\tC",
     {"A 594 540 +108", "B 810 540 +108", "C 918 540 +108"}},
    {"EscDWithNoStopsClearsThem",
     "\x1b"
     "D" +
         std::string(1, '\0') + "\tA",
     {"A 270 540 +108"}},
    {"TabPastTheRightMarginIsIgnored",
     "\x1bQ\x0a"
     "ABCDEFGHI\tJ",
     {"A 270 540 +108", "B 378 540 +108", "C 486 540 +108", "D 594 540 +108", "E 702 540 +108", "F 810 540 +108",
      "G 918 540 +108", "H 1026 540 +108", "I 1134 540 +108", "J 1242 540 +108"}},

    // Pitch.
    {"EscMIsElite",
     "\x1bM"
     "AB",
     {"A 270 540 +90", "B 360 540 +90"}},
    {"EscGIsFifteen",
     "\x1bg"
     "AB",
     {"A 270 540 +72", "B 342 540 +72"}},
    {"EscPIsPica",
     "\x1bM\x1bP"
     "A",
     {"A 270 540 +108"}},
    {"SiCondensesPica",
     "\x0f"
     "AB",
     {"A 270 540 +63", "B 333 540 +63"}},
    {"EscSiCondensesPica",
     "\x1b\x0f"
     "A",
     {"A 270 540 +63"}},
    {"SiCondensesElite",
     "\x1bM\x0f"
     "AB",
     {"A 270 540 +54", "B 324 540 +54"}},
    {"SiLeavesFifteen",
     "\x1bg\x0f"
     "A",
     {"A 270 540 +72"}},
    {"Dc2EndsCondensed",
     "\x0f"
     "A\x12"
     "B",
     {"A 270 540 +63", "B 333 540 +108"}},
    {"CondensedSurvivesAPitchChange",
     "\x0f\x1bM"
     "A",
     {"A 270 540 +54"}},

    // Double width.
    {"SoDoubleWidth",
     "\x0e"
     "AB",
     {"A 270 540 +216 x2", "B 486 540 +216 x2"}},
    {"EscSoDoubleWidth",
     "\x1b\x0e"
     "A",
     {"A 270 540 +216 x2"}},
    {"SoEndsAtLineFeed",
     "\x0e"
     "A\nB",
     {"A 270 540 +216 x2", "B 270 720 +108"}},
    {"SoKeptAtCarriageReturn",
     "\x0e"
     "A\rB",
     {"A 270 540 +216 x2", "B 270 540 +216 x2"}},
    {"Dc4EndsSo",
     "\x0e"
     "A\x14"
     "B",
     {"A 270 540 +216 x2", "B 486 540 +108"}},
    {"EscWKeptAcrossLines",
     "\x1bW\x01"
     "A\nB",
     {"A 270 540 +216 x2", "B 270 720 +216 x2"}},
    {"EscWAsDigits", "\x1bW1A\x1bW0B", {"A 270 540 +216 x2", "B 486 540 +108"}},
    {"EscW0EndsSo",
     "\x0e"
     "A\x1bW" +
         std::string(1, '\0') + "B",
     {"A 270 540 +216 x2", "B 486 540 +108"}},
    {"CondensedDoubleWidth",
     "\x0f\x0e"
     "A",
     {"A 270 540 +126 x2"}},

    // ESC ! n: elite, condensed and double width bits.
    {"MasterSelectElite",
     "\x1b!\x01"
     "A",
     {"A 270 540 +90"}},
    {"MasterSelectCondensed",
     "\x1b!\x04"
     "A",
     {"A 270 540 +63"}},
    {"MasterSelectCondensedElite",
     "\x1b!\x05"
     "A",
     {"A 270 540 +54"}},
    {"MasterSelectDoubleWidth",
     "\x1b!\x20"
     "A",
     {"A 270 540 +216 x2"}},
    {"MasterSelectEndsFifteenAndCondensed", "\x1bg\x0f\x1b!" + std::string(1, '\0') + "A", {"A 270 540 +108"}},

    // Line spacing and paper feed.
    {"EscZeroEighthInch",
     "\x1b"
     "0A\nB",
     {"A 270 540 +108", "B 270 675 +108"}},
    {"EscOneSevenSeventySeconds",
     "\x1b"
     "1A\nB",
     {"A 270 540 +108", "B 270 645 +108"}},
    {"EscTwoSixthInch",
     "\x1b"
     "0\x1b"
     "2A\nB",
     {"A 270 540 +108", "B 270 720 +108"}},
    {"Esc3In216ths",
     "\x1b"
     "3\x01"
     "A\nB\nC",
     {"A 270 540 +108", "B 270 545 +108", "C 270 550 +108"}},
    {"Esc3ThirtyIs150",
     "\x1b"
     "3\x1e"
     "A\nB",
     {"A 270 540 +108", "B 270 690 +108"}},
    {"EscAIn72nds",
     "\x1b"
     "A\x01"
     "A\nB",
     {"A 270 540 +108", "B 270 555 +108"}},
    {"EscAZeroDoesNotMove",
     "\x1b"
     "A" +
         std::string(1, '\0') + "A\nB",
     {"A 270 540 +108", "B 270 540 +108"}},
    {"EscJOneOffAdvanceKeepsTheColumn",
     "A\x1bJ\x24"
     "B\nC",
     {"A 270 540 +108", "B 378 720 +108", "C 270 900 +108"}},
    {"EscJReverse",
     "\nA\x1bj\x24"
     "B",
     {"A 270 720 +108", "B 378 540 +108"}},
    {"ReverseFeedStopsAtTheTopEdge",
     "\x1bj\xff"
     "A",
     {"A 270 0 +108"}},

    // The 24-pin head.
    {"Esc3In180ths24Pin",
     "\x1b"
     "3\x1e"
     "A\nB",
     {"A 270 540 +108", "B 270 720 +108"},
     1,
     twentyFourPin()},
    {"EscAIn60ths24Pin",
     "\x1b"
     "A\x0a"
     "A\nB",
     {"A 270 540 +108", "B 270 720 +108"},
     1,
     twentyFourPin()},
    {"EscPlusIn360ths24Pin",
     "\x1b+\x01"
     "A\nB",
     {"A 270 540 +108", "B 270 543 +108"},
     1,
     twentyFourPin()},
    {"EscPlusSkipped9Pin",
     "\x1b+\x41"
     "A\nB",
     {"A 270 540 +108", "B 270 720 +108"}},
    {"EscJIn180ths24Pin",
     "A\x1bJ\x1e"
     "B",
     {"A 270 540 +108", "B 378 720 +108"},
     1,
     twentyFourPin()},

    // The pitch at the control panel.
    {"PanelElite", "AB", {"A 270 540 +90", "B 360 540 +90"}, 1, panelElite()},
    {"PanelEliteCondensedIsTwenty",
     "\x0f"
     "AB",
     {"A 270 540 +54", "B 324 540 +54"},
     1,
     panelElite()},
    {"PanelEliteOverriddenByEscP",
     "\x1bP\x0f"
     "A",
     {"A 270 540 +63"},
     1,
     panelElite()},
    {"EscAtGoesBackToThePanelPitch",
     "\x1bP\x1b@"
     "A",
     {"A 270 540 +90"},
     1,
     panelElite()},

    // ESC @.
    {"EscAtInitialises",
     "\x1bM\x0f\x1b"
     "0\x1bW\x01\x1bQ\x05"
     "AB\x1b@"
     "C\nD",
     {"A 270 540 +108 x2", "B 378 540 +108 x2", "C 270 540 +108", "D 270 720 +108"}},

    // Margins and absolute moves.
    {"LeftMarginFromTheNextLine",
     "\x1bl\x05"
     "A\rB",
     {"A 270 540 +108", "B 810 540 +108"}},
    {"RightMarginWraps",
     "\x1bQ\x02"
     "ABC",
     {"A 270 540 +108", "B 378 540 +108", "C 270 720 +108"}},
    {"AbsolutePositionIn60ths", "\x1b$\x3c" + std::string(1, '\0') + "A", {"A 1350 540 +108"}},
    {"RelativePositionIn120ths", "A\x1b\\\x78" + std::string(1, '\0') + "B", {"A 270 540 +108", "B 1458 540 +108"}},
    {"RelativePositionBackwards",
     "AB\x1b\\\xf4\xff"
     "C",
     {"A 270 540 +108", "B 378 540 +108", "C 378 540 +108"}},
    {"RelativePositionLeftOfTheMarginIgnored",
     "\x1b\\\xf4\xff"
     "A",
     {"A 270 540 +108"}},
    {"IntercharacterSpace",
     "\x1b \x06"
     "AB",
     {"A 270 540 +162 /108", "B 432 540 +162 /108"}},

    // Pages.
    {"FormFeedStartsASheet", "A\fB", {"A 270 540 +108", "p1 B 270 540 +108"}, 2},
    {"FormFeedAtTheEndMakesNoEmptySheet", "A\f", {"A 270 540 +108"}, 1},
    {"FormFeedAloneFeedsABlankSheet", "\f", {}, 1},
    {"TwoFormFeeds", "A\f\fB", {"A 270 540 +108", "p2 B 270 540 +108"}, 3},
    {"SixtyThreeLinesFromTheTopOfFormFillASheet",
     "A" + lineFeeds(63) + "B",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"LastLineAboveTheBottomEdgeStaysOnTheSheet", "A" + lineFeeds(62) + "B", {"A 270 540 +108", "B 270 11700 +108"}},
    {"AFeedPastTheBottomGoesToTheNextTopOfForm",
     "A" + lineFeeds(62) +
         "\x1bJ\xff"
         "B",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"LastLineOnTheSheet", "A" + lineFeeds(62) + "B", {"A 270 540 +108", "B 270 11700 +108"}, 1},
    {"FormFeedRightAfterAPageBreakAddsNoSheet",
     "A" + lineFeeds(63) + "\fB",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"FormFeedAfterALineFeedOnTheNewSheet", "A" + lineFeeds(64) + "\fB", {"A 270 540 +108", "p2 B 270 540 +108"}, 3},
    // Reverse feeds after such a break take the head up to the top edge; the form feed
    // still brings it to this sheet's top of form, not above it.
    {"FormFeedAfterAPageBreakAndAReverseFeed",
     "A\r\n" + lineFeeds(62) + "\x1bj\xff\x1bj\xff\fX\r\n",
     {"A 270 540 +108", "p1 X 270 540 +108"},
     2},
    {"PageLengthOption", "A" + lineFeeds(33) + "B", {"A 270 540 +108", "p1 B 270 540 +108"}, 2, pageLength(6)},
    {"EscCInLines",
     "\x1b"
     "C\x0c"
     "A" +
         lineFeeds(9) + "B",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"EscCInInches",
     "\x1b"
     "C" +
         std::string(1, '\0') +
         "\x02"
         "A" +
         lineFeeds(9) + "B",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"EscCBelowAnInchIgnored",
     "\x1b"
     "C\x02"
     "A" +
         lineFeeds(12) + "B",
     {"A 270 540 +108", "B 270 2700 +108"}},
    {"EscCOf22InchesAtMost",
     "\x1b"
     "C" +
         std::string(1, '\0') +
         "\x16"
         "A" +
         lineFeeds(128) + "B",
     {"A 270 540 +108", "B 270 23580 +108"}},
    // 23 inches, and 7 lines of 255/72 inch: longer than the printer takes; the page length
    // stays and the rest of the stream prints.
    {"EscCInInchesPast22Ignored",
     "\x1b"
     "C" +
         std::string(1, '\0') +
         "\x17"
         "A" +
         lineFeeds(63) + "B",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"EscCInLinesPast22InchesIgnored",
     "\x1b"
     "A\xff\x1b"
     "C\x07\x1b"
     "2A" +
         lineFeeds(63) + "B",
     {"A 270 540 +108", "p1 B 270 540 +108"},
     2},
    {"EscAtRestoresThePageLength",
     "\x1b"
     "C\x0c\x1b@"
     "A" +
         lineFeeds(12) + "B",
     {"A 270 540 +108", "B 270 2700 +108"}},

    // Commands that are not printed, with all their parameter bytes.
    {"UnknownEscapeDropsOneByte", "\x1bzAB", {"A 270 540 +108", "B 378 540 +108"}},
    {"UnknownEscapeHighByte",
     "\x1b\xc8"
     "A",
     {"A 270 540 +108"}},
    {"EscapeEscape",
     "\x1b\x1b"
     "A",
     {"A 270 540 +108"}},
    {"OneParameterNotPrinted",
     "\x1bR\x41\x1bk\x41\x1bx1\x1b-1\x1bt\x41"
     "B",
     {"B 270 540 +108"}},
    {"NoParameterCommands",
     "\x1b"
     "E\x1b"
     "F\x1b"
     "G\x1b"
     "H\x1b"
     "4\x1b"
     "5B",
     {"B 270 540 +108"}},
    {"TwoParameterCommands",
     "\x1b?KA\x1b"
     "eAA\x1b"
     "fAAB",
     {"B 270 540 +108"}},
    {"VerticalTabsNotPrinted",
     "\x1b"
     "BAC" +
         std::string(1, '\0') +
         "\x1b"
         "b\x01"
         "AC" +
         std::string(1, '\0') + "D",
     {"D 270 540 +108"}},
    {"TabListEndsAtAStopNotAboveTheLast",
     "\x1b"
     "D\x05\x03"
     "A\tB",
     {"A 270 540 +108", "B 810 540 +108"}},

    // Bit images skipped by their length.
    {"EscKImage", "\x1bK\x03" + std::string(1, '\0') + "ABCD", {"D 270 540 +108"}},
    {"EscLImage", "\x1bL\x02\x01" + std::string(258, 'A') + "D", {"D 270 540 +108"}},
    {"EscYandZImages",
     "\x1bY\x01" + std::string(1, '\0') + "A\x1bZ\x01" + std::string(1, '\0') + "BD",
     {"D 270 540 +108"}},
    {"EscStarEightDot", "\x1b*\x05\x03" + std::string(1, '\0') + "ABCD", {"D 270 540 +108"}},
    {"EscStar24DotOn9PinTakesOneBytePerColumn",
     "\x1b*\x27\x02" + std::string(1, '\0') + "ABCD",
     {"C 270 540 +108", "D 378 540 +108"}},
    {"EscStar24DotOn24Pin", "\x1b*\x27\x02" + std::string(1, '\0') + "ABCDEFG", {"G 270 540 +108"}, 1, twentyFourPin()},
    {"EscStar48DotOn24Pin", "\x1b*\x48\x01" + std::string(1, '\0') + "ABCDEFG", {"G 270 540 +108"}, 1, twentyFourPin()},
    {"EscCaretNineDot", "\x1b^" + std::string(1, '\0') + "\x02" + std::string(1, '\0') + "ABCDE", {"E 270 540 +108"}},
    {"UserCharacters9Pin", "\x1b&" + std::string(1, '\0') + "AA" + std::string(12, 'X') + "B", {"B 270 540 +108"}},
    {"UserCharacters24Pin",
     "\x1b&" + std::string("\0AA\0\x02\0", 6) + std::string(6, 'X') + "B",
     {"B 270 540 +108"},
     1,
     twentyFourPin()},
    {"ExtendedCommand24Pin", "\x1b(C\x02" + std::string(1, '\0') + "XXA", {"A 270 540 +108"}, 1, twentyFourPin()},
    {"ExtendedCommandUnknownOn9Pin", "\x1b(C", {"C 270 540 +108"}},
    {"RasterImage24Pin",
     "\x1b." + std::string(1, '\0') + "\x0a\x0a\x01\x10" + std::string(1, '\0') + "XXA",
     {"A 270 540 +108"},
     1,
     twentyFourPin()},
    {"RunLengthRaster24Pin",
     "\x1b.\x01\x0a\x0a\x01\x18" + std::string(1, '\0') +
         "\xfeX"
         "A",
     {"A 270 540 +108"},
     1,
     twentyFourPin()},

    // Cut off by the end of the stream.
    {"CutAfterEsc", "A\x1b", {"A 270 540 +108"}},
    {"CutAfterEsc3",
     "A\x1b"
     "3",
     {"A 270 540 +108"}},
    {"CutInsideAnImage", "A\x1bK\x05" + std::string(1, '\0') + "BC", {"A 270 540 +108"}},
    {"CutInsideATabList",
     "A\x1b"
     "D\x05",
     {"A 270 540 +108"}},
    {"CutImageHeader", "A\x1b*\x01\x05", {"A 270 540 +108"}},
    {"CutUserCharacters", "A\x1b&" + std::string(1, '\0') + "AZ" + "XXXX", {"A 270 540 +108"}},
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class PrinterEmulatorStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PrinterEmulatorStream, PutsEachGlyphWhereThePrinterWould) {
  const StreamCase& c = GetParam();
  PrintedPages pages = printedPages(c.stream, c.setup);
  EXPECT_EQ(describeAll(pages), c.glyphs);
  EXPECT_EQ(pages.pageCount(), c.pages);
  EXPECT_FALSE(pages.truncated);
}

INSTANTIATE_TEST_SUITE_P(Table, PrinterEmulatorStream, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// A long line goes on at column 1 of the next line when the next character would end past
// the line width (8 inches) or the right margin.
struct LineWidthCase {
  const char* name;
  std::string prefix;
  std::size_t columns;  // characters that fit on one line
  std::string firstOfNextLine;
  PrinterSetup setup = {};
};

const LineWidthCase kLineWidths[] = {
    {"Pica", "", 80, "X 270 720 +108"},
    {"Elite", "\x1bM", 96, "X 270 720 +90"},
    {"Fifteen", "\x1bg", 120, "X 270 720 +72"},
    {"CondensedPica", "\x0f", 137, "X 270 720 +63"},
    {"CondensedElite", "\x1bM\x0f", 160, "X 270 720 +54"},
    {"DoubleWidth", "\x1bW\x01", 40, "X 270 720 +216 x2"},
    {"SoEndsAtTheWrap", "\x0e", 40, "X 270 720 +108"},
    {"RightMarginAt40", "\x1bQ\x28", 40, "X 270 720 +108"},
    {"WideCarriage", "", 136, "X 270 720 +108",
     [] {
       PrinterSetup s;
       s.lineWidthInches = 13.6;
       return s;
     }()},
};

void PrintTo(const LineWidthCase& c, std::ostream* os) { *os << c.name; }

class PrinterEmulatorLineWidth : public ::testing::TestWithParam<LineWidthCase> {};

TEST_P(PrinterEmulatorLineWidth, WrapsAfterTheLastColumnThatFits) {
  const LineWidthCase& c = GetParam();
  PrintedPages pages = printedPages(c.prefix + std::string(c.columns + 1, 'X'), c.setup);
  ASSERT_EQ(pages.glyphs.size(), c.columns + 1);
  EXPECT_EQ(pages.glyphs[c.columns - 1].baseline, 540);
  EXPECT_EQ(describe(pages.glyphs[c.columns]), c.firstOfNextLine);
}

INSTANTIATE_TEST_SUITE_P(Table, PrinterEmulatorLineWidth, ::testing::ValuesIn(kLineWidths),
                         [](const ::testing::TestParamInfo<LineWidthCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PrinterEmulator, ReportsInchesAndPitch) {
  PrintedPages pages = printedPages(
      "\x0f"
      "AB");
  ASSERT_EQ(pages.glyphs.size(), 2u);
  EXPECT_DOUBLE_EQ(pages.glyphs[0].leftInches(), 0.25);
  EXPECT_DOUBLE_EQ(pages.glyphs[0].baselineInches(), 0.5);
  EXPECT_DOUBLE_EQ(pages.glyphs[1].leftInches(), 0.25 + 7.0 / 120);
  EXPECT_DOUBLE_EQ(pages.glyphs[1].advanceInches(), 7.0 / 120);
  EXPECT_DOUBLE_EQ(pages.glyphs[1].charactersPerInch(), 120.0 / 7);
  ASSERT_EQ(pages.pageLengths, std::vector<long long>{11880});
}

TEST(PrinterEmulator, CondensedColumnsDoNotDrift) {
  // 137 condensed columns end exactly at 137 * 7/120 inch from column 1.
  PrintedPages pages = printedPages("\x0f" + std::string(137, 'X'));
  ASSERT_EQ(pages.glyphs.size(), 137u);
  EXPECT_EQ(pages.glyphs.back().left + pages.glyphs.back().advance, 270 + 8631);
}

TEST(PrinterEmulator, PageLengthOutsideTheRangeIsElevenInches) {
  for (double inches : {0.0, -3.0, 0.5, std::nan("")}) {
    PrinterSetup s;
    s.pageLengthInches = inches;
    EXPECT_EQ(printedPages("A", s).pageLengths, std::vector<long long>{11880}) << inches;
  }
  EXPECT_EQ(printedPages("A", pageLength(11.69)).pageLengths, std::vector<long long>{12625});
}

TEST(PrinterEmulator, EscCSetsTheLengthOfEachSheet) {
  // At the top of the sheet it holds at once; below ink already printed, from the next sheet.
  PrintedPages atTop = printedPages(
      "\x1b"
      "C\x0c"
      "A\fB");
  EXPECT_EQ(atTop.pageLengths, (std::vector<long long>{2160, 2160}));
  PrintedPages below = printedPages("A" + lineFeeds(12) +
                                    "B\x1b"
                                    "C\x06\nC\fD");
  EXPECT_EQ(describeAll(below),
            (std::vector<std::string>{"A 270 540 +108", "B 270 2700 +108", "C 270 2880 +108", "p1 D 270 540 +108"}));
  EXPECT_EQ(below.pageLengths, (std::vector<long long>{11880, 1080}));
}

TEST(PrinterEmulator, LimitsStopTheOutput) {
  PrinterSetup fewPages;
  fewPages.maxPages = 2;
  PrintedPages pages = printedPages("A\fB\fC\fD", fewPages);
  EXPECT_EQ(describeAll(pages), (std::vector<std::string>{"A 270 540 +108", "p1 B 270 540 +108"}));
  EXPECT_EQ(pages.pageCount(), 2u);
  EXPECT_TRUE(pages.truncated);

  // Line feeds at a tiny page length pass many sheets at once.
  PrinterSetup shortSheets = fewPages;
  PrintedPages fed = printedPages(
      "\x1b"
      "C\x06\x1b"
      "A\xff" +
          lineFeeds(10) + "A",
      shortSheets);
  EXPECT_EQ(fed.pageCount(), 2u);
  EXPECT_TRUE(fed.truncated);

  PrinterSetup fewGlyphs;
  fewGlyphs.maxGlyphs = 2;
  PrintedPages glyphs = printedPages("A B C", fewGlyphs);
  EXPECT_EQ(describeAll(glyphs), (std::vector<std::string>{"A 270 540 +108", "B 486 540 +108"}));
  EXPECT_TRUE(glyphs.truncated);
}

TEST(PrinterEmulator, TheLastSheetOfTheLimitMayBeFilled) {
  // A closing form feed makes no sheet: exactly the limit's number of pages is no more.
  PrinterSetup three;
  three.maxPages = 3;
  struct Case {
    std::string stream;
    std::size_t pages;
    bool truncated;
  } cases[] = {
      {"x\fx\fx\f", 3, false},          {"x\fx\fx" + lineFeeds(63), 3, false},  // line feeds to the next top of form
      {"x\fx\fx\fx", 3, true},          {"x\fx\fx\f\f", 3, true},               // a fourth sheet, blank, fed out
      {"x\fx\fx\f\x1bj\x01", 3, false},  // a feed that puts nothing on the fourth
  };
  for (const Case& c : cases) {
    PrintedPages pages = printedPages(c.stream, three);
    EXPECT_EQ(pages.pageCount(), c.pages) << c.stream;
    EXPECT_EQ(pages.truncated, c.truncated) << c.stream;
    EXPECT_EQ(pages.glyphs.size(), 3u) << c.stream;
  }
}

// A sheet as it is handed over: its index, its length, its runs.
std::vector<std::string> describeSheets(const std::string& stream, const PrinterSetup& setup = {}) {
  std::vector<std::string> out;
  emulatePrinter(stream, setup, [&](const PrintedSheet& sheet) {
    std::ostringstream s;
    s << "sheet " << sheet.index << " of " << sheet.length << ":";
    for (const GlyphRun& run : sheet.runs) {
      s << " [" << run.baseline << " /" << run.pitch << " x" << run.widthScale << " +" << run.advance;
      for (const SheetGlyph& g : sheet.glyphsOf(run)) s << ' ' << static_cast<char>(g.byte) << g.left;
      s << ']';
    }
    out.push_back(s.str());
  });
  return out;
}

TEST(PrinterEmulator, SheetsAreHandedOverOneAtATimeInRunsOfGlyphs) {
  // Glyphs on one line at one pitch, width and advance are one run, overprinted or not;
  // another line, pitch, width or spacing begins the next.
  EXPECT_EQ(describeSheets("AB\rCD\r\nE\x0f"
                           "F\x0e"
                           "G\x14\x1b \x01"
                           "H"),
            (std::vector<std::string>{"sheet 0 of 11880: [540 /108 x1 +108 A270 B378 C270 D378] [720 /108 x1 +108 E270]"
                                      " [720 /63 x1 +63 F378] [720 /63 x2 +126 G441] [720 /63 x1 +72 H567]"}));
  std::string overprinted;
  for (int i = 0; i < 5; ++i) overprinted += "A\r";
  EXPECT_EQ(describeSheets(overprinted),
            (std::vector<std::string>{"sheet 0 of 11880: [540 /108 x1 +108 A270 A270 A270 A270 A270]"}));
  // Each sheet holds only its own glyphs; a blank one fed out is handed over empty; the
  // length ESC C sets holds for the sheet it is given on, as nothing printed reaches past it.
  EXPECT_EQ(describeSheets("A\f\fB\x1b"
                           "C\x0c\fC"),
            (std::vector<std::string>{"sheet 0 of 11880: [540 /108 x1 +108 A270]",
                                      "sheet 1 of 11880:", "sheet 2 of 2160: [540 /108 x1 +108 B270]",
                                      "sheet 3 of 2160: [540 /108 x1 +108 C270]"}));
  EXPECT_EQ(describeSheets(""), std::vector<std::string>{});
  EXPECT_EQ(describeSheets("\r\n\f"), std::vector<std::string>{"sheet 0 of 11880:"});
}

TEST(PrinterEmulator, TheSummaryCountsWhatWasHandedOver) {
  PrinterSetup two;
  two.maxPages = 2;
  std::size_t handed = 0;
  const PrintSummary s = emulatePrinter("A B\fC\fD", two, [&](const PrintedSheet&) { ++handed; });
  EXPECT_EQ(handed, 2u);
  EXPECT_EQ(s.pages, 2u);
  EXPECT_EQ(s.glyphs, 3u);
  EXPECT_TRUE(s.truncated);
}

TEST(PrinterEmulator, PageLinesShowEachSheetAsText) {
  PrintedPages pages = printedPages(
      "Cut  here\r\n\r\n\x0f"
      "|AB|\r\n\x12\x1b"
      "3\x01"
      "\x0e"
      "W\fNEXT");
  EXPECT_EQ(pageLines(pages, 0), (std::vector<std::string>{"Cut  here", "|AB|", "W"}));
  EXPECT_EQ(pageLines(pages, 1), std::vector<std::string>{"NEXT"});
  EXPECT_EQ(pageLines(pages, 2), std::vector<std::string>{});
}

TEST(PrinterEmulator, SheetLinesKeepEveryGlyphInTheOrderOfItsPlace) {
  struct Case {
    const char* name;
    std::string stream;
    std::vector<std::string> lines;
  } cases[] = {
      {"DoubleWidthAfterPica",
       "AB\x0e"
       "CD\r\n",
       {"ABCD"}},
      {"PicaAfterCondensed",
       "\x0f"
       "0123456789\x12XYZ\r\n",
       {"0123456789XYZ"}},
      {"CondensedAfterPica",
       "AB\x0f"
       "CD",
       {"ABCD"}},
      // Blanks for the room between, at the pitch of the glyph after it: 612/1080 inch is
      // six columns of elite.
      {"EliteAfterATab",
       "A\x1bM\t"
       "B",
       {"A      B"}},
      {"PicaAfterAGapAtCondensed",
       "\x0f"
       "A\x12\tB",
       {"A       B"}},
      {"OverprintAtOneColumnShowsTheLast", "AB\rC", {"CB"}},
      {"BackspaceOverprint", "AB\bC", {"AC"}},
      {"OverprintAtAnotherPitchAtThePlace",
       "AB\r\x0f"
       "C",
       {"CB"}},
      {"PrintedRightToLeftStillInOrder",
       "\x1b$\x3c" + std::string(1, '\0') +
           "B\r"
           "A",
       {"A         B"}},
      {"LinesTopToBottom",
       "\nB\x1bj\x24"
       "A",
       {" A", "B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pageLines(printedPages(c.stream), 0), c.lines) << c.name;
}

// ---- The print command's own streams ---------------------------------------------------
// The goldens under tests/core/golden are what the print command writes to a disk file.
// Each is: the reset string of the previous print, CR LF, the cutting instructions, six
// empty lines, the start string, the template body line by line, the end string, CR LF.

const std::string kHeading = "Cut out along outside dotted line and cut out middle.";

using Codes = PitchEntry;
// The control strings the goldens of each size were made with (every byte value between
// them, FF and ESC included, so they are no printer's codes), by pitch entry 0 to 3.
const std::array<Codes, 4> kGoldenCodes = goldenCodes(72).entry;
// The codes of the shipped SETUP.PRT (line spacing setting 72), by pitch entry.
const Codes kShippedCodes[] = {
    {"", "", ""},
    {"\x0f\x1b"
     "A\x01",
     "\x12\x1b"
     "2\x0c",
     "\x12\x1b"
     "2"},
    {"\x1bM\x0f\x1b"
     "A\x01",
     "\x1bP\x12\x1b"
     "2\x0c",
     "\x1bP\x12\x1b"
     "2"},
    {"\x1bg\x1b"
     "A\x01",
     "\x1bP\x1b"
     "2\x0c",
     "\x1bP\x1b"
     "2"},
};

// The template body of a golden: its lines between the start and the end string.
std::string body(const std::string& stream, const Codes& previous, const Codes& entry) {
  std::string head = previous.reset + "\r\n" + kHeading + "\r\n";
  for (int i = 0; i < 6; ++i) head += "\r\n";
  head += entry.start + "\r\n";
  const std::string tail = entry.end + "\r\n";
  EXPECT_EQ(stream.substr(0, head.size()), head);
  EXPECT_EQ(stream.substr(stream.size() - tail.size()), tail);
  return stream.substr(head.size(), stream.size() - head.size() - tail.size());
}

std::string printStream(const Codes& previous, const Codes& entry, const std::string& templateBody) {
  return previous.reset + "\r\n" + kHeading + "\r\n" + std::string("\r\n\r\n\r\n\r\n\r\n\r\n") + entry.start + "\r\n" +
         templateBody + entry.end + "\r\n";
}

struct PrintedTemplate {
  long long headingPitch;  // the cutting instructions, at the pitch before the start string
  long long pitch;         // every character of the drawing
  long long lastBaseline;  // the drawing's last line; its first is at 1995 (1980 + 1/72 inch)
  long long frameLeft;     // left edge of the frame's left bar
  long long frameRight;    // right edge of the frame's right bar
};

void expectPrintedTemplate(const PrintedPages& pages, const PrintedTemplate& want) {
  EXPECT_EQ(pages.pageCount(), 1u);
  EXPECT_FALSE(pages.truncated);
  ASSERT_FALSE(pages.glyphs.empty());
  EXPECT_EQ(describe(pages.glyphs.front()), "C 270 720 +" + std::to_string(want.headingPitch));
  std::set<long long> lines;
  long long left = 1 << 30, right = 0;
  for (const PrintedGlyph& g : pages.glyphs) {
    EXPECT_EQ(g.page, 0u);
    if (g.baseline == 720) {
      EXPECT_EQ(g.pitch, want.headingPitch);
      continue;
    }
    // The cutting instructions at 720, six empty lines at 1/6 inch, the start string's line
    // at 1980, and the drawing at 1/72 inch steps from there.
    EXPECT_EQ((g.baseline - 1980) % 15, 0) << describe(g);
    EXPECT_EQ(g.pitch, want.pitch) << describe(g);
    EXPECT_EQ(g.advance, want.pitch) << describe(g);
    lines.insert(g.baseline);
    if (g.byte == '|') {
      left = std::min(left, g.left);
      right = std::max(right, g.left + g.advance);
    }
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(*lines.begin(), 1995);
  EXPECT_EQ(*lines.rbegin(), want.lastBaseline);
  EXPECT_EQ(left, want.frameLeft);
  EXPECT_EQ(right, want.frameRight);
}

// Frames: 41 columns at 15 cpi (2.7333 inches), 46 at 120/7 (2.6833), 54 at 20 (2.7).
const PrintedTemplate kFifteen72{108, 72, 7065, 990, 3942};
const PrintedTemplate kFifteen48{108, 72, 5385, 990, 3942};
const PrintedTemplate kCondensed72{108, 63, 7065, 900, 3798};
const PrintedTemplate kCondensed48{108, 63, 5385, 900, 3798};
const PrintedTemplate kTwenty72{108, 54, 7065, 810, 3726};
const PrintedTemplate kTwenty48{108, 54, 5385, 810, 3726};

// Streams of the print command as they are: the end-to-end journey's prints with the
// shipped SETUP.PRT at 17 cpi (the second print begins with the reset string of the
// first), and the 15 cpi goldens, whose codes are real 15 cpi codes.
struct GoldenCase {
  const char* file;
  PrintedTemplate want;
};
const GoldenCase kGoldens[] = {
    {"e2e_empty_first.prn", kCondensed72}, {"e2e_empty_second.prn", kCondensed72},
    {"e2e_typed_first.prn", kCondensed72}, {"e2e_typed_second.prn", kCondensed72},
    {"15cpi_48_empty.prn", kFifteen48},    {"15cpi_48_full.prn", kFifteen48},
    {"15cpi_72_empty.prn", kFifteen72},    {"15cpi_72_full.prn", kFifteen72},
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

class PrinterEmulatorGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PrinterEmulatorGolden, PrintsOnePageAtThePitchAndSpacingOfTheStartString) {
  expectPrintedTemplate(printedPages(goldenFile(GetParam().file)), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Files, PrinterEmulatorGolden, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           return "_" + name;
                         });

// Every golden template body at every size and both spacings, sent with the shipped codes
// in place of the goldens' test codes, and 20 cpi also in the "elite at the control panel"
// arrangement: the 17 cpi codes at an elite panel pitch.
struct SizeCase {
  const char* name;
  int size;     // 15, 17 or 20: the golden files
  int spacing;  // 48 or 72
  int entry;    // pitch entry of the size
  const Codes* codes;
  int panelPitch;
  PrintedTemplate want[3];  // empty, full, mixed: each after the reset string of its previous print
};

const Codes kEliteArrangement[] = {
    kShippedCodes[0],
    kShippedCodes[1],
    {kShippedCodes[1].start, kShippedCodes[1].end, kShippedCodes[2].reset},
    kShippedCodes[3],
};

// At an elite panel pitch the cutting instructions come at 12 cpi, unless the reset string
// of the previous print chose pica; and when it did (entry 2's reset string, left from its
// own codes, begins with ESC P), the 17 cpi codes condense pica: the drawing comes at
// 120/7 cpi, its frame 54 columns of 63.
const PrintedTemplate kEliteTwenty48{90, 54, 5385, 810, 3726};
const PrintedTemplate kEliteTwenty72{90, 54, 7065, 810, 3726};
const PrintedTemplate kTwentyAsCondensedPica48{108, 63, 5385, 900, 4302};
const PrintedTemplate kTwentyAsCondensedPica72{108, 63, 7065, 900, 4302};

const SizeCase kSizes[] = {
    {"Fifteen48", 15, 48, 3, kShippedCodes, 10, {kFifteen48, kFifteen48, kFifteen48}},
    {"Fifteen72", 15, 72, 3, kShippedCodes, 10, {kFifteen72, kFifteen72, kFifteen72}},
    {"Seventeen48", 17, 48, 1, kShippedCodes, 10, {kCondensed48, kCondensed48, kCondensed48}},
    {"Seventeen72", 17, 72, 1, kShippedCodes, 10, {kCondensed72, kCondensed72, kCondensed72}},
    {"Twenty48", 20, 48, 2, kShippedCodes, 10, {kTwenty48, kTwenty48, kTwenty48}},
    {"Twenty72", 20, 72, 2, kShippedCodes, 10, {kTwenty72, kTwenty72, kTwenty72}},
    {"TwentyEliteAtThePanel48",
     20,
     48,
     2,
     kEliteArrangement,
     12,
     {kEliteTwenty48, kEliteTwenty48, kTwentyAsCondensedPica48}},
    {"TwentyEliteAtThePanel72",
     20,
     72,
     2,
     kEliteArrangement,
     12,
     {kEliteTwenty72, kEliteTwenty72, kTwentyAsCondensedPica72}},
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PrinterEmulatorPrintSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PrinterEmulatorPrintSize, PrintsOnePageAtThePitchOfTheLayout) {
  const SizeCase& c = GetParam();
  // The previous print of each golden: none for the empty template, another entry for the
  // full one, the same entry for the mixed one (by pitch entry 1, 2, 3).
  struct Kind {
    const char* name;
    int previous[4];
  };
  const Kind kinds[] = {{"empty", {0, 0, 0, 0}}, {"full", {0, 3, 1, 2}}, {"mixed", {0, 1, 2, 3}}};
  for (int k = 0; k < 3; ++k) {
    const std::string file = std::to_string(c.size) + "cpi_" + std::to_string(c.spacing) + "_" + kinds[k].name + ".prn";
    SCOPED_TRACE(file);
    const int previous = kinds[k].previous[c.entry];
    const std::string drawing = body(goldenFile(file), kGoldenCodes[static_cast<std::size_t>(previous)],
                                     kGoldenCodes[static_cast<std::size_t>(c.entry)]);
    PrinterSetup setup;
    setup.panelPitch = c.panelPitch;
    expectPrintedTemplate(printedPages(printStream(c.codes[previous], c.codes[c.entry], drawing), setup), c.want[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PrinterEmulatorPrintSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ks

namespace ks {
namespace {

// Each command that shows nothing takes exactly its parameter bytes, on the heads that know
// it: one parameter too few would print a byte of them, one too many would swallow the "B"
// after them. On a head that does not know it, the ESC and the command byte alone go.
TEST(PrinterEmulator, CommandsThatShowNothingTakeTheirParameterBytes) {
  struct Case {
    char code;
    int nineParams;        // -1: not a command on 9 pins
    int twentyFourParams;  // -1: not a command on 24 pins
  };
  const Case cases[] = {
      {'#', 0, 0},  {'4', 0, 0},  {'5', 0, 0},  {'6', 0, 0}, {'7', 0, 0}, {'8', 0, 0}, {'9', 0, 0}, {'<', 0, 0},
      {'=', 0, 0},  {'>', 0, 0},  {'E', 0, 0},  {'F', 0, 0}, {'G', 0, 0}, {'H', 0, 0}, {'O', 0, 0}, {'T', 0, 0},
      {25, 1, 1},   {'%', 1, 1},  {'-', 1, 1},  {'/', 1, 1}, {'I', 1, 1}, {'N', 1, 1}, {'R', 1, 1}, {'S', 1, 1},
      {'U', 1, 1},  {'a', 1, 1},  {'i', 1, 1},  {'k', 1, 1}, {'m', 1, 1}, {'p', 1, 1}, {'q', 1, 1}, {'r', 1, 1},
      {'s', 1, 1},  {'t', 1, 1},  {'w', 1, 1},  {'x', 1, 1}, {'?', 2, 2}, {'e', 2, 2}, {'f', 2, 2}, {':', 3, 3},
      {'c', -1, 2}, {'X', -1, 3}, {'+', 1, -2},  // 9 pins take the byte and do nothing; 24 pins set the spacing (not
                                                 // here)
  };
  for (const Case& c : cases) {
    for (bool pins24 : {false, true}) {
      const int params = pins24 ? c.twentyFourParams : c.nineParams;
      if (params == -2) continue;
      PrinterSetup setup;
      if (pins24) setup = twentyFourPin();
      // Parameter bytes "1", which no command here turns into anything that shows.
      const std::string stream = std::string("\x1b") + c.code + "111B";
      std::vector<std::string> want;
      const int taken = params < 0 ? 0 : params;
      long long left = 270;
      for (int k = taken; k < 3; ++k, left += 108) want.push_back("1 " + std::to_string(left) + " 540 +108");
      want.push_back("B " + std::to_string(left) + " 540 +108");
      EXPECT_EQ(describeAll(printedPages(stream, setup)), want)
          << "ESC " << static_cast<int>(c.code) << (pins24 ? " on 24 pins" : " on 9 pins");
    }
  }
}

}  // namespace
}  // namespace ks
