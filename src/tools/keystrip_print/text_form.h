#pragma once
// The text form of a template: TOML, for people and scripts, read and written through
// toml++. It holds the program name, the classic drawing's print size (and what a data
// file keeps beside it: a print size code of its own and its maxima, print-size-code,
// longest-odd and longest-even, where they differ from the size's), and for Esc and F1 to
// F12 the four legends (alone, ctrl, shift, alt) and a background colour, each optional:
//
//   program = "Midnight Files"
//   print-size = 17
//   [F1]
//   alone = "Help"
//   background = "#ffe0e0"
#include <optional>
#include <string>
#include <string_view>

#include "core/key_template.h"
#include "keystrip_print/result.h"

namespace ks::tool {

// A text form is told by its name's extension, ".toml" in any letter case.
bool isTextFormName(std::string_view name);

// Reads a text form; `name` is the file's name for the refusal, "NAME:LINE:COLUMN: what is
// wrong".
Result<KeyTemplate> readTextForm(std::string_view bytes, const std::string& name);

// Why a legend of the text form cannot be drawn, or nothing: a control character.
std::optional<std::string> undrawableLegend(const std::string& utf8);

// The text form of a template: every given legend, in the order of the keys and their
// states; nothing for an empty key.
std::string textFormOf(const KeyTemplate& k);

}  // namespace ks::tool
