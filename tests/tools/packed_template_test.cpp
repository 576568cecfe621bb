// A document keeps every template packed until its page is drawn: what comes back must be
// the template as it was read, every text byte for byte, so that the strip laid out again
// is the strip that was checked.
#include <gtest/gtest.h>

#include <string>

#include "keystrip_print/packed_template.h"

namespace ks::test {
namespace {

using tool::PackedTemplate;

// Keys not named keep what a default KeyTemplate gives them. The number is used as an index
// without a check, so it must lie within keys; the tests use 0 to 12. A key named twice would keep
// its last legends.
KeyTemplate withLegends(std::string program, std::initializer_list<std::pair<int, KeyLegends>> keys) {
  KeyTemplate k;
  k.programName = std::move(program);
  for (const auto& [key, legends] : keys) k.keys[static_cast<std::size_t>(key)] = legends;
  return k;
}

struct PackCase {
  const char* name;
  KeyTemplate keys;
};

TEST(PackedTemplate, GivesBackTheTemplateAsItWasRead) {
  KeyTemplate sizes = withLegends("Sizes", {{1, {{"Help", "", "", ""}, std::nullopt}}});
  sizes.printSizeCode = 7;  // a data file's own code, kept as it is
  sizes.oddMax = 9;
  sizes.evenMax = 0;
  // The lengths lie around the points where a packed length could need more room: 127 and 128 on
  // both sides of seven bits, 300 past one byte, where a length cut to a byte would come back as
  // 300 - 256 = 44, and 20000 past the 16383 that fourteen bits hold.
  KeyTemplate longLegends =
      withLegends("", {{11, {{std::string(127, 'a'), std::string(128, 'b'), "", ""}, std::nullopt}},
                       {12, {{std::string(300, 'x'), "", "", std::string(20000, 'y')}, std::nullopt}}});
  // The text with a zero byte is built with its length, since a plain literal would end at the
  // zero. Background 0x000000 must come back as a colour that is set, not as nullopt, and
  // 0xffffffff fills all 32 bits.
  const PackCase cases[] = {
      {"nothing at all", KeyTemplate{}},
      {"blanks kept around every text", withLegends("  Editor  ", {{1, {{" Help ", "  ", "", "Alt "}, std::nullopt}}})},
      {"every key and line", withLegends("All", {{0, {{"Quit", "a", "b", "c"}, std::nullopt}},
                                                 {1, {{"F1a", "F1b", "F1c", "F1d"}, std::nullopt}},
                                                 {6, {{"Find", "Replace", "Next", "Prev"}, std::nullopt}},
                                                 {12, {{"F12a", "F12b", "F12c", "F12d"}, std::nullopt}}})},
      {"UTF-8 of every length", withLegends("Colours ש", {{2, {{"שלום", "नमस्ते", "日本", "😀é"}, std::nullopt}}})},
      {"a zero byte and control codes inside a text",
       withLegends(std::string("a\0b", 3), {{3, {{std::string("\0", 1), "\t\x1b", "\x7f", ""}, std::nullopt}}})},
      {"backgrounds, black among them", withLegends("Tints", {{0, {{"Esc", "", "", ""}, 0xffe0e0u}},
                                                              {5, {{"", "", "", ""}, 0x000000u}},
                                                              {11, {{"", "", "", ""}, 0x7fu}},
                                                              {12, {{"Last", "", "", ""}, 0xffffffffu}}})},
      {"print size and maxima", sizes},
      {"legends longer than a byte counts", longLegends},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PackedTemplate(c.keys).unpacked(), c.keys);
  }
}

// The lambda's template is destroyed when it returns, before unpacked() runs, so a packed form
// that only pointed into it would fail here.
TEST(PackedTemplate, KeepsNothingOfTheTemplateItCameFrom) {
  auto packed = [] {
    const KeyTemplate k = withLegends("Gone", {{4, {{"Save", "Save all", "", ""}, 0x123456u}}});
    return PackedTemplate(k);
  }();
  const KeyTemplate back = packed.unpacked();
  EXPECT_EQ(back.programName, "Gone");
  EXPECT_EQ(back.keys[4].legends[0], "Save");
  EXPECT_EQ(back.keys[4].legends[1], "Save all");
  EXPECT_EQ(back.keys[4].background, 0x123456u);
  // Key 3 was given nothing, so legends unpacked one key too low would show up here.
  EXPECT_TRUE(back.keys[3].empty());
}

}  // namespace
}  // namespace ks::test
