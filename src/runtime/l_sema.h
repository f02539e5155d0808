// Event semaphores: numbered flags, pending or done, with at most one waiting
// task. Signals do not count; a wait on a list returns the member that fired
// earliest and consumes only that one.
#pragma once

#include "l_types.h"

ERC L_SEMA_Signal(SEMA sSema);
ERC L_SEMA_SignalMultiple(const SEMA* pList);
ERC L_SEMA_SetPending(SEMA sSema);
ERC L_SEMA_SetPendingMultiple(const SEMA* pList);
ERC L_SEMA_Wait(SEMA sSema);
ERC L_SEMA_WaitTicks(SEMA sSema, TICKS tMillis);
ERC L_SEMA_WaitSeconds(SEMA sSema, S32 s32Seconds);
// Waits until any member of the zero-terminated list is done; the member's
// number, or a negative code.
SEMA L_SEMA_WaitMultiple(const SEMA* pList);
SEMA L_SEMA_WaitMultipleTicks(const SEMA* pList, TICKS tMillis);
[[nodiscard]] TASK L_SEMA_GetWaitingTaskID(SEMA sSema);
void L_SEMA_Debug();
