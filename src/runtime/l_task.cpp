// Task table and task threads. The table of 70 entries is created on the first
// task operation; entry 70 belongs to the thread that created it. A start holds
// the starter on the kick-off condition until the new thread has recorded
// itself, so starts are strictly one after another. Ending another task cancels
// its thread (deferred cancellation at its next blocking call); no code runs in
// a signal handler.
#include "l_task.h"
#include "l_testreset.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "g_mailboxes.h"
#include "h_database.h"
#include "g_tasks.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_sync.h"
#include "l_utils.h"
#include "h_memory.h"
#include "g_cmd_id.h"

U8 task_disabled[ntasks];

namespace {

struct TASK_INFO {
  TASK_PARAM TaskParam;
  std::atomic<pthread_t> ThreadID;
  pthread_mutex_t TaskMutex;
  pthread_cond_t TaskCond;
  std::atomic<int> active_count;
  U64 activ_time_us;
  std::atomic<U64> accum_time_us;
  void (*pfEntry)(void*);
  void* pvArg;
  // Starts are counted; an end request names the start it ends, so a thread
  // still on its way out when the slot starts again cannot miss its own.
  std::atomic<U32> u32Started;
  std::atomic<U32> u32Ended;
  BOOLEAN bKickedOff;  // under the kick-off lock
  // Under the kick-off lock: the start whose thread runs, or 0. Atomic too: a
  // cancelled thread clears it while unwinding, where the race checker loses
  // sight of the lock it holds.
  std::atomic<U32> u32LiveStart;
};

struct TASK_TABLE {
  TASK_INFO Info[ntasks + 2];  // index = task number; 0 unused
  pthread_mutex_t KickOffLock;
  pthread_cond_t KickOffCond;
  TASK_TABLE();
};

thread_local TASK t_sMyTask = 0;
thread_local U32 t_u32MyStart = 0;  // which start of its slot this thread is

// How long a start waits for the slot's ended thread to leave, so that the new
// thread never meets the old one's semaphore marks.
constexpr unsigned RESTART_WAIT_MS = 2000;

S32 s32LinuxPriority(PRIORITY sPriority) {
  // The ordinary policy allows only priority 0, which every task then gets.
  const int nMax = sched_get_priority_max(SCHED_OTHER);
  const int nMin = sched_get_priority_min(SCHED_OTHER);
  int nLinux = 100 - static_cast<int>(sPriority);
  if (nLinux <= 0 || nMax < 1) return 0;
  if (nLinux >= nMax) nLinux = nMax - 1;
  if (nLinux < nMin) nLinux = nMin;
  return nLinux;
}

TASK_TABLE::TASK_TABLE() {
  pthread_mutexattr_t ma;
  pthread_mutexattr_init(&ma);
  pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
  for (TASK t = 1; t <= MAIN_THREAD_TASK; ++t) {
    TASK_INFO& ti = Info[t];
    if (t <= ntasks) {
      ti.TaskParam = TaskParams[t - 1];
      ti.TaskParam.TParamPriority = static_cast<PRIORITY>(s32LinuxPriority(TaskParams[t - 1].TParamPriority));
    } else {
      ti.TaskParam = {0, 0, nullptr};
    }
    ti.ThreadID = 0;
    pthread_mutex_init(&ti.TaskMutex, &ma);
    L_SYNC_vInitCond(&ti.TaskCond);
    ti.active_count = 0;
    ti.activ_time_us = 0;
    ti.accum_time_us = 0;
    ti.u32Started = 0;
    ti.u32Ended = 0;
    ti.u32LiveStart = 0;
  }
  Info[MAIN_THREAD_TASK].ThreadID = pthread_self();
  pthread_mutexattr_destroy(&ma);
  pthread_mutex_init(&KickOffLock, nullptr);
  L_SYNC_vInitCond(&KickOffCond);
}

TASK_TABLE& Table() {
  static TASK_TABLE s_Table;
  return s_Table;
}

bool bValid(TASK t) { return t >= 1 && t <= MAIN_THREAD_TASK; }

TASK sResolve(TASK t) { return t == 0 ? L_TASK_GetID(0) : t; }

void vTableEntry(void* pv) {
  auto* pti = static_cast<TASK_INFO*>(pv);
  pti->TaskParam.TParamStartFunction();
}

// Marks the slot's thread as gone however it leaves: by returning, by ending
// itself, or unwound by cancellation.
class LEAVE_MARK {
 public:
  LEAVE_MARK(TASK_TABLE* ptt, TASK_INFO* pti, U32 u32Start) : m_ptt(ptt), m_pti(pti), m_u32Start(u32Start) {}
  ~LEAVE_MARK() {
    pthread_mutex_lock(&m_ptt->KickOffLock);
    if (m_pti->u32LiveStart == m_u32Start) m_pti->u32LiveStart = 0;
    pthread_cond_broadcast(&m_ptt->KickOffCond);
    pthread_mutex_unlock(&m_ptt->KickOffLock);
  }
  LEAVE_MARK(const LEAVE_MARK&) = delete;
  LEAVE_MARK& operator=(const LEAVE_MARK&) = delete;

