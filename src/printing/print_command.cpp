#include "printing/print_command.h"

namespace ks {

void printCommand(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

// The print again from the step after its confirmation (continue point after a
// printer error).
void printRetryPoint(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
