#include "commands/program_name.h"

#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks {

void programNameCommand(Ui& ui, TemplateData& tpl) {
  commandOpening(ui, "*** NEW PROGRAM NAME ***", 8);
  clearLeftPanel(ui);
  rightBox(ui);
  highlightAt(ui, 19, 44, "OLD NAME: ");
  ui.scr().write(tpl.programName);
  highlightAt(ui, 21, 44, "NEW NAME:");
  writeAt(ui, 23, 44, "PRESS ");
  highlight(ui, "ESC ");
  ui.scr().write("TO KEEP OLD ENTRY");
  writeAt(ui, 24, 44, "OR ");
  highlight(ui, "RETURN ");
  ui.scr().write("TO ENTER NEW ENTRY");

  // The template data file ends a text at its next double quote, so a name holding one
  // would not come back from disk: the field refuses it.
  std::string name = lineEditor(ui, FieldPlace{21, 54, 22, 44, 24}, tpl.programName, "\"");
  normalColours(ui);
  tpl.programName = name;

  // Row 2 of the data screen, right after "PROGRAM NAME: ".
  blankAt(ui, 2, 16, 25);
  writeAt(ui, 2, 17, tpl.programName);
  clearRightPanel(ui);
}

}  // namespace ks
