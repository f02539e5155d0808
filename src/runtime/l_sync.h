// Lock guards and condition wait over plain pthread objects, shared by the
// kernel modules. The guards unlock when a cancelled thread is unwound.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "l_clock.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

class L_SYNC_LOCK {
 public:
  explicit L_SYNC_LOCK(pthread_mutex_t* pMutex) : m_pMutex(pMutex) { pthread_mutex_lock(m_pMutex); }
  ~L_SYNC_LOCK() { pthread_mutex_unlock(m_pMutex); }
  L_SYNC_LOCK(const L_SYNC_LOCK&) = delete;
  L_SYNC_LOCK& operator=(const L_SYNC_LOCK&) = delete;

 private:
  pthread_mutex_t* m_pMutex;
};

// Every timed wait of the kernel runs on the monotonic clock: the unit sets
// its wall clock from the GPS, and a jump of it must neither stretch nor cut
// a wait. Deadlines come from L_CLOCK_PrepTimeoutTicks.

// A condition whose timed waits take monotonic deadlines.
inline void L_SYNC_vInitCond(pthread_cond_t* pCond) {
  pthread_condattr_t ca;
  pthread_condattr_init(&ca);
  pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
  pthread_cond_init(pCond, &ca);
  pthread_condattr_destroy(&ca);
}

// Locks before the monotonic deadline; TRUE when taken. This thread checker
// has no interceptor for pthread_mutex_clocklock, so the lock is announced to
// it as the interceptor of pthread_mutex_timedlock would.
inline bool L_SYNC_bLockUntil(pthread_mutex_t* pMutex, const struct timespec* pDeadline) {
#if defined(__SANITIZE_THREAD__)
  __tsan_mutex_pre_lock(pMutex, __tsan_mutex_try_lock);
#endif
  int rc;
  while ((rc = pthread_mutex_clocklock(pMutex, CLOCK_MONOTONIC, pDeadline)) == EINTR) {
  }
#if defined(__SANITIZE_THREAD__)
  __tsan_mutex_post_lock(pMutex, rc == 0 ? __tsan_mutex_try_lock : __tsan_mutex_try_lock | __tsan_mutex_try_lock_failed,
                         0);
#endif
  return rc == 0;
}

// Locks within uMillis; TRUE when taken.
inline bool L_SYNC_bLockWithin(pthread_mutex_t* pMutex, unsigned uMillis) {
  struct timespec ts;
  L_CLOCK_PrepTimeoutTicks(&ts, static_cast<TICKS>(uMillis));
  return L_SYNC_bLockUntil(pMutex, &ts);
}

// Takes the lock within a time limit, for readers that must never hang on a
// lock whose holder is stuck (the object dump); bHeld() tells whether it did.
class L_SYNC_TIMED_LOCK {
 public:
  L_SYNC_TIMED_LOCK(pthread_mutex_t* pMutex, unsigned uMillis)
      : m_pMutex(pMutex), m_bHeld(L_SYNC_bLockWithin(pMutex, uMillis)) {}
  ~L_SYNC_TIMED_LOCK() { vUnlock(); }
  L_SYNC_TIMED_LOCK(const L_SYNC_TIMED_LOCK&) = delete;
  L_SYNC_TIMED_LOCK& operator=(const L_SYNC_TIMED_LOCK&) = delete;
  [[nodiscard]] bool bHeld() const { return m_bHeld; }
  void vUnlock() {
    if (m_bHeld) pthread_mutex_unlock(m_pMutex);
    m_bHeld = false;
  }

 private:
  pthread_mutex_t* m_pMutex;
  bool m_bHeld;
};

// How long the object dump waits for each kernel table's lock before it
// reports the table busy and moves on.
constexpr unsigned L_SYNC_DUMP_LOCK_MS = 50;

// Waits on the condition (the mutex held) made by L_SYNC_vInitCond; FALSE
// when the monotonic deadline passed.
inline bool L_SYNC_bWait(pthread_cond_t* pCond, pthread_mutex_t* pMutex, const struct timespec* pDeadline) {
  if (pDeadline == nullptr) {
    pthread_cond_wait(pCond, pMutex);
    return true;
  }
  return pthread_cond_timedwait(pCond, pMutex, pDeadline) != ETIMEDOUT;
}

// A lock for sections of a few dozen instructions (a mailbox's list): taking
// and freeing it costs one atomic exchange and one store where a mutex costs
// two atomic operations and a futex check. A waiter spins briefly, then
// yields, then naps, so a holder that lost its core still gets it back.
class L_SYNC_SPIN_LOCK {
 public:
  void vLock() {
    if (!m_u32Word.exchange(1, std::memory_order_acquire)) return;
    vLockSlow();
  }
  [[nodiscard]] bool bTryLock() { return !m_u32Word.exchange(1, std::memory_order_acquire); }
  void vUnlock() { m_u32Word.store(0, std::memory_order_release); }
  // Tries until the monotonic deadline; TRUE when taken (the object dump).
  [[nodiscard]] bool bLockUntil(const struct timespec* pDeadline) {
    for (;;) {
      if (bTryLock()) return true;
      struct timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec > pDeadline->tv_sec || (now.tv_sec == pDeadline->tv_sec && now.tv_nsec >= pDeadline->tv_nsec))
        return false;
      vNap();
    }
  }
  // The lock word as the dump shows it: 1 while held.
  [[nodiscard]] std::uint32_t u32Word() const { return m_u32Word.load(std::memory_order_relaxed); }

 private:
  static void vNap() {
    const struct timespec nap = {0, 50 * 1000};
    nanosleep(&nap, nullptr);
  }
  void vLockSlow() {
    for (unsigned n = 0;; ++n) {
      // Waits reading, so the word's cache line is not pulled back and forth.
      while (m_u32Word.load(std::memory_order_relaxed) != 0) {
        if (n < 100) {
          __builtin_ia32_pause();
        } else if (n < 120) {
          sched_yield();
        } else {
          vNap();
        }
        ++n;
      }
      if (bTryLock()) return;
    }
  }

  std::atomic<std::uint32_t> m_u32Word{0};
};

// Holds an L_SYNC_SPIN_LOCK for a scope; frees it when a cancelled thread is
// unwound.
class L_SYNC_SPIN_GUARD {
 public:
  explicit L_SYNC_SPIN_GUARD(L_SYNC_SPIN_LOCK* pLock) : m_pLock(pLock) { m_pLock->vLock(); }
  ~L_SYNC_SPIN_GUARD() { m_pLock->vUnlock(); }
  L_SYNC_SPIN_GUARD(const L_SYNC_SPIN_GUARD&) = delete;
  L_SYNC_SPIN_GUARD& operator=(const L_SYNC_SPIN_GUARD&) = delete;

 private:
  L_SYNC_SPIN_LOCK* m_pLock;
};
