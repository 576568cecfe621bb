#pragma once
// The pages of a print as the printer is sent them: the same drawing as the PDF a file
// gets, in a PDF for a printer that takes one and in PWG raster for one that does not.
// Every page stands upright on the sheet: a drawing wider than tall is turned a quarter
// in the page, so the page box is portrait and nothing is left for the printer to rotate.
#include <memory>
#include <string>

#include "keystrip_print/options.h"
#include "keystrip_print/page_sink.h"
#include "keystrip_print/print_service.h"

namespace ks::tool {

// A page wider than tall as the portrait page of the same sheet, and its drawing turned
// to match; a portrait page as it is. The drawing given lives as long as the one returned.
PageSize uprightSize(PageSize size);
std::function<void(cairo_t*)> uprightDrawing(PageSize size, const std::function<void(cairo_t*)>& draw);

class PrintPages : public PageSink {
 public:
  // Pages for a printer of these abilities, in `format` (documentFormatFor's answer), on
  // `media`. The document is begun with the first page, under the title its maker gave.
  PrintPages(const PrinterAbilities& abilities, DocumentFormat format, PrinterMedia media);

  // The title of the document the pages make, as the PDF of a file would have it.
  void titled(const std::string& title) { title_ = title; }
  const std::string& title() const { return title_; }

  // Throw a Stop as the documents do.
  void addPage(PageSize size, const std::function<void(cairo_t*)>& draw) override;
  std::string finish() override;

 private:
  void begin();
  std::optional<RasterKind> raster_;
  PrinterMedia media_;
  std::string title_;
  std::unique_ptr<PageSink> document_;
};

// Where the pages of a PDF titled `title` are drawn: a PDF of their own, whose finish
// gives its bytes, or, while printing (o.printPages), the printer's pages, whose finish
// gives nothing: the print sends them.
std::unique_ptr<PageSink> pdfPagesFor(const PrintOptions& o, const std::string& title);

}  // namespace ks::tool
