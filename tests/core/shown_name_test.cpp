#include "core/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace ks::test {
namespace {

using namespace std::string_literals;

TEST(ShownName, ControlCharactersAndBrokenBytesAreEscaped) {
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {"KEYS.TPL", "KEYS.TPL"},
      {"", ""},
      {"A:\\TEMPL\\KEYS.TPL", "A:\\TEMPL\\KEYS.TPL"},  // a backslash stays
      {"T\xC3\xA4sten\xE2\x82\xAC.prn", "T\xC3\xA4sten\xE2\x82\xAC.prn"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a\x1B]0;owned\x07z", "a\\x1b]0;owned\\x07z"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"nul\0here"s, "nul\\x00here"},
      {"del\x7F", "del\\x7f"},
      {"\x01\x1F", "\\x01\\x1f"},
      // C1 controls, U+0080 to U+009F (U+009B is CSI); U+00A0 is not one.
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m"},
      {"\xC2\x80\xC2\xA0", "\\xc2\\x80\xC2\xA0"},
      // Bytes of no well-formed character: stray, overlong, surrogate, beyond U+10FFFF, cut.
      {"a\xFF" "b", "a\\xffb"},
      {"\x80", "\\x80"},
      {"\xC0\xAF", "\\xc0\\xaf"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xE2\x82", "\\xe2\\x82"},
      {"\xE4rger.prn", "\\xe4rger.prn"},  // a Latin-1 name
  };
  for (const Case& c : cases) EXPECT_EQ(shownName(c.name), c.shown) << c.shown;
}

TEST(Utf8Name, WellFormedStaysAndBrokenBytesBecomeTheReplacementCharacter) {
  struct Case {
    std::string name;
    std::string utf8;
  } cases[] = {
      {"KEYS.TPL", "KEYS.TPL"},
      {"T\xC3\xA4sten\xE2\x82\xAC.prn", "T\xC3\xA4sten\xE2\x82\xAC.prn"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE4rger", "\xEF\xBF\xBDrger"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Name(c.name), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace ks::test
