// The code page 437 glyphs, written out once by hand, sixteen bytes a row: a byte moved or
// swapped in the program's table (two shades, two box corners) fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/cp437.h"

namespace ks::test {
namespace {

struct GlyphRow {
  int first;                   // the row's first byte
  std::u32string_view glyphs;  // its sixteen glyphs
};

// Byte 0 shows as a blank and byte 255 as a no-break space; 32 to 126 are ASCII.
constexpr GlyphRow kGlyphs[] = {
    {0x00, U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"},      {0x10, U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"}, {0x20, U" !\"#$%&'()*+,-./"},
    {0x30, U"0123456789:;<=>?"},      {0x40, U"@ABCDEFGHIJKLMNO"}, {0x50, U"PQRSTUVWXYZ[\\]^_"},
    {0x60, U"`abcdefghijklmno"},      {0x70, U"pqrstuvwxyz{|}~⌂"}, {0x80, U"ÇüéâäàåçêëèïîìÄÅ"},
    {0x90, U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"},      {0xA0, U"áíóúñÑªº¿⌐¬½¼¡«»"}, {0xB0, U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"},
    {0xC0, U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"},      {0xD0, U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"}, {0xE0, U"αßΓπΣσµτΦΘΩδ∞φε∩"},
    {0xF0, U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"},
};

TEST(Cp437Table, EveryByteShowsAsItsGlyph) {
  for (const GlyphRow& row : kGlyphs) {
    ASSERT_EQ(row.glyphs.size(), 16u) << "row " << row.first;
    for (int i = 0; i < 16; ++i) {
      const int b = row.first + i;
      EXPECT_EQ(static_cast<std::uint32_t>(cp437ToUnicode(static_cast<std::uint8_t>(b))),
                static_cast<std::uint32_t>(row.glyphs[static_cast<std::size_t>(i)]))
          << "byte " << b;
    }
  }
}

// The bytes the screens and the printed templates use most, by name, as UTF-8.
TEST(Cp437Table, TheShadesTheDotAndTheFramesAsUtf8) {
  struct Case {
    int b;
    std::string_view utf8;
  } cases[] = {
      {176, "\xE2\x96\x91"},  // light shade
      {177, "\xE2\x96\x92"},  // medium shade
      {178, "\xE2\x96\x93"},  // dark shade
      {249, "\xE2\x88\x99"},  // the filler dot of the line editor
      {250, "\xC2\xB7"},      // middle dot
      {255, "\xC2\xA0"},      // no-break space
      {0, " "},
      {201, "\xE2\x95\x94"},  // double frame: top left
      {187, "\xE2\x95\x97"},  // top right
      {200, "\xE2\x95\x9A"},  // bottom left
      {188, "\xE2\x95\x9D"},  // bottom right
      {186, "\xE2\x95\x91"},  // side
      {205, "\xE2\x95\x90"},  // horizontal
      {204, "\xE2\x95\xA0"},  // left junction
      {185, "\xE2\x95\xA3"},  // right junction
      {65, "A"},
      {127, "\xE2\x8C\x82"},  // house
  };
  for (const Case& c : cases) EXPECT_EQ(cp437ToUtf8(static_cast<std::uint8_t>(c.b)), c.utf8) << "byte " << c.b;
}

}  // namespace
}  // namespace ks::test
