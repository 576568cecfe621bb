#include "commands/display_mode.h"

#include "core/display_setting.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

void displayModeCommand(Ui& ui, Files& files, const TemplateData& tpl, Recovery& recovery) {
  clearLeftPanel(ui);
  leftBox(ui);
  highlightAt(ui, 20, 8, "DO YOU WANT ANSI GRAPHICS?");
  yesNoChoice(ui, 22, 15);
  // There is no way out of the question but an answer.
  setDisplayMode(ui, yesNo(ui) ? DisplayMode::Ansi : DisplayMode::Plain);
  saveDisplayMode(ui, files, tpl, recovery);
}

void saveDisplayMode(Ui& ui, Files& files, const TemplateData& tpl, Recovery& recovery) {
  recovery.arm(ErrorContext::Settings, "SETUP.MON", [&ui, &files, &tpl, &recovery] {
    clearLeftPanel(ui);
    saveDisplayMode(ui, files, tpl, recovery);
  });
  // The data screen takes the new mode before the file is written: should
  // the save fail and the user give it up, the mode stays in force in memory, and the
  // menu that follows is drawn in it over a data screen in the same mode.
  drawDataScreen(ui, tpl);
  files.replaceSetting("SETUP.MON", formatDisplaySetting(ansiGraphics(ui)));
  clearLeftPanel(ui);
  // The main menu with data screen: the data screen is up to date; the menu loop draws
  // the menu next.
}

}  // namespace ks
