// A whole text of code page 437 bytes as UTF-8: every byte its own glyph, in order, so a
// control byte read from a file never reaches a terminal or a document as itself.
#include <gtest/gtest.h>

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
      {std::string("\x00", 1), " "},                          // byte 0 shows as a blank
      {"\x1b[2J", "\xE2\x86\x90[2J"},                         // ESC is the left arrow
      {"Caf\x82", "Caf\xC3\xA9"},                              // two-byte UTF-8
      {"\xB0\xB1\xB2", "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93"},  // the three shades, light to dark
      {"\x7F\xFF", "\xE2\x8C\x82\xC2\xA0"},                    // the house, the no-break space
      {std::string("a\x00z", 3), "a z"},                       // a byte 0 inside does not end it
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Of(c.cp437), c.utf8) << c.cp437;
}

}  // namespace
}  // namespace ks
