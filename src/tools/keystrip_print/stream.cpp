/*
 * Turns an emulated printer's sheet, measured in whole printer units, into points for drawing or
 * into text. Runs are compared while their positions are still integers, so equal ones match
 * exactly, and are converted afterwards. The options supply the printer's setup, and no state is
 * carried from one sheet to the next.
 */
#include "keystrip_print/stream.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/cp437.h"

namespace ks::tool {

namespace {

constexpr double kUnitsPerPoint = static_cast<double>(kPrinterUnitsPerInch) / kPointsPerInch;

double points(long long units) { return static_cast<double>(units) / kUnitsPerPoint; }

}  // namespace

PrinterSetup printerSetupOf(const PrintOptions& o) {
  PrinterSetup s;
  s.head = o.pins.value_or(9) == 24 ? PrintHead::TwentyFourPin : PrintHead::NinePin;
  s.panelPitch = o.panelPitch.value_or(10);
  s.pageLengthInches = o.pageLengthInches.value_or(paperInchesOf(o.paper.value_or(Paper::A4)).height);
  return s;
}

std::vector<PlacedRun> placeSheet(const PrintedSheet& sheet) {
  std::vector<PlacedRun> placed;
  std::map<std::tuple<long long, long long, int>, std::size_t> placedAt;
  for (const GlyphRun& run : sheet.runs) {
    // Double width counts in the cell: a pitch of 108 units at scale 2 gives 216 units, 14.4
    // points.
    const long long cell = run.pitch * run.widthScale;
    // The map holds indexes because push_back can move the vector's elements; placed.size() is the
    // slot a new run takes.
    auto [at, isNew] = placedAt.try_emplace({run.baseline, cell, run.widthScale}, placed.size());
    if (isNew) placed.push_back({points(run.baseline), points(cell), run.widthScale, {}});
    std::vector<PlacedRun::Glyph>& glyphs = placed[at->second].glyphs;
    for (const SheetGlyph& g : sheet.glyphsOf(run)) glyphs.push_back({points(g.left), g.byte});
  }
  return placed;
}

PageSize pdfPageSizeOf(const PrintedSheet& sheet, Paper paper) {
  const PageSize paperSize = pageSizeOf(paper);
  return {paperSize.width, std::max(paperSize.height, points(sheet.length))};
}

std::string sheetPreview(const PrintedSheet& sheet) {
  std::string out;
  if (sheet.index > 0) out += "--- page " + std::to_string(sheet.index + 1) + " ---\n";
  for (const std::string& line : sheetLines(sheet)) {
    // An all-blank line gives npos and still yields its newline, which keeps the vertical spacing.
    const std::size_t end = line.find_last_not_of(' ');
    out += utf8Of(end == std::string::npos ? std::string_view() : std::string_view(line).substr(0, end + 1)) + '\n';
  }
  return out;
}

}  // namespace ks::tool
