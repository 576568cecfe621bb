#pragma once
// Quit: after its confirmation the screen is cleared and the program ends with status 0.
#include "ui/ui.h"

namespace ks {

void quitCommand(Ui& ui);

}  // namespace ks
