#pragma once
// A dot-matrix printer of the ESC/P family, without the paper: the bytes a printer would
// receive go in, the pages it would print come out, each character at the place where the
// print head puts it. No terminal, no files, no fonts: the caller draws the glyphs.
//
// Positions are counted in printer units of 1/1080 inch, the finest step that every
// pitch (10, 12, 15, 120/7 and 20 characters per inch) and every line spacing of both
// print heads (n/216, n/72, n/180, n/60, n/360 inch, 1/6, 1/8, 7/72 inch) is a whole
// number of, so a long run of condensed columns or n/216 lines never drifts.
//
// The sheet: column 1 begins a quarter inch from the left edge of the paper, and the top
// of form (the line the paper is loaded at, and where a form feed goes) has its baseline
// half an inch below the top edge, as for the template PDF of keystrip-print. A page is
// one sheet of the page length; a line that would fall off its bottom (a baseline at or
// past the bottom edge) starts the next sheet at its top of form, as a form feed would,
// and a form feed right after such a break adds no empty sheet.
//
// The printer hands each sheet over once the paper has moved past it, so a caller can draw
// or write it and let it go: a stream of any length takes the memory of one sheet.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

inline constexpr long long kPrinterUnitsPerInch = 1080;
// Left edge of column 1 from the left edge of the sheet.
inline constexpr long long kColumnOneUnits = kPrinterUnitsPerInch / 4;
// Baseline of the top-of-form line from the top edge of the sheet.
inline constexpr long long kTopOfFormUnits = kPrinterUnitsPerInch / 2;
// The longest page ESC C sets, as these printers take it: a longer one leaves the page
// length as it was.
inline constexpr long long kLongestEscCInches = 22;

enum class PrintHead {
  NinePin,        // ESC 3 n is n/216 inch, ESC A n is n/72, ESC J n is n/216
  TwentyFourPin,  // ESC 3 n is n/180 inch, ESC A n is n/60, ESC + n is n/360, ESC J n is n/180
};

struct PrinterSetup {
  PrintHead head = PrintHead::NinePin;
  // The pitch chosen at the printer's control panel, 10 or 12 characters per inch: the
  // pitch at power-on and after ESC @. Elite (12) at the panel makes the condensed code
  // print at 20 characters per inch.
  int panelPitch = 10;
  // Length of a sheet, until ESC C sets another. Below one inch, above 1000 inches or not
  // a number, it is taken as 11 inches. (ESC C itself sets at most kLongestEscCInches.)
  double pageLengthInches = 11;
  // Width of the printable line from column 1: 8 inches is 80 columns at 10 characters per
  // inch on a narrow carriage. The right margin cannot go past it; a character that would
  // end beyond the right margin goes to the start of the next line first. Below one inch,
  // above 100 inches or not a number, it is taken as 8 inches.
  double lineWidthInches = 8;
  // What a stream may make at most; the rest of the stream is dropped and the result says
  // so. They keep a hostile or broken stream from eating memory.
  std::size_t maxPages = 1000;
  std::size_t maxGlyphs = 1'000'000;
};

// A glyph as a sheet holds it: 8 bytes, the rest is its run's. Blanks (byte 32) move the
// carriage but leave no glyph.
struct SheetGlyph {
  std::int32_t left = 0;  // left edge of its cell from the left edge of the sheet, printer units
  std::uint8_t byte = 0;  // the character in code page 437
};

// Glyphs the printer put down one after another on one baseline at one pitch, width and
// advance, however they overprint each other: a stretch of the sheet's glyphs, in 24 bytes
// (a sheet of 1000 inches is 1080000 units; a sheet holds far fewer than 2^32 glyphs).
struct GlyphRun {
  std::int32_t baseline = 0;    // from the top edge of the sheet, printer units
  std::int32_t pitch = 108;     // the width of one column at its pitch, before double width
  std::int32_t widthScale = 1;  // 2 when printed double width
  std::int32_t advance = 108;   // how far the carriage moved on after each
  std::uint32_t first = 0;      // its first glyph among the sheet's
  std::uint32_t count = 0;
};

