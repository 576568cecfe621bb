#include "platform/end_signal.h"

namespace ks {

volatile std::sig_atomic_t gEndSignal = 0;

}  // namespace ks
