#pragma once
// SETUP.MON: one number, the display mode. 2 asks for ANSI graphics (after rounding half to
// even, like every number the program reads); any other number for the plain display.
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Reads the number at the start of SETUP.MON; nothing when the file holds none.
std::optional<double> parseDisplaySetting(std::string_view bytes);
// Whether a SETUP.MON number asks for ANSI graphics.
bool ansiGraphicsSetting(double number);
// The bytes of SETUP.MON for a display mode: "2" for ANSI graphics, "1" for the plain
// display, each ending in CR LF.
std::string formatDisplaySetting(bool ansiGraphics);

}  // namespace ks
