#include "keystrip_print/stream.h"

#include <algorithm>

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

PlacedRun placeRun(const GlyphRun& run) {
  PlacedRun placed{points(run.baseline), points(run.pitch * run.widthScale), run.widthScale, {}};
  placed.glyphs.reserve(run.glyphs.size());
  for (const GlyphRun::Glyph& g : run.glyphs) placed.glyphs.push_back({points(g.left), g.byte});
  return placed;
}

PageSize pdfPageSizeOf(const PrintedSheet& sheet, Paper paper) {
  const PageSize paperSize = pageSizeOf(paper);
  return {paperSize.width, std::max(paperSize.height, points(sheet.length))};
}

std::string sheetText(const PrintedSheet& sheet) {
  std::string out;
  if (sheet.index > 0) out += "--- page " + std::to_string(sheet.index + 1) + " ---\n";
  for (const std::string& line : sheetLines(sheet)) {
    const std::size_t end = line.find_last_not_of(' ');
    out += utf8Of(end == std::string::npos ? std::string_view() : std::string_view(line).substr(0, end + 1)) + '\n';
  }
  return out;
}

}  // namespace ks::tool
