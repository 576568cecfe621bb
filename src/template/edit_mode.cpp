#include "template/edit_mode.h"

namespace ks {

void editMode(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
