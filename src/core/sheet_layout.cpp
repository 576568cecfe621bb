#include "core/sheet_layout.h"

#include <algorithm>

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
    if (b.width > roomWidth + kSlack || b.height > roomBottom - margins.top + kSlack) return std::nullopt;
    const bool fitsAcross = order == SheetOrder::SideBySide && !rowEmpty &&
                            x + b.width <= margins.left + roomWidth + kSlack;
    if (!rowEmpty && !fitsAcross) {
      // The next row.
      rowTop += rowHeight + gap;
      x = margins.left;
      rowHeight = 0;
      rowEmpty = true;
    }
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

int pagesOf(const std::vector<SheetSpot>& spots) { return spots.empty() ? 0 : spots.back().page + 1; }

SheetMargins marginsAllRound(double points) { return {points, points, points, points}; }

SheetMargins turnedMargins(const SheetMargins& upright) {
  const double ends = std::max(upright.top, upright.bottom), sides = std::max(upright.left, upright.right);
  return {ends, ends, sides, sides};
}

SheetMargins widerOf(const SheetMargins& a, const SheetMargins& b) {
  return {std::max(a.left, b.left), std::max(a.right, b.right), std::max(a.top, b.top), std::max(a.bottom, b.bottom)};
}

std::optional<StripSheet> cutStripsForSheet(const std::vector<StripMeasures>& strips, double portraitWidth,
                                            double portraitHeight, const SheetMargins& portraitMargins,
                                            const SheetMargins& landscapeMargins) {
  constexpr double kSlack = 1e-6;
  const double height = stripHeight();
  auto fitsDown = [&](double pageHeight, const SheetMargins& m) {
    return height <= pageHeight - m.top - m.bottom + kSlack;
  };
  const double portraitRoom = portraitWidth - portraitMargins.left - portraitMargins.right;
  const bool portrait = fitsDown(portraitHeight, portraitMargins) &&
                        std::all_of(strips.begin(), strips.end(),
                                    [&](const StripMeasures& m) { return stripWidth(m) <= portraitRoom + kSlack; });
  StripSheet sheet{!portrait, {}};
  if (portrait) {
    for (const StripMeasures& m : strips) sheet.pieces.push_back({wholeStrip(m)});
    return sheet;
  }
  if (!fitsDown(portraitWidth, landscapeMargins)) return std::nullopt;
  const double landscapeRoom = portraitHeight - landscapeMargins.left - landscapeMargins.right;
  for (const StripMeasures& m : strips) {
    std::optional<std::vector<StripPiece>> pieces = cutStrip(m, landscapeRoom);
    if (!pieces) return std::nullopt;
    sheet.pieces.push_back(std::move(*pieces));
  }
  return sheet;
}

}  // namespace ks
