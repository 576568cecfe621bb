// The top-row strip as keystrip-print makes it, read back from its PDF, SVG and PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "support/fixture.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

constexpr double kPtPerMm = 72 / 25.4;

// Every legend as long as the print size allows at its key, each one different:
// "K3S1" (key 3, Ctrl) filled up with M.
TemplateData longestLegends(int printSizeCode) {
  TemplateData t = sampleTemplate(printSizeCode);
  for (int i = 1; i <= kLegends; ++i) {
    std::string text = "K" + std::to_string((i - 1) % 10 + 1) + "S" + std::to_string((i - 1) / 10);
    text.resize(static_cast<std::size_t>(legendMax(t, i)), 'M');
    t.legend[static_cast<std::size_t>(i)] = text;
  }
  return t;
}

std::string pageSizeLine(const fs::path& pdf) {
  ToolRun info = runProgram("pdfinfo", {pdf.string()}, pdf.parent_path());
  std::smatch m;
  static const std::regex size(R"(Page size:\s+([0-9.]+ x [0-9.]+) pts)");
  return std::regex_search(info.out, m, size) ? m[1].str() : info.out;
}

// Where each key's cell lies across the page, millimetres from the page's left edge.
struct Keys {
  double firstLeft, pitch, gap;
  double left(int key) const { return firstLeft + (key - 1) * pitch + (key - 1) / 4 * gap; }
  double centre(int key) const { return left(key) + pitch / 2; }
  // The cells' outlines: the edges of every group, a shared line between two keys.
  std::vector<double> edges() const {
    std::vector<double> out;
    for (int key = 1; key <= 12; ++key) {
      if (out.empty() || std::abs(out.back() - left(key)) > 0.01) out.push_back(left(key));
      out.push_back(left(key) + pitch);
    }
    return out;
  }
};

// Dark runs along one row of pixels between two x positions (mm): the centre of each.
std::vector<double> darkRunsAlong(const GreyImage& img, int dpi, double yPt, double fromMm, double toMm) {
  std::vector<double> centres;
  const int y = static_cast<int>(yPt / 72 * dpi);
  const double pxPerMm = dpi / 25.4;
  int start = -1;
  for (int x = static_cast<int>(fromMm * pxPerMm); x <= static_cast<int>(toMm * pxPerMm); ++x) {
    bool dark = img.at(x, y) < 192;
    if (dark && start < 0) start = x;
    if (!dark && start >= 0) {
      centres.push_back((start + x) / 2.0 / pxPerMm);
      start = -1;
    }
  }
  return centres;
}

class StripPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = missingPoppler({"pdftotext", "pdfinfo", "pdftoppm"}); !why.empty()) GTEST_SKIP() << why;
  }
  // The files by their whole names, as a run in this process takes them.
  std::string keys() const { return (dir.path() / "KEYS.TPL").string(); }
  std::string out() const { return (dir.path() / "strip.pdf").string(); }
  TempDir dir;
};

// The full-size keyboard and a laptop's 18 mm keys without gaps, at every print size.
// Neither strip fits across a portrait A4 page (197 mm between its margins): both lie on
// a landscape page, centred across its 297 mm. The cells start 3 mm inside the cut line
// and past the 7 mm label column.
TEST_F(StripPdf, EveryLegendStandsOverItsKeyAndInsideItsCell) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    Keys keys;
  };
  const Case cases[] = {
      {"full-size", {}, {28.175, 19.05, 9.525}},
      {"laptop", {"--key-pitch=18", "--group-gap=0"}, {44, 18, 0}},
  };
  // The first strip through the built binary; the others are about the drawing alone and
  // are drawn by the same code in this process.
  BinaryFirst run;
  for (const Case& c : cases) {
    for (int code : {2, 0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " at print size code " + std::to_string(code));
      TemplateData t = longestLegends(code);
      dir.write("KEYS.TPL", templateFileBytes(t));
      std::vector<std::string> args = {"--layout=top-row", "-f", "pdf", "-o", out(), keys()};
      args.insert(args.end(), c.options.begin(), c.options.end());
      ToolRun r = run(args, dir.path());
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(pageSizeLine(dir.path() / "strip.pdf"), "841.89 x 595.276");
      PdfText text = readPdfText(dir.path() / "strip.pdf");
      ASSERT_EQ(text.pages, 1);

      // The cells: from 36 + 29.004 points down to 36 + 74.254 points.
      const double cellTop = 65.004, cellBottom = 110.254;
      for (int i = 1; i <= kLegends; ++i) {
        const int key = (i - 1) % 10 + 1;
        const std::string& legend = t.legend[static_cast<std::size_t>(i)];
        SCOPED_TRACE(legend);
        auto found = wordsWithText(text, legend);
        ASSERT_EQ(found.size(), 1u);
        const PdfWord& w = found[0];
        EXPECT_NEAR((w.xMin + w.xMax) / 2 / kPtPerMm, c.keys.centre(key), 0.2);
        EXPECT_GE(w.xMin / kPtPerMm, c.keys.left(key));
        EXPECT_LE(w.xMax / kPtPerMm, c.keys.left(key) + c.keys.pitch);
        EXPECT_GE(w.yMin, cellTop);
        EXPECT_LE(w.yMax, cellBottom);
      }
      // Every key is named over its centre; F11 and F12 hold nothing else.
      for (int key = 1; key <= 12; ++key) {
        auto name = wordsWithText(text, "F" + std::to_string(key));
        ASSERT_EQ(name.size(), 1u) << key;
        EXPECT_NEAR((name[0].xMin + name[0].xMax) / 2 / kPtPerMm, c.keys.centre(key), 0.2) << key;
      }
      for (const PdfWord& w : text.words) {
        double centre = (w.xMin + w.xMax) / 2 / kPtPerMm;
        if (w.yMin >= cellTop && centre > c.keys.left(11)) {
          EXPECT_TRUE(w.text == "F11" || w.text == "F12") << w.text;
        }
      }
      EXPECT_EQ(wordsWithText(text, "Tabulo").size(), 1u);
    }
  }
}

