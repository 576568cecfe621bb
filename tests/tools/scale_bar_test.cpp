// The scale bar on every true-scale page, measured in a raster, and the PNG's resolution.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "support/fixture.h"
#include "tools/png_raster.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// A raster of a PDF's first page through poppler, as the same darkness.
Raster rasterOfPdf(const fs::path& pdf, int dpi) {
  GreyImage grey = renderGrey(pdf, dpi);
  Raster r{grey.width, grey.height, {}, {}};
  for (unsigned char g : grey.pixels) r.dark.push_back(255 - g);
  return r;
}

// The centres (mm) of the dark runs along one row of pixels, left to right.
std::vector<double> runsAlongRow(const Raster& r, int y, int dpi) {
  std::vector<double> centres;
  int start = -1;
  for (int x = 0; x <= r.width; ++x) {
    const bool dark = x < r.width && r.at(x, y) > 96;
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
    for (int x = 0; x < r.width; ++x) {
      run = r.at(x, y) > 96 ? run + 1 : 0;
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
  dir.write("PRINT.PRN", "Alpha\r\n\x0c" "Bravo\r\n");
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

// The pHYs chunk of a PNG: pixels per unit across and down and the unit, or nothing.
std::optional<std::array<unsigned, 3>> physOf(const std::string& png) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    auto be32 = [&](std::size_t p) {
      unsigned v = 0;
      for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[p + i]);
      return v;
    };
    const unsigned length = be32(at);
    if (png.compare(at + 4, 4, "pHYs") == 0 && length == 9)
      return std::array<unsigned, 3>{be32(at + 8), be32(at + 12), static_cast<unsigned char>(png[at + 16])};
    at += 12 + length;
  }
  return std::nullopt;
}

TEST(ScaleBar, ThePngRecordsItsResolution) {
  TempDir dir;
  dir.write("KEYS.TPL", templateFileBytes(sampleTemplate(0)));
  // Pixels per metre: dpi / 0.0254, rounded.
  const std::pair<std::vector<std::string>, unsigned> cases[] = {
      {{"--layout=top-row"}, 11811},
      {{"--layout=top-row", "--dpi=600"}, 23622},
      {{"--spacing=48", "--dpi=50"}, 1969},
      {{"--layout=top-row", "--dpi=72", "--no-scale-bar"}, 2835},
  };
  for (const auto& [options, perMetre] : cases) {
    SCOPED_TRACE(perMetre);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-o", "out.png", "KEYS.TPL"});
    ToolRun r = runKeystripPrint(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = dir.read("out.png");
    EXPECT_EQ(physOf(png), (std::array<unsigned, 3>{perMetre, perMetre, 1}));
    // cairo reads it back whole: the chunk's CRC is right.
    EXPECT_GT(rasterOfPng(png).width, 0);
  }
}

}  // namespace
}  // namespace ks::test
