#include "keystrip_print/text_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

#include "core/shown_name.h"
#include "core/utf8.h"
#include "keystrip_print/cairo_owners.h"
#include "keystrip_print/pdf.h"

namespace ks::tool {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// What the run has found, kept until releaseFonts.
struct Found {
  FontFace drawing{nullptr, cairo_font_face_destroy};
  std::map<char32_t, bool> drawingHas;
  std::map<char32_t, FontFace> fallback;
  bool fontconfigUsed = false;
};
Found& found() {
  static Found f;
  return f;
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
  FontFace& face = found().drawing;
  if (!face) {
    face = fontFileFace();
    if (!face)
      face =
          fontFaceOwning(cairo_toy_font_face_create(kPdfFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));
  }
  return face.get();
}

namespace {

bool drawingFaceHas(char32_t c) {
  std::map<char32_t, bool>& known = found().drawingHas;
  if (auto it = known.find(c); it != known.end()) return it->second;
  Scratch scratch;
  cairo_set_font_face(scratch.cr.get(), drawingFace());
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const std::string ch = utf8OfCharacter(c);
  const bool has = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(scratch.cr.get()), 0, 0, ch.data(),
                                                    static_cast<int>(ch.size()), &glyphs, &count, nullptr, nullptr,
                                                    nullptr) == CAIRO_STATUS_SUCCESS &&
                   count > 0 && glyphs[0].index != 0;
  cairo_glyph_free(glyphs);
  return known[c] = has;
}

// An installed font with the character, monospace ones first, through fontconfig; null
// when there is none.
cairo_font_face_t* fallbackFace(char32_t c) {
  std::map<char32_t, FontFace>& known = found().fallback;
  if (auto it = known.find(c); it != known.end()) return it->second.get();
  found().fontconfigUsed = true;
  FontFace face = fontFaceOwning(nullptr);
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("monospace")), FcPatternDestroy);
  std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> wanted(FcCharSetCreate(), FcCharSetDestroy);
  if (pattern && wanted && FcCharSetAddChar(wanted.get(), static_cast<FcChar32>(c))) {
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    for (int i = 0; fonts && i < fonts->nfont && !face; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, static_cast<FcChar32>(c)))
        continue;
      Pattern font(FcFontRenderPrepare(nullptr, pattern.get(), fonts->fonts[i]), FcPatternDestroy);
      if (font) face.reset(cairo_ft_font_face_create_for_pattern(font.get()));
    }
  }
  return (known.emplace(c, std::move(face)).first->second).get();
}

}  // namespace

void releaseFonts() {
  Found& f = found();
  f.fallback.clear();
  f.drawingHas.clear();
  f.drawing.reset();
  cairo_debug_reset_static_data();
  if (f.fontconfigUsed) FcFini();
  f.fontconfigUsed = false;
}

std::string characterName(char32_t c) {
  std::string name = "'";                 // appended: GCC 12 warns wrongly about "'" + a temporary
  name += shownName(utf8OfCharacter(c));  // a bidirectional control among them
  name += "' (";
  name += codePointName(c);
  return name + ")";
}

std::optional<char32_t> characterNoFontHas(const std::string& utf8) {
  for (char32_t c : utf8Characters(utf8))
    if (c != U' ' && !drawingFaceHas(c) && !fallbackFace(c)) return c;
  return std::nullopt;
}

void drawTextLine(cairo_t* cr, const std::string& utf8, double left, double baseline, double advance) {
  cairo_save(cr);
  // The size that gives the drawing's face this advance; a fallback face is set at the
  // same size, so that its letters match in height.
  cairo_set_font_face(cr, drawingFace());
  const double size = advance / advancePerPoint(cr);
  double x = left;
  for (char32_t c : utf8Characters(utf8)) {
    if (c != U' ' && c != U'\u00A0') {
      cairo_font_face_t* face = drawingFaceHas(c) ? drawingFace() : fallbackFace(c);
      if (face) {
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, size);
        const std::string ch = utf8OfCharacter(c);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), x, baseline, ch.data(),
                                             static_cast<int>(ch.size()), &glyphs, &count, nullptr, nullptr,
                                             nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0) {
          // A wider face's letter is narrowed to its column, centred in it.
          cairo_text_extents_t ext;
          cairo_glyph_extents(cr, glyphs, count, &ext);
          const double squeeze = ext.x_advance > advance ? advance / ext.x_advance : 1;
          cairo_save(cr);
          cairo_translate(cr, x, baseline);
          cairo_scale(cr, squeeze, 1);
          cairo_translate(cr, -x, -baseline);
          if (squeeze == 1 && ext.x_advance < advance)
            for (int g = 0; g < count; ++g) glyphs[g].x += (advance - ext.x_advance) / 2;
          cairo_text_cluster_t cluster{static_cast<int>(ch.size()), count};
          cairo_show_text_glyphs(cr, ch.data(), static_cast<int>(ch.size()), glyphs, count, &cluster, 1,
                                 cairo_text_cluster_flags_t(0));
          cairo_restore(cr);
        }
        cairo_glyph_free(glyphs);
      }
    }
    x += advance;
  }
  cairo_restore(cr);
}

}  // namespace ks::tool
