#include "app/start_up.h"

#include <chrono>
#include <optional>
#include <string>

#include "app/error_recovery.h"
#include "app/menu.h"
#include "core/display_setting.h"
#include "core/printer_codes.h"
#include "core/version.h"
#include "platform/flow.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

void loadSettings(Session& s) {
  s.recovery.arm(ErrorContext::StartUp, "SETUP.PRT", {});
  std::string bytes = s.files.readSetting("SETUP.PRT", kSettingsFileLimit);
  std::optional<PrinterCodes> codes = parsePrinterCodes(bytes);
  if (!codes) throw DeviceError{err::InputPastEnd, "SETUP.PRT"};
  s.codes = std::move(*codes);
}

DisplayMode displayModeOf(double setting) {
  return ansiGraphicsSetting(setting) ? DisplayMode::Ansi : DisplayMode::Plain;
}

void loadDisplayMode(Session& s) {
  s.recovery.arm(ErrorContext::StartUp, "SETUP.MON", {});
  // SETUP.MON holds one number; a larger file is read only this far.
  std::string bytes = s.files.readSetting("SETUP.MON", kSettingsFileLimit);
  const std::optional<double> mode = parseDisplaySetting(bytes);
  if (!mode) throw DeviceError{err::InputPastEnd, "SETUP.MON"};
  setDisplayMode(s.ui, displayModeOf(*mode));
}

void showTitleScreen(Ui& ui, bool manualPageInstalled) {
  Screen& s = ui.scr();
  normalColours(ui);
  s.clear();
  for (int i = 0; i < 8; ++i) s.newLine();
  s.writeLine("         THE OFFICIAL QUILLOR VERSION " KEYSTRIP_VERSION);
  s.newLine();
  s.writeLine("          COPYRIGHT 2026 THE KEYSTRIP DEVELOPERS");
  // What the program is, where to read about it, where to report a fault and that there
  // is no telephone line. Each line has an even length, so it centres exactly. The help is
  // pointed at only where it is: the manual page where the program is installed, the
  // command line's help everywhere.
  const char* const kBlock[] = {
      "FREE SOFTWARE FOR THE LINUX TERMINAL",
      manualPageInstalled ? "READ man keystrip OR keystrip --help" : "READ keystrip --help FOR THE OPTIONS",
      "REPORT FAULTS AS ISSUES OF THE PROJECT",
      "NO TELEPHONE SUPPORT",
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
  showTitleScreen(ui, s.files.manualPageInstalled());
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
