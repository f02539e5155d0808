// Boot sequence: Main brings the process from empty to running tasks in one
// fixed order and never returns.
#pragma once

#include <atomic>

#include "runtime/l_types.h"

// Set by the start-up task when its own initialisation is complete.
extern std::atomic<BOOLEAN> bStartupTaskInitialized;

// Milliseconds since the process started, for the boot's logged figures.
[[nodiscard]] U32 T_MAIN_u32MillisSinceStart();

void T_MAIN_vSetupMailboxes();
// Starts the tasks that follow the start-up task, in the boot order.
void T_MAIN_vStartRemainingTasks();
[[noreturn]] int Main();
