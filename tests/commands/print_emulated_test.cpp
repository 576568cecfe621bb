// What the print command's stream does on paper: the bytes a print writes to a disk file,
// run through the printer emulator, at every print size and both line spacings. The lines
// of the drawing must fall at exactly the spacing the start string sets, the frame must be
// as wide as the printer's pitch makes it, and the whole template must be one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/printer_emulator.h"
#include "support/fixture.h"
#include "support/printed_pages.h"
#include "ui/data_screen.h"

namespace ks::test {
namespace {

// Printer units: 1/1080 inch.
struct EmulatedCase {
  const char* name;
  int printSizeCode;
  int lineSpacing;     // 72: the shipped SETUP.PRT (ESC A 1); 48: its start strings with ESC 3 4
  bool eliteAtPanel;   // 20 per inch by the 17 per inch codes, the printer set to elite
  long long pitch;     // units per column
  long long fine;      // units per line of the drawing
  long long frame;     // outer left bar's left edge to the outer right bar's right edge
  long long lastLine;  // baseline of the frame's bottom edge
};

// The heading's line is 1/6 inch (180 units) below the first line at 540; six empty lines
// follow, then the start string's line at 1980; the drawing's first line (the top edge)
// comes one fine line after it and the bottom edge 338 lines (72) or 226 lines (48) later.
constexpr EmulatedCase kCases[] = {
    {"At15PerInchSpacing72", 2, 72, false, 72, 15, 2952, 7065},
    {"At17PerInchSpacing72", 0, 72, false, 63, 15, 2898, 7065},
    {"At20PerInchSpacing72", 1, 72, false, 54, 15, 2916, 7065},
    {"At15PerInchSpacing48", 2, 48, false, 72, 20, 2952, 6520},
    {"At17PerInchSpacing48", 0, 48, false, 63, 20, 2898, 6520},
    {"At20PerInchSpacing48", 1, 48, false, 54, 20, 2916, 6520},
    {"At20PerInchEliteAtThePanelSpacing72", 1, 72, true, 54, 15, 2916, 7065},
};

class EmulatedPrint : public ProgramTest, public ::testing::WithParamInterface<EmulatedCase> {
 protected:
  EmulatedPrint() { ready(2); }

  // Prints the template to the disk file OUT.PRN and returns what the file holds.
  std::string printToDisk() {
    con.type("y").type("5a").press(kEnter).type("OUT.PRN").press(kEnter);
    if (st.codes.entry[2].mode == 2 && effectivePrintSize(st.tpl.printSizeCode) == 1) con.type("y").type("x");
    EXPECT_EQ(run(command('N')), Outcome::Returned);
    return dir.read("OUT.PRN");
  }
};

// The shipped start strings end with ESC A 1 (1/72 inch); the 48 variant has ESC 3 4
// (4/216 inch) in its place, the nearest a 9-pin printer comes to 1/48 inch but for 5/216.
std::string withSpacing48(std::string start) {
  const std::string esc_a_1 =
      "\x1b"
      "A\x01";
  std::size_t at = start.find(esc_a_1);
  EXPECT_NE(at, std::string::npos) << start;
  return start.replace(at, esc_a_1.size(),
                       "\x1b"
                       "3\x04");
}

TEST_P(EmulatedPrint, LinesAtTheStartStringsSpacingTheFrameAtThePrintersPitchOnePage) {
  const EmulatedCase& c = GetParam();
  setPrintSize(st.tpl, c.printSizeCode);
  st.tpl.programName = "Tabulo";
  st.tpl.legend[1] = "Help";
  st.tpl.legend[2] = "Quit";
  st.tpl.legend[40] = "Exit";
  if (c.lineSpacing == 48) {
    st.codes.lineSpacing = 48;
    for (std::size_t e = 1; e <= 3; ++e) st.codes.entry[e].start = withSpacing48(st.codes.entry[e].start);
  }
  if (c.eliteAtPanel) {
    // As the printer driver settings make it: the 17 per inch codes in the 20 entry.
    st.codes.entry[2].start = st.codes.entry[1].start;
    st.codes.entry[2].end = st.codes.entry[1].end;
    st.codes.entry[2].mode = 2;
  }
  drawDataScreen(st.ui, st.tpl);

  PrinterSetup setup;
  setup.panelPitch = c.eliteAtPanel ? 12 : 10;
  const PrintedPages pages = printedPages(printToDisk(), setup);
  ASSERT_FALSE(pages.glyphs.empty());
  EXPECT_FALSE(pages.truncated);
  EXPECT_EQ(pages.pageCount(), 1u);

  // The heading at 10 per inch (pica; elite at the panel makes it 12), from column 1.
  const PrintedGlyph& first = pages.glyphs.front();
  EXPECT_EQ(first.byte, 'C');
  EXPECT_EQ(first.left, 270);
  EXPECT_EQ(first.baseline, 720);
  EXPECT_EQ(first.pitch, c.eliteAtPanel ? 90 : 108);

  long long top = 1'000'000, bottom = 0, barLeft = 1'000'000, barRight = 0;
  for (const PrintedGlyph& g : pages.glyphs) {
    if (g.baseline == 720) continue;  // the heading
    ASSERT_GT(g.baseline, 1980) << g.byte;
    EXPECT_EQ((g.baseline - 1980) % c.fine, 0) << "at " << g.baseline;
    EXPECT_EQ(g.pitch, c.pitch) << "at " << g.baseline;
    EXPECT_EQ(g.widthScale, 1);
    EXPECT_EQ(g.page, 0u);
    top = std::min(top, g.baseline);
    bottom = std::max(bottom, g.baseline);
    if (g.byte == '|') {
      barLeft = std::min(barLeft, g.left);
      barRight = std::max(barRight, g.left + g.pitch);
    }
  }
  EXPECT_EQ(top, 1980 + c.fine);
  EXPECT_EQ(bottom, c.lastLine);
  EXPECT_EQ(barLeft, 270 + 10 * c.pitch);  // column 11
  EXPECT_EQ(barRight - barLeft, c.frame);
}

INSTANTIATE_TEST_SUITE_P(PrintCommand, EmulatedPrint, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EmulatedCase>& i) { return std::string(i.param.name); });

// With elite at the panel, the 20 per inch size prints by the condensed code alone. The
// next print in the run begins with the reset string of the last one, and the shipped
// reset strings of 15 and of 20 per inch (which the elite arrangement leaves as they were)
// begin with ESC P: pica, so the condensed code then makes 120/7, not 20.
TEST_F(EmulatedPrint, AResetStringWithPicaBeforeThe20PerInchSizeAtAnElitePanelPrintsCondensedPica) {
  st.codes.entry[2].start = st.codes.entry[1].start;
  st.codes.entry[2].end = st.codes.entry[1].end;
  st.codes.entry[2].mode = 2;
  PrinterSetup setup;
  setup.panelPitch = 12;
  for (int before : {2, 1}) {
    SCOPED_TRACE(before == 2 ? "after a print at 15" : "after a print at 20");
    setPrintSize(st.tpl, before);
    printToDisk();
    setPrintSize(st.tpl, 1);
    const PrintedPages pages = printedPages(printToDisk(), setup);
    ASSERT_FALSE(pages.glyphs.empty());
    EXPECT_EQ(pages.glyphs.front().pitch, 108);  // the heading at pica, after the reset's ESC P
    EXPECT_EQ(pages.glyphs.back().pitch, 63);    // the drawing at 120/7, 2.6833 inches wide
  }
}

}  // namespace
}  // namespace ks::test
