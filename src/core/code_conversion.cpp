#include "core/code_conversion.h"

#include "core/record.h"

namespace ks {

std::optional<std::string> convertCodes(std::string_view text) {
  std::string codes;
  if (text.empty()) return codes;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = text.find(' ', start);
    const std::string_view piece =
        text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    const double value = parseLeadingNumber(piece);
    // Far outside a byte: refused before anything is converted.
    if (!(value > -1 && value < 256)) return std::nullopt;
    // The value is held in single precision like every number of the program, so a
    // piece such as 12.50000001 counts as 12.5 and goes to 12.
    const std::optional<int> code = roundHalfEven(toSingle(value));
    if (!code || *code < 0 || *code > 255) return std::nullopt;
    codes += static_cast<char>(*code);
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return codes;
}

}  // namespace ks
