#include "platform/end_of_run.h"

#include <algorithm>

namespace ks {

void EndOfRunReport::set(const std::string& subject, std::vector<std::string> lines) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.subject == subject; });
  if (it != entries_.end()) entries_.erase(it);
  entries_.push_back({subject, std::move(lines)});
}

std::string EndOfRunReport::text() const {
  std::string out;
  for (const Entry& e : entries_)
    for (const std::string& line : e.lines) out += shownEscaped(line) + "\n";
  return out;
}

bool EndOfRunReport::writeTo(std::FILE* to) const {
  const std::string t = text();
  return std::fwrite(t.data(), 1, t.size(), to) == t.size() && std::fflush(to) == 0;
}

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, or 0.
std::size_t utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  unsigned min = 0;
  if (c >= 0xC2 && c <= 0xDF) n = 2, min = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, min = 0x10000;
  else return 0;
  if (s.size() < n) return 0;
  unsigned cp = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string shownEscaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const auto escape = [&](unsigned char c) { out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]}; };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      escape(c);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = utf8Length(text.substr(i))) {
      // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
      if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        escape(c);
        escape(static_cast<unsigned char>(text[i + 1]));
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
    } else {
      escape(c);
      ++i;
    }
  }
  return out;
}

}  // namespace ks
