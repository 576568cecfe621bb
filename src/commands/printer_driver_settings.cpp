#include "commands/printer_driver_settings.h"

#include <iterator>
#include <string>

#include "core/code_conversion.h"
#include "core/print_size.h"
#include "core/record.h"
#include "ui/data_screen.h"
#include "ui/kit.h"
#include "ui/line_input.h"

namespace ks {

namespace {

struct PitchSection {
  int code;  // print size code
  const char* question;
  double mode;  // pitch mode after Y
  const char* selecting;
  const char* cancelling;
};

// Asked by size: 15, 17, then 20 characters per inch.
constexpr PitchSection kSections[] = {
    {2, "CODE SETTING FOR 15 CPI?", 4, "SELECTING 15 CPI MODE", "CANCELLING 15 CPI MODE OR"},
    {0, "CODE SETTING FOR 17 CPI?", 1, "SELECTING 17 CPI MODE", "CANCELLING 17 CPI MODE OR"},
    {1, "CODE SETTING FOR 20 CPI?", 3, "SELECTING 20 CPI MODE", "CANCELLING 20 CPI MODE OR"},
};

constexpr int kTextCol = 44;

void blankRow(Ui& ui, int row) { blankAt(ui, row, kTextCol, 35); }

void showAt(Ui& ui, int row, const char* text) { writeAt(ui, row, kTextCol, text); }

// A number in its shortest form as the screen shows it: a blank for the plus sign, the
// digits, a blank.
std::string shortestScreenNumber(double v) {
  std::string digits = shortestNumber(v);
  return (digits[0] == '-' ? "" : " ") + digits + " ";
}

// Reads a code entry; a line with a piece that is not a byte is asked again.
std::string codeEntry(Ui& ui, int row) {
  const std::string text = lineInput(ui, row, [](std::string_view t) { return convertCodes(t).has_value(); });
  return *convertCodes(text);
}

void enterCodes(Ui& ui, double lineSpacing, const PitchSection& s, PitchEntry& e) {
  // Step 1: the codes that select the pitch.
  showAt(ui, 19, "ENTER COMMAND STRING FOR");
  showAt(ui, 20, s.selecting);
  showAt(ui, 21, "(DECIMAL FORM, SEPARATE BY SPACES)");
  showAt(ui, 22, "(NO SPACE AT END)");
  e.start.clear();
  e.start += codeEntry(ui, 23);

  // Step 2: the fine line spacing.
  blankRow(ui, 20);
  writeAt(ui, 20, kTextCol, "SETTING 1/" + shortestScreenNumber(lineSpacing) + " SPACING");
  blankRow(ui, 23);
  e.start += codeEntry(ui, 23);

  // Step 3: the codes that cancel the pitch.
  blankRow(ui, 20);
  showAt(ui, 20, s.cancelling);
  blankRow(ui, 21);
  showAt(ui, 21, "RETURNING TO ORIGINAL CPI");
  blankRow(ui, 22);
  showAt(ui, 22, "(DECIMAL FORM, SEPARATE BY SPACES)");
  showAt(ui, 23, "(NO SPACE AT END)");
  blankRow(ui, 24);
  e.end.clear();
  e.reset.clear();
  std::string codes = codeEntry(ui, 24);
  e.end += codes;
  e.reset += codes;

  // Step 4: 1/6 inch line spacing.
  blankRow(ui, 24);
  blankRow(ui, 20);
  showAt(ui, 20, "SETTING 1/6 SPACING");
  blankRow(ui, 21);
  showAt(ui, 21, "(DECIMAL FORM, SEPARATE BY SPACES)");
  blankRow(ui, 22);
  showAt(ui, 22, "(NO SPACE AT END)");
  blankRow(ui, 23);
  codes = codeEntry(ui, 23);
  e.end += codes;
  e.reset += codes;

  // Step 5: the paper advance, sent at the end of a print only.
  blankRow(ui, 20);
  showAt(ui, 20, "PAPER ADVANCE TO NEXT PAGE");
  blankRow(ui, 23);
  e.end += codeEntry(ui, 23);
}

bool askYesNo(Ui& ui) {
  yesNoChoice(ui, 22, 15);
  return yesNo(ui);
}

// After N for 20 characters per inch: elite at the printer's panel with the 17 codes.
void ibmQuestion(Ui& ui, PrinterCodes& codes) {
  clearLeftPanel(ui);
  leftBox(ui);
  writeAt(ui, 20, 4, "IS YOUR PRINTER COMPATIBLE WITH");
  writeAt(ui, 21, 4, "THE IBM GRAPHICS PRINTER?");
  if (askYesNo(ui)) {
    PitchEntry& twenty = codes.entry[2];
    const PitchEntry& seventeen = codes.entry[1];
    twenty.start = seventeen.start;
    twenty.end = seventeen.end;
    twenty.mode = 2;
  }
  clearLeftPanel(ui);
}

void pitchSection(Ui& ui, PrinterCodes& codes, std::size_t n) {
  const PitchSection& s = kSections[n];
  const bool last = n + 1 == std::size(kSections);
  if (n > 0) {
    clearRightPanel(ui);
    leftBox(ui);
  }
  writeAt(ui, 20, 4, "DOES YOUR PRINTER HAVE A CONTROL");
  writeAt(ui, 21, 4, s.question);
  const bool yes = askYesNo(ui);
  PitchEntry& e = codes.entry[static_cast<std::size_t>(printSizeOf(s.code).pitchEntry)];
  if (!yes) {
    // The strings stay as they were and are saved with the table.
    e.mode = -1;
    if (last) {
      ibmQuestion(ui, codes);
    } else {
      clearLeftPanel(ui);
    }
    return;
  }
  e.mode = s.mode;
  clearLeftPanel(ui);
  rightBox(ui);
  enterCodes(ui, codes.lineSpacing, s, e);
  if (last) clearRightPanel(ui);
}

}  // namespace

void printerDriverSettings(Ui& ui, Files& files, PrinterCodes& codes, const TemplateData& tpl, Recovery& recovery) {
  commandOpening(ui, "*** SET PRINTER DRIVER SETTINGS ***", 3);
  clearLeftPanel(ui);
  leftBox(ui);
  writeAt(ui, 19, 4, "DO YOU WANT: ");
  highlight(ui, "1) 1/48 SPACING");
  highlightAt(ui, 20, 17, "2) 1/72 SPACING");
  writeAt(ui, 22, 4, "PICK A NUMBER (");
  highlight(ui, "1-2");
  ui.scr().write(")");
  codes.lineSpacing = keyWaitFor(ui, "12").isOneOf("1") ? 48 : 72;

  clearLeftPanel(ui);
  leftBox(ui);
  for (std::size_t n = 0; n < std::size(kSections); ++n) pitchSection(ui, codes, n);

  saveSettings(ui, files, codes, tpl, recovery);
}

void saveSettings(Ui& ui, Files& files, const PrinterCodes& codes, const TemplateData& tpl, Recovery& recovery) {
  recovery.arm(ErrorContext::Settings, "SETUP.PRT", [&ui, &files, &codes, &tpl, &recovery] {
    clearLeftPanel(ui);
    saveSettings(ui, files, codes, tpl, recovery);
  });
  files.replaceSetting("SETUP.PRT", formatPrinterCodes(codes));
  drawDataScreen(ui, tpl);
}

}  // namespace ks
