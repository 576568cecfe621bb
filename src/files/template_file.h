#pragma once
// Store and retrieve of template data files.
#include "core/template_file.h"
#include "shell/state.h"

namespace ks {

void retrieveCommand(State& st);
void storeCommand(State& st);
// Continue points: the operation again from its progress message, with st.fileSpec.
void retrieveFromProgress(State& st);
void storeFromProgress(State& st);

}  // namespace ks
