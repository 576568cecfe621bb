#pragma once
// Jump to DOS: the command interpreter runs on the terminal as the user's own shell would,
// and the program waits until it is left.
#include <optional>
#include <string>

#include "platform/console.h"

namespace ks {

// Runs `shell` interactively, without arguments, and waits for it to end. The terminal must
// already be in its ordinary state. Ctrl-C and Ctrl-\ in the shell do not end the program;
// an end signal meanwhile is kept pending for the program to act on afterwards. Returns
// nothing when the shell ran, else the step that failed and its errno value.
std::optional<ShellFailure> runInteractiveShell(const std::string& shell);

}  // namespace ks
