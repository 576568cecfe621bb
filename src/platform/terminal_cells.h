#pragma once
// The bytes that bring the terminal from the cells it shows to the cells of the Screen:
// cursor moves, colours and attributes only where they change from what the terminal has
// in force, the glyphs, and blanks erased in one sequence where that is shorter. The
// terminal's own strings come from the terminal database (TerminalCaps); nothing here
// talks to the terminal.
#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace ks {

// What the terminal database says about the terminal, as far as drawing cells needs it. A
// string left empty is a capability the terminal does not have; `cup` is always there.
struct TerminalCaps {
  std::string cup, hpa, vpa, cr, cub1, cuf1, cuf;  // cursor moves
  std::string clear, el, ech;                      // erasing
  std::string sgr0, bold, rev, setaf, setab;       // attributes
  std::string smacs, rmacs, smam, rmam;            // line drawing, wrapping at the margin
  std::string civis, cnorm;                        // the cursor shown and hidden
  int colours = 0;                                 // 0 where the terminal has none
  bool bce = false;                                // erasing fills with the background
  bool am = false, xenl = false;                   // wrapping at the right margin
};

// How one byte of the screen is shown: its bytes on the terminal and whether they belong to
// the terminal's line-drawing set.
struct Glyph {
  std::string bytes;
  bool lineDrawing = false;
};

class CellPainter {
 public:
  // `glyphs` holds the look of every byte 0-255; `lines` and `cols` are the terminal's size.
  CellPainter(const TerminalCaps& caps, const std::array<Glyph, 256>& glyphs);

  void setSize(int lines, int cols) {
    lines_ = lines;
    cols_ = cols;
  }

  // Nothing is known of the terminal's state: colours, cursor, line-drawing set.
  void forget();
  // Clears the whole terminal in the normal colours; the cells then shown are blank.
  void clearAll(std::string& out);
  // Draws the cells of `screen` that differ from what the terminal shows.
  void draw(const Screen& screen, std::string& out);
  // Writes ASCII text at the top left of a cleared terminal (the notice of a small window).
  void writeAt(int row, int col, const std::string& ascii, std::string& out);
  void moveTo(int row, int col, std::string& out);
  // Shows or hides the cursor where that changes it.
  void showCursor(bool shown, std::string& out);
  // The normal attributes and the cursor shown, as the shell expects the terminal.
  void leave(std::string& out);

 private:
  struct Attrs {
    int fg = -1, bg = -1;  // -1: the terminal's own colour
    bool bold = false, rev = false;
    bool operator==(const Attrs&) const = default;
  };
  Attrs attrsOf(const Cell& cell) const;
  void setAttrs(const Attrs& want, std::string& out);
  void setLineDrawing(bool on, std::string& out);
  bool erasable(const Cell& cell) const;
  void drawRow(const Screen& screen, int row, std::string& out);
  void putCell(int row, int col, const Cell& cell, std::string& out);
  std::string gapBytes(int row, int from, int to, int& lineDrawing) const;

  const TerminalCaps& caps_;
  const std::array<Glyph, 256>& glyphs_;
  int lines_ = Screen::Rows, cols_ = Screen::Cols;
  bool bright_ = false;  // sixteen colours: a bright colour needs no bold

  // The terminal now: what each cell of the grid shows (valid_ false: not known).
  std::array<Cell, Screen::Rows * Screen::Cols> shown_{};
  bool valid_ = false;
  Attrs attrs_{};
  bool attrsKnown_ = false;
  int lineDrawing_ = -1;     // -1 not known, else 0 or 1
  int row_ = -1, col_ = -1;  // -1: the cursor's place is not known
  int cursorShown_ = -1;
};

}  // namespace ks
