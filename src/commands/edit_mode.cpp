#include "commands/edit_mode.h"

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
std::string screenNumber(int v) {
  // Appended, not "+": GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
  std::string s = v < 0 ? "-" : " ";
  s += std::to_string(std::abs(v));
  s += ' ';
  return s;
}

// Black on light grey: the legend, or for an empty one a bar as long as its maximum.
void highlightCell(Ui& ui, const TemplateData& tpl, const GridCell& c) {
  const int i = legendIndex(c);
  const std::string& legend = tpl.legend[static_cast<std::size_t>(i)];
  ui.scr().setColours(colour::Black, colour::LightGrey);
  if (!legend.empty()) {
    writeAt(ui, c.row, c.col, legend);
  } else {
    // A maximum read from a data file may be anything; the bar never leaves the row.
    blankAt(ui, c.row, c.col, std::clamp(legendMax(tpl, i), 0, Screen::Cols + 1 - c.col));
  }
  normalColours(ui);
}

// Normal colours: the legend and blanks up to 17 columns in all.
void unhighlightCell(Ui& ui, const TemplateData& tpl, const GridCell& c) {
  normalColours(ui);
  std::string text = tpl.legend[static_cast<std::size_t>(legendIndex(c))];
  if (text.size() < 17) text.resize(17, ' ');
  writeAt(ui, c.row, c.col, text);
}

bool isCursorKey(const Key& k) { return k == kUp || k == kDown || k == kLeft || k == kRight; }

// One cursor key: the selection moves one cell, or at the edge of the grid stays where it
// is with a bell. Either way the old cell is drawn plain and the selected one highlighted.
void moveSelection(Ui& ui, const TemplateData& tpl, GridCell& selected, const Key& k) {
  const GridCell previous = selected;
  if (k == kUp) selected.row -= 1;
  if (k == kDown) selected.row += 1;
  if (k == kLeft) selected.col -= 17;
  if (k == kRight) selected.col += 17;
  if (!insideGrid(selected)) {
    selected = previous;
    ui.con.bell();
  }
  unhighlightCell(ui, tpl, previous);
  highlightCell(ui, tpl, selected);
}

void blankHelpLines(Ui& ui) {
  for (int row = 20; row <= 22; ++row) blankAt(ui, row, 4, 36);
}

void selectingHelp(Ui& ui) {
  blankHelpLines(ui);
  writeAt(ui, 20, 4, "USE CURSOR KEYS TO SELECT ENTRY TO");
  writeAt(ui, 21, 4, "CHANGE, THEN PRESS ");
  highlight(ui, "SPACE ");
  ui.scr().write("KEY TO");
  writeAt(ui, 22, 4, "EDIT OR ");
  highlight(ui, "ESC ");
  ui.scr().write("KEY TO END EDIT MODE");
}

// The key wait of the selecting state. The cursor keys do not end it: each one moves the
// selection as it comes, in the order typed, and the wait goes on. Returns the first other
// key.
Key waitSelecting(Ui& ui, const TemplateData& tpl, GridCell& selected) {
  for (;;) {
    Key k = ui.con.waitKey();
    if (!isCursorKey(k)) return k;
    moveSelection(ui, tpl, selected, k);
  }
}

// "F1".."F10", or "CF", "SF", "AF" and the key number, highlighted from column 44.
void keyLabel(Ui& ui, const GridCell& c) {
  std::string number = " ";
  number += std::to_string(keyNumber(c));
  const int s = shiftState(c);
  if (s == 0) {
    highlightAt(ui, 21, 44, number);
    highlightAt(ui, 21, 44, "F");
  } else {
    static constexpr const char* kPrefix[] = {"F", "CF", "SF", "AF"};
    highlightAt(ui, 21, 45, number);
    highlightAt(ui, 21, 44, kPrefix[s]);
  }
}

void typeLegend(Ui& ui, TemplateData& tpl, const GridCell& c) {
  blankHelpLines(ui);
  writeAt(ui, 20, 4, "TYPE IN NEW ENTRY AND HIT ");
  highlight(ui, "RETURN");
  writeAt(ui, 21, 4, "OR PRESS ");
  highlight(ui, "ESCAPE");
  ui.scr().write(" KEY TO KEEP OLD");
  writeAt(ui, 22, 4, "ENTRY");

  // From here until the legend is taken the cursor keys reach the line editor, which
  // ignores them like every other code-0 key.
  const int i = legendIndex(c);
  std::string& legend = tpl.legend[static_cast<std::size_t>(i)];
  const int maximum = legendMax(tpl, i);
  writeAt(ui, 19, 44, "MAX. LENGTH = ");
  ui.scr().write(screenNumber(maximum));
  keyLabel(ui, c);
  writeAt(ui, 21, 49, "=");
  // The template data file ends a text at its next double quote, so a legend holding one
  // would not come back from disk: the field refuses it.
  std::string typed = lineEditor(ui, FieldSpec{21, 51, 22, 44, maximum}, legend, "\"");

  blankAt(ui, c.row, c.col, 13);
  legend = typed;
  highlightCell(ui, tpl, c);
  for (int row = 19; row <= 21; ++row) blankAt(ui, row, 44, 36);
}

void endEditMode(Ui& ui, const TemplateData& tpl, const GridCell& c) {
  normalColours(ui);
  std::string text = tpl.legend[static_cast<std::size_t>(legendIndex(c))];
  if (text.size() < 13) text.resize(13, ' ');
  writeAt(ui, c.row, c.col, text);
  clearLowerArea(ui);
}

}  // namespace

void editMode(Ui& ui, TemplateData& tpl) {
  GridCell selected;  // every run starts at F1, key alone
  highlightCell(ui, tpl, selected);
  leftBox(ui);
  for (;;) {
    selectingHelp(ui);
    const Key k = waitSelecting(ui, tpl, selected);
    if (k == kSpace) {
      typeLegend(ui, tpl, selected);
    } else if (k == kEscape) {
      endEditMode(ui, tpl, selected);
      return;
    }
  }
}

}  // namespace ks
