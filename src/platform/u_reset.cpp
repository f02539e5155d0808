// Reset: the end of every orderly stop and of every fatal error. The chain
// through the host layer and the power driver ends the process with status 10.
#include "u_reset.h"

#include "runtime/l_log.h"

void DD_POWER_vSetupPins() {}

void DD_POWER_vShutdown() { lm_exit(__FILE__, __LINE__, 10); }

void H_SHUTDOWN_vShutdown() {
  DD_POWER_vShutdown();
}

void U_RESET_vReset(BOOLEAN, BOOLEAN) { H_SHUTDOWN_vShutdown(); }
