#include "support/printed_pages.h"

#include <algorithm>

namespace ks::test {

PrintedPages printedPages(std::string_view stream, const PrinterSetup& setup) {
  PrintedPages pages;
  const PrintSummary summary = emulatePrinter(stream, setup, [&](const PrintedSheet& sheet) {
    pages.pageLengths.push_back(sheet.length);
    for (const GlyphRun& run : sheet.runs)
      for (const SheetGlyph& g : sheet.glyphsOf(run))
        pages.glyphs.push_back({sheet.index, g.byte, g.left, run.baseline, run.advance, run.widthScale, run.pitch});
  });
  pages.truncated = summary.truncated;
  return pages;
}

std::vector<std::string> pageLines(const PrintedPages& pages, std::size_t page) {
  // The glyphs are in the order printed, sheet after sheet; the sheet is built again run by
  // run, a run being glyphs in a row on one baseline at one pitch, width and advance.
  auto first = std::partition_point(pages.glyphs.begin(), pages.glyphs.end(),
                                    [&](const PrintedGlyph& g) { return g.page < page; });
  PrintedSheet sheet;
  for (auto g = first; g != pages.glyphs.end() && g->page == page; ++g) {
    const GlyphRun* run = sheet.runs.empty() ? nullptr : &sheet.runs.back();
    if (!run || run->baseline != g->baseline || run->pitch != g->pitch || run->widthScale != g->widthScale ||
        run->advance != g->advance)
      sheet.runs.push_back({static_cast<std::int32_t>(g->baseline), static_cast<std::int32_t>(g->pitch), g->widthScale,
                            static_cast<std::int32_t>(g->advance), static_cast<std::uint32_t>(sheet.glyphs.size()), 0});
    sheet.glyphs.push_back({static_cast<std::int32_t>(g->left), g->byte});
    ++sheet.runs.back().count;
  }
  return sheetLines(sheet);
}

}  // namespace ks::test
