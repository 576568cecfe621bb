#include "commands/retrieve.h"

#include "commands/file_name_prompt.h"
#include "core/template_file.h"
#include "platform/flow.h"
#include "ui/data_screen.h"
#include "ui/kit.h"

namespace ks {

void retrieveCommand(Ui& ui, Files& files, TemplateData& tpl, Recovery& recovery) {
  const std::string fullName = fileCommandOpening(ui, "*** RETRIEVE DATA ***", 9);
  retrieveFromProgress(ui, files, tpl, recovery, fullName);
}

void retrieveFromProgress(Ui& ui, Files& files, TemplateData& tpl, Recovery& recovery, const std::string& fullName) {
  highlight(ui, "RETRIEVING DATA...");
  recovery.arm(ErrorContext::Retrieve, fullName, [&ui, &files, &tpl, &recovery] {
    const std::string again = fileNamePromptFromDrive(ui);
    clearPromptLines(ui);
    retrieveFromProgress(ui, files, tpl, recovery, again);
  });
  std::string bytes = files.read(fullName, kTemplateFileLimit);
  // The template in memory is replaced only by a whole, good file.
  std::optional<TemplateData> t = parseTemplateFile(bytes);
  // A file that is not a template data file is sorted as a drive error, so the dialogue
  // lets the user name another file.
  if (!t) throw DeviceError{err::PathFileAccess, fullName};
  tpl = std::move(*t);
  drawDataScreen(ui, tpl);
  clearRightPanel(ui);
}

}  // namespace ks
