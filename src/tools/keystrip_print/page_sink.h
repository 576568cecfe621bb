#pragma once
// Where a document's pages are drawn, one after the other: a PDF for a file, or what a
// printer is sent.
#include <cairo.h>

#include <functional>
#include <string>

#include "keystrip_print/layout.h"

namespace ks::tool {

class PageSink {
 public:
  virtual ~PageSink() = default;
  // A page of this size, drawn by `draw` (in points, black, in the drawing's face).
  virtual void addPage(PageSize size, const std::function<void(cairo_t*)>& draw) = 0;
  // The document's bytes.
  virtual std::string finish() = 0;
};

}  // namespace ks::tool
