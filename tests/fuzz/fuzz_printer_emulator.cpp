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

  std::size_t printable = 0;
  for (char c : stream) {
    const auto b = static_cast<std::uint8_t>(c);
    printable += b > 32 && b != 127;
  }

  // Handed over one at a time: sheets in order, each at least an inch long, each run a
  // stretch of its sheet's glyphs, one after another, every glyph on its sheet and line.
  std::size_t sheets = 0, glyphs = 0;
  const ks::PrintSummary summary = ks::emulatePrinter(stream, setup, [&](const ks::PrintedSheet& sheet) {
    FUZZ_CHECK(sheet.index == sheets);
    ++sheets;
    FUZZ_CHECK(sheet.length >= ks::kPrinterUnitsPerInch);
    std::size_t next = 0;
    for (const ks::GlyphRun& run : sheet.runs) {
      FUZZ_CHECK(run.first == next && run.count > 0);
      next += run.count;
      FUZZ_CHECK(run.baseline >= 0 && run.baseline < sheet.length);
      FUZZ_CHECK(run.pitch == 108 || run.pitch == 90 || run.pitch == 72 || run.pitch == 63 || run.pitch == 54);
      FUZZ_CHECK(run.widthScale == 1 || run.widthScale == 2);
      FUZZ_CHECK(run.advance >= run.pitch * run.widthScale && run.advance % run.widthScale == 0);
      FUZZ_CHECK(next <= sheet.glyphs.size());
      for (const ks::SheetGlyph& g : sheet.glyphsOf(run)) {
        FUZZ_CHECK(g.byte > 32 && g.byte != 127);
        FUZZ_CHECK(g.left >= ks::kColumnOneUnits && g.left < ks::kColumnOneUnits + lineWidth);
      }
    }
    FUZZ_CHECK(next == sheet.glyphs.size());
    glyphs += next;
    std::size_t shown = 0, width = 0;
    for (const std::string& line : ks::sheetLines(sheet)) {
      for (char c : line) shown += c != ' ';
      width += line.size();
    }
    FUZZ_CHECK(shown <= sheet.glyphs.size());
    FUZZ_CHECK(sheet.glyphs.empty() || width <= sheet.glyphs.size() * 400);
  });
  FUZZ_CHECK(summary.pages == sheets && sheets <= setup.maxPages);
  FUZZ_CHECK(summary.glyphs == glyphs && glyphs <= setup.maxGlyphs);
  FUZZ_CHECK(glyphs <= printable);
  return 0;
}
