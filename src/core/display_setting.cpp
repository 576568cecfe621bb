/*
 * Turns the display mode number into a yes or no and back.
 */
#include "core/display_setting.h"

#include "core/record.h"

namespace ks {

std::optional<double> parseDisplaySetting(std::string_view bytes) { return RecordReader(bytes).readNumber(); }

// 1.5 and 2.5 both round to 2; an empty result compares unequal, so it means plain.
bool ansiGraphicsSetting(double number) { return roundHalfEven(number) == 2; }

std::string formatDisplaySetting(bool ansiGraphics) { return ansiGraphics ? "2\r\n" : "1\r\n"; }

}  // namespace ks
