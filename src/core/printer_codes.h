#pragma once
// The printer code table: the fine line spacing and, for each pitch, the control strings
// that select it, end a print and reset the printer, with what the printer can do there.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// SETUP.PRT is 13 short lines; a larger file is read only this far.
inline constexpr std::size_t kSettingsFileLimit = 1 << 20;

struct PitchEntry {
  std::string start;  // selects the pitch and the fine line spacing
  std::string end;    // cancels the pitch, 1/6 inch spacing, next page
  std::string reset;  // cancels the pitch, 1/6 inch spacing
  double mode = 0;    // -1 unavailable; 2 in entry 2: elite set at the printer's panel
  bool operator==(const PitchEntry&) const = default;
};

struct PrinterCodes {
  double lineSpacing = 0;  // 48 or 72: 1/48 or 1/72 inch per line
  // Entry 1 = 17, 2 = 20, 3 = 15 characters per inch. Entry 0 stands for "nothing printed
  // yet in this run"; its strings are always empty.
  std::array<PitchEntry, 4> entry{};
  bool operator==(const PrinterCodes&) const = default;
};

// Reads the 13 items of SETUP.PRT; nothing when the file ends before the 13th.
// A string item is a quoted text, or an unquoted "&H" followed by pairs of hex digits,
// one pair per byte (the form the writer uses for a string holding a byte 0, 26 or 34).
std::optional<PrinterCodes> parsePrinterCodes(std::string_view bytes);
// The bytes of SETUP.PRT for a table: 13 lines, one item each. Every string is written
// between double quotes unless it holds a byte that the quotes cannot carry; then it is
// written in the hex form. Reading the bytes back always gives the same table.
std::string formatPrinterCodes(const PrinterCodes& codes);

// Whether a template of this print size code prints at 20 per inch on a printer that gets
// there only when set to elite at its control panel (entry 2's pitch mode 2).
bool eliteAtPanel(const PrinterCodes& codes, int printSizeCode);
// Whether the printer code table has the pitch of an entry (1 to 3).
bool pitchAvailable(const PrinterCodes& codes, int entry);
}  // namespace ks
