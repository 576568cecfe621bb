#pragma once
// The screen's code page 437 bytes as a terminal shows them: the Unicode glyph where the
// terminal speaks UTF-8, else a plain ASCII look-alike. Never a control byte.
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace ks {

// A printable ASCII character (32 to 126) that looks most like byte b.
char asciiLookalike(std::uint8_t b);

// The rows of the screen as text, trailing blanks cut, up to the last row that is not blank;
// every row ends in a line feed. UTF-8 glyphs, or ASCII look-alikes when utf8 is false.
std::string screenAsText(const Screen& screen, bool utf8);

}  // namespace ks
