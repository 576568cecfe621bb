#pragma once
// Edit mode: walking a highlight over the forty cells of the data screen with the cursor
// keys and retyping the selected legend.
#include "shell/state.h"

namespace ks {

void editMode(State& st);

}  // namespace ks
