#include "platform/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/end_signal.h"
#include "platform/flow.h"

namespace ks::terminal_signals {

namespace {

volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gInShell = 0;

// What the handler needs to put the terminal back without the program's help.
termios gShellSettings;
bool gHaveShellSettings = false;
int gOutFd = -1;
char gLeaveScreen[256];
std::size_t gLeaveScreenLen = 0;

void onEndSignal(int sig) {
  if (gEndSignal && !gInShell) {
    if (gHaveShellSettings) tcsetattr(STDIN_FILENO, TCSANOW, &gShellSettings);
    if (gOutFd >= 0 && gLeaveScreenLen > 0) {
      ssize_t ignored = write(gOutFd, gLeaveScreen, gLeaveScreenLen);
      (void)ignored;
    }
    _exit(exitStatusAfterSignal(sig));
  }
  gEndSignal = sig;
}

void onResize(int) { gResized = 1; }

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction gOldEnd[4];
struct sigaction gOldWinch;

}  // namespace

void install(const termios* shellSettings, int outFd, std::string_view leaveScreen) {
  gHaveShellSettings = shellSettings != nullptr;
  if (shellSettings) gShellSettings = *shellSettings;
  gOutFd = outFd;
  // Only what fits whole: a part of an escape sequence would leave the terminal worse off.
  gLeaveScreenLen = leaveScreen.size() <= sizeof gLeaveScreen ? leaveScreen.size() : 0;
  std::memcpy(gLeaveScreen, leaveScreen.data(), gLeaveScreenLen);
  gEndSignal = 0;

  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocking call (a printer that does not take its bytes) gives up, so the
  // program gets to restore the terminal.
  sa.sa_handler = onEndSignal;
  for (int i = 0; i < 4; ++i) sigaction(kEndSignals[i], &sa, &gOldEnd[i]);
  sa.sa_handler = onResize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &gOldWinch);
}

void remove() {
  for (int i = 0; i < 4; ++i) sigaction(kEndSignals[i], &gOldEnd[i], nullptr);
  sigaction(SIGWINCH, &gOldWinch, nullptr);
}

bool takeResize() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

void setInShell(bool inShell) { gInShell = inShell ? 1 : 0; }

}  // namespace ks::terminal_signals
