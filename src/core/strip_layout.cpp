#include "core/strip_layout.h"

#include "core/print_size.h"
#include "core/text.h"

#include <algorithm>

namespace ks {

namespace {

// Between the dotted cut line and everything inside it.
constexpr double kCutMargin = 3 * kPointsPerMm;
// The header above the cells: the program name, then what the four lines mean.
constexpr double kNameRow = 11, kNameSizeMax = 9;
constexpr double kExplanationRow = 7.5, kExplanationSizeMax = 6;
constexpr double kHeaderGap = 2;
// A cell: the key's name, then the four legends one under another.
constexpr double kCellTopPad = 1.5, kCellBottomPad = 2.5;
constexpr double kKeyNameRow = 6.25, kKeyNameSize = 5;
constexpr double kLegendRow = 8.75, kLegendSizeMax = 7;
// Clear on either side of a legend inside its cell.
constexpr double kCellSideMargin = 1 * kPointsPerMm;

constexpr double kCellHeight = kCellTopPad + kKeyNameRow + 4 * kLegendRow + kCellBottomPad;
constexpr double kCellsTop = kCutMargin + kNameRow + kExplanationRow + kHeaderGap;

// The baseline sits four fifths down its row: room above for the capitals, below for the
// descenders of the largest size the row takes.
double baselineOf(double rowTop, double rowHeight) { return rowTop + 0.8 * rowHeight; }

// The advance that sets `text` at most at `standard` and never wider than `room`.
double advanceWithin(const std::string& text, double standard, double room) {
  if (text.empty()) return standard;
  return std::min(standard, room / static_cast<double>(text.size()));
}

}  // namespace

StripMeasures stripMeasuresFor(const KeyboardKind& keyboard, std::optional<double> keyPitchMm,
                               std::optional<double> groupGapMm) {
  double pitch = keyPitchMm.value_or(keyboard.keyPitchMm);
  double gap = groupGapMm.value_or(pitch * keyboard.groupGapInKeys);
  return {pitch, gap, keyboard.keys, keyboard.keysPerGroup};
}

std::array<std::string, 4> legendsOfKey(const TemplateData& t, int key) {
  std::array<std::string, 4> out;
  if (key < 1 || key > 10) return out;
  for (int state = 0; state < 4; ++state)
    out[static_cast<std::size_t>(state)] = trimmed(t.legend[static_cast<std::size_t>(key + 10 * state)]);
  return out;
}

std::string keyName(int key) {
  std::string name = "F";
  name += std::to_string(key);
  return name;
}

int longestAllowedLegend(const TemplateData& t) {
  const PrintSize& size = printSizeOf(t.printSizeCode);
  return std::max(size.oddMax, size.evenMax);
}

double stripWidth(const StripMeasures& m) {
  int groups = (m.keys + m.keysPerGroup - 1) / m.keysPerGroup;
  return 2 * kCutMargin + (m.keys * m.keyPitchMm + (groups - 1) * m.groupGapMm) * kPointsPerMm;
}

double stripHeight() { return kCellsTop + kCellHeight + kCutMargin; }

StripLayout layOutStrip(const TemplateData& t, const StripMeasures& m, double advancePerPoint) {
  StripLayout s;
  s.width = stripWidth(m);
  s.height = stripHeight();
  const double pitch = m.keyPitchMm * kPointsPerMm;
  const double gap = m.groupGapMm * kPointsPerMm;
  const double innerWidth = s.width - 2 * kCutMargin;

  // The header, at the left end of the keys.
  std::string name = trimmed(t.programName);
  if (!name.empty())
    s.texts.push_back({name, kCutMargin, baselineOf(kCutMargin, kNameRow),
                       advanceWithin(name, kNameSizeMax * advancePerPoint, innerWidth)});
  std::string explanation;
  for (std::string_view line : kExplanationLines) explanation += (explanation.empty() ? "" : "   ") + std::string(line);
  s.texts.push_back({explanation, kCutMargin, baselineOf(kCutMargin + kNameRow, kExplanationRow),
                     advanceWithin(explanation, kExplanationSizeMax * advancePerPoint, innerWidth)});

  // One text size for every legend: the longest one the print size allows fills the room
  // of a cell, unless that would be larger than the rows take.
  const double room = pitch - 2 * kCellSideMargin;
  const double legendAdvance =
      std::min(kLegendSizeMax * advancePerPoint, room / static_cast<double>(longestAllowedLegend(t)));

  auto centred = [&](const std::string& text, const StripBox& box, double baseline, double standard) {
    double advance = advanceWithin(text, standard, room);
    s.texts.push_back({text, box.centreX() - advance * static_cast<double>(text.size()) / 2, baseline, advance});
  };
  for (int key = 1; key <= m.keys; ++key) {
    int group = (key - 1) / m.keysPerGroup;
    StripBox box{kCutMargin + (key - 1) * pitch + group * gap, kCellsTop, pitch, kCellHeight};
    s.cells.push_back({key, box});
    double rowTop = box.top + kCellTopPad;
    centred(keyName(key), box, baselineOf(rowTop, kKeyNameRow), kKeyNameSize * advancePerPoint);
    rowTop += kKeyNameRow;
    for (const std::string& legend : legendsOfKey(t, key)) {
      // A legend longer than the print size allows (a hand-made file) comes out smaller.
      if (!legend.empty()) centred(legend, box, baselineOf(rowTop, kLegendRow), legendAdvance);
      rowTop += kLegendRow;
    }
  }
  return s;
}

std::optional<StripPage> pageForStrip(double stripWidthPt, double stripHeightPt, double portraitWidthPt,
                                      double portraitHeightPt) {
  // A quarter inch clear at either side and half an inch at the top and bottom, as most
  // printers need.
  constexpr double kSide = 18, kTopBottom = 36;
  auto place = [&](double w, double h, bool landscape) -> std::optional<StripPage> {
    if (stripWidthPt > w - 2 * kSide || stripHeightPt > h - 2 * kTopBottom) return std::nullopt;
    return StripPage{w, h, landscape, (w - stripWidthPt) / 2, kTopBottom};
  };
  if (auto portrait = place(portraitWidthPt, portraitHeightPt, false)) return portrait;
  return place(portraitHeightPt, portraitWidthPt, true);
}

}  // namespace ks
