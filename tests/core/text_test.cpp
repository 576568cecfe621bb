#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace ks::test {
namespace {

TEST(Trimmed, TakesOffTheBlanksAtBothEndsOnly) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"A", "A"},
      {"  A", "A"},
      {"A  ", "A"},
      {"  A B  ", "A B"},
      {"\tA\t", "\tA\t"},  // only blanks, not tabs
      {std::string(20, ' '), ""},
      {" \xB0\xB1 ", "\xB0\xB1"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(c.text), c.want) << "[" << c.text << "]";
}

// Only A to Z fold: the bytes of other letters (Latin-1 or UTF-8) stay as they are, in
// every locale.
TEST(AsciiCase, FoldsTheLettersAToZAlone) {
  struct Case {
    std::string text, lower;
  } cases[] = {
      {"", ""},
      {"PDF", "pdf"},
      {"Mixed.Case", "mixed.case"},
      {"@[`{", "@[`{"},            // the bytes beside A, Z, a and z
      {"\xC9T\xC9", "\xC9t\xC9"},  // Latin-1 capital E acute stays
      {"\xC3\x89", "\xC3\x89"},    // so does UTF-8's
  };
  for (const Case& c : cases) EXPECT_EQ(asciiLower(c.text), c.lower) << c.text;
  EXPECT_EQ(asciiLower('Q'), 'q');
  EXPECT_EQ(asciiLower('q'), 'q');
  EXPECT_EQ(asciiLower('['), '[');
  EXPECT_EQ(asciiLower('\xC9'), '\xC9');

  struct Pair {
    std::string a, b;
    bool same;
  } pairs[] = {
      {"", "", true},           {".TOML", ".toml", true}, {".Svg", ".sVG", true},  {".toml", ".tom", false},
      {".pdf", ".pdf ", false}, {"@", "`", false},        {"\xC9", "\xE9", false},  // no folding beyond ASCII
  };
  for (const Pair& p : pairs) EXPECT_EQ(sameIgnoringAsciiCase(p.a, p.b), p.same) << p.a << " " << p.b;
}

TEST(Extension, TheLastDotOfTheNamesLastPart) {
  struct Case {
    std::string name, extension;
  } cases[] = {
      {"keys.toml", ".toml"},
      {"dir/keys.TOML", ".TOML"},
      {"a.b.pdf", ".pdf"},
      {"keys", ""},
      {"dir.d/keys", ""},
      {".profile", ""},
      {"dir/.profile", ""},
      {"..toml", ".toml"},
      {"keys.", "."},
      {".", ""},
      {"..", ""},
      {"dir/..", ""},
      {"keys.toml/", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(extensionOf(c.name), c.extension) << c.name;
  EXPECT_TRUE(hasExtension("Keys.Toml", ".toml"));
  EXPECT_TRUE(hasExtension("/tmp/x/KEYS.PDF", ".pdf"));
  EXPECT_FALSE(hasExtension(".toml", ".toml"));
  EXPECT_FALSE(hasExtension("keys.toml.bak", ".toml"));
  EXPECT_FALSE(hasExtension("keystoml", ".toml"));
}

}  // namespace
}  // namespace ks::test
