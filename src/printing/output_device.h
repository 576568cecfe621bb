#pragma once
// Choosing where the printed template goes.
#include "shell/state.h"

namespace ks {

// Shows the device menu in the right box, opens file 1 and prepares the name field.
void selectOutputDevice(State& st);
// The disk drive choice: asks for the file name from the drive letter on, opens the file
// as file 1 and prepares the name field.
void diskOutput(State& st);
// Continue point after a drive error on the disk output: asks for the file again and
// goes on with the print to its end.
void diskOutputRetry(State& st);

}  // namespace ks
