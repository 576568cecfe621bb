// The plain look-alikes a terminal without UTF-8 shows, written out once by hand beside
// the glyphs they stand for, sixteen bytes a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/terminal_text.h"

namespace ks::test {
namespace {

struct LookalikeRow {
  int first;
  std::string_view glyphs;      // for the reader: what the bytes are (UTF-8)
  std::string_view lookalikes;  // what the plain screen shows
};

constexpr LookalikeRow kRows[] = {
    {0x00, " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", " oo*****#o#*****"}, {0x10, "►◄↕‼¶§▬↨↑↓→←∟↔▲▼", "><|!PS_|^v><L-^v"},
    {0x70, "pqrstuvwxyz{|}~⌂", "pqrstuvwxyz{|}~^"}, {0x80, "ÇüéâäàåçêëèïîìÄÅ", "CueaaaaceeeiiiAA"},
    {0x90, "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "EaAooouuyOUcLYPf"}, {0xA0, "áíóúñÑªº¿⌐¬½¼¡«»", "aiounNao?--%%!<>"},
    {0xB0, "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐", "###|++++++|+++++"}, {0xC0, "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "++++-++++++++=++"},
    {0xD0, "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "+++++++++++#####"}, {0xE0, "αßΓπΣσµτΦΘΩδ∞φε∩", "aBGpSsutFOOd8fen"},
    {0xF0, "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ", "=+><||/~o..vn2# "},
};

TEST(LookalikeTable, EveryByteOfTheRowsHasItsLookalike) {
  for (const LookalikeRow& row : kRows) {
    ASSERT_EQ(row.lookalikes.size(), 16u) << "row " << row.first;
    for (int i = 0; i < 16; ++i) {
      const int b = row.first + i;
      EXPECT_EQ(asciiLookalike(static_cast<std::uint8_t>(b)), row.lookalikes[static_cast<std::size_t>(i)])
          << "byte " << b;
    }
  }
}

}  // namespace
}  // namespace ks::test
