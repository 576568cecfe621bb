// What a printer is sent: the document format and raster picked from what it takes, pages
// turned upright, and the PWG raster read back with libcups' own reader.
#include <cairo.h>
#include <cups/raster.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "keystrip_print/print_pages.h"
#include "keystrip_print/print_service.h"
#include "keystrip_print/pwg_raster.h"
#include "keystrip_print/result.h"

namespace ks::tool {
namespace {

PrinterMedia letter() { return {"na_letter_8.5x11in", 215.9, 279.4, 6.35, 6.35, 6.35, 6.35, true}; }

TEST(PrintRaster, KindPickedFromWhatThePrinterTakes) {
  struct Case {
    std::vector<int> dpis;
    std::vector<std::string> types;
    std::optional<RasterKind> want;
  };
  const Case cases[] = {
      {{300, 600}, {"black_1", "sgray_8"}, RasterKind{300, "sgray_8"}},
      {{600, 1200}, {"sgray_8"}, RasterKind{600, "sgray_8"}},    // the lowest above 300
      {{150, 200}, {"black_1"}, RasterKind{200, "black_1"}},     // else the highest
      {{600, 300, 150}, {"srgb_8"}, RasterKind{300, "srgb_8"}},  // colour only
      {{300}, {"cmyk_8"}, std::nullopt},                         // nothing this program makes
      {{}, {"sgray_8"}, std::nullopt},
  };
  for (const Case& c : cases) {
    PrinterAbilities a;
    a.rasterDpis = c.dpis;
    a.rasterTypes = c.types;
    const std::optional<RasterKind> got = rasterKindFor(a);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << (c.types.empty() ? "" : c.types.front());
    if (got) {
      EXPECT_EQ(got->dpi, c.want->dpi);
      EXPECT_EQ(got->type, c.want->type);
    }
  }
}

TEST(PrintRaster, DocumentFormatIsPdfThenRasterElseARefusalNamingWhatItTakes) {
  PrinterAbilities both;
  both.takesPdf = both.takesRaster = true;
  both.rasterDpis = {300};
  both.rasterTypes = {"sgray_8"};
  EXPECT_EQ(std::get<DocumentFormat>(documentFormatFor(both)), DocumentFormat::Pdf);

  PrinterAbilities raster = both;
  raster.takesPdf = false;
  EXPECT_EQ(std::get<DocumentFormat>(documentFormatFor(raster)), DocumentFormat::PwgRaster);

  PrinterAbilities neither;
  neither.formats = {"application/postscript", "text/plain"};
  EXPECT_EQ(std::get<PrintFailure>(documentFormatFor(neither)).words,
            "the printer takes neither PDF nor PWG raster (it takes application/postscript, text/plain)");

  // A raster printer whose raster this program cannot make takes neither, too.
  PrinterAbilities cmyk;
  cmyk.takesRaster = true;
  cmyk.rasterDpis = {300};
  cmyk.rasterTypes = {"cmyk_8"};
  cmyk.formats = {"image/pwg-raster"};
  EXPECT_EQ(std::get<PrintFailure>(documentFormatFor(cmyk)).words,
            "the printer takes neither PDF nor PWG raster (it takes image/pwg-raster)");
}

// The darkness of the pixel at (x, y) points of a page drawn by `draw` on a surface of
// `size`, one pixel a point.
unsigned char inkAt(PageSize size, const std::function<void(cairo_t*)>& draw, int x, int y) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(size.width), static_cast<int>(size.height));
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char v = cairo_image_surface_get_data(
      s)[static_cast<size_t>(y) * static_cast<size_t>(cairo_image_surface_get_stride(s)) + static_cast<size_t>(x)];
  cairo_surface_destroy(s);
  return v;
}

TEST(PrintPages, ALandscapePageIsTurnedAQuarterIntoAPortraitOne) {
  const PageSize landscape{300, 200};
  EXPECT_EQ(uprightSize(landscape).width, 200);
  EXPECT_EQ(uprightSize(landscape).height, 300);
  // A mark near the drawing's top left corner lands near the portrait page's top right.
  const std::function<void(cairo_t*)> mark = [](cairo_t* cr) {
    cairo_rectangle(cr, 10, 20, 1, 1);
    cairo_fill(cr);
  };
  const auto turned = uprightDrawing(landscape, mark);
  EXPECT_EQ(inkAt(uprightSize(landscape), turned, 200 - 21, 10), 255);
  EXPECT_EQ(inkAt(uprightSize(landscape), turned, 10, 20), 0);

  // A portrait page stays as it is.
  const PageSize portrait{200, 300};
  EXPECT_EQ(uprightSize(portrait).width, 200);
  EXPECT_EQ(inkAt(portrait, uprightDrawing(portrait, mark), 10, 20), 255);
}

