#pragma once
// The print size selection: 15, 17 or 20 characters per inch. A real change cuts every
// legend to the new maxima and redraws the data screen; a pitch that the printer code
// table marks unavailable is refused.
#include "shell/state.h"

namespace ks {

void printSizeSelection(State& st);

}  // namespace ks
