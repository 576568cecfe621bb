#pragma once
// Turns a code entry of the printer driver settings (decimal codes separated by blanks)
// into the control string it stands for.
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Every blank starts a new piece, so two blanks in a row give an empty piece and a blank
// at the end an empty last piece. Each piece is read as a number from its start (sign,
// digits, decimal point, E or D exponent), rounded to the nearest whole number with a half
// going to the even one, and becomes the byte of that value; a piece that does not begin
// with a number gives 0. An empty text gives the empty string. A piece whose value is not
// a byte (below 0 or above 255) makes the whole line unusable: nothing is returned.
std::optional<std::string> convertCodes(std::string_view text);

}  // namespace ks
