#pragma once
// The grid on the terminal: ncursesw draws the cells of the Screen that changed since the
// last update, in the terminal's colours and glyphs, and the notice that asks for a larger
// window while the terminal is smaller than 80 x 25.
#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace ks {

class TerminalOutput {
 public:
  // After curses has taken the terminal: the colours the terminal offers.
  void start(bool utf8);
  // Shows the screen: only the cells that changed, the cursor where the screen has it.
  void present(const Screen& screen);
  // Takes the window's size from the terminal on `fd`; the next update draws everything.
  void updateSize(int fd);
  // The cursor's state on the terminal is unknown (after the shell): set it again.
  void forgetCursor() { cursorVisible_ = -1; }
  // The window is smaller than the grid: nothing of it is shown, and keys are dropped.
  bool tooSmall() const { return tooSmall_; }

  // What gives the terminal its ordinary screen back (normal colours, the cursor shown, the
  // screen of the shell), as the terminal database has it, for the way out in a signal
  // handler; at most 256 bytes.
  static std::string leaveScreenBytes();

 private:
  void drawCell(int row, int col, const Cell& cell);
  int pairFor(int fg, int bg);

  bool utf8_ = true;
  bool colour_ = false;
  bool brightColours_ = false;  // the terminal has the eight bright colours
  std::array<short, 128> pairs_{};
  int nextPair_ = 1;

  // What the terminal shows now, so that only changed cells are drawn.
  std::array<Cell, Screen::Rows * Screen::Cols> shown_{};
  bool shownValid_ = false;
  std::uint64_t shownVersion_ = 0;
  int shownRow_ = 0, shownCol_ = 0;
  int cursorVisible_ = -1;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
};

}  // namespace ks
