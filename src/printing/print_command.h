#pragma once
// The print template command.
#include "shell/state.h"

namespace ks {

void printCommand(State& st);
// The print again from the step after its confirmation (continue point after a
// printer error).
void printRetryPoint(State& st);

}  // namespace ks
