#include "keystrip_print/scale_bar.h"

#include <cmath>

#include "core/strip_layout.h"
#include "keystrip_print/pdf.h"

namespace ks::tool {

ScaleBar scaleBarFor(Paper paper) {
  if (paper == Paper::Letter)
    return {2 * kPointsPerInch, kPointsPerInch / 4, "measures 2 inches when printed at 100 %"};
  return {50 * kPointsPerMm, 10 * kPointsPerMm, "measures 50 mm when printed at 100 %"};
}

std::optional<ScaleBar> scaleBarOf(const PrintOptions& o) {
  if (!o.scaleBar) return std::nullopt;
  return scaleBarFor(o.paper.value_or(Paper::A4));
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

void drawScaleBarOnPage(cairo_t* cr, const ScaleBar& bar, double pageHeight) {
  // The drawings end half an inch above the bottom edge; the ticks stand clear of their
  // descenders, and the line stays a third of an inch in, where printers still print.
  drawScaleBar(cr, bar, 0.5 * kPointsPerInch, pageHeight - 24);
}

}  // namespace ks::tool
