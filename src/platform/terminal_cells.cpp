#include "platform/terminal_cells.h"

#include "platform/curses_api.h"

#include <algorithm>

namespace ks {

namespace {

// The PC's colour numbers in the order of the terminal's colours.
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string* gPadded = nullptr;
int appendPadded(int c) {
  gPadded->push_back(static_cast<char>(c));
  return c;
}

// A capability string with its delays as the terminal database writes them.
void emit(const std::string& cap, std::string& out) {
  if (cap.find("$<") == std::string::npos) {
    out += cap;
    return;
  }
  gPadded = &out;
  tputs(cap.c_str(), 1, appendPadded);
  gPadded = nullptr;
}

std::string withParams(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), a, b);
  std::string out;
  if (s) emit(s, out);
  return out;
}

}  // namespace

CellPainter::CellPainter(const TerminalCaps& caps, const std::array<Glyph, 256>& glyphs)
    : caps_(caps), glyphs_(glyphs), bright_(caps.colours >= 16) {}

void CellPainter::forget() {
  valid_ = false;
  attrsKnown_ = false;
  lineDrawing_ = -1;
  row_ = col_ = -1;
  cursorShown_ = -1;
}

CellPainter::Attrs CellPainter::attrsOf(const Cell& cell) const {
  Attrs a;
  if (caps_.colours >= 8) {
    a.fg = kTerminalColour[cell.fg & 7];
    a.bg = kTerminalColour[cell.bg & 7];
    // A bright colour is its own colour where the terminal has sixteen; with eight, bold is
    // what shows it bright.
    if (cell.fg >= 8) {
      if (bright_)
        a.fg += 8;
      else
        a.bold = true;
    }
  } else {
    // No colours: bright is bold, and an entry field (dark on light) shows in reverse.
    a.bold = cell.fg >= 8;
    a.rev = cell.bg != colour::Black;
  }
  return a;
}

void CellPainter::setAttrs(const Attrs& want, std::string& out) {
  if (attrsKnown_ && attrs_ == want) return;
  // An attribute goes only with a reset, which takes the colours with it.
  if (!attrsKnown_ || (attrs_.bold && !want.bold) || (attrs_.rev && !want.rev)) {
    emit(caps_.sgr0, out);
    attrs_ = Attrs{};
    attrsKnown_ = true;
    // The reset takes the line-drawing set with it where its string says so.
    if (!caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos)
      lineDrawing_ = 0;
    else
      lineDrawing_ = -1;
  }
  if (want.bold && !attrs_.bold) emit(caps_.bold, out);
  if (want.rev && !attrs_.rev) emit(caps_.rev, out);
  if (want.fg != attrs_.fg && want.fg >= 0) out += withParams(caps_.setaf, want.fg);
  if (want.bg != attrs_.bg && want.bg >= 0) out += withParams(caps_.setab, want.bg);
  attrs_ = want;
}

void CellPainter::setLineDrawing(bool on, std::string& out) {
  if (lineDrawing_ == int(on)) return;
  // Where the terminal's strings cannot say it, the state stays unknown and costs nothing.
  if (on ? caps_.smacs.empty() : caps_.rmacs.empty()) return;
  emit(on ? caps_.smacs : caps_.rmacs, out);
  lineDrawing_ = on;
}

bool CellPainter::erasable(const Cell& cell) const {
  if (cell.ch != ' ' || caps_.ech.empty()) return false;
  const Attrs a = attrsOf(cell);
  // Erased cells take the background only where the terminal says so; reverse does not
  // carry over to them.
  return !a.rev && (caps_.colours < 8 || caps_.bce);
}

void CellPainter::clearAll(std::string& out) {
  const Cell blank{};
  setAttrs(attrsOf(blank), out);
  emit(caps_.clear, out);
  row_ = col_ = 0;
  // Cleared cells have the normal background only where the terminal fills with it.
  valid_ = caps_.colours < 8 || caps_.bce;
  shown_.fill(blank);
}

void CellPainter::moveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  std::string best = withParams(caps_.cup, row, col);
  int lineDrawingAfter = lineDrawing_;
  const auto consider = [&best](std::string s) {
    if (!s.empty() && s.size() < best.size()) best = std::move(s);
  };
  if (row_ >= 0 && col_ >= 0) {
    if (row == row_) {
      consider(withParams(caps_.hpa, col));
      if (col == 0) consider(caps_.cr);
      if (col == col_ - 1) consider(caps_.cub1);
      if (col == col_ + 1) consider(caps_.cuf1);
      if (col > col_) {
        consider(withParams(caps_.cuf, col - col_));
        int gapLineDrawing = lineDrawing_;
        std::string gap = gapBytes(row, col_, col, gapLineDrawing);
        // A byte more is worth it: the cells are then in their own colours even where the
        // terminal left them from an erase, as a terminal that keeps a colour on a blank shows.
        if (!gap.empty() && gap.size() <= best.size() + 1) {
          best = std::move(gap);
          lineDrawingAfter = gapLineDrawing;
        }
      }
    } else if (col == col_) {
      consider(withParams(caps_.vpa, row));
    }
  }
  out += best;
  lineDrawing_ = lineDrawingAfter;
  row_ = row;
  col_ = col;
}

