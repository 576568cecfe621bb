#pragma once
// A PNG's pixels as cairo reads them back, for the tests of keystrip-print's pictures.
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ks::test {

// The PNG's pixels as cairo reads them back, each one's darkness 0 (white) to 255.
struct Raster {
  int width = 0, height = 0;
  std::vector<int> dark;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB of each pixel, for a PNG
  int at(int x, int y) const { return dark[static_cast<std::size_t>(y * width + x)]; }
  std::uint32_t colourAt(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

inline cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length) {
  auto* s = static_cast<std::pair<const std::string*, std::size_t>*>(closure);
  if (s->second + length > s->first->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, s->first->data() + s->second, length);
  s->second += length;
  return CAIRO_STATUS_SUCCESS;
}

inline Raster rasterOfPng(const std::string& png) {
  std::pair<const std::string*, std::size_t> source{&png, 0};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFromString, &source);
  Raster r;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    r.width = cairo_image_surface_get_width(surface);
    r.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        std::uint32_t px;
        std::memcpy(&px, data + y * stride + 4 * x, 4);
        const int red = (px >> 16) & 0xff, green = (px >> 8) & 0xff, blue = px & 0xff;
        r.dark.push_back(255 - (red + green + blue) / 3);
        r.rgb.push_back(px & 0xffffff);
      }
  }
  cairo_surface_destroy(surface);
  return r;
}

}  // namespace ks::test
