/*
 * Resets the template before the data screen is drawn, because the drawing reads the template and
 * would otherwise show the old one.
 */
#include "commands/clear_memory.h"

#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

void clearMemoryCommand(Ui& ui, TemplateData& tpl) {
  commandOpening(ui, "*** CLEAR MEMORY ***", 10);
  clearingStep(ui, tpl);
}

void clearingStep(Ui& ui, TemplateData& tpl) {
  clearLeftPanel(ui);
  rightBox(ui);
  highlightAt(ui, 21, 44, "CLEARING...");
  templateReset(tpl);
  drawDataScreen(ui, tpl);
  clearRightPanel(ui);
}

}  // namespace ks
