/*
 * Ends the program by throwing EndProgram, so quitCommand never returns normally.
 */
#include "commands/quit.h"

#include "platform/flow.h"
#include "ui/kit.h"

namespace ks {

void quitCommand(Ui& ui) {
  commandOpening(ui, "*** QUIT PROGRAM ***", 11);
  normalColours(ui);
  ui.scr().clear();
  throw EndProgram{kExitQuit, false};
}

}  // namespace ks
