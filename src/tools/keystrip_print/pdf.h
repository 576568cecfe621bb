#pragma once
// The true-scale PDF of a template (one page) or of a printer's stream (a page per sheet),
// every character in its own cell.
#include <cairo.h>

#include <string>
#include <vector>

#include "keystrip_print/layout.h"
#include "keystrip_print/scale_bar.h"

namespace ks::tool {

// The font the drawing is set in; the printer's fixed-pitch type is closest to a monospace.
inline constexpr const char* kPdfFontFamily = "DejaVu Sans Mono";

// Throws std::runtime_error "cannot make the <document> (<what>: <cairo's reason>)" when
// `status` is a failure.
void checkCairo(cairo_status_t status, const char* document, const char* what);
// cairo's write function: appends the bytes to the std::string `closure` points to.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length);
// A PDF's title (code page 437 text, shown as its glyphs) and this program as its maker.
void setPdfMetadata(cairo_surface_t* surface, const std::string& title);
// The same with a title in UTF-8.
void setPdfMetadataUtf8(cairo_surface_t* surface, const std::string& title);

// Sets the drawing's monospace face, unhinted so that every advance is exact, on `cr`.
void setDrawingFont(cairo_t* cr);
// The width of one character of the face on `cr` at a size of one point.
double advancePerPoint(cairo_t* cr);
// Draws one placed line on `cr` (in points) in the face setDrawingFont set.
void drawPlacedLine(cairo_t* cr, const PlacedLine& line);

// A one-page PDF with the placed lines. Every character is set at the left edge of its
// column, in the monospace font scaled so one advance is exactly the line's cell width.
// Throws std::runtime_error when cairo fails.
// With a scale bar, every page carries it at its bottom left.
std::string pdfBytes(const std::vector<PlacedLine>& lines, PageSize page, const std::string& title,
                     const std::optional<ScaleBar>& bar = std::nullopt);

struct PdfPage {
  std::vector<PlacedLine> lines;
  PageSize size;
};
// A PDF of these pages in order, each of its own size (at least one page is made: an empty
// list gives one empty page of an inch square). Throws std::runtime_error when cairo fails.
std::string pdfBytes(const std::vector<PdfPage>& pages, const std::string& title,
                     const std::optional<ScaleBar>& bar = std::nullopt);

}  // namespace ks::tool
