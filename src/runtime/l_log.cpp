// Logging and exits. Every line is one formatted write and a flush, so lines of
// different threads never mix. The quit timer is checked at each log call
// against the monotonic clock since the machine started; the watchdog ends the
// process when nothing was logged for a whole period. SIGINT and SIGTERM are
// taken by a thread in sigwait, so no dump runs in a signal handler; that
// thread first runs the hooks that end a recording and put the settings on
// file.
#include "l_log.h"
#include "l_testreset.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "g_tasks.h"
#include "l_clock.h"
#include "l_options.h"
#include "l_task.h"
#include "l_utils.h"

namespace {

// The kernel objects' dumps, added by their modules before main runs.
using DUMP_FN = void (*)();
constinit DUMP_FN s_apfDump[LOG_DUMP_COUNT] = {};

std::atomic<FILE*> s_pLogStream{nullptr};
std::atomic<S64> s_s64LastTime{0};  // monotonic ms of the latest line
std::atomic<TASK> s_sDebugTask{0};
std::atomic<bool> s_bWatchdogStarted{false};
std::once_flag s_SignalsOnce;
// What must outlive the process, run in the order the owners added it.
constexpr int SIGNAL_HOOKS = 4;
std::atomic<void (*)()> s_apfSignalHooks[SIGNAL_HOOKS] = {};
std::mutex s_DumpLock;

void vWriteLine(const char* pcText) {
  const S64 s64Now = static_cast<S64>(L_CLOCK_qwGetRawMillis());
  const S64 s64Prev = s_s64LastTime.exchange(s64Now);
  const S32 s32Delta = static_cast<S32>(s64Now - s64Prev);
  const TASK t = L_TASK_GetID(0);
  char acLine[512];
  const int n = snprintf(acLine, sizeof acLine, "%5d.%03d %5d.%03d %2d %s %s\r\n", s32Delta / 1000, s32Delta % 1000,
                         static_cast<int>(s64Now / 1000), static_cast<int>(s64Now % 1000), t,
                         (t >= 0 && t <= MAIN_THREAD_TASK) ? str_tasks[t] : "INVALID", pcText);
  FILE* pStream = s_pLogStream.load();
  if (pStream == nullptr) pStream = stdout;
  fwrite(acLine, 1, n < static_cast<int>(sizeof acLine) ? static_cast<size_t>(n) : sizeof acLine - 1, pStream);
  fflush(pStream);
  if (opt_fsync && pStream == stdout) fsync(STDOUT_FILENO);
}

void vTryRealtime(const char* pcWho) {
  struct sched_param sp {};
  sp.sched_priority = 98;
  const int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
  if (rc != 0) {
    static std::atomic<bool> s_bLogged{false};
    if (!s_bLogged.exchange(true)) log_me("real-time priority refused for %s (%s); normal scheduling", pcWho, strerror(rc));
  }
}

void* pvWatchdog(void*) {
  L_UTILS_vNameThread("watchdog");
  vTryRealtime("watchdog");
  int nCount = 0;
  for (;;) {
    const S64 s64Prev = s_s64LastTime.load();
    L_CLOCK_Sleep(static_cast<TICKS>(debug_seconds) * 1000u);
    ++nCount;
    const S64 s64Last = s_s64LastTime.load();
    fprintf(stderr, "%d: after sleep %d remaining (last=%d prev=%d)\n", nCount, 0, static_cast<int>(s64Last),
            static_cast<int>(s64Prev));
    if (s64Last == s64Prev) {
      L_LOG_vDumpObjects();
      lm_exit(__FILE__, __LINE__, 3);
    }
  }
  return nullptr;
}

void* pvSignalThread(void*) {
  L_UTILS_vNameThread("signal");
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  for (;;) {
    int nSig = 0;
    if (sigwait(&set, &nSig) != 0) continue;
    // First what must outlive the process (a recording, the settings), then
    // the dump, which holds back every other task's log line.
    for (const auto& hook : s_apfSignalHooks) {
      if (void (*pfHook)() = hook.load()) pfHook();
    }
    if (nSig == SIGINT) {
      L_LOG_vDumpObjects();
    }
    lm_exit(__FILE__, __LINE__, 2);
  }
  return nullptr;
}

void vStartSignalThread() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  pthread_t th;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  (void)pthread_create(&th, &attr, pvSignalThread, nullptr);
  pthread_attr_destroy(&attr);
}

