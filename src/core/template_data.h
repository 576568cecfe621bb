#pragma once
// The one template the program works on: forty legends, the program name, the print size
// and the two legend length limits that go with it.
#include <array>
#include <string>
#include <string_view>

#include "core/print_size.h"

namespace ks {

struct TemplateData {
  // Legend index = key number (1..10) + 10 x shift state (0 alone, 1 Ctrl, 2 Shift, 3 Alt);
  // element 0 is unused.
  std::array<std::string, 41> legend{};
  std::string programName;
  // 0 = 17, 1 = 20, 2 = 15 characters per inch; the data screen shows it as
  // printSizeOf(printSizeCode).text.
  int printSizeCode = 0;
  int oddMax = 11;  // longest legend for F1, F3, F5, F7, F9
  int evenMax = 7;  // longest legend for F2, F4, F6, F8, F10
  bool operator==(const TemplateData&) const = default;
};

inline constexpr int kLegends = 40;

// What the four legends of a key mean, as every printed template says it.
inline constexpr std::array<std::string_view, 4> kExplanationLines = {
    "1st line = Function Key",
    "2nd line = Ctrl-Function Key",
    "3rd line = Shift-Function Key",
    "4th line = Alt-Function Key",
};

// An empty template: no legends, a name of 20 blanks, 17 characters per inch.
void templateReset(TemplateData& t);
// The longest legend allowed at legend index i.
int legendMax(const TemplateData& t, int i);
// Puts the template at a print size: its code and the standard maxima of that size (an
// unknown code gets the 17's maxima).
void setPrintSize(TemplateData& t, int code);
// Cuts every legend longer than its maximum to that maximum.
void cutLegendsToMaxima(TemplateData& t);
// The printer code table entry that prints a template of this print size code (entry 1
// for an unknown code, never outside the table).
int pitchEntryOf(int code);

}  // namespace ks
