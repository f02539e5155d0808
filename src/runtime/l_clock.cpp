// Kernel clock. The start time is the first monotonic reading in the process;
// all kernel readings count from it. Deadlines are absolute CLOCK_MONOTONIC
// times so that condition waits bound to that clock can use them directly.
#include "l_clock.h"

#include <cerrno>

namespace {

U64 qwNowNanos() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<U64>(ts.tv_sec) * 1000000000ull + static_cast<U64>(ts.tv_nsec);
}

const U64 s_qwStartNanos = qwNowNanos();

struct FINE_TIMER {
  U32 u32FineTicks;
  void (*pfTurnAround)();
};
FINE_TIMER s_FineTimers[3];

}  // namespace

U64 L_CLOCK_qwGetTimeInNanos() { return qwNowNanos() - s_qwStartNanos; }
U64 L_CLOCK_qwGetTimeInMicros() { return L_CLOCK_qwGetTimeInNanos() / 1000u; }
U64 L_CLOCK_qwGetTimeInMillis() { return L_CLOCK_qwGetTimeInNanos() / 1000000u; }
U64 L_CLOCK_qwGetTimeInTicks() { return L_CLOCK_qwGetTimeInMillis(); }
U64 L_CLOCK_qwGetCoarseMillis() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const U64 qwNanos = static_cast<U64>(ts.tv_sec) * 1000000000ull + static_cast<U64>(ts.tv_nsec);
  // The coarse clock lags the fine one by up to a tick: early on it may
  // still read before the start.
  return qwNanos > s_qwStartNanos ? (qwNanos - s_qwStartNanos) / 1000000u : 0;
}
U64 L_CLOCK_qwGetRawMillis() { return qwNowNanos() / 1000000u; }

void L_CLOCK_Sleep(TICKS tMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, tMillis);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void L_CLOCK_PrepTimeoutTicks(struct timespec* pDeadline, TICKS tMillis) {
  clock_gettime(CLOCK_MONOTONIC, pDeadline);
  pDeadline->tv_sec += tMillis / 1000u;
  pDeadline->tv_nsec += static_cast<long>(tMillis % 1000u) * 1000000L;
  if (pDeadline->tv_nsec >= 1000000000L) {
    pDeadline->tv_sec += 1;
    pDeadline->tv_nsec -= 1000000000L;
  }
}

void L_CLOCK_PrepTimeoutSeconds(struct timespec* pDeadline, U32 u32Seconds) {
  clock_gettime(CLOCK_MONOTONIC, pDeadline);
  pDeadline->tv_sec += u32Seconds;
}

void L_CLOCK_StoreTimerspec(struct itimerspec* pSpec, TICKS tFirst, TICKS tPeriod) {
  pSpec->it_value.tv_sec = tFirst / 1000u;
  pSpec->it_value.tv_nsec = static_cast<long>(tFirst % 1000u) * 1000000L;
  pSpec->it_interval.tv_sec = tPeriod / 1000u;
  pSpec->it_interval.tv_nsec = static_cast<long>(tPeriod % 1000u) * 1000000L;
}

TICKS L_CLOCK_ScanTimerspec(const struct itimerspec* pSpec) {
  // Round to the nearest millisecond, half a millisecond up.
  return static_cast<TICKS>(pSpec->it_value.tv_sec * 1000 + (pSpec->it_value.tv_nsec + 500000L) / 1000000L);
}

U32 H_TICK_u32ReadFreeRunningTimerInMilliSeconds() { return static_cast<U32>(L_CLOCK_qwGetTimeInMillis()); }
U32 H_TICK_u32ReadFreeRunningTimerInSystemTicks() { return static_cast<U32>(L_CLOCK_qwGetTimeInMillis()); }

U32 H_TICK_u32ReadFreeRunningTimer() {
  return static_cast<U32>(L_CLOCK_qwGetTimeInMicros()) / 200u;
}

U32 H_TICK_u32ElapsedTime(U32 u32Start, U32 u32End) { return u32End - u32Start; }

void H_TICK_vSetup(U16) {}
void H_TICK_vHandleTick() {}

void H_TICK_vSetFineTimer(U32 u32Number, U32 u32FineTicks, void (*pfTurnAround)()) {
  // No fine timer runs on this platform; the values are only recorded.
  if (u32Number < 3) {
    s_FineTimers[u32Number] = {u32FineTicks, pfTurnAround};
  }
}
