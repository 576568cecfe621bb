#pragma once
// PWG raster, for a printer that takes no PDF: each page drawn at the printer's
// resolution on its whole sheet and written with libcups' raster writer.
#include <memory>
#include <string>

#include "keystrip_print/page_sink.h"
#include "keystrip_print/print_service.h"

typedef struct _cups_raster_s cups_raster_t;

namespace ks::tool {

class PwgRasterDocument : public PageSink {
 public:
  // Throws a Stop when libcups cannot start the raster; a page, when it knows no such sheet.
  PwgRasterDocument(const PrinterMedia& media, RasterKind kind);
  PwgRasterDocument(const PwgRasterDocument&) = delete;
  PwgRasterDocument& operator=(const PwgRasterDocument&) = delete;
  ~PwgRasterDocument() override;

  // The page is drawn from the sheet's top left corner; what lies beyond the sheet is cut.
  void addPage(PageSize size, const std::function<void(cairo_t*)>& draw) override;
  std::string finish() override;

 private:
  std::string out_;
  std::string mediaName_;
  RasterKind kind_;
  std::unique_ptr<cups_raster_t, void (*)(cups_raster_t*)> raster_;
};

}  // namespace ks::tool
