// A whole text of code page 437 bytes as UTF-8: every byte its own glyph, in order, so a
// control byte read from a file never reaches a terminal or a document as itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/cp437.h"

namespace ks {
namespace {

TEST(Cp437Text, EveryByteBecomesItsGlyphInOrder) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"Help F1", "Help F1"},
      {std::string("\x00", 1), " "},                             // byte 0 shows as a blank
      {"\x1b[2J", "\xE2\x86\x90[2J"},                            // ESC is the left arrow
      {"Caf\x82", "Caf\xC3\xA9"},                                // two-byte UTF-8
      {"\xB0\xB1\xB2", "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93"},  // the three shades, light to dark
      {"\x7F\xFF", "\xE2\x8C\x82\xC2\xA0"},                      // the house, the no-break space
      {std::string("a\x00z", 3), "a z"},                         // a byte 0 inside does not end it
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Of(c.cp437), c.utf8) << c.cp437;
}

// Back from characters to bytes: in a file every glyph counts (the control bytes' too), but
// a key typed at a terminal stands only for a byte of the upper half or a look-alike of one.
TEST(Cp437Text, TheByteOfACharacterInAFileAndAsTyped) {
  struct Case {
    char32_t c;
    std::optional<std::uint8_t> inFile;
    std::optional<std::uint8_t> typed;
  };
  const Case cases[] = {
      {U' ', 32, std::nullopt},  // a blank is byte 32, never byte 0
      {U'A', 65, std::nullopt},  // ASCII is typed as itself, not looked up
      {U'é', 0x82, 0x82},
      {U'ß', 0xe1, 0xe1},
      {U'\u00A0', 255, 255},     // the no-break space
      {U'←', 27, std::nullopt},  // the glyph of ESC
      {U'☺', 1, std::nullopt},   // the glyph of Ctrl-A
      {U'⌂', 127, std::nullopt},
      {U'\u03B2', std::nullopt, 0xe1},  // Greek beta looks like the sharp s
      {U'\u03BC', std::nullopt, 0xe6},  // Greek mu, the micro sign
      {U'\u2126', std::nullopt, 0xea},  // the ohm sign, omega
      {U'\u2211', std::nullopt, 0xe4},  // n-ary sum, sigma
      {U'\u2208', std::nullopt, 0xee},  // element of, epsilon
      {U'€', std::nullopt, std::nullopt},
      {U'Ł', std::nullopt, std::nullopt},
      {U'\x1b', std::nullopt, std::nullopt},
      {U'\0', std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437ByteOf(c.c), c.inFile) << static_cast<unsigned>(c.c);
    EXPECT_EQ(cp437ByteOfTyped(c.c), c.typed) << static_cast<unsigned>(c.c);
  }
}

TEST(Cp437Text, TextAsBytesOnlyWhenEveryCharacterHasOne) {
  EXPECT_EQ(cp437Of("Café"), "Caf\x82");
  EXPECT_EQ(cp437Of(""), "");
  EXPECT_EQ(cp437Of("\xe2\x86\x90"
                    "x"),
            "\x1bx");
  EXPECT_EQ(cp437Of("1 €"), std::nullopt);
}

}  // namespace
}  // namespace ks
