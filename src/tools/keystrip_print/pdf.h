#pragma once
// The true-scale PDF of a template (one page) or of a printer's stream (a page per sheet),
// every character in its own cell.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keystrip_print/cairo_owners.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/page_sink.h"
#include "keystrip_print/scale_bar.h"
#include "keystrip_print/stream.h"

namespace ks::tool {

// The font the drawing is set in; the printer's fixed-pitch type is closest to a monospace.
inline constexpr const char* kPdfFontFamily = "DejaVu Sans Mono";

// Throws a Stop "cannot make the <document> (<what>: <cairo's reason>)" when
// `status` is a failure.
void checkCairo(cairo_status_t status, const char* document, const char* what);
// cairo's write function: appends the bytes to the std::string `closure` points to.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length);
// A PDF's title (UTF-8: a template's program name as the screen shows it, or a file name
// as the user's locale writes it) and this program as its maker.
void setPdfMetadataUtf8(cairo_surface_t* surface, const std::string& title);

// Sets the drawing's monospace face, unhinted so that every advance is exact, on `cr`.
void setDrawingFont(cairo_t* cr);
// The width of one character of the face on `cr` at a size of one point; the monospace
// faces' usual width when the face gives none.
double advancePerPoint(cairo_t* cr);
// A monospace face's usual width of one character at a size of one point (DejaVu Sans
// Mono's is 0.602): where no face is at hand, a cell's width divided by it is the size.
inline constexpr double kMonospaceAdvancePerPoint = 0.6;
// Draws one placed line on `cr` (in points) in the face setDrawingFont set.
void drawPlacedLine(cairo_t* cr, const PlacedLine& line);

// Draws one run on `cr` (in points) in the face setDrawingFont set: each glyph at its own
// left edge, a few thousand a time, so that a run of any length costs cairo little memory.
void drawPlacedRun(cairo_t* cr, const PlacedRun& run);

// A PDF made a page at a time: each page is drawn and written out before the next one is
// made, so a document of any length holds one page besides its bytes.
class PdfDocument : public PageSink {
 public:
  // Throws a Stop when cairo fails, as the routines below do.
  explicit PdfDocument(const std::string& title);
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;
  ~PdfDocument() override;

  // A page of this size, drawn by `draw` (in points, black, in the drawing's face).
  void addPage(PageSize size, const std::function<void(cairo_t*)>& draw) override;
  // The document's bytes (a document given no page has one empty page of an inch square).
  std::string finish() override;

 private:
  std::string out_;
  Surface surface_;
  Context cr_;
  bool pageMade_ = false;
};

// A one-page PDF with the placed lines. Every character is set at the left edge of its
// column, in the monospace font scaled so one advance is exactly the line's cell width.
// Throws a Stop when cairo fails.
// With a scale bar, every page carries it at its bottom left.
std::string pdfBytes(const std::vector<PlacedLine>& lines, PageSize page, const std::string& title,
                     const std::optional<ScaleBar>& bar = std::nullopt);
// The same page drawn on `pages`, which gives the bytes.
std::string pdfBytes(PageSink& pages, const std::vector<PlacedLine>& lines, PageSize page,
                     const std::optional<ScaleBar>& bar = std::nullopt);

struct PdfPage {
  std::vector<PlacedLine> lines;
  PageSize size;
};
// A PDF of these pages in order, each of its own size (at least one page is made: an empty
// list gives one empty page of an inch square). Throws a Stop when cairo fails.
std::string pdfBytes(const std::vector<PdfPage>& pages, const std::string& title,
                     const std::optional<ScaleBar>& bar = std::nullopt);

}  // namespace ks::tool
