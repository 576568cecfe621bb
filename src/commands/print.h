#pragma once
// The print template command: the output device menu, the elite question where it is due
// and the template sent to the output.
#include "commands/recovery.h"
#include "core/printer_codes.h"
#include "core/template_data.h"
#include "platform/files.h"
#include "ui/ui.h"

namespace ks {

// `lastPitchEntry` is the printer code table entry of the last print of the run (0 before
// the first); the print sends that entry's reset string first and then becomes the last.
void printCommand(Ui& ui, Files& files, const TemplateData& tpl, const PrinterCodes& codes, int& lastPitchEntry,
                  Recovery& recovery);

// Writes every line of the printed template to `out`, each ended by CR LF, and closes it.
// The last pitch entry is set when the start string is reached, so a print cut short after
// it still has the next print begin with its reset string.
void sendTemplate(OutputChannel& out, const TemplateData& tpl, const PrinterCodes& codes, int& lastPitchEntry);

}  // namespace ks
