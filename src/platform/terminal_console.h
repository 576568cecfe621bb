#pragma once
// The console on a real terminal: keys are read from standard input with poll() and decoded
// by the key decoder; the grid is drawn by the terminal output (terminal_output.h), the
// signals are noted by terminal_signals.h, jump to DOS runs the shell of shell_runner.h.
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console.h"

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
  Key waitKey() override;
  std::optional<Key> waitKeyFor(std::chrono::milliseconds limit) override;
  void bell() override;
  void pause(std::chrono::milliseconds length) override;
  std::optional<ShellFailure> runShell() override;
  void show() override { present(); }

  // Gives the terminal back as it was found. Safe to call more than once.
  void restore();
  // The rows of the screen as the terminal's character set shows them, trailing blanks cut,
  // up to the last row that is not blank; every row ends in a line feed.
  std::string screenText() const;

 private:
  using Clock = std::chrono::steady_clock;

  void present();
  void checkSignals();
  void updateSize();
  std::optional<Key> readKey(int timeoutMs);
  void takeInput();
  bool inputWaiting();
  [[noreturn]] void hangUp();

  bool active_ = false;
  bool utf8_ = true;
  // Closes the stream of /dev/tty that the console opened for itself; leaves stdout alone.
  struct CloseOwnStream {
    void operator()(FILE* f) const {
      if (f && f != stdout) std::fclose(f);
    }
  };
  std::unique_ptr<FILE, CloseOwnStream> out_;
  ::screen* term_ = nullptr;
  termios savedTermios_{};
  bool haveTermios_ = false;

  // The terminal output and the key decoder, whose headers are the platform's own.
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace ks
