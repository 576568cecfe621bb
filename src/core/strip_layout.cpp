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

int firstKeyOf(const StripMeasures& m) { return m.esc ? kEscKey : 1; }

// Whether the piece holds the Esc key and F1 with the gap between them.
bool escBeforeF1(const StripMeasures& m, StripPiece p) { return m.esc && p.firstKey == kEscKey && p.lastKey >= 1; }

// From the piece's left end to the left of its first function key: the Esc key and its
// gap when it has both.
double escRoom(const StripMeasures& m, StripPiece p) { return escBeforeF1(m, p) ? 2 * m.keyPitchMm * kPointsPerMm : 0; }

// The label column's own width on the piece: none when the gap after Esc holds it.
double labelRoom(const StripMeasures& m, StripPiece p) {
  return m.labels && !escBeforeF1(m, p) ? kLabelColumnMm * kPointsPerMm : 0;
}

int groupOf(const StripMeasures& m, int key) { return key == kEscKey ? -1 : (key - 1) / m.keysPerGroup; }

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

StripPiece wholeStrip(const StripMeasures& m) { return {firstKeyOf(m), m.keys}; }

double stripPieceWidth(const StripMeasures& m, StripPiece p) {
  const StripPiece keys{std::max(p.firstKey, 1), p.lastKey};
  const int count = keys.lastKey >= keys.firstKey ? keys.lastKey - keys.firstKey + 1 : 0;
  const int groups = count > 0 ? groupOf(m, keys.lastKey) - groupOf(m, keys.firstKey) + 1 : 0;
  // Esc alone: its one cell after the label column.
  if (count == 0) return 2 * endMargin(m) + labelRoom(m, p) + m.keyPitchMm * kPointsPerMm;
  return 2 * endMargin(m) + escRoom(m, p) + labelRoom(m, p) +
         (count * m.keyPitchMm + (groups - 1) * m.groupGapMm) * kPointsPerMm;
}

double stripWidth(const StripMeasures& m) { return stripPieceWidth(m, wholeStrip(m)); }

std::optional<std::vector<StripPiece>> cutStrip(const StripMeasures& m, double roomWidth) {
  // A tiny allowance, so that a strip exactly as wide as the room fits it.
  constexpr double kSlack = 1e-6;
  // From the right end leftwards, each piece as long as fits: the fewest pieces, and the
  // cuts as far left as they can be.
  std::vector<StripPiece> pieces;
  int last = m.keys;
  while (last >= firstKeyOf(m)) {
    int first = last == kEscKey ? kEscKey : groupOf(m, last) * m.keysPerGroup + 1;
    if (stripPieceWidth(m, {first, last}) > roomWidth + kSlack) return std::nullopt;
    for (;;) {
      const int before = first == 1 ? (m.esc ? kEscKey : -1) : first - m.keysPerGroup;
      if (before < firstKeyOf(m) || stripPieceWidth(m, {before, last}) > roomWidth + kSlack) break;
      first = before;
    }
    pieces.insert(pieces.begin(), {first, last});
    last = first == kEscKey ? kEscKey - 1 : first - 1;
  }
  return pieces;
}

double widestFittingKeyPitchMm(const StripMeasures& m, double roomWidth) {
  // The widest piece at any pitch is a full group of function keys behind its label column.
  const double fixed = 2 * endMargin(m) + (m.labels ? kLabelColumnMm * kPointsPerMm : 0);
  return (roomWidth - fixed) / kPointsPerMm / std::min(m.keysPerGroup, m.keys);
}

double stripHeight() { return kCellsTop + kCellHeight + kCutMargin; }

StripLayout layOutStrip(const TemplateData& t, const StripMeasures& m, double advancePerPoint) {
  return layOutStrip(keyTemplateOf(t), m, advancePerPoint, longestAllowedLegend(t));
}

StripLayout layOutStrip(const KeyTemplate& k, const StripMeasures& m, double advancePerPoint,
                        std::optional<int> lengthLimit) {
  return layOutStripPiece(k, m, advancePerPoint, lengthLimit, wholeStrip(m));
}

StripLayout layOutStripPiece(const KeyTemplate& k, const StripMeasures& m, double advancePerPoint,
                             std::optional<int> lengthLimit, StripPiece piece) {
  StripLayout s;
  s.width = stripPieceWidth(m, piece);
  s.height = stripHeight();
  const double pitch = m.keyPitchMm * kPointsPerMm;
  const double gap = m.groupGapMm * kPointsPerMm;
  const double left = endMargin(m);
  const double innerWidth = s.width - 2 * left;

  // The header, at the left end of the keys, on the piece that begins them.
  if (piece.firstKey <= 1 && piece.lastKey >= 1) {
    std::string name = trimmed(k.programName);
    if (!name.empty())
      s.texts.push_back({name, left, baselineOf(kCutMargin, kNameRow),
                         advanceWithin(name, kNameSizeMax * advancePerPoint, innerWidth)});
    std::string explanation;
    for (std::string_view line : kExplanationLines)
      explanation += (explanation.empty() ? "" : "   ") + std::string(line);
    s.texts.push_back({explanation, left, baselineOf(kCutMargin + kNameRow, kExplanationRow),
                       advanceWithin(explanation, kExplanationSizeMax * advancePerPoint, innerWidth)});
  }

  // One text size for every legend, from the longest one used on the whole strip, so that
  // the pieces of one strip match.
  const int first = firstKeyOf(m);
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
  // The piece's first function key and its group stand where F1 and its group stand on
  // the whole strip.
  const int firstF = std::max(piece.firstKey, 1);
  const int firstGroup = groupOf(m, firstF);
  for (int key = piece.firstKey; key <= piece.lastKey; ++key) {
    const int group = key == kEscKey ? 0 : (key - 1) / m.keysPerGroup;
    const double x = key == kEscKey ? left + labelRoom(m, piece)
                                    : left + escRoom(m, piece) + labelRoom(m, piece) + (key - firstF) * pitch +
                                          (group - firstGroup) * gap;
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
    const double x = escBeforeF1(m, piece) ? left + 2 * pitch - column : left;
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

}  // namespace ks
