#pragma once
// The glyphs of the 256 code page 437 bytes in one face at one size, looked up once and
// kept with cairo's scaled font, so that drawing a character is a look in a table.
#include <cairo.h>

#include <array>
#include <string>
#include <vector>

namespace ks::tool {

struct Cp437Glyph {
  std::string text;                   // its UTF-8, for the document's text; empty for a blank
  std::vector<cairo_glyph_t> glyphs;  // positions from the character's origin, the first at 0
};
using Cp437Glyphs = std::array<Cp437Glyph, 256>;

// The table of `font`, made on its first use and freed by cairo with the font. Throws
// a Stop "cannot make the PDF (glyph lookup: ...)" when the font fails.
const Cp437Glyphs& cp437Glyphs(cairo_scaled_font_t* font);

}  // namespace ks::tool
