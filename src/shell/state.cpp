#include "shell/state.h"

#include "platform/flow.h"

namespace ks {

void State::closeFile1() noexcept {
  if (!file1) return;
  try {
    file1->close();
  } catch (const DeviceError&) {
    // The failure that led here is the one being handled.
  }
  file1.reset();
}

}  // namespace ks
