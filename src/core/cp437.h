#pragma once
// Code page 437: every byte of the PC character set and the Unicode glyph it shows as, and
// back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// The Unicode code point that shows byte b on a PC screen (byte 0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t b);
// The same glyph as UTF-8.
std::string cp437ToUtf8(std::uint8_t b);
// A whole text of code page 437 bytes as UTF-8, each byte its glyph: nothing in it reaches
// a terminal or a document as a control code.
std::string utf8Of(std::string_view cp437);

// The byte 1-255 that shows character c, or nothing (byte 0 shows as a blank too but cannot
// stand in a file; a blank is byte 32).
std::optional<std::uint8_t> cp437ByteOf(char32_t c);
// Text as code page 437 bytes, or nothing when a character has no byte.
std::optional<std::string> cp437Of(std::string_view utf8);

// The byte a character typed at a terminal stands for: one of the upper half (128-255), or
// one whose glyph looks the same as the character (Greek beta for the sharp s, the ohm sign
// for omega, ...); nothing for the rest. The glyphs of the control bytes do not count, or a
// smiling face typed would arrive as Ctrl-A.
std::optional<std::uint8_t> cp437ByteOfTyped(char32_t c);

}  // namespace ks
