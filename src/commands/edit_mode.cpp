#include "commands/edit_mode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/screen.h"
#include "ui/data_screen.h"
#include "ui/kit.h"
#include "ui/line_editor.h"

namespace ks {

namespace {

// The selection is a legend index: key number (1..10) + 10 x shift state (0..3), as the
// template holds them; the data screen says where each one stands.
int shiftState(int i) { return (i - 1) / 10; }
int keyNumber(int i) { return (i - 1) % 10 + 1; }

// A whole number as the screen shows it: a blank (or the minus sign) before the digits, one
// blank after them.
std::string wholeScreenNumber(int v) {
  // Appended, not "+": GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
  std::string s = v < 0 ? "-" : " ";
  s += std::to_string(std::abs(v));
  s += ' ';
  return s;
}

// Black on light grey: the legend, or for an empty one a bar as long as its maximum.
void highlightCell(Ui& ui, const TemplateData& tpl, int i) {
  const std::string& legend = tpl.legend[static_cast<std::size_t>(i)];
  ui.scr().setColours(colour::Black, colour::LightGrey);
  if (!legend.empty()) {
    writeAt(ui, legendRow(i), legendCol(i), legend);
  } else {
    // A maximum read from a data file may be anything; the bar never leaves the row.
    blankAt(ui, legendRow(i), legendCol(i), std::clamp(legendMax(tpl, i), 0, Screen::Cols + 1 - legendCol(i)));
  }
  normalColours(ui);
}

// Normal colours: the legend and blanks up to 17 columns in all.
void unhighlightCell(Ui& ui, const TemplateData& tpl, int i) {
  normalColours(ui);
  std::string text = tpl.legend[static_cast<std::size_t>(i)];
  if (text.size() < kLegendCellWidth) text.resize(kLegendCellWidth, ' ');
  writeAt(ui, legendRow(i), legendCol(i), text);
}

bool isCursorKey(const Key& k) { return k == kUp || k == kDown || k == kLeft || k == kRight; }

// One cursor key: the selection moves one cell, or at the edge of the grid stays where it
// is with a bell. Either way the old cell is drawn plain and the selected one highlighted.
void moveSelection(Ui& ui, const TemplateData& tpl, int& selected, const Key& k) {
  const int previous = selected;
  const int key = keyNumber(selected);
  const int state = shiftState(selected);
  const bool atEdge = (k == kUp && key == 1) || (k == kDown && key == 10) || (k == kLeft && state == 0) ||
                      (k == kRight && state == 3);
  if (atEdge) {
    ui.con.bell();
  } else {
    if (k == kUp) selected -= 1;
    if (k == kDown) selected += 1;
    if (k == kLeft) selected -= 10;
    if (k == kRight) selected += 10;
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
Key waitSelecting(Ui& ui, const TemplateData& tpl, int& selected) {
  for (;;) {
    Key k = ui.con.waitKey();
    if (!isCursorKey(k)) return k;
    moveSelection(ui, tpl, selected, k);
  }
}

// "F1".."F10", or "CF", "SF", "AF" and the key number, highlighted from column 44.
void keyLabel(Ui& ui, int i) {
  std::string number = " ";
  number += std::to_string(keyNumber(i));
  const int s = shiftState(i);
  if (s == 0) {
    highlightAt(ui, 21, 44, number);
    highlightAt(ui, 21, 44, "F");
  } else {
    static constexpr const char* kPrefix[] = {"F", "CF", "SF", "AF"};
    highlightAt(ui, 21, 45, number);
    highlightAt(ui, 21, 44, kPrefix[s]);
  }
}

void typeLegend(Ui& ui, TemplateData& tpl, int i) {
  blankHelpLines(ui);
  writeAt(ui, 20, 4, "TYPE IN NEW ENTRY AND HIT ");
  highlight(ui, "RETURN");
  writeAt(ui, 21, 4, "OR PRESS ");
  highlight(ui, "ESCAPE");
  ui.scr().write(" KEY TO KEEP OLD");
  writeAt(ui, 22, 4, "ENTRY");

  // From here until the legend is taken the cursor keys reach the line editor, which
  // ignores them like every other code-0 key.
  std::string& legend = tpl.legend[static_cast<std::size_t>(i)];
  const int maximum = legendMax(tpl, i);
  writeAt(ui, 19, 44, "MAX. LENGTH = ");
  ui.scr().write(wholeScreenNumber(maximum));
  keyLabel(ui, i);
  writeAt(ui, 21, 49, "=");
  // The template data file ends a text at its next double quote, so a legend holding one
  // would not come back from disk: the field refuses it.
  std::string typed = lineEditor(ui, FieldPlace{21, 51, 22, 44, maximum}, legend, "\"");

  blankAt(ui, legendRow(i), legendCol(i), 13);
  legend = typed;
  highlightCell(ui, tpl, i);
  for (int row = 19; row <= 21; ++row) blankAt(ui, row, 44, 36);
}

void endEditMode(Ui& ui, const TemplateData& tpl, int i) {
  normalColours(ui);
  std::string text = tpl.legend[static_cast<std::size_t>(i)];
  if (text.size() < 13) text.resize(13, ' ');
  writeAt(ui, legendRow(i), legendCol(i), text);
  clearLowerArea(ui);
}

}  // namespace

void editMode(Ui& ui, TemplateData& tpl) {
  int selected = 1;  // every run starts at F1, key alone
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