 private:
  TASK_TABLE* m_ptt;
  TASK_INFO* m_pti;
  U32 m_u32Start;
};

void* pvKickOff(void* pvArg) {
  const TASK sTask = static_cast<TASK>(reinterpret_cast<intptr_t>(pvArg));
  TASK_TABLE& tt = Table();
  TASK_INFO& ti = tt.Info[sTask];
  t_sMyTask = sTask;
  t_u32MyStart = ti.u32Started.load();
  const LEAVE_MARK leave(&tt, &ti, t_u32MyStart);
  ti.ThreadID = pthread_self();
  L_UTILS_vNameThread(str_tasks[sTask]);
  L_TASK_Activate();
  if (ti.TaskParam.TParamPriority != 0) {
    struct sched_param sp {};
    sp.sched_priority = ti.TaskParam.TParamPriority;
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
  }
  void (*pfEntry)(void*) = ti.pfEntry;
  void* pvEntryArg = ti.pvArg;
  // Each start has its own flag and every waiting starter is woken: a task
  // that starts another at once must not take over its own starter's wake-up.
  pthread_mutex_lock(&tt.KickOffLock);
  ti.bKickedOff = TRUE;
  pthread_cond_broadcast(&tt.KickOffCond);
  pthread_mutex_unlock(&tt.KickOffLock);
  pfEntry(pvEntryArg);
  // The entry returned: the task ends.
  L_TASK_Deactivate();
  TASK_INFO& me = Table().Info[sTask];
  pthread_t self = pthread_self();
  me.ThreadID.compare_exchange_strong(self, 0);
  return nullptr;
}

ERC ercStart(TASK sTaskID, void (*pfEntry)(void*), void* pvArg) {
  if (sTaskID < 1 || sTaskID > ntasks) return -lsTASK_INVALID;
  TASK_TABLE& tt = Table();
  if (task_disabled[sTaskID - 1]) return lsSUCCESS;
  TASK_INFO& ti = tt.Info[sTaskID];
  ti.pfEntry = pfEntry;
  ti.pvArg = pvArg;

  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return -lsTASK_PARAMS;
  // Board stacks are scaled for this machine: x4, and at least 64 KiB.
  size_t stack = (static_cast<size_t>(ti.TaskParam.TParamStackSize) + 16384u) * 4u;
  if (stack < 65536u) stack = 65536u;
  if (pthread_attr_setstacksize(&attr, stack) != 0 ||
      pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) != 0) {
    pthread_attr_destroy(&attr);
    return -lsTASK_PARAMS;
  }
  // A cancelled starter would leave the kick-off lock held.
  int nOldCancel;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  pthread_mutex_lock(&tt.KickOffLock);
  // The slot's ended thread may not have reached its way out yet: it is
  // given a while, so that it is gone before its successor waits on anything.
  if (ti.u32LiveStart != 0 && ti.u32LiveStart <= ti.u32Ended.load()) {
    struct timespec ts;
    L_CLOCK_PrepTimeoutTicks(&ts, RESTART_WAIT_MS);
    L_TASK_Deactivate();
    while (ti.u32LiveStart != 0 && pthread_cond_timedwait(&tt.KickOffCond, &tt.KickOffLock, &ts) != ETIMEDOUT) {
    }
    L_TASK_Activate();
    if (ti.u32LiveStart != 0) log_me("%s started again while its ended thread still runs", str_tasks[sTaskID]);
  }
  ti.bKickedOff = FALSE;
  ti.u32LiveStart = ti.u32Started.fetch_add(1) + 1;
  pthread_t th;
  const int rc = pthread_create(&th, &attr, pvKickOff, reinterpret_cast<void*>(static_cast<intptr_t>(sTaskID)));
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    ti.u32LiveStart = 0;
    pthread_mutex_unlock(&tt.KickOffLock);
    pthread_setcancelstate(nOldCancel, nullptr);
    log_me("pthread_create result = %d, %d, %s", rc, rc, strerror(rc));
    return -lsTASK_START;
  }
  ti.ThreadID = th;
  L_TASK_Deactivate();
  while (!ti.bKickedOff) pthread_cond_wait(&tt.KickOffCond, &tt.KickOffLock);
  L_TASK_Activate();
  pthread_mutex_unlock(&tt.KickOffLock);
  pthread_setcancelstate(nOldCancel, nullptr);
  return lsSUCCESS;
}

}  // namespace