// One sheet the printer has finished with.
struct PrintedSheet {
  std::size_t index = 0;           // from 0
  long long length = 0;            // printer units
  std::vector<SheetGlyph> glyphs;  // in the order they were printed
  std::vector<GlyphRun> runs;      // in the same order, each a stretch of them

  std::span<const SheetGlyph> glyphsOf(const GlyphRun& run) const { return {glyphs.data() + run.first, run.count}; }
};

// What the whole stream made, once the last sheet is handed over.
struct PrintSummary {
  std::size_t pages = 0;   // sheets handed over
  std::size_t glyphs = 0;  // on all of them
  // The stream made more than the setup allows: the output stopped at the limit.
  bool truncated = false;
};

// What a printer with this setup prints for the stream. Any bytes at all are taken; an
// escape sequence cut off by the end of the stream prints nothing.
//
// How the printer behaves where printers of the family differ or the codes leave it open:
// - LF returns the carriage as well; CR only returns it. VT and the other control codes
//   not named here (BEL, DC1, DC3, CAN, DEL, ...) change nothing on the paper.
// - HT goes to the next of the stops set by ESC D (columns at the pitch of the moment they
//   are set), or else to the next multiple of 8 columns at the pitch in force; a stop past
//   the right margin is not gone to. BS that would go left of the left margin is ignored.
// - SO and ESC SO double the width up to the end of the line: LF, FF, DC4, ESC W 0 and a
//   line that runs over the right margin end it, CR does not. ESC W and bit 5 of ESC ! set
//   the lasting double width. ESC SP n adds n/120 inch (24 pins: n/180) after each
//   character, doubled at double width.
// - Condensed makes 10 cpi 120/7 and 12 cpi 20; at 15 cpi it changes nothing. ESC ! n sets
//   10 or 12 cpi by bit 0 (ending 15 cpi), condensed by bit 2, double width by bit 5.
// - ESC @ brings back the setup's pitch, 1/6 inch lines, the margins, the tab stops and the
//   page length, and returns the carriage; the paper does not move.
// - ESC C n (n lines) and ESC C NUL n (n inches) set the page length; the top of form stays.
//   A length beyond kLongestEscCInches is ignored, as these printers ignore it.
// - ESC J n and ESC j n feed n/216 inch (24 pins: n/180) forward and back without returning
//   the carriage; the paper goes back no further than the top edge of the sheet.
// - ESC $ (1/60 inch from the left margin) and ESC \ (1/120 inch, 24 pins 1/180, either way)
//   move the carriage within the margins; ESC l and ESC Q set the margins in columns.
// - Bit images (ESC K, L, Y, Z, ESC * by its density, ESC ^ on 9 pins, ESC . raster on 24
//   pins), user characters (ESC &), tab lists, ESC ( commands on 24 pins and every other
//   command are skipped with their data; a code that is no command drops the ESC and itself.
//   Emphasis, underline, italics, proportional spacing and the like are not shown.
//
// Each sheet goes to `sheetDone` as soon as the paper has moved past it, and the last one
// at the end of the stream when something was printed on it, in order (a stream that ends
// with a form feed makes no empty sheet after it; an empty stream makes none); what it was
// given is not kept. Its exceptions leave through this call.
PrintSummary emulatePrinter(std::string_view stream, const PrinterSetup& setup,
                            const std::function<void(const PrintedSheet&)>& sheetDone);

// A plain view of one sheet: one text line per baseline that holds a glyph, top to bottom,
// in code page 437. On a line every glyph stands in the order of its position: the first
// in its own column at its pitch; the next at the same pitch in its column as counted
// from that one; after a change of pitch, as many blanks after the glyph before as fit
// between them at the new pitch. A glyph at the very place of the one before, or in its
// column at the same pitch, replaces it (the later one printed shows).
std::vector<std::string> sheetLines(const PrintedSheet& sheet);

}  // namespace ks
