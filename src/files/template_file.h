#pragma once
// Store and retrieve of template data files.
#include <string>
#include <string_view>

#include "shell/state.h"
#include "template/template_data.h"

namespace ks {

// The bytes of a template data file (41 records, CR LF) for a template.
std::string formatTemplateFile(const TemplateData& t);
// Reads a whole template data file. Returns false, leaving `out` untouched, when the bytes
// are not a complete template data file.
bool parseTemplateFile(std::string_view bytes, TemplateData& out);

void retrieveCommand(State& st);
void storeCommand(State& st);
// Continue points: the operation again from its progress message, with st.fileSpec.
void retrieveFromProgress(State& st);
void storeFromProgress(State& st);

}  // namespace ks
