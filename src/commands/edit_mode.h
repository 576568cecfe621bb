#pragma once
// Edit mode: walking a highlight over the forty cells of the data screen with the cursor
// keys and retyping the selected legend.
#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

void editMode(Ui& ui, TemplateData& tpl);

}  // namespace ks
