#pragma once
#include "shell/state.h"

namespace ks {

// How long the title screen waits for a key.
inline constexpr int kTitleWaitMs = 3000;

// Everything from launch to the first main menu: settings files, frames, title screen,
// an empty template.
void startUp(State& st);
// Reads SETUP.MON into the display mode (error context 5 is in force).
void loadDisplayMode(State& st);
void showTitleScreen(State& st);
// The whole program: start-up, then the menu loop. Ends only by EndProgram.
[[noreturn]] void runProgram(State& st);

}  // namespace ks
