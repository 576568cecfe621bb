#pragma once
// The print size selection: 15, 17 or 20 characters per inch. A real change cuts every
// legend to the new maxima and redraws the data screen; a pitch that the printer code
// table marks unavailable is refused.
#include "core/printer_codes.h"
#include "core/template_data.h"
#include "ui/ui.h"

namespace ks {

void printSizeSelection(Ui& ui, TemplateData& tpl, const PrinterCodes& codes);

}  // namespace ks
