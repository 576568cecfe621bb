#pragma once
// Several templates on the pages of one sheet: where each one's box goes. Top-row strips
// are stacked down the page, each centred across it; classic drawings stand side by side,
// then in rows; 5 mm between any two, as many to a page as fit, then the next page. Each
// keeps its own cut line: the boxes are laid out, not what is in them. Lengths in points.
#include <optional>
#include <vector>

namespace ks {

inline constexpr double kSheetGapMm = 5;

struct SheetBox {
  double width, height;
};

struct SheetMargins {
  double left, right, top, bottom;
};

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

}  // namespace ks
