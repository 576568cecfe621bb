#pragma once
// The classic drawing's face, made once a run; what the run's fonts leave behind; how a
// message names a character.
#include <cairo.h>

#include <string>

namespace ks::tool {

// The face the drawing is set in, made once for the run: DejaVu Sans Mono's file through
// FreeType, or the nearest monospace face the font lookup has. Kept until releaseFonts.
cairo_font_face_t* drawingFace();

// Lets go of the drawing's face and of fontconfig's and cairo's caches at the end of the
// run (after releaseStripText), so that nothing they hold is left behind.
void releaseFonts();

// "'X' (U+XXXX)", the way a message names a character.
std::string characterName(char32_t c);

}  // namespace ks::tool
