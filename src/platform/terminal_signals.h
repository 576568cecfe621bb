#pragma once
// The signals the terminal backend handles: the end signals (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT; the pending one is in platform/end_signal.h) and SIGWINCH, the window's change of
// size. The handlers only note what came; the waits of the program act on it.
//
// A second end signal that comes while the program has not got back to a wait (a write to a
// printer that blocks, say) puts the terminal back right in the handler, with only what is
// safe there, and ends the program.
#include <termios.h>

#include <string_view>

namespace ks::terminal_signals {

// Installs the handlers. `shellSettings`: the terminal settings to put back on the way out
// in the handler (null when unknown); `leaveScreen`: the bytes that give the terminal its
// ordinary screen back, written to `outFd` then. Clears any pending end signal.
void install(const termios* shellSettings, int outFd, std::string_view leaveScreen);
// Puts back the handlers that were there before install.
void remove();

// True once after the window has changed size.
bool takeResize();

// While the shell of jump to DOS owns the terminal an end signal is only noted: the program
// ends when the shell is left.
void setInShell(bool inShell);

}  // namespace ks::terminal_signals
