// Bounded waits for tests of tasks and timers: the condition polled every
// millisecond until it holds or the time-out passes, never a bare sleep.
#pragma once

#include <chrono>
#include <thread>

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

}  // namespace test_wait
