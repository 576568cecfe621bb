/*
 * Places boxes greedily in the order given, with a cursor that moves across a row, then down, then
 * to a new page, never back to fill a hole.
 */
#include "core/sheet_layout.h"

#include <algorithm>

#include "core/strip_layout.h"

namespace ks {

std::optional<std::vector<SheetSpot>> layOutSheet(const std::vector<SheetBox>& boxes, double pageWidth,
                                                  double pageHeight, const SheetMargins& margins, SheetOrder order) {
  const double gap = kSheetGapMm * kPointsPerMm;
  const double roomWidth = pageWidth - margins.left - margins.right;
  const double roomBottom = pageHeight - margins.bottom;
  std::vector<SheetSpot> spots;
  int page = 0;
  double x = margins.left, rowTop = margins.top, rowHeight = 0;
  bool rowEmpty = true;
  // A tiny allowance, so that a box exactly as large as the room fits it.
  constexpr double kSlack = 1e-6;
  for (const SheetBox& b : boxes) {
    // One oversized box voids the whole layout; past this check an empty page holds the box, so a
    // single page break below is enough.
    if (b.width > roomWidth + kSlack || b.height > roomBottom - margins.top + kSlack) return std::nullopt;
    // Always false for Stacked, so each of its boxes gets its own row.
    const bool fitsAcross = order == SheetOrder::SideBySide && !rowEmpty &&
                            x + b.width <= margins.left + roomWidth + kSlack;
    if (!rowEmpty && !fitsAcross) {
      // The next row.
      rowTop += rowHeight + gap;
      x = margins.left;
      rowHeight = 0;
      rowEmpty = true;
    }
    // Also reached in mid-row, by a box that fits across but is taller than its neighbours, hence
    // the reset of x and rowHeight.
    if (rowTop + b.height > roomBottom + kSlack) {
      ++page;
      rowTop = margins.top;
      x = margins.left;
      rowHeight = 0;
    }
    const double left = order == SheetOrder::Stacked ? margins.left + (roomWidth - b.width) / 2 : x;
    spots.push_back({page, left, rowTop});
    x += b.width + gap;
    rowHeight = std::max(rowHeight, b.height);
    rowEmpty = false;
  }
  return spots;
}

// Pages never decrease along the list, so the last spot has the highest.
int pagesOf(const std::vector<SheetSpot>& spots) { return spots.empty() ? 0 : spots.back().page + 1; }

}  // namespace ks
