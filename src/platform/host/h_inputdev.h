// Host stand-in for the key input event device (/dev/input/event0): a queue of
// Linux input event records that the SDL window, tests and tools feed. The key
// driver's reader thread opens it and reads records of this machine's
// sizeof(struct input_event), exactly as from the kernel device.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/l_types.h"

// Opens the device named by the board path; -1 with errno set when the path is
// not the input device or the device was made absent.
[[nodiscard]] int H_INPUTDEV_nOpen(const char* pcBoardPath, int nFlags);
// Blocks until a record is queued and copies it (at most nLength bytes; a
// record is sizeof(struct input_event)); 0 at end of file (device removed).
[[nodiscard]] long H_INPUTDEV_nRead(int nFd, void* pvBuffer, size_t nLength);
int H_INPUTDEV_nClose(int nFd);

// Queues one record (time stamp now).
void H_INPUTDEV_vPush(U16 u16Type, U16 u16Code, S32 s32Value);
// Queues raw bytes as they would arrive from the device (tests of odd reads).
void H_INPUTDEV_vPushRaw(const void* pvBytes, size_t nLength);
// TRUE once the queue is empty and a reader waits for more, within u32Millis:
// every record queued before has been taken and handled by the reader.
[[nodiscard]] BOOLEAN H_INPUTDEV_bWaitReaderIdle(U32 u32Millis);
// Set-up from the environment, done at the first open: TOLVEX_KEY_SCRIPT names
// a file of lines "<ms> <code> <value>" (a key record queued that many real
// milliseconds after the open, or after the system started running for the
// lines below a line "@started"; '#' starts a comment), so a whole process can
// be driven from outside however slowly it starts; TOLVEX_KEY_CLOCK_SCALE=N makes the key timing clock
// (repeats and press-and-hold gestures) run N times faster.
void H_INPUTDEV_vSetupFromEnvironment();

// One line of a key script: a key record queued u32Millis after the open.
struct H_INPUTDEV_SCRIPT_LINE {
  U32 u32Millis;
  U16 u16Code;
  S32 s32Value;
  bool bAfterStart = false;  // u32Millis counts from the system's start
  bool operator==(const H_INPUTDEV_SCRIPT_LINE&) const = default;
};
// Reads a key script file: lines "<ms> <code> <value>" (decimal; ms a 32-bit
// and code a 16-bit unsigned number, value a signed 32-bit number; text after
// the three numbers is ignored), '#' at the start of a line makes it a
// comment, and the lines below a line beginning "@started" count from the
// system's start. Other lines are skipped whole. FALSE when the file cannot
// be opened.
[[nodiscard]] BOOLEAN H_INPUTDEV_bReadKeyScript(const char* pcPath, std::vector<H_INPUTDEV_SCRIPT_LINE>* pLines);

// The start-up task's note that the system runs (run system sent): script
// lines below "@started" count from the first call.
void H_INPUTDEV_vSystemStarted();

// Test hooks: make the device absent (opens fail) or remove it (reads end).
void H_INPUTDEV_vSetAbsent(BOOLEAN bAbsent);
void H_INPUTDEV_vRemove();

// Tests only: an empty queue on a present device (call once its reader ended).
void H_INPUTDEV_vTestReset();
