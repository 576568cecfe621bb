#include "keystrip_print/strip_render.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

#include "core/cp437.h"
#include "core/text.h"
#include "keystrip_print/pdf.h"
#include "keystrip_print/picture.h"

namespace ks::tool {

namespace {

void drawStrip(cairo_t* cr, const StripLayout& s, double left, double top) {
  // The dotted cut line around everything.
  cairo_save(cr);
  cairo_set_line_width(cr, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double dots[] = {0, 2.5};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_rectangle(cr, left, top, s.width, s.height);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A thin line around every cell: between two keys of a group it is the line they share.
  cairo_set_line_width(cr, 0.3);
  for (const StripCell& c : s.cells) cairo_rectangle(cr, left + c.box.left, top + c.box.top, c.box.width, c.box.height);
  cairo_stroke(cr);
  for (const StripText& t : s.texts) drawPlacedLine(cr, {t.text, left + t.left, top + t.baseline, t.advance});
}

}  // namespace

StripMeasures stripMeasuresOf(const PrintOptions& o) {
  return stripMeasuresFor(kKeyboards[0], o.keyPitchMm, o.groupGapMm);
}

std::optional<std::string> stripFitProblem(const PrintOptions& o) {
  if (o.format != Format::Pdf) return std::nullopt;
  PageSize portrait = pageSizeOf(o.paper.value_or(Paper::A4));
  const double width = stripWidth(stripMeasuresOf(o));
  if (pageForStrip(width, stripHeight(), portrait.width, portrait.height)) return std::nullopt;
  std::string mm = std::to_string(width / kPointsPerMm);
  return "the strip is " + mm.substr(0, mm.find('.') + 2) + " mm wide and does not fit across a landscape " +
         (o.paper == Paper::Letter ? "letter" : "A4") + " page (choose a smaller --key-pitch or --group-gap)";
}

std::string stripOutput(const TemplateData& t, const PrintOptions& o, const std::string& title) {
  const StripMeasures m = stripMeasuresOf(o);
  if (o.format == Format::Text) return stripSketch(t, m);
  const StripLayout s = layOutStrip(t, m, faceAdvancePerPoint());
  if (o.format == Format::Pdf) {
    PageSize portrait = pageSizeOf(o.paper.value_or(Paper::A4));
    std::optional<StripPage> page = pageForStrip(s.width, s.height, portrait.width, portrait.height);
    if (!page) throw std::runtime_error(*stripFitProblem(o));
    return pictureBytes(Format::Pdf, page->width, page->height, 0, title,
                   [&](cairo_t* cr) { drawStrip(cr, s, page->left, page->top); });
  }
  const double margin = kStripPictureMarginMm * kPointsPerMm;
  return pictureBytes(
      o.format, s.width + 2 * margin, s.height + 2 * margin, o.dpi.value_or(kDefaultDpi), title,
      [&](cairo_t* cr) { drawStrip(cr, s, margin, margin); }, Ink::Black);
}

std::string stripSketch(const TemplateData& t, const StripMeasures& m) {
  std::string out;
  auto put = [&](const std::string& cp437) { out += utf8Of(cp437); };
  if (const std::string name = trimmed(t.programName); !name.empty()) {
    put(name);
    out += '\n';
  }
  for (std::string_view line : kExplanationLines) out += std::string(line) + "\n";

  // Every cell as wide as the longest legend the print size allows, or a longer one that
  // a hand-made file holds: the sketch cuts nothing.
  std::size_t inner = static_cast<std::size_t>(longestAllowedLegend(t));
  for (int key = 1; key <= m.keys; ++key)
    for (const std::string& legend : legendsOfKey(t, key)) inner = std::max(inner, legend.size());
  inner += 2;
  auto centred = [&](const std::string& text) { return centreText(text, static_cast<int>(inner)); };
  for (int first = 1; first <= m.keys; first += m.keysPerGroup) {
    const int last = std::min(m.keys, first + m.keysPerGroup - 1);
    std::string rule = "+";
    for (int key = first; key <= last; ++key) rule += std::string(inner, '-') + "+";
    out += "\n" + rule + "\n|";
    for (int key = first; key <= last; ++key) out += centred(keyName(key)) + "|";
    out += "\n";
    for (std::size_t line = 0; line < 4; ++line) {
      out += "|";
      for (int key = first; key <= last; ++key) {
        put(centred(legendsOfKey(t, key)[line]));
        out += "|";
      }
      out += "\n";
    }
    out += rule + "\n";
  }
  return out;
}

}  // namespace ks::tool
