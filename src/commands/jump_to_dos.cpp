#include "commands/jump_to_dos.h"

#include <string>

#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

void jumpToDos(Ui& ui, const TemplateData& tpl) {
  normalColours(ui);
  ui.scr().clear();
  std::string why;
  bool ran = ui.con.runShell(why);
  ui.scr().clear();
  drawDataScreen(ui, tpl);
  if (!ran) {
    // The template is still here; say what happened and go back to the menu.
    leftBox(ui);
    writeAt(ui, 19, 4, "THE COMMAND INTERPRETER COULD NOT");
    writeAt(ui, 20, 4, "BE STARTED:");
    writeAt(ui, 21, 4, why.substr(0, 36));
    writeAt(ui, 23, 4, "PRESS ANY KEY TO GO ON");
    keyWait(ui);
    clearLowerArea(ui);
  }
}

}  // namespace ks