ERC L_TASK_Start(TASK sTaskID) {
  if (sTaskID < 1 || sTaskID > ntasks) return -lsTASK_INVALID;
  return ercStart(sTaskID, vTableEntry, &Table().Info[sTaskID]);
}

ERC L_TASK_StartEntry(TASK sTaskID, void (*pfEntry)(void*), void* pvArg) {
  return ercStart(sTaskID, pfEntry, pvArg);
}

ERC L_TASK_Terminate(TASK sTaskID) {
  sTaskID = sResolve(sTaskID);
  if (sTaskID < 1 || sTaskID > ntasks) return -lsTASK_INVALID;
  TASK_INFO& ti = Table().Info[sTaskID];
  if (ti.ThreadID.load() == 0) return lsSUCCESS;
  // The end is requested before the table forgets the thread: a thread that
  // no longer finds itself there, and so would wait as task 70, where no
  // wake-up of this slot reaches it, is sure to see the request first.
  const U32 u32Start = ti.u32Started.load();
  U32 u32Ended = ti.u32Ended.load();
  while (u32Ended < u32Start && !ti.u32Ended.compare_exchange_weak(u32Ended, u32Start)) {
  }
  const pthread_t th = ti.ThreadID.exchange(0);
  if (th == 0) return lsSUCCESS;
  if (pthread_equal(th, pthread_self())) {
    L_TASK_Deactivate();
    t_sMyTask = 0;
    pthread_exit(nullptr);
  }
  // A task blocked in a semaphore wait (its main loop) is woken and leaves
  // the wait cleanly; anywhere else deferred cancellation ends it at its next
  // blocking call, where the kernel's lock guards are unwound.
  (void)L_TASK_SignalConditional(sTaskID);
  (void)pthread_cancel(th);
  return lsSUCCESS;
}

TASK L_TASK_GetID(pthread_t Thread) {
  TASK_TABLE& tt = Table();
  const bool bSelf = Thread == 0;
  if (bSelf) {
    // A thread outside the table never becomes a table task, so its answer
    // is kept; a table task's answer holds while the table names its thread.
    const TASK t = t_sMyTask;
    if (t == MAIN_THREAD_TASK) return t;
    if (t != 0 && pthread_equal(tt.Info[t].ThreadID.load(std::memory_order_relaxed), pthread_self())) return t;
    Thread = pthread_self();
  }
  for (TASK t = 1; t <= ntasks; ++t) {
    if (pthread_equal(tt.Info[t].ThreadID.load(std::memory_order_relaxed), Thread)) return t;
  }
  if (bSelf && t_sMyTask == 0) t_sMyTask = MAIN_THREAD_TASK;
  return MAIN_THREAD_TASK;
}

