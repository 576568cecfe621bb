// The top-row strip from a text form: Esc and F1 to F12, UTF-8 legends, one text size from
// the longest legend used, letters from other fonts, read back from the PDF.
#include <gtest/gtest.h>

#include <cmath>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

constexpr double kPtPerMm = 72 / 25.4;

class StripTextForm : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext", "pdfinfo", "pdffonts"}); !why.empty()) GTEST_SKIP() << why;
  }
  TempDir dir;
};

const char* const kStates[] = {"alone", "ctrl", "shift", "alt"};

// The legend of a key's state in these tests: "Esc" or "F7", then the state's letter and
// a letter with an accent, so that every legend is one word of its own.
std::string legendOf(const std::string& key, int state) { return key + "aCSA"[state] + "é"; }

TEST_F(StripTextForm, EveryLegendOfEscAndF1ToF12StandsInItsOwnCell) {
  std::string text = "program = \"Séance\"\n";
  std::vector<std::string> keys = {"Esc"};
  for (int k = 1; k <= 12; ++k) keys.push_back("F" + std::to_string(k));
  for (const std::string& key : keys) {
    text += "[" + key + "]\n";
    for (int s = 0; s < 4; ++s) text += std::string(kStates[s]) + " = \"" + legendOf(key, s) + "\"\n";
  }
  dir.write("keys.toml", text);
  ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  PdfText pdf = readPdfText(dir.path() / "strip.pdf");
  ASSERT_EQ(pdf.pages, 1);
  EXPECT_NEAR(pdf.width, 841.89, 0.01);  // landscape A4
  // The strip: 1 mm of paper at either end, Esc, a key's gap, then the three groups:
  // 2 + 15 x 19.05 = 287.75 mm, centred across 297 mm.
  const double stripLeft = (297 - 287.75) / 2;
  auto cellLeft = [&](int key) {
    if (key == 0) return stripLeft + 1;
    return stripLeft + 1 + 2 * 19.05 + (key - 1) * 19.05 + (key - 1) / 4 * 9.525;
  };
  const double cellTop = 36 + 29.004, cellBottom = 36 + 74.254;
  std::vector<double> centres;
  for (std::size_t key = 0; key < keys.size(); ++key) {
    SCOPED_TRACE(keys[key]);
    for (int s = 0; s < 4; ++s) {
      auto found = wordsWithText(pdf, legendOf(keys[key], s));
      ASSERT_EQ(found.size(), 1u) << legendOf(keys[key], s);
      const PdfWord& w = found[0];
      EXPECT_GE(w.xMin / kPtPerMm, cellLeft(static_cast<int>(key)));
      EXPECT_LE(w.xMax / kPtPerMm, cellLeft(static_cast<int>(key)) + 19.05);
      EXPECT_GE(w.yMin, cellTop);
      EXPECT_LE(w.yMax, cellBottom);
      if (s == 0) centres.push_back((w.xMin + w.xMax) / 2 / kPtPerMm);
    }
    EXPECT_EQ(wordsWithText(pdf, keys[key]).size(), 1u);  // the key's name
  }
  // Key to key at 19.05 mm within a group, two pitches from Esc to F1.
  EXPECT_NEAR(centres[1] - centres[0], 2 * 19.05, 0.2);
  for (int key : {2, 3, 4, 6, 7, 8, 10, 11, 12})
    EXPECT_NEAR(centres[static_cast<std::size_t>(key)] - centres[static_cast<std::size_t>(key) - 1], 19.05, 0.2) << key;
  EXPECT_EQ(wordsWithText(pdf, "Séance").size(), 1u);

  // Without an Esc legend there is no Esc cell: F1 stands past the label column, 3 + 7 mm
  // inside the cut line.
  dir.write("keys.toml", "[F11]\nalone = \"Vollbild\"\n[F12]\nalt = \"Schritt\"\n");
  r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  pdf = readPdfText(dir.path() / "strip.pdf");
  EXPECT_TRUE(wordsWithText(pdf, "Esc").empty());
  const auto f11 = wordsWithText(pdf, "Vollbild");
  ASSERT_EQ(f11.size(), 1u);
  EXPECT_NEAR((f11[0].xMin + f11[0].xMax) / 2 / kPtPerMm, 28.175 + 10.5 * 19.05 + 2 * 9.525, 0.2);

  // A strip with Esc is 287.75 mm long: wider than a landscape letter page.
  dir.write("keys.toml", "[Esc]\nalone = \"Menu\"\n");
  r = runKeystripPrint({"--layout=top-row", "--paper=letter", "-o", "letter.pdf", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "keystrip-print: the strip with its Esc cell is 287.7 mm wide and does not fit across a landscape "
            "letter page (choose a smaller --key-pitch or --group-gap)\n");
  EXPECT_FALSE(dir.exists("letter.pdf"));
}

// The height of a word's box, the size its text is set in.
double heightOf(const PdfText& pdf, const std::string& word) {
  auto found = wordsWithText(pdf, word);
  return found.empty() ? 0 : found[0].yMax - found[0].yMin;
}

TEST_F(StripTextForm, ADataFilesTextIsAsLargeAsItsLongestAllowsATextFormsLongLegendShrinksAlone) {
  enum Than { Smaller, Larger, Same };
  struct Case {
    const char* name;
    std::string file, bytes;
    std::string probe;  // a legend of every case
    Than than;          // the case before it
  };
  TemplateData longest = sampleTemplate(1);  // 20 characters per inch: 13 at the odd keys
  longest.legend[1] = "Help";
  longest.legend[3] = "Xxxxxxxxxxxxx";
  TemplateData shortOnes = sampleTemplate(1);
  shortOnes.legend[1] = "Help";
  const Case cases[] = {
      {"a data file with the longest legend allowed", "A.TPL", templateFileBytes(longest), "Help", Smaller},
      {"the same with short legends", "B.TPL", templateFileBytes(shortOnes), "Help", Larger},
      // The long legend is set smaller on its own: the others keep the strip's size.
      {"a text form with a legend of 18", "c.toml", "[F1]\nalone = \"Help\"\n[F12]\nalt = \"Xxxxxxxxxxxxxxxxxx\"\n",
       "Help", Same},
  };
  double before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.file, c.bytes);
    ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", c.file}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    PdfText pdf = readPdfText(dir.path() / "strip.pdf");
    const double height = heightOf(pdf, c.probe);
    ASSERT_GT(height, 0);
    if (c.than == Larger) {
      EXPECT_GT(height, before * 1.1);
    } else if (c.than == Same) {
      EXPECT_NEAR(height, before, 0.01);
      EXPECT_LT(heightOf(pdf, "Xxxxxxxxxxxxxxxxxx"), height / 1.1);
    } else if (before > 0) {
      EXPECT_LT(height, before / 1.1);
    }
    before = height;
    // No legend leaves its cell (1 mm clear at either side): the longest fills it.
    for (const PdfWord& w : pdf.words)
      if (w.text.starts_with("Xxx")) {
        EXPECT_LE(w.xMax - w.xMin, (19.05 - 2) * kPtPerMm + 0.1);
      }
  }
}

