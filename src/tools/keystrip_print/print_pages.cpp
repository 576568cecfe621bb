#include "keystrip_print/print_pages.h"

#include <cmath>

#include "core/strip_layout.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/pwg_raster.h"

namespace ks::tool {

PageSize uprightSize(PageSize size) {
  return size.width > size.height ? PageSize{size.height, size.width} : size;
}

std::function<void(cairo_t*)> uprightDrawing(PageSize size, const std::function<void(cairo_t*)>& draw) {
  if (size.width <= size.height) return draw;
  // A quarter turn clockwise: the drawing's top edge runs down the page's right edge.
  return [height = size.height, &draw](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, height, 0);
    cairo_rotate(cr, M_PI / 2);
    draw(cr);
    cairo_restore(cr);
  };
}

PrintPages::PrintPages(const PrinterAbilities& abilities, DocumentFormat format, const PrinterMedia& media,
                       const std::string& title) {
  const std::optional<RasterKind> raster = rasterKindFor(abilities);
  if (format == DocumentFormat::PwgRaster && raster)
    document_ = std::make_unique<PwgRasterDocument>(media, *raster);
  else
    document_ = std::make_unique<PdfDocument>(title);
}

void PrintPages::addPage(PageSize size, const std::function<void(cairo_t*)>& draw) {
  document_->addPage(uprightSize(size), uprightDrawing(size, draw));
}

std::string PrintPages::finish() { return document_->finish(); }

const PrinterMedia* mediaForPage(const PrinterAbilities& abilities, PageSize size) {
  const PageSize upright = uprightSize(size);
  // A millimetre either way: a page of the program's is made from the sheet's size in
  // points, the printer's in hundredths of a millimetre.
  for (const PrinterMedia& m : abilities.media)
    if (std::abs(m.widthMm * kPointsPerMm - upright.width) < kPointsPerMm &&
        std::abs(m.heightMm * kPointsPerMm - upright.height) < kPointsPerMm)
      return &m;
  return nullptr;
}

}  // namespace ks::tool
