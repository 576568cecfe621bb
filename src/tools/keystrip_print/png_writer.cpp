#include "keystrip_print/png_writer.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "keystrip_print/result.h"

namespace ks::tool {

namespace {

[[noreturn]] void fail(const char* what) {
  throw Stop{std::string("cannot make the PNG (") + what + ")", kExitBadFile};
}

// What one writing shares with libpng's callbacks. libpng leaves a failing call by
// longjmp, so its reason is kept here as plain characters.
struct Writing {
  std::string* out;
  bool outOfMemory = false;
  char reason[160] = "";
};

void onError(png_structp png, png_const_charp message) {
  auto* w = static_cast<Writing*>(png_get_error_ptr(png));
  std::snprintf(w->reason, sizeof w->reason, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // nothing in a warning changes the picture

void onWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* w = static_cast<Writing*>(png_get_io_ptr(png));
  try {
    w->out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    w->outOfMemory = true;
  }
  // Outside the handler, so that no exception is left behind by the longjmp.
  if (w->outOfMemory) png_error(png, "out of memory");
}

void onFlush(png_structp) {}

// The writer and its header, destroyed together.
struct PngHandle {
  png_structp png = nullptr;
  png_infop info = nullptr;
  explicit PngHandle(Writing& w) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onError, onWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngHandle() { png_destroy_write_struct(&png, &info); }
  PngHandle(const PngHandle&) = delete;
  PngHandle& operator=(const PngHandle&) = delete;
};

struct Image {
  const unsigned char* data;
  int width, height, stride;
  bool grey;
};

// One row of the surface as the PNG holds it: coverage turned into grey on white, or
// cairo's native-endian 0xXXRRGGBB words into R, G, B bytes.
void convertRow(const Image& image, int y, unsigned char* row) {
  const unsigned char* from = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
  const auto width = static_cast<std::size_t>(image.width);
  if (image.grey) {
    for (std::size_t x = 0; x < width; ++x) row[x] = static_cast<unsigned char>(255 - from[x]);
    return;
  }
  for (std::size_t x = 0; x < width; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, from + 4 * x, sizeof pixel);
    row[3 * x] = static_cast<unsigned char>(pixel >> 16);
    row[3 * x + 1] = static_cast<unsigned char>(pixel >> 8);
    row[3 * x + 2] = static_cast<unsigned char>(pixel);
  }
}

// The whole PNG through libpng; false when libpng failed (its reason in w.reason). Nothing
// with a destructor lives in here, as libpng leaves it by longjmp.
bool writeImage(png_structp png, png_infop info, const Image& image, png_uint_32 dotsPerMetre, unsigned char* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_error_ptr(png), onWrite, onFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               image.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
  // Text and lines on white paper: most rows are the row above them again. That one filter
  // packs such a page within a few per cent of what libpng's trial of all five filters on
  // every row gets, in less than half the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    convertRow(image, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string pngBytes(cairo_surface_t* surface, int dpi) {
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_A8 && format != CAIRO_FORMAT_RGB24) fail("surface: not a grey or RGB picture");
  const Image image{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                    format == CAIRO_FORMAT_A8};
  if (!image.data || image.width <= 0 || image.height <= 0) fail("surface: no pixels");

  std::string out;
  Writing w{&out};
  PngHandle handle(w);
  if (!handle.info) fail("writing: out of memory");
  std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * (image.grey ? 1 : 3));
  // An inch is 0.0254 m exactly.
  const auto dotsPerMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  if (!writeImage(handle.png, handle.info, image, dotsPerMetre, row.data()))
    fail((std::string("writing: ") + w.reason).c_str());
  return out;
}

}  // namespace ks::tool
