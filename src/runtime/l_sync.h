// Lock guards and condition wait over plain pthread objects, shared by the
// kernel modules. The guards unlock when a cancelled thread is unwound.
#pragma once

#include <pthread.h>
#include <cerrno>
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
