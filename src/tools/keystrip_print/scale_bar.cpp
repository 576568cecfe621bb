#include "keystrip_print/scale_bar.h"

#include <algorithm>
#include <cmath>

#include "core/strip_layout.h"
#include "keystrip_print/layout.h"
#include "keystrip_print/pdf.h"

namespace ks::tool {

ScaleBar scaleBarFor(const Paper& paper) {
  // Users of paper in whole millimetres measure in millimetres; of letter, legal and the
  // other inch sizes, in inches.
  if (!paper.metric) return {2 * kPointsPerInch, kPointsPerInch / 4, "measures 2 inches when printed at 100 %"};
  return {50 * kPointsPerMm, 10 * kPointsPerMm, "measures 50 mm when printed at 100 %"};
}

std::optional<ScaleBar> scaleBarOf(const PrintOptions& o) {
  if (!o.scaleBar) return std::nullopt;
  ScaleBar bar = scaleBarFor(o.page.paper);
  bar.within = o.page.printable;
  return bar;
}

ScaleBar withinPage(ScaleBar bar, const SheetMargins& printable) {
  bar.within = printable;
  return bar;
}

void drawScaleBar(cairo_t* cr, const ScaleBar& bar, double left, double lineY) {
  cairo_save(cr);
  cairo_set_line_width(cr, 0.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, left, lineY);
  cairo_line_to(cr, left + bar.length, lineY);
  const int ticks = static_cast<int>(std::lround(bar.length / bar.tickEvery));
  for (int i = 0; i <= ticks; ++i) {
    // The long ticks at the ends and the middle, so the ends are plain to see.
    const double height = (i == 0 || i == ticks || 2 * i == ticks) ? kScaleBarTick * 1.5 : kScaleBarTick;
    cairo_move_to(cr, left + i * bar.tickEvery, lineY);
    cairo_line_to(cr, left + i * bar.tickEvery, lineY - height);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  const double advance = kScaleBarWordsSize * advancePerPoint(cr);
  drawPlacedLine(cr, {bar.words, left + bar.length + 2 * advance, lineY, advance});
}

namespace {

// Below the ruler line: the words' descenders and a little paper.
constexpr double kBelowLine = 2;
// Above it: the long ticks, and the room the drawings leave above those.
constexpr double kAboveLine = 12;
// The line a third of an inch above the bottom edge, where printers still print.
constexpr double kLineFromBottom = 24;

}  // namespace

void drawScaleBarOnPage(cairo_t* cr, const ScaleBar& bar, double pageHeight) {
  const SheetMargins printable = boxMargins(bar.within);
  // The drawings end half an inch above the bottom edge; the ticks stand clear of their
  // descenders.
  const double lineFromBottom = std::max(kLineFromBottom, printable.bottom + kBelowLine);
  drawScaleBar(cr, bar, std::max(0.5 * kPointsPerInch, printable.left), pageHeight - lineFromBottom);
}

double clearBelowDrawings(const SheetMargins& printable) {
  const double bottom = boxMargins(printable).bottom;
  return std::max(0.5 * kPointsPerInch, std::max(kLineFromBottom, bottom + kBelowLine) + kAboveLine);
}

}  // namespace ks::tool
