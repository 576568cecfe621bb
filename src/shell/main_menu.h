#pragma once
#include "shell/state.h"

namespace ks {

// Draws the menu box, the items and the prompt in rows 16 to 25.
void menuRedraw(State& st);
// The command number (0 to 10) for a key, or -1 for a key the menu ignores.
int commandForKey(const Key& k);
// The menu loop: never returns (quit and the error recovery end the program).
[[noreturn]] void menuLoop(State& st);

void quitCommand(State& st);
void jumpToDos(State& st);

}  // namespace ks
