#pragma once
// Whether the classic drawing's font has the template's characters. The drawing is set in
// one face and nothing else; where the system has no fonts at all, cairo draws in its own
// stroke font, which has ASCII and an empty box for every other character, so such a
// drawing is refused as the strip refuses a character no font has, not printed with boxes.
#include <optional>
#include <string>

#include "core/template_data.h"
#include "keystrip_print/result.h"

namespace ks::tool {

// Why the classic drawing of `t` cannot be drawn: the first character of the program name
// or a legend that the drawing's face lacks, named with its place ("F1 alone: ..."); or
// nothing. Throws a Stop when cairo fails to look the glyphs up.
std::optional<std::string> classicDrawingProblem(const TemplateData& t);

// Done when the classic drawing of `t` can be drawn; else the stop, "<inputName>: <why>",
// or cairo's failure.
Result<Done> classicCharactersDrawn(const TemplateData& t, const std::string& inputName);

}  // namespace ks::tool