S32 L_TASK_GetPriority(TASK sTaskID) {
  sTaskID = sResolve(sTaskID);
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  return 100 - static_cast<S32>(Table().Info[sTaskID].TaskParam.TParamPriority);
}

ERC L_TASK_SetPriority(TASK sTaskID, PRIORITY sPriority) {
  sTaskID = sResolve(sTaskID);
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  if (sPriority == 0) return lsSUCCESS;
  TASK_INFO& ti = Table().Info[sTaskID];
  const PRIORITY sLinux = static_cast<PRIORITY>(s32LinuxPriority(sPriority));
  // Tasks set their priority often, and mostly to the one they have.
  if (sLinux == ti.TaskParam.TParamPriority) return lsSUCCESS;
  ti.TaskParam.TParamPriority = sLinux;
  const pthread_t th = ti.ThreadID;
  if (th != 0) {
    struct sched_param sp {};
    sp.sched_priority = ti.TaskParam.TParamPriority;
    const int nPolicy = sp.sched_priority != 0 ? SCHED_FIFO : SCHED_OTHER;
    if (pthread_setschedparam(th, nPolicy, &sp) != 0) return -lsTASK_PARAMS;
  }
  return lsSUCCESS;
}

ERC L_TASK_LockMutex(TASK sTaskID) {
  sTaskID = sResolve(sTaskID);
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  pthread_mutex_lock(&Table().Info[sTaskID].TaskMutex);
  return lsSUCCESS;
}

ERC L_TASK_UnlockMutex(TASK sTaskID) {
  sTaskID = sResolve(sTaskID);
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  pthread_mutex_unlock(&Table().Info[sTaskID].TaskMutex);
  return lsSUCCESS;
}

ERC L_TASK_SignalConditional(TASK sTaskID) {
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  TASK_INFO& ti = Table().Info[sTaskID];
  // Taking and dropping the lock orders this wake-up after a waiter's check
  // or after its sleep began, so none is lost; waking outside the lock spares
  // the woken thread a second sleep on the lock.
  pthread_mutex_lock(&ti.TaskMutex);
  pthread_mutex_unlock(&ti.TaskMutex);
  pthread_cond_broadcast(&ti.TaskCond);
  return lsSUCCESS;
}

ERC L_TASK_WaitConditional(TASK sTaskID) {
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  TASK_INFO& ti = Table().Info[sTaskID];
  pthread_cond_wait(&ti.TaskCond, &ti.TaskMutex);
  return lsSUCCESS;
}

ERC L_TASK_WaitConditionalTimed(TASK sTaskID, const struct timespec* pDeadline) {
  if (!bValid(sTaskID)) return -lsTASK_INVALID;
  TASK_INFO& ti = Table().Info[sTaskID];
  const int rc = pthread_cond_timedwait(&ti.TaskCond, &ti.TaskMutex, pDeadline);
  return rc == ETIMEDOUT ? -lsTIMEOUT : lsSUCCESS;
}

void L_TASK_Activate() {
  const TASK t = L_TASK_GetID(0);
  if (t < 1 || t > ntasks) return;
  TASK_INFO& ti = Table().Info[t];
  ++ti.active_count;
  ti.activ_time_us = L_CLOCK_qwGetTimeInMicros();
}

void L_TASK_Deactivate() {
  const TASK t = L_TASK_GetID(0);
  if (t < 1 || t > ntasks) return;
  TASK_INFO& ti = Table().Info[t];
  ti.accum_time_us += L_CLOCK_qwGetTimeInMicros() - ti.activ_time_us;
  --ti.active_count;
}

