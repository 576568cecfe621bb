#pragma once
// The printer driver settings command: rebuilds the printer code table from the user's
// answers (line spacing, then the codes of each pitch) and saves it to SETUP.PRT.
#include "shell/state.h"

namespace ks {

// Ends in the save of the settings and the main menu with data screen; the only way out
// before that is N at its confirmation.
void printerDriverSettings(State& st);

}  // namespace ks
