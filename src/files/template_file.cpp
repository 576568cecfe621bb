#include "files/template_file.h"

namespace ks {

std::string formatTemplateFile(const TemplateData&) { return {}; }  // still to be built
bool parseTemplateFile(std::string_view, TemplateData&) { return false; }  // still to be built

void retrieveCommand(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

void storeCommand(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

// Continue points: the operation again from its progress message, with st.fileSpec.
void retrieveFromProgress(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

void storeFromProgress(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
