// Key input device stand-in: a queue of event records in process memory.
// Feeders: the SDL window thread, tests, tools; reader: the key driver thread.
// Each read returns one queued record, as the kernel's event device does.
#include "h_inputdev.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/h_keyboard.h"
#include "runtime/l_clock.h"
#include "runtime/l_testreset.h"

#include <linux/input.h>
#include <sys/time.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

constexpr const char* DEVICE_PATH = "/dev/input/event0";
constexpr int DEVICE_FD = 0x4100;

struct QUEUE_STATE {
  std::mutex lock;
  std::condition_variable cv;
  std::deque<std::vector<U8>> queue;
  int nWaiting = 0;
  bool bAbsent = false;
  bool bRemoved = false;
};

// Never destroyed: the reader thread may still wait on it while the process
// exits, and destroying a condition with a waiter blocks.
QUEUE_STATE& q() {
  static QUEUE_STATE* s_p = new QUEUE_STATE();
  return *s_p;
}

}  // namespace

int H_INPUTDEV_nOpen(const char* pcBoardPath, int) {
  H_INPUTDEV_vSetupFromEnvironment();
  std::lock_guard<std::mutex> g(q().lock);
  if (pcBoardPath == nullptr || std::strcmp(pcBoardPath, DEVICE_PATH) != 0 || q().bAbsent) {
    errno = ENOENT;
    return -1;
  }
  q().bRemoved = false;
  return DEVICE_FD;
}

long H_INPUTDEV_nRead(int nFd, void* pvBuffer, size_t nLength) {
  if (nFd != DEVICE_FD) {
    errno = EBADF;
    return -1;
  }
  std::unique_lock<std::mutex> g(q().lock);
  ++q().nWaiting;
  q().cv.notify_all();
  q().cv.wait(g, [] { return !q().queue.empty() || q().bRemoved; });
  --q().nWaiting;
  if (q().queue.empty()) return 0;
  std::vector<U8> record = std::move(q().queue.front());
  q().queue.pop_front();
  const size_t n = record.size() < nLength ? record.size() : nLength;
  std::memcpy(pvBuffer, record.data(), n);
  return static_cast<long>(n);
}

int H_INPUTDEV_nClose(int nFd) {
  if (nFd != DEVICE_FD) {
    errno = EBADF;
    return -1;
  }
  return 0;
}

void H_INPUTDEV_vPush(U16 u16Type, U16 u16Code, S32 s32Value) {
  input_event ev{};
  timeval tv{};
  gettimeofday(&tv, nullptr);
  ev.input_event_sec = tv.tv_sec;
  ev.input_event_usec = tv.tv_usec;
  ev.type = u16Type;
  ev.code = u16Code;
  ev.value = s32Value;
  H_INPUTDEV_vPushRaw(&ev, sizeof ev);
}

void H_INPUTDEV_vPushRaw(const void* pvBytes, size_t nLength) {
  const auto* pu8 = static_cast<const U8*>(pvBytes);
  {
    std::lock_guard<std::mutex> g(q().lock);
    q().queue.emplace_back(pu8, pu8 + nLength);
  }
  q().cv.notify_all();
}

BOOLEAN H_INPUTDEV_bWaitReaderIdle(U32 u32Millis) {
  std::unique_lock<std::mutex> g(q().lock);
  return q().cv.wait_for(g, std::chrono::milliseconds(u32Millis), [] { return q().queue.empty() && q().nWaiting > 0; })
             ? TRUE
             : FALSE;
}

