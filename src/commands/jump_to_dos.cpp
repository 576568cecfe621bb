#include "commands/jump_to_dos.h"

#include <cstring>
#include <string>

#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

namespace {

// Why the command interpreter did not start, in the one short line the box has room for:
// the reason first.
std::string shellFailureText(const ShellFailure& failure) {
  if (failure.step == ShellFailure::Step::Prepare)
    return std::string("CANNOT START IT: ") + std::strerror(failure.error);
  return std::string(std::strerror(failure.error)) + ": " + failure.shell;
}

}  // namespace

void jumpToDos(Ui& ui, const TemplateData& tpl) {
  normalColours(ui);
  ui.scr().clear();
  const std::optional<ShellFailure> failure = ui.con.runShell();
  ui.scr().clear();
  drawDataScreen(ui, tpl);
  if (failure) {
    const std::string why = shellFailureText(*failure);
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
