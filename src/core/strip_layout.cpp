#include "core/strip_layout.h"

#include "core/print_size.h"
#include "core/text.h"
#include "core/utf8.h"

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

double lengthOf(const std::string& text) { return static_cast<double>(utf8Length(text)); }

// The advance that sets `text` at most at `standard` and never wider than `room`.
double advanceWithin(const std::string& text, double standard, double room) {
  if (text.empty()) return standard;
  return std::min(standard, room / lengthOf(text));
}

double endMargin(const StripMeasures& m) { return m.esc ? kEscEndMarginMm * kPointsPerMm : kCutMargin; }

// From the strip's left end to the left of F1: the Esc key and its gap when there is one.
double escRoom(const StripMeasures& m) { return m.esc ? 2 * m.keyPitchMm * kPointsPerMm : 0; }

// The label column's own width on the strip: none with an Esc cell, whose gap holds it.
double labelRoom(const StripMeasures& m) { return m.labels && !m.esc ? kLabelColumnMm * kPointsPerMm : 0; }

}  // namespace

StripMeasures stripMeasuresFor(const KeyboardKind& keyboard, std::optional<double> keyPitchMm,
                               std::optional<double> groupGapMm) {
  double pitch = keyPitchMm.value_or(keyboard.keyPitchMm);
  double gap = groupGapMm.value_or(pitch * keyboard.groupGapInKeys);
  return {pitch, gap, keyboard.keys, keyboard.keysPerGroup};
}

std::array<std::string, 4> legendsOfKey(const KeyTemplate& k, int key) {
  std::array<std::string, 4> out;
  if (key < 0 || key > kLastKey) return out;
  for (std::size_t state = 0; state < 4; ++state)
    out[state] = trimmed(k.keys[static_cast<std::size_t>(key)].legends[state]);
  return out;
}

bool hasEscCell(const KeyTemplate& k) { return !k.keys[kEscKey].empty(); }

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
  return 2 * endMargin(m) + escRoom(m) + labelRoom(m) +
         (m.keys * m.keyPitchMm + (groups - 1) * m.groupGapMm) * kPointsPerMm;
}

double stripHeight() { return kCellsTop + kCellHeight + kCutMargin; }

StripLayout layOutStrip(const TemplateData& t, const StripMeasures& m, double advancePerPoint) {
  return layOutStrip(keyTemplateOf(t), m, advancePerPoint, longestAllowedLegend(t));
}

StripLayout layOutStrip(const KeyTemplate& k, const StripMeasures& m, double advancePerPoint,
                        std::optional<int> lengthLimit) {
  StripLayout s;
  s.width = stripWidth(m);
  s.height = stripHeight();
  const double pitch = m.keyPitchMm * kPointsPerMm;
  const double gap = m.groupGapMm * kPointsPerMm;
  const double left = endMargin(m);
  const double innerWidth = s.width - 2 * left;

  // The header, at the left end of the keys.
  std::string name = trimmed(k.programName);
  if (!name.empty())
    s.texts.push_back({name, left, baselineOf(kCutMargin, kNameRow),
                       advanceWithin(name, kNameSizeMax * advancePerPoint, innerWidth)});
  std::string explanation;
  for (std::string_view line : kExplanationLines) explanation += (explanation.empty() ? "" : "   ") + std::string(line);
  s.texts.push_back({explanation, left, baselineOf(kCutMargin + kNameRow, kExplanationRow),
                     advanceWithin(explanation, kExplanationSizeMax * advancePerPoint, innerWidth)});

  // One text size for every legend, from the longest one used.
  const int first = m.esc ? kEscKey : 1;
  double longest = 1;
  for (int key = first; key <= m.keys; ++key)
    for (const std::string& legend : legendsOfKey(k, key)) longest = std::max(longest, lengthOf(legend));
  if (lengthLimit) longest = std::min(longest, static_cast<double>(*lengthLimit));
  const double room = pitch - 2 * kCellSideMargin;
  // A data file's longest allowed legend sets the least size; in a text form one long
  // legend does not make every other one smaller than the least size.
  const double fitting = std::min(kLegendSizeMax * advancePerPoint, room / longest);
  const double legendAdvance = lengthLimit ? fitting : std::max(kLegendSizeLeast * advancePerPoint, fitting);

  auto centred = [&](const std::string& text, const StripBox& box, double baseline, double standard) {
    double advance = advanceWithin(text, standard, room);
    s.texts.push_back({text, box.centreX() - advance * lengthOf(text) / 2, baseline, advance});
  };
  for (int key = first; key <= m.keys; ++key) {
    const int group = key == kEscKey ? 0 : (key - 1) / m.keysPerGroup;
    const double x = key == kEscKey ? left : left + escRoom(m) + labelRoom(m) + (key - 1) * pitch + group * gap;
    StripBox box{x, kCellsTop, pitch, kCellHeight};
    s.cells.push_back({key, box, k.keys[static_cast<std::size_t>(key)].background});
    double rowTop = box.top + kCellTopPad;
    centred(keyLabel(key), box, baselineOf(rowTop, kKeyNameRow), kKeyNameSize * advancePerPoint);
    rowTop += kKeyNameRow;
    int line = 0;
    for (const std::string& legend : legendsOfKey(k, key)) {
      if (!legend.empty()) {
        centred(legend, box, baselineOf(rowTop, kLegendRow), legendAdvance);
        s.texts.back().line = line;
      }
      rowTop += kLegendRow;
      ++line;
    }
  }
  if (m.labels) {
    // Beside the legend rows, at the column's left, in the key names' size.
    const double column = kLabelColumnMm * kPointsPerMm;
    const double x = m.esc ? left + 2 * pitch - column : left;
    double rowTop = kCellsTop + kCellTopPad + kKeyNameRow;
    for (int line = 0; line < 4; ++line) {
      const std::string label = kLineLabels[static_cast<std::size_t>(line)];
      const double advance = advanceWithin(label, kKeyNameSize * advancePerPoint, column - kCellSideMargin);
      s.texts.push_back({label, x + kCellSideMargin / 2, baselineOf(rowTop, kLegendRow), advance, line});
      rowTop += kLegendRow;
    }
  }
  return s;
}

std::optional<StripPage> pageForStrip(double stripWidthPt, double stripHeightPt, double portraitWidthPt,
                                      double portraitHeightPt, double sideMargin) {
  // A quarter inch clear at either side and half an inch at the top and bottom, as most
  // printers need.
  constexpr double kTopBottom = 36;
  auto place = [&](double w, double h, bool landscape) -> std::optional<StripPage> {
    if (stripWidthPt > w - 2 * sideMargin || stripHeightPt > h - 2 * kTopBottom) return std::nullopt;
    return StripPage{w, h, landscape, (w - stripWidthPt) / 2, kTopBottom};
  };
  if (auto portrait = place(portraitWidthPt, portraitHeightPt, false)) return portrait;
  return place(portraitHeightPt, portraitWidthPt, true);
}

}  // namespace ks