BOOLEAN L_TASK_bTerminateRequested(TASK sTaskID) {
  if (sTaskID < 1 || sTaskID > ntasks) return FALSE;
  const TASK_INFO& ti = Table().Info[sTaskID];
  // The caller's own thread asks about its own start; others about the latest.
  const U32 u32Start = sTaskID == t_sMyTask ? t_u32MyStart : ti.u32Started.load();
  return u32Start != 0 && u32Start <= ti.u32Ended.load() ? TRUE : FALSE;
}

BOOLEAN L_TASK_bMyEndRequested() {
  const TASK t = t_sMyTask;
  return (t >= 1 && t <= ntasks && L_TASK_bTerminateRequested(t)) ? TRUE : FALSE;
}

void L_TASK_vExitIfTerminated() {
  if (!L_TASK_bMyEndRequested()) return;
  L_TASK_Deactivate();
  t_sMyTask = 0;
  pthread_exit(nullptr);
}

BOOLEAN L_TASK_bIsRunning(TASK sTaskID) {
  if (sTaskID < 1 || sTaskID > ntasks) return FALSE;
  return Table().Info[sTaskID].ThreadID != 0 ? TRUE : FALSE;
}

void L_TASK_Debug() {
  // The entries are copied under the kick-off lock, which every start holds
  // while it fills one, and written out once the lock is free.
  struct TASK_COPY {
    int nActive;
    U64 qwAccum;
    PRIORITY priority;
    pthread_t thread;
    int nLockWord;
  };
  TASK_COPY aCopy[ntasks + 1];
  TASK_TABLE& tt = Table();
  {
    L_SYNC_TIMED_LOCK lock(&tt.KickOffLock, L_SYNC_DUMP_LOCK_MS);
    if (!lock.bHeld()) {
      log_me("task information (%d total): table lock busy, not read", ntasks);
      return;
    }
    for (TASK t = 1; t <= ntasks; ++t) {
      const TASK_INFO& ti = tt.Info[t];
      aCopy[t] = {ti.active_count.load(), ti.accum_time_us.load(), ti.TaskParam.TParamPriority, ti.ThreadID.load(),
                  ti.TaskMutex.__data.__lock};
    }
  }
  U64 qwSum = 0;
  for (TASK t = 1; t <= ntasks; ++t) qwSum += aCopy[t].qwAccum;
  const U64 qwRun = L_CLOCK_qwGetTimeInMicros();
  log_me("run time %d.%06d accumulated time %d.%06d", static_cast<int>(qwRun / 1000000u),
         static_cast<int>(qwRun % 1000000u), static_cast<int>(qwSum / 1000000u), static_cast<int>(qwSum % 1000000u));
  log_me("task information (%d total)", ntasks);
  for (TASK t = 1; t <= ntasks; ++t) {
    const TASK_COPY& c = aCopy[t];
    const int nShare = qwSum == 0 ? -1 : static_cast<int>(c.qwAccum * 100u / qwSum);
    log_me("  %02d %s: active %d time (%d%%) %d.%06d priority %d pthread ID #%d mutex.lock %d", t, str_tasks[t],
           c.nActive, nShare, static_cast<int>(c.qwAccum / 1000000u), static_cast<int>(c.qwAccum % 1000000u),
           c.priority, static_cast<int>(c.thread & 0x7fffffff), c.nLockWord);
  }
}
[[maybe_unused]] const BOOLEAN g_bDumpAdded_l_task = L_LOG_bAddDump(LOG_DUMP_TASKS, L_TASK_Debug);

