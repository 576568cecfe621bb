/*
 * Draws bytes into a grid of cells at a cursor whose column may rest at 81, one past the last;
 * there write drops what comes until the cursor is moved back.
 */
#include "platform/screen.h"

#include <algorithm>

namespace ks {

void Screen::setColours(int fg, int bg) {
  fg_ = fg & 15;
  bg_ = bg & 7;
}

void Screen::clear() {
  cells_.fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  row_ = col_ = 1;
  ++version_;
}

void Screen::moveTo(int row, int col) {
  row_ = std::clamp(row, 1, Rows);
  col_ = std::clamp(col, 1, Cols + 1);
}

void Screen::write(std::string_view bytes) {
  for (char c : bytes) {
    if (col_ <= Cols) {
      cells_[idx(row_, col_)] =
          Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    }
    if (col_ <= Cols) ++col_;
  }
  ++version_;
}

void Screen::newLine() {
  col_ = 1;
  if (row_ < Rows) ++row_;
}

std::string Screen::text(int row, int col, int len) const {
  std::string out;
  // Only the right edge is cut: 5 cells from column 78 give 3 characters.
  for (int c = col; c < col + len && c <= Cols; ++c) out += static_cast<char>(at(row, c).ch);
  return out;
}

}  // namespace ks