TEST_F(StripPdf, TheCellLinesMarkTheKeysAndTheGroupGaps) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    Keys keys;
  };
  const Case cases[] = {
      {"full-size", {}, {28.175, 19.05, 9.525}},
      {"laptop", {"--key-pitch=18", "--group-gap=0"}, {44, 18, 0}},
      {"wide gaps", {"--key-pitch=15", "--group-gap=20"}, {42, 15, 20}},
  };
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  BinaryFirst run;  // the first through the built binary, the others in this process
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--layout=top-row", "-f", "pdf", "-o", out(), keys()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(run(args, dir.path()).status, 0);
    // Along the cells' bottom margin, below the last legend line: only the lines are dark.
    // That row of pixels is all that is rendered.
    const double rowPt = 109;
    GreyImage img = renderGrey(dir.path() / "strip.pdf", 600, static_cast<int>(rowPt / 72 * 600), 1);
    ASSERT_GT(img.width, 0);
    ASSERT_EQ(img.height, 1);
    const std::vector<double> want = c.keys.edges();
    std::vector<double> got = darkRunsAlong(img, 600, rowPt, want.front() - 1.5, want.back() + 1.5);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.2) << i;
  }
}

TEST_F(StripPdf, PortraitWhenTheStripFitsAcrossThePage) {
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "841.89 x 595.276"},
      {{"--paper=letter"}, "792 x 612"},
      // 12 x 15 mm + 6 mm of margins: 186 mm.
      {{"--key-pitch=15", "--group-gap=0"}, "595.276 x 841.89"},
      {{"--key-pitch=15", "--group-gap=0", "--paper=letter"}, "612 x 792"},
      // 12 x 15 + 2 x 6 + 6 = 198 mm: more than A4's 197.3 between the margins.
      {{"--key-pitch=15", "--group-gap=6"}, "841.89 x 595.276"},
  };
  BinaryFirst run;  // the first through the built binary, the others in this process
  for (const auto& [options, size] : cases) {
    SCOPED_TRACE(size);
    std::vector<std::string> args = {"--layout=top-row", "-f", "pdf", "-o", out(), keys()};
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_EQ(run(args, dir.path()).status, 0);
    EXPECT_EQ(pageSizeLine(dir.path() / "strip.pdf"), size);
  }
}

TEST_F(StripPdf, ALegendLongerThanAllowedIsDrawnSmallerInsideItsCell) {
  TemplateData t = sampleTemplate(1);
  t.legend[1] = std::string(40, 'L');  // only a hand-made file holds this
  dir.write("KEYS.TPL", templateFileBytes(t));
  ASSERT_EQ(runKeystripPrint({"--layout=top-row", "-f", "pdf", "-o", "strip.pdf", "KEYS.TPL"}, dir.path()).status, 0);
  auto found = wordsWithText(readPdfText(dir.path() / "strip.pdf"), t.legend[1]);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_GE(found[0].xMin / kPtPerMm, 28.175);
  EXPECT_LE(found[0].xMax / kPtPerMm, 28.175 + 19.05);
}

// The size an SVG says it has: width and height of its root element.
std::pair<std::string, std::string> svgSize(const std::string& svg) {
  static const std::regex root(R"re(<svg [^>]*width="([0-9.]+mm)" height="([0-9.]+mm)")re");
  std::smatch m;
  if (!std::regex_search(svg, m, root)) return {};
  return {m[1].str(), m[2].str()};
}

