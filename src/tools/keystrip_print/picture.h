#pragma once
// A true-scale picture drawn with cairo in points: a one-page PDF, an SVG measured in
// millimetres or a PNG on white. Also the classic drawing's page as an SVG or a PNG.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "keystrip_print/layout.h"
#include "keystrip_print/options.h"
#include "keystrip_print/scale_bar.h"

namespace ks::tool {

// What a picture puts on the white paper. A PNG of black ink alone is drawn as the ink's
// coverage and written in grey, a third of the memory and the time of RGB with the same
// pixels; a drawing that sets any other colour must say so, or it comes out black.
enum class Ink { Black, Colour };

// Draws `draw` (in points, black set as the colour) on a picture `width` x `height` points
// large in the format (pdf, svg or png; the PNG at `dpi`, recorded in it, the PDF with
// `title`, UTF-8). Throws a Stop when cairo or libpng fails.
std::string pictureBytes(Format f, double width, double height, int dpi, const std::string& title,
                         const std::function<void(cairo_t*)>& draw, Ink ink = Ink::Colour);

// The width of one character of the drawing's face at one point, as cairo sets it.
double faceAdvancePerPoint();

// The classic drawing's page, as the PDF has it, as an SVG (in millimetres) or a PNG at
// `dpi`. Throws a Stop when cairo fails.
std::string pagePictureBytes(const std::vector<PlacedLine>& lines, PageSize page, Format format, int dpi,
                             const std::optional<ScaleBar>& bar = std::nullopt);

}  // namespace ks::tool
