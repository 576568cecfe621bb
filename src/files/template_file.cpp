#include "files/template_file.h"

#include "core/template_file.h"
#include "files/file_name_prompt.h"
#include "platform/flow.h"
#include "template/data_screen.h"
#include "template/name_clear.h"
#include "ui/kit.h"

namespace ks {

namespace {

[[noreturn]] void notATemplateFile(const State& st) {
  // Sorted as a drive error, so the dialogue lets the user name another file.
  throw DeviceError{err::PathFileAccess, st.fileSpec};
}

}  // namespace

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
  std::string bytes = st.files.read(st.fileSpec, kTemplateFileLimit);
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
