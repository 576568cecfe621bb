/*
 * Places the classic drawing's lines on a page in points, tests whether they fit, and renders the
 * same kind of lines as plain text. A running baseline starts at the top margin and moves down
 * with every line, drawn or not, so that lines without ink still take their room. The fit test
 * works on the placed lines, while the preview takes the printed lines directly and ignores pitch
 * and spacing.
 */
#include "keystrip_print/layout.h"

#include <cstdint>

#include "core/cp437.h"
#include "core/record.h"
#include "core/template_data.h"

namespace ks::tool {

PageSize pageSizeOf(Paper paper) {
  const PaperInches sheet = paperInchesOf(paper);
  return {sheet.width * kPointsPerInch, sheet.height * kPointsPerInch};
}

double charsPerInchOf(int printSizeCode) { return printSizeOf(printSizeCode).pitch.perInch(); }

// Any setting other than exactly 72 counts as 48, zero included.
int linesPerInchOf(double lineSpacingSetting) { return lineSpacingSetting == 72 ? 72 : 48; }

namespace {

bool inkless(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string withoutTrailingBlanks(const std::string& s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

std::vector<PlacedLine> placeLines(const std::vector<PrintedLine>& lines, double charsPerInch, int linesPerInch) {
  std::vector<PlacedLine> placed;
  double y = kTopMargin;
  for (const PrintedLine& line : lines) {
    // Before the start string the printer is at its ordinary pitch and spacing; the start
    // string's own line feed already comes at the fine spacing it sets, and the end string
    // brings the ordinary spacing back (and ends the page).
    bool fine = line.role == LineRole::StartString || line.role == LineRole::Body;
    bool drawn = line.role == LineRole::Heading || line.role == LineRole::Body;
    // A body at 12 characters per inch has cells of 72 / 12 = 6 points.
    double cell = kPointsPerInch / (line.role == LineRole::Body ? charsPerInch : double{kNormalCharsPerInch});
    // A line with ink is kept whole, as its leading blanks hold the columns in place.
    if (drawn && !inkless(line.bytes)) placed.push_back({line.bytes, kLeftMargin, y, cell});
    y += kPointsPerInch / (fine ? linesPerInch : kNormalLinesPerInch);
  }
  return placed;
}

std::optional<std::string> fitProblem(const std::vector<PlacedLine>& placed, PageSize page) {
  const double rightLimit = page.width - 0.25 * kPointsPerInch;
  const double bottomLimit = page.height - 0.5 * kPointsPerInch;
  auto inches = [](double pt) {
    // The length is cut to two decimals, not rounded: 8.269 inches reads 8.26.
    std::string s = fixedNumber(pt / kPointsPerInch, 6);
    return s.substr(0, s.find('.') + 3);
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const PlacedLine& p = placed[i];
    // Trailing blanks are not measured, since they carry no ink.
    double right = p.left + p.cellWidth * static_cast<double>(withoutTrailingBlanks(p.text).size());
    if (right > rightLimit)
      return "the drawing is " + inches(right) +
             " inches wide with its margin and does not fit across the page (a legend "
             "or the program name is too long)";
    if (p.baseline > bottomLimit)
      return "the drawing is " + inches(p.baseline) + " inches long and does not fit on the page";
  }
  return std::nullopt;
}

std::string classicPreview(const std::vector<PrintedLine>& lines) {
  std::string out;
  auto put = [&](const std::string& bytes) { out += utf8Of(withoutTrailingBlanks(bytes)) + '\n'; };
  bool headingDone = false;
  for (const PrintedLine& line : lines) {
    if (line.role == LineRole::Heading) {
      put(line.bytes);
      headingDone = true;
    } else if (line.role == LineRole::Body && !line.bytes.empty()) {
      // The blank line after a heading waits for the first body line that has bytes, so a heading
      // with nothing under it gets none.
      if (headingDone) {
        out += '\n';
        headingDone = false;
      }
      put(line.bytes);
    }
  }
  return out;
}

}  // namespace ks::tool
