#pragma once
// Jump to DOS: the command interpreter, then the data screen drawn again.
#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

void jumpToDos(Ui& ui, const TemplateData& tpl);

}  // namespace ks
