#pragma once
// A whole stream's print kept in one piece, glyph by glyph, for tests that look at every
// glyph of a small stream at once: the printer itself hands its sheets over one at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/printer_emulator.h"

namespace ks::test {

// One character put on the paper, with its run's measures.
struct PrintedGlyph {
  std::size_t page = 0;    // sheet, from 0
  std::uint8_t byte = 0;   // the character in code page 437
  long long left = 0;      // left edge of its cell from the left edge of the sheet, printer units
  long long baseline = 0;  // its baseline from the top edge of the sheet, printer units
  long long advance = 0;   // how far the carriage moved on after it, printer units
  int widthScale = 1;      // 2 when printed double width
  long long pitch = 108;   // the width of one column at its pitch, printer units (108 is 10 cpi)

  double leftInches() const { return static_cast<double>(left) / kPrinterUnitsPerInch; }
  double baselineInches() const { return static_cast<double>(baseline) / kPrinterUnitsPerInch; }
  double advanceInches() const { return static_cast<double>(advance) / kPrinterUnitsPerInch; }
  // 10, 12, 15, 120/7 or 20: the pitch, before double width.
  double charactersPerInch() const { return static_cast<double>(kPrinterUnitsPerInch) / static_cast<double>(pitch); }
  bool operator==(const PrintedGlyph&) const = default;
};

struct PrintedPages {
  std::vector<PrintedGlyph> glyphs;  // in the order they were printed
  // One length per sheet handed over (printer units), in order.
  std::vector<long long> pageLengths;
  bool truncated = false;

  std::size_t pageCount() const { return pageLengths.size(); }
};

// Every sheet the printer hands over for the stream, kept.
PrintedPages printedPages(std::string_view stream, const PrinterSetup& setup = {});

// sheetLines of one kept sheet (none for a sheet past the last).
std::vector<std::string> pageLines(const PrintedPages& pages, std::size_t page);

}  // namespace ks::test
