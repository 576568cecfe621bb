#include "platform/terminal_console.h"

#include "platform/curses_api.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "core/shown_name.h"
#include "platform/end_signal.h"
#include "platform/flow.h"
#include "platform/key_decoder.h"
#include "platform/shell_runner.h"
#include "platform/terminal_output.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_text.h"

namespace ks {

namespace {

// Bracketed paste: the terminal marks pasted text with ESC [200~ and ESC [201~, so that a
// paste reaches a field as one input instead of one key per character. Terminals that do
// not know the mode ignore it.
constexpr const char* kPasteMarksOn = "\033[?2004h";
constexpr const char* kPasteMarksOff = "\033[?2004l";

void sendMode(FILE* out, const char* mode) {
  std::fflush(out);
  std::fputs(mode, out);
  std::fflush(out);
}

// Milliseconds left until t, rounded up, so a wait never spins through its last
// fraction of a millisecond.
int msUntil(std::chrono::steady_clock::time_point t) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// Takes the character set of the user's locale, the terminal's encoding, and tells whether
// it is UTF-8. Nothing else comes from the locale: numbers are read and written with a
// point in every locale, and the messages stay as written.
bool enterUserLocale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

struct TerminalConsole::Parts {
  explicit Parts(bool utf8) : decoder(utf8) {}
  TerminalOutput output;
  KeyDecoder decoder;
};

TerminalConsole::TerminalConsole() : utf8_(enterUserLocale()), parts_(std::make_unique<Parts>(utf8_)) {
  const char* term = std::getenv("TERM");
  if (!term || !*term) throw TerminalUnavailable("TERM is not set, so the terminal type is unknown");

  haveTermios_ = tcgetattr(STDIN_FILENO, &savedTermios_) == 0;
  if (isatty(STDOUT_FILENO)) {
    out_.reset(stdout);
  } else {
    // Standard output goes elsewhere; the screen still belongs on the terminal.
    out_.reset(std::fopen("/dev/tty", "w"));
    if (!out_) throw TerminalUnavailable("cannot open the terminal for output");
  }
  // Look the type up first: a failed newterm leaves memory behind, setupterm does not.
  int lookup = 0;
  if (setupterm(term, fileno(out_.get()), &lookup) != OK) {
    throw TerminalUnavailable("the terminal type '" + shownName(term) +
                              "' (TERM) is not known to the terminal database");
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool canPlaceCursor = cup && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!canPlaceCursor) {
    throw TerminalUnavailable("the terminal type '" + shownName(term) +
                              "' (TERM) cannot place the cursor, which a full-screen program needs");
  }
  term_ = newterm(term, out_.get(), stdin);
  if (!term_) {
    throw TerminalUnavailable("cannot set up the terminal of type '" + shownName(term) + "'");
  }
  set_term(term_);
  active_ = true;

  // Raw: Ctrl-C, Ctrl-S and Ctrl-Z arrive as keys; nothing typed is echoed.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  parts_->output.start(utf8_);
  sendMode(out_.get(), kPasteMarksOn);
  terminal_signals::install(haveTermios_ ? &savedTermios_ : nullptr, fileno(out_.get()),
                            TerminalOutput::leaveScreenBytes() + kPasteMarksOff);
  updateSize();
}

TerminalConsole::~TerminalConsole() {
  restore();
  if (term_) delscreen(term_);
  // out_ is closed after this, once curses has let go of it.
}

void TerminalConsole::restore() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
  sendMode(out_.get(), kPasteMarksOff);
  // The terminal settings exactly as they were found.
  if (haveTermios_) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios_);
  terminal_signals::remove();
}

void TerminalConsole::present() {
  if (active_) parts_->output.present(screen_);
}

void TerminalConsole::updateSize() { parts_->output.updateSize(fileno(out_.get())); }

void TerminalConsole::checkSignals() {
  if (gEndSignal) {
    const int sig = gEndSignal;
    restore();
    throw EndProgram{exitStatusAfterSignal(sig), false};
  }
  if (terminal_signals::takeResize()) {
    updateSize();
    present();
  }
}

void TerminalConsole::hangUp() {
  // The terminal has gone: nothing more can be typed.
  restore();
  throw EndProgram{exitStatusAfterSignal(SIGHUP), false};
}

void TerminalConsole::takeInput() {
  char buf[256];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) hangUp();
  // While the grid cannot be seen, what is typed is dropped.
  if (!parts_->output.tooSmall())
    parts_->decoder.feed(std::string_view(buf, static_cast<std::size_t>(n)), Clock::now());
}

bool TerminalConsole::inputWaiting() {
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  return poll(&pfd, 1, 0) > 0;
}

std::optional<Key> TerminalConsole::readKey(int timeoutMs) {
  const bool forever = timeoutMs < 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  bool polled = false;
  present();
  // Whatever the program did since the last wait, the rest of a sequence could not be read
  // meanwhile: its delay starts now.
  parts_->decoder.watchFrom(Clock::now());
  for (;;) {
    checkSignals();
    // Keys typed before the window became too small wait until it is large again.
    if (!parts_->output.tooSmall()) {
      if (auto k = parts_->decoder.next()) return k;
      if (parts_->decoder.pending() && Clock::now() >= parts_->decoder.escapeDue()) {
        // Bytes already waiting are read before a lone ESC is decided.
        if (inputWaiting()) {
          takeInput();
          continue;
        }
        parts_->decoder.expire(Clock::now());
        if (auto k = parts_->decoder.next()) return k;
      }
    }
    if (polled && !forever && Clock::now() >= deadline) return std::nullopt;
    int wait = forever ? -1 : msUntil(deadline);
    if (!parts_->output.tooSmall() && parts_->decoder.pending()) {
      const int esc = msUntil(parts_->decoder.escapeDue());
      wait = wait < 0 ? esc : std::min(wait, esc);
    }
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    const int r = poll(&pfd, 1, wait);
    polled = true;
    if (r < 0) {
      if (errno == EINTR) continue;
      hangUp();
    }
    if (r > 0) {
      if (pfd.revents & POLLNVAL) hangUp();
      if (pfd.revents & (POLLIN | POLLHUP | POLLERR)) takeInput();
    }
  }
}

Key TerminalConsole::waitKey() {
  for (;;)
    if (auto k = readKey(-1)) return *k;
}

std::optional<Key> TerminalConsole::waitKeyFor(std::chrono::milliseconds limit) {
  return readKey(static_cast<int>(std::max<long long>(0, limit.count())));
}

void TerminalConsole::bell() {
  if (!active_) return;
  beep();
  std::fflush(out_.get());
}

void TerminalConsole::pause(std::chrono::milliseconds length) {
  present();
  // Keys typed meanwhile stay queued for later.
  const Clock::time_point until = Clock::now() + std::max(length, std::chrono::milliseconds(0));
  for (;;) {
    checkSignals();
    const int left = msUntil(until);
    if (left <= 0) return;
    poll(nullptr, 0, left);
  }
}

std::optional<ShellFailure> TerminalConsole::runShell() {
  const char* env = std::getenv("SHELL");
  const std::string shell = env && *env ? env : "/bin/sh";

  present();
  def_prog_mode();
  endwin();
  sendMode(out_.get(), kPasteMarksOff);

  std::optional<ShellFailure> failure = runInteractiveShell(shell);

  reset_prog_mode();
  sendMode(out_.get(), kPasteMarksOn);
  parts_->decoder.clear();
  updateSize();  // the window may have changed size meanwhile
  parts_->output.forgetCursor();
  present();
  return failure;
}

std::string TerminalConsole::screenText() const { return screenAsText(screen_, utf8_); }

}  // namespace ks
