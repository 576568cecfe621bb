#include "core/shown_name.h"

#include <cstdint>

namespace ks {

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, or 0 when its first
// byte begins none (a stray continuation byte, an overlong form, a surrogate, a value
// beyond U+10FFFF, a character cut short).
std::size_t characterLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t b = byte(0);
  if (b < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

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
    const std::size_t length = characterLength(name.substr(i));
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

std::string utf8Name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = characterLength(name.substr(i));
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(name.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace ks
