#pragma once
// Several templates on the pages of one sheet: where each one's box goes. Top-row strips
// are stacked down the page, each centred across it; classic drawings stand side by side,
// then in rows; 5 mm between any two, as many to a page as fit, then the next page. Each
// keeps its own cut line: the boxes are laid out, not what is in them. Lengths in points.
#include <optional>
#include <vector>

#include "core/strip_layout.h"

namespace ks {

inline constexpr double kSheetGapMm = 5;

struct SheetBox {
  double width, height;
};

struct SheetMargins {
  double left, right, top, bottom;
};

// The same on every side.
SheetMargins marginsAllRound(double points);
// The wider of the two at each side: what a drawing keeps clear of its own accord, and the
// edges the printer cannot print on.
SheetMargins widerOf(const SheetMargins& a, const SheetMargins& b);

// Where nothing is printed unless the printer says otherwise: 5 mm at every edge; what the
// command line may ask for instead.
inline constexpr double kDefaultUnprintableMm = 5;
inline constexpr double kMinUnprintableMm = 0;
inline constexpr double kMaxUnprintableMm = 25;

struct SheetSpot {
  int page;  // 0, 1, ...
  double left, top;
};

enum class SheetOrder { Stacked, SideBySide };

// The spot of every box, in order; nothing when a box is larger than a page's room.
std::optional<std::vector<SheetSpot>> layOutSheet(const std::vector<SheetBox>& boxes, double pageWidth,
                                                  double pageHeight, const SheetMargins& margins, SheetOrder order);

// How many pages the spots take.
int pagesOf(const std::vector<SheetSpot>& spots);

// How the strips of a sheet lie: on portrait pages when each fits across one whole between
// the margins, else on landscape pages, each strip too wide for them cut into pieces.
struct StripSheet {
  bool landscape;
  std::vector<std::vector<StripPiece>> pieces;  // each strip's, in order; one for a whole strip
};
// The margins of each page as it stands: `portrait` for the sheet upright, `landscape`
// for it turned. Nothing when a group of keys alone is wider than a landscape page's room
// or the strips are taller than its room.
std::optional<StripSheet> cutStripsForSheet(const std::vector<StripMeasures>& strips, double portraitWidth,
                                            double portraitHeight, const SheetMargins& portrait,
                                            const SheetMargins& landscape);

// The margins of a sheet turned a quarter, either way: what was kept clear at the top or
// the bottom is kept at both sides, what was kept at a side at the top and the bottom.
SheetMargins turnedMargins(const SheetMargins& upright);

}  // namespace ks