void L_TASK_vPlaceholderMain(TASK sTaskID) {
  const MBOX mbox = (sTaskID >= 1 && sTaskID <= ntasks) ? g_s32TaskMailbox[sTaskID] : 0;
  // A mailbox that Main does not bind is bound by its owner at start.
  if (mbox != 0 && L_MBOX_GetSema(mbox) == 0 && MboxParams[mbox].Semaphore != 0) {
    (void)L_MBOX_DefineSema(mbox, MboxParams[mbox].Semaphore);
  }
  const SEMA sema = mbox != 0 ? L_MBOX_GetSema(mbox) : 0;
  // Publish the mailbox under the task's key, as the real task will.
  const char* pcKey = mbox != 0 ? MboxParams[mbox].pcTaskKey : nullptr;
  if (pcKey != nullptr && strlen(pcKey) == 4) {
    const FOURCHARID fcid = H_DATABASE_fcidFromText(pcKey);
    if (H_DATABASE_bUpdateEverythingU32(fcid, static_cast<U32>(mbox), P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NEVER_TIMES_OUT)) {
      log_me("Somebody else registered the %s mailbox", pcKey);
    }
  }
  log_me("%s waits on mailbox %d", str_tasks[sTaskID], mbox);
  if (mbox == 0) {
    for (;;) L_CLOCK_Sleep(3600u * 1000u);
  }
  for (;;) {
    if (sema != 0) {
      const SEMA list[] = {sema, 0};
      (void)L_SEMA_WaitMultiple(list);
    }
    for (;;) {
      GENERIC_MESSAGE* pMsg = sema != 0 ? static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(mbox))
                                        : static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWait(mbox));
      if (pMsg == nullptr) break;
      const CMD_ID eCmd = pMsg->Cmd;
      H_MEMORY_vDumpMail(&pMsg->msghdr);
      if (eCmd == CMD_ID_SHUTDOWN) {
        log_me("%s shut down", str_tasks[sTaskID]);
        (void)L_TASK_Terminate(0);
      }
    }
  }
}

// Test support: every table task is asked to end (woken in its semaphore
// wait, else cancelled at its next blocking call) until none runs, then the
// table is put back as at process start.
BOOLEAN L_TASK_bTestEndAll(U32 u32Millis, TASK* psStuck) {
  TASK_TABLE& tt = Table();
  // Under the kick-off lock: the first slot whose thread has not left.
  const auto sFirstLive = [&tt] {
    for (TASK t = 1; t <= ntasks; ++t) {
      if (tt.Info[t].u32LiveStart != 0) return t;
    }
    return static_cast<TASK>(0);
  };
  const U64 u64End = L_CLOCK_qwGetTimeInMillis() + u32Millis;
  TASK sStuck = 0;
  for (;;) {
    // Again each round: a task may start another while it ends.
    for (TASK t = 1; t <= ntasks; ++t) (void)L_TASK_Terminate(t);
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
    struct timespec ts;
    L_CLOCK_PrepTimeoutTicks(&ts, static_cast<TICKS>(u64End > u64Now ? std::min<U64>(u64End - u64Now, 50u) : 0u));
    pthread_mutex_lock(&tt.KickOffLock);
    while ((sStuck = sFirstLive()) != 0 && pthread_cond_timedwait(&tt.KickOffCond, &tt.KickOffLock, &ts) != ETIMEDOUT) {
    }
    sStuck = sFirstLive();
    pthread_mutex_unlock(&tt.KickOffLock);
    if (sStuck == 0 || L_CLOCK_qwGetTimeInMillis() >= u64End) break;
  }
  if (psStuck != nullptr) *psStuck = sStuck;
  if (sStuck != 0) return FALSE;
  for (TASK t = 1; t <= ntasks; ++t) {
    TASK_INFO& ti = tt.Info[t];
    ti.TaskParam = TaskParams[t - 1];
    ti.TaskParam.TParamPriority = static_cast<PRIORITY>(s32LinuxPriority(TaskParams[t - 1].TParamPriority));
    ti.ThreadID = 0;
    ti.active_count = 0;
    ti.activ_time_us = 0;
    ti.accum_time_us = 0;
    ti.pfEntry = nullptr;
    task_disabled[t - 1] = 0;
  }
  return TRUE;
}
