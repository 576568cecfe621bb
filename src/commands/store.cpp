/*
 * Asks for a file name, writes the template there and then offers to clear the memory.
 * storeCommand leads into storeFromProgress, which error recovery can enter again.
 */
#include "commands/store.h"

#include "commands/clear_memory.h"
#include "commands/file_name_prompt.h"
#include "core/template_file.h"
#include "ui/kit.h"

namespace ks {

void storeCommand(Ui& ui, Files& files, TemplateData& tpl, Recovery& recovery) {
  const std::string fullName = fileCommandOpening(ui, "*** STORE DATA ***", 11);
  storeFromProgress(ui, files, tpl, recovery, fullName);
}

void storeFromProgress(Ui& ui, Files& files, TemplateData& tpl, Recovery& recovery, const std::string& fullName) {
  highlight(ui, "STORING DATA...");
  // Armed before the write, so that an error there finds it. It captures references, so the four
  // objects must outlive it.
  recovery.arm(ErrorContext::Store, fullName, [&ui, &files, &tpl, &recovery] {
    const std::string again = fileNamePromptFromDrive(ui);
    clearPromptLines(ui);
    storeFromProgress(ui, files, tpl, recovery, again);
  });
  files.replace(fullName, formatTemplateFile(tpl));
  clearRightPanel(ui);
  centreBox(ui);
  writeAt(ui, 21, 24, "CLEAR MEMORY ");
  yesNoChoice(ui, 21, 37);
  const bool clear = yesNo(ui);
  clearCentrePanel(ui);
  if (clear) clearingStep(ui, tpl);
}

}  // namespace ks
