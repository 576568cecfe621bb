#pragma once
// A sheet of several templates: every one's strip or classic drawing placed on pages with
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
#include "keystrip_print/template_input.h"

namespace ks::tool {

// A template's strip as a sheet takes it: laid out again for each piece when the page
// cuts it.
struct SheetStrip {
  KeyTemplate keys;
  StripMeasures measures;
  std::optional<int> lengthLimit;
  bool colours = false;
};

// One template of a sheet: its box and how to draw it with the box's top left corner at
// (left, top).
struct SheetPiece {
  SheetBox box;
  std::function<void(cairo_t*, double left, double top)> draw;
  bool esc = false;  // a strip with an Esc cell, which lies nearer the page's sides
  Ink ink = Ink::Black;  // a sheet with any piece in colour is a picture in colour
  std::optional<SheetStrip> strip{};  // a strip's template, for its pieces
  std::string name{};  // the input's name, for the words about a strip cut in pieces
};

// The template's strip, whole, with its template kept for the pieces.
SheetPiece stripPiece(const TemplateInput& input, const PrintOptions& o, std::string name);
// The classic drawing's placed lines, as they stand on their own page.
SheetPiece classicPiece(std::vector<PlacedLine> lines);

struct SheetResult {
  std::string bytes;
  std::string refusal;  // why there is no sheet (worded for "keystrip-print: ..."), or ""
  bool tooManyForOnePage = false;  // the refusal is of the format asked for, not of a file
  std::vector<std::string> notes;  // a line for standard error for each strip cut in pieces
};

// The sheet in the options' format (pdf, svg or png) and layout. The SVG and the PNG hold
// one page: pieces that need more are refused, saying how many fit. Throws
// std::runtime_error when cairo fails.
SheetResult sheetOutput(const std::vector<SheetPiece>& pieces, const PrintOptions& o, const std::string& title);

}  // namespace ks::tool
