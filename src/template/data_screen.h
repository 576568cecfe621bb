#pragma once
#include "shell/state.h"

namespace ks {

// Draws rows 1 to 16 from the template data: frame, program name, print size, the column
// headings, the key labels and all forty legends.
void drawDataScreen(State& st);

}  // namespace ks
