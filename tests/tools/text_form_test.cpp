// The text form of a template: what it reads, what it refuses and where, what it writes,
// and the round trip of a data file through it.
#include "keystrip_print/text_form.h"
#include "keystrip_print/text_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/template_file.h"
#include "support/fixture.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::tool {
namespace {

using ks::test::runKeystripPrint;
using ks::test::runPrintToolHere;
using ks::test::sampleTemplate;
using ks::test::TempDir;
using ks::test::templateFileBytes;
using ks::test::ToolRun;

KeyTemplate withLegend(KeyTemplate k, int key, std::size_t state, std::string legend) {
  k.keys[static_cast<std::size_t>(key)].legends[state] = std::move(legend);
  return k;
}

TEST(TextForm, ReadsEveryPartOfATemplate) {
  const std::string text =
      "# Midnight Files, the two-pane file manager\n"
      "program = \"Midnight Files\"\n"
      "print-size = 20  # the classic drawing's\n"
      "\n"
      "[Esc]\n"
      "alone = \"Menü\"\n"
      "[F1]\n"
      "alone = \"Help\"\n"
      "ctrl = \"Ändern\"\n"
      "shift = 'Straße'\n"
      "alt = \"\"\"Café\"\"\"\n"
      "background = \"#FFe0e0\"\n"
      "[F12]\n"
      "alt = \"Fin\"\n";
  Result<KeyTemplate> r = readTextForm(text, "mc.toml");
  ASSERT_TRUE(r) << r.stop().message;
  KeyTemplate want;
  want.programName = "Midnight Files";
  want.printSizeCode = 1;
  want.keys[0].legends = {"Menü", "", "", ""};
  want.keys[1].legends = {"Help", "Ändern", "Straße", "Café"};
  want.keys[1].background = 0xffe0e0;
  want.keys[12].legends = {"", "", "", "Fin"};
  EXPECT_EQ(*r, want);

  // An empty text form is an empty template at 17 characters per inch.
  Result<KeyTemplate> empty = readTextForm("# nothing yet\n", "new.toml");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, KeyTemplate{});
}

