#pragma once
// The top-row strip drawn at true scale: a PDF page, an SVG or a PNG of the strip, or a
// text sketch for the terminal.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "core/strip_layout.h"
#include "core/template_data.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/picture.h"
#include "keystrip_print/scale_bar.h"
#include "keystrip_print/template_input.h"

namespace ks::tool {

// Around the strip's cut line in its SVG and PNG, so that the dots are not on the edge.
inline constexpr double kStripPictureMarginMm = 2;

// The strip's measures the options ask for, on the full-size keyboard's row, with an Esc
// cell when `esc`.
StripMeasures stripMeasuresOf(const PrintOptions& o, bool esc = false);

// Why the strip does not fit on the PDF's page, or nothing (only the PDF has a page).
std::optional<std::string> stripFitProblem(const PrintOptions& o);

// A data file's legends count towards the text size only up to its print size's longest.
std::optional<int> stripLengthLimit(const TemplateInput& input);
// The template's strip laid out, with an Esc cell when it gives Esc a legend.
StripLayoutResult stripLayoutOf(const TemplateInput& input, const PrintOptions& o);
// Draws the strip with its cut line's top left corner at (left, top), in points; with
// `colours` each line's legends, label and part of the order line in its colour.
void drawStrip(cairo_t* cr, const StripLayout& s, double left, double top, bool colours = false);
// What the strip puts on paper: colour with the lines' colours or a tinted key, else black.
Ink stripInk(const StripLayout& s, bool colours);

// Why the template's strip cannot be drawn (a character no installed font has, naming the
// key), or nothing.
std::optional<std::string> stripDrawingProblem(const KeyTemplate& k);

// The strip of a template in the options' format (pdf, svg, png or text). The PDF is one
// page, landscape when the strip is wider than the portrait page; the SVG and the PNG are
// the strip with a small margin. `title` (UTF-8) names a template without a program name.
// Throws a Stop when cairo fails or the strip with its Esc cell does not fit
// the page.
std::string stripOutput(const TemplateInput& input, const PrintOptions& o, const std::string& title);

// The strip for a look in a terminal: the header, then the three groups of four cells one
// under another, each cell wide enough for its longest legend. UTF-8, nothing from the
// file shown as a control code.
std::string stripSketch(const KeyTemplate& k, const StripMeasures& m, std::optional<int> lengthLimit);

}  // namespace ks::tool
