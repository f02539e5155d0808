// The service location test: while setting ISLP is on, the unit announces
// three test services (MyServiceA to MyServiceC at ports 50000 to 50002 of
// its address) and lists every service type under the unit's naming
// authority and every service of each type on the network, one round at
// most every SLPTEST_ROUND_MS, writing a progress mark to the log for each
// answer. Between searches it serves its mailbox (50, key TSLT); when ISLP
// goes off it withdraws the services and only serves the mailbox again.
#pragma once

#include "runtime/l_types.h"

constexpr U32 SLPTEST_ROUND_MS = 1000;

// The task entry; ends when the kernel ends the task.
void T_SLPTEST_vMain();

// Rounds completed since start, and whether the test services are announced.
[[nodiscard]] U32 T_SLPTEST_u32Rounds();
[[nodiscard]] BOOLEAN T_SLPTEST_bAnnounced();
