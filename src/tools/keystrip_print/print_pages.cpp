/*
 * Collects pages for a printer in one document, PDF or PWG raster, and turns landscape pages
 * upright on the way in. The document is made late, at the first page or at finish, so the title
 * can still be set until then. Code that draws a PDF gets its sink from pdfPagesFor and need not
 * know whether it is printing.
 */
#include "keystrip_print/print_pages.h"

#include <cmath>

#include "keystrip_print/pdf.h"
#include "keystrip_print/pwg_raster.h"

namespace ks::tool {

namespace {

// The printer's pages under the name of a PDF: pages are passed on, the bytes are the print's.
class PagesForPrint : public PageSink {
 public:
  explicit PagesForPrint(PrintPages& pages) : pages_(pages) {}
  void addPage(PageSize size, const std::function<void(cairo_t*)>& draw) override { pages_.addPage(size, draw); }
  std::string finish() override { return {}; }

 private:
  PrintPages& pages_;
};

}  // namespace

PageSize uprightSize(PageSize size) { return size.width > size.height ? PageSize{size.height, size.width} : size; }

std::function<void(cairo_t*)> uprightDrawing(PageSize size, const std::function<void(cairo_t*)>& draw) {
  if (size.width <= size.height) return draw;
  // A quarter turn clockwise: the drawing's top edge runs down the page's right edge.
  return [height = size.height, &draw](cairo_t* cr) {
    cairo_save(cr);
    // A point (x, y) lands on (height - y, x). For a page of 842 x 595 the top left corner goes to
    // (595, 0) and the top right one to (595, 842).
    cairo_translate(cr, height, 0);
    cairo_rotate(cr, M_PI / 2);
    draw(cr);
    cairo_restore(cr);
  };
}

PrintPages::PrintPages(const PrinterAbilities& abilities, DocumentFormat format, PrinterMedia media)
    : media_(std::move(media)) {
  if (format == DocumentFormat::PwgRaster) raster_ = rasterKindFor(abilities);
}

void PrintPages::begin() {
  if (document_) return;
  if (raster_)
    document_ = std::make_unique<PwgRasterDocument>(media_, *raster_);
  else
    document_ = std::make_unique<PdfDocument>(title_);
}

void PrintPages::addPage(PageSize size, const std::function<void(cairo_t*)>& draw) {
  begin();
  document_->addPage(uprightSize(size), uprightDrawing(size, draw));
}

std::string PrintPages::finish() {
  // With no page added there is no document yet, so one is begun here.
  begin();
  return document_->finish();
}

std::unique_ptr<PageSink> pdfPagesFor(const PrintOptions& o, const std::string& title) {
  if (o.printPages == nullptr) return std::make_unique<PdfDocument>(title);
  o.printPages->titled(title);
  return std::make_unique<PagesForPrint>(*o.printPages);
}

}  // namespace ks::tool
