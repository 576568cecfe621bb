// Several templates to a sheet: strips stacked down the page, drawings in rows, page
// breaks, and the one page an SVG or a PNG holds.
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

constexpr double kPtPerMm = 72 / 25.4;

class Sheet : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext", "pdfinfo"}); !why.empty()) GTEST_SKIP() << why;
  }
  TempDir dir;
};

// A text form whose every legend names its strip, key and state: "BF7s" is strip B's
// Shift+F7. With `esc`, Esc has legends too.
std::string textForm(char strip, bool esc) {
  std::string text = std::string("program = \"Programme ") + strip + "\"\n";
  const char* states[] = {"alone", "ctrl", "shift", "alt"};
  for (int key = esc ? 0 : 1; key <= 12; ++key) {
    const std::string name = key == 0 ? "Esc" : "F" + std::to_string(key);
    text += "[" + name + "]\n";
    for (int s = 0; s < 4; ++s) text += std::string(states[s]) + " = \"" + strip + name + "acsA"[s] + "\"\n";
  }
  return text;
}

TEST_F(Sheet, ThreeStripsStackedEachLegendInItsOwnCellOnItsOwnStrip) {
  dir.write("a.toml", textForm('A', false));
  dir.write("b.toml", textForm('B', true));
  // The third is a stored data file: F1 to F10.
  TemplateData c = sampleTemplate(0);
  c.programName = "Programme C";
  for (int i = 1; i <= kLegends; ++i)
    c.legend[static_cast<std::size_t>(i)] = "CF" + std::to_string((i - 1) % 10 + 1) + "acsA"[(i - 1) / 10];
  c.legend[10] = "CF10a";  // "CF10a" is 5 long: every one within the 17's maxima of 7 and 11
  dir.write("C.TPL", templateFileBytes(c));
  ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "sheet.pdf", "a.toml", "b.toml", "C.TPL"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  PdfText pdf = readPdfText(dir.path() / "sheet.pdf");
  ASSERT_EQ(pdf.pages, 1);
  EXPECT_NEAR(pdf.width, 841.89, 0.01);

  // Down the page from the top margin, 82.758 points a strip and 5 mm between; the cells
  // from 29.004 to 74.254 points below a strip's top.
  struct Strip {
    char name;
    bool esc;
    int lastKey;
  };
  const Strip strips[] = {{'A', false, 12}, {'B', true, 12}, {'C', false, 10}};
  for (int i = 0; i < 3; ++i) {
    const Strip& s = strips[i];
    SCOPED_TRACE(s.name);
    const double top = 36 + i * (82.758 + 5 * kPtPerMm);
    // Across: each strip centred; Esc and its gap (which holds the label column) before F1
    // on the one that has it, the 7 mm label column on the others.
    const double width = s.esc ? 2 + 15 * 19.05 : 6 + 7 + 12 * 19.05 + 2 * 9.525;
    const double firstCell = (297 - width) / 2 + (s.esc ? 1 : 3 + 7);
    auto cellLeft = [&](int key) {
      if (key == 0) return firstCell;
      return firstCell + (s.esc ? 2 * 19.05 : 0) + (key - 1) * 19.05 + (key - 1) / 4 * 9.525;
    };
    std::vector<double> centres;
    for (int key = s.esc ? 0 : 1; key <= s.lastKey; ++key) {
      const std::string name = key == 0 ? "Esc" : "F" + std::to_string(key);
      for (int state = 0; state < 4; ++state) {
        const std::string legend = std::string(1, s.name) + name + "acsA"[state];
        auto found = wordsWithText(pdf, legend);
        ASSERT_EQ(found.size(), 1u) << legend;
        const PdfWord& w = found[0];
        EXPECT_GE(w.xMin / kPtPerMm, cellLeft(key)) << legend;
        EXPECT_LE(w.xMax / kPtPerMm, cellLeft(key) + 19.05) << legend;
        EXPECT_GE(w.yMin, top + 29.004) << legend;
        EXPECT_LE(w.yMax, top + 74.254) << legend;
        if (state == 0) centres.push_back((w.xMin + w.xMax) / 2 / kPtPerMm);
      }
    }
    // 19.05 mm from key to key within a group, within 0.2 mm.
    const std::size_t f1 = s.esc ? 1 : 0;
    for (std::size_t k : {1u, 2u, 3u, 5u, 6u, 7u}) EXPECT_NEAR(centres[f1 + k] - centres[f1 + k - 1], 19.05, 0.2) << k;
    EXPECT_EQ(wordsWithText(pdf, std::string(1, s.name)).size(), 1u);  // "Programme X"
  }
}

