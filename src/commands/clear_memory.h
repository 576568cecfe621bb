#pragma once
// Clear memory: an empty template in place of the one in memory.
#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

void clearMemoryCommand(Ui& ui, TemplateData& tpl);
// The notice, the template reset, the data screen redrawn; also the end of a store.
void clearingStep(Ui& ui, TemplateData& tpl);

}  // namespace ks
