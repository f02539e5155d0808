// Timers: 50 one-shot or cyclic timers shared by all tasks, each signalling one
// event semaphore. A task allocates a timer and only it may start, stop or
// release it.
#pragma once

#include "l_types.h"

struct TIMER_INFO;
typedef TIMER_INFO CLKBLK;

[[nodiscard]] TIMER_INFO* L_TIMER_Allocate();
TIMER_INFO* L_TIMER_Start(TIMER_INFO* tiptr, TICKS tStart, TICKS tRecur, SEMA sSemaphore);
ERC L_TIMER_Stop(TIMER_INFO* tiptr);
ERC L_TIMER_Release(TIMER_INFO* tiptr);
[[nodiscard]] TICKS L_TIMER_GetRemaining(TIMER_INFO* tiptr);
TICKS L_TIMER_GetElapsed(TICKS* ptrTicks);
ERC L_TIMER_InitTimer(TIMER_INFO* tiptr, TASK sOwner);
void L_TIMER_Debug();
