#include "core/shown_name.h"

#include <cstdint>

#include "core/utf8.h"

namespace ks {

namespace {

void appendEscaped(std::string& out, std::uint8_t b) {
  const char* hex = "0123456789abcdef";
  out += "\\x";
  out += hex[b >> 4];
  out += hex[b & 0x0F];
}

}  // namespace

std::string shownName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = utf8CharacterLength(name.substr(i));
    const auto b = static_cast<std::uint8_t>(name[i]);
    const bool c1 = length == 2 && b == 0xC2 && static_cast<std::uint8_t>(name[i + 1]) <= 0x9F;
    if (length == 0) {
      appendEscaped(out, b);
      ++i;
    } else if (b == '\t' || b == '\n' || b == '\r') {
      out += b == '\t' ? "\\t" : b == '\n' ? "\\n" : "\\r";
      ++i;
    } else if (b < 0x20 || b == 0x7F || c1) {
      for (std::size_t k = 0; k < length; ++k) appendEscaped(out, static_cast<std::uint8_t>(name[i + k]));
      i += length;
    } else {
      out.append(name.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string utf8Name(std::string_view name) { return utf8OfCharacters(utf8Characters(name)); }

}  // namespace ks
