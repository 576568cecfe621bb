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

// A character that would act on the terminal instead of showing: the C0 controls, DEL, the
// C1 controls (U+009B is CSI, which starts a sequence on many terminals) and the
// bidirectional embeddings, overrides and isolates, which turn the text that follows
// around (a name could hide what it really says).
bool actsOnTheTerminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string shownName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = utf8CharacterLength(name.substr(i));
    const auto b = static_cast<std::uint8_t>(name[i]);
    if (length == 0) {
      appendEscaped(out, b);
      ++i;
    } else if (b == '\t' || b == '\n' || b == '\r') {
      out += b == '\t' ? "\\t" : b == '\n' ? "\\n" : "\\r";
      ++i;
    } else if (actsOnTheTerminal(utf8Characters(name.substr(i, length)).front())) {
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
