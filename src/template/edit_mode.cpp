#include "template/edit_mode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/screen.h"
#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks {

namespace {

// The selected cell, as row (6..15) and column (10, 27, 44, 61) of the data screen.
struct GridCell {
  int row = 6, col = 10;
};

int shiftState(const GridCell& c) { return (c.col - 10) / 17; }
int keyNumber(const GridCell& c) { return c.row - 5; }
int legendIndex(const GridCell& c) { return keyNumber(c) + 10 * shiftState(c); }

bool insideGrid(const GridCell& c) { return c.row >= 6 && c.row <= 15 && c.col >= 10 && c.col <= 61; }

// A number as the screen shows it: a blank (or the minus sign) before the digits, one
// blank after them.
std::string screenNumber(int v) { return (v < 0 ? "-" : " ") + std::to_string(std::abs(v)) + " "; }

// Black on light grey: the legend, or for an empty one a bar as long as its maximum.
void highlightCell(State& st, const GridCell& c) {
  const int i = legendIndex(c);
  const std::string& legend = st.tpl.legend[static_cast<std::size_t>(i)];
  st.scr().setColours(colour::Black, colour::LightGrey);
  if (!legend.empty()) {
    writeAt(st, c.row, c.col, legend);
  } else {
    // A maximum read from a data file may be anything; the bar never leaves the row.
    blankAt(st, c.row, c.col, std::clamp(legendMax(st.tpl, i), 0, Screen::Cols + 1 - c.col));
  }
  normalColours(st);
}

// Normal colours: the legend and blanks up to 17 columns in all.
void unhighlightCell(State& st, const GridCell& c) {
  normalColours(st);
  std::string text = st.tpl.legend[static_cast<std::size_t>(legendIndex(c))];
  if (text.size() < 17) text.resize(17, ' ');
  writeAt(st, c.row, c.col, text);
}

bool isCursorKey(const Key& k) { return k == kUp || k == kDown || k == kLeft || k == kRight; }

// One cursor key: the selection moves one cell, or at the edge of the grid stays where it
// is with a bell. Either way the old cell is drawn plain and the selected one highlighted.
void moveSelection(State& st, GridCell& selected, const Key& k) {
  const GridCell previous = selected;
  if (k == kUp) selected.row -= 1;
  if (k == kDown) selected.row += 1;
  if (k == kLeft) selected.col -= 17;
  if (k == kRight) selected.col += 17;
  if (!insideGrid(selected)) {
    selected = previous;
    st.con.bell();
  }
  unhighlightCell(st, previous);
  highlightCell(st, selected);
}

void blankHelpLines(State& st) {
  for (int row = 20; row <= 22; ++row) blankAt(st, row, 4, 36);
}

void selectingHelp(State& st) {
  blankHelpLines(st);
  writeAt(st, 20, 4, "USE CURSOR KEYS TO SELECT ENTRY TO");
  writeAt(st, 21, 4, "CHANGE, THEN PRESS ");
  highlight(st, "SPACE ");
  st.scr().write("KEY TO");
  writeAt(st, 22, 4, "EDIT OR ");
  highlight(st, "ESC ");
  st.scr().write("KEY TO END EDIT MODE");
}

// The key wait of the selecting state. The cursor keys do not end it: each one moves the
// selection as it comes, in the order typed, and the wait goes on. They are not kept as
// the last key.
void waitSelecting(State& st, GridCell& selected) {
  for (;;) {
    Key k = st.con.waitKey();
    if (isCursorKey(k)) {
      moveSelection(st, selected, k);
      continue;
    }
    st.lastKey = k;
    return;
  }
}

// "F1".."F10", or "CF", "SF", "AF" and the key number, highlighted from column 44.
void keyLabel(State& st, const GridCell& c) {
  const std::string number = " " + std::to_string(keyNumber(c));
  const int s = shiftState(c);
  if (s == 0) {
    highlightAt(st, 21, 44, number);
    highlightAt(st, 21, 44, "F");
  } else {
    static constexpr const char* kPrefix[] = {"F", "CF", "SF", "AF"};
    highlightAt(st, 21, 45, number);
    highlightAt(st, 21, 44, kPrefix[s]);
  }
}

void typeLegend(State& st, const GridCell& c) {
  blankHelpLines(st);
  writeAt(st, 20, 4, "TYPE IN NEW ENTRY AND HIT ");
  highlight(st, "RETURN");
  writeAt(st, 21, 4, "OR PRESS ");
  highlight(st, "ESCAPE");
  st.scr().write(" KEY TO KEEP OLD");
  writeAt(st, 22, 4, "ENTRY");

  // From here until the legend is taken the cursor keys reach the line editor, which
  // ignores them like every other code-0 key.
  const int i = legendIndex(c);
  std::string& legend = st.tpl.legend[static_cast<std::size_t>(i)];
  const int maximum = legendMax(st.tpl, i);
  writeAt(st, 19, 44, "MAX. LENGTH = ");
  st.scr().write(screenNumber(maximum));
  keyLabel(st, c);
  writeAt(st, 21, 49, "=");
  // The template data file ends a text at its next double quote, so a legend holding one
  // would not come back from disk: the field refuses it.
  std::string typed = lineEditor(st, FieldSpec{21, 51, 22, 44, maximum}, legend, "\"");

  blankAt(st, c.row, c.col, 13);
  legend = typed;
  highlightCell(st, c);
  for (int row = 19; row <= 21; ++row) blankAt(st, row, 44, 36);
}

void endEditMode(State& st, const GridCell& c) {
  normalColours(st);
  std::string text = st.tpl.legend[static_cast<std::size_t>(legendIndex(c))];
  if (text.size() < 13) text.resize(13, ' ');
  writeAt(st, c.row, c.col, text);
  clearLowerArea(st);
}

}  // namespace

void editMode(State& st) {
  GridCell selected;  // every run starts at F1, key alone
  highlightCell(st, selected);
  leftBox(st);
  for (;;) {
    selectingHelp(st);
    waitSelecting(st, selected);
    if (st.lastKey == kSpace) {
      typeLegend(st, selected);
    } else if (st.lastKey == kEscape) {
      endEditMode(st, selected);
      return;
    }
  }
}

}  // namespace ks
