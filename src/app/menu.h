#pragma once
// The main menu: its box and items, the key of each command, the loop.
#include "app/error_recovery.h"
#include "app/session.h"
#include "platform/key.h"

namespace ks {

// Draws the menu box, the items and the prompt in rows 16 to 25.
void menuRedraw(Ui& ui);
// The command number (0 to 10) for a key, or -1 for a key the menu ignores.
int commandForKey(const Key& k);
// The command the menu starts for a command number (0 to 10).
Operation menuCommand(int number);
// The menu loop: never returns (quit and the error recovery end the program).
[[noreturn]] void menuLoop(Session& s);

}  // namespace ks