// The cells between the cursor and where it goes, written again as they are (switching the
// line-drawing set as they need), where that needs no change of attributes: often shorter
// than a move, and it leaves the cells in the colours the screen has for them.
std::string CellPainter::gapBytes(int row, int from, int to, int& lineDrawing) const {
  if (!valid_ || !attrsKnown_ || to - from > 8) return {};
  std::string bytes;
  for (int c = from; c < to; ++c) {
    const Cell& cell = shown_[static_cast<std::size_t>(row * Screen::Cols + c)];
    const Glyph& g = glyphs_[cell.ch];
    if (!(attrsOf(cell) == attrs_)) return {};
    if (lineDrawing != int(g.lineDrawing)) {
      const std::string& change = g.lineDrawing ? caps_.smacs : caps_.rmacs;
      if (change.empty() || change.find("$<") != std::string::npos) return {};
      bytes += change;
      lineDrawing = g.lineDrawing;
    }
    bytes += g.bytes;
  }
  return bytes;
}

void CellPainter::putCell(int row, int col, const Cell& cell, std::string& out) {
  const Glyph& g = glyphs_[cell.ch];
  const bool lastCell = row == lines_ - 1 && col == cols_ - 1;
  // The bottom right cell of a terminal that wraps at once would scroll the screen: it is
  // drawn with wrapping off, or not at all.
  const bool noWrap = lastCell && caps_.am && !caps_.xenl;
  if (noWrap && (caps_.rmam.empty() || caps_.smam.empty())) return;
  moveTo(row, col, out);
  setAttrs(attrsOf(cell), out);
  setLineDrawing(g.lineDrawing, out);
  if (noWrap) emit(caps_.rmam, out);
  out += g.bytes;
  if (noWrap) emit(caps_.smam, out);
  // At the right margin the terminal either waits to wrap or has wrapped: the next move
  // is absolute.
  if (col == cols_ - 1)
    row_ = col_ = -1;
  else
    ++col_;
}

void CellPainter::drawRow(const Screen& screen, int row, std::string& out) {
  for (int c = 0; c < Screen::Cols;) {
    const Cell& cell = screen.at(row + 1, c + 1);
    Cell& was = shown_[static_cast<std::size_t>(row * Screen::Cols + c)];
    if (valid_ && was == cell) {
      ++c;
      continue;
    }
    if (erasable(cell)) {
      // The blanks from here in the same colours, changed or not.
      int end = c + 1;
      while (end < Screen::Cols && screen.at(row + 1, end + 1) == cell) ++end;
      // Clearing to the end of the line clears past the grid on a wider terminal, where the
      // blanks of the first clear are in the normal colours.
      const bool toEnd = end == Screen::Cols && !caps_.el.empty() &&
                         (cols_ == Screen::Cols || attrsOf(cell) == attrsOf(Cell{}));
      const std::string ech = withParams(caps_.ech, end - c);
      // Erased where that with the move after it is shorter than the blanks themselves.
      if (toEnd || end - c > static_cast<int>(ech.size()) + 3) {
        moveTo(row, c, out);
        setAttrs(attrsOf(cell), out);
        if (toEnd)
          emit(caps_.el, out);
        else
          out += ech;
        for (int k = c; k < end; ++k) shown_[static_cast<std::size_t>(row * Screen::Cols + k)] = cell;
        c = end;
        continue;
      }
    }
    putCell(row, c, cell, out);
    was = cell;
    ++c;
  }
}

void CellPainter::draw(const Screen& screen, std::string& out) {
  for (int r = 0; r < Screen::Rows; ++r) drawRow(screen, r, out);
  valid_ = true;
}

void CellPainter::writeAt(int row, int col, const std::string& ascii, std::string& out) {
  moveTo(row, col, out);
  out += ascii;
  col_ += static_cast<int>(ascii.size());
  if (col_ >= cols_) row_ = col_ = -1;
}

void CellPainter::showCursor(bool shown, std::string& out) {
  if (cursorShown_ == int(shown)) return;
  emit(shown ? caps_.cnorm : caps_.civis, out);
  cursorShown_ = shown;
}

void CellPainter::leave(std::string& out) {
  if (!attrsKnown_ || !(attrs_ == Attrs{}) || lineDrawing_ != 0) {
    emit(caps_.sgr0, out);
    if (lineDrawing_ != 0 && !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) == std::string::npos)
      emit(caps_.rmacs, out);
  }
  showCursor(true, out);
  forget();
}

}  // namespace ks
