// Transducer detection at start-up. The start-up task asks once, before the
// ping task uses the coprocessor, whether a transducer is connected; it keeps
// the answer as its transducer-detected flag (ITXD). Short 200 kHz test pings
// compare the echo energy just after the transmit (a connected transducer's
// ring-down) with the noise before it; a temperature sensor in the
// transducer also counts. Blocks for a few ping times; takes no lock.
#pragma once

#include "runtime/l_types.h"

// TRUE when a transducer is taken as connected: FALSE at once with the
// fake_transducer option, TRUE at once when the user selected a transducer
// other than the default one. Leaves the test program in the coprocessor.
[[nodiscard]] BOOLEAN S_DETECT_bTransducerConnected();
