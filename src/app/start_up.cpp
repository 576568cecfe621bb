#include "app/start_up.h"

#include <chrono>
#include <string>

#include "app/error_recovery.h"
#include "app/menu.h"
#include "core/printer_codes.h"
#include "core/record.h"
#include "platform/flow.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

void loadSettings(Session& s) {
  s.recovery.arm(ErrorContext::StartUp, "SETUP.PRT", {});
  std::string bytes = s.files.readSetting("SETUP.PRT", kSettingsFileLimit);
  if (!parsePrinterCodes(bytes, s.codes)) throw DeviceError{err::InputPastEnd, "SETUP.PRT"};
}

DisplayMode displayModeOf(double setting) {
  return roundHalfEven(setting) == 2 ? DisplayMode::Ansi : DisplayMode::Plain;
}

void loadDisplayMode(Session& s) {
  s.recovery.arm(ErrorContext::StartUp, "SETUP.MON", {});
  // SETUP.MON holds one number; a larger file is read only this far.
  std::string bytes = s.files.readSetting("SETUP.MON", kSettingsFileLimit);
  RecordReader r(bytes);
  auto mode = r.readNumber();
  if (!mode) throw DeviceError{err::InputPastEnd, "SETUP.MON"};
  s.ui.mode = displayModeOf(*mode);
}

void showTitleScreen(Ui& ui) {
  Screen& s = ui.scr();
  normalColours(ui);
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
    s.write(blank.substr(0, (78 - text.size()) / 2));
    s.writeLine(text);
  }
  s.newLine();
  s.newLine();
  s.write(blank.substr(0, 18));
  s.writeLine("WRITTEN IN C++20 WITH NCURSESW AND CMAKE");
  s.writeLine("         TESTED WITH GOOGLETEST IN TMUX AT 80 x 25");
}

void startUp(Session& s) {
  Ui& ui = s.ui;
  normalColours(ui);
  ui.scr().clear();
  loadSettings(s);
  loadDisplayMode(s);
  frameSetup(ui);
  showTitleScreen(ui);
  // The first key ends the wait and is used up; later keys stay for the menu.
  (void)ui.con.waitKeyFor(std::chrono::milliseconds(kTitleWaitMs));
  normalColours(ui);
  ui.scr().clear();
  templateReset(s.tpl);
  drawDataScreen(ui, s.tpl);
}

void runProgram(Session& s) {
  runGuarded(s, startUp);
  menuLoop(s);
}

}  // namespace ks
