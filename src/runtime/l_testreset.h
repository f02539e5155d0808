// Test-only resets of the runtime core's tables and counters, one per module. The shared test
// support (tests/support) calls them after every test, once every task has
// ended, so that each test starts on the state of a fresh process. The unit
// itself never calls them.
#pragma once

#include "l_types.h"

// Ends every running table task and waits up to u32Millis for their threads
// to leave; then puts the task table (priorities, disabled flags) back. FALSE,
// with the first task still running in *psStuck, when one would not end.
[[nodiscard]] BOOLEAN L_TASK_bTestEndAll(U32 u32Millis, TASK* psStuck);
void L_SEMA_vTestReset();
void L_MBOX_vTestReset();
void L_TIMER_vTestReset();
void L_MUTEX_vTestReset();
void L_QUEUE_vTestReset();
void L_MEM_vTestReset();
void H_DATABASE_vTestReset();
void L_LOG_vTestReset();
void L_OPTIONS_vTestReset();
void LS_sync_vTestReset();
// The base directory is read from TOLVEX_CWD again at its next use.
void L_UTILS_vTestReset();
// GMSG request serials from 1 again, input counters at zero.
void GMSG_vTestReset();
// Every GMSG registration closed and forgotten, held or not.
void U_GMSG_vTestReset();
