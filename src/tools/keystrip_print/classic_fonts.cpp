#include "keystrip_print/classic_fonts.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "core/cp437.h"
#include "core/key_template.h"
#include "keystrip_print/glyph_table.h"
#include "keystrip_print/inputs.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/strip_text.h"
#include "keystrip_print/text_fonts.h"

namespace ks::tool {

namespace {

// The first byte of `text` that shows as a character but has no glyph in `table`: glyph 0
// is the face's "missing" glyph, the box.
std::optional<std::uint8_t> lackedByte(const Cp437Glyphs& table, const std::string& text) {
  for (char ch : text) {
    const Cp437Glyph& g = table[static_cast<std::uint8_t>(ch)];
    if (g.text.empty()) continue;  // shows as a blank
    bool missing = g.glyphs.empty();
    for (const cairo_glyph_t& glyph : g.glyphs) missing = missing || glyph.index == 0;
    if (missing) return static_cast<std::uint8_t>(ch);
  }
  return std::nullopt;
}

std::string problemOf(const std::string& where, std::uint8_t b) {
  const char32_t c = cp437ToUnicode(b);
  // Said as the strip says it when no font has it; else the drawing's face is a stand-in
  // that lacks it.
  const bool noFont = characterWithoutFont(cp437ToUtf8(b)).has_value();
  return where +
         (noFont ? ": no installed font has the character " : ": the classic drawing's font has no character ") +
         characterName(c);
}

}  // namespace

std::optional<std::string> classicDrawingProblem(const TemplateData& t) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  setDrawingFont(cr.get());
  cairo_set_font_size(cr.get(), 12);
  const Cp437Glyphs& table = cp437Glyphs(cairo_get_scaled_font(cr.get()));
  if (auto b = lackedByte(table, t.programName)) return problemOf("program", *b);
  for (int key = 1; key <= kDataFileKeys; ++key)
    for (std::size_t state = 0; state < 4; ++state)
      if (auto b = lackedByte(table, t.legend[static_cast<std::size_t>(key) + 10 * state]))
        return problemOf(keyLabel(key) + " " + kStateNames[state], *b);
  return std::nullopt;
}

Result<Done> classicCharactersDrawn(const TemplateData& t, const std::string& inputName) {
  try {
    if (auto problem = classicDrawingProblem(t)) return fileStop(inputName, *problem);
  } catch (const Stop& stop) {
    return stop;
  }
  return Done{};
}

}  // namespace ks::tool
