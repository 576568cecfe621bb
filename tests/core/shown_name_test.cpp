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
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m"},
      {"\xC2\x80\xC2\xA0", "\\xc2\\x80\xC2\xA0"},
      {"\xC2\x9F\xC2\x7F", "\\xc2\\x9f\\xc2\\x7f"},  // U+009F, the last; then a C2 cut short and DEL
      // The C1 range as bare bytes, as a Latin-1 terminal would take them.
      {"a\x9b"
       "31mb",
       "a\\x9b31mb"},
      {"\x80\x9F", "\\x80\\x9f"},
      // Bidirectional controls: embeddings and overrides U+202A to U+202E, isolates U+2066
      // to U+2069. Their neighbours U+2029, U+202F, U+2065 and U+206A show as they are.
      {"evil\xE2\x80\xAE"
       "fdp.exe",
       "evil\\xe2\\x80\\xaefdp.exe"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
       "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad"},
      {"\xE2\x81\xA6x\xE2\x81\xA7x\xE2\x81\xA8x\xE2\x81\xA9",
       "\\xe2\\x81\\xa6x\\xe2\\x81\\xa7x\\xe2\\x81\\xa8x\\xe2\\x81\\xa9"},
      {"\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
      // The replacement character is a character like any other.
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      // Bytes of no well-formed character: stray, overlong, surrogate, beyond U+10FFFF, cut.
      {"a\xFF"
       "b",
       "a\\xffb"},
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
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE4rger", "\xEF\xBF\xBDrger"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Name(c.name), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace ks::test
