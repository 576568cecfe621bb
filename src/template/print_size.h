#pragma once
// The print size selection.
#include "shell/state.h"

namespace ks {

void printSizeSelection(State& st);

}  // namespace ks
