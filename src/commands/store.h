#pragma once
// Store: the template in memory written to a template data file, then the offer to clear
// the memory.
#include <string>

#include "commands/recovery.h"
#include "core/template_data.h"
#include "platform/files.h"
#include "ui/ui.h"

namespace ks {

void storeCommand(Ui& ui, Files& files, TemplateData& tpl, Recovery& recovery);
// From the progress message on, with the full file name asked for; the error
// recovery goes on here with a file name asked again.
void storeFromProgress(Ui& ui, Files& files, TemplateData& tpl, Recovery& recovery, const std::string& fullName);

}  // namespace ks
