#include "keystrip_print/strip_text.h"

#include <pango/pangocairo.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "keystrip_print/pdf.h"

namespace ks::tool {

namespace {

// Texts are measured at this size and scaled: Pango's units are 1/1024 point, and at one
// point a letter's advance would be rounded to a few parts in a thousand.
constexpr double kMeasureSize = 100;

template <typename T>
struct GObjectFree {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectFree<T>>;
using FontDescription = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

// What the run has made, kept until releaseStripText.
struct Engine {
  GOwned<PangoFontMap> fontMap;
  GOwned<PangoContext> context;
  // A text set at kMeasureSize: measured from it and drawn from it, scaled.
  struct Set {
    GOwned<PangoLayout> layout;
    TextExtent extent;
    double baseline;  // from the layout's top, at kMeasureSize
  };
  // The texts set last, so that a legend met on strip after strip is set once; a document
  // of a thousand strips of their own keeps no more than this many.
  static constexpr std::size_t kKept = 512;
  std::map<std::string, Set, std::less<>> set;
};
std::unique_ptr<Engine>& engineSlot() {
  static std::unique_ptr<Engine> e;
  return e;
}

FontDescription baseFace(double size) {
  FontDescription d(pango_font_description_new(), pango_font_description_free);
  pango_font_description_set_family(d.get(), kPdfFontFamily);
  pango_font_description_set_absolute_size(d.get(), size * PANGO_SCALE);
  return d;
}

Engine& engine() {
  std::unique_ptr<Engine>& e = engineSlot();
  if (e) return *e;
  e = std::make_unique<Engine>();
  e->fontMap.reset(pango_cairo_font_map_new());
  e->context.reset(pango_font_map_create_context(e->fontMap.get()));
  // One point is one unit, as on the PDF's page; the outlines as they are drawn, placed
  // where they fall.
  pango_cairo_context_set_resolution(e->context.get(), 72);
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(cairo_font_options_create(),
                                                                                       cairo_font_options_destroy);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(e->context.get(), options.get());
  pango_context_set_round_glyph_positions(e->context.get(), FALSE);
  return *e;
}

GOwned<PangoLayout> layoutOf(const std::string& utf8) {
  GOwned<PangoLayout> layout(pango_layout_new(engine().context.get()));
  const FontDescription face = baseFace(kMeasureSize);
  pango_layout_set_font_description(layout.get(), face.get());
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

// Calls `each(run, glyph, x)` for every glyph of the layout's first line, left to right,
// with its x position in Pango units.
template <typename Each>
void forEachGlyph(PangoLayout* layout, Each each) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line) return;
  int x = 0;
  for (GSList* r = line->runs; r; r = r->next) {
    const PangoGlyphItem* run = static_cast<const PangoGlyphItem*>(r->data);
    for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
      const PangoGlyphInfo& info = run->glyphs->glyphs[g];
      each(*run, g, x + info.geometry.x_offset);
      x += info.geometry.width;
    }
  }
}

}  // namespace

namespace {

const Engine::Set& setOf(const std::string& utf8) {
  Engine& e = engine();
  if (auto it = e.set.find(utf8); it != e.set.end()) return it->second;
  GOwned<PangoLayout> layout = layoutOf(utf8);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  const double baseline = pango_layout_get_baseline(layout.get());
  const double unit = kMeasureSize * PANGO_SCALE;
  TextExtent x;
  x.left = std::min(logical.x, ink.width > 0 ? ink.x : logical.x) / unit;
  x.right = std::max(logical.x + logical.width, ink.width > 0 ? ink.x + ink.width : 0) / unit;
  if (ink.height > 0) {
    x.ascent = (baseline - ink.y) / unit;
    x.descent = (ink.y + ink.height - baseline) / unit;
  }
  if (e.set.size() >= Engine::kKept) e.set.clear();
  return e.set.emplace(utf8, Engine::Set{std::move(layout), x, baseline / PANGO_SCALE}).first->second;
}

}  // namespace

TextExtent StripTextMeasure::extentOf(const std::string& utf8) const { return setOf(utf8).extent; }

const StripTextMeasure& stripTextMeasure() {
  static const StripTextMeasure measure;
  return measure;
}

void drawStripText(cairo_t* cr, const std::string& utf8, double left, double baseline, double size) {
  if (utf8.empty() || size <= 0) return;
  // The text as it was measured, scaled: unhinted, it is the same text at any size.
  const Engine::Set& set = setOf(utf8);
  cairo_save(cr);
  cairo_translate(cr, left, baseline);
  cairo_scale(cr, size / kMeasureSize, size / kMeasureSize);
  cairo_move_to(cr, 0, -set.baseline);
  pango_cairo_show_layout(cr, set.layout.get());
  cairo_restore(cr);
}

std::optional<char32_t> characterWithoutFont(const std::string& utf8) {
  PangoLayout* layout = setOf(utf8).layout.get();
  std::optional<int> first;
  std::optional<char32_t> found;
  forEachGlyph(layout, [&](const PangoGlyphItem& run, int g, int) {
    const PangoGlyph glyph = run.glyphs->glyphs[g].glyph;
    if (!(glyph & PANGO_GLYPH_UNKNOWN_FLAG) || glyph == PANGO_GLYPH_INVALID_INPUT) return;
    const int at = run.item->offset + run.glyphs->log_clusters[g];
    if (first && *first <= at) return;
    first = at;
    found = static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG);
  });
  return found;
}

std::vector<SetGlyph> glyphsOf(const std::string& utf8) {
  PangoLayout* layout = setOf(utf8).layout.get();
  std::vector<SetGlyph> out;
  forEachGlyph(layout, [&](const PangoGlyphItem& run, int g, int x) {
    out.push_back({run.glyphs->glyphs[g].glyph, x / (kMeasureSize * PANGO_SCALE)});
  });
  return out;
}

bool releaseStripText() {
  std::unique_ptr<Engine>& e = engineSlot();
  if (!e) return true;
  // Pango sorts the fallback fonts on a thread of its own, which holds the font map until
  // it is done: the fonts (and cairo's faces) go when the last holder lets go.
  struct Gone {
    std::mutex mutex;
    std::condition_variable changed;
    bool gone = false;
  } gone;
  // Data on the font map is let go at the very end of its finalization, after its fonts.
  g_object_set_data_full(G_OBJECT(e->fontMap.get()), "keystrip-gone", &gone, [](gpointer data) {
    Gone* g = static_cast<Gone*>(data);
    const std::lock_guard<std::mutex> lock(g->mutex);
    g->gone = true;
    g->changed.notify_all();
  });
  e.reset();
  std::unique_lock<std::mutex> lock(gone.mutex);
  return gone.changed.wait_for(lock, std::chrono::seconds(5), [&] { return gone.gone; });
}

}  // namespace ks::tool
