#pragma once
// The grid on the terminal: the cells of the Screen that changed since the last update are
// written straight to the terminal (the cell painter's bytes: a colour only where it changes),
// in the terminal's colours and glyphs, and the notice that asks for a larger window while
// the terminal is smaller than 80 x 25. ncurses keeps the terminal's modes (the alternate
// screen, the keypad, the way back to the shell).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "platform/terminal_cells.h"

namespace ks {

class TerminalOutput {
 public:
  TerminalOutput() = default;
  // The cell painter holds on to the capabilities and glyphs kept here.
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // After curses has taken the terminal on `fd`: its capabilities and glyphs.
  void start(bool utf8, int fd);
  // Shows the screen: only the cells that changed, the cursor where the screen has it.
  void present(const Screen& screen);
  // Takes the window's size from the terminal; the next update draws everything.
  void updateSize();
  // Before curses gives the terminal back: the normal attributes and the cursor shown.
  void leave();
  // After the shell: curses has its modes back on the terminal, whose state is unknown; the
  // next update draws everything.
  void resume();
  // The window is smaller than the grid: nothing of it is shown, and keys are dropped.
  bool tooSmall() const { return tooSmall_; }

  // What gives the terminal its ordinary screen back (normal colours, the cursor shown, the
  // screen of the shell), as the terminal database has it, for the way out in a signal
  // handler; at most 256 bytes.
  static std::string leaveScreenBytes();

 private:
  void send(const std::string& bytes);

  int fd_ = -1;
  TerminalCaps caps_;
  std::array<Glyph, 256> glyphs_;
  std::unique_ptr<CellPainter> painter_;

  bool shownValid_ = false;
  std::uint64_t shownVersion_ = 0;
  int shownRow_ = 0, shownCol_ = 0;
  int cursorVisible_ = -1;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
};

}  // namespace ks
