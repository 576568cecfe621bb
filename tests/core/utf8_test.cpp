#include "core/utf8.h"

#include <gtest/gtest.h>

#include "core/key_template.h"

namespace ks {
namespace {

TEST(Utf8, CharactersOfWellAndBadlyFormedText) {
  const std::pair<std::string, std::u32string> cases[] = {
      {"", U""},
      {"Help", U"Help"},
      {"Caf\xc3\xa9", U"Café"},
      {"\xe2\x82\xac" "1", U"€1"},
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
      // A lone continuation byte, a cut-off character, an overlong slash, a surrogate.
      {"a\x80" "b", U"a\uFFFDb"},
      {"\xe2\x82", U"\uFFFD\uFFFD"},
      {"\xc0\xaf", U"\uFFFD\uFFFD"},
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& [text, characters] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(utf8Characters(text), characters);
    EXPECT_EQ(utf8Length(text), characters.size());
  }
  EXPECT_EQ(utf8OfCharacters(U"Straße ←\U0001F600"), "Stra\xc3\x9f" "e \xe2\x86\x90\xf0\x9f\x98\x80");
}

TEST(Utf8, CodePage437BytesOfCharacters) {
  const std::pair<char32_t, std::optional<std::uint8_t>> cases[] = {
      {U' ', 32}, {U'A', 65}, {U'é', 0x82}, {U'ß', 0xe1}, {U'←', 27}, {U'⌂', 127}, {U'\u00A0', 255},
      {U'€', std::nullopt}, {U'Ł', std::nullopt}, {U'\x1b', std::nullopt},
  };
  for (const auto& [c, byte] : cases) EXPECT_EQ(cp437ByteOf(c), byte) << static_cast<unsigned>(c);
  EXPECT_EQ(cp437Of("Café"), "Caf\x82");
  EXPECT_EQ(cp437Of("1 €"), std::nullopt);
}

}  // namespace
}  // namespace ks
