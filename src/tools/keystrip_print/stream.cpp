#include "keystrip_print/stream.h"

#include <algorithm>
#include <cstdint>
#include <ranges>

#include "core/cp437.h"

namespace ks::tool {

namespace {

constexpr double kUnitsPerPoint = static_cast<double>(kPrinterUnitsPerInch) / kPointsPerInch;

double points(long long units) { return static_cast<double>(units) / kUnitsPerPoint; }

struct SheetOrder {
  bool operator()(const PrintedGlyph& g, std::size_t page) const { return g.page < page; }
  bool operator()(std::size_t page, const PrintedGlyph& g) const { return page < g.page; }
};

}  // namespace

PrinterSetup printerSetupOf(const PrintOptions& o) {
  PrinterSetup s;
  s.head = o.pins.value_or(9) == 24 ? PrintHead::TwentyFourPin : PrintHead::NinePin;
  s.panelPitch = o.panelPitch.value_or(10);
  s.pageLengthInches = o.pageLengthInches.value_or(paperInchesOf(o.paper.value_or(Paper::A4)).height);
  return s;
}

std::vector<PlacedLine> placeGlyphs(const PrintedPages& pages, std::size_t page) {
  std::vector<PlacedLine> placed;
  // The line being built: its first glyph's position and the column width it keeps. A
  // glyph that does not carry it on (another line, pitch or width, or back over it after a
  // CR or BS) begins the next, so a stream of any length is placed in one pass.
  long long runLeft = 0, runBaseline = 0, runCell = 0;
  int runScale = 0;
  // The glyphs come in the order they were printed, sheet after sheet.
  auto [first, last] = std::equal_range(pages.glyphs.begin(), pages.glyphs.end(), page, SheetOrder{});
  for (const PrintedGlyph& g : std::ranges::subrange(first, last)) {
    const long long cell = g.pitch * g.widthScale;
    const bool carriesOn = !placed.empty() && g.baseline == runBaseline && cell == runCell &&
                           g.widthScale == runScale && g.left >= runLeft && (g.left - runLeft) % cell == 0 &&
                           static_cast<std::size_t>((g.left - runLeft) / cell) >= placed.back().text.size();
    if (!carriesOn) {
      runLeft = g.left;
      runBaseline = g.baseline;
      runCell = cell;
      runScale = g.widthScale;
      placed.push_back({"", points(g.left), points(g.baseline), points(cell), g.widthScale});
    }
    std::string& text = placed.back().text;
    text.resize(static_cast<std::size_t>((g.left - runLeft) / cell), ' ');
    text += static_cast<char>(g.byte);
  }
  return placed;
}

std::vector<PdfPage> pdfPagesOf(const PrintedPages& pages, Paper paper) {
  const PageSize sheet = pageSizeOf(paper);
  std::vector<PdfPage> out;
  for (std::size_t p = 0; p < pages.pageCount(); ++p)
    out.push_back({placeGlyphs(pages, p), {sheet.width, std::max(sheet.height, points(pages.pageLengths[p]))}});
  return out;
}

std::string pagesText(const PrintedPages& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.pageCount(); ++p) {
    if (p > 0) out += "--- page " + std::to_string(p + 1) + " ---\n";
    for (const std::string& line : pageLines(pages, p)) {
      const std::size_t end = line.find_last_not_of(' ');
      out += utf8Of(end == std::string::npos ? std::string_view() : std::string_view(line).substr(0, end + 1)) + '\n';
    }
  }
  return out;
}

}  // namespace ks::tool
