#pragma once
// The strip's text set by Pango: shaped by HarfBuzz, in bidirectional order, each letter the
// base face lacks from a font fontconfig finds. The base face is the drawing's monospace
// face, so Latin legends look as on the classic drawing.
//
// Hinting and the rounding of glyph positions are off: a text measured at one size is as
// wide, scaled, at any other, and the PDF, the SVG and the PNG set it alike.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "core/strip_layout.h"

namespace ks::tool {

// The run's Pango font map and context, made on first use and kept until
// releaseStripText: the fonts are found once per run, not once per strip.
class StripTextMeasure final : public TextMeasure {
 public:
  TextExtent extentOf(const std::string& utf8) const override;
};
const StripTextMeasure& stripTextMeasure();

// Draws `utf8` at `size` points with its origin (the left end of its advance) at `left` on
// `baseline`, in the source colour of `cr`.
void drawStripText(cairo_t* cr, const std::string& utf8, double left, double baseline, double size);

// The first character of `utf8` for which Pango finds no installed font, or nothing.
std::optional<char32_t> characterWithoutFont(const std::string& utf8);

// The glyphs Pango sets `utf8` in, in visual order from the left: the font's glyph index
// and its x position at one point. For the tests of shaping and order.
struct SetGlyph {
  unsigned index;
  double x;
};
std::vector<SetGlyph> glyphsOf(const std::string& utf8);

// Lets go of the font map and context, before releaseFonts lets go of what cairo and
// fontconfig keep; false when Pango still held its fonts after a few seconds, and they
// cannot be let go.
bool releaseStripText();

}  // namespace ks::tool
