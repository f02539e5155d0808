// Reset and power-off: the end of every orderly stop and of every fatal error.
#pragma once

#include "runtime/l_types.h"

// Ends the process with status 10, on which the launcher restarts the program
// or powers the board off. Both arguments are ignored.
[[noreturn]] void U_RESET_vReset(BOOLEAN bUpload = FALSE, BOOLEAN bBootROM = FALSE);

// The host end of a reset: the power driver's exit, which does not return.
[[noreturn]] void H_SHUTDOWN_vShutdown();
[[noreturn]] void DD_POWER_vShutdown();
void DD_POWER_vSetupPins();
