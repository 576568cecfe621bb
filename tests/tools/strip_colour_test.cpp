// The strip read at a glance: the label column naming the four lines, the lines in their
// colours with --colour=modifiers, and a key's tint, read back from the PDF and the PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/fixture.h"
#include "support/png_raster.h"
#include "tools/tool_support.h"

namespace ks::test {
namespace {

constexpr double kPtPerMm = 72 / 25.4;

// The ink of a pixel among the four lines' colours: a grey is black; else the strongest
// of red, green and blue.
enum class Ink { Black, Red, Green, Blue };
Ink inkOf(std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff),
            b = static_cast<int>(rgb & 0xff);
  if (std::max({r, g, b}) - std::min({r, g, b}) < 40) return Ink::Black;
  if (r >= g && r >= b) return Ink::Red;
  return g >= b ? Ink::Green : Ink::Blue;
}

// How the well-inked pixels of a box (points on the picture) are coloured: the share of
// each ink, and how many there were.
struct InkCount {
  int total = 0;
  int of[4] = {0, 0, 0, 0};
  double share(Ink i) const { return total == 0 ? 0 : static_cast<double>(of[static_cast<int>(i)]) / total; }
};
InkCount inksIn(const Raster& r, int dpi, double left, double top, double right, double bottom) {
  InkCount c;
  const double px = dpi / 72.0;
  for (int y = static_cast<int>(top * px); y < static_cast<int>(bottom * px); ++y)
    for (int x = static_cast<int>(left * px); x < static_cast<int>(right * px); ++x) {
      const std::uint32_t rgb = r.colourAt(x, y);
      const int ink = 765 - static_cast<int>((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff));
      if (ink < 400) continue;  // paper, or an edge blended with it
      ++c.total;
      ++c.of[static_cast<int>(inkOf(rgb))];
    }
  return c;
}

const char* const kTextForm =
    "[F1]\nalone = \"WWWWWW\"\nctrl = \"WWWWWW\"\nshift = \"WWWWWW\"\nalt = \"WWWWWW\"\n"
    "[F2]\nalone = \"Menu\"\nbackground = \"#ffe0e0\"\n"
    "[F3]\nbackground = \"#c0e0ff\"\n";

TEST(StripColours, EachLinesLegendsInItsColourAndATintedKeyHoldsItsColour) {
  TempDir dir;
  dir.write("keys.toml", kTextForm);
  ToolRun r = runKeystripPrint({"--layout=top-row", "--colour=modifiers", "--dpi=300", "-o", "strip.png", "keys.toml"},
                               dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const Raster png = rasterOfPng(dir.read("strip.png"));
  ASSERT_GT(png.width, 0);
  // The strip 2 mm in from the picture's edges; its cells 3 + 7 mm inside the cut line and
  // 29.004 points down; the legend rows 1.5 + 6.25 points below a cell's top, 8.75 each.
  const double margin = 2 * kPtPerMm;
  const double cellLeft = margin + 10 * kPtPerMm, cellTop = margin + 29.004, pitch = 19.05 * kPtPerMm;
  const Ink wanted[] = {Ink::Black, Ink::Red, Ink::Green, Ink::Blue};
  for (int line = 0; line < 4; ++line) {
    SCOPED_TRACE(line);
    const double rowTop = cellTop + 1.5 + 6.25 + line * 8.75;
    InkCount ink = inksIn(png, 300, cellLeft + 3, rowTop, cellLeft + pitch - 3, rowTop + 8.75);
    ASSERT_GT(ink.total, 100);
    EXPECT_GT(ink.share(wanted[line]), 0.9);
    // The label column's name of the line, in the same colour.
    InkCount label = inksIn(png, 300, margin + 3 * kPtPerMm, rowTop, cellLeft - 1, rowTop + 8.75);
    ASSERT_GT(label.total, 20);
    EXPECT_GT(label.share(wanted[line]), 0.9);
  }
  // The tinted keys: their colour where nothing is drawn, the plain one white.
  auto centreOf = [&](int key) {
    const double x = cellLeft + (key - 1) * pitch + pitch / 2, y = cellTop + 1.5 + 6.25 + 3 * 8.75 + 4;
    return png.colourAt(static_cast<int>(x * 300 / 72), static_cast<int>(y * 300 / 72));
  };
  EXPECT_EQ(centreOf(2), 0xffe0e0u);
  EXPECT_EQ(centreOf(3), 0xc0e0ffu);
  EXPECT_EQ(centreOf(4), 0xffffffu);

  // Without --colour every line is black.
  r = runKeystripPrint({"--layout=top-row", "-o", "plain.png", "keys.toml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const Raster plain = rasterOfPng(dir.read("plain.png"));
  for (int line = 0; line < 4; ++line) {
    const double rowTop = cellTop + 1.5 + 6.25 + line * 8.75;
    EXPECT_GT(inksIn(plain, 300, cellLeft + 3, rowTop, cellLeft + pitch - 3, rowTop + 8.75).share(Ink::Black), 0.9);
  }
}

TEST(StripColours, TheLabelColumnNamesTheLinesBesideThem) {
  if (std::string why = missingPoppler({"pdftotext"}); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  // Left of F1, and in the gap before F1 on a strip with an Esc cell.
  struct Case {
    const char* name;
    std::string text;
    double columnLeftMm, columnRightMm;
  };
  const Case cases[] = {
      // The strip (253.65 + 7 mm) centred across 297 mm; the column 3 mm inside its cut line.
      {"before F1", kTextForm, 18.175 + 3, 18.175 + 10},
      // The strip with Esc (287.75 mm) likewise; the column the last 7 mm before F1.
      {"in the Esc gap", std::string(kTextForm) + "[Esc]\nalone = \"Menu\"\n", 4.625 + 1 + 38.1 - 7, 4.625 + 1 + 38.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("keys.toml", c.text);
    ToolRun r = runKeystripPrint({"--layout=top-row", "-o", "strip.pdf", "keys.toml"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    PdfText pdf = readPdfText(dir.path() / "strip.pdf");
    const auto w = wordsWithText(pdf, "WWWWWW");
    ASSERT_EQ(w.size(), 4u);
    const char* labels[] = {"plain", "Ctrl", "Shift", "Alt"};
    for (int line = 0; line < 4; ++line) {
      auto found = wordsWithText(pdf, labels[line]);
      ASSERT_EQ(found.size(), 1u) << labels[line];
      EXPECT_GE(found[0].xMin / kPtPerMm, c.columnLeftMm) << labels[line];
      EXPECT_LE(found[0].xMax / kPtPerMm, c.columnRightMm) << labels[line];
      // On the line it names: its baseline row is the legend's.
      EXPECT_NEAR(found[0].yMax, w[static_cast<std::size_t>(line)].yMax, 1.5) << labels[line];
    }
  }
}

}  // namespace
}  // namespace ks::test
