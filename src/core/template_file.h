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

// The bytes of a template data file (41 records, CR LF) for a template.
std::string formatTemplateFile(const TemplateData& t);
// Reads a whole template data file; nothing when the bytes are not a complete template
// data file.
std::optional<TemplateData> parseTemplateFile(std::string_view bytes);

}  // namespace ks
