#pragma once
// The top-row strip: a template laid above function keys that stand in one row, F1 to F12
// in three groups of four, as on today's keyboards. Everything here is measured: where
// each key's cell stands, which legends go in it, how large the text is, how large the
// strip is and how it goes on a page. The drawing itself is the tool's business.
//
// All lengths are in points (1/72 inch) from the top left corner of the strip's cut line,
// unless their name says millimetres.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/key_template.h"
#include "core/page_units.h"
#include "core/template_data.h"

namespace ks {

// The measures of one kind of keyboard's function key row. Another keyboard is one more
// row of kKeyboards; a laptop's smaller keys and missing gaps are the options' business.
struct KeyboardKind {
  const char* name;
  double keyPitchMm;      // from the left edge of one key to the left edge of the next
  double groupGapInKeys;  // the gap between two groups, in key pitches
  int keys;
  int keysPerGroup;
};

inline constexpr KeyboardKind kKeyboards[] = {
    // 3/4 inch keys; between F4 and F5 and between F8 and F9 half a key is left free.
    {"full-size", 19.05, 0.5, 12, 4},
};

// What the options may ask for. Below 10 mm no legend is readable; above 30 mm there is
// no keyboard, and the strip would not fit across a page.
inline constexpr double kMinKeyPitchMm = 10;
inline constexpr double kMaxKeyPitchMm = 30;
inline constexpr double kMinGroupGapMm = 0;
inline constexpr double kMaxGroupGapMm = 30;

struct StripMeasures {
  double keyPitchMm;
  double groupGapMm;
  int keys;
  int keysPerGroup;
  // An Esc cell at the left, a key's pitch before F1 as on full-size keyboards. The strip
  // is then as wide as a landscape A4 page allows: its ends keep less paper outside the
  // cells (kEscEndMarginMm), and the page's margins at the sides are narrower.
  bool esc = false;
  // A narrow column at the left of the cells naming the four lines, so that they are told
  // apart without counting; on a strip with an Esc cell it stands in the gap before F1.
  bool labels = false;
};
inline constexpr double kEscEndMarginMm = 1;
inline constexpr double kLabelColumnMm = 7;
// What the label column calls each line, in the template's order.
inline constexpr std::array<const char*, 4> kLineLabels = {"plain", "Ctrl", "Shift", "Alt"};

// A keyboard's measures, with a key pitch and a group gap given on the command line in
// their place. Without a gap of its own the gap stays the keyboard's share of the pitch.
StripMeasures stripMeasuresFor(const KeyboardKind& keyboard, std::optional<double> keyPitchMm,
                               std::optional<double> groupGapMm);

// The four legends of a key (Esc, F1 to F12), one under another in the template's order:
// alone, Ctrl, Shift, Alt; UTF-8, without the blanks around them. A data file's template
// holds legends for F1 to F10 only: the others come back empty, to be written in by hand.
std::array<std::string, 4> legendsOfKey(const KeyTemplate& k, int key);

// The key's name as printed on it: "F1" ... "F12".
std::string keyName(int key);

// The longest legend the template's print size allows at any key; the text of the strip
// is chosen so that this many characters fit every cell.
int longestAllowedLegend(const TemplateData& t);

struct StripBox {
  double left, top, width, height;
  double centreX() const { return left + width / 2; }
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// A line of text set in one size: its origin (the left end of its advance) at `left` on
// `baseline`, `width` points wide from there with its ink.
struct StripText {
  std::string text;  // UTF-8
  double left;
  double baseline;
  double size;    // points
  double width;   // points, at that size
  int line = -1;  // a legend's or a label's line, 0 (alone) to 3 (Alt); -1 for the rest
};

// How far a text set at one point reaches: from its origin to the left and right end of
// its advance and ink together, and how far its ink reaches above and below the baseline
// (both positive for a letter that stands on it and one that hangs below).
struct TextExtent {
  double left = 0, right = 0;
  double ascent = 0, descent = 0;
  double width() const { return right - left; }
};

// The text engine the strip is measured with. Sizes scale linearly: a text set at `size`
// points reaches `size` times its extent at one.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual TextExtent extentOf(const std::string& utf8) const = 0;
};

struct StripCell {
  int key;  // 0 (Esc), 1 ... 12
  StripBox box;
  std::optional<std::uint32_t> background;  // 0xRRGGBB
};

struct StripLayout {
  double width = 0, height = 0;  // the cut line's rectangle
  std::vector<StripCell> cells;
  std::vector<StripText> texts;  // the header, the key names and the legends
};

// The strip for a template, or why it cannot be laid out.
//
// Every legend is set in one size and each line of legends on one baseline, up to 7
// points: the largest size at which the ink of every legend fits its row. The ink counts,
// not a fallback face's line height: Thai letters come from a face with a tall line, and
// only their marks above reach higher than Latin capitals. A legend too wide for its cell
// at that size is set smaller on its own, never cut.
//
// A data file's strip is also set so that the longest legend its print size allows
// (`lengthLimit`) fits every cell, as on the classic drawing; a longer hand-made legend
// counts with that many characters. A text form's strip, without a limit, is never set
// below kLegendSizeLeast; a legend needs kLegendSizeSmallest at least, or it is refused.
struct StripLayoutResult {
  std::optional<StripLayout> layout;
  std::string refusal;  // "F3 ctrl: ..." when there is no layout
};
StripLayoutResult layOutStrip(const KeyTemplate& k, const StripMeasures& m, const TextMeasure& measure,
                              std::optional<int> lengthLimit = std::nullopt);
StripLayoutResult layOutStrip(const TemplateData& t, const StripMeasures& m, const TextMeasure& measure);
inline constexpr double kLegendSizeLeast = 5;
inline constexpr double kLegendSizeSmallest = 4;

// Whether the template gives Esc a legend (so that its strip has an Esc cell).
bool hasEscCell(const KeyTemplate& k);

// The strip's cut line rectangle, width and height in points, without laying it out.
double stripWidth(const StripMeasures& m);
double stripHeight();

// Where the strip goes on a sheet whose portrait size is given: portrait when it fits
// across the portrait page between the margins, else landscape; nothing when it is too
// wide for a landscape page too.
struct StripPage {
  double width, height;  // the page, as it lies
  bool landscape;
  double left, top;  // the strip's cut line rectangle on the page
};
// `sideMargin` is kept clear at the left and right (a quarter inch; an Esc strip 4 mm).
std::optional<StripPage> pageForStrip(double stripWidthPt, double stripHeightPt, double portraitWidthPt,
                                      double portraitHeightPt, double sideMargin = 18);
inline constexpr double kEscSideMarginMm = 4;

}  // namespace ks
