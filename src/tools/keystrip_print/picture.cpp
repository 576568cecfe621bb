/*
 * Runs a drawing callback on a cairo surface picked by format and returns the encoded bytes. The
 * callback works in points for all three formats; only the surface and the scale set before it
 * differ. SVG and PDF bytes are streamed into the result string by cairo, while PNG pixels are
 * encoded once the drawing is done.
 */
#include "keystrip_print/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <memory>

#include "core/strip_layout.h"
#include "keystrip_print/cairo_owners.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/png_writer.h"

namespace ks::tool {

namespace {

const char* nameOf(Format f) {
  switch (f) {
    case Format::Svg:
      return "SVG";
    case Format::Png:
      return "PNG";
    default:
      return "PDF";
  }
}

void check(cairo_status_t status, Format f, const char* what) { checkCairo(status, nameOf(f), what); }

}  // namespace

std::string pictureBytes(Format f, double width, double height, int dpi, const std::string& title,
                         const std::function<void(cairo_t*)>& draw, Ink ink) {
  std::string out;
  // Declared after `out` and so destroyed before it: when a check throws, cairo can still write
  // the end of an unfinished document into the string.
  Surface surface(nullptr, cairo_surface_destroy);
  double scale = 1;
  switch (f) {
    case Format::Svg:
      // cairo writes the size as given, in the unit named: the picture is made in
      // millimetres and the drawing scaled to them.
      surface.reset(
          cairo_svg_surface_create_for_stream(appendToString, &out, width / kPointsPerMm, height / kPointsPerMm));
      cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
      scale = 1 / kPointsPerMm;
      break;
    case Format::Png:
      // Pixels for a point: at 144 dpi the scale is 2, so 612 x 792 points make 1224 x 1584
      // pixels. A side that rounds to 0 is refused later by pngBytes.
      scale = dpi / kPointsPerInch;
      surface.reset(cairo_image_surface_create(ink == Ink::Black ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_RGB24,
                                               static_cast<int>(std::lround(width * scale)),
                                               static_cast<int>(std::lround(height * scale))));
      break;
    default:
      surface.reset(cairo_pdf_surface_create_for_stream(appendToString, &out, width, height));
      setPdfMetadataUtf8(surface.get(), title);
      break;
  }
  check(cairo_surface_status(surface.get()), f, "surface");
  {
    Context cr(cairo_create(surface.get()), cairo_destroy);
    check(cairo_status(cr.get()), f, "drawing context");
    // The grey picture starts as paper without ink; the RGB one is painted white.
    if (f == Format::Png && ink == Ink::Colour) {
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
    }
    cairo_scale(cr.get(), scale, scale);
    setDrawingFont(cr.get());
    // On the grey surface only the opacity counts, so black gives full coverage.
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    draw(cr.get());
    if (f == Format::Pdf) cairo_show_page(cr.get());
    // A cairo error sticks to its context, so this one check covers the whole callback.
    check(cairo_status(cr.get()), f, "drawing");
  }
  if (f == Format::Png) {
    out = pngBytes(surface.get(), dpi);
  } else {
    // The end of the document is written here; before it `out` is incomplete.
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), f, "finishing");
  }
  return out;
}

double faceAdvancePerPoint() {
  Scratch scratch;
  setDrawingFont(scratch.cr.get());
  return advancePerPoint(scratch.cr.get());
}

std::string pagePictureBytes(const std::vector<PlacedLine>& lines, PageSize page, Format format, int dpi,
                             const std::optional<ScaleBar>& bar) {
  return pictureBytes(
      format, page.width, page.height, dpi, "",
      [&](cairo_t* cr) {
        for (const PlacedLine& line : lines) drawPlacedLine(cr, line);
        if (bar) drawScaleBarOnPage(cr, *bar, page.height);
      },
      Ink::Black);
}

}  // namespace ks::tool
