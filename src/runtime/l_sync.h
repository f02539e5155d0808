// Lock guards and condition wait over plain pthread objects, shared by the
// kernel modules. The guards unlock when a cancelled thread is unwound.
#pragma once

#include <pthread.h>
#include <cerrno>
#include <ctime>

class L_SYNC_LOCK {
 public:
  explicit L_SYNC_LOCK(pthread_mutex_t* pMutex) : m_pMutex(pMutex) { pthread_mutex_lock(m_pMutex); }
  ~L_SYNC_LOCK() { pthread_mutex_unlock(m_pMutex); }
  L_SYNC_LOCK(const L_SYNC_LOCK&) = delete;
  L_SYNC_LOCK& operator=(const L_SYNC_LOCK&) = delete;

 private:
  pthread_mutex_t* m_pMutex;
};

// Locks within uMillis; TRUE when taken. The deadline goes to
// pthread_mutex_timedlock on the wall clock, which every thread checker
// understands; the host never sets its clock, so the interval holds.
inline bool L_SYNC_bLockWithin(pthread_mutex_t* pMutex, unsigned uMillis) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  ts.tv_sec += static_cast<time_t>(uMillis / 1000u);
  ts.tv_nsec += static_cast<long>(uMillis % 1000u) * 1000000L;
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  int rc;
  while ((rc = pthread_mutex_timedlock(pMutex, &ts)) == EINTR) {
  }
  return rc == 0;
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

// Waits on the condition (the mutex held); FALSE when the deadline passed.
inline bool L_SYNC_bWait(pthread_cond_t* pCond, pthread_mutex_t* pMutex, const struct timespec* pDeadline) {
  if (pDeadline == nullptr) {
    pthread_cond_wait(pCond, pMutex);
    return true;
  }
  return pthread_cond_timedwait(pCond, pMutex, pDeadline) != ETIMEDOUT;
}
