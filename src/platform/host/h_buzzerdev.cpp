// Buzzer stand-in: a tone log in place of the sounder, copied line by line
// to the file named in TOLVEX_TONE_LOG when that is set, so that a test
// can read what a unit running as another process sounded.
#include "h_buzzerdev.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/l_clock.h"
#include "runtime/l_testreset.h"

namespace {

constexpr int FD_BUZZER0 = 0x4300;
constexpr int FD_BUZZER = 0x4301;

std::mutex s_Lock;
// A ring of the newest entries: s_nLogged counts every entry ever logged.
std::array<TONE_LOG_ENTRY, H_BUZZERDEV_LOG_SIZE> s_aLog;
size_t s_nLogged = 0;
bool s_bBuzzer0 = true;
bool s_bBuzzer = true;
bool s_bOpen = false;
U32 s_u32Opens = 0;

// The copy of the log, opened at the first entry; null when not asked for.
FILE* pLogFile() {
  static FILE* s_pFile = [] {
    const char* pc = std::getenv("TOLVEX_TONE_LOG");
    return (pc != nullptr && pc[0] != '\0') ? std::fopen(pc, "a") : nullptr;
  }();
  return s_pFile;
}

void vLog(S32 s32Frequency) {
  const TONE_LOG_ENTRY e = {H_TICK_u32ReadFreeRunningTimerInMilliSeconds(), s32Frequency};
  s_aLog[s_nLogged % H_BUZZERDEV_LOG_SIZE] = e;
  ++s_nLogged;
  if (FILE* pFile = pLogFile()) {
    std::fprintf(pFile, "%u %d\n", e.u32Millis, e.s32Frequency);
    std::fflush(pFile);
  }
}

}  // namespace

int H_BUZZERDEV_nOpen(const char* pcBoardPath, int) {
  std::lock_guard<std::mutex> g(s_Lock);
  int nFd = -1;
  if (pcBoardPath != nullptr && std::strcmp(pcBoardPath, "/dev/buzzer0") == 0 && s_bBuzzer0) nFd = FD_BUZZER0;
  if (pcBoardPath != nullptr && std::strcmp(pcBoardPath, "/dev/buzzer") == 0 && s_bBuzzer) nFd = FD_BUZZER;
  if (nFd < 0) {
    errno = ENOENT;
    return -1;
  }
  s_bOpen = true;
  ++s_u32Opens;
  return nFd;
}

long H_BUZZERDEV_nWrite(int nFd, const void* pvData, size_t nLength) {
  std::lock_guard<std::mutex> g(s_Lock);
  if ((nFd != FD_BUZZER0 && nFd != FD_BUZZER) || !s_bOpen || pvData == nullptr) {
    errno = EBADF;
    return -1;
  }
  if (nLength != 4) {
    errno = EINVAL;
    return -1;
  }
  const auto* pu8 = static_cast<const U8*>(pvData);
  vLog(static_cast<S32>(static_cast<U32>(pu8[0]) | (static_cast<U32>(pu8[1]) << 8) | (static_cast<U32>(pu8[2]) << 16) |
                        (static_cast<U32>(pu8[3]) << 24)));
  return 4;
}

int H_BUZZERDEV_nClose(int nFd) {
  std::lock_guard<std::mutex> g(s_Lock);
  if ((nFd != FD_BUZZER0 && nFd != FD_BUZZER) || !s_bOpen) {
    errno = EBADF;
    return -1;
  }
  s_bOpen = false;
  vLog(H_BUZZERDEV_STOP);
  return 0;
}

size_t H_BUZZERDEV_nGetLog(TONE_LOG_ENTRY* pEntries, size_t nMax) {
  std::lock_guard<std::mutex> g(s_Lock);
  const size_t nKept = s_nLogged < H_BUZZERDEV_LOG_SIZE ? s_nLogged : H_BUZZERDEV_LOG_SIZE;
  const size_t nOldest = s_nLogged - nKept;
  const size_t n = (pEntries == nullptr) ? 0 : (nKept < nMax ? nKept : nMax);
  for (size_t i = 0; i < n; ++i) pEntries[i] = s_aLog[(nOldest + i) % H_BUZZERDEV_LOG_SIZE];
  return nKept;
}

U32 H_BUZZERDEV_u32OpenCount() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_u32Opens;
}

void H_BUZZERDEV_vSetPresent(BOOLEAN bBuzzer0, BOOLEAN bBuzzer) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_bBuzzer0 = bBuzzer0 != FALSE;
  s_bBuzzer = bBuzzer != FALSE;
}

void H_BUZZERDEV_vResetLog() {
  std::lock_guard<std::mutex> g(s_Lock);
  s_nLogged = 0;
  s_u32Opens = 0;
  s_bBuzzer0 = true;
  s_bBuzzer = true;
}

// Test support: both nodes present, closed, an empty log.
void H_BUZZERDEV_vTestReset() {
  H_BUZZERDEV_vResetLog();
  std::lock_guard<std::mutex> g(s_Lock);
  s_bOpen = false;
}
TEST_RESET(TEST_RESET_PLATFORM + 6, H_BUZZERDEV_vTestReset);
