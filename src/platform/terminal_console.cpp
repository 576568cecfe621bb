#include "platform/terminal_console.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
// term.h names every terminal capability as a macro; these clash with the program's words.
#undef bell
#undef lines
#undef columns

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/cp437.h"
#include "platform/end_signal.h"
#include "platform/flow.h"
#include "platform/terminal_text.h"

namespace ks {

namespace {

// Set by the signal handlers, looked at whenever a wait wakes up (the end signal itself is
// in platform/end_signal.h, for the print's blocking steps too).
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gInShell = 0;  // the terminal belongs to the shell of jump to DOS

// For a second end signal that comes while the program has not got back to a wait (a write
// to a printer that blocks, say): the terminal is put back right in the handler, with only
// what is safe there, and the program ends.
termios gShellTermios;
bool gHaveShellTermios = false;
int gOutFd = -1;
char gLeaveScreen[256];
std::size_t gLeaveScreenLen = 0;

void onEndSignal(int sig) {
  if (gEndSignal && !gInShell) {
    if (gHaveShellTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gShellTermios);
    if (gOutFd >= 0 && gLeaveScreenLen > 0) {
      ssize_t ignored = write(gOutFd, gLeaveScreen, gLeaveScreenLen);
      (void)ignored;
    }
    _exit(128 + sig);
  }
  gEndSignal = sig;
}

// Normal colours, the cursor shown, the ordinary screen back: what endwin would send.
void prepareLeaveScreen() {
  gLeaveScreenLen = 0;
  for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
    const char* str = tigetstr(const_cast<char*>(cap));
    if (!str || str == reinterpret_cast<const char*>(-1) || std::strstr(str, "$<")) continue;
    const std::size_t n = std::strlen(str);
    if (gLeaveScreenLen + n > sizeof gLeaveScreen) break;
    std::memcpy(gLeaveScreen + gLeaveScreenLen, str, n);
    gLeaveScreenLen += n;
  }
}
void onResize(int) { gResized = 1; }

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction gOldEnd[4];
struct sigaction gOldWinch;

void installHandlers() {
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

void removeHandlers() {
  for (int i = 0; i < 4; ++i) sigaction(kEndSignals[i], &gOldEnd[i], nullptr);
  sigaction(SIGWINCH, &gOldWinch, nullptr);
}

// The PC's colour numbers in the order of the curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal's line-drawing set for a byte of the PC set, or 0 where it has nothing.
chtype lineDrawing(std::uint8_t b) {
  switch (b) {
    case 179: case 186: return ACS_VLINE;
    case 196: case 205: return ACS_HLINE;
    case 218: case 201: case 213: case 214: return ACS_ULCORNER;
    case 191: case 187: case 184: case 183: return ACS_URCORNER;
    case 192: case 200: case 212: case 211: return ACS_LLCORNER;
    case 217: case 188: case 190: case 189: return ACS_LRCORNER;
    case 195: case 204: case 198: case 199: return ACS_LTEE;
    case 180: case 185: case 181: case 182: return ACS_RTEE;
    case 194: case 203: case 209: case 210: return ACS_TTEE;
    case 193: case 202: case 207: case 208: return ACS_BTEE;
    case 197: case 206: case 216: case 215: return ACS_PLUS;
    case 176: return ACS_BOARD;
    case 177: case 178: return ACS_CKBOARD;
    case 219: return ACS_BLOCK;
    case 249: return ACS_BULLET;
    case 248: return ACS_DEGREE;
    case 241: return ACS_PLMINUS;
    case 242: return ACS_GEQUAL;
    case 243: return ACS_LEQUAL;
    case 227: return ACS_PI;
    case 156: return ACS_STERLING;
    case 4: return ACS_DIAMOND;
    default: return 0;
  }
}

bool glyphFits(char32_t cp) { return cp < 0x80 || ::wcwidth(static_cast<wchar_t>(cp)) == 1; }

// Milliseconds left until t, rounded up, so a wait never spins through its last
// fraction of a millisecond.
int msUntil(std::chrono::steady_clock::time_point t) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

}  // namespace

TerminalConsole::TerminalConsole() : decoder_(true) {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && std::strcmp(codeset, "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);

  const char* term = std::getenv("TERM");
  if (!term || !*term) throw TerminalUnavailable("TERM is not set, so the terminal type is unknown");

  haveTermios_ = tcgetattr(STDIN_FILENO, &savedTermios_) == 0;
  if (isatty(STDOUT_FILENO)) {
    out_ = stdout;
  } else {
    // Standard output goes elsewhere; the screen still belongs on the terminal.
    out_ = std::fopen("/dev/tty", "w");
    if (!out_) throw TerminalUnavailable("cannot open the terminal for output");
    ownOut_ = true;
  }
  // Look the type up first: a failed newterm leaves memory behind, setupterm does not.
  int lookup = 0;
  if (setupterm(term, fileno(out_), &lookup) != OK) {
    if (ownOut_) std::fclose(out_);
    throw TerminalUnavailable(std::string("the terminal type '") + term +
                              "' (TERM) is not known to the terminal database");
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool canPlaceCursor = cup && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!canPlaceCursor) {
    if (ownOut_) std::fclose(out_);
    throw TerminalUnavailable(std::string("the terminal type '") + term +
                              "' (TERM) cannot place the cursor, which a full-screen program needs");
  }
  term_ = newterm(term, out_, stdin);
  if (!term_) {
    if (ownOut_) std::fclose(out_);
    throw TerminalUnavailable(std::string("cannot set up the terminal of type '") + term + "'");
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
  if (has_colors() && start_color() == OK) {
    colour_ = true;
    brightColours_ = COLORS >= 16;
    // Light grey on black, the program's normal colours, is the terminal's own pair 0:
    // most cells then need no colour codes, and nothing is reset after each update.
    normalIsDefault_ = assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK;
  }
  gShellTermios = savedTermios_;
  gHaveShellTermios = haveTermios_;
  gOutFd = fileno(out_);
  prepareLeaveScreen();
  gEndSignal = 0;
  installHandlers();
  updateSize();
}

TerminalConsole::~TerminalConsole() {
  restore();
  if (term_) delscreen(term_);
  if (ownOut_) std::fclose(out_);
}

void TerminalConsole::restore() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
  std::fflush(out_);
  // The terminal settings exactly as they were found.
  if (haveTermios_) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios_);
  removeHandlers();
}

int TerminalConsole::pairFor(int fg, int bg) {
  if (normalIsDefault_ && fg == colour::LightGrey && bg == colour::Black) return 0;
  const int key = (brightColours_ ? fg : (fg & 7)) * 8 + bg;
  short& pair = pairs_[static_cast<std::size_t>(key)];
  if (pair == 0) {
    if (nextPair_ >= COLOR_PAIRS) return -1;
    short f = kCursesColour[fg & 7];
    if (brightColours_ && fg >= 8) f = static_cast<short>(f + 8);
    if (init_pair(static_cast<short>(nextPair_), f, kCursesColour[bg & 7]) != OK) return -1;
    pair = static_cast<short>(nextPair_++);
  }
  return pair;
}

void TerminalConsole::drawCell(int row, int col, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  int pair = colour_ ? pairFor(cell.fg, cell.bg) : -1;
  if (cell.fg >= 8) attrs |= A_BOLD;
  if (pair < 0) {
    // No colours: an entry field (dark on light) shows in reverse.
    if (cell.bg != colour::Black) attrs |= A_REVERSE;
    pair = 0;
  }
  const char32_t cp = cp437ToUnicode(cell.ch);
  if (utf8_ && glyphFits(cp)) {
    wchar_t text[2] = {static_cast<wchar_t>(cp), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, static_cast<short>(pair), nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
  } else {
    chtype ch = utf8_ ? 0 : lineDrawing(cell.ch);
    if (!ch) ch = static_cast<unsigned char>(asciiLookalike(cell.ch));
    // The bottom right cell of the terminal reports an error but is drawn.
    mvwaddch(stdscr, row, col, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void TerminalConsole::present() {
  if (!active_) return;
  if (tooSmall_) {
    if (!noticeShown_) {
      werase(stdscr);
      char notice[96];
      std::snprintf(notice, sizeof notice, "Please make the window at least 80 x 25 (now %d x %d)", COLS, LINES);
      mvwaddnstr(stdscr, 0, 0, notice, std::max(0, COLS - 1));
      curs_set(0);
      cursorVisible_ = 0;
      wrefresh(stdscr);
      noticeShown_ = true;
    }
    return;
  }
  if (noticeShown_) {
    noticeShown_ = false;
    shownValid_ = false;
  }
  const bool wantCursor = screen_.cursorShown();
  const int row = screen_.row(), col = std::min(screen_.col(), Screen::Cols);
  if (shownValid_ && screen_.version() == shownVersion_ && cursorVisible_ == int(wantCursor) &&
      (!wantCursor || (row == shownRow_ && col == shownCol_)))
    return;
  if (!shownValid_) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (int r = 1; r <= Screen::Rows; ++r) {
    for (int c = 1; c <= Screen::Cols; ++c) {
      const Cell& cell = screen_.at(r, c);
      Cell& was = shown_[static_cast<std::size_t>((r - 1) * Screen::Cols + (c - 1))];
      if (shownValid_ && was == cell) continue;
      drawCell(r - 1, c - 1, cell);
      was = cell;
    }
  }
  shownValid_ = true;
  shownVersion_ = screen_.version();
  if (cursorVisible_ != int(wantCursor)) {
    curs_set(wantCursor ? 1 : 0);
    cursorVisible_ = wantCursor;
  }
  if (wantCursor) wmove(stdscr, row - 1, col - 1);
  shownRow_ = row;
  shownCol_ = col;
  wrefresh(stdscr);
}

void TerminalConsole::updateSize() {
  winsize ws{};
  if (ioctl(fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  tooSmall_ = LINES < Screen::Rows || COLS < Screen::Cols;
  // Whatever the terminal shows now is drawn afresh.
  shownValid_ = false;
  noticeShown_ = false;
}

void TerminalConsole::checkSignals() {
  if (gEndSignal) {
    const int sig = gEndSignal;
    restore();
    throw EndProgram{128 + sig, false};
  }
  if (gResized) {
    gResized = 0;
    updateSize();
    present();
  }
}

void TerminalConsole::hangUp() {
  // The terminal has gone: nothing more can be typed.
  restore();
  throw EndProgram{129, false};
}

void TerminalConsole::takeInput() {
  char buf[256];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) hangUp();
  lastByte_ = Clock::now();
  // While the grid cannot be seen, what is typed is dropped.
  if (!tooSmall_) decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
}

std::optional<Key> TerminalConsole::readKey(int timeoutMs) {
  const bool forever = timeoutMs < 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  const auto escapeDue = [&] { return lastByte_ + std::chrono::milliseconds(KeyDecoder::kEscapeDelayMs); };
  bool polled = false;
  present();
  for (;;) {
    checkSignals();
    // Keys typed before the window became too small wait until it is large again.
    if (!tooSmall_) {
      if (decoder_.pending() && Clock::now() >= escapeDue()) decoder_.flush();
      if (auto k = decoder_.next()) return k;
    }
    if (polled && !forever && Clock::now() >= deadline) return std::nullopt;
    int wait = forever ? -1 : msUntil(deadline);
    if (!tooSmall_ && decoder_.pending()) {
      const int esc = msUntil(escapeDue());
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

std::optional<Key> TerminalConsole::pollKey() { return readKey(0); }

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
  std::fflush(out_);
}

void TerminalConsole::pause(int counts) {
  present();
  // 1000 counts last a second. Keys typed meanwhile stay queued for later.
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(0, counts));
  for (;;) {
    checkSignals();
    const int left = msUntil(until);
    if (left <= 0) return;
    poll(nullptr, 0, left);
  }
}

bool TerminalConsole::runShell(std::string& why) {
  const char* env = std::getenv("SHELL");
  const std::string shell = env && *env ? env : "/bin/sh";

  // The child writes its errno here if exec fails; a successful exec closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    why = std::string("CANNOT START IT: ") + std::strerror(errno);
    return false;
  }

  present();
  def_prog_mode();
  endwin();
  std::fflush(out_);

  // As a shell does for its child: Ctrl-C and Ctrl-\ in there do not end this program.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  gInShell = 1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
      signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    int e = errno;
    ssize_t ignored = write(report[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  const int forkErrno = errno;
  close(report[1]);

  int execErrno = 0;
  bool started = pid > 0;
  if (started) {
    ssize_t n;
    do n = read(report[0], &execErrno, sizeof execErrno);
    while (n < 0 && errno == EINTR);
    started = n != static_cast<ssize_t>(sizeof execErrno);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  gInShell = 0;

  // A shell with job control may leave the terminal to its own process group: take it back.
  if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) != getpgrp()) {
    struct sigaction oldTtou {};
    sigaction(SIGTTOU, &ignore, &oldTtou);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &oldTtou, nullptr);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);

  reset_prog_mode();
  decoder_.clear();
  updateSize();  // the window may have changed size meanwhile
  cursorVisible_ = -1;
  present();

  if (pid < 0) {
    why = std::string("CANNOT START IT: ") + std::strerror(forkErrno);
    return false;
  }
  if (!started) {
    // The reason first: the menu has room for one short line.
    why = std::string(std::strerror(execErrno)) + ": " + shell;
    return false;
  }
  return true;
}

std::string TerminalConsole::screenText() const { return screenAsText(screen_, utf8_); }

}  // namespace ks