TEST(TextForm, RefusesWhatItCannotUseWithTheLineAndColumn) {
  const std::pair<std::string, std::string> cases[] = {
      // Not TOML at all.
      {"program = \n", "k.toml:1:11: Error while parsing key-value pair: expected value, saw '\\n'"},
      {"[F1]\nalone = \"Help\n",
       "k.toml:2:14: Error while parsing string: unescaped control characters other than TAB (U+0009) are "
       "explicitly prohibited"},
      // Unknown keys, at the top and in a key.
      {"program = \"x\"\n[F13]\nalone = \"x\"\n",
       "k.toml:2:2: unknown key 'F13' (choose program, print-size, Esc or F1 to F12)"},
      {"Program = \"x\"\n", "k.toml:1:1: unknown key 'Program' (choose program, print-size, Esc or F1 to F12)"},
      {"[F2]\n  alone = \"x\"\n  control = \"y\"\n",
       "k.toml:3:3: unknown key 'control' (choose alone, ctrl, shift, alt or background)"},
      // A quoted key may hold a control character: the message shows it escaped, as every
      // message shows a name, and so are bidirectional controls and the library's words.
      {"\"F1\\u001b[2J\" = 1\n", "k.toml:1:1: unknown key 'F1\\x1b[2J' (choose program, print-size, Esc or F1 to F12)"},
      {"[F1]\n\"\\u202Eenola\" = 1\n",
       "k.toml:2:1: unknown key '\\xe2\\x80\\xaeenola' (choose alone, ctrl, shift, alt or background)"},
      {"\"\\u2066F2\\u2069\" = 1\n",
       "k.toml:1:1: unknown key '\\xe2\\x81\\xa6F2\\xe2\\x81\\xa9' (choose program, print-size, Esc or F1 to F12)"},
      {"program = \"x\" \xC2\x9B"
       "2J\n",
       "k.toml:1:15: Error while parsing key-value pair: expected a comment or whitespace, saw '\\xc2\\x9b'"},
      {"\xE2\x80\xAE = 1\n",
       "k.toml:1:1: Error while parsing root table: expected keys, tables, whitespace or comments, saw "
       "'\\xe2\\x80\\xae'"},
      // Keys deeper than the form's two levels, at the part that goes too deep.
      {"a.b.c = 1\n", "k.toml:1:5: keys go two levels deep at most (F1.alone, or alone under [F1])"},
      {"[F1.a.b]\nalone = \"x\"\n", "k.toml:1:7: keys go two levels deep at most (F1.alone, or alone under [F1])"},
      {"[F1]\nalone.x = \"x\"\n", "k.toml:2:7: keys go two levels deep at most (F1.alone, or alone under [F1])"},
      {"[F1]\nalone = { x = 1 }\n", "k.toml:2:11: keys go two levels deep at most (F1.alone, or alone under [F1])"},
      // Wrong types.
      {"program = 7\n", "k.toml:1:11: 'program' is a text in double quotes"},
      {"[F3]\nshift = [\"a\"]\n", "k.toml:2:9: 'shift' is a text in double quotes"},
      {"F4 = \"Help\"\n", "k.toml:1:6: a key's legends are a table ([F1] alone = \"Help\")"},
      {"print-size = \"17\"\n", "k.toml:1:14: 'print-size' is 15, 17 or 20 (characters per inch)"},
      {"print-size = 12\n", "k.toml:1:14: 'print-size' is 15, 17 or 20 (characters per inch)"},
      {"[F5]\nbackground = \"red\"\n", "k.toml:2:14: 'background' is a colour as \"#rrggbb\", such as \"#ffe0e0\""},
      {"[F5]\nbackground = \"#ffe0e\"\n", "k.toml:2:14: 'background' is a colour as \"#rrggbb\", such as \"#ffe0e0\""},
      // A data file's own print size code and maxima: its ranges, and a code that the
      // print size contradicts.
      {"print-size-code = 40000\n",
       "k.toml:1:19: 'print-size-code' is a data file's print size code, a whole number from -32768 to 32767"},
      {"print-size-code = \"5\"\n",
       "k.toml:1:19: 'print-size-code' is a data file's print size code, a whole number from -32768 to 32767"},
      {"longest-odd = 0\n", "k.toml:1:15: 'longest-odd' is the longest legend at F1, F3, F5, F7 and F9, from 1 to 13"},
      {"longest-even = 14\n",
       "k.toml:1:16: 'longest-even' is the longest legend at F2, F4, F6, F8 and F10, from 1 to 13"},
      {"longest-even = 2.0\n",
       "k.toml:1:16: 'longest-even' is the longest legend at F2, F4, F6, F8 and F10, from 1 to 13"},
      {"print-size = 20\nprint-size-code = 5\n",
       "k.toml:2:19: 'print-size-code' 5 is drawn at 17 characters per inch, not at print-size's 20"},
      {"print-size = 15\nprint-size-code = 0\n",
       "k.toml:2:19: 'print-size-code' 0 is drawn at 17 characters per inch, not at print-size's 15"},
      // Legends that cannot be drawn.
      {"[F6]\nalone = \"Go\\u001b[2J\"\n",
       "k.toml:2:9: the text holds the control character U+001B, which cannot be drawn"},
      {"[F7]\nctrl = \"two\\nlines\"\n",
       "k.toml:2:8: the text holds the control character U+000A, which cannot be drawn"},
      {"program = \"\\u0085\"\n", "k.toml:1:11: the text holds the control character U+0085, which cannot be drawn"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    Result<KeyTemplate> r = readTextForm(text, "k.toml");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.stop().message, error);
    EXPECT_EQ(r.stop().status, kExitBadFile);
  }
}

