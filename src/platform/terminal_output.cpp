#include "platform/terminal_output.h"

#include "platform/curses_api.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/cp437.h"
#include "platform/end_signal.h"
#include "platform/terminal_text.h"

namespace ks {

namespace {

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

std::string stringCap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (!s || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

TerminalCaps capsOfTerminal() {
  TerminalCaps caps;
  caps.cup = stringCap("cup");
  caps.hpa = stringCap("hpa");
  caps.vpa = stringCap("vpa");
  caps.cr = stringCap("cr");
  caps.cub1 = stringCap("cub1");
  caps.cuf1 = stringCap("cuf1");
  caps.cuf = stringCap("cuf");
  caps.clear = stringCap("clear");
  caps.el = stringCap("el");
  caps.ech = stringCap("ech");
  caps.sgr0 = stringCap("sgr0");
  caps.bold = stringCap("bold");
  caps.rev = stringCap("rev");
  caps.setaf = stringCap("setaf");
  caps.setab = stringCap("setab");
  caps.smacs = stringCap("smacs");
  caps.rmacs = stringCap("rmacs");
  caps.smam = stringCap("smam");
  caps.rmam = stringCap("rmam");
  caps.civis = stringCap("civis");
  caps.cnorm = stringCap("cnorm");
  const int colours = tigetnum(const_cast<char*>("colors"));
  caps.colours = colours >= 8 && !caps.setaf.empty() && !caps.setab.empty() ? colours : 0;
  caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
  caps.am = tigetflag(const_cast<char*>("am")) > 0;
  caps.xenl = tigetflag(const_cast<char*>("xenl")) > 0;
  return caps;
}

Glyph glyphOf(std::uint8_t b, bool utf8) {
  const char32_t cp = cp437ToUnicode(b);
  if (utf8 && glyphFits(cp)) return {cp437ToUtf8(b), false};
  if (!utf8) {
    if (const chtype ch = lineDrawing(b)) {
      // Where the terminal has no such line, ncurses gives an ASCII one in its place.
      return {std::string(1, static_cast<char>(ch & A_CHARTEXT)), (ch & A_ALTCHARSET) != 0};
    }
  }
  return {std::string(1, asciiLookalike(b)), false};
}

}  // namespace

void TerminalOutput::start(bool utf8, int fd) {
  fd_ = fd;
  caps_ = capsOfTerminal();
  for (int b = 0; b < 256; ++b) glyphs_[static_cast<std::size_t>(b)] = glyphOf(static_cast<std::uint8_t>(b), utf8);
  painter_ = std::make_unique<CellPainter>(caps_, glyphs_);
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

void TerminalOutput::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // An end signal while the terminal does not take its bytes: the program goes on to end.
    if (n < 0 && errno == EINTR && !gEndSignal) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd pfd{fd_, POLLOUT, 0};
      if (poll(&pfd, 1, -1) > 0 || (errno == EINTR && !gEndSignal)) continue;
    }
    return;
  }
}

void TerminalOutput::present(const Screen& screen) {
  std::string out;
  if (tooSmall_) {
    if (!noticeShown_) {
      char notice[96];
      std::snprintf(notice, sizeof notice, "Please make the window at least 80 x 25 (now %d x %d)", COLS, LINES);
      std::string text(notice);
      text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(0, COLS - 1))));
      painter_->clearAll(out);
      painter_->writeAt(0, 0, text, out);
      painter_->showCursor(false, out);
      cursorVisible_ = 0;
      send(out);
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
  if (!wantCursor) painter_->showCursor(false, out);
  if (!shownValid_) painter_->clearAll(out);
  painter_->draw(screen, out);
  shownValid_ = true;
  shownVersion_ = screen.version();
  if (wantCursor) {
    painter_->moveTo(row - 1, col - 1, out);
    painter_->showCursor(true, out);
  }
  cursorVisible_ = wantCursor;
  shownRow_ = row;
  shownCol_ = col;
  send(out);
}

void TerminalOutput::updateSize() {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 && (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  tooSmall_ = LINES < Screen::Rows || COLS < Screen::Cols;
  painter_->setSize(LINES, COLS);
  // Whatever the terminal shows now is drawn afresh.
  shownValid_ = false;
  noticeShown_ = false;
}

void TerminalOutput::leave() {
  std::string out;
  painter_->leave(out);
  send(out);
  shownValid_ = false;
  cursorVisible_ = -1;
}

void TerminalOutput::resume() {
  // ncurses puts its modes back (the alternate screen first) at its next update.
  refresh();
  painter_->forget();
  shownValid_ = false;
  cursorVisible_ = -1;
}

}  // namespace ks