// Width and height from a PNG's header, or 0 x 0 when it is not a PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (png.size() < 33 || png.compare(0, 8, signature) != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  // The last chunk is an empty IEND.
  if (png.size() < 45 || png.compare(png.size() - 8, 4, "IEND") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

TEST(StripPictures, SvgInMillimetresOfTheStripOrOfThePage) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  struct Case {
    std::vector<std::string> args;
    std::string width, height;
  };
  // The strip with 2 mm around its cut line: 253.65 + 7 (the label column) + 4 mm by
  // 29.195 + 4 mm.
  const Case cases[] = {
      {{"--layout=top-row"}, "264.65mm", "33.195139mm"},
      {{"--layout=top-row", "--key-pitch=18", "--group-gap=0"}, "233mm", "33.195139mm"},
      {{"--layout=top-row", "--key-pitch=30", "--group-gap=30"}, "437mm", "33.195139mm"},
      {{"--spacing=48"}, "210mm", "297mm"},
      {{"--spacing=72", "--paper=letter"}, "215.9mm", "279.4mm"},
  };
  BinaryFirst run;  // the first through the built binary, the others in this process
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.width);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-f", "svg", "--no-scale-bar", "-o", (dir.path() / "out.svg").string(),
                             (dir.path() / "KEYS.TPL").string()});
    ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = dir.read("out.svg");
    EXPECT_EQ(svgSize(svg), std::make_pair(c.width, c.height));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("<use xlink:href=\"#glyph"), std::string::npos);  // the text is drawn
    if (haveProgram("xmllint")) {
      ToolRun lint = runProgram("xmllint", {"--noout", "out.svg"}, dir.path());
      EXPECT_EQ(lint.status, 0) << lint.err;
    }
  }
}

TEST(StripPictures, PngOfTheStripOrOfThePageAtTheResolutionAsked) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  struct Case {
    std::vector<std::string> args;
    unsigned width, height;
  };
  // 264.65 x 33.195 mm at 300 dots per inch: 3125.8 x 392.1 pixels.
  const Case cases[] = {
      {{"--layout=top-row"}, 3126, 392},
      {{"--layout=top-row", "--dpi=100"}, 1042, 131},
      {{"--layout=top-row", "--key-pitch=18", "--group-gap=0", "--dpi=50"}, 459, 65},
      {{"--spacing=48", "--dpi=50"}, 413, 585},
      {{"--spacing=48", "--paper=letter", "--dpi=60"}, 510, 660},
  };
  BinaryFirst run;  // the first through the built binary, the others in this process
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-f", "png", "--no-scale-bar", "-o", (dir.path() / "out.png").string(),
                             (dir.path() / "KEYS.TPL").string()});
    ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(dir.read("out.png")), std::make_pair(c.width, c.height));
  }
}

TEST(StripSketch, TheThreeGroupsOneUnderAnotherForTheTerminal) {
  TempDir dir;
  TemplateData t = sampleTemplate(0);
  t.legend[3] = "Caf\x82\x1b";  // shown as the program's screen shows it, no escape reaches the terminal
  dir.write("KEYS.TPL", templateFileBytes(t));
  ToolRun r = runKeystripPrint({"--layout=top-row", "-f", "text", "KEYS.TPL"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Tabulo\n"
            "1st line = Function Key\n"
            "2nd line = Ctrl-Function Key\n"
            "3rd line = Shift-Function Key\n"
            "4th line = Alt-Function Key\n"
            "\n"
            "+-------------+-------------+-------------+-------------+\n"
            "|     F1      |     F2      |     F3      |     F4      |\n"
            "|    Help     |    Quit     |    Café←    |             |\n"
            "|    Save     |             |             |             |\n"
            "|             |             |             |             |\n"
            "|             |             |             |             |\n"
            "+-------------+-------------+-------------+-------------+\n"
            "\n"
            "+-------------+-------------+-------------+-------------+\n"
            "|     F5      |     F6      |     F7      |     F8      |\n"
            "|             |             |             |             |\n"
            "|             |             |             |             |\n"
            "|    Find     |             |             |             |\n"
            "|             |             |             |             |\n"
            "+-------------+-------------+-------------+-------------+\n"
            "\n"
            "+-------------+-------------+-------------+-------------+\n"
            "|     F9      |     F10     |     F11     |     F12     |\n"
            "|             |             |             |             |\n"
            "|             |             |             |             |\n"
            "|             |             |             |             |\n"
            "|             |    Exit     |             |             |\n"
            "+-------------+-------------+-------------+-------------+\n");
  // A hand-made legend longer than the print size allows widens every cell; nothing is cut.
  t.legend[3] = std::string(15, 'W');
  dir.write("KEYS.TPL", templateFileBytes(t));
  r = runKeystripPrint({"--layout=top-row", "-f", "text", "KEYS.TPL"}, dir.path());
  EXPECT_NE(r.out.find("|       F1        |       F2        |       F3        |"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("|      Help       |      Quit       | WWWWWWWWWWWWWWW |"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ks::test