TEST(TextForm, ALegendIsRefusedForAControlCharacterOrBytesOfNoCharacterOnly) {
  struct Case {
    std::string legend;
    std::optional<std::string> why;
  } cases[] = {
      {"Help", {}},
      {"", {}},
      {"Men\xc3\xbc \xe2\x82\xac", {}},
      {"\xef\xbf\xbd", {}},  // U+FFFD is well-formed
      {"A\xef\xbf\xbd"
       "B",
       {}},
      {"\xc2\xa0\xe2\x80\xaf", {}},  // no-break spaces
      {"a\xff", "the text is not UTF-8"},
      {"\xc3", "the text is not UTF-8"},
      {"\xed\xa0\x80", "the text is not UTF-8"},  // a surrogate
      {"Go\x1b[2J", "the text holds the control character U+001B, which cannot be drawn"},
      {"\x7f", "the text holds the control character U+007F, which cannot be drawn"},
      {"\xc2\x9f", "the text holds the control character U+009F, which cannot be drawn"},
      {"a\xe2\x80\xa8"
       "b",
       "the text holds the control character U+2028, which cannot be drawn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(undrawableLegend(c.legend), c.why);
  }
}

TEST(TextForm, ReadsADataFilesOwnPrintSizeCodeAndMaxima) {
  struct Case {
    std::string text;
    int code;
    std::optional<int> oddMax, evenMax;
  } cases[] = {
      {"print-size-code = 5\n", 5, {}, {}},
      {"print-size = 17\nprint-size-code = -32768\n", -32768, {}, {}},
      {"print-size-code = 1\n", 1, {}, {}},
      {"print-size = 20\nprint-size-code = 1\nlongest-odd = 1\nlongest-even = 13\n", 1, 1, 13},
      // Maxima that are the size's own are none of the template's.
      {"print-size = 15\nlongest-odd = 10\nlongest-even = 6\n", 2, {}, {}},
      {"print-size-code = 7\nlongest-odd = 11\nlongest-even = 8\n", 7, {}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<KeyTemplate> r = readTextForm(c.text, "k.toml");
    ASSERT_TRUE(r) << r.stop().message;
    EXPECT_EQ(r->printSizeCode, c.code);
    EXPECT_EQ(r->oddMax, c.oddMax);
    EXPECT_EQ(r->evenMax, c.evenMax);
  }
}

// How a message names a character: as itself, unless it would act on the terminal.
TEST(TextForm, AMessageNamesACharacterByItselfAndItsCodePoint) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'\u00FC', "'\xc3\xbc' (U+00FC)"},        {U'\U0010FFFD', "'\xf4\x8f\xbf\xbd' (U+10FFFD)"},
      {U'\u202E', "'\\xe2\\x80\\xae' (U+202E)"}, {U'\u2069', "'\\xe2\\x81\\xa9' (U+2069)"},
      {U'\u009B', "'\\xc2\\x9b' (U+009B)"},
  };
  for (const auto& [c, name] : cases) EXPECT_EQ(characterName(c), name) << name;
}

TEST(TextForm, WritesTheKeysInTheirOrderAndReadsBackTheSame) {
  KeyTemplate k;
  k.programName = "Tabulo \"Pro\"  ";
  k.printSizeCode = 2;
  k = withLegend(k, 12, 3, "Fin");
  k = withLegend(k, 0, 0, "Menü");
  k = withLegend(k, 2, 1, "Sauver");
  k = withLegend(k, 2, 0, " Aide ");
  k.keys[10].background = 0x00a0ff;
  const std::string text = textFormOf(k);
  EXPECT_EQ(text,
            "# A keystrip template. print-size is the classic drawing's: 15, 17 or 20 characters\n"
            "# per inch. Each key takes the legends alone, ctrl, shift and alt, and a background.\n"
            "program = \"Tabulo \\\"Pro\\\"  \"\n"
            "print-size = 15\n"
            "\n[Esc]\nalone = \"Menü\"\n"
            "\n[F2]\nalone = \" Aide \"\nctrl = \"Sauver\"\n"
            "\n[F10]\nbackground = \"#00a0ff\"\n"
            "\n[F12]\nalt = \"Fin\"\n");
  Result<KeyTemplate> back = readTextForm(text, "k.toml");
  ASSERT_TRUE(back) << back.stop().message;
  EXPECT_EQ(*back, k);
}

