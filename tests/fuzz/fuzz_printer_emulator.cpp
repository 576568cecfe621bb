// Any bytes sent to the emulated printer: the first byte picks the printer (head, panel
// pitch, page length, carriage), the rest is the stream. Whatever comes, every glyph lies
// on a sheet the result counts, within the sheet and the line, at one of the printer's
// pitches, and the limits hold.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "core/printer_emulator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  static const double kLengths[] = {11, 12, 1, 6, 0.5, 22, 8.5, 11.69};
  ks::PrinterSetup setup;
  setup.head = (pick & 1) ? ks::PrintHead::TwentyFourPin : ks::PrintHead::NinePin;
  setup.panelPitch = (pick & 2) ? 12 : 10;
  setup.pageLengthInches = kLengths[(pick >> 2) & 7];
  setup.lineWidthInches = (pick & 32) ? 13.6 : 8;
  setup.maxPages = 40;
  setup.maxGlyphs = 5000;
  const long long lineWidth = (pick & 32) ? 14688 : 8640;

  const ks::PrintedPages pages = ks::emulatePrinter(stream, setup);

  FUZZ_CHECK(pages.pageCount() <= setup.maxPages);
  FUZZ_CHECK(pages.glyphs.size() <= setup.maxGlyphs);
  std::size_t printable = 0;
  for (char c : stream) {
    const auto b = static_cast<std::uint8_t>(c);
    printable += b > 32 && b != 127;
  }
  FUZZ_CHECK(pages.glyphs.size() <= printable);
  for (long long length : pages.pageLengths) FUZZ_CHECK(length >= ks::kPrinterUnitsPerInch);

  std::size_t lastPage = 0;
  for (const ks::PrintedGlyph& g : pages.glyphs) {
    FUZZ_CHECK(g.byte > 32 && g.byte != 127);
    FUZZ_CHECK(g.page < pages.pageCount());
    FUZZ_CHECK(g.page >= lastPage);
    lastPage = g.page;
    FUZZ_CHECK(g.baseline >= 0 && g.baseline < pages.pageLengths[g.page]);
    FUZZ_CHECK(g.left >= ks::kColumnOneUnits && g.left < ks::kColumnOneUnits + lineWidth);
    FUZZ_CHECK(g.pitch == 108 || g.pitch == 90 || g.pitch == 72 || g.pitch == 63 || g.pitch == 54);
    FUZZ_CHECK(g.widthScale == 1 || g.widthScale == 2);
    FUZZ_CHECK(g.advance >= g.pitch * g.widthScale && g.advance % g.widthScale == 0);
  }
  // Handed over one at a time: sheets in order, each run a stretch of its sheet's glyphs,
  // one after another, and as many as the kept pages hold.
  std::size_t sheets = 0, glyphs = 0;
  const ks::PrintSummary summary = ks::emulatePrinter(stream, setup, [&](const ks::PrintedSheet& sheet) {
    FUZZ_CHECK(sheet.index == sheets);
    ++sheets;
    std::size_t next = 0;
    for (const ks::GlyphRun& run : sheet.runs) {
      FUZZ_CHECK(run.first == next && run.count > 0);
      next += run.count;
    }
    FUZZ_CHECK(next == sheet.glyphs.size());
    glyphs += next;
    std::size_t shown = 0;
    for (const std::string& line : ks::sheetLines(sheet))
      for (char c : line) shown += c != ' ';
    FUZZ_CHECK(shown <= sheet.glyphs.size());
  });
  FUZZ_CHECK(sheets == pages.pageCount() && summary.pages == sheets);
  FUZZ_CHECK(glyphs == pages.glyphs.size() && summary.glyphs == glyphs);
  FUZZ_CHECK(summary.truncated == pages.truncated);
  for (std::size_t p = 0; p < pages.pageCount() && p < 3; ++p) {
    std::size_t shown = 0;
    for (const std::string& line : ks::pageLines(pages, p)) shown += line.size();
    FUZZ_CHECK(pages.glyphs.empty() || shown <= pages.glyphs.size() * 400);
  }
  return 0;
}
