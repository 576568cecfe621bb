// SETUP.PRT as the record text reader takes it: any bytes either fail to load or give a
// table that saves to a file which loads back into the same table, byte for byte.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "core/printer_codes.h"

namespace {
// A number the file form writes in the shortest form and reads back: equal, or both huge.
bool sameNumber(double a, double b) {
  if (a == b) return true;
  return std::abs(a) >= 1e38 && std::abs(b) >= 1e38 && std::signbit(a) == std::signbit(b);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<ks::PrinterCodes> read = ks::parsePrinterCodes(bytes);
  if (!read) return 0;
  const ks::PrinterCodes& codes = *read;

  const std::string saved = ks::formatPrinterCodes(codes);
  const std::optional<ks::PrinterCodes> back = ks::parsePrinterCodes(saved);
  FUZZ_CHECK(back);
  const ks::PrinterCodes& again = *back;
  FUZZ_CHECK(sameNumber(again.lineSpacing, codes.lineSpacing));
  for (int e = 1; e <= 3; ++e) {
    const ks::PitchEntry &a = codes.entry[static_cast<std::size_t>(e)], &b = again.entry[static_cast<std::size_t>(e)];
    FUZZ_CHECK(a.start == b.start);
    FUZZ_CHECK(a.end == b.end);
    FUZZ_CHECK(a.reset == b.reset);
    FUZZ_CHECK(sameNumber(a.mode, b.mode));
  }
  // Entry 0 is never loaded.
  FUZZ_CHECK(again.entry[0] == ks::PitchEntry{});
  // Saved once more, the file is the same.
  FUZZ_CHECK(ks::formatPrinterCodes(again) == saved);
  return 0;
}
