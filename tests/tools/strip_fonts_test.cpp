// A character no installed font has: the drawing refuses it, naming the character, its key
// and the package with a font for its script, and leaves no output; reading and converting
// the text form asks no font.
#include <gtest/gtest.h>

#include <string>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

// fontconfig that sees the DejaVu faces alone, as on a machine without the fonts for other
// scripts.
class DejaVuAlone : public ::testing::Test {
 protected:
  // Runs after the members are built, so dir already exists. The configuration lists one font
  // directory and puts the cache inside dir, so caching writes nothing outside the test's own
  // directory.
  void SetUp() override {
    dir.write("fonts.conf",
              "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
              "<fontconfig>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <cachedir>" +
                  (dir.path() / "cache").string() + "</cachedir>\n</fontconfig>\n");
  }
  TempDir dir;
  // Built from dir, so it has to stay declared after it: members are initialised in declaration
  // order. Only the path is formed here; SetUp writes the file.
  std::string config = (dir.path() / "fonts.conf").string();
};

TEST_F(DejaVuAlone, ACharacterOfAScriptWithoutItsFontIsRefusedWithThePackageNamed) {
  struct Case {
    const char* name;
    std::string textForm;
    // Extra arguments placed before -o; when empty, the run passes no -f at all.
    std::vector<std::string> format;
    const char* output;
    std::string error;
  };
  // Each message holds the refused character twice, as its UTF-8 bytes and as its code point, and
  // the two must agree: e0 b9 84 gives 0x39 * 64 + 4 = 0xE44. The Thai legend has three
  // characters, yet only the first is reported.
  const Case cases[] = {
      {"Thai",
       "[F2]\nalone = \"\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2\"\n",
       {},
       "out.pdf",
       "keystrip-print: keys.toml: F2 alone: no installed font has the character '\xe0\xb9\x84' (U+0E44); install "
       "fonts-tlwg-garuda-ttf for Thai\n"},
      {"Devanagari",
       "[F1]\nalone = \"Help\"\n[F5]\nshift = \"\xe0\xa4\xb8\xe0\xa4\xb9\xe0\xa4\xbe\xe0\xa4\xaf\"\n",
       {"-f", "png"},
       "out.png",
       "keystrip-print: keys.toml: F5 shift: no installed font has the character '\xe0\xa4\xb8' (U+0938); install "
       "fonts-lohit-deva for Devanagari\n"},
      {"Japanese in the program's name",
       "program = \"\xe4\xbf\x9d\xe5\xad\x98\"\n[F1]\nalone = \"Help\"\n",
       {"-f", "svg"},
       "out.svg",
       "keystrip-print: keys.toml: program: no installed font has the character '\xe4\xbf\x9d' (U+4FDD); install "
       "fonts-droid-fallback for Chinese and Japanese\n"},
      // The first in reading order, after letters DejaVu has.
      {"after Hebrew",
       "[Esc]\nalt = \"\xd7\xa9 \xe0\xb8\x81\"\n",
       {},
       "out.pdf",
       "keystrip-print: keys.toml: Esc alt: no installed font has the character '\xe0\xb8\x81' (U+0E01); install "
       "fonts-tlwg-garuda-ttf for Thai\n"},
  };
  // fontconfig reads its configuration path from this variable, so it is set before the first run
  // and stays in scope for the whole loop.
  const ScopedEnv fonts("FONTCONFIG_FILE", config.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same input in the same directory. Two cases also share out.pdf, so
    // a file left by the first would fail the last one's check for no output.
    dir.write("keys.toml", c.textForm);
    std::vector<std::string> args = {"--layout=top-row"};
    args.insert(args.end(), c.format.begin(), c.format.end());
    args.insert(args.end(), {"-o", c.output, "keys.toml"});
    ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 1);
    // The whole error text is compared, so a second complaint or a stray warning fails the case as
    // surely as a wrong key or package.
    EXPECT_EQ(r.err, c.error);
    EXPECT_FALSE(dir.exists(c.output));
  }
}

