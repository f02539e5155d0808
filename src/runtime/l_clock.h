// Kernel clock: the monotonic clock counted from the first reading in the
// process, absolute deadlines for blocking calls, and the free-running tick
// readers of the tick layer. Every time-out of the kernel is taken from here.
#pragma once

#include <ctime>

#include "l_types.h"

[[nodiscard]] U64 L_CLOCK_qwGetTimeInTicks();
[[nodiscard]] U64 L_CLOCK_qwGetTimeInMillis();
[[nodiscard]] U64 L_CLOCK_qwGetTimeInMicros();
[[nodiscard]] U64 L_CLOCK_qwGetTimeInNanos();
// The same clock as the system tick keeps it (a few milliseconds behind, at
// most), for stamps taken per packet: several times cheaper to read. Never
// before the process start, never ahead of L_CLOCK_qwGetTimeInMillis.
[[nodiscard]] U64 L_CLOCK_qwGetCoarseMillis();
// Raw monotonic reading (time since the machine started), as the log prints it.
[[nodiscard]] U64 L_CLOCK_qwGetRawMillis();

void L_CLOCK_Sleep(TICKS tMillis);

// Absolute monotonic deadline: now + the interval.
void L_CLOCK_PrepTimeoutTicks(struct timespec* pDeadline, TICKS tMillis);
void L_CLOCK_PrepTimeoutSeconds(struct timespec* pDeadline, U32 u32Seconds);

// Conversions between milliseconds and a POSIX interval-timer setting.
void L_CLOCK_StoreTimerspec(struct itimerspec* pSpec, TICKS tFirst, TICKS tPeriod);
[[nodiscard]] TICKS L_CLOCK_ScanTimerspec(const struct itimerspec* pSpec);

[[nodiscard]] U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
[[nodiscard]] U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks();
// Fine timer in 200 us units.
[[nodiscard]] U32 H_TICK_u32ReadFreeRunningTimer();
[[nodiscard]] U32 H_TICK_u32ElapsedTime(U32 u32Start, U32 u32End);
void H_TICK_vSetup(U16 u16ClockRate);
void H_TICK_vHandleTick();
void H_TICK_vSetFineTimer(U32 u32Number, U32 u32FineTicks, void (*pfTurnAround)());
