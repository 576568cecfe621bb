#include "printing/output_device.h"

#include "files/file_name_prompt.h"
#include "printing/print_command.h"
#include "printing/render.h"
#include "ui/kit.h"

namespace ks {

namespace {

void menuItem(State& st, int row, int col, std::string_view digit, std::string_view text) {
  highlightAt(st, row, col, digit);
  st.scr().write(text);
}

}  // namespace

void selectOutputDevice(State& st) {
  menuItem(st, 19, 44, "1", ") LPT1");
  menuItem(st, 20, 44, "2", ") LPT2");
  menuItem(st, 19, 64, "3", ") LPT3");
  menuItem(st, 20, 64, "4", ") LPT4");
  menuItem(st, 22, 44, "5", ") DISK DRIVE");
  writeAt(st, 24, 44, "PRESS A ");
  highlight(st, "NUMBER (1 to 5): ");

  // The menu has no way back: only a choice leaves it.
  keyWaitFor(st, "12345");
  if (st.lastKey.code == '5') {
    diskOutput(st);
    return;
  }
  st.errorContext = 3;
  st.file1 = st.files.openPrinterPort(st.lastKey.code - '0');
}

void diskOutput(State& st) {
  st.errorContext = 2;
  for (int row = 18; row <= 24; ++row) blankAt(st, row, 42, 38);
  fileNamePromptFromDrive(st);
  st.file1 = st.files.openDiskOutput(st.fileSpec);
}

void diskOutputRetry(State& st) {
  // A drive error while the template was being written leaves the progress box where the
  // file name is asked; the right box is drawn again over it (unchanged after a failed
  // opening, where it is still on the screen).
  rightBox(st);
  diskOutput(st);
  // The new file receives the whole template from its first line.
  printAfterOutputChoice(st);
}

}  // namespace ks