void vStartWatchdog() {
  if (s_bWatchdogStarted.exchange(true)) return;
  pthread_t th;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  (void)pthread_create(&th, &attr, pvWatchdog, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace

void L_LOG_vInitSignals() { std::call_once(s_SignalsOnce, vStartSignalThread); }

void L_LOG_vAddSignalHook(void (*pfHook)()) {
  if (pfHook == nullptr) return;
  for (auto& hook : s_apfSignalHooks) {
    void (*pfSlot)() = nullptr;
    if (hook.compare_exchange_strong(pfSlot, pfHook) || pfSlot == pfHook) return;
  }
  log_me("no room for another signal hook");
}

void log_me(const char* pcFormat, ...) {
  const TASK sDebug = s_sDebugTask.load();
  if (sDebug != 0 && L_TASK_GetID(0) != sDebug) {
    // Keeps the object dump in one piece.
    L_CLOCK_Sleep(60u * 1000u);
  }
  if (s_pLogStream.load() == nullptr) {
    L_LOG_vInitSignals();
    FILE* pNull = nullptr;
    (void)s_pLogStream.compare_exchange_strong(pNull, stdout);
  }
  if (opt_nolog) {
    s_s64LastTime = static_cast<S64>(L_CLOCK_qwGetRawMillis());
  } else {
    char acText[396];
    va_list ap;
    va_start(ap, pcFormat);
    vsnprintf(acText, sizeof acText, pcFormat, ap);
    va_end(ap);
    vWriteLine(acText);
  }
  if (s_pLogStream.load() != stderr && quit_seconds != 0 && s_s64LastTime.load() >= quit_seconds) {
    L_LOG_vDumpObjects();
    log_me("quit seconds expired");
    lm_exit(__FILE__, __LINE__, 4);
  }
  if (debug_seconds != 0 && !s_bWatchdogStarted.load()) vStartWatchdog();
}

void lm_exit(const char* pcFile, int nLine, int nStatus) {
  log_me("exit from file %s line #%d status %d", pcFile, nLine, nStatus);
  fflush(stdout);
  fflush(stderr);
  _exit(nStatus);
}

void L_LOG_vBailOut(const char* pcFormat, ...) {
  char acText[256];
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(acText, sizeof acText, pcFormat, ap);
  va_end(ap);
  if (s_pLogStream.load() == nullptr) s_pLogStream = stdout;
  vWriteLine(acText);
  opt_nolog = FALSE;
  lm_exit(__FILE__, __LINE__, 1);
}

void L_LOG_vDumpObjects() {
  // One dump at a time; a second caller (signal thread and quit timer at once)
  // waits and then dumps again, which is harmless.
  std::lock_guard<std::mutex> guard(s_DumpLock);
  s_pLogStream = stderr;
  s_sDebugTask = L_TASK_GetID(0);
  for (DUMP_FN pfDump : s_apfDump) {
    if (pfDump != nullptr) pfDump();
  }
}

BOOLEAN L_LOG_bAddDump(LOG_DUMP_ORDER eOrder, void (*pfDump)()) {
  if (eOrder >= LOG_DUMP_COUNT) return FALSE;
  s_apfDump[eOrder] = pfDump;
  return TRUE;
}

// Test support: log to standard output again and end a dump's hold on the
// other threads' lines.
void L_LOG_vTestReset() {
  s_pLogStream = nullptr;
  s_sDebugTask = 0;
  for (auto& hook : s_apfSignalHooks) hook = nullptr;
}
TEST_RESET(TEST_RESET_RUNTIME + 7, L_LOG_vTestReset);
