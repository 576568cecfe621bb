#pragma once
// The printer driver settings command.
#include "shell/state.h"

namespace ks {

void printerDriverSettings(State& st);

}  // namespace ks