TEST_F(StripTextForm, ALetterTheFaceLacksComesFromAnotherFontAndOneNoFontHasIsAnError) {
  // Hebrew letters are in DejaVu Sans, not in its monospace face.
  dir.write("keys.toml", "[F2]\nalone = \"\xd7\x90\xd7\x91\"\n");
  ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  ToolRun fonts = runProgram("pdffonts", {"strip.pdf"}, dir.path());
  EXPECT_NE(fonts.out.find("DejaVuSansMono"), std::string::npos) << fonts.out;
  EXPECT_NE(fonts.out.find("DejaVuSans "), std::string::npos) << fonts.out;
  PdfText pdf = readPdfText(dir.path() / "strip.pdf");
  std::string all;
  for (const PdfWord& w : pdf.words) all += w.text + " ";
  EXPECT_NE(all.find("\xd7\x90"), std::string::npos) << all;

  // A character of the last private use plane: no font has it. The drawing names its key
  // and line; the text form is read without asking the fonts, and converts.
  dir.write("keys.toml", "[F3]\nctrl = \"Go\xf4\x8f\xbf\xbd\"\n");
  r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "keystrip-print: keys.toml: F3 ctrl: no installed font has the character '\xf4\x8f\xbf\xbd' (U+10FFFD)\n");
  r = runKeystripPrint({"-f", "toml", "-o", "again.toml", "keys.toml"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("again.toml").find("ctrl = \"Go\xf4\x8f\xbf\xbd\""), std::string::npos);
}

// U+FFFD, written as itself or as an escape, is a character of well-formed UTF-8 that the
// face has: the strip draws it and the text form keeps it.
TEST_F(StripTextForm, TheReplacementCharacterIsDrawnLikeAnyOtherLetter) {
  for (const char* text : {"[F1]\nalone = \"A\xef\xbf\xbd"
                           "B\"\n",
                           "[F1]\nalone = \"A\\uFFFDB\"\n"}) {
    SCOPED_TRACE(text);
    dir.write("keys.toml", text);
    ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    PdfText pdf = readPdfText(dir.path() / "strip.pdf");
    EXPECT_EQ(wordsWithText(pdf,
                            "A\xef\xbf\xbd"
                            "B")
                  .size(),
              1u);
    r = runKeystripPrint({"-f", "toml", "keys.toml"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[F1]\nalone = \"A\xef\xbf\xbd"
                         "B\"\n"),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
}  // namespace ks::test
