#include "shell/display_mode.h"

namespace ks {

void displayModeCommand(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

// Saves the display mode to SETUP.MON, then the main menu with data screen.
void saveDisplayMode(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
