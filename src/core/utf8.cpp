/*
 * Converts between UTF-8 and code points. Utf8Decoder::feed holds all the rules of
 * well-formedness; characterAt runs a fresh decoder over the start of a text, and the length,
 * decoding and counting functions build on it. Encoding goes the other way, through
 * utf8OfCharacter.
 */
#include "core/utf8.h"

#include <cstdio>
#include <utility>

namespace ks {

Utf8Decoder::Step Utf8Decoder::feed(unsigned char b) {
  if (remaining_ == 0) {
    low_ = 0x80;
    high_ = 0xBF;
    if (b < 0x80) {
      character_ = b;
      return Step::Character;
    }
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
      remaining_ = 1;
      character_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      remaining_ = 2;
      character_ = b & 0x0F;
      if (b == 0xE0) low_ = 0xA0;   // below: overlong
      if (b == 0xED) high_ = 0x9F;  // above: a surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
      remaining_ = 3;
      character_ = b & 0x07;
      if (b == 0xF0) low_ = 0x90;   // below: overlong
      if (b == 0xF4) high_ = 0x8F;  // above: beyond U+10FFFF
    } else {
      return Step::Rejected;
    }
    return Step::More;
  }
  // Going back to the start state lets the caller feed this same byte again, as it may begin a
  // character itself.
  if (b < low_ || b > high_) {
    remaining_ = 0;
    return Step::Rejected;
  }
  // The narrowed range holds for the second byte only; later ones may be anything from 80 to BF.
  low_ = 0x80;
  high_ = 0xBF;
  // Each byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
  character_ = character_ << 6 | (b & 0x3F);
  return --remaining_ > 0 ? Step::More : Step::Character;
}

namespace {

// The character at the start of `text` and its length in bytes; a length of 0 when the
// first byte begins no well-formed character.
std::pair<char32_t, std::size_t> characterAt(std::string_view text) {
  Utf8Decoder d;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (d.feed(static_cast<unsigned char>(text[i]))) {
      case Utf8Decoder::Step::More:
        continue;
      case Utf8Decoder::Step::Character:
        return {d.character(), i + 1};
      case Utf8Decoder::Step::Rejected:
        return {0, 0};
    }
  }
  // The text is empty or ends inside a character.
  return {0, 0};
}

}  // namespace

std::size_t utf8CharacterLength(std::string_view s) { return characterAt(s).second; }

std::u32string utf8Characters(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = characterAt(text.substr(i));
    if (length == 0) {
      // Only one byte is skipped, so decoding resumes at the next possible start: a text ending in
      // E2 82 gives two U+FFFD.
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += c;
    i += length;
  }
  return out;
}

std::string utf8OfCharacter(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
  return out;
}

std::string utf8OfCharacters(std::u32string_view characters) {
  std::string out;
  for (char32_t c : characters) out += utf8OfCharacter(c);
  return out;
}

// Each byte that decodes to U+FFFD counts as one character.
std::size_t utf8Length(std::string_view text) { return utf8Characters(text).size(); }

std::string codePointName(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace ks
