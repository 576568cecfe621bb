#pragma once
#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

// Draws rows 1 to 16 from the template data: frame, program name, print size, the column
// headings, the key labels and all forty legends.
void drawDataScreen(Ui& ui, const TemplateData& t);

}  // namespace ks
