#pragma once
// The printed template: control strings, the cutting instructions and the framed drawing
// with the legends, the program name and the key explanation, line by line.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/printer_codes.h"
#include "core/template_data.h"
#include "core/text.h"

namespace ks {

// What a line of the printed stream is, for the ones that show it other than as bytes
// (the text preview and the PDF).
enum class LineRole {
  ResetString,  // the reset string of the previous print
  Heading,      // the cutting instructions, at the printer's ordinary pitch and spacing
  HeadingGap,   // the six empty lines after it, at 1/6 inch
  StartString,  // the start string of this print
  Body,         // a line of the drawing (also its empty and spacing lines), fine spacing
  EndString,    // the end string of this print
};

struct PrintedLine {
  LineRole role;
  std::string bytes;     // without the CR LF that ends every line
  bool spacing = false;  // an extra empty line written only at line spacing 72
  bool operator==(const PrintedLine&) const = default;
};

// The text of the cutting instructions, the first line after the reset string.
inline constexpr std::string_view kHeadingText = "Cut out along outside dotted line and cut out middle.";

// Every line of the printed template, in order, its legends and program name centred in
// their cells. Spacing lines are in the list only when the line spacing setting is
// exactly 72, so every line listed is a line of the stream. `previousPitchEntry` is the
// entry of the last print of the run (0 before the first), whose reset string comes first.
std::vector<PrintedLine> renderLines(const TemplateData& tpl, const PrinterCodes& codes, int previousPitchEntry);
// The bytes of the whole stream: every line followed by CR LF.
std::string streamBytes(const std::vector<PrintedLine>& lines);

// Whether at least one of the 40 legends is not the empty text (blanks count).
bool legendPresent(const TemplateData& tpl);

}  // namespace ks
