#pragma once
// Where the lines of the printed template fall on a sheet of paper, the way a printer that
// obeys the control strings would put them: the cutting instructions at 10 characters per
// inch and 1/6 inch lines, the drawing at the template's pitch and the fine line spacing.
// Also the text preview of the same lines.
#include <optional>
#include <string>
#include <vector>

#include "core/page_units.h"
#include "core/printer_emulator.h"
#include "core/render.h"
#include "keystrip_print/options.h"

namespace ks::tool {

// The printer's column 1 and its top of form, where the first line of the stream (the
// reset string's line) stands, in points from the sheet's left and top edges.
inline constexpr double kLeftMargin = static_cast<double>(kColumnOneUnits) * kPointsPerInch / kPrinterUnitsPerInch;
inline constexpr double kTopMargin = static_cast<double>(kTopOfFormUnits) * kPointsPerInch / kPrinterUnitsPerInch;
// What the printer does before the start string and after the end string.
inline constexpr int kNormalCharsPerInch = 10;
inline constexpr int kNormalLinesPerInch = 6;

struct PageSize {
  double width;   // points
  double height;  // points
};
PageSize pageSizeOf(Paper paper);

// The pitch the drawing of a template is printed at, as the printer makes it: 15, 120/7
// (the "17 characters per inch" size is condensed pica) or 20 characters per inch.
double charsPerInchOf(int printSizeCode);
// 72 for the line spacing setting 72, else 48 (only 72 adds the spacing lines).
int linesPerInchOf(double lineSpacingSetting);

struct PlacedLine {
  std::string text;    // the line's bytes, CP437
  double left;         // left edge of column 1, points from the left edge of the sheet
  double baseline;     // points from the top of the sheet
  double cellWidth;    // width of one column, points
  int widthScale = 1;  // 2: each character stretched across its column at double width
};

// The lines that put ink on the paper, placed. Control string lines and empty lines take
// no ink but move the paper on like any other line.
std::vector<PlacedLine> placeLines(const std::vector<PrintedLine>& lines, double charsPerInch, int linesPerInch);

// Why the placed lines do not fit on the page (keeping a quarter inch clear at the right
// and half an inch at the bottom), or nothing when they fit.
std::optional<std::string> fitProblem(const std::vector<PlacedLine>& placed, PageSize page);

// The drawing for a look in a terminal, as UTF-8: the cutting instructions, one empty line,
// then every line of the drawing that is not empty (the empty and spacing lines only set
// the vertical distances on paper). Control strings are left out, trailing blanks dropped,
// and every byte shown as the program's screen shows it, so nothing from a file reaches the
// terminal as a control code.
std::string classicPreview(const std::vector<PrintedLine>& lines);

}  // namespace ks::tool
