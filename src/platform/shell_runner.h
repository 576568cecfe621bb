#pragma once
// Jump to DOS: the command interpreter runs on the terminal as the user's own shell would,
// and the program waits until it is left.
#include <string>

namespace ks {

// Runs `shell` interactively, without arguments, and waits for it to end. The terminal must
// already be in its ordinary state. Ctrl-C and Ctrl-\ in the shell do not end the program;
// an end signal meanwhile is kept pending for the program to act on afterwards. Returns
// false, with the reason in `why`, when the shell could not be started.
bool runInteractiveShell(const std::string& shell, std::string& why);

}  // namespace ks
