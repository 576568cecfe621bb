#pragma once
// The three print sizes, in one table: what the data screen shows for each, the longest
// legends it takes, the widths of the printed drawing and the printer code table entry
// that prints it. A template's print size code is 0 (17 characters per inch), 1 (20) or 2
// (15); any other code can only come from a data file and is taken as 17 wherever the
// size is shown or printed, while the code itself is kept.
#include <array>
#include <string_view>

namespace ks {

// The widths of the printed drawing, in columns of the print size. The frame is about
// 2.7 inches wide at every pitch.
struct DrawingGeometry {
  int leftCell;     // the odd keys' legends, from column 12
  int window;       // between the window's bars
  int rightCell;    // the even keys' legends, up to the outer right bar
  int explanation;  // blanks before the key explanation texts
  constexpr int inner() const { return leftCell + 1 + window + 1 + rightCell; }
};

// The pitch a printer of the ESC/P family really prints a size at, as a fraction:
// `characters` columns in `inches` inches. "17 characters per inch" is condensed pica,
// 120/7; 15 and 20 are what they say.
struct TruePitch {
  int characters;
  int inches;
  constexpr double perInch() const { return static_cast<double>(characters) / inches; }
};

struct PrintSize {
  int code;
  int charsPerInch;       // the nominal pitch, as the screens and messages name it
  TruePitch pitch;        // the pitch on paper
  std::string_view text;  // as the data screen shows it after "PRINT SIZE: "
  int oddMax;             // longest legend for F1, F3, F5, F7, F9
  int evenMax;            // longest legend for F2, F4, F6, F8, F10
  int pitchEntry;         // the printer code table entry that prints it
  int screenBlanks;       // blanks the data screen writes after each legend
  DrawingGeometry geometry;
};

// Indexed by print size code.
inline constexpr std::array<PrintSize, 3> kPrintSizes = {{
    {0, 17, {120, 7}, "17 CHARS./INCH", 11, 7, 1, 2, {11, 24, 7, 13}},
    {1, 20, {20, 1}, "20 CHARS./INCH", 13, 8, 2, 0, {13, 29, 8, 15}},
    {2, 15, {15, 1}, "15 CHARS./INCH", 10, 6, 3, 3, {10, 21, 6, 15}},
}};

// The code of the size a file's code is shown and printed as: the code itself, or 0.
constexpr int effectivePrintSize(int code) { return code >= 0 && code <= 2 ? code : 0; }
constexpr bool knownPrintSize(int code) { return code >= 0 && code <= 2; }
// The table row a code is shown and printed with (17 for an unknown code).
constexpr const PrintSize& printSizeOf(int code) {
  return kPrintSizes[static_cast<std::size_t>(effectivePrintSize(code))];
}

}  // namespace ks
