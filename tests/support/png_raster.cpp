/*
 * Decodes a PNG held in memory through cairo and unpacks its pixels into arrays of darkness and
 * colour. Cairo pulls the bytes through a callback, with a small record keeping the place between
 * calls. A failed decode shows in the surface's status, so both public functions check that before
 * trusting the result.
 */
#include "support/png_raster.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ks::test {

namespace {

struct Reading {
  const std::string* png;
  std::size_t at = 0;
};

cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reading*>(closure);
  // `at` never passes the size, so the subtraction cannot wrap. A request longer than what is left
  // fails whole, with nothing copied.
  if (r->png->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->png->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface decoded(const std::string& png) {
  Reading source{&png};
  return Surface(cairo_image_surface_create_from_png_stream(readFromString, &source), cairo_surface_destroy);
}

}  // namespace

bool cairoReadsPng(const std::string& png) { return cairo_surface_status(decoded(png).get()) == CAIRO_STATUS_SUCCESS; }

Raster rasterOfPng(const std::string& png, int top) {
  Surface surface = decoded(png);
  Raster r;
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return r;
  cairo_surface_flush(surface.get());
  r.width = cairo_image_surface_get_width(surface.get());
  // For a picture 100 rows high, a top of 30 keeps 70 rows; a top of 100 or more keeps none.
  r.top = std::clamp(top, 0, cairo_image_surface_get_height(surface.get()));
  r.height = cairo_image_surface_get_height(surface.get()) - r.top;
  const std::size_t pixels = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
  r.dark.resize(pixels);
  r.rgb.resize(pixels);
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  unsigned char* dark = r.dark.data();
  std::uint32_t* rgb = r.rgb.data();
  for (int y = 0; y < r.height; ++y) {
    // cairo's RGB24 pixels are 32-bit words, each row aligned to them.
    const auto* line = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(r.top + y) * stride);
    for (int x = 0; x < r.width; ++x) {
      const std::uint32_t px = line[x];
      // Darkness is 255 less the mean of the three channels: pure red gives 255 - 85 = 170.
      const unsigned red = (px >> 16) & 0xff, green = (px >> 8) & 0xff, blue = px & 0xff;
      *dark++ = static_cast<unsigned char>(255 - (red + green + blue) / 3);
      *rgb++ = px & 0xffffff;
    }
  }
  return r;
}

}  // namespace ks::test
