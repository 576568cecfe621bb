/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they sit in the
 * namespace of the types they print; the table's printer builds on the entry's, which builds on
 * codesText.
 */
#pragma once
// Readable failure output: printer code tables with every string as its byte values, keys
// by what was typed.
#include <ostream>
#include <string>

#include "core/printer_codes.h"
#include "platform/key.h"

namespace ks {

inline std::string codesText(const std::string& s) {
  std::string out = "[";
  // Bytes 27 and 15 give "[27 15]"; the unsigned cast keeps bytes above 127 from showing as
  // negative numbers.
  for (char c : s) out += (out.size() > 1 ? " " : "") + std::to_string(static_cast<unsigned char>(c));
  return out + "]";
}

inline void PrintTo(const PitchEntry& e, std::ostream* os) {
  *os << "{start " << codesText(e.start) << " end " << codesText(e.end) << " reset " << codesText(e.reset) << " mode "
      << e.mode << "}";
}

inline void PrintTo(const PrinterCodes& t, std::ostream* os) {
  *os << "spacing " << t.lineSpacing;
  for (int e = 0; e <= 3; ++e) {
    *os << "\n  entry " << e << " ";
    PrintTo(t.entry[static_cast<std::size_t>(e)], os);
  }
}

inline void PrintTo(const Key& k, std::ostream* os) {
  // Space (32) and 127 fall through to the byte form, as they would be unreadable between quotes.
  if (k.extended()) {
    *os << "extended key " << static_cast<int>(k.scan);
  } else if (k.code > 32 && k.code < 127) {
    *os << "'" << static_cast<char>(k.code) << "'";
  } else {
    *os << "byte " << static_cast<int>(k.code);
  }
}

}  // namespace ks
