#pragma once
// The print template command.
#include "shell/state.h"

namespace ks {

void printCommand(State& st);
// The print again from the step after its confirmation (continue point after a
// printer error).
void printRetryPoint(State& st);
// The rest of the print once file 1 is open on the chosen output: the elite question when
// due, "PRINTING..." and the template itself. The disk output retry point goes on here.
void printAfterOutputChoice(State& st);

}  // namespace ks
