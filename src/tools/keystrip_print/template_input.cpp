#include "keystrip_print/template_input.h"

#include "core/template_file.h"
#include "keystrip_print/text_form.h"

namespace ks::tool {

Result<TemplateInput> readTemplateInput(std::string_view bytes, const std::string& name, bool textFormName) {
  if (!textFormName) {
    if (std::optional<TemplateData> data = parseTemplateFile(bytes)) return TemplateInput{keyTemplateOf(*data), data};
  }
  Result<KeyTemplate> text = readTextForm(bytes, name);
  if (!textFormName && (!text || *text == KeyTemplate{})) return Stop{name + ": not a template data file", kExitBadFile};
  if (!text) return text.stop();
  return TemplateInput{std::move(*text), std::nullopt};
}

DataTemplateResult dataOf(const TemplateInput& input, DataUse use) {
  if (input.data) return {input.data, ""};
  return dataTemplateOf(input.keys, use);
}

}  // namespace ks::tool
