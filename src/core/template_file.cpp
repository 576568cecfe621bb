#include "core/template_file.h"

#include <cmath>
#include <optional>

#include "core/record.h"

namespace ks {

namespace {

// Any code is safe to keep: every user of the code goes through printSizeOf, which shows
// and prints an unknown code as 17 characters per inch. The limits only keep the value a
// small integer, as the file form knows it. A maximum is at most 13: edit mode's highlight
// bar of an empty legend is as long as its maximum, and only up to 13 is it covered again
// by the cell's redraw and by the 13 columns written when edit mode ends.

// A number item: the whole item must be a number (sign, digits, point, exponent) that is
// a whole number from lo to hi.
std::optional<int> wholeNumber(RecordReader& r, int lo, int hi) {
  auto item = r.readText();
  if (!item || !r.lastTextClosed() || item->empty()) return std::nullopt;
  std::size_t used = 0;
  double v = parseLeadingNumber(*item, &used);
  if (used != item->size() || !std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

// A text item. A quoted text that the end of the file cuts off means the file ends early.
// A double quote can stand in no text of the file form (it ends a quoted text), so an
// item that holds one is not of a template data file.
std::optional<std::string> textItem(RecordReader& r) {
  auto item = r.readText();
  if (!item || !r.lastTextClosed() || item->find('"') != std::string::npos) return std::nullopt;
  return item;
}

}  // namespace

std::string formatTemplateFile(const TemplateData& t) {
  RecordWriter w;
  w.text(t.programName).number(t.printSizeCode).number(t.evenMax).number(t.oddMax).endRecord();
  for (int i = 1; i <= kLegends; ++i) w.text(t.legend[static_cast<std::size_t>(i)]).endRecord();
  return w.bytes();
}

std::optional<TemplateData> parseTemplateFile(std::string_view bytes) {
  RecordReader r(bytes);
  TemplateData t;
  auto name = textItem(r);
  if (!name) return std::nullopt;
  auto code = wholeNumber(r, kPrintSizeCodeLowest, kPrintSizeCodeHighest);
  if (!code) return std::nullopt;
  auto evenMax = wholeNumber(r, kLegendMaxLowest, kLegendMaxHighest);
  if (!evenMax) return std::nullopt;
  auto oddMax = wholeNumber(r, kLegendMaxLowest, kLegendMaxHighest);
  if (!oddMax) return std::nullopt;
  for (int i = 1; i <= kLegends; ++i) {
    auto legend = textItem(r);
    if (!legend) return std::nullopt;
    t.legend[static_cast<std::size_t>(i)] = std::move(*legend);
  }
  // What follows the 44th item is not read, as a reader that takes the items one by one
  // would never see it.
  t.programName = std::move(*name);
  t.printSizeCode = *code;
  t.evenMax = *evenMax;
  t.oddMax = *oddMax;
  return t;
}

}  // namespace ks
