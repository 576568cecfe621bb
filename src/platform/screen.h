#pragma once
// The 80 x 25 grid of code page 437 cells that everything is drawn into. A console backend
// shows it on the terminal; tests read it back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

namespace colour {
inline constexpr int Black = 0;
inline constexpr int LightGrey = 7;
inline constexpr int BrightWhite = 15;
}  // namespace colour

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = colour::LightGrey;
  std::uint8_t bg = colour::Black;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int Rows = 25;
  static constexpr int Cols = 80;

  Screen() { clear(); }

  void setColours(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  // All cells blank in the current colours, cursor to row 1, column 1.
  void clear();
  // 1-based. Positions outside the grid are clamped.
  void moveTo(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }

  // Writes bytes at the cursor, which moves just past them. Nothing is written past
  // column 80; writing the last cell of row 25 never scrolls.
  void write(std::string_view bytes);
  // Cursor to column 1 of the next row (it stays on row 25 there: the screen never scrolls).
  void newLine();
  void writeLine(std::string_view bytes) {
    write(bytes);
    newLine();
  }

  const Cell& at(int row, int col) const { return cells_[idx(row, col)]; }
  // The characters of len cells from (row, col), clipped at column 80.
  std::string text(int row, int col, int len) const;
  std::string rowText(int row) const { return text(row, 1, Cols); }

  // Whether the terminal shows its cursor at the cursor position (while text is typed).
  void showCursor(bool on) {
    cursorShown_ = on;
    ++version_;
  }
  bool cursorShown() const { return cursorShown_; }

  // Counts every change, so a backend can skip work when nothing happened.
  std::uint64_t version() const { return version_; }
  bool operator==(const Screen& o) const { return cells_ == o.cells_; }

 private:
  // The index of cell (row, col) in the grid; callers keep row and col within it.
  static constexpr std::size_t idx(int row, int col) { return static_cast<std::size_t>((row - 1) * Cols + (col - 1)); }
  std::array<Cell, Rows * Cols> cells_{};
  int row_ = 1, col_ = 1;
  int fg_ = colour::LightGrey, bg_ = colour::Black;
  std::uint64_t version_ = 0;
  bool cursorShown_ = false;
};

}  // namespace ks
