#include "files/driver_settings.h"

#include <iterator>
#include <string>

#include "core/code_conversion.h"
#include "core/print_size.h"
#include "files/printer_codes.h"
#include "core/record.h"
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

void blankRow(State& st, int row) { blankAt(st, row, kTextCol, 35); }

void showAt(State& st, int row, const char* text) { writeAt(st, row, kTextCol, text); }

// A number as the screen shows it: a blank for the plus sign, the digits, a blank.
std::string screenNumber(double v) {
  std::string digits = shortestNumber(v);
  return (digits[0] == '-' ? "" : " ") + digits + " ";
}

// Reads a code entry; a line with a piece that is not a byte is asked again.
std::string codeEntry(State& st, int row) {
  const std::string text =
      lineInput(st, row, [](std::string_view t) { return convertCodes(t).has_value(); });
  return *convertCodes(text);
}

void enterCodes(State& st, const PitchSection& s, PitchEntry& e) {
  // Step 1: the codes that select the pitch.
  showAt(st, 19, "ENTER COMMAND STRING FOR");
  showAt(st, 20, s.selecting);
  showAt(st, 21, "(DECIMAL FORM, SEPARATE BY SPACES)");
  showAt(st, 22, "(NO SPACE AT END)");
  e.start.clear();
  e.start += codeEntry(st, 23);

  // Step 2: the fine line spacing.
  blankRow(st, 20);
  writeAt(st, 20, kTextCol, "SETTING 1/" + screenNumber(st.codes.lineSpacing) + " SPACING");
  blankRow(st, 23);
  e.start += codeEntry(st, 23);

  // Step 3: the codes that cancel the pitch.
  blankRow(st, 20);
  showAt(st, 20, s.cancelling);
  blankRow(st, 21);
  showAt(st, 21, "RETURNING TO ORIGINAL CPI");
  blankRow(st, 22);
  showAt(st, 22, "(DECIMAL FORM, SEPARATE BY SPACES)");
  showAt(st, 23, "(NO SPACE AT END)");
  blankRow(st, 24);
  e.end.clear();
  e.reset.clear();
  std::string codes = codeEntry(st, 24);
  e.end += codes;
  e.reset += codes;

  // Step 4: 1/6 inch line spacing.
  blankRow(st, 24);
  blankRow(st, 20);
  showAt(st, 20, "SETTING 1/6 SPACING");
  blankRow(st, 21);
  showAt(st, 21, "(DECIMAL FORM, SEPARATE BY SPACES)");
  blankRow(st, 22);
  showAt(st, 22, "(NO SPACE AT END)");
  blankRow(st, 23);
  codes = codeEntry(st, 23);
  e.end += codes;
  e.reset += codes;

  // Step 5: the paper advance, sent at the end of a print only.
  blankRow(st, 20);
  showAt(st, 20, "PAPER ADVANCE TO NEXT PAGE");
  blankRow(st, 23);
  e.end += codeEntry(st, 23);
}

void askYesNo(State& st) {
  yesNoChoice(st, 22, 15);
  keyWaitFor(st, "YyNn");
}

// After N for 20 characters per inch: elite at the printer's panel with the 17 codes.
void ibmQuestion(State& st) {
  clearLeftPanel(st);
  leftBox(st);
  writeAt(st, 20, 4, "IS YOUR PRINTER COMPATIBLE WITH");
  writeAt(st, 21, 4, "THE IBM GRAPHICS PRINTER?");
  askYesNo(st);
  if (st.lastKey.isOneOf("Yy")) {
    PitchEntry& twenty = st.codes.entry[2];
    const PitchEntry& seventeen = st.codes.entry[1];
    twenty.start = seventeen.start;
    twenty.end = seventeen.end;
    twenty.mode = 2;
  }
  clearLeftPanel(st);
}

void pitchSection(State& st, std::size_t n) {
  const PitchSection& s = kSections[n];
  const bool last = n + 1 == std::size(kSections);
  if (n > 0) {
    clearRightPanel(st);
    leftBox(st);
  }
  writeAt(st, 20, 4, "DOES YOUR PRINTER HAVE A CONTROL");
  writeAt(st, 21, 4, s.question);
  askYesNo(st);
  PitchEntry& e = st.codes.entry[static_cast<std::size_t>(printSizeOf(s.code).pitchEntry)];
  if (st.lastKey.isOneOf("Nn")) {
    // The strings stay as they were and are saved with the table.
    e.mode = -1;
    if (last) {
      ibmQuestion(st);
    } else {
      clearLeftPanel(st);
    }
    return;
  }
  e.mode = s.mode;
  clearLeftPanel(st);
  rightBox(st);
  enterCodes(st, s, e);
  if (last) clearRightPanel(st);
}

}  // namespace

void printerDriverSettings(State& st) {
  commandOpening(st, "*** SET PRINTER DRIVER SETTINGS ***", 3);
  clearLeftPanel(st);

  clearLeftPanel(st);
  leftBox(st);
  writeAt(st, 19, 4, "DO YOU WANT: ");
  highlight(st, "1) 1/48 SPACING");
  highlightAt(st, 20, 17, "2) 1/72 SPACING");
  writeAt(st, 22, 4, "PICK A NUMBER (");
  highlight(st, "1-2");
  st.scr().write(")");
  keyWaitFor(st, "12");
  st.codes.lineSpacing = st.lastKey.isOneOf("1") ? 48 : 72;

  clearLeftPanel(st);
  leftBox(st);
  for (std::size_t n = 0; n < std::size(kSections); ++n) pitchSection(st, n);

  saveSettings(st);
}

}  // namespace ks
