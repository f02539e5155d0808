// Settings database. Owns the table of 512 chains of elements, one element per
// key, and the subscriber lists. Every task reads it and many write it; the
// fetch is the hottest path of the system.
//
// Invariants: elements are never freed and chains only grow at their ends, so
// a reader may walk a chain without a lock and a remembered position stays
// valid. Every change of an element happens under resource 1 RES_DATABASE and
// inside the element's sequence count (odd while a writer is inside), so a
// fetch copies a consistent value, time stamp and time-out or tries again.
// Threads outside the task table all count as task 70 for the numbered
// resources and would share resource 1; they queue on one further lock first.
#include "h_database.h"
#include "l_testreset.h"

#include "model.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include "g_mutexes.h"
#include "h_memory.h"
#include "l_log.h"
#include "l_mutex.h"
#include "language.h"
#include "l_task.h"
#include "platform/u_reset.h"
#include "runtime_error.h"

struct MAILBOX_LIST_NODE;

// One key. Fields a fetch reads are atomics read inside the sequence count;
// the rest belong to writers holding the lock.
struct DATABASE_ELEMENT {
  FOURCHARID Id;
  std::atomic<uintptr_t> dbValue;
  std::atomic<S32> DataType;
  std::atomic<const char* const*> ppcText;
  std::atomic<U32> u32TimeOut;
  std::atomic<U32> TimeStamp;
  std::atomic<BOOLEAN> bCreated;
  std::atomic<U32> u32Seq;
  U32 u32Priority;
  MBOX mboxOwner;
  MAILBOX_LIST_NODE* pMboxList;
  DB_CONDITION_FLAGS Condition;
};

struct DATABASE_LIST_NODE {
  DATABASE_ELEMENT Element;
  std::atomic<DATABASE_LIST_NODE*> pNext;
};

struct REGISTERED_MBOX {
  DB_CONDITION_FLAGS Condition;
  MBOX Mailbox;
};

struct MAILBOX_LIST_NODE {
  REGISTERED_MBOX RegisteredMbox;
  MAILBOX_LIST_NODE* pNext;
};

namespace {

constexpr U32 DB_BUCKETS = 512;
// Elements live in a fixed array: far more than the few thousand keys of the
// system, and never freed.
constexpr U32 DB_MAX_ELEMENTS = 16384;

std::atomic<DATABASE_LIST_NODE*> s_pDataBase[DB_BUCKETS];
DATABASE_LIST_NODE s_aNodes[DB_MAX_ELEMENTS];
U32 s_u32NodesUsed = 0;

std::atomic<S32> s_s32ClockOffset{0};

// Threads outside the task table take this before resource 1 (see above).
std::recursive_mutex s_OutsiderLock;

class DB_LOCK {
 public:
  DB_LOCK() : m_bOutsider(L_TASK_GetMyID() == MAIN_THREAD_TASK) {
    if (m_bOutsider) s_OutsiderLock.lock();
    m_bHeld = L_MUTEX_bHeld(L_MUTEX_LockWait(RES_DATABASE));
  }
  ~DB_LOCK() {
    if (m_bHeld) (void)L_MUTEX_Unlock(RES_DATABASE);
    if (m_bOutsider) s_OutsiderLock.unlock();
  }
  DB_LOCK(const DB_LOCK&) = delete;
  DB_LOCK& operator=(const DB_LOCK&) = delete;