// Every byte a data file's text can hold: all but 0 (skipped), 26 (the end of the file) and
// the double quote (which ends a text).
std::string everyByte() {
  std::string bytes;
  for (int b = 1; b <= 255; ++b)
    if (b != 26 && b != '"') bytes += static_cast<char>(b);
  return bytes;
}

TEST(TextForm, ADataFileComesBackByteForByteThroughTheTextForm) {
  TempDir dir;
  const std::string bytes = everyByte();
  // The first conversion each way through the built binary; the others are about what
  // the conversions write and are run by the same code in this process.
  const std::string keysTpl = (dir.path() / "KEYS.TPL").string(), keysToml = (dir.path() / "keys.toml").string(),
                    backTpl = (dir.path() / "BACK.TPL").string();
  bool first = true;
  // The bytes spread over the legends, as long as each may be, and the program name.
  for (int code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    TemplateData t = sampleTemplate(code);
    t.programName = "Caf\x82 \x9b\xe1  ";
    std::size_t at = 0;
    for (int i = 1; i <= kLegends && at < bytes.size(); ++i) {
      const std::size_t n = static_cast<std::size_t>(legendMax(t, i));
      t.legend[static_cast<std::size_t>(i)] = bytes.substr(at, n);
      at += n;
    }
    // What does not fit in one template goes into a second round.
    TemplateData rest = sampleTemplate(code);
    for (int i = 1; i <= kLegends && at < bytes.size(); ++i) {
      const std::size_t n = static_cast<std::size_t>(legendMax(rest, i));
      rest.legend[static_cast<std::size_t>(i)] = bytes.substr(at, n);
      at += n;
    }
    ASSERT_EQ(at >= bytes.size(), true);
    for (const TemplateData& each : {t, rest}) {
      const std::string file = templateFileBytes(each);
      dir.write("KEYS.TPL", file);
      ToolRun toText = first ? runKeystripPrint({"-o", "keys.toml", "KEYS.TPL"}, dir.path())
                             : runPrintToolHere({"-o", keysToml, keysTpl});
      ASSERT_EQ(toText.status, 0) << toText.err;
      const std::string text = dir.read("keys.toml");
      // UTF-8 throughout: byte 0x82 is é, 0x1b is ←, 0xe1 is ß.
      EXPECT_EQ(text.find('\x1b'), std::string::npos);
      ToolRun back = first ? runKeystripPrint({"-o", "BACK.TPL", "keys.toml"}, dir.path())
                           : runPrintToolHere({"-o", backTpl, keysToml});
      first = false;
      ASSERT_EQ(back.status, 0) << back.err;
      EXPECT_EQ(dir.read("BACK.TPL"), file);
    }
  }
  // Data files the program reads though it would not write them: a print size code other
  // than 0, 1 and 2, maxima other than the size's own, legends as long as those maxima.
  struct OwnCase {
    std::string file;
    std::string kept;  // the text form's lines after print-size
  } own[] = {
      {"\"Odd\",5,7,11\r\n\"Help\"\r\n",
       "print-size = 17\n# Kept from the data file this came from, so that it goes back byte for "
       "byte.\nprint-size-code = 5\n"},
      {"\"Low\",-32768,1,1\r\n\"H\"\r\n\"S\"\r\n",
       "print-size = 17\n# Kept from the data file this came from, so that it goes "
       "back byte for byte.\nprint-size-code = -32768\nlongest-odd = 1\n"
       "longest-even = 1\n"},
      {"\"High\",32767,7,11\r\n",
       "print-size = 17\n# Kept from the data file this came from, so that it goes back byte "
       "for byte.\nprint-size-code = 32767\n"},
      {"\"X\",0,13,8\r\n\"Eight ch\"\r\n\"Thirteen char\"\r\n",
       "print-size = 17\n# Kept from the data file this came "
       "from, so that it goes back byte for byte.\n"
       "longest-odd = 8\nlongest-even = 13\n"},
      {"\"Wide\",1,13,13\r\n\"\"\r\n\"Thirteen char\"\r\n",
       "print-size = 20\n# Kept from the data file this came from, so "
       "that it goes back byte for byte.\nlongest-even = 13\n"},
  };
  for (const OwnCase& c : own) {
    SCOPED_TRACE(c.file);
    std::string file = c.file;
    while (std::count(file.begin(), file.end(), '\n') < 41) file += "\"\"\r\n";
    dir.write("KEYS.TPL", file);
    ToolRun toText = runPrintToolHere({"-o", keysToml, keysTpl});
    ASSERT_EQ(toText.status, 0) << toText.err;
    const std::string text = dir.read("keys.toml");
    EXPECT_NE(text.find("\n" + c.kept), std::string::npos) << text;
    ToolRun back = runPrintToolHere({"-o", backTpl, keysToml});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(dir.read("BACK.TPL"), file);
    // The classic drawing of either is the same.
    ToolRun drawnFromFile = runPrintToolHere({"-f", "text", keysTpl});
    ToolRun drawnFromText = runPrintToolHere({"--layout=classic", "-f", "text", keysToml});
    EXPECT_EQ(drawnFromText.status, 0) << drawnFromText.err;
    EXPECT_EQ(drawnFromText.out, drawnFromFile.out);
  }

  // The accents as they should read.
  TemplateData t = sampleTemplate(0);
  t.legend[1] = "Caf\x82";
  t.legend[2] =
      "Stra\xe1"
      "e";
  t.legend[3] =
      "\x1b"
      "Back";
  dir.write("KEYS.TPL", templateFileBytes(t));
  ToolRun text = runPrintToolHere({"-f", "toml", keysTpl});
  EXPECT_NE(text.out.find("[F1]\nalone = \"Café\"\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("[F2]\nalone = \"Straße\"\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("[F3]\nalone = \"←Back\"\n"), std::string::npos) << text.out;
}

