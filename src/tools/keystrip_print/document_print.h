#pragma once
// A document of several templates: every one's strip or classic drawing placed on pages with
// its own cut line, as a PDF of every page, or an SVG or PNG of the one page they fit.
#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/sheet_layout.h"
#include "core/strip_layout.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/result.h"

namespace ks::tool {

// One template of a document: its box and how to draw it with the box's top left corner at
// (left, top).
struct DocumentPiece {
  SheetBox box;
  std::function<void(cairo_t*, double left, double top)> draw;
  bool esc = false;      // a strip with an Esc cell, which lies nearer the page's sides
  Ink ink = Ink::Black;  // a document with any piece in colour is a picture in colour
};

DocumentPiece stripPiece(StripLayout strip, bool esc, bool colours);
// The classic drawing whose placed lines, as they stand on their own page, are `lines`;
// `layOut` places them again when the piece is drawn, so that a document keeps no page's
// lines beyond its drawing.
DocumentPiece classicPiece(const std::vector<PlacedLine>& lines, std::function<std::vector<PlacedLine>()> layOut);

// The document in the options' format (pdf, svg or png) and layout. The SVG and the PNG hold
// one page: pieces that need more are refused, saying how many fit (a usage error: the format asked for cannot hold
// them). Throws a Stop when cairo fails.
Result<std::string> documentBytes(const std::vector<DocumentPiece>& pieces, const PrintOptions& o,
                                  const std::string& title);

}  // namespace ks::tool