 private:
  bool m_bOutsider;
  BOOLEAN m_bHeld = FALSE;
};

// Opens and closes a writer's change of an element.
class DB_WRITE_SECTION {
 public:
  explicit DB_WRITE_SECTION(DATABASE_ELEMENT* pE) : m_pE(pE) {
    const U32 u32 = pE->u32Seq.load(std::memory_order_relaxed);
    pE->u32Seq.store(u32 + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
  }
  ~DB_WRITE_SECTION() {
    m_pE->u32Seq.store(m_pE->u32Seq.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  DB_WRITE_SECTION(const DB_WRITE_SECTION&) = delete;
  DB_WRITE_SECTION& operator=(const DB_WRITE_SECTION&) = delete;

 private:
  DATABASE_ELEMENT* m_pE;
};

void vFatal(U32 u32Line, const char* pcText) {
  ERROR_error(__FILE__, u32Line, pcText);
  U_RESET_vReset();
}

DATABASE_ELEMENT* pFind(FOURCHARID id) {
  DATABASE_LIST_NODE* p = s_pDataBase[H_DATABASE_u32Bucket(id)].load(std::memory_order_acquire);
  while (p != nullptr) {
    if (p->Element.Id == id) return &p->Element;
    p = p->pNext.load(std::memory_order_acquire);
  }
  return nullptr;
}

// Lock held. A new element: value 0, the given attributes, priority 15,
// invalid and unset; appended at the end of its chain.
DATABASE_ELEMENT* pCreate(FOURCHARID id, const DB_ATTRIBUTES* pAttr) {
  if (s_u32NodesUsed >= DB_MAX_ELEMENTS) {
    vFatal(__LINE__, "Database full");
    return nullptr;
  }
  DATABASE_LIST_NODE* pNode = &s_aNodes[s_u32NodesUsed++];
  DATABASE_ELEMENT& e = pNode->Element;
  e.Id = id;
  e.dbValue.store(0, std::memory_order_relaxed);
  e.DataType.store(pAttr != nullptr ? pAttr->DataType : D_UNKNOWN, std::memory_order_relaxed);
  e.ppcText.store(pAttr != nullptr ? pAttr->ppcText : nullptr, std::memory_order_relaxed);
  e.u32TimeOut.store(pAttr != nullptr ? pAttr->u32TimeOut : DB_NEVER_TIMES_OUT, std::memory_order_relaxed);
  e.TimeStamp.store(H_DATABASE_u32Now(), std::memory_order_relaxed);
  e.bCreated.store(FALSE, std::memory_order_relaxed);
  e.u32Seq.store(0, std::memory_order_relaxed);
  e.u32Priority = P_UNOWNED;
  e.mboxOwner = 0;
  e.pMboxList = nullptr;
  e.Condition = {FALSE, FALSE, TRUE};
  pNode->pNext.store(nullptr, std::memory_order_relaxed);
  std::atomic<DATABASE_LIST_NODE*>* pLink = &s_pDataBase[H_DATABASE_u32Bucket(id)];
  for (DATABASE_LIST_NODE* p = pLink->load(std::memory_order_relaxed); p != nullptr;
       p = pLink->load(std::memory_order_relaxed)) {
    pLink = &p->pNext;
  }
  pLink->store(pNode, std::memory_order_release);
  return &e;
}

DATABASE_ELEMENT* pFindOrCreate(FOURCHARID id, const DB_ATTRIBUTES* pAttr) {
  DATABASE_ELEMENT* pE = pFind(id);
  return pE != nullptr ? pE : pCreate(id, pAttr);
}

bool bTimedOut(const DATABASE_ELEMENT& e, U32 u32Now) {
  const U32 u32TimeOut = e.u32TimeOut.load(std::memory_order_relaxed);
  return u32TimeOut != DB_NEVER_TIMES_OUT && u32Now - e.TimeStamp.load(std::memory_order_relaxed) >= u32TimeOut;
}

void vSendNewData(MBOX mbox, const DATABASE_ELEMENT& e) {
  auto* pMsg = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
  if (pMsg == nullptr) return;
  pMsg->Header.Cmd = CMD_ID_NEW_DATA;
  pMsg->FourCharId = e.Id;
  pMsg->dbValue.RawData = e.dbValue.load(std::memory_order_relaxed);
  pMsg->bValid = e.Condition.bInvalid ? FALSE : TRUE;
  if (L_MBOX_Send(mbox, pMsg, 3, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

// Lock held: tells the subscribers that want the element's last event, then
// forgets the change and update (invalid stays until the next taken write).
void vNotify(DATABASE_ELEMENT* pE, MBOX exceptThisOne) {
  const DB_CONDITION_FLAGS& c = pE->Condition;
  for (const MAILBOX_LIST_NODE* p = pE->pMboxList; p != nullptr; p = p->pNext) {
    const REGISTERED_MBOX& r = p->RegisteredMbox;
    if (r.Mailbox == 0 || r.Mailbox == exceptThisOne) continue;
    if ((r.Condition.bChanged && c.bChanged) || (r.Condition.bUpdated && c.bUpdated) ||
        (r.Condition.bInvalid && c.bInvalid)) {
      vSendNewData(r.Mailbox, *pE);
    }
  }
  pE->Condition.bChanged = FALSE;
  pE->Condition.bUpdated = FALSE;
}

// Lock held, inside a write section: the write rule. TRUE when taken.
bool bApplyWrite(DATABASE_ELEMENT* pE, DB_DATA_TYPE dbValue, U32 u32Priority, U32 u32Now) {
  const bool bTaken = u32Priority <= pE->u32Priority || bTimedOut(*pE, u32Now) ||
                      !pE->bCreated.load(std::memory_order_relaxed);
  if (!bTaken) return false;
  const uintptr_t uOld = pE->dbValue.load(std::memory_order_relaxed);
  pE->u32Priority = u32Priority;
  pE->Condition.bUpdated = TRUE;
  pE->Condition.bChanged = (pE->Condition.bInvalid || uOld != dbValue.RawData) ? TRUE : FALSE;
  pE->Condition.bInvalid = FALSE;
  pE->TimeStamp.store(u32Now, std::memory_order_relaxed);
  pE->dbValue.store(dbValue.RawData, std::memory_order_relaxed);
  pE->bCreated.store(TRUE, std::memory_order_relaxed);
  return true;
}

bool bHasNoAttributes(const DATABASE_ELEMENT& e) {
  return e.DataType.load(std::memory_order_relaxed) == D_UNKNOWN &&
         e.ppcText.load(std::memory_order_relaxed) == nullptr &&
         e.u32TimeOut.load(std::memory_order_relaxed) == DB_NEVER_TIMES_OUT;
}

// Lock held, inside a write section: attributes of a write; a time-out of 0
// keeps the stored one unless bExactTimeOut.
void vSetAttributes(DATABASE_ELEMENT* pE, DATA_TYPE DataType, const char* const* ppcText, U32 u32TimeOut,
                    bool bExactTimeOut) {
  pE->DataType.store(DataType, std::memory_order_relaxed);
  pE->ppcText.store(ppcText, std::memory_order_relaxed);
  if (u32TimeOut != 0 || bExactTimeOut) pE->u32TimeOut.store(u32TimeOut, std::memory_order_relaxed);
}

BOOLEAN bResult(const DATABASE_ELEMENT& e, bool bTaken, DB_DATA_TYPE dbValue) {
  return (!bTaken && e.dbValue.load(std::memory_order_relaxed) != dbValue.RawData) ? TRUE : FALSE;
}

BOOLEAN bUpdate(FOURCHARID id, DB_DATA_TYPE dbValue, U32 u32Priority, MBOX exceptThisOne) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFindOrCreate(id, nullptr);
  bool bTaken;
  {
    DB_WRITE_SECTION ws(pE);
    bTaken = bApplyWrite(pE, dbValue, u32Priority, H_DATABASE_u32Now());
  }
  vNotify(pE, exceptThisOne);
  return bResult(*pE, bTaken, dbValue);
}

BOOLEAN bUpdateAll(FOURCHARID id, DB_DATA_TYPE dbValue, U32 u32Priority, DATA_TYPE DataType,
                   const char* const* ppcText, U32 u32TimeOut) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFindOrCreate(id, nullptr);
  bool bTaken;
  {
    DB_WRITE_SECTION ws(pE);
    bTaken = bApplyWrite(pE, dbValue, u32Priority, H_DATABASE_u32Now());
    if (bTaken) {
      vSetAttributes(pE, DataType, ppcText, u32TimeOut, false);
    } else if (bHasNoAttributes(*pE)) {
      vSetAttributes(pE, DataType, ppcText, u32TimeOut, true);
    }
  }
  vNotify(pE, 0);
  return bResult(*pE, bTaken, dbValue);
}

struct SNAPSHOT {
  BOOLEAN bCreated;
  uintptr_t uValue;
  U32 u32TimeStamp;
  U32 u32TimeOut;
  S32 s32DataType;
  const char* const* ppcText;
};

// Copies one element without the lock: retries while a writer is inside.
inline void vSnapshot(const DATABASE_ELEMENT& e, SNAPSHOT* pS, bool bAttributes) {
  for (;;) {
    const U32 u32Seq = e.u32Seq.load(std::memory_order_acquire);
    if ((u32Seq & 1u) != 0) {
      __builtin_ia32_pause();
      continue;
    }
    pS->bCreated = e.bCreated.load(std::memory_order_relaxed);
    pS->uValue = e.dbValue.load(std::memory_order_relaxed);
    pS->u32TimeStamp = e.TimeStamp.load(std::memory_order_relaxed);
    pS->u32TimeOut = e.u32TimeOut.load(std::memory_order_relaxed);
    if (bAttributes) {
      pS->s32DataType = e.DataType.load(std::memory_order_relaxed);
      pS->ppcText = e.ppcText.load(std::memory_order_relaxed);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (e.u32Seq.load(std::memory_order_relaxed) == u32Seq) return;
  }
}

inline BOOLEAN bValidAt(const SNAPSHOT& s) {
  return (s.u32TimeOut == DB_NEVER_TIMES_OUT || H_DATABASE_u32Now() - s.u32TimeStamp < s.u32TimeOut) ? TRUE : FALSE;
}

// The fetch shared by the typed reads: the raw value when the key is set.
inline BOOLEAN bFetchRaw(FOURCHARID id, uintptr_t* puValue, BOOLEAN* pbValid) {
  const DATABASE_ELEMENT* pE = pFind(id);
  if (pE != nullptr) {
    SNAPSHOT s;
    vSnapshot(*pE, &s, false);
    if (s.bCreated) {
      *puValue = s.uValue;
      if (pbValid != nullptr) *pbValid = bValidAt(s);
      return TRUE;
    }
  }
  if (pbValid != nullptr) *pbValid = FALSE;
  return FALSE;
}

DB_DATA_TYPE dbFromU32(U32 u32) {
  DB_DATA_TYPE d;
  d.u32Val = u32;
  return d;
}

}  // namespace

U32 H_DATABASE_u32Now() {
  return static_cast<U32>(time(nullptr)) + static_cast<U32>(s_s32ClockOffset.load(std::memory_order_relaxed));
}

void H_DATABASE_vTestAdvanceClock(S32 s32Seconds) { s_s32ClockOffset.fetch_add(s32Seconds); }

void H_DATABASE_vInit() {
  DB_LOCK lock;
  // The subscriber lists are pool blocks, which outlive the table: they go
  // back before their elements are forgotten.
  for (U32 i = 0; i < s_u32NodesUsed; ++i) {
    DATABASE_ELEMENT& e = s_aNodes[i].Element;
    for (MAILBOX_LIST_NODE* p = e.pMboxList; p != nullptr;) {
      MAILBOX_LIST_NODE* pNext = p->pNext;
      H_MEMORY_vFree(p);
      p = pNext;
    }
    e.pMboxList = nullptr;
  }
  for (auto& head : s_pDataBase) head.store(nullptr, std::memory_order_release);
  s_u32NodesUsed = 0;
}

BOOLEAN H_DATABASE_bUpdateValue(FOURCHARID id, DB_DATA_TYPE dbValue, U32 u32Priority) {
  return bUpdate(id, dbValue, u32Priority, 0);
}

BOOLEAN H_DATABASE_bUpdateEverything(FOURCHARID id, DB_DATA_TYPE dbValue, U32 u32Priority, DATA_TYPE DataType,
                                     const char* const* ppcText, U32 u32TimeOut) {
  return bUpdateAll(id, dbValue, u32Priority, DataType, ppcText, u32TimeOut);
}

BOOLEAN H_DATABASE_bUpdateValueU32Except(FOURCHARID id, U32 u32Value, U32 u32Priority, MBOX exceptThisOne) {
  return bUpdate(id, dbFromU32(u32Value), u32Priority, exceptThisOne);
}

void H_DATABASE_vReadOrSetDefault(FOURCHARID id, DB_DATA_TYPE* pdbValue, U32 u32Priority, const DB_ATTRIBUTES* pAttr) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFindOrCreate(id, pAttr);
  DB_WRITE_SECTION ws(pE);
  if (pE->bCreated.load(std::memory_order_relaxed)) {
    pdbValue->RawData = pE->dbValue.load(std::memory_order_relaxed);
    if (pAttr != nullptr) vSetAttributes(pE, pAttr->DataType, pAttr->ppcText, pAttr->u32TimeOut, true);
    return;
  }
  (void)bApplyWrite(pE, *pdbValue, u32Priority, H_DATABASE_u32Now());
  if (pAttr != nullptr) vSetAttributes(pE, pAttr->DataType, pAttr->ppcText, pAttr->u32TimeOut, false);
  // A default is nobody's news.
  pE->Condition.bChanged = FALSE;
  pE->Condition.bUpdated = FALSE;
}

void H_DATABASE_vDeleteEntry(FOURCHARID id) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFind(id);
  if (pE == nullptr) return;
  DB_WRITE_SECTION ws(pE);
  pE->bCreated.store(FALSE, std::memory_order_relaxed);
}

void H_DATABASE_vRelinquishOwnership(FOURCHARID id) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFind(id);
  if (pE == nullptr || !pE->bCreated.load(std::memory_order_relaxed)) {
    vFatal(__LINE__, "Requested ID not found");
    return;
  }
  pE->u32Priority = P_UNOWNED;
  pE->Condition.bInvalid = TRUE;
  vNotify(pE, 0);
}

BOOLEAN H_DATABASE_bFetch(FOURCHARID id, DB_DATA_TYPE* pDest, BOOLEAN* pbValid, DB_ATTRIBUTES* pExtra) {
  const DATABASE_ELEMENT* pE = pFind(id);
  if (pE != nullptr) {
    SNAPSHOT s;
    vSnapshot(*pE, &s, pExtra != nullptr);
    if (s.bCreated) {
      if (pDest != nullptr) pDest->RawData = s.uValue;
      if (pExtra != nullptr) *pExtra = {static_cast<DATA_TYPE>(s.s32DataType), s.ppcText, s.u32TimeOut};
      if (pbValid != nullptr) *pbValid = bValidAt(s);
      return TRUE;
    }
  }
  if (pbValid != nullptr) *pbValid = FALSE;
  return FALSE;
}

BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE* pCtl) {
  if (!pCtl->__bNotFirst) {
    if (pCtl->cMatch < 'A' || pCtl->cMatch > 'Z') return FALSE;
    pCtl->__bNotFirst = TRUE;
    pCtl->__index = 0;
    pCtl->__pItem = nullptr;
    pCtl->__cMatch = pCtl->cMatch;
  }
  DB_LOCK lock;
  while (pCtl->__index < DB_BUCKETS) {
    DATABASE_LIST_NODE* p = pCtl->__pItem != nullptr ? pCtl->__pItem->pNext.load(std::memory_order_acquire)
                                                     : s_pDataBase[pCtl->__index].load(std::memory_order_acquire);
    for (; p != nullptr; p = p->pNext.load(std::memory_order_acquire)) {
      pCtl->__pItem = p;
      const DATABASE_ELEMENT& e = p->Element;
      if (!e.bCreated.load(std::memory_order_relaxed) || H_DATABASE_cFirstChar(e.Id) != static_cast<char>(pCtl->__cMatch)) {
        continue;
      }
      SNAPSHOT s;
      vSnapshot(e, &s, true);
      pCtl->id = e.Id;
      pCtl->data.RawData = s.uValue;
      pCtl->extras = {static_cast<DATA_TYPE>(s.s32DataType), s.ppcText, s.u32TimeOut};
      pCtl->bValid = bValidAt(s);
      return TRUE;
    }
    ++pCtl->__index;
    pCtl->__pItem = nullptr;
  }
  return FALSE;
}

BOOLEAN H_DATABASE_bUpdateValueU32(FOURCHARID id, U32 u32Value, U32 u32Priority) {
  return bUpdate(id, dbFromU32(u32Value), u32Priority, 0);
}
BOOLEAN H_DATABASE_bUpdateValueS32(FOURCHARID id, S32 s32Value, U32 u32Priority) {
  DB_DATA_TYPE d;
  d.s32Val = s32Value;
  return bUpdate(id, d, u32Priority, 0);
}
BOOLEAN H_DATABASE_bUpdateValueFloat(FOURCHARID id, float fValue, U32 u32Priority) {
  DB_DATA_TYPE d;
  d.fVal = fValue;
  return bUpdate(id, d, u32Priority, 0);
}
BOOLEAN H_DATABASE_bUpdateValueBoolean(FOURCHARID id, BOOLEAN bValue, U32 u32Priority) {
  return bUpdate(id, dbFromU32(bValue ? 1u : 0u), u32Priority, 0);
}
BOOLEAN H_DATABASE_bUpdateValueVoidPointer(FOURCHARID id, void* pValue, U32 u32Priority) {
  DB_DATA_TYPE d;
  d.vpPointer = pValue;
  return bUpdate(id, d, u32Priority, 0);
}

BOOLEAN H_DATABASE_bUpdateEverythingU32(FOURCHARID id, U32 u32Value, U32 u32Priority, DATA_TYPE DataType,
                                        const char* const* ppcText, U32 u32TimeOut) {
  return bUpdateAll(id, dbFromU32(u32Value), u32Priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingS32(FOURCHARID id, S32 s32Value, U32 u32Priority, DATA_TYPE DataType,
                                        const char* const* ppcText, U32 u32TimeOut) {
  DB_DATA_TYPE d;
  d.s32Val = s32Value;
  return bUpdateAll(id, d, u32Priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingFloat(FOURCHARID id, float fValue, U32 u32Priority, DATA_TYPE DataType,
                                          const char* const* ppcText, U32 u32TimeOut) {
  DB_DATA_TYPE d;
  d.fVal = fValue;
  return bUpdateAll(id, d, u32Priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingBoolean(FOURCHARID id, BOOLEAN bValue, U32 u32Priority, DATA_TYPE DataType,
                                            const char* const* ppcText, U32 u32TimeOut) {
  return bUpdateAll(id, dbFromU32(bValue ? 1u : 0u), u32Priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(FOURCHARID id, void* pValue, U32 u32Priority, DATA_TYPE DataType,
                                                const char* const* ppcText, U32 u32TimeOut) {
  DB_DATA_TYPE d;
  d.vpPointer = pValue;
  return bUpdateAll(id, d, u32Priority, DataType, ppcText, u32TimeOut);
}

BOOLEAN H_DATABASE_bFetchU32(FOURCHARID id, U32* pu32Dest, BOOLEAN* pbValid) {
  uintptr_t u = 0;
  if (!bFetchRaw(id, &u, pbValid)) return FALSE;
  if (pu32Dest != nullptr) *pu32Dest = static_cast<U32>(u);
  return TRUE;
}
BOOLEAN H_DATABASE_bFetchS32(FOURCHARID id, S32* ps32Dest, BOOLEAN* pbValid) {
  DB_DATA_TYPE d;
  if (!bFetchRaw(id, &d.RawData, pbValid)) return FALSE;
  if (ps32Dest != nullptr) *ps32Dest = d.s32Val;
  return TRUE;
}
BOOLEAN H_DATABASE_bFetchFloat(FOURCHARID id, float* pfDest, BOOLEAN* pbValid) {
  DB_DATA_TYPE d;
  if (!bFetchRaw(id, &d.RawData, pbValid)) return FALSE;
  if (pfDest != nullptr) *pfDest = d.fVal;
  return TRUE;
}
BOOLEAN H_DATABASE_bFetchBoolean(FOURCHARID id, BOOLEAN* pbDest, BOOLEAN* pbValid) {
  uintptr_t u = 0;
  if (!bFetchRaw(id, &u, pbValid)) return FALSE;
  *pbDest = static_cast<BOOLEAN>(u & 0xFFu);
  return TRUE;
}
BOOLEAN H_DATABASE_bFetchVoidPointer(FOURCHARID id, void** ppDest, BOOLEAN* pbValid) {
  DB_DATA_TYPE d;
  if (!bFetchRaw(id, &d.RawData, pbValid)) return FALSE;
  if (ppDest != nullptr) *ppDest = d.vpPointer;
  return TRUE;
}

BOOLEAN H_DATABASE_bRegisterForDataWithConditions(FOURCHARID id, MBOX mbox, BOOLEAN bChanged, BOOLEAN bInvalid,
                                                  BOOLEAN bUpdated) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFindOrCreate(id, nullptr);
  const DB_CONDITION_FLAGS c = {static_cast<BOOLEAN>(bChanged != 0), static_cast<BOOLEAN>(bUpdated != 0),
                               static_cast<BOOLEAN>(bInvalid != 0)};
  for (MAILBOX_LIST_NODE* p = pE->pMboxList; p != nullptr; p = p->pNext) {
    if (p->RegisteredMbox.Mailbox == mbox) {
      p->RegisteredMbox.Condition = c;
      return TRUE;
    }
  }
  auto* pNode = static_cast<MAILBOX_LIST_NODE*>(H_MEMORY_pvMalloc(sizeof(MAILBOX_LIST_NODE)));
  if (pNode == nullptr) return FALSE;
  pNode->RegisteredMbox = {c, mbox};
  pNode->pNext = pE->pMboxList;
  pE->pMboxList = pNode;
  return TRUE;
}

void H_DATABASE_vUnregisterMailbox(FOURCHARID id, MBOX mbox) {
  DB_LOCK lock;
  DATABASE_ELEMENT* pE = pFind(id);
  if (pE == nullptr) return;
  MAILBOX_LIST_NODE** ppLink = &pE->pMboxList;
  while (*ppLink != nullptr) {
    MAILBOX_LIST_NODE* p = *ppLink;
    if (p->RegisteredMbox.Mailbox == mbox) {
      *ppLink = p->pNext;
      H_MEMORY_vFree(p);
    } else {
      ppLink = &p->pNext;
    }
  }
}

namespace {
template <typename FN>
void vForEachSetElement(FN fn) {
  for (auto& head : s_pDataBase) {
    for (DATABASE_LIST_NODE* p = head.load(std::memory_order_acquire); p != nullptr;
         p = p->pNext.load(std::memory_order_acquire)) {
      if (p->Element.bCreated.load(std::memory_order_relaxed)) fn(&p->Element);
    }
  }
}
}  // namespace

void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX mbox) {
  DB_LOCK lock;
  vForEachSetElement([mbox](DATABASE_ELEMENT* pE) {
    for (const MAILBOX_LIST_NODE* p = pE->pMboxList; p != nullptr; p = p->pNext) {
      if (p->RegisteredMbox.Mailbox == mbox) {
        vSendNewData(mbox, *pE);
        break;
      }
    }
  });
}

void H_DATABASE_vSendMailboxAllItemsBeginningWith(char cMatch, MBOX mbox) {
  DB_LOCK lock;
  vForEachSetElement([cMatch, mbox](DATABASE_ELEMENT* pE) {
    if (cMatch == 0 || H_DATABASE_cFirstChar(pE->Id) == cMatch) vSendNewData(mbox, *pE);
  });
}

void H_DATABASE_vSendAllInvalidData() {
  DB_LOCK lock;
  const U32 u32Now = H_DATABASE_u32Now();
  vForEachSetElement([u32Now](DATABASE_ELEMENT* pE) {
    if (pE->Condition.bInvalid || !bTimedOut(*pE, u32Now)) return;
    pE->Condition = {TRUE, TRUE, TRUE};
    vNotify(pE, 0);
  });
}

DATA_FORMAT H_DATABASE_DataType(DATA_TYPE eType) {
  switch (eType) {
    case D_TEMPERATURE: case D_SPEED: case D_DISTANCE: case D_HEADING: case D_DEPTH: case D_PRESSURE:
    case D_VOLUME: case D_PH: case D_CONCENTRATION: case D_VOLTAGE: case D_CURRENT: case D_POSITION_LAT:
    case D_POSITION_LON: case D_ALTITUDE: case D_FLOAT: case D_TEMPERATURE_OFFSET:
      return DF_FLOAT;
    // An unsigned 32-bit setting is one: a menu row over such a key must not
    // reset the unit.
    case D_UNKNOWN: case D_DATETIME: case D_TIME: case D_LONG_TIME: case D_MAILBOX: case D_FCID: case D_SAT_DATA:
    case D_UNSIGNED32:
      return DF_UNSIGNED32;
    case D_POSITION_LAT_MM: case D_POSITION_LON_MM: case D_PERCENT: case D_SIGNED32: case D_ELEVATION_ANGLE:
      return DF_SIGNED32;
    case D_POINTER:
      return DF_VOID_POINTER;
    case D_UNITS:
      return DF_ENUMERATED;
    default:
      vFatal(__LINE__, "Invalid data type");
      return DF_ERROR;
  }
}

namespace {

// The units key of each kind of value that has one.
struct UNITS_KEY {
  DATA_TYPE eType;
  FOURCHARID id;
};
constexpr UNITS_KEY s_aUnitsKeys[] = {
    {D_TEMPERATURE, MAKE_FCID("SUTE")}, {D_TEMPERATURE_OFFSET, MAKE_FCID("SUTE")}, {D_SPEED, MAKE_FCID("SUSP")},
    {D_DISTANCE, MAKE_FCID("SUDS")},    {D_HEADING, MAKE_FCID("SUHD")},            {D_DEPTH, MAKE_FCID("YUDP")},
    {D_PRESSURE, MAKE_FCID("SUPR")},    {D_ALTITUDE, MAKE_FCID("SUAT")},
};

constexpr U32 NUMBER_OF_UNITS = 37;
constexpr S32 UNITS_MINUTES = 14;
// Abbreviations by UNIT_TYPE number. Every language slot holds the English
// text; the degree sign is the code page's, the same in both font sets.
constexpr const char* s_apcUnitTexts[NUMBER_OF_UNITS] = {
    "",       "",      "sm",     "",        "km",      "kts",          "mph",          "kph",
    "",       "",      "m",      "ft",      "fthm",    "seconds",      nullptr,        "In.Hg",
    "mmHg",   "mb",    "U.S. Gallons", "U.S. Gallons", "U.S. Gallons", "Liters", "", "",
    "",       "V",     "",       "",        LANGUAGE_DEGREE_SIGN "C", LANGUAGE_DEGREE_SIGN "F", LANGUAGE_DEGREE_SIGN "t", LANGUAGE_DEGREE_SIGN "m",
    "nm",     "nm",    LANGUAGE_DEGREE_SIGN, "PSI", "kpa",
};

}  // namespace

UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE eType) {
  for (const UNITS_KEY& k : s_aUnitsKeys) {
    if (k.eType != eType) continue;
    U32 u32 = 0;
    return H_DATABASE_bFetchU32(k.id, &u32) ? static_cast<UNIT_TYPE>(u32) : static_cast<UNIT_TYPE>(0);
  }
  return static_cast<UNIT_TYPE>(0);
}

const char* H_DATABASE_pcUnitsString(UNIT_TYPE eUnits, U32 u32Language) {
  const S32 s32 = static_cast<S32>(eUnits);
  if (s32 < 0 || static_cast<U32>(s32) >= NUMBER_OF_UNITS || s32 == UNITS_MINUTES) {
    vFatal(__LINE__, "Unknown units");
    return "";
  }
  (void)u32Language;  // every language holds the same text
  return s_apcUnitTexts[s32];
}

void H_DATABASE_vCheckForValidUnits(FOURCHARID id, const UNIT_TYPE* pValidUnits, U8 u8Count, UNIT_TYPE eDefault) {
  if (!MODEL_bDomesticModel()) return;
  U32 u32Value = 0;
  (void)H_DATABASE_bFetchU32(id, &u32Value);
  for (U8 i = 0; i < u8Count; ++i) {
    if (static_cast<U32>(pValidUnits[i]) == u32Value) return;
  }
  (void)H_DATABASE_bUpdateValueU32(id, static_cast<U32>(eDefault), P_NORMAL);
}

// Test support: an empty database on the real clock.
void H_DATABASE_vTestReset() {
  H_DATABASE_vInit();
  s_s32ClockOffset = 0;
}
TEST_RESET(TEST_RESET_RUNTIME + 6, H_DATABASE_vTestReset);
