#include "keystrip_print/template_input.h"

#include "core/template_file.h"
#include "keystrip_print/text_form.h"
#include "keystrip_print/text_form_keys.h"

namespace ks::tool {

TemplateInputResult readTemplateInput(std::string_view bytes, const std::string& name, bool textFormName) {
  TemplateInputResult r;
  if (!textFormName) {
    if (std::optional<TemplateData> data = parseTemplateFile(bytes)) {
      r.input = TemplateInput{keyTemplateOf(*data), data};
      return r;
    }
  }
  TextFormResult text = readTextForm(bytes, name);
  // Bytes that are no data file and do not begin as TOML are some other file; bytes that
  // begin as TOML are a text form, and its error says where it goes wrong.
  const bool otherFile = text.keys ? *text.keys == KeyTemplate{} : !lookAtKeys(bytes).beginsAsToml;
  if (!textFormName && otherFile) {
    r.error = name + ": not a template data file";
    return r;
  }
  if (!text.keys) {
    r.error = text.error;
    return r;
  }
  r.input = TemplateInput{std::move(*text.keys), std::nullopt};
  return r;
}

DataTemplateResult dataOf(const TemplateInput& input, DataUse use) {
  if (input.data) return {input.data, ""};
  return dataTemplateOf(input.keys, use);
}

}  // namespace ks::tool
