#include "printing/output_device.h"

namespace ks {

// Shows the device menu in the right box, opens file 1 and prepares the name field.
void selectOutputDevice(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

// Continue point after a drive error on the disk output: asks for the file again and
// goes on with the print to its end.
void diskOutputRetry(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
