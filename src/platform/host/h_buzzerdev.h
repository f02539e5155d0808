// Host stand-in for the buzzer device (/dev/buzzer0, or /dev/buzzer on older
// boards): a write of a 4-byte frequency starts the tone, closing the device
// ends it. Every start and stop goes into a tone log of (milliseconds,
// frequency or stop) that tests read; the log keeps the newest
// H_BUZZERDEV_LOG_SIZE entries, so a unit that clicks for days stays small.
// With TOLVEX_TONE_LOG set, every entry is also appended to that file as a
// line "milliseconds frequency" (-1 for a stop).
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

constexpr S32 H_BUZZERDEV_STOP = -1;  // the frequency a stop is logged with
constexpr size_t H_BUZZERDEV_LOG_SIZE = 4096;

typedef struct tag_TONE_LOG_ENTRY {
  U32 u32Millis;     // free-running millisecond time
  S32 s32Frequency;  // Hz, or H_BUZZERDEV_STOP
} TONE_LOG_ENTRY;

[[nodiscard]] int H_BUZZERDEV_nOpen(const char* pcBoardPath, int nFlags);
// Takes a 4-byte little-endian signed frequency; the count written.
[[nodiscard]] long H_BUZZERDEV_nWrite(int nFd, const void* pvData, size_t nLength);
int H_BUZZERDEV_nClose(int nFd);

// Test hooks: the entries kept (copied, oldest first, at most nMax; the count
// kept is returned), the number of opens, and which device nodes exist (both
// by default).
[[nodiscard]] size_t H_BUZZERDEV_nGetLog(TONE_LOG_ENTRY* pEntries, size_t nMax);
[[nodiscard]] U32 H_BUZZERDEV_u32OpenCount();
void H_BUZZERDEV_vSetPresent(BOOLEAN bBuzzer0, BOOLEAN bBuzzer);
// Empties the log and the open count and puts both nodes back.
void H_BUZZERDEV_vResetLog();

// Tests only: both nodes present, closed, an empty log.
void H_BUZZERDEV_vTestReset();
