#pragma once
// UTF-8 text drawn character by character in the drawing's monospace face, and a
// character that face lacks in another installed font that fontconfig finds, so that no
// legend comes out as empty boxes.
#include <cairo.h>

#include <optional>
#include <string>

namespace ks::tool {

// The face the drawing is set in, made once for the run: DejaVu Sans Mono's file through
// FreeType, or the nearest monospace face the font lookup has. Kept until releaseFonts.
cairo_font_face_t* drawingFace();

// Draws `utf8` on `cr` with each character starting at its own column: `advance` points
// from the last, the first at `left`. The size is the face's for that advance.
void drawTextLine(cairo_t* cr, const std::string& utf8, double left, double baseline, double advance);

// The first character of `utf8` that neither the drawing's face nor any installed font
// has, or nothing.
std::optional<char32_t> characterNoFontHas(const std::string& utf8);

// Lets go of the fonts found and of fontconfig's and cairo's caches, at the end of the run,
// so that nothing they hold is left behind.
void releaseFonts();

// "'X' (U+XXXX)", the way a message names a character.
std::string characterName(char32_t c);

}  // namespace ks::tool
