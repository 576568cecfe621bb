#include "keystrip_print/strip_pages.h"

#include <algorithm>
#include <cmath>

#include "core/key_template.h"
#include "core/record.h"
#include "keystrip_print/scale_bar.h"

namespace ks::tool {

namespace {

// Millimetres with one decimal, never rounded up: "133.0", "21.2".
std::string tenthsOfMm(double mm) {
  std::string s = fixedNumber(std::floor(mm * 10 + 1e-9) / 10, 6);
  return s.substr(0, s.find('.') + 2);
}

// What a strip keeps clear of the page's edges of its own accord: a quarter inch at the
// sides (an Esc strip, whose ends keep less paper, 4 mm), half an inch at the top and the
// bottom; and at least the printable area's margins, with the scale bar's room below.
SheetMargins keptClear(bool esc, const SheetMargins& printable) {
  const double side = esc ? kEscSideMarginMm * kPointsPerMm : 0.25 * kPointsPerInch;
  SheetMargins m = widerOf({side, side, 0.5 * kPointsPerInch, 0.5 * kPointsPerInch}, boxMargins(printable));
  m.bottom = std::max(m.bottom, clearBelowDrawings(printable));
  return m;
}

const char* countWord(std::size_t n) {
  static const char* const kWords[] = {"no", "one", "two", "three", "four", "five"};
  return n < std::size(kWords) ? kWords[n] : "many";
}

}  // namespace

StripPagesResult stripPages(const std::vector<StripMeasures>& strips, const PrintOptions& o) {
  const PageSize portrait = pageSizeOf(o.page.paper);
  const SheetMargins upright = o.page.printable, turned = turnedMargins(o.page.printable);
  const bool esc = std::any_of(strips.begin(), strips.end(), [](const StripMeasures& m) { return m.esc; });
  const SheetMargins portraitClear = keptClear(esc, upright), landscapeClear = keptClear(esc, turned);
  if (std::optional<StripSheet> sheet =
          cutStripsForSheet(strips, portrait.width, portrait.height, portraitClear, landscapeClear)) {
    if (sheet->landscape)
      return {StripPages{{portrait.height, portrait.width}, landscapeClear, turned, std::move(sheet->pieces)}, ""};
    return {StripPages{portrait, portraitClear, upright, std::move(sheet->pieces)}, ""};
  }
  // The widest piece any strip can be cut into is a group of four keys behind its labels.
  const std::string paper = "a landscape " + shownPaperName(o.page.paper) + " page within its margins";
  const double room = portrait.height - landscapeClear.left - landscapeClear.right;
  const double height = portrait.width - landscapeClear.top - landscapeClear.bottom;
  if (stripHeight() > height)
    return {std::nullopt, "the strip is " + tenthsOfMm(stripHeight() / kPointsPerMm) + " mm high and does not fit on " +
                              paper + " (choose a larger --paper or a smaller --margin)"};
  StripMeasures widest = strips.front();
  for (const StripMeasures& m : strips)
    if (!m.esc) widest = m;
  const StripPiece group{1, std::min(widest.keys, widest.keysPerGroup)};
  const double pitch = widestFittingKeyPitchMm(widest, room);
  const std::string hint = pitch >= kMinKeyPitchMm ? "choose a --key-pitch of " + tenthsOfMm(pitch) + " mm or less"
                                                   : "choose a larger --paper or a smaller --margin";
  return {std::nullopt, std::string(countWord(static_cast<std::size_t>(group.lastKey))) + " keys of the strip are " +
                            tenthsOfMm(stripPieceWidth(widest, group) / kPointsPerMm) +
                            " mm wide and do not fit across " + paper + " (" + tenthsOfMm(room / kPointsPerMm) +
                            " mm; " + hint + ")"};
}

std::string piecesNote(const std::vector<StripPiece>& pieces) {
  if (pieces.size() < 2) return "";
  std::string note = "the strip is printed in " + std::string(countWord(pieces.size())) + " pieces, cut";
  for (std::size_t i = 1; i < pieces.size(); ++i)
    note += std::string(i == 1 ? "" : " and") + " between " + keyLabel(pieces[i - 1].lastKey) + " and " +
            keyLabel(pieces[i].firstKey);
  return note;
}

}  // namespace ks::tool
