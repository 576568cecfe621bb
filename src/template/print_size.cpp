#include "template/print_size.h"

namespace ks {

void printSizeSelection(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
