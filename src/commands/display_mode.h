#pragma once
// The display mode command and SETUP.MON.
#include "commands/recovery.h"
#include "core/template_data.h"
#include "platform/files.h"
#include "ui/ui.h"

namespace ks {

void displayModeCommand(Ui& ui, Files& files, const TemplateData& tpl, Recovery& recovery);
// Saves the display mode to SETUP.MON, then the main menu with data screen.
void saveDisplayMode(Ui& ui, Files& files, const TemplateData& tpl, Recovery& recovery);

}  // namespace ks