TEST(TextForm, EveryReasonItDoesNotFitTheClassicDrawingIsListedAtOnce) {
  TempDir dir;
  dir.write("SETUP.PRT", ks::test::shippedFile("SETUP.PRT"));
  dir.write("keys.toml",
            "program = \"\u0141\u00f3d\u017a\"\n[Esc]\nalone = \"Menu\"\n[F2]\nctrl = \"\u20ac \u2014 \u20ac\u2014\"\n"
            "[F3]\nalone = \"Much too long here\"\n[F12]\nalt = \"Step\"\n");
  const std::string reasons =
      "keystrip-print: keys.toml: program: '\u0141', '\u017a' are not code page 437 characters, which the classic "
      "drawing needs\n"
      "keystrip-print: keys.toml: Esc alone: the classic drawing holds F1 to F10 only\n"
      "keystrip-print: keys.toml: F2 ctrl: '\u20ac', '\u2014' are not code page 437 characters, which the classic "
      "drawing needs\n"
      "keystrip-print: keys.toml: F3 alone: 'Much too long here' is 18 characters long; the 17 characters per inch size "
      "takes 11 at F3\n"
      "keystrip-print: keys.toml: F12 alt: the classic drawing holds F1 to F10 only\n"
      "keystrip-print: keys.toml: the top-row strip holds them all (--layout=top-row)\n";
  ToolRun r = runKeystripPrint({"--layout=classic", "-o", "out.pdf", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, reasons);
  EXPECT_FALSE(dir.exists("out.pdf"));
  // The printer stream is the classic drawing's: a text form takes it without --layout.
  r = runKeystripPrint({"-f", "stream", "-o", "out.prn", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, reasons);
  // The strip holds it all.
  r = runKeystripPrint({"-o", "out.pdf", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(TextForm, WithoutLayoutATextFormIsTheStripADataFileTheClassicDrawingASheetItsFirst) {
  TempDir dir;
  dir.write("SETUP.PRT", ks::test::shippedFile("SETUP.PRT"));
  dir.write("keys.toml", "[F1]\nalone = \"Help\"\n[F11]\nalone = \"Full\"\n");
  dir.write("A.TPL", templateFileBytes(sampleTemplate(0)));
  struct Case {
    std::vector<std::string> files;
    bool strip;  // the strip's sketch (F11, the order line a line each), not the classic drawing
  };
  const Case cases[] = {
      {{"keys.toml"}, true},
      {{"A.TPL"}, false},
      {{"keys.toml", "A.TPL"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.front() + (c.files.size() > 1 ? " and more" : ""));
    std::vector<std::string> args = {"-f", "text"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    ToolRun r = runKeystripPrint(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("F11") != std::string::npos, c.strip) << r.out;
    EXPECT_EQ(r.out.find("1st line = Function Key\n2nd line") != std::string::npos, c.strip) << r.out;
  }
  // A text form on standard input is told by what it holds: the strip too, unless an
  // option only the classic drawing takes says otherwise.
  const std::string textForm = dir.read("keys.toml");
  ToolRun piped = runKeystripPrint({"-f", "text", "-"}, dir.path(), textForm);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find("F11"), std::string::npos) << piped.out;
  piped = runKeystripPrint({"--spacing=48", "-o", "piped.pdf", "-"}, dir.path(), textForm);
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err,
            "keystrip-print: standard input: F11 alone: the classic drawing holds F1 to F10 only\n"
            "keystrip-print: standard input: the top-row strip holds it (--layout=top-row)\n");
  // A sheet that starts with a data file is of classic drawings: the text form's F11 does
  // not fit one.
  ToolRun r = runKeystripPrint({"-o", "sheet.pdf", "A.TPL", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "keystrip-print: keys.toml: F11 alone: the classic drawing holds F1 to F10 only\n"
            "keystrip-print: keys.toml: the top-row strip holds it (--layout=top-row)\n");
  EXPECT_FALSE(dir.exists("sheet.pdf"));
  r = runKeystripPrint({"-o", "sheet.pdf", "keys.toml", "A.TPL"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(TextForm, TheClassicDrawingAndTheDataFileTakeOnlyWhatFitsThem) {
  TempDir dir;
  dir.write("SETUP.PRT", ks::test::shippedFile("SETUP.PRT"));
  struct Case {
    std::string text;
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {"[F11]\nalone = \"Full\"\n", {"-f", "tpl"}, "keys.toml: F11 alone: the data file holds F1 to F10 only"},
      {"[F12]\nalt = \"Step\"\n",
       {"--layout=classic", "-f", "text"},
       "keys.toml: F12 alt: the classic drawing holds F1 to F10 only"},
      {"[Esc]\nalone = \"Menu\"\n",
       {"--spacing=48", "-f", "pdf"},
       "keys.toml: Esc alone: the classic drawing holds F1 to F10 only"},
      {"[F2]\nctrl = \"€uro\"\n",
       {"-f", "tpl"},
       "keys.toml: F2 ctrl: '€' is not a code page 437 character, which the data file needs"},
      // A bidirectional control is no code page 437 character, and is shown escaped.
      {"[F2]\nctrl = \"\\u202Euro\"\n",
       {"-f", "tpl"},
       "keys.toml: F2 ctrl: '\\xe2\\x80\\xae' is not a code page 437 character, which the data file needs"},
      {"program = \"Łódź\"\n",
       {"-f", "stream"},
       "keys.toml: program: 'Ł', 'ź' are not code page 437 characters, which the classic drawing needs"},
      // 17 characters per inch: 11 at the odd keys, 7 at the even ones; 20: 13 and 8.
      {"[F1]\nalone = \"Sélectionner\"\n",
       {"-f", "tpl"},
       "keys.toml: F1 alone: 'Sélectionner' is 12 characters long; the 17 characters per inch size takes 11 at F1"},
      {"print-size = 20\n[F4]\nshift = \"Annuler!!\"\n",
       {"--layout=classic", "-f", "text"},
       "keys.toml: F4 shift: 'Annuler!!' is 9 characters long; the 20 characters per inch size takes 8 at F4"},
      {"[F3]\nalone = 'Say \"hi\"'\n", {"-f", "tpl"}, "keys.toml: F3 alone: a data file cannot hold a double quote"},
      // A template's own maximum, as a data file may have one.
      {"longest-odd = 5\n[F1]\nalone = \"Sélection\"\n",
       {"-f", "tpl"},
       "keys.toml: F1 alone: 'Sélection' is 9 characters long; the template's own maximum takes 5 at F1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    dir.write("keys.toml", c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "out", "keys.toml"});
    ToolRun r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "keystrip-print: " + c.error +
                         "\nkeystrip-print: keys.toml: the top-row strip holds it (--layout=top-row)\n");
    EXPECT_FALSE(dir.exists("out"));
  }
  // What fits goes: the longest legends at 17 characters per inch, accents and a double
  // quote in the drawing.
  dir.write("keys.toml", "[F1]\nalone = \"Sélectionne\"\n[F2]\nalone = 'Say \"x\"'\n");
  ToolRun r = runKeystripPrint({"--layout=classic", "-f", "text", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Sélectionne"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Say \"x\""), std::string::npos) << r.out;
  // A bad text form is status 1 with its place, and no output.
  dir.write("keys.toml", "[F1]\nalone = 12\n");
  r = runKeystripPrint({"-o", "out.pdf", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "keystrip-print: keys.toml:2:9: 'alone' is a text in double quotes\n");
  EXPECT_FALSE(dir.exists("out.pdf"));
  // A text form on standard input is told by what it holds.
  r = runKeystripPrint({"-f", "tpl", "-"}, dir.path(), "program = \"Piped\"\n[F1]\nalone = \"Help\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 30), "\"Piped\",0,7,11\r\n\"Help\"\r\n\"\"\r\n\"\"");
}

// Bytes that are no data file but begin as TOML are a text form wherever they come from:
// its error is told with the line and the column. Other bytes are no template at all.
TEST(TextForm, ATextFormOnStandardInputOrUnderAnotherNameTellsWhereItGoesWrong) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::string name;  // "-" for standard input
    std::string error;
  } cases[] = {
      {"[F1]\nalone = 5\n", "-", "standard input:2:9: 'alone' is a text in double quotes"},
      {"[F1]\nalone = 5\n", "keys.txt", "keys.txt:2:9: 'alone' is a text in double quotes"},
      {"# mine\n[F13]\nalone = \"x\"\n", "-",
       "standard input:2:2: unknown key 'F13' (choose program, print-size, Esc or F1 to F12)"},
      {"program = \n", "KEYS.TPL", "KEYS.TPL:1:11: Error while parsing key-value pair: expected value, saw '\\n'"},
      {"[F1]\nalone = \"Help\n", "-",
       "standard input:2:14: Error while parsing string: unescaped control characters other than TAB (U+0009) are "
       "explicitly prohibited"},
      // A data file cut short, a settings file, a PDF, nothing: no template.
      {"\"Name\",0,7,11\r\n\"Help\"\r\n", "-", "standard input: not a template data file"},
      {"72\r\n\"\x0f\"\r\n", "-", "standard input: not a template data file"},
      {"%PDF-1.5\n%\xe2\xe3\n", "out.pdf", "out.pdf: not a template data file"},
      {"", "-", "standard input: not a template data file"},
      {"# nothing but a comment\n", "notes.txt", "notes.txt: not a template data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    if (c.name != "-") dir.write(c.name, c.bytes);
    ToolRun r = runKeystripPrint({"-f", "tpl", c.name}, dir.path(), c.name == "-" ? c.bytes : "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "keystrip-print: " + c.error + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// The README's and the manual's examples are text forms that the strip takes whole.
TEST(TextForm, TheDocumentedExamplesMakeTheirStrips) {
  TempDir dir;
  // Those with an Esc legend are too long for A4 within 5 mm margins: Esc gets a piece of
  // its own.
  const std::string pieces = "keystrip-print: the strip is printed in two pieces, cut between Esc and F1\n";
  const std::pair<const char*, std::string> examples[] = {
      {"file-manager.toml", pieces}, {"process-viewer.toml", ""}, {"editor.toml", pieces}};
  for (const auto& [example, err] : examples) {
    SCOPED_TRACE(example);
    const std::string path = std::string(KEYSTRIP_SOURCE_DIR) + "/examples/" + example;
    ToolRun r = runKeystripPrint({"--layout=top-row", "--colour=modifiers", "-o", "strip.pdf", path}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, err);
  }
}

}  // namespace
}  // namespace ks::tool
