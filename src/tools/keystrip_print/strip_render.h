#pragma once
// The top-row strip drawn at true scale: a PDF page, an SVG or a PNG of the strip, or a
// text sketch for the terminal.
#include <optional>
#include <string>
#include <vector>

#include "core/strip_layout.h"
#include "core/template_data.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"

namespace ks::tool {

// Around the strip's cut line in its SVG and PNG, so that the dots are not on the edge.
inline constexpr double kStripPictureMarginMm = 2;

// The strip's measures the options ask for, on the full-size keyboard's row.
StripMeasures stripMeasuresOf(const PrintOptions& o);

// Why the strip does not fit on the PDF's page, or nothing (only the PDF has a page).
std::optional<std::string> stripFitProblem(const PrintOptions& o);

// The strip of a template in the options' format (pdf, svg, png or text). The PDF is one
// page, landscape when the strip is wider than the portrait page; the SVG and the PNG are
// the strip with a small margin. Throws std::runtime_error when cairo fails.
std::string stripOutput(const TemplateData& t, const PrintOptions& o, const std::string& title);

// The strip for a look in a terminal: the header, then the three groups of four cells one
// under another, each cell wide enough for its longest legend. UTF-8, nothing from the
// file shown as a control code.
std::string stripSketch(const TemplateData& t, const StripMeasures& m);

}  // namespace ks::tool
