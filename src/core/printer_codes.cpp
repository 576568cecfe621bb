#include "core/printer_codes.h"

#include <optional>
#include <utility>

#include "core/print_size.h"
#include "core/record.h"

namespace ks {

namespace {
// The hex form of a control string: "&H" and two hex digits per byte, written as an
// unquoted item. The plain form writes every string between double quotes, so an unquoted
// item never comes from it; the hex form is used only for a string that the quotes cannot
// carry (a byte 0 is skipped by the reader, a byte 26 ends the file, a byte 34 ends the
// quoted text).
constexpr std::string_view kHexMarker = "&H";
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool quotesCannotCarry(std::string_view s) {
  return s.find_first_of(std::string_view("\0\x1A\"", 3)) != std::string_view::npos;
}

std::string hexItem(std::string_view s) {
  std::string out(kHexMarker);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of an unquoted item in the hex form: the marker and at least one whole pair of
// hex digits, nothing else. Any other unquoted item is an ordinary text.
std::optional<std::string> fromHexItem(std::string_view item) {
  if (item.size() < kHexMarker.size() + 2 || (item.size() - kHexMarker.size()) % 2 != 0) return std::nullopt;
  if (item[0] != '&' || (item[1] != 'H' && item[1] != 'h')) return std::nullopt;
  std::string out;
  for (std::size_t i = kHexMarker.size(); i < item.size(); i += 2) {
    int hi = hexValue(item[i]), lo = hexValue(item[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::optional<std::string> readControlString(RecordReader& r) {
  auto item = r.readTextItem();
  if (!item) return std::nullopt;
  if (!item->quoted) {
    if (auto bytes = fromHexItem(item->text)) return bytes;
  }
  return std::move(item->text);
}

void writeControlString(std::string& out, std::string_view s) {
  if (quotesCannotCarry(s)) {
    out += hexItem(s);
    out += "\r\n";
  } else {
    out += RecordWriter().text(s).endRecord().bytes();
  }
}

void writeNumber(std::string& out, double v) { out += RecordWriter().number(v).endRecord().bytes(); }

}  // namespace

std::optional<PrinterCodes> parsePrinterCodes(std::string_view bytes) {
  RecordReader r(bytes);
  PrinterCodes codes;
  auto spacing = r.readNumber();
  if (!spacing) return std::nullopt;
  codes.lineSpacing = *spacing;
  for (int e = 1; e <= 3; ++e) {
    auto start = readControlString(r);
    auto end = readControlString(r);
    auto reset = readControlString(r);
    auto mode = r.readNumber();
    if (!start || !end || !reset || !mode) return std::nullopt;
    codes.entry[static_cast<std::size_t>(e)] = PitchEntry{*start, *end, *reset, *mode};
  }
  return codes;
}

std::string formatPrinterCodes(const PrinterCodes& codes) {
  std::string out;
  writeNumber(out, codes.lineSpacing);
  for (int e = 1; e <= 3; ++e) {
    const PitchEntry& p = codes.entry[static_cast<std::size_t>(e)];
    writeControlString(out, p.start);
    writeControlString(out, p.end);
    writeControlString(out, p.reset);
    writeNumber(out, p.mode);
  }
  return out;
}

bool eliteAtPanel(const PrinterCodes& codes, int printSizeCode) {
  return effectivePrintSize(printSizeCode) == 1 && codes.entry[2].mode == 2;
}

bool pitchAvailable(const PrinterCodes& codes, int entry) {
  return entry >= 1 && entry <= 3 && codes.entry[static_cast<std::size_t>(entry)].mode != -1;
}

}  // namespace ks
