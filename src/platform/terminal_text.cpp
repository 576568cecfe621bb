/*
 * Turns screen cells into plain text: each row is cut after its last non-blank cell while it is
 * still one byte per column, then converted to UTF-8 as a whole or byte by byte through the
 * look-alike tables.
 */
#include "platform/terminal_text.h"

#include <vector>

#include "core/cp437.h"

namespace ks {

namespace {

constexpr char kLowLookalike[33] = " oo*****#o#*****><|!PS_|^v><L-^v";
constexpr char kHighLookalike[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";

bool blank(std::uint8_t b) { return b == ' ' || b == 0 || b == 255; }

}  // namespace

char asciiLookalike(std::uint8_t b) {
  if (b < 32) return kLowLookalike[b];
  if (b == 127) return '^';
  if (b < 127) return static_cast<char>(b);
  // Only 128 to 255 get here, so the index runs from 0 to 127; byte 179 reads entry 51.
  return kHighLookalike[b - 128];
}

std::string screenAsText(const Screen& screen, bool utf8) {
  std::vector<std::string> rows;
  std::size_t used = 0;
  for (int r = 1; r <= Screen::Rows; ++r) {
    int last = 0;
    for (int c = 1; c <= Screen::Cols; ++c)
      if (!blank(screen.at(r, c).ch)) last = c;
    std::string row;
    for (int c = 1; c <= last; ++c) row += static_cast<char>(screen.at(r, c).ch);
    if (utf8) {
      row = utf8Of(row);
    } else {
      for (char& ch : row) ch = asciiLookalike(static_cast<std::uint8_t>(ch));
    }
    // Blank rows above a filled one stay as bare line feeds; an all-blank screen leaves this at 0
    // and gives an empty string.
    if (last > 0) used = static_cast<std::size_t>(r);
    rows.push_back(std::move(row));
  }
  std::string out;
  for (std::size_t i = 0; i < used; ++i) out += rows[i] + "\n";
  return out;
}

}  // namespace ks
