#pragma once
// The scale bar on every true-scale page: a ruler of a known length with the words saying
// so, for the user to check with a ruler that the printer printed at 100 %. A4 users
// measure in millimetres, letter users in inches.
#include <cairo.h>

#include <optional>
#include <string>

#include "core/sheet_layout.h"
#include "keystrip_print/options.h"

namespace ks::tool {

struct ScaleBar {
  double length;     // points
  double tickEvery;  // points
  std::string words;
  SheetMargins within{0, 0, 0, 0};  // the printable area's margins on the page as it lies
};

// The bar for the paper, within its printable area, or nothing with --no-scale-bar.
std::optional<ScaleBar> scaleBarOf(const PrintOptions& o);
ScaleBar scaleBarFor(const Paper& paper);
// The bar within the printable area of a page that lies another way than the sheet upright.
ScaleBar withinPage(ScaleBar bar, const SheetMargins& printable);

// The ticks stand up from the ruler line; the words follow it on the same baseline.
inline constexpr double kScaleBarTick = 4;
inline constexpr double kScaleBarWordsSize = 6;
// The height a picture of the strip adds below the strip for the bar, and where the
// ruler line stands in it.
inline constexpr double kScaleBarRoom = 16;
inline constexpr double kScaleBarLineInRoom = 10;

// Draws the bar with its ruler line's left end at (left, lineY), in points, in the face
// setDrawingFont set.
void drawScaleBar(cairo_t* cr, const ScaleBar& bar, double left, double lineY);

// Where a page's bar stands: at the bottom left, in the half inch the drawings keep clear,
// and inside the printable area when its margins are wider.
void drawScaleBarOnPage(cairo_t* cr, const ScaleBar& bar, double pageHeight);

// What the drawings of a page keep clear below them, in points: half an inch, and more
// when the printable area's bottom margin lifts the bar.
double clearBelowDrawings(const SheetMargins& printable);

}  // namespace ks::tool