ssize_t readFrom(void* ctx, unsigned char* buffer, size_t length) {
  auto* in = static_cast<std::pair<const std::string*, size_t>*>(ctx);
  const size_t n = std::min(length, in->first->size() - in->second);
  std::copy_n(in->first->data() + in->second, n, buffer);
  in->second += n;
  return static_cast<ssize_t>(n);
}

struct DecodedPage {
  cups_page_header2_t header;
  std::vector<std::vector<unsigned char>> lines;
};

std::vector<DecodedPage> decode(const std::string& bytes) {
  std::pair<const std::string*, size_t> in{&bytes, 0};
  cups_raster_t* r = cupsRasterOpenIO(readFrom, &in, CUPS_RASTER_READ);
  std::vector<DecodedPage> pages;
  DecodedPage page;
  while (cupsRasterReadHeader2(r, &page.header)) {
    page.lines.assign(page.header.cupsHeight, std::vector<unsigned char>(page.header.cupsBytesPerLine));
    for (auto& line : page.lines) cupsRasterReadPixels(r, line.data(), page.header.cupsBytesPerLine);
    pages.push_back(page);
  }
  cupsRasterClose(r);
  return pages;
}

// Two lines a key pitch (19.05 mm) apart, drawn 2 inches from the left, 1 inch down.
void drawPitch(cairo_t* cr) {
  const double x = 144, pitch = 19.05 * 72 / 25.4;
  cairo_set_line_width(cr, 1);
  for (double at : {x, x + pitch}) {
    cairo_move_to(cr, at, 36);
    cairo_line_to(cr, at, 108);
  }
  cairo_stroke(cr);
}

// Whether the pixel at x of a decoded line carries ink.
bool inked(const DecodedPage& p, size_t y, size_t x) {
  if (p.header.cupsBitsPerPixel == 1) return (p.lines[y][x / 8] & (0x80 >> (x % 8))) != 0;
  return p.lines[y][x] < 128;
}

TEST(PwgRaster, PagesOnTheWholeSheetAtTheResolutionWithTheKeyPitchKept) {
  for (const char* type : {"sgray_8", "black_1"}) {
    PwgRasterDocument doc(letter(), RasterKind{300, type});
    doc.addPage({612, 792}, drawPitch);
    doc.addPage({612, 792}, drawPitch);
    const std::vector<DecodedPage> pages = decode(doc.finish());
    ASSERT_EQ(pages.size(), 2u) << type;
    const DecodedPage& p = pages[0];
    EXPECT_EQ(p.header.cupsWidth, 2550u) << type;  // 8.5 inches at 300 dpi
    EXPECT_EQ(p.header.cupsHeight, 3300u) << type;
    EXPECT_EQ(p.header.HWResolution[0], 300u);
    EXPECT_EQ(p.header.HWResolution[1], 300u);
    // The ink along the row an inch down (y = 300): two lines, 225 pixels apart (19.05 mm).
    std::vector<size_t> starts;
    for (size_t x = 1; x < p.header.cupsWidth; ++x)
      if (inked(p, 300, x) && !inked(p, 300, x - 1)) starts.push_back(x);
    ASSERT_EQ(starts.size(), 2u) << type;
    EXPECT_NEAR(static_cast<double>(starts[1] - starts[0]), 225, 1) << type;
    EXPECT_NEAR(static_cast<double>(starts[0]), 600, 2) << type;  // 2 inches
    // Above the lines, paper.
    EXPECT_FALSE(inked(p, 100, starts[0])) << type;
  }
}

TEST(PwgRaster, ASheetLibcupsDoesNotKnowIsRefused) {
  PrinterMedia odd = letter();
  odd.name = "no_such_sheet";
  PwgRasterDocument doc(odd, RasterKind{300, "sgray_8"});
  EXPECT_THROW(doc.addPage({612, 792}, drawPitch), Stop);
}

}  // namespace
}  // namespace ks::tool
