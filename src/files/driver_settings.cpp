#include "files/driver_settings.h"

namespace ks {

void printerDriverSettings(State& st) {
  (void)st;  // still to be built: comes straight back to the menu
}

}  // namespace ks
