#pragma once
// The pages of a print as the printer is sent them: the same drawing as the PDF a file
// gets, in a PDF for a printer that takes one and in PWG raster for one that does not.
// Every page stands upright on the sheet: a drawing wider than tall is turned a quarter
// in the page, so the page box is portrait and nothing is left for the printer to rotate.
#include <memory>
#include <string>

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
  // `media`. Throws std::runtime_error as the documents do.
  PrintPages(const PrinterAbilities& abilities, DocumentFormat format, const PrinterMedia& media,
             const std::string& title);

  void addPage(PageSize size, const std::function<void(cairo_t*)>& draw) override;
  std::string finish() override;

 private:
  std::unique_ptr<PageSink> document_;
};

// The sheet a page of these points is printed on: the printer's own of that size, or
// nothing.
const PrinterMedia* mediaForPage(const PrinterAbilities& abilities, PageSize size);

}  // namespace ks::tool
