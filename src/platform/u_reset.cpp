#include "u_reset.h"

#include "runtime/l_log.h"

void U_RESET_vReset() { lm_exit(__FILE__, __LINE__, 10); }
