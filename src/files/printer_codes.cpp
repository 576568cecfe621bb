#include "files/printer_codes.h"

#include "platform/flow.h"
#include "platform/record.h"
#include "shell/state.h"
#include "template/data_screen.h"
#include "ui/kit.h"

namespace ks {

namespace {
// Settings files are small; a larger file is read only this far.
constexpr std::size_t kSettingsLimit = 1 << 20;
}  // namespace

bool parsePrinterCodes(std::string_view bytes, PrinterCodes& out) {
  RecordReader r(bytes);
  PrinterCodes codes;
  auto spacing = r.readNumber();
  if (!spacing) return false;
  codes.lineSpacing = *spacing;
  for (int e = 1; e <= 3; ++e) {
    auto start = r.readText(), end = r.readText(), reset = r.readText();
    auto mode = r.readNumber();
    if (!start || !end || !reset || !mode) return false;
    codes.entry[e] = PitchEntry{*start, *end, *reset, *mode};
  }
  out = codes;
  return true;
}

std::string formatPrinterCodes(const PrinterCodes& codes) {
  RecordWriter w;
  w.number(codes.lineSpacing).endRecord();
  for (int e = 1; e <= 3; ++e) {
    const PitchEntry& p = codes.entry[e];
    w.text(p.start).endRecord().text(p.end).endRecord().text(p.reset).endRecord();
    w.number(p.mode).endRecord();
  }
  return w.bytes();
}

void loadSettings(State& st) {
  st.failingFile = "SETUP.PRT";
  std::string bytes = st.files.read("SETUP.PRT", kSettingsLimit);
  if (!parsePrinterCodes(bytes, st.codes)) throw DeviceError{err::InputPastEnd, "SETUP.PRT"};
}

void saveSettings(State& st) {
  st.errorContext = 6;
  st.failingFile = "SETUP.PRT";
  st.files.replace("SETUP.PRT", formatPrinterCodes(st.codes));
  drawDataScreen(st);
}

bool pitchAvailable(const PrinterCodes& codes, int entry) {
  return entry >= 1 && entry <= 3 && codes.entry[static_cast<std::size_t>(entry)].mode != -1;
}

void pitchUnavailableNotice(State& st) {
  writeAt(st, 21, 44, "CURRENT CPI SETTING UNAVAILABLE");
  st.con.pause(1000);
  clearRightPanel(st);
}

}  // namespace ks
