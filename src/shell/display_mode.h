#pragma once
// The display mode command and SETUP.MON.
#include "shell/state.h"

namespace ks {

void displayModeCommand(State& st);
// Saves the display mode to SETUP.MON, then the main menu with data screen.
void saveDisplayMode(State& st);

}  // namespace ks
