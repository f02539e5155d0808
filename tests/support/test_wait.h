// Bounded waits for tests of tasks and timers: the condition polled every
// millisecond until it holds or the time-out passes, never a bare sleep.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "runtime/l_sema.h"

namespace test_wait {

// TRUE once f() holds; FALSE when nMillis passed first.
template <typename F>
bool bUntil(F f, int nMillis) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMillis);
  while (!f()) {
    if (std::chrono::steady_clock::now() > tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The wait the task tests share, with a bound no healthy run comes near even
// on a loaded machine; a test that expects nothing to happen passes its own.
template <typename F>
bool WaitFor(F f, int nMillis = 10000) {
  return bUntil(f, nMillis);
}

// The end of tasks a test started that use the test's locals: when they are
// not done within nMillis the test fails, and the wait goes on to their end
// all the same (the test's own time-out stops a hung one), so no local goes
// while a task still uses it. Either the future a task fulfils last, or a
// condition that holds once every task is done.
template <typename T>
void vAwaitEnd(std::future<T>& fDone, int nMillis, const char* pcWhat) {
  if (fDone.wait_for(std::chrono::milliseconds(nMillis)) == std::future_status::ready) return;
  ADD_FAILURE() << pcWhat << " did not end within " << nMillis << " ms";
  fDone.wait();
}
template <typename F>
void vAwaitUntil(F fEnded, int nMillis, const char* pcWhat) {
  if (bUntil(fEnded, nMillis)) return;
  ADD_FAILURE() << pcWhat << " did not end within " << nMillis << " ms";
  while (!fEnded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
// The same for a task whose last step signals sDone.
inline void vAwaitSignal(SEMA sDone, int nMillis, const char* pcWhat) {
  vAwaitUntil([sDone] { return L_SEMA_WaitTicks(sDone, 100) == lsSUCCESS; }, nMillis, pcWhat);
}

}  // namespace test_wait
