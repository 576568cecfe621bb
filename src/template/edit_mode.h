#pragma once
// Edit mode: walking the forty cells and retyping legends.
#include "shell/state.h"

namespace ks {

void editMode(State& st);

}  // namespace ks
