// The code entries of the printer driver settings: any text converts to one byte per
// piece (every blank starts a new piece), or is refused as a whole.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "core/code_conversion.h"
#include "core/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto codes = ks::convertCodes(text);
  if (text.empty()) {
    FUZZ_CHECK(codes && codes->empty());
    return 0;
  }
  if (!codes) return 0;
  const std::size_t pieces = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1;
  FUZZ_CHECK(codes->size() == pieces);
  // Each code is the value of its piece, to within the rounding.
  std::size_t start = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    std::size_t blank = text.find(' ', start);
    std::string_view piece =
        text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    const double v = ks::parseLeadingNumber(piece);
    const int code = static_cast<unsigned char>((*codes)[i]);
    FUZZ_CHECK(v > code - 1.0 && v < code + 1.0);
    start = blank + 1;
  }
  return 0;
}
