/*
 * Takes the program from launch to the menu. startUp loads the settings and the display mode,
 * shows the title screen, and leaves an empty template on the data screen. It runs under
 * runGuarded, where context 5 makes a device error end the program; menuLoop then guards each
 * command itself.
 */
#include "shell/program.h"

#include <chrono>
#include <string>

#include "files/printer_codes.h"
#include "platform/flow.h"
#include "core/record.h"
#include "shell/error_recovery.h"
#include "shell/main_menu.h"
#include "template/data_screen.h"
#include "ui/kit.h"

namespace ks {

void loadDisplayMode(State& st) {
  // Set before the read, because the start-up message names this file if the read or the number
  // fails.
  st.failingFile = "SETUP.MON";
  std::string bytes = st.files.read("SETUP.MON", 1 << 20);
  RecordReader r(bytes);
  auto mode = r.readNumber();
  if (!mode) throw DeviceError{err::InputPastEnd, "SETUP.MON"};
  st.displayMode = *mode;
}

void showTitleScreen(State& st) {
  Screen& s = st.scr();
  normalColours(st);
  s.clear();
  for (int i = 0; i < 8; ++i) s.newLine();
  s.writeLine("         THE OFFICIAL QUILLOR VERSION 1.10");
  s.newLine();
  s.writeLine("          COPYRIGHT 2026 THE KEYSTRIP DEVELOPERS");
  // Each line of the block has an even length, so it centres exactly.
  static const char* const kBlock[] = {
      "FREE SOFTWARE FOR THE LINUX TERMINAL",  // firm
      "SEE README.md IN THE SOURCE TREE",   // street
      "REPORT FAULTS AS ISSUES OF THE PROJECT",  // town
      "NO TELEPHONE SUPPORT",               // telephone
  };
  const std::string blank(80, ' ');
  for (const char* line : kBlock) {
    std::string text = line;
    // Half of what is left of 78 columns goes in front: a text of 20 characters gets 29 blanks. A
    // line must not be longer than 78, as the subtraction is unsigned.
    s.write(blank.substr(0, (78 - text.size()) / 2));
    s.writeLine(text);
  }
  s.newLine();
  s.newLine();
  s.write(blank.substr(0, 18));
  s.writeLine("WRITTEN IN C++20 WITH NCURSESW AND CMAKE");
  s.writeLine("         TESTED WITH GOOGLETEST IN TMUX AT 80 x 25");
}

void startUp(State& st) {
  normalColours(st);
  st.scr().clear();
  // Must come before the first load, or a missing file would not be sorted as a start-up failure.
  st.errorContext = 5;
  loadSettings(st);
  loadDisplayMode(st);
  frameSetup(st);
  showTitleScreen(st);
  // The first key ends the wait and is used up; later keys stay for the menu.
  (void)st.con.waitKeyFor(std::chrono::milliseconds(kTitleWaitMs));
  normalColours(st);
  st.scr().clear();
  templateReset(st.tpl);
  drawDataScreen(st);
}

void runProgram(State& st) {
  runGuarded(st, startUp);
  menuLoop(st);
}

}  // namespace ks