TEST_F(Sheet, AsManyToAPageAsFitThenTheNextPageAndOnePageForAPicture) {
  dir.write("a.toml", textForm('A', false));
  std::vector<std::string> six(6, "a.toml");
  std::vector<std::string> args = {"--layout=top-row", "-o", "six.pdf"};
  args.insert(args.end(), six.begin(), six.end());
  ToolRun r = runKeystripPrint(args, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // Five strips fill a landscape A4 page: 5 x 82.758 + 4 x 14.173 points within 523.
  PdfText pdf = readPdfText(dir.path() / "six.pdf");
  EXPECT_EQ(pdf.pages, 2);
  EXPECT_EQ(wordsWithText(pdf, "AF1a").size(), 6u);

  const std::pair<std::string, std::string> refused[] = {
      {"six.svg",
       "keystrip-print: 6 strips need 2 pages, and an SVG holds one: 5 fit on it (choose --format pdf for "
       "every page in one file)\n"},
      {"six.png",
       "keystrip-print: 6 strips need 2 pages, and a PNG holds one: 5 fit on it (choose --format pdf for "
       "every page in one file)\n"},
  };
  for (const auto& [out, message] : refused) {
    args[2] = out;
    r = runKeystripPrint(args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, message + "Try 'keystrip-print --help' for more information.\n");
    EXPECT_FALSE(dir.exists(out));
  }
  // Five make one picture of the page.
  args.pop_back();
  args[2] = "five.svg";
  r = runKeystripPrint(args, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("five.svg").find("width=\"297mm\" height=\"210mm\""), std::string::npos);
}

TEST_F(Sheet, ClassicDrawingsEachWithItsCutLinesAPageEachOnA4) {
  dir.write("SETUP.PRT", shippedFile("SETUP.PRT"));
  dir.write("A.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("b.toml", "program = \"Bravo\"\n[F1]\nalone = \"Café\"\n");
  ToolRun r = runKeystripPrint({"-o", "two.pdf", "A.TPL", "b.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // A drawing with its cutting instructions is over 5 inches wide and 6 tall: one a page.
  PdfText pdf = readPdfText(dir.path() / "two.pdf");
  EXPECT_EQ(pdf.pages, 2);
  EXPECT_EQ(wordsWithText(pdf, "Help").size(), 1u);
  EXPECT_EQ(wordsWithText(pdf, "Café").size(), 1u);
  // The text of each, under its name; a text form that does not fit the drawing is refused.
  r = runKeystripPrint({"-f", "text", "A.TPL", "b.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("--- A.TPL ---\n", 0), 0u);
  EXPECT_NE(r.out.find("\n--- b.toml ---\n"), std::string::npos);
  // Into a file, the same text: every preview under its name, not the names alone.
  const std::string shown = r.out;
  r = runKeystripPrint({"-f", "text", "-o", "both.txt", "A.TPL", "b.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("both.txt"), shown);
  EXPECT_NE(shown.find("Help"), std::string::npos);
  dir.write("c.toml", "[F11]\nalone = \"Full\"\n");
  r = runKeystripPrint({"-o", "three.pdf", "A.TPL", "b.toml", "c.toml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "keystrip-print: c.toml: F11 alone: the classic drawing holds F1 to F10 only\n"
            "keystrip-print: c.toml: the top-row strip holds it (--layout=top-row)\n");
  EXPECT_FALSE(dir.exists("three.pdf"));
  // The stream and the data file are of one template.
  r = runKeystripPrint({"-o", "two.prn", "A.TPL", "b.toml"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "keystrip-print: extra operand 'b.toml'\nTry 'keystrip-print --help' for more information.\n");
}

}  // namespace
}  // namespace ks::test
