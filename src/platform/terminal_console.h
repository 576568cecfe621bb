#pragma once
// The console on a real terminal: ncursesw draws the grid, keys are read from standard input
// with poll() and decoded by the key decoder.
#include <termios.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"

struct screen;  // the curses screen

namespace ks {

// The terminal cannot be used (no TERM, a type the terminal database does not know, ...).
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalConsole : public Console {
 public:
  // Takes over the terminal on standard input. Throws TerminalUnavailable with a message.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Keys are read only while the whole grid can be seen: in a window smaller than 80 x 25
  // a notice asks for a larger one, and what is typed meanwhile is dropped.
  std::optional<Key> pollKey() override;
  Key waitKey() override;
  std::optional<Key> waitKeyFor(std::chrono::milliseconds limit) override;
  void bell() override;
  void pause(int counts) override;
  bool runShell(std::string& why) override;
  void show() override { present(); }

  // Gives the terminal back as it was found. Safe to call more than once.
  void restore();
  // The rows of the screen as the terminal's character set shows them, trailing blanks cut,
  // up to the last row that is not blank; every row ends in a line feed.
  std::string screenText() const;

 private:
  using Clock = std::chrono::steady_clock;

  void present();
  void drawCell(int row, int col, const Cell& cell);
  int pairFor(int fg, int bg);
  void checkSignals();
  void updateSize();
  std::optional<Key> readKey(int timeoutMs);
  void takeInput();
  [[noreturn]] void hangUp();

  bool active_ = false;
  bool utf8_ = true;
  FILE* out_ = nullptr;
  bool ownOut_ = false;
  ::screen* term_ = nullptr;
  termios savedTermios_{};
  bool haveTermios_ = false;

  bool colour_ = false;
  bool brightColours_ = false;  // the terminal has the eight bright colours
  bool normalIsDefault_ = false;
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

  KeyDecoder decoder_;
  Clock::time_point lastByte_{};
};

}  // namespace ks
