#pragma once
// The golden print streams under tests/core/golden/ and the settings they were made
// with (tests/core/make_goldens.py builds them from the same values).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/printer_codes.h"

namespace ks::test {

inline std::string goldenFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(KEYSTRIP_SOURCE_DIR) / "tests" / "core" / "golden" / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The bytes from `from` to `to`, both included, counting up or down.
inline std::string byteRange(int from, int to) {
  std::string s;
  for (int b = from;; b += from <= to ? 1 : -1) {
    s += static_cast<char>(b);
    if (b == to) break;
  }
  return s;
}

// The control strings of the goldens: between them every byte value, CR, LF, 0, 26 and
// the double quote included, and an empty string.
inline PrinterCodes goldenCodes(double spacing) {
  PrinterCodes c;
  c.lineSpacing = spacing;
  c.entry[1] = {byteRange(0, 127), byteRange(128, 255), "\x1b@\r\n", 1};
  c.entry[2] = {byteRange(255, 0), std::string("\x0c\x00\x1a\"", 4), "", 3};
  c.entry[3] = {
      "\x1bg\x1b"
      "A\x01",
      "", byteRange(0, 255), 4};
  return c;
}

}  // namespace ks::test
