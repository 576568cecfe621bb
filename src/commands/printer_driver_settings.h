#pragma once
// The printer driver settings command: rebuilds the printer code table from the user's
// answers (line spacing, then the codes of each pitch) and saves it to SETUP.PRT.
#include "commands/recovery.h"
#include "core/printer_codes.h"
#include "core/template_data.h"
#include "platform/files.h"
#include "ui/ui.h"

namespace ks {

// Ends in the save of the settings and the main menu with data screen; the only way out
// before that is N at its confirmation.
void printerDriverSettings(Ui& ui, Files& files, PrinterCodes& codes, const TemplateData& tpl, Recovery& recovery);
// Saves the table to SETUP.PRT, then the main menu with data screen (the data screen
// drawn again).
void saveSettings(Ui& ui, Files& files, const PrinterCodes& codes, const TemplateData& tpl, Recovery& recovery);

}  // namespace ks
