// The scale bar on every true-scale page, measured in a raster.
#include <gtest/gtest.h>

#include <cmath>

#include "support/fixture.h"
#include "support/png_raster.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// A raster of a PDF's first page through poppler, as the same darkness.
Raster rasterOfPdf(const fs::path& pdf, int dpi) {
  GreyImage grey = renderGrey(pdf, dpi);
  Raster r{grey.width, grey.height, std::move(grey.pixels), {}};
  // One pass over the bytes themselves: the pages hold 35 million pixels.
  unsigned char* const end = r.dark.data() + r.dark.size();
  for (unsigned char* g = r.dark.data(); g != end; ++g) *g = static_cast<unsigned char>(255 - *g);
  return r;
}

// The centres (mm) of the dark runs along one row of pixels, left to right.
std::vector<double> runsAlongRow(const Raster& r, int y, int dpi) {
  std::vector<double> centres;
  int start = -1;
  const unsigned char* row = r.row(y);
  for (int x = 0; x <= r.width; ++x) {
    const bool dark = x < r.width && row[x] > 96;
    if (dark && start < 0) start = x;
    if (!dark && start >= 0) {
      centres.push_back((start + x) / 2.0 / dpi * 25.4);
      start = -1;
    }
  }
  return centres;
}

// The scale bar's ticks (mm from the left edge): the ruler line is the longest dark run
// in the bottom fifth of the picture; its ticks are what crosses the row a point and a
// half above it, between its ends (the words that follow it are left of no tick).
std::vector<double> ticksOfScaleBar(const Raster& r, int dpi) {
  int lineRow = -1, longest = 0, lineStart = 0;
  for (int y = r.height - 1; y > r.height * 4 / 5; --y) {
    int run = 0;
    const unsigned char* row = r.row(y);
    for (int x = 0; x < r.width; ++x) {
      run = row[x] > 96 ? run + 1 : 0;
      if (run > longest + 2) {
        longest = run;
        lineRow = y;
        lineStart = x - run + 1;
      }
    }
  }
  if (lineRow < 0 || longest < dpi / 2) return {};  // no ruler of half an inch or more
  const int above = lineRow - static_cast<int>(std::lround(1.5 / 72 * dpi));
  const double fromMm = (lineStart - 2) * 25.4 / dpi, toMm = (lineStart + longest + 2) * 25.4 / dpi;
  std::vector<double> out;
  for (double t : runsAlongRow(r, above, dpi))
    if (t >= fromMm && t <= toMm) out.push_back(t);
  return out;
}

struct BarCase {
  const char* name;
  std::vector<std::string> args;  // -o OUT is added
  std::string out;
  double lengthMm;
  std::size_t ticks;
  std::string words;
};

TEST(ScaleBar, FiftyMillimetresOnA4AndTwoInchesOnLetterOnEveryTrueScalePage) {
  if (std::string why = missingPoppler({"pdftotext", "pdftoppm"}); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  dir.write("PRINT.PRN",
            "Alpha\r\n\x0c"
            "Bravo\r\n");
  const std::string mm = "measures 50 mm when printed at 100 %";
  const std::string inches = "measures 2 inches when printed at 100 %";
  const BarCase cases[] = {
      {"drawing pdf", {"--spacing=48", "KEYS.TPL"}, "out.pdf", 50, 6, mm},
      {"drawing pdf, letter", {"--spacing=48", "--paper=letter", "KEYS.TPL"}, "out.pdf", 50.8, 9, inches},
      {"strip pdf", {"--layout=top-row", "KEYS.TPL"}, "out.pdf", 50, 6, mm},
      {"strip pdf, letter", {"--layout=top-row", "--paper=letter", "KEYS.TPL"}, "out.pdf", 50.8, 9, inches},
      {"stream pages", {"--input=stream", "PRINT.PRN"}, "out.pdf", 50, 6, mm},
      {"drawing png", {"--spacing=48", "--dpi=600", "KEYS.TPL"}, "out.png", 50, 6, mm},
      {"strip png", {"--layout=top-row", "--dpi=600", "KEYS.TPL"}, "out.png", 50, 6, mm},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"-o", c.out});
    ToolRun r = runKeystripPrint(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    Raster raster = c.out == "out.png" ? rasterOfPng(dir.read(c.out)) : rasterOfPdf(dir.path() / c.out, 600);
    ASSERT_GT(raster.width, 0);
    std::vector<double> ticks = ticksOfScaleBar(raster, 600);
    ASSERT_EQ(ticks.size(), c.ticks);
    EXPECT_NEAR(ticks.back() - ticks.front(), c.lengthMm, 0.2);
    for (std::size_t i = 1; i < ticks.size(); ++i)
      EXPECT_NEAR(ticks[i] - ticks[i - 1], c.lengthMm / static_cast<double>(c.ticks - 1), 0.2) << i;
    if (c.out == "out.pdf") {
      PdfText text = readPdfText(dir.path() / c.out);
      std::string all;
      for (const PdfWord& w : text.words) all += w.text + " ";
      EXPECT_NE(all.find(c.words), std::string::npos) << all;
      // Below everything else on the page: below the half inch the drawings keep clear.
      for (const PdfWord& w : wordsWithText(text, "measures")) EXPECT_GT(w.yMin, text.height - 36);
    }
  }
  // Left out when asked.
  ToolRun r = runKeystripPrint({"--layout=top-row", "--no-scale-bar", "-o", "out.pdf", "KEYS.TPL"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(wordsWithText(readPdfText(dir.path() / "out.pdf"), "measures").empty());
  EXPECT_TRUE(ticksOfScaleBar(rasterOfPdf(dir.path() / "out.pdf", 600), 600).empty());
}

}  // namespace
}  // namespace ks::test
