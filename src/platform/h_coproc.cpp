// Coprocessor link. A transfer that fails (an error, all ones, or fewer bytes
// than a block's analogue tail) is "no block": it is never taken apart here,
// it is logged once per run of failures and the caller is slowed by a growing
// back-off so that a ping loop on a dead device does not spin.
#include "h_coproc.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "dd_board.h"
#include "host/h_sonardev.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"
#include "runtime/l_testreset.h"

U8* gpu8NonCachedDataBlock = nullptr;

namespace {

constexpr U32 NOT_OPENED = 0;
constexpr U32 OPEN_FAILED = 0xFFFFFFFFu;
constexpr U32 ANALOGUE_PERIOD_MS = 500;
constexpr U32 ANALOGUE_SHIFT = 6;
constexpr U32 MIN_BLOCK = 8;  // a block is more than its 6-byte analogue tail and a little
constexpr U32 FIRST_BACKOFF_MS = 10;

U32 s_u32SonarFileHandle = NOT_OPENED;
BOOLEAN s_bSimulate = FALSE;
U32 u32LastTime = 0;
U32 (*s_pfMillis)() = nullptr;
U32 s_u32Backoff = 0;  // 0: the last transfer succeeded
U32 s_u32MaxBackoff = 1000;

U32 u32Now() { return s_pfMillis != nullptr ? s_pfMillis() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

bool bOpen() { return s_u32SonarFileHandle != NOT_OPENED && s_u32SonarFileHandle != OPEN_FAILED; }

U32 u32NoBlock(const char* pcWhat, long lResult) {
  if (s_u32Backoff == 0) {
    log_me("coprocessor %s failed (%ld, errno %d): no block", pcWhat, lResult, lResult < 0 ? errno : 0);
    s_u32Backoff = FIRST_BACKOFF_MS;
  } else {
    s_u32Backoff = s_u32Backoff * 2 > s_u32MaxBackoff ? s_u32MaxBackoff : s_u32Backoff * 2;
  }
  L_CLOCK_Sleep(s_u32Backoff < s_u32MaxBackoff ? s_u32Backoff : s_u32MaxBackoff);
  return lResult < 0 ? H_COPROC_FAILED : static_cast<U32>(lResult);
}

U32 u32Le16(const U8* pu8) { return static_cast<U32>(pu8[0]) | (static_cast<U32>(pu8[1]) << 8); }

// Simulation: the coprocessor runs the program without transmitting.
void vSilence(U8* pau8Program, U32 u32Size) {
  if (u32Size < MULTI_TX_SIZE) return;
  U32 u32Sequences = pau8Program[MULTI_TX_NUMBER_OF_SEQUENCES];
  if (u32Sequences > MULTI_TX_MAX_SEQUENCES) u32Sequences = MULTI_TX_MAX_SEQUENCES;
  for (U32 s = 0; s < u32Sequences; ++s)
    for (U32 p = 0; p < 3; ++p) pau8Program[s * TX_SEQUENCE_SIZE + p * TX_PULSE_SIZE + TX_PULSE_TX_MODE] = TXMODE_NONE;
}

}  // namespace

void H_COPROC_vInitialize() {
  if (gpu8NonCachedDataBlock == nullptr)
    gpu8NonCachedDataBlock = reinterpret_cast<U8*>(H_MMU_pu32AllocateNonCachedArea(H_COPROC_BLOCK_SIZE));
  // A failed open is tried again at the next initialisation.
  if (!bOpen()) {
    const int nFd = H_SONARDEV_nOpen("/dev/sonar0", O_RDWR);
    s_u32SonarFileHandle = nFd < 0 ? OPEN_FAILED : static_cast<U32>(nFd);
  }
  log_me("data block ptr = %lx and file handle = %x", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(gpu8NonCachedDataBlock)),
         s_u32SonarFileHandle);
}

void H_COPROC_vSimulate(const BOOLEAN bSimulate) { s_bSimulate = bSimulate; }

BOOLEAN H_COPROC_bCoprocessorReady() { return bOpen() ? TRUE : FALSE; }

U32 H_COPROC_u32Transfer(U8* pau8Data, const U32 u32TransferSize, const COPROC_DATA_DIRECTION eDirection) {
  if (!bOpen() || pau8Data == nullptr) return H_COPROC_FAILED;
  const int nFd = static_cast<int>(s_u32SonarFileHandle);
  if (eDirection == SEND_TO_COPROC) {
    if (s_bSimulate) vSilence(pau8Data, u32TransferSize);
    long l;
    do {
      l = H_SONARDEV_nWrite(nFd, pau8Data, u32TransferSize);
    } while (l < 0 && errno == EINTR);
    if (l < 0) return u32NoBlock("write", l);
    return static_cast<U32>(l);
  }
  if (eDirection != RECEIVE_FROM_COPROC) return H_COPROC_FAILED;
  long l;
  do {
    l = H_SONARDEV_nRead(nFd, pau8Data, u32TransferSize);
  } while (l < 0 && errno == EINTR);
  if (l < 0 || static_cast<U32>(l) <= MIN_BLOCK) return u32NoBlock("read", l);
  s_u32Backoff = 0;
  const U32 u32Count = static_cast<U32>(l);
  H_COPROC_vSaveTransducerInfo(pau8Data, u32Count);
  return u32Count - 6;
}

void H_COPROC_vSaveTransducerInfo(const U8* pau8Block, U32 u32Count) {
  const U32 u32Time = u32Now();
  if (opt_noadc || pau8Block == nullptr || u32Count <= MIN_BLOCK) return;
  if (u32Time - u32LastTime < ANALOGUE_PERIOD_MS) return;
  H_COPROC_vPublishAnalogue(u32Le16(pau8Block + u32Count - 6) << ANALOGUE_SHIFT,
                            u32Le16(pau8Block + u32Count - 4) << ANALOGUE_SHIFT,
                            u32Le16(pau8Block + u32Count - 2) << ANALOGUE_SHIFT);
  u32LastTime = u32Time;
}

void H_COPROC_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

void H_COPROC_vSetMaxBackoff(U32 u32Millis) { s_u32MaxBackoff = u32Millis; }

// Test support: the link closed and back to its start state.
void H_COPROC_vTestReset() {
  if (bOpen()) (void)H_SONARDEV_nClose(static_cast<int>(s_u32SonarFileHandle));
  s_u32SonarFileHandle = NOT_OPENED;
  s_bSimulate = FALSE;
  u32LastTime = 0;
  s_pfMillis = nullptr;
  s_u32Backoff = 0;
  s_u32MaxBackoff = 1000;
}
TEST_RESET(TEST_RESET_PLATFORM + 3, H_COPROC_vTestReset);
