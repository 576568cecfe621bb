/*
 * Takes a size choice through three checks before it touches the legends. An unavailable pitch is
 * refused, the size already in force only has its maxima set again, and a different size needs a
 * yes. The template is unchanged on a refusal or a no.
 */
#include "commands/print_size_selection.h"

#include "core/print_size.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

using namespace std::chrono_literals;

namespace {

// The choices run by size, keys 1 to 3; the codes run 17, 20, 15.
constexpr int kCodeOfChoice[] = {2, 0, 1};

void showPrintSize(Ui& ui, const TemplateData& t) {
  highlightAt(ui, 2, 42, "PRINT SIZE: ");
  ui.scr().write(printSizeOf(t.printSizeCode).text);
}

}  // namespace

void printSizeSelection(Ui& ui, TemplateData& t, const PrinterCodes& codes) {
  commandOpening(ui, "*** CHOOSE PRINT SIZE ***", 7);

  clearLeftPanel(ui);
  rightBox(ui);
  for (int i = 0; i < 3; ++i) {
    // Listed by key: 1) 15, 2) 17, 3) 20.
    highlightAt(ui, 19 + i, 44, std::string(1, static_cast<char>('1' + i)));
    ui.scr().write(") ");
    ui.scr().write(kPrintSizes[static_cast<std::size_t>(kCodeOfChoice[i])].text);
  }
  writeAt(ui, 23, 52, "CHOOSE A ");
  highlight(ui, "NUMBER (1 - 3)");
  const Key choice = keyWaitFor(ui, "123");
  // Key 1 gives index 0 and so code 2, the 15 pitch; key 3 gives index 2 and code 1, the 20 pitch.
  const PrintSize& c = kPrintSizes[static_cast<std::size_t>(kCodeOfChoice[choice.code - '1'])];

  if (!pitchAvailable(codes, c.pitchEntry)) {
    clearRightPanel(ui);
    rightBox(ui);
    pitchUnavailableNotice(ui);
    return;
  }
  highlightAt(ui, 19, 4, "SELECTED: ");
  ui.scr().write(c.text);
  ui.con.pause(1000ms);

  if (c.code == t.printSizeCode) {
    // The maxima go back to the standard ones of the pitch (a data file may hold others).
    setPrintSize(t, c.code);
    clearLowerArea(ui);
    return;
  }

  clearRightPanel(ui);
  leftBox(ui);
  writeAt(ui, 21, 4, "CURRENT DATA ABOVE WILL BE CHANGED");
  writeAt(ui, 22, 4, "DO YOU WANT SELECTED PRINT SIZE?");
  yesNoChoice(ui, 23, 4);
  if (!yesNo(ui)) {
    showPrintSize(ui, t);
    clearLowerArea(ui);
    return;
  }

  setPrintSize(t, c.code);
  // Comes after setPrintSize, since the legends are cut to the maxima that call has just set.
  cutLegendsToMaxima(t);
  showPrintSize(ui, t);
  clearLowerArea(ui);
  // Drawn last, so that the screen shows the legends as cut.
  drawDataScreen(ui, t);
}

}  // namespace ks
