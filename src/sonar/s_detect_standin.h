// STAND-IN for the sonar's transducer detection that the start-up task calls;
// the sonar acquisition is not built yet and replaces this file with its own.
#pragma once

#include "runtime/l_types.h"

// TRUE when a transducer answers; FALSE at once with the fake_transducer
// option. On this host the simulated coprocessor always answers.
[[nodiscard]] BOOLEAN S_DETECT_bTransducerConnected();
