// Small shared utilities. The base directory is read once and kept for the
// life of the process.
#include "l_utils.h"
#include "l_testreset.h"

#include <sched.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "g_mailboxes.h"
#include "g_mutexes.h"
#include "g_queues.h"
#include "g_semaphores.h"
#include "g_tasks.h"
#include "l_log.h"

namespace {
U32 s_u32LastSetTime = 0;
std::mutex s_DateLock;
// The base directory, read from the environment at the first call.
char s_acBasePath[4096];
std::atomic<const char*> s_pcBasePath{nullptr};
std::mutex s_BasePathLock;
}  // namespace

const char* L_UTILS_cpGetPathnamePtr() {
  if (const char* pc = s_pcBasePath.load(std::memory_order_acquire)) return pc;
  std::lock_guard<std::mutex> guard(s_BasePathLock);
  if (s_pcBasePath.load(std::memory_order_relaxed) == nullptr) {
    const char* pc = getenv("TOLVEX_CWD");
    if (pc == nullptr || *pc == '\0' || strlen(pc) >= sizeof s_acBasePath) pc = "/usr/tolvex";
    strcpy(s_acBasePath, pc);
    s_pcBasePath.store(s_acBasePath, std::memory_order_release);
  }
  return s_pcBasePath.load(std::memory_order_relaxed);
}

void L_UTILS_vNameThread(const char* pcName) {
  char acName[16];
  snprintf(acName, sizeof acName, "%s", pcName != nullptr ? pcName : "");
  (void)pthread_setname_np(pthread_self(), acName);
}

namespace {

// What a new plain thread needs before it runs: its body and its name. A few
// records serve every start; the new thread copies its record and frees it,
// so the starter never waits.
struct SIMPLE_START {
  std::atomic<bool> bInUse;
  void* (*pfStart)(void*);
  void* pvArg;
  char acName[16];
};
SIMPLE_START s_aStarts[8];

void* pvSimpleThread(void* pv) {
  auto* pStart = static_cast<SIMPLE_START*>(pv);
  void* (*pfStart)(void*) = pStart->pfStart;
  void* pvArg = pStart->pvArg;
  L_UTILS_vNameThread(pStart->acName);
  pStart->bInUse.store(false, std::memory_order_release);
  return pfStart(pvArg);
}

SIMPLE_START* pClaimStart(const char* pcName, void* (*pfStart)(void*), void* pvArg) {
  for (SIMPLE_START& st : s_aStarts) {
    bool bFree = false;
    if (!st.bInUse.compare_exchange_strong(bFree, true, std::memory_order_acquire)) continue;
    st.pfStart = pfStart;
    st.pvArg = pvArg;
    snprintf(st.acName, sizeof st.acName, "%s", pcName != nullptr ? pcName : "");
    return &st;
  }
  return nullptr;
}

}  // namespace

pthread_t L_UTILS_threadCreateSimpleThread(const char* pcName, void* (*pfStart)(void*), void* pvArg) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // 24,576 bytes on the board; scaled for this machine as the task stacks are.
  int rc = pthread_attr_setstacksize(&attr, 24576u * 4u);
  if (rc != 0) {
    log_me("pthread_attr_setstack result = %d, %d, %s", rc, rc, strerror(rc));
    pthread_attr_destroy(&attr);
    return 0;
  }
  // The thread names itself (top -H, perf and debuggers show it); with every
  // start record busy it runs unnamed.
  SIMPLE_START* pStart = pClaimStart(pcName, pfStart, pvArg);
  pthread_t th = 0;
  rc = pStart != nullptr ? pthread_create(&th, &attr, pvSimpleThread, pStart) : pthread_create(&th, &attr, pfStart, pvArg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    if (pStart != nullptr) pStart->bInUse.store(false, std::memory_order_release);
    log_me("pthread_create result = %d, %d, %s", rc, rc, strerror(rc));
    return 0;
  }
  log_me("pthread_create (%s): %d", pcName, static_cast<int>(th & 0x7fffffff));
  return th;
}

void show_linux_priority(const char* pcName) {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] {
    log_me("sched priorities min %d max %d", sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
  });
  int nPolicy = 0;
  struct sched_param sp {};
  if (pthread_getschedparam(pthread_self(), &nPolicy, &sp) != 0) {
    log_me("could not get priority for \"%s\"", pcName);
    return;
  }
  log_me("priority for \"%s\" is %d policy %d", pcName, sp.sched_priority, nPolicy);
}

void L_UTILS_vSetSysDate(U32 u32Time) {
  std::lock_guard<std::mutex> guard(s_DateLock);
  const S64 s64Diff = static_cast<S64>(u32Time) - static_cast<S64>(s_u32LastSetTime);
  if (s64Diff > -3600 && s64Diff < 3600) return;
  s_u32LastSetTime = u32Time;
  const time_t t = static_cast<time_t>(u32Time);
  struct tm tmUtc;
  gmtime_r(&t, &tmUtc);
  char acCmd[96];
  snprintf(acCmd, sizeof acCmd, "date -u -s %4d.%02d.%02d-%02d:%02d:%02d > /dev/null", tmUtc.tm_year + 1900,
           tmUtc.tm_mon + 1, tmUtc.tm_mday, tmUtc.tm_hour, tmUtc.tm_min, tmUtc.tm_sec);
  log_me("system clock not set on this host: %s", acCmd);
}

char* itoa(int nValue, char* pcOut, int nRadix) {
  static const char s_acDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (nRadix < 2 || nRadix > 36) nRadix = 10;
  char acRev[16];
  int n = 0;
  // Work in the negative range so that the most negative value converts too.
  int v = nValue > 0 ? -nValue : nValue;
  do {
    acRev[n++] = s_acDigits[-(v % nRadix)];
    v /= nRadix;
  } while (v != 0 && n < 15);
  char* p = pcOut;
  if (nValue < 0) *p++ = '-';
  while (n > 0) *p++ = acRev[--n];
  *p = '\0';
  return pcOut;
}

long atoh(const char* pcText) {
  long l = 0;
  for (const char* p = pcText; p != nullptr && *p != '\0'; ++p) {
    int d;
    if (*p >= '0' && *p <= '9') {
      d = *p - '0';
    } else if (*p >= 'a' && *p <= 'z') {
      d = *p - 'a' + 10;
    } else if (*p >= 'A' && *p <= 'Z') {
      d = *p - 'A' + 10;
    } else {
      break;
    }
    if (d > 15) break;
    l = l * 16 + d;
  }
  return l;
}

const char* get_task_name(TASK t) { return (t >= 0 && t <= MAIN_THREAD_TASK) ? str_tasks[t] : "INVALID"; }

const char* get_semaphore_name(SEMA s) {
  if (s == -1) return "RC_TIMEOUT";
  return (s >= 0 && s <= nsemas) ? str_semaphores[s] : "INVALID";
}

const char* get_mailbox_name(MBOX m) { return (m >= 0 && m <= nmboxes) ? str_mailboxes[m] : "INVALID"; }
const char* get_mutex_name(MUTEX m) { return (m >= 0 && m <= nres) ? str_mutexes[m] : "INVALID"; }
const char* get_queue_name(QUEUE q) { return (q >= 0 && q <= nqueues) ? str_queues[q] : "INVALID"; }
const char* get_memory_name(MAP m) { return m == 0 ? "" : "INVALID"; }

// Test support: the base directory is read from the environment again.
void L_UTILS_vTestReset() { s_pcBasePath.store(nullptr, std::memory_order_release); }
TEST_RESET(TEST_RESET_BASE_DIR, L_UTILS_vTestReset);
