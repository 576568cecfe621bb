#pragma once
// The printer's pages of a byte stream, as keystrip-print --input=stream shows them: the
// emulated printer's glyphs placed on the page in points for the PDF, or the text of each
// page for a terminal.
#include <string>
#include <vector>

#include "core/printer_emulator.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/pdf.h"

namespace ks::tool {

// A stream is read this far at most; the print command's stream is some 30 KiB.
inline constexpr std::size_t kStreamFileLimit = std::size_t{64} << 20;

// The printer the options describe: the print head, the panel pitch, and the page length
// (the paper's height unless --page-length gives one).
PrinterSetup printerSetupOf(const PrintOptions& o);

// The glyphs of one sheet as placed lines: a run of glyphs on one baseline at one pitch and
// width, each at a whole number of columns from the first, is one line (blanks between).
// Every glyph stands at exactly the printer's position: 1/1080 inch is 1/15 point.
std::vector<PlacedLine> placeGlyphs(const PrintedPages& pages, std::size_t page);

// The PDF's pages: one per sheet, the paper's width and height, taller where the stream
// set a page length longer than the paper (ESC C), so that nothing printed is cut off.
std::vector<PdfPage> pdfPagesOf(const PrintedPages& pages, Paper paper);

// What each sheet shows, as UTF-8 for a terminal: its lines top to bottom (the glyphs in
// their columns, trailing blanks dropped, every byte as the program's screen shows it, so
// no control code reaches the terminal), the sheets after the first each under a line
// "--- page N ---".
std::string pagesText(const PrintedPages& pages);

}  // namespace ks::tool
