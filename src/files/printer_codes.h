#pragma once
// SETUP.PRT at start-up and after the printer driver settings, and the notice for a pitch
// the printer code table does not have.
#include "core/printer_codes.h"

namespace ks {

struct State;

// Start-up: loads SETUP.PRT from the current directory (error context 5 is in force).
void loadSettings(State& st);
// Saves the table to SETUP.PRT under error context 6, then the main menu with data screen.
void saveSettings(State& st);
// "CURRENT CPI SETTING UNAVAILABLE" in the right box, a pause, the right panel cleared.
void pitchUnavailableNotice(State& st);

}  // namespace ks
