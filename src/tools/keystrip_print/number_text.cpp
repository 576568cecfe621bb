/*
 * Formats doubles with std::to_chars, which ignores the locale, so the decimal mark is a point.
 */
#include "keystrip_print/number_text.h"

#include <charconv>

namespace ks::tool {

std::string shortNumber(double v, int decimals) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (s.find('.') != std::string::npos) {
    // With 2 decimals, 11.50 becomes 11.5, and 11.00 becomes "11." before the point goes too.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

std::string givenNumber(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace ks::tool
