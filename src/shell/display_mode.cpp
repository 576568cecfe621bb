#include "shell/display_mode.h"

#include "template/data_screen.h"
#include "ui/kit.h"

namespace ks {

void displayModeCommand(State& st) {
  clearLeftPanel(st);
  leftBox(st);
  highlightAt(st, 20, 8, "DO YOU WANT ANSI GRAPHICS?");
  yesNoChoice(st, 22, 15);
  // There is no way out of the question but an answer.
  keyWaitFor(st, "YyNn");
  st.displayMode = st.lastKey.isOneOf("Yy") ? 2 : 1;
  saveDisplayMode(st);
}

void saveDisplayMode(State& st) {
  st.errorContext = 6;
  st.failingFile = "SETUP.MON";
  // The frames and the data screen take the new mode before the file is written: should
  // the save fail and the user give it up, the mode stays in force in memory, and the
  // menu that follows is drawn in it over a data screen in the same mode.
  frameSetup(st);
  drawDataScreen(st);
  st.files.replace("SETUP.MON", ansiGraphics(st) ? "2\r\n" : "1\r\n");
  clearLeftPanel(st);
  // The main menu with data screen: the data screen is up to date; the menu loop draws
  // the menu next.
}

}  // namespace ks
