#pragma once
// The program name command and clear memory.
#include "shell/state.h"

namespace ks {

void programNameCommand(State& st);
void clearMemoryCommand(State& st);
// The notice, the template reset, the data screen redrawn; also used by store.
void clearingStep(State& st);

}  // namespace ks
