// Lock guard and condition wait over plain pthread objects, shared by the
// kernel modules. The guard unlocks when a cancelled thread is unwound.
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

// Waits on the condition (the mutex held); FALSE when the deadline passed.
inline bool L_SYNC_bWait(pthread_cond_t* pCond, pthread_mutex_t* pMutex, const struct timespec* pDeadline) {
  if (pDeadline == nullptr) {
    pthread_cond_wait(pCond, pMutex);
    return true;
  }
  return pthread_cond_timedwait(pCond, pMutex, pDeadline) != ETIMEDOUT;
}
