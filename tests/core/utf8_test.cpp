#include "core/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace ks {
namespace {

TEST(Utf8, CharactersOfWellAndBadlyFormedText) {
  const std::pair<std::string, std::u32string> cases[] = {
      {"", U""},
      {"Help", U"Help"},
      {"Caf\xc3\xa9", U"Café"},
      {"\xe2\x82\xac"
       "1",
       U"€1"},
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
      // A lone continuation byte, a cut-off character, an overlong slash, a surrogate.
      {"a\x80"
       "b",
       U"a\uFFFDb"},
      {"\xe2\x82", U"\uFFFD\uFFFD"},
      {"\xc0\xaf", U"\uFFFD\uFFFD"},
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& [text, characters] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(utf8Characters(text), characters);
    EXPECT_EQ(utf8Length(text), characters.size());
  }
  EXPECT_EQ(utf8OfCharacters(U"Straße ←\U0001F600"),
            "Stra\xc3\x9f"
            "e \xe2\x86\x90\xf0\x9f\x98\x80");
}

// Each byte's step as a letter: M more to come, C a character ended, R rejected.
TEST(Utf8Decoder, StepsByteByByte) {
  struct Case {
    std::string bytes;
    std::string steps;
    char32_t last;  // the character of the last C
  };
  const Case cases[] = {
      {"A", "C", U'A'},
      {"\x7f", "C", U'\x7f'},
      {"\xc3\xa9", "MC", U'é'},
      {"\xe2\x82\xac", "MMC", U'€'},
      {"\xf0\x9f\x98\x80", "MMMC", U'\U0001F600'},
      {"\xf4\x8f\xbf\xbf", "MMMC", U'\U0010FFFF'},
      {"\xc3\xa9"
       "e",
       "MCC", U'e'},
      // Known bad at once: a stray continuation byte, lead bytes of no character.
      {"\x80", "R", 0},
      {"\xc0", "R", 0},
      {"\xc1", "R", 0},
      {"\xf5", "R", 0},
      {"\xff", "R", 0},
      // Known bad at the second byte: overlong forms, a surrogate, beyond U+10FFFF.
      {"\xe0\x9f", "MR", 0},
      {"\xf0\x8f", "MR", 0},
      {"\xed\xa0", "MR", 0},
      {"\xf4\x90", "MR", 0},
      // Broken off by a byte that continues nothing.
      {"\xe2\x41", "MR", 0},
      {"\xe2\x82\xc3", "MMR", 0},
      {"\xf0\x9f\x98\x1b", "MMMR", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Utf8Decoder d;
    std::string steps;
    char32_t last = 0;
    for (char b : c.bytes) {
      switch (d.feed(static_cast<unsigned char>(b))) {
        case Utf8Decoder::Step::More:
          steps += 'M';
          EXPECT_TRUE(d.inCharacter());
          break;
        case Utf8Decoder::Step::Character:
          steps += 'C';
          last = d.character();
          EXPECT_FALSE(d.inCharacter());
          break;
        case Utf8Decoder::Step::Rejected:
          steps += 'R';
          EXPECT_FALSE(d.inCharacter());
          break;
      }
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(static_cast<std::uint32_t>(last), static_cast<std::uint32_t>(c.last));
  }
}

// The byte that broke a character off begins the next one; a reset forgets one begun.
TEST(Utf8Decoder, AfterARejectOrAResetTheNextCharacterStartsAfresh) {
  Utf8Decoder d;
  EXPECT_EQ(d.feed(0xe2), Utf8Decoder::Step::More);
  EXPECT_EQ(d.feed(0xc3), Utf8Decoder::Step::Rejected);
  EXPECT_EQ(d.feed(0xc3), Utf8Decoder::Step::More);
  EXPECT_EQ(d.feed(0xa9), Utf8Decoder::Step::Character);
  EXPECT_EQ(static_cast<std::uint32_t>(d.character()), 0xe9u);

  EXPECT_EQ(d.feed(0xf0), Utf8Decoder::Step::More);
  d.reset();
  EXPECT_FALSE(d.inCharacter());
  EXPECT_EQ(d.feed(0x80), Utf8Decoder::Step::Rejected);
  EXPECT_EQ(d.feed(0xe0), Utf8Decoder::Step::More);
  EXPECT_EQ(d.feed(0xa0), Utf8Decoder::Step::More);  // E0 takes A0 to BF second
  EXPECT_EQ(d.feed(0x80), Utf8Decoder::Step::Character);
  EXPECT_EQ(static_cast<std::uint32_t>(d.character()), 0x800u);
}

TEST(Utf8, CodePointNames) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'\0', "U+0000"},     {U'\x1b', "U+001B"},        {U'\x7f', "U+007F"},         {U'\u2028', "U+2028"},
      {U'\uFFFD', "U+FFFD"}, {U'\U0001F600', "U+1F600"}, {U'\U0010FFFF', "U+10FFFF"},
  };
  for (const auto& [c, name] : cases) EXPECT_EQ(codePointName(c), name);
}

}  // namespace
}  // namespace ks