namespace {

U32 s_u32ClockScale = 1;
U32 s_u32ClockBase = 0;

U32 u32ScaledClock() {
  const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  return s_u32ClockBase + (u32Now - s_u32ClockBase) * s_u32ClockScale;
}

// One decimal number of a script line in [lMin, lMax], after blanks; a sign
// only where lMin is negative. Advances *ppc past it.
bool bScriptNumber(const char** ppc, long long llMin, long long llMax, long long* pll) {
  const char* pc = *ppc;
  while (*pc == ' ' || *pc == '\t') ++pc;
  if (!(std::isdigit(static_cast<unsigned char>(*pc)) || (llMin < 0 && (*pc == '-' || *pc == '+')))) return false;
  char* pcEnd = nullptr;
  errno = 0;
  const long long ll = std::strtoll(pc, &pcEnd, 10);
  if (errno == ERANGE || pcEnd == pc || ll < llMin || ll > llMax) return false;
  *ppc = pcEnd;
  *pll = ll;
  return true;
}

bool bParseScriptLine(const char* pcLine, H_INPUTDEV_SCRIPT_LINE* pLine) {
  long long llMs = 0, llCode = 0, llValue = 0;
  const char* pc = pcLine;
  if (!bScriptNumber(&pc, 0, 0xFFFFFFFFll, &llMs) || !bScriptNumber(&pc, 0, 0xFFFF, &llCode) ||
      !bScriptNumber(&pc, INT32_MIN, INT32_MAX, &llValue)) {
    return false;
  }
  // The numbers end at a blank, a line end or the end of the text.
  if (*pc != '\0' && *pc != ' ' && *pc != '\t' && *pc != '\r' && *pc != '\n') return false;
  *pLine = {static_cast<U32>(llMs), static_cast<U16>(llCode), static_cast<S32>(llValue)};
  return true;
}

// When the system started running (0: not yet), for script lines that count
// from then.
std::mutex s_StartLock;
std::condition_variable s_StartCv;
U64 s_u64StartedMs = 0;

U64 u64WaitForSystemStart() {
  std::unique_lock<std::mutex> g(s_StartLock);
  s_StartCv.wait(g, [] { return s_u64StartedMs != 0; });
  return s_u64StartedMs;
}

void vRunScript(std::vector<H_INPUTDEV_SCRIPT_LINE> lines) {
  const U64 u64Open = L_CLOCK_qwGetTimeInMillis();
  for (const H_INPUTDEV_SCRIPT_LINE& l : lines) {
    const U64 u64At = (l.bAfterStart ? u64WaitForSystemStart() : u64Open) + l.u32Millis;
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
    if (u64At > u64Now) L_CLOCK_Sleep(static_cast<TICKS>(u64At - u64Now));
    H_INPUTDEV_vPush(1 /* EV_KEY */, l.u16Code, l.s32Value);
  }
}

}  // namespace

void H_INPUTDEV_vSetupFromEnvironment() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] {
    if (const char* pc = std::getenv("TOLVEX_KEY_CLOCK_SCALE")) {
      const long n = std::strtol(pc, nullptr, 10);
      if (n > 1 && n <= 1000) {
        s_u32ClockScale = static_cast<U32>(n);
        s_u32ClockBase = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        H_KEYBOARD_vSetClock(u32ScaledClock);
      }
    }
    const char* pcScript = std::getenv("TOLVEX_KEY_SCRIPT");
    if (pcScript == nullptr || *pcScript == '\0') return;
    std::vector<H_INPUTDEV_SCRIPT_LINE> lines;
    if (!H_INPUTDEV_bReadKeyScript(pcScript, &lines)) return;
    std::thread(vRunScript, std::move(lines)).detach();
  });
}

BOOLEAN H_INPUTDEV_bReadKeyScript(const char* pcPath, std::vector<H_INPUTDEV_SCRIPT_LINE>* pLines) {
  FILE* pf = pcPath != nullptr ? std::fopen(pcPath, "r") : nullptr;
  if (pf == nullptr) return FALSE;
  // Whole lines however long: the tail of a long comment is no line of its own.
  char* pcLine = nullptr;
  size_t nCapacity = 0;
  bool bAfterStart = false;
  while (getline(&pcLine, &nCapacity, pf) >= 0) {
    if (std::strncmp(pcLine, "@started", 8) == 0) {
      bAfterStart = true;
      continue;
    }
    H_INPUTDEV_SCRIPT_LINE line;
    if (pcLine[0] != '#' && bParseScriptLine(pcLine, &line)) {
      line.bAfterStart = bAfterStart;
      pLines->push_back(line);
    }
  }
  std::free(pcLine);
  std::fclose(pf);
  return TRUE;
}

void H_INPUTDEV_vSystemStarted() {
  {
    std::lock_guard<std::mutex> g(s_StartLock);
    if (s_u64StartedMs != 0) return;
    const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
    s_u64StartedMs = u64Now != 0 ? u64Now : 1;
  }
  s_StartCv.notify_all();
}

void H_INPUTDEV_vSetAbsent(BOOLEAN bAbsent) {
  std::lock_guard<std::mutex> g(q().lock);
  q().bAbsent = bAbsent != FALSE;
}

void H_INPUTDEV_vRemove() {
  {
    std::lock_guard<std::mutex> g(q().lock);
    q().bRemoved = true;
  }
  q().cv.notify_all();
}

// Test support: an empty queue on a present device; its reader has ended.
void H_INPUTDEV_vTestReset() {
  {
    std::lock_guard<std::mutex> g(s_StartLock);
    s_u64StartedMs = 0;
  }
  std::lock_guard<std::mutex> g(q().lock);
  q().queue.clear();
  q().nWaiting = 0;
  q().bAbsent = false;
  q().bRemoved = false;
}
TEST_RESET(TEST_RESET_PLATFORM + 11, H_INPUTDEV_vTestReset);
