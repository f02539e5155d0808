// Numbered resources (nestable mutexes owned by task number) and the BOOLEAN
// wrappers of the message layer. Resource 1 guards the settings database.
#pragma once

#include "l_types.h"

ERC L_MUTEX_LockWait(MUTEX sMutex);
ERC L_MUTEX_Lock(MUTEX sMutex);
ERC L_MUTEX_LockTime(MUTEX sMutex, TICKS tMillis);
ERC L_MUTEX_Unlock(MUTEX sMutex);
[[nodiscard]] TASK L_MUTEX_GetOwnerTaskID(MUTEX sMutex);
void L_MUTEX_Debug();

// TRUE when a lock result means the caller holds the resource: 0 (taken) and
// -23 (already held, nesting grew) both do.
[[nodiscard]] constexpr BOOLEAN L_MUTEX_bHeld(ERC erc) {
  return (erc == lsSUCCESS || erc == -lsMUTEX_NESTED) ? TRUE : FALSE;
}

// Wrappers over a variable that holds a resource number. MUTEX_bLock is TRUE
// only when the resource was free (a nested lock reads FALSE) and
// MUTEX_bUnlock only when it became free: callers that may nest use
// MUTEX_bLockHeld, which is TRUE for both, and unlock once per lock.
[[nodiscard]] BOOLEAN MUTEX_bLock(const MUTEX* pMutex);
[[nodiscard]] BOOLEAN MUTEX_bLockHeld(const MUTEX* pMutex);
BOOLEAN MUTEX_bUnlock(const MUTEX* pMutex);
[[nodiscard]] BOOLEAN MUTEX_bTryLock(const MUTEX* pMutex);
BOOLEAN MUTEX_bInit(MUTEX* pMutex);
BOOLEAN MUTEX_bDestroy(MUTEX* pMutex);

// Holds a resource for a scope; unlocks once, whether the lock nested or not.
class L_MUTEX_GUARD {
 public:
  explicit L_MUTEX_GUARD(MUTEX sMutex) : m_sMutex(sMutex), m_bHeld(L_MUTEX_bHeld(L_MUTEX_LockWait(sMutex))) {}
  ~L_MUTEX_GUARD() {
    if (m_bHeld) (void)L_MUTEX_Unlock(m_sMutex);
  }
  L_MUTEX_GUARD(const L_MUTEX_GUARD&) = delete;
  L_MUTEX_GUARD& operator=(const L_MUTEX_GUARD&) = delete;

 private:
  MUTEX m_sMutex;
  BOOLEAN m_bHeld;
};
