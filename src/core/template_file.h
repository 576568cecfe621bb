#pragma once
// The template data file: 41 records, CR LF, the program name, the print size code and the
// two maxima, then the forty legends.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/template_data.h"

namespace ks {

// A template data file is about 500 bytes; a larger file is read only this far, so a huge
// or endless file costs bounded memory and simply fails the parse.
inline constexpr std::size_t kTemplateFileLimit = 1 << 20;

// The whole numbers a template data file may hold: any print size code of a small integer
// (one other than 0, 1 and 2 is shown and printed as 17 characters per inch) and the
// longest legends from 1 to 13, the widest the program has.
inline constexpr int kPrintSizeCodeLowest = -32768, kPrintSizeCodeHighest = 32767;
inline constexpr int kLegendMaxLowest = 1, kLegendMaxHighest = 13;

// The bytes of a template data file (41 records, CR LF) for a template.
std::string formatTemplateFile(const TemplateData& t);
// Reads a whole template data file; nothing when the bytes are not a complete template
// data file.
std::optional<TemplateData> parseTemplateFile(std::string_view bytes);

}  // namespace ks
