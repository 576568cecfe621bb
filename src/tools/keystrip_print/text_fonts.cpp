#include "keystrip_print/text_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/shown_name.h"
#include "core/utf8.h"
#include "keystrip_print/cairo_owners.h"
#include "keystrip_print/pdf.h"

namespace ks::tool {

namespace {

// The drawing's face, kept until releaseFonts.
FontFace& drawing() {
  static FontFace face = fontFaceOwning(nullptr);
  return face;
}

// The font file as fonts-dejavu-core installs it. Read straight through FreeType, so the
// drawing is set in exactly this face; without the file the font lookup picks the nearest
// monospace face it has.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

FontFace fontFileFace() {
  static FT_Library library = nullptr;  // kept for the whole run, as the faces need it
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return fontFaceOwning(nullptr);
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, kFontFile, 0, &face) != 0) return fontFaceOwning(nullptr);
  FontFace cf = fontFaceOwning(cairo_ft_font_face_create_for_ft_face(face, 0));
  // cairo may keep the face in its caches after the drawing; it lets the FreeType face go
  // when it lets its own go.
  static const cairo_user_data_key_t key{};
  if (cairo_font_face_set_user_data(cf.get(), &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
      CAIRO_STATUS_SUCCESS) {
    cf.reset();
    FT_Done_Face(face);
  }
  return cf;
}

}  // namespace

cairo_font_face_t* drawingFace() {
  FontFace& face = drawing();
  if (!face) {
    face = fontFileFace();
    if (!face)
      face =
          fontFaceOwning(cairo_toy_font_face_create(kPdfFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));
  }
  return face.get();
}

void releaseFonts() {
  drawing().reset();
  cairo_debug_reset_static_data();
  // Pango and cairo ask fontconfig for every face: what it keeps is let go last.
  FcFini();
}

std::string characterName(char32_t c) {
  std::string name = "'";                 // appended: GCC 12 warns wrongly about "'" + a temporary
  name += shownName(utf8OfCharacter(c));  // a bidirectional control among them
  name += "' (";
  name += codePointName(c);
  return name + ")";
}

}  // namespace ks::tool
