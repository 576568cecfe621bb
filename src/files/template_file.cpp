#include "files/template_file.h"

#include <cmath>
#include <optional>

#include "files/file_name_prompt.h"
#include "platform/flow.h"
#include "platform/record.h"
#include "template/data_screen.h"
#include "template/name_clear.h"
#include "ui/kit.h"

namespace ks {

namespace {

// A template data file is about 500 bytes; a larger file is read only this far, so a huge
// or endless file costs bounded memory and simply fails the check below.
constexpr std::size_t kReadLimit = 1 << 20;

// The whole numbers a template data file may hold. Any code is safe to keep: every user
// of the code goes through effectivePrintSize or pitchEntryOf, which show and print an
// unknown code as 17 characters per inch. The limits only keep the value a small integer,
// as the file form knows it. A maximum is at most 13, the widest the program has: edit
// mode's highlight bar of an empty legend is as long as its maximum, and only up to 13 is
// it covered again by the cell's redraw and by the 13 columns written when edit mode ends.
constexpr int kCodeLowest = -32768, kCodeHighest = 32767;
constexpr int kMaxLowest = 1, kMaxHighest = 13;

// A number item: the whole item must be a number (sign, digits, point, exponent) that is
// a whole number from lo to hi.
std::optional<int> wholeNumber(RecordReader& r, int lo, int hi) {
  auto item = r.readText();
  if (!item || !r.lastTextClosed() || item->empty()) return std::nullopt;
  std::size_t used = 0;
  double v = parseLeadingNumber(*item, &used);
  if (used != item->size() || !std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

// A text item. A quoted text that the end of the file cuts off means the file ends early.
// A double quote can stand in no text of the file form (it ends a quoted text), so an
// item that holds one is not of a template data file.
std::optional<std::string> textItem(RecordReader& r) {
  auto item = r.readText();
  if (!item || !r.lastTextClosed() || item->find('"') != std::string::npos) return std::nullopt;
  return item;
}

[[noreturn]] void notATemplateFile(const State& st) {
  // Sorted as a drive error, so the dialogue lets the user name another file.
  throw DeviceError{err::PathFileAccess, st.fileSpec};
}

}  // namespace

std::string formatTemplateFile(const TemplateData& t) {
  RecordWriter w;
  w.text(t.programName).number(t.printSizeCode).number(t.evenMax).number(t.oddMax).endRecord();
  for (int i = 1; i <= kLegends; ++i) w.text(t.legend[static_cast<std::size_t>(i)]).endRecord();
  return w.bytes();
}

bool parseTemplateFile(std::string_view bytes, TemplateData& out) {
  RecordReader r(bytes);
  TemplateData t;
  auto name = textItem(r);
  if (!name) return false;
  auto code = wholeNumber(r, kCodeLowest, kCodeHighest);
  if (!code) return false;
  auto evenMax = wholeNumber(r, kMaxLowest, kMaxHighest);
  if (!evenMax) return false;
  auto oddMax = wholeNumber(r, kMaxLowest, kMaxHighest);
  if (!oddMax) return false;
  for (int i = 1; i <= kLegends; ++i) {
    auto legend = textItem(r);
    if (!legend) return false;
    t.legend[static_cast<std::size_t>(i)] = std::move(*legend);
  }
  // What follows the 44th item is not read, as a reader that takes the items one by one
  // would never see it.
  t.programName = std::move(*name);
  t.printSizeCode = *code;
  t.printSizeText = printSizeTextFor(*code);  // an unknown code shows as 17; the code stays
  t.evenMax = *evenMax;
  t.oddMax = *oddMax;
  out = std::move(t);
  return true;
}

namespace {

// Retrieve and store begin alike: the command opening, the whole file name prompt, the
// prompt lines cleared; then the operation from its progress message, which is also where
// the error recovery continues it.
void fileCommand(State& st, std::string_view heading, int col, void (*fromProgress)(State&)) {
  commandOpening(st, heading, col);
  fileNamePrompt(st);
  clearPromptLines(st);
  fromProgress(st);
}

}  // namespace

void retrieveCommand(State& st) { fileCommand(st, "*** RETRIEVE DATA ***", 9, retrieveFromProgress); }

void retrieveFromProgress(State& st) {
  highlight(st, "RETRIEVING DATA...");
  st.errorContext = 1;
  std::string bytes = st.files.read(st.fileSpec, kReadLimit);
  // The template in memory is replaced only by a whole, good file.
  TemplateData t;
  if (!parseTemplateFile(bytes, t)) notATemplateFile(st);
  st.tpl = std::move(t);
  drawDataScreen(st);
  clearRightPanel(st);
}

void storeCommand(State& st) { fileCommand(st, "*** STORE DATA ***", 11, storeFromProgress); }

void storeFromProgress(State& st) {
  highlight(st, "STORING DATA...");
  st.errorContext = 4;
  st.files.replace(st.fileSpec, formatTemplateFile(st.tpl));
  clearRightPanel(st);
  centreBox(st);
  writeAt(st, 21, 24, "CLEAR MEMORY ");
  yesNoChoice(st, 21, 37);
  keyWaitFor(st, "YyNn");
  clearCentrePanel(st);
  if (st.lastKey.isOneOf("Yy")) clearingStep(st);
}

}  // namespace ks
