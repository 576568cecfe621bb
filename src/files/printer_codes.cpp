/*
 * Moves the printer code table between st.codes and SETUP.PRT. Loading and saving both record the
 * file's name in st.failingFile before they touch it.
 */
#include "files/printer_codes.h"

#include "platform/flow.h"
#include "shell/state.h"
#include "template/data_screen.h"
#include "ui/kit.h"

namespace ks {

void loadSettings(State& st) {
  st.failingFile = "SETUP.PRT";
  std::string bytes = st.files.read("SETUP.PRT", kSettingsFileLimit);
  // A file that does not parse is raised as input past the end.
  if (!parsePrinterCodes(bytes, st.codes)) throw DeviceError{err::InputPastEnd, "SETUP.PRT"};
}

void saveSettings(State& st) {
  st.errorContext = 6;
  st.failingFile = "SETUP.PRT";
  st.files.replace("SETUP.PRT", formatPrinterCodes(st.codes));
  drawDataScreen(st);
}

void pitchUnavailableNotice(State& st) {
  writeAt(st, 21, 44, "CURRENT CPI SETTING UNAVAILABLE");
  st.con.pause(1000);
  clearRightPanel(st);
}

}  // namespace ks
