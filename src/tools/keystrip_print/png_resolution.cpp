/*
 * Builds a pHYs chunk by hand and inserts it straight after the PNG's header, which puts it before
 * the image data as the format requires.
 */
#include "keystrip_print/png_resolution.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>

namespace ks::tool {

namespace {

void putBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

}  // namespace

std::string withResolution(std::string png, int dpi) {
  // The signature (8 bytes), then IHDR: length, type, 13 bytes of data, CRC.
  constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
  if (png.size() < kAfterHeader || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0)
    return png;
  // 300 dpi becomes 11811 pixels per metre.
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  std::string body = "pHYs";
  putBigEndian(body, perMetre);
  putBigEndian(body, perMetre);
  body += '\x01';  // the unit is the metre
  std::string chunk;
  // The length counts the data alone, two 4-byte numbers and the unit byte; the CRC covers the
  // type as well.
  putBigEndian(chunk, 9);
  chunk += body;
  putBigEndian(chunk, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  png.insert(kAfterHeader, chunk);
  return png;
}

}  // namespace ks::tool
