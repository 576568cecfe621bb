#pragma once
// A document of several templates: every one's strip or classic drawing placed on pages with
// its own cut line, as a PDF of every page, or an SVG or PNG of the one page they fit.
#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/sheet_layout.h"
#include "core/strip_layout.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/packed_template.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/result.h"
#include "keystrip_print/template_input.h"

namespace ks::tool {

// A template's strip as a document takes it: laid out again for each piece when the page
// cuts it.
struct DocumentStrip {
  PackedTemplate keys;
  StripMeasures measures;
  std::optional<int> lengthLimit;
  bool colours = false;
};

// One template of a document: its box and how to draw it with the box's top left corner at
// (left, top).
struct DocumentPiece {
  SheetBox box;
  std::function<void(cairo_t*, double left, double top)> draw;
  bool esc = false;                              // a strip with an Esc cell, which lies nearer the page's sides
  Ink ink = Ink::Black;                          // a document with any piece in colour is a picture in colour
  std::shared_ptr<const DocumentStrip> strip{};  // a strip's template, for its pieces
  std::string name{};                            // the input's name, for the words about a strip cut in pieces
};

// The strip of `input`, laid out as `laid`; the piece keeps the template, not the layout.
// `name` names the input when a strip cut in pieces is said; empty for the only strip of a
// run.
DocumentPiece stripPiece(const TemplateInput& input, const PrintOptions& o, const StripLayout& laid, std::string name);
// The classic drawing whose placed lines, as they stand on their own page, are `lines`;
// `layOut` places them again when the piece is drawn, so that a document keeps no page's
// lines beyond its drawing.
DocumentPiece classicPiece(const std::vector<PlacedLine>& lines, std::function<std::vector<PlacedLine>()> layOut);

// The document in the options' format (pdf, svg or png) and layout. The SVG and the PNG hold
// one page: pieces that need more are refused, saying how many fit (a usage error: the format asked for cannot hold
// them). A strip too long for the page is cut into pieces, which is said on `err`. Throws a Stop when cairo fails.
Result<std::string> documentBytes(const std::vector<DocumentPiece>& pieces, const PrintOptions& o,
                                  const std::string& title, std::ostream& err);

}  // namespace ks::tool
