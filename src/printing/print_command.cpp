#include "printing/print_command.h"

#include "files/printer_codes.h"
#include "printing/output_device.h"
#include "printing/render.h"
#include "ui/kit.h"

namespace ks {

namespace {

// 20 per inch on a printer that gets there only when set to elite at its control panel.
bool eliteAtPanel(const State& st) { return st.tpl.printSizeCode == 1 && st.codes.entry[2].mode == 2; }

// Asks whether to print with the printer set to elite by hand; false when declined.
bool eliteQuestion(State& st) {
  drawFrame(st, 17, 11, 25, 70);

  writeAt(st, 19, 14, "THIS SETTING IS FOR IBM GRAPHICS COMPATIBLE PRINTERS");
  writeAt(st, 20, 14, "THAT CAN BE SET FOR ELITE AT THE CONTROL PANEL.  THIS");
  writeAt(st, 21, 14, "PRINTS AT 20 CHARACTERS PER INCH.  DO YOU WANT THIS");
  writeAt(st, 22, 32, "SETTING?  ");
  yesNoChoice(st, 22, 42);

  keyWaitFor(st, "YyNn");
  if (st.lastKey.isOneOf("Nn")) return false;
  writeAt(st, 24, 14, "SET PRINTER FOR ELITE & PRESS ANY KEY TO CONTINUE");
  keyWait(st);
  for (int row = 17; row <= 25; ++row) blankAt(st, row, 11, 60);
  return true;
}

}  // namespace

void printCommand(State& st) {
  commandOpening(st, "*** PRINT TEMPLATE ***", 9);
  clearLeftPanel(st);
  printRetryPoint(st);
}

void printRetryPoint(State& st) {
  rightBox(st);
  if (!pitchAvailable(st.codes, pitchEntryOf(st.tpl.printSizeCode))) {
    pitchUnavailableNotice(st);
    return;
  }
  selectOutputDevice(st);
  printAfterOutputChoice(st);
}

void printAfterOutputChoice(State& st) {
  clearRightPanel(st);
  if (eliteAtPanel(st) && !eliteQuestion(st)) {
    // The output stays as opened: a disk file is left empty. A failure to close it goes
    // to the error recovery like any other.
    std::unique_ptr<OutputChannel> output = std::move(st.file1);
    output->close();
    clearLowerArea(st);
    return;
  }
  centreBox(st);
  highlightAt(st, 21, 24, "PRINTING...");
  st.con.show();
  renderTemplate(st);
  clearCentrePanel(st);
}

}  // namespace ks
