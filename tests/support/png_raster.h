#pragma once
// A PNG's pixels as cairo reads it back, for the tests of keystrip-print's pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace ks::test {

// Each pixel's darkness 0 (white) to 255 and, read from a PNG, its colour: of the whole
// picture, or of its rows from `top` down.
struct Raster {
  int width = 0, height = 0;  // the rows held
  int top = 0;                // the picture's row that row 0 here is
  std::vector<unsigned char> dark;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB of each pixel, for a PNG
  int at(int x, int y) const { return dark[index(x, y)]; }
  std::uint32_t colourAt(int x, int y) const { return rgb[index(x, y)]; }
  // The darkness of row y, `width` pixels from its left.
  const unsigned char* row(int y) const { return dark.data() + index(0, y); }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// The PNG decoded by cairo (a grey one as RGB, each pixel grey); no pixels (a width of 0)
// when cairo cannot read it whole. From row `top` down when a test looks only there: the
// pictures of a page at 600 dpi hold 35 million pixels.
Raster rasterOfPng(const std::string& png, int top = 0);

// Whether cairo reads the PNG whole (its chunks' CRCs right), without turning its pixels.
bool cairoReadsPng(const std::string& png);

}  // namespace ks::test