// Both conversions run under the restricted fonts and must succeed with the very scripts the
// drawing test sees refused.
TEST_F(DejaVuAlone, TheTextFormConvertsWithTheBaseFaceAlone) {
  const ScopedEnv fonts("FONTCONFIG_FILE", config.c_str());
  // To the text form: every script kept as it was written.
  const std::string thai = "\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2", hindi = "\xe0\xa4\xb8\xe0\xa4\xb9",
                    cjk = "\xe4\xbf\x9d";
  dir.write("keys.toml", "program = \"" + cjk + "\"\n[F2]\nalone = \"" + thai + "\"\n[F12]\nalt = \"" + hindi + "\"\n");
  ToolRun r = runKeystripPrint({"-f", "toml", "-o", "again.toml", "keys.toml"}, dir.path());
  // Fatal, because the file read next exists only if the conversion succeeded.
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string again = dir.read("again.toml");
  // Searches for fragments, so the order and spacing of the rest of the written form stay free.
  for (const std::string& want : {"program = \"" + cjk + "\"", "alone = \"" + thai + "\"", "alt = \"" + hindi + "\""})
    EXPECT_NE(again.find(want), std::string::npos) << want << "\n" << again;
  // To a data file: code page 437, é as 0x82.
  dir.write("latin.toml", "program = \"Caf\xc3\xa9\"\n[F1]\nalone = \"R\xc3\xa9sum\xc3\xa9\"\n");
  r = runKeystripPrint({"-f", "tpl", "-o", "LATIN.TPL", "latin.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string data = dir.read("LATIN.TPL");
  EXPECT_NE(data.find("Caf\x82"), std::string::npos);
  // A hex escape takes every hex digit that follows it. Here the s ends \x82; a letter from a to f
  // in its place would be swallowed into the escape.
  EXPECT_NE(data.find("R\x82sum\x82"), std::string::npos);
}

// Uses the machine's own font configuration, unlike the fixture's tests. Neither character belongs
// to a script a package could be named for, so the expected message ends after the code point.
TEST(StripFonts, ACharacterNoFontHasAtAllIsRefusedWithoutAPackage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string legend;
    const char* error;
  };
  // In the first legend two drawable letters come before the refused character, so the message
  // must name the third character and not the start of the legend.
  const Case cases[] = {
      {"private use", "Go\xee\x80\x80",
       "keystrip-print: keys.toml: F12 alt: no installed font has the character '\xee\x80\x80' (U+E000)\n"},
      {"unassigned", "\xcd\xb8",
       "keystrip-print: keys.toml: F12 alt: no installed font has the character '\xcd\xb8' (U+0378)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // F1 holds a legend that can be drawn, so the error has to pick out F12 and its alt line.
    dir.write("keys.toml", "[F1]\nalone = \"Help\"\n[F12]\nalt = \"" + c.legend + "\"\n");
    ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "out.pdf", "keys.toml"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.error);
    EXPECT_FALSE(dir.exists("out.pdf"));
  }
}

TEST(StripFonts, ALegendTooLongToReadIsRefusedBeforeAnyOutput) {
  TempDir dir;
  // 51 characters: 20 fit a full-size key at 4 points.
  dir.write("keys.toml", "[F1]\nalone = \"Help\"\n[F4]\nctrl = \"" + std::string(51, 'x') + "\"\n");
  // The output name has no extension, so -f alone tells the formats apart. All three share that
  // name, and a file left by one would fail the next.
  for (const char* format : {"pdf", "png", "svg"}) {
    SCOPED_TRACE(format);
    ToolRun r = runKeystripPrint({"--layout=top-row", "-f", format, "-o", "out", "keys.toml"}, dir.path());
    EXPECT_EQ(r.status, 1);
    // One message serves all three formats, so the count of fitting characters must not depend on
    // the output format or its resolution.
    EXPECT_EQ(r.err,
              "keystrip-print: keys.toml: F4 ctrl: the legend does not fit its cell even at 4 points: 20 of its 51 "
              "characters fit\n");
    EXPECT_FALSE(dir.exists("out"));
  }
}

}  // namespace
}  // namespace ks::test
