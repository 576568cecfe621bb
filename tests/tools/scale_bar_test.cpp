// The scale bar on every true-scale page, measured in a raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/fixture.h"
#include "support/png_raster.h"
#include "tools/tool_in_process.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// A raster of a PDF's first page through poppler, as the same darkness, from row `top`
// down (the ruler is near the bottom, and a page at 600 dpi holds 35 million pixels).
Raster rasterOfPdf(const fs::path& pdf, int dpi, int top) {
  GreyImage grey = renderGrey(pdf, dpi, top);
  Raster r{grey.width, grey.height, grey.top, std::move(grey.pixels), {}};
  // One pass over the bytes themselves.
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

// Whether none of the eight pixels from `p` is even a quarter dark (its two top bits are
// clear), so that none is a dark one.
bool eightPale(const unsigned char* p) {
  std::uint64_t eight;
  std::memcpy(&eight, p, sizeof eight);
  return (eight & 0xc0c0c0c0c0c0c0c0) == 0;
}

// The rows of a picture `heightPx` tall that ticksOfScaleBar needs: its bottom fifth and
// a little more above it, for the ticks' row.
int scaleBarTop(int heightPx, int dpi) { return std::max(0, heightPx * 4 / 5 - dpi / 4); }

// The scale bar's ticks (mm from the left edge): the ruler line is the longest dark run
// in the bottom fifth of the picture; its ticks are what crosses the row a point and a
// half above it, between its ends (the words that follow it are left of no tick). `r`
// holds the picture's rows from scaleBarTop down.
std::vector<double> ticksOfScaleBar(const Raster& r, int dpi) {
  const int height = r.top + r.height;  // the whole picture's
  EXPECT_LE(r.top, scaleBarTop(height, dpi));
  int lineRow = -1, longest = 0, lineStart = 0;
  for (int y = height - 1; y > height * 4 / 5; --y) {
    int run = 0;
    const unsigned char* row = r.row(y - r.top);
    for (int x = 0; x < r.width; ++x) {
      // Eight pixels at a time where none is dark: each of them ends a run. Most of the
      // rows are paper.
      if (x + 8 <= r.width && eightPale(row + x)) {
        run = 0;
        x += 7;
        continue;
      }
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
  for (double t : runsAlongRow(r, above - r.top, dpi))
    if (t >= fromMm && t <= toMm) out.push_back(t);
  return out;
}

// The rows of a page `points` tall at `dpi`, rounded down: never more than poppler renders.
int pixelsBelow(double points, int dpi) { return static_cast<int>(points / 72 * dpi); }

// The height a PNG's header gives.
int pngHeight(const std::string& png) {
  if (png.size() < 24) return 0;
  int h = 0;
  for (std::size_t i = 20; i < 24; ++i) h = h << 8 | static_cast<unsigned char>(png[i]);
  return h;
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
  // The first case through the built binary; the others are about the drawing alone and
  // are drawn by the same code in this process.
  BinaryFirst run;
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-o", (dir.path() / c.out).string()};
    for (const std::string& a : c.args) args.push_back(a.starts_with("-") ? a : (dir.path() / a).string());
    ToolRun r = run(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    Raster raster;
    if (c.out == "out.png") {
      const std::string png = dir.read(c.out);
      raster = rasterOfPng(png, scaleBarTop(pngHeight(png), 600));
    } else {
      PdfText text = readPdfText(dir.path() / c.out);
      std::string all;
      for (const PdfWord& w : text.words) all += w.text + " ";
      EXPECT_NE(all.find(c.words), std::string::npos) << all;
      // Below everything else on the page: below the half inch the drawings keep clear.
      for (const PdfWord& w : wordsWithText(text, "measures")) EXPECT_GT(w.yMin, text.height - 36);
      raster = rasterOfPdf(dir.path() / c.out, 600, scaleBarTop(pixelsBelow(text.height, 600), 600));
    }
    ASSERT_GT(raster.width, 0);
    std::vector<double> ticks = ticksOfScaleBar(raster, 600);
    ASSERT_EQ(ticks.size(), c.ticks);
    EXPECT_NEAR(ticks.back() - ticks.front(), c.lengthMm, 0.2);
    for (std::size_t i = 1; i < ticks.size(); ++i)
      EXPECT_NEAR(ticks[i] - ticks[i - 1], c.lengthMm / static_cast<double>(c.ticks - 1), 0.2) << i;
  }
  // Left out when asked.
  const fs::path out = dir.path() / "out.pdf";
  ToolRun r =
      runPrintToolHere({"--layout=top-row", "--no-scale-bar", "-o", out.string(), (dir.path() / "KEYS.TPL").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const PdfText text = readPdfText(out);
  EXPECT_TRUE(wordsWithText(text, "measures").empty());
  EXPECT_TRUE(ticksOfScaleBar(rasterOfPdf(out, 600, scaleBarTop(pixelsBelow(text.height, 600), 600)), 600).empty());
}

}  // namespace
}  // namespace ks::test
