#pragma once
// The template keystrip-print is given, in either form: a stored data file or a text form.
// Read once; each output takes what it needs: the text form and the strip all of it, the
// classic drawing and the data file only a template that fits them.
#include <optional>
#include <string>
#include <string_view>

#include "core/key_template.h"
#include "core/template_data.h"
#include "keystrip_print/result.h"

namespace ks::tool {

struct TemplateInput {
  KeyTemplate keys;
  std::optional<TemplateData> data;  // the data file as it was read, when it was one
};

// A name ending in ".toml" is a text form; any other is a data file, or a text form when
// it is not a data file but reads as TOML with something in it (a text form on standard
// input), or begins as TOML and fails as a text form (then its error is the text form's).
Result<TemplateInput> readTemplateInput(std::string_view bytes, const std::string& name, bool textFormName);

// The template as the program's data for the classic drawing or the data file: the data
// file as read, or the text form when it fits (else the refusal, naming the key).
DataTemplateResult dataOf(const TemplateInput& input, DataUse use);

}  // namespace ks::tool
