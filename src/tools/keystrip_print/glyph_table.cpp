/*
 * Makes a font's table on the first request and finds it again through user data attached to the
 * font. Each byte is converted to UTF-8 and looked up in the font, and blanks keep an empty entry.
 * A reference to the table is good only while the font lives.
 */
#include "keystrip_print/glyph_table.h"

#include <cstdint>
#include <memory>

#include "core/cp437.h"
#include "keystrip_print/pdf.h"

namespace ks::tool {

namespace {

void check(cairo_status_t status) { checkCairo(status, "PDF", "glyph lookup"); }

std::unique_ptr<Cp437Glyphs> lookUp(cairo_scaled_font_t* font) {
  check(cairo_scaled_font_status(font));
  auto table = std::make_unique<Cp437Glyphs>();
  for (int b = 0; b < 256; ++b) {
    std::string ch = cp437ToUtf8(static_cast<std::uint8_t>(b));
    if (b == ' ' || ch == " ") continue;  // a byte that shows as a blank takes no glyph
    cairo_glyph_t* found = nullptr;
    int count = 0;
    check(cairo_scaled_font_text_to_glyphs(font, 0, 0, ch.data(), static_cast<int>(ch.size()), &found, &count, nullptr,
                                           nullptr, nullptr));
    // Cairo's glyph array is copied into the entry and freed here even when the copy throws.
    std::unique_ptr<cairo_glyph_t, decltype(&cairo_glyph_free)> hold(found, cairo_glyph_free);
    Cp437Glyph& entry = (*table)[static_cast<std::size_t>(b)];
    entry.glyphs.assign(found, found + count);
    // The character starts at its own column, whatever the face's advances say.
    if (!entry.glyphs.empty()) entry.glyphs.front().x = 0;
    entry.text = std::move(ch);
  }
  return table;
}

// Cairo tells user data apart by this key's address, so its value does not matter.
const cairo_user_data_key_t kTableKey{};

}  // namespace

const Cp437Glyphs& cp437Glyphs(cairo_scaled_font_t* font) {
  if (auto* kept = static_cast<const Cp437Glyphs*>(cairo_scaled_font_get_user_data(font, &kTableKey))) return *kept;
  std::unique_ptr<Cp437Glyphs> table = lookUp(font);
  // The table is released only once cairo has taken it; when attaching fails, the throw still
  // frees it.
  check(cairo_scaled_font_set_user_data(font, &kTableKey, table.get(),
                                        [](void* t) { delete static_cast<Cp437Glyphs*>(t); }));
  return *table.release();
}

}  // namespace ks::tool
