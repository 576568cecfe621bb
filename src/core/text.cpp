/*
 * Small text helpers that work byte by byte and do not depend on the locale. Widths count bytes,
 * and the extension test rests on the same A to Z folding as the other comparisons.
 */
#include "core/text.h"

#include <cstddef>

namespace ks {

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  // A text of blanks only must leave here: substr from npos would throw.
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string centreText(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  // Blanks go on alternately at the end and at the start, the end first, so the start
  // gets half of them and the end the rest.
  const int missing = width - length;
  // A text of 7 in a width of 10 lacks 3: one blank goes before, two after.
  const int before = missing / 2;
  std::string out(static_cast<std::size_t>(before), ' ');
  out += text;
  out.append(static_cast<std::size_t>(missing - before), ' ');
  return out;
}

std::string shellQuoted(std::string_view word) {
  std::string out = "'";
  for (char c : word) {
    // Nothing can be escaped inside single quotes, so the quote closes them, adds an escaped quote
    // and opens them again.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// The result is a view into `name` and is valid only as long as its characters are.
std::string_view extensionOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (last == "." || last == "..") return {};
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return last.substr(dot);
}

bool hasExtension(std::string_view name, std::string_view extension) {
  return sameIgnoringAsciiCase(extensionOf(name), extension);
}

}  // namespace ks
