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

// The size that sets a text of extent `e` at most at `standard` and never wider than `room`.
double sizeWithin(const TextExtent& e, double standard, double room) {
  return e.width() > 0 ? std::min(standard, room / e.width()) : standard;
}

// A text set at `size` with the left end of its extent at `x`, or centred on `x`.
StripText textAt(const std::string& text, const TextExtent& e, double x, double baseline, double size) {
  return {text, x - e.left * size, baseline, size, e.width() * size};
}
StripText textCentredOn(const std::string& text, const TextExtent& e, double centre, double baseline, double size) {
  return {text, centre - (e.left + e.right) / 2 * size, baseline, size, e.width() * size};
}

// How many characters of `text` from its start fit `room` at `size`.
std::size_t charactersFitting(const std::string& text, const TextMeasure& measure, double room, double size) {
  const std::u32string characters = utf8Characters(text);
  std::size_t fit = 0, over = characters.size() + 1;
  while (over - fit > 1) {
    const std::size_t n = fit + (over - fit) / 2;
    if (measure.extentOf(utf8OfCharacters(characters.substr(0, n))).width() * size <= room)
      fit = n;
    else
      over = n;
  }
  return fit;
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

StripLayoutResult layOutStrip(const TemplateData& t, const StripMeasures& m, const TextMeasure& measure) {
  return layOutStrip(keyTemplateOf(t), m, measure, longestAllowedLegend(t));
}

StripLayoutResult layOutStrip(const KeyTemplate& k, const StripMeasures& m, const TextMeasure& measure,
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
  if (!name.empty()) {
    const TextExtent e = measure.extentOf(name);
    s.texts.push_back(textAt(name, e, left, baselineOf(kCutMargin, kNameRow), sizeWithin(e, kNameSizeMax, innerWidth)));
  }
  std::string explanation;
  for (std::string_view line : kExplanationLines) explanation += (explanation.empty() ? "" : "   ") + std::string(line);
  const TextExtent explained = measure.extentOf(explanation);
  s.texts.push_back(textAt(explanation, explained, left, baselineOf(kCutMargin + kNameRow, kExplanationRow),
                           sizeWithin(explained, kExplanationSizeMax, innerWidth)));

  // Every legend measured once; one size for all of them, from the widest and from the
  // ink of all, which the rows must hold.
  struct Legend {
    int key, line;
    std::string text;
    TextExtent extent;
  };
  const int first = m.esc ? kEscKey : 1;
  std::vector<Legend> legends;
  for (int key = first; key <= m.keys; ++key) {
    int line = 0;
    for (std::string& legend : legendsOfKey(k, key)) {
      if (!legend.empty()) legends.push_back({key, line, legend, measure.extentOf(legend)});
      ++line;
    }
  }
  const double room = pitch - 2 * kCellSideMargin;
  double ascent = 0, descent = 0;
  double widthFit = kLegendSizeMax;
  for (const Legend& l : legends) {
    ascent = std::max(ascent, l.extent.ascent);
    descent = std::max(descent, l.extent.descent);
    if (!lengthLimit) continue;
    // A data file's legend counts with as many characters as its print size allows.
    const std::size_t allowed = static_cast<std::size_t>(std::max(*lengthLimit, 1));
    const std::u32string characters = utf8Characters(l.text);
    const TextExtent counted =
        characters.size() > allowed ? measure.extentOf(utf8OfCharacters(characters.substr(0, allowed))) : l.extent;
    widthFit = std::min(widthFit, sizeWithin(counted, kLegendSizeMax, room));
  }
  double legendSize = ascent + descent > 0 ? std::min(kLegendSizeMax, kLegendRow / (ascent + descent)) : kLegendSizeMax;
  // A data file's strip is set for the longest legend its print size allows; a text form's
  // for the rows alone, and a legend too wide at that size is set smaller on its own.
  legendSize = lengthLimit ? std::min(legendSize, widthFit) : std::max(kLegendSizeLeast, legendSize);
  // The baseline four fifths down the row, where the base face's capitals and descenders
  // have room at 7 points, as long as the ink of every legend stays in the row.
  const double baselineInRow =
      std::max(ascent * legendSize, std::min(0.8 * kLegendRow, kLegendRow - descent * legendSize));

  auto cellLeft = [&](int key) {
    const int group = key == kEscKey ? 0 : (key - 1) / m.keysPerGroup;
    return key == kEscKey ? left : left + escRoom(m) + labelRoom(m) + (key - 1) * pitch + group * gap;
  };
  const double legendsTop = kCellsTop + kCellTopPad + kKeyNameRow;
  for (int key = first; key <= m.keys; ++key) {
    StripBox box{cellLeft(key), kCellsTop, pitch, kCellHeight};
    s.cells.push_back({key, box, k.keys[static_cast<std::size_t>(key)].background});
    const std::string label = keyLabel(key);
    const TextExtent e = measure.extentOf(label);
    s.texts.push_back(textCentredOn(label, e, box.centreX(), baselineOf(kCellsTop + kCellTopPad, kKeyNameRow),
                                    sizeWithin(e, kKeyNameSize, room)));
  }
  for (const Legend& l : legends) {
    const double size = sizeWithin(l.extent, legendSize, room);
    if (!lengthLimit && size < kLegendSizeSmallest) {
      const std::size_t fit = charactersFitting(l.text, measure, room, kLegendSizeSmallest);
      return {std::nullopt, keyLabel(l.key) + " " + kStateNames[static_cast<std::size_t>(l.line)] +
                                ": the legend does not fit its cell even at " +
                                std::to_string(static_cast<int>(kLegendSizeSmallest)) +
                                " points: " + std::to_string(fit) + " of its " + std::to_string(utf8Length(l.text)) +
                                " characters fit"};
    }
    const double centre = cellLeft(l.key) + pitch / 2;
    s.texts.push_back(textCentredOn(l.text, l.extent, centre, legendsTop + l.line * kLegendRow + baselineInRow, size));
    s.texts.back().line = l.line;
  }
  if (m.labels) {
    // Beside the legend rows, at the column's left, in the key names' size.
    const double column = kLabelColumnMm * kPointsPerMm;
    const double x = m.esc ? left + 2 * pitch - column : left;
    double rowTop = legendsTop;
    for (int line = 0; line < 4; ++line) {
      const std::string label = kLineLabels[static_cast<std::size_t>(line)];
      const TextExtent e = measure.extentOf(label);
      s.texts.push_back(textAt(label, e, x + kCellSideMargin / 2, baselineOf(rowTop, kLegendRow),
                               sizeWithin(e, kKeyNameSize, column - kCellSideMargin)));
      s.texts.back().line = line;
      rowTop += kLegendRow;
    }
  }
  return {std::move(s), {}};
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
