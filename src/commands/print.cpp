#include "commands/print.h"

#include <memory>
#include <utility>

#include "commands/file_name_prompt.h"
#include "core/render.h"
#include "core/template_file.h"
#include "platform/flow.h"
#include "ui/kit.h"

namespace ks {

namespace {

// Everything one print works with.
struct Print {
  Ui& ui;
  Files& files;
  const TemplateData& tpl;
  const PrinterCodes& codes;
  int& lastPitchEntry;
  Recovery& recovery;
};

// The output of a print while it is open. Leaving the print any other way than through
// its end (an error, the end of the program) closes it on the way out, so a spool command
// has been waited for and a file is complete before the error dialogue or the end.
class OpenOutput {
 public:
  explicit OpenOutput(std::unique_ptr<OutputChannel> channel) : channel_(std::move(channel)) {}
  OpenOutput(const OpenOutput&) = delete;
  OpenOutput& operator=(const OpenOutput&) = delete;
  ~OpenOutput() {
    try {
      channel_->close();
    } catch (...) {
      // Only reached on the way out of a print that failed or ended: that failure is the
      // one reported, not this one.
    }
  }
  OutputChannel& channel() { return *channel_; }

 private:
  std::unique_ptr<OutputChannel> channel_;
};

bool eliteAtPanel(const Print& p) { return eliteAtPanel(p.codes, p.tpl.printSizeCode); }

// Asks whether to print with the printer set to elite by hand; false when declined.
bool eliteQuestion(Ui& ui) {
  drawFrame(ui, 17, 11, 25, 70);

  writeAt(ui, 19, 14, "THIS SETTING IS FOR IBM GRAPHICS COMPATIBLE PRINTERS");
  writeAt(ui, 20, 14, "THAT CAN BE SET FOR ELITE AT THE CONTROL PANEL.  THIS");
  writeAt(ui, 21, 14, "PRINTS AT 20 CHARACTERS PER INCH.  DO YOU WANT THIS");
  writeAt(ui, 22, 32, "SETTING?  ");
  yesNoChoice(ui, 22, 42);

  if (!yesNo(ui)) return false;
  writeAt(ui, 24, 14, "SET PRINTER FOR ELITE & PRESS ANY KEY TO CONTINUE");
  keyWait(ui);
  for (int row = 17; row <= 25; ++row) blankAt(ui, row, 11, 60);
  return true;
}

void menuItem(Ui& ui, int row, int col, std::string_view digit, std::string_view text) {
  highlightAt(ui, row, col, digit);
  ui.scr().write(text);
}

// The device menu in the right box; the key of the choice (1 to 5).
Key outputDeviceMenu(Ui& ui) {
  menuItem(ui, 19, 44, "1", ") LPT1");
  menuItem(ui, 20, 44, "2", ") LPT2");
  menuItem(ui, 19, 64, "3", ") LPT3");
  menuItem(ui, 20, 64, "4", ") LPT4");
  menuItem(ui, 22, 44, "5", ") DISK DRIVE");
  writeAt(ui, 24, 44, "PRESS A ");
  highlight(ui, "NUMBER (1 to 5): ");
  // The menu has no way back: only a choice leaves it.
  return keyWaitFor(ui, "12345");
}

// The rest of the print once the output is open: the elite question when due,
// "PRINTING..." and the template itself.
void printToOutput(const Print& p, OpenOutput& out) {
  clearRightPanel(p.ui);
  // A port that takes the template's data file sets no printer by hand: no question.
  const bool templateFile = out.channel().takesTemplateFile();
  if (!templateFile && eliteAtPanel(p) && !eliteQuestion(p.ui)) {
    // The output stays as opened: a disk file is left empty. A failure to close it goes
    // to the error recovery like any other.
    out.channel().close();
    clearLowerArea(p.ui);
    return;
  }
  centreBox(p.ui);
  highlightAt(p.ui, 21, 24, "PRINTING...");
  p.ui.con.show();
  if (templateFile) {
    // The bytes a store writes; the printer's pitch is not touched.
    out.channel().write(formatTemplateFile(p.tpl));
    out.channel().close();
  } else {
    sendTemplate(out.channel(), p.tpl, p.codes, p.lastPitchEntry);
  }
  clearCentrePanel(p.ui);
}

// The disk drive choice: the file name from the drive letter on, the file opened and the
// whole print. After a drive error the recovery asks for the file again here, over the
// right box drawn afresh (a failed write leaves the progress box where the name is asked).
void printToDisk(const Print& p) {
  p.recovery.arm(ErrorContext::DiskPrint, "", [p] {
    rightBox(p.ui);
    printToDisk(p);
  });
  for (int row = 18; row <= 24; ++row) blankAt(p.ui, row, 42, 38);
  const std::string fullName = fileNamePromptFromDrive(p.ui);
  OpenOutput out(p.files.openDiskOutput(fullName));
  printToOutput(p, out);
}

// The print from the step after its confirmation; after a printer error the recovery
// starts it here again.
void printFromDeviceMenu(const Print& p) {
  rightBox(p.ui);
  if (!pitchAvailable(p.codes, pitchEntryOf(p.tpl.printSizeCode))) {
    pitchUnavailableNotice(p.ui);
    return;
  }
  const Key device = outputDeviceMenu(p.ui);
  if (device.code == '5') {
    printToDisk(p);
    return;
  }
  p.recovery.arm(ErrorContext::PortPrint, "", [p] { printFromDeviceMenu(p); });
  OpenOutput out(p.files.openPrinterPort(device.code - '0'));
  printToOutput(p, out);
}

}  // namespace

void printCommand(Ui& ui, Files& files, const TemplateData& tpl, const PrinterCodes& codes, int& lastPitchEntry,
                  Recovery& recovery) {
  commandOpening(ui, "*** PRINT TEMPLATE ***", 9);
  clearLeftPanel(ui);
  printFromDeviceMenu(Print{ui, files, tpl, codes, lastPitchEntry, recovery});
}

void sendTemplate(OutputChannel& out, const TemplateData& tpl, const PrinterCodes& codes, int& lastPitchEntry) {
  for (const PrintedLine& l : renderLines(tpl, codes, lastPitchEntry)) {
    // From here on the printer is at this print's pitch, even if the print is cut short,
    // so the next print begins by resetting it.
    if (l.role == LineRole::StartString) lastPitchEntry = pitchEntryOf(tpl.printSizeCode);
    out.write(l.bytes + "\r\n");
  }
  out.close();
}

}  // namespace ks
