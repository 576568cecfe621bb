#pragma once
// UTF-8 text as characters: the legends of a text form are UTF-8, and their length, their
// centring and their fit are counted in characters, not bytes.
#include <string>
#include <string_view>

namespace ks {

// The characters of UTF-8 text. A byte that does not start or continue a well-formed
// character reads as U+FFFD, so any bytes decode to something.
std::u32string utf8Characters(std::string_view text);
// The length in bytes of the well-formed UTF-8 character at the start of `text`, or 0 when
// its first byte begins none (a stray continuation byte, an overlong form, a surrogate, a
// value beyond U+10FFFF, a character cut short, an empty text).
std::size_t utf8CharacterLength(std::string_view text);
std::string utf8OfCharacters(std::u32string_view characters);
std::string utf8OfCharacter(char32_t c);
// How many characters the text holds.
std::size_t utf8Length(std::string_view text);

}  // namespace ks
