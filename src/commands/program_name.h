#pragma once
// The program name command: a new name for the template in memory.
#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

void programNameCommand(Ui& ui, TemplateData& tpl);

}  // namespace ks
