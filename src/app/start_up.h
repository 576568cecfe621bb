#pragma once
// From launch to the first main menu.
#include <string_view>

#include "app/session.h"
#include "ui/ui.h"

namespace ks {

// How long the title screen waits for a key.
inline constexpr int kTitleWaitMs = 3000;

// Everything from launch to the first main menu: settings files, frames, title screen,
// an empty template.
void startUp(Session& s);
// Loads SETUP.PRT (from the first of its places that has it) into the printer code table.
void loadSettings(Session& s);
// Reads SETUP.MON into the display mode.
void loadDisplayMode(Session& s);
// The display mode a number of SETUP.MON stands for: ANSI graphics for a number that
// rounds to 2, plain for any other.
DisplayMode displayModeOf(double setting);
void showTitleScreen(Ui& ui, bool manualPageInstalled);
// The whole program: start-up, then the menu loop. Ends only by EndProgram.
[[noreturn]] void runProgram(Session& s);

}  // namespace ks
