#pragma once
// The printer's pages of a byte stream, as keystrip-print --input=stream shows them: the
// emulated printer's glyphs placed on the page in points for the PDF, or the text of each
// page for a terminal. Each works on one sheet, as the printer hands it over.
#include <cstdint>
#include <string>
#include <vector>

#include "core/printer_emulator.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"

namespace ks::tool {

// A stream is read this far at most (a longer file is refused by its size, a pipe once it
// has sent more); the print command's stream is some 30 KiB.
inline constexpr std::size_t kStreamFileLimit = std::size_t{64} << 20;

// The printer the options describe: the print head, the panel pitch, and the page length
// (the paper's height unless --page-length gives one).
PrinterSetup printerSetupOf(const PrintOptions& o);

// The glyphs of a sheet on one baseline at one cell width and scale, in points, drawn in
// one go: every glyph at exactly the printer's position (1/1080 inch is 1/15 point),
// overprinted ones too, in the order printed.
struct PlacedRun {
  struct Glyph {
    double left;        // left edge of its cell, points from the left edge of the sheet
    std::uint8_t byte;  // CP437
  };
  double baseline;     // points from the top of the sheet
  double cellWidth;    // width of one column, points
  int widthScale = 1;  // 2: each character stretched across its column at double width
  std::vector<Glyph> glyphs;
};
// The sheet's runs, those of one baseline, cell width and scale together (a line that goes
// back and forth between two pitches is two of them), in the order each first appears.
std::vector<PlacedRun> placeSheet(const PrintedSheet& sheet);

// The PDF page of a sheet: the paper's width and height, taller where the stream set a
// page length longer than the paper (ESC C), so that nothing printed is cut off.
PageSize pdfPageSizeOf(const PrintedSheet& sheet, Paper paper);

// What a sheet shows, as UTF-8 for a terminal: its lines top to bottom (the glyphs in
// their columns, trailing blanks dropped, every byte as the program's screen shows it, so
// no control code reaches the terminal), a sheet after the first under a line
// "--- page N ---".
std::string sheetPreview(const PrintedSheet& sheet);

}  // namespace ks::tool
