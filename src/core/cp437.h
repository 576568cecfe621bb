#pragma once
// Code page 437: every byte of the PC character set and the Unicode glyph it shows as.
#include <cstdint>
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

}  // namespace ks
