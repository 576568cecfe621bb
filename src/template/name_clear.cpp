#include "template/name_clear.h"

namespace ks {

void programNameCommand(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

void clearMemoryCommand(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

// The notice, the template reset, the data screen redrawn; also used by store.
void clearingStep(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
