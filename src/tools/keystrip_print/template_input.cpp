#include "keystrip_print/template_input.h"

#include "core/template_file.h"
#include "keystrip_print/text_form.h"
#include "keystrip_print/text_form_keys.h"

namespace ks::tool {

Result<TemplateInput> readTemplateInput(std::string_view bytes, const std::string& name, bool textFormName) {
  if (!textFormName) {
    if (std::optional<TemplateData> data = parseTemplateFile(bytes)) return TemplateInput{keyTemplateOf(*data), data};
  }
  Result<KeyTemplate> text = readTextForm(bytes, name);
  // Bytes that are no data file and do not begin as TOML are some other file; bytes that
  // begin as TOML are a text form, and its error says where it goes wrong.
  const bool otherFile = text ? *text == KeyTemplate{} : !lookAtKeys(bytes).beginsAsToml;
  if (!textFormName && otherFile) return Stop{name + ": not a template data file", kExitBadFile};
  if (!text) return text.stop();
  return TemplateInput{std::move(*text), std::nullopt};
}

DataTemplateResult dataOf(const TemplateInput& input, DataUse use) {
  if (input.data) return {input.data, ""};
  return dataTemplateOf(input.keys, use);
}

}  // namespace ks::tool
