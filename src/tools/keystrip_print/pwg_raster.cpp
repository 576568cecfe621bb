/*
 * Draws pages with cairo at the printer's resolution and encodes them as PWG raster in memory
 * through libcups. The constructor opens a raster stream whose output lands in out_; addPage
 * renders one sheet to pixels, converts them line by line to the header's colour type and writes
 * them; finish closes the stream and hands over the bytes. Pages must be added before finish,
 * which leaves no stream open. Failures are thrown as a Stop.
 */
#include "keystrip_print/pwg_raster.h"

#include <vector>

#include "keystrip_print/libcups.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/result.h"

namespace ks::tool {

namespace {

ssize_t appendBytes(void* ctx, unsigned char* buffer, size_t length) {
  static_cast<std::string*>(ctx)->append(reinterpret_cast<const char*>(buffer), length);
  return static_cast<ssize_t>(length);
}

[[noreturn]] void fail(const std::string& what) {
  throw Stop{"cannot make the PWG raster (" + what + ")", kExitBadFile};
}

}  // namespace

// libcups keeps the address of out_ as the callback's context, so the object must stay where it
// was built.
PwgRasterDocument::PwgRasterDocument(const PrinterMedia& media, RasterKind kind)
    : mediaName_(media.name), kind_(std::move(kind)), raster_(nullptr, libcups().cupsRasterClose) {
  raster_.reset(libcups().cupsRasterOpenIO(appendBytes, &out_, CUPS_RASTER_WRITE_PWG));
  if (!raster_) fail(libcups().cupsRasterErrorString());
}

PwgRasterDocument::~PwgRasterDocument() = default;

// The page size is ignored: the raster's dimensions come from the sheet's PWG name and the
// resolution.
void PwgRasterDocument::addPage(PageSize, const std::function<void(cairo_t*)>& draw) {
  pwg_media_t* pwg = libcups().pwgMediaForPWG(mediaName_.c_str());
  if (pwg == nullptr) fail("no sheet named " + mediaName_);
  cups_page_header2_t header;
  if (!libcups().cupsRasterInitPWGHeader(&header, pwg, kind_.type.c_str(), kind_.dpi, kind_.dpi, "one-sided", nullptr))
    fail(libcups().cupsRasterErrorString());
  const size_t width = header.cupsWidth, height = header.cupsHeight;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height)),
      cairo_surface_destroy);
  checkCairo(cairo_surface_status(surface.get()), "PWG raster", "surface");
  {
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    // A new RGB24 surface is all zero, which is black, so the paper is painted white first.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), kind_.dpi / kPointsPerInch, kind_.dpi / kPointsPerInch);
    setDrawingFont(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    draw(cr.get());
    checkCairo(cairo_status(cr.get()), "PWG raster", "drawing");
  }
  // Pending drawing must reach the pixels before they are read directly.
  cairo_surface_flush(surface.get());
  if (!libcups().cupsRasterWriteHeader2(raster_.get(), &header)) fail(libcups().cupsRasterErrorString());
  const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
  const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
  std::vector<unsigned char> line(header.cupsBytesPerLine);
  for (size_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * stride);
    // The one-bit case only sets bits, so ink of the previous line would remain without this.
    std::fill(line.begin(), line.end(), 0);
    for (size_t x = 0; x < width; ++x) {
      const unsigned r = (row[x] >> 16) & 0xff, g = (row[x] >> 8) & 0xff, b = row[x] & 0xff;
      if (header.cupsColorSpace == CUPS_CSPACE_SRGB) {
        line[3 * x] = static_cast<unsigned char>(r);
        line[3 * x + 1] = static_cast<unsigned char>(g);
        line[3 * x + 2] = static_cast<unsigned char>(b);
        continue;
      }
      // Grey as the eye weighs the colours; in one bit, ink where it is darker than half.
      const unsigned grey = (r * 299 + g * 587 + b * 114) / 1000;
      if (header.cupsBitsPerPixel == 1) {
        // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1. Pure red has grey 76 and
        // becomes ink.
        if (grey < 128) line[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      } else {
        line[x] = static_cast<unsigned char>(grey);
      }
    }
    if (libcups().cupsRasterWritePixels(raster_.get(), line.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine)
      fail(libcups().cupsRasterErrorString());
  }
}

std::string PwgRasterDocument::finish() {
  // Closed before out_ is moved from, since the stream writes into it.
  raster_.reset();
  return std::move(out_);
}

}  // namespace ks::tool
