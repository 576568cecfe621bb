#include "platform/terminal_console.h"

#include <curses.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/cp437.h"

namespace ks {

TerminalConsole::TerminalConsole() {
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  start_color();
  curs_set(0);
  active_ = true;
}

TerminalConsole::~TerminalConsole() { restore(); }

void TerminalConsole::restore() {
  if (!active_) return;
  endwin();
  active_ = false;
}

void TerminalConsole::present() {
  for (int r = 1; r <= Screen::Rows; ++r) {
    for (int c = 1; c <= Screen::Cols; ++c) {
      const Cell& cell = screen_.at(r, c);
      std::string g = cp437ToUtf8(cell.ch);
      mvaddstr(r - 1, c - 1, g.c_str());
    }
  }
  refresh();
}

std::optional<Key> TerminalConsole::readKey(int timeoutMs) {
  present();
  timeout(timeoutMs);
  int ch = getch();
  if (ch == ERR) return std::nullopt;
  switch (ch) {
    case KEY_UP: return kUp;
    case KEY_DOWN: return kDown;
    case KEY_LEFT: return kLeft;
    case KEY_RIGHT: return kRight;
    case KEY_BACKSPACE: case 127: return kBackspace;
    case '\n': return kEnter;
  }
  if (ch >= KEY_F(1) && ch <= KEY_F(10)) return fkey(ch - KEY_F(0));
  if (ch > 0 && ch < 256) return Key::ch(static_cast<std::uint8_t>(ch));
  return std::nullopt;
}

std::optional<Key> TerminalConsole::pollKey() { return readKey(0); }

Key TerminalConsole::waitKey() {
  for (;;)
    if (auto k = readKey(-1)) return *k;
}

std::optional<Key> TerminalConsole::waitKeyFor(std::chrono::milliseconds limit) {
  return readKey(static_cast<int>(limit.count()));
}

void TerminalConsole::bell() { beep(); }

void TerminalConsole::pause(int counts) {
  present();
  napms(counts);
}

bool TerminalConsole::runShell(std::string& why) {
  def_prog_mode();
  endwin();
  const char* shell = std::getenv("SHELL");
  int rc = std::system(shell && *shell ? shell : "/bin/sh");
  reset_prog_mode();
  refresh();
  if (rc == -1) {
    why = "could not start";
    return false;
  }
  return true;
}

}  // namespace ks
