#include "platform/terminal_output.h"

#include "platform/curses_api.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/cp437.h"
#include "platform/terminal_text.h"

namespace ks {

namespace {

// The PC's colour numbers in the order of the curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal's line-drawing set for a byte of the PC set, or 0 where it has nothing.
chtype lineDrawing(std::uint8_t b) {
  switch (b) {
    case 179:
    case 186:
      return ACS_VLINE;
    case 196:
    case 205:
      return ACS_HLINE;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 191:
    case 187:
    case 184:
    case 183:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 212:
    case 211:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 190:
    case 189:
      return ACS_LRCORNER;
    case 195:
    case 204:
    case 198:
    case 199:
      return ACS_LTEE;
    case 180:
    case 185:
    case 181:
    case 182:
      return ACS_RTEE;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 197:
    case 206:
    case 216:
    case 215:
      return ACS_PLUS;
    case 176:
      return ACS_BOARD;
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
      return ACS_BLOCK;
    case 249:
      return ACS_BULLET;
    case 248:
      return ACS_DEGREE;
    case 241:
      return ACS_PLMINUS;
    case 242:
      return ACS_GEQUAL;
    case 243:
      return ACS_LEQUAL;
    case 227:
      return ACS_PI;
    case 156:
      return ACS_STERLING;
    case 4:
      return ACS_DIAMOND;
    default:
      return 0;
  }
}

bool glyphFits(char32_t cp) { return cp < 0x80 || ::wcwidth(static_cast<wchar_t>(cp)) == 1; }

}  // namespace

void TerminalOutput::start(bool utf8) {
  utf8_ = utf8;
  if (has_colors() && start_color() == OK) {
    colour_ = true;
    brightColours_ = COLORS >= 16;
    // Between updates ncurses leaves the terminal in its pair 0. As the terminal's own
    // colours, that costs one short code after an update that ended in other colours; as
    // light grey on black it would cost that code and both colours again every time. The
    // program's normal colours are an ordinary pair, and the blank that clears the screen
    // is drawn in them.
    use_default_colors();
    const int normal = pairFor(colour::LightGrey, colour::Black);
    if (normal > 0) wbkgdset(stdscr, static_cast<chtype>(' ') | static_cast<chtype>(COLOR_PAIR(normal)));
  }
}

std::string TerminalOutput::leaveScreenBytes() {
  // Normal colours, the cursor shown, the ordinary screen back: what endwin would send.
  std::string bytes;
  for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
    const char* str = tigetstr(const_cast<char*>(cap));
    if (!str || str == reinterpret_cast<const char*>(-1) || std::strstr(str, "$<")) continue;
    if (bytes.size() + std::strlen(str) > 256) break;
    bytes += str;
  }
  return bytes;
}

int TerminalOutput::pairFor(int fg, int bg) {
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

void TerminalOutput::drawCell(int row, int col, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  int pair = colour_ ? pairFor(cell.fg, cell.bg) : -1;
  // A bright colour is its own colour where the terminal has sixteen; with fewer (or no
  // pair for it) bold is what shows it bright. Bold where it adds nothing would cost an
  // attribute reset and both colours again at every change back to a normal cell.
  if (cell.fg >= 8 && !(brightColours_ && pair > 0)) attrs |= A_BOLD;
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

void TerminalOutput::present(const Screen& screen) {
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
  const bool wantCursor = screen.cursorShown();
  const int row = screen.row(), col = std::min(screen.col(), Screen::Cols);
  if (shownValid_ && screen.version() == shownVersion_ && cursorVisible_ == int(wantCursor) &&
      (!wantCursor || (row == shownRow_ && col == shownCol_)))
    return;
  if (!shownValid_) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (int r = 1; r <= Screen::Rows; ++r) {
    for (int c = 1; c <= Screen::Cols; ++c) {
      const Cell& cell = screen.at(r, c);
      Cell& was = shown_[static_cast<std::size_t>((r - 1) * Screen::Cols + (c - 1))];
      if (shownValid_ && was == cell) continue;
      drawCell(r - 1, c - 1, cell);
      was = cell;
    }
  }
  shownValid_ = true;
  shownVersion_ = screen.version();
  if (cursorVisible_ != int(wantCursor)) {
    curs_set(wantCursor ? 1 : 0);
    cursorVisible_ = wantCursor;
  }
  if (wantCursor) wmove(stdscr, row - 1, col - 1);
  shownRow_ = row;
  shownCol_ = col;
  wrefresh(stdscr);
}

void TerminalOutput::updateSize(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 && (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  tooSmall_ = LINES < Screen::Rows || COLS < Screen::Cols;
  // Whatever the terminal shows now is drawn afresh.
  shownValid_ = false;
  noticeShown_ = false;
}

}  // namespace ks
