// Host stand-in for the sonar signal coprocessor behind /dev/sonar0. It keeps
// the last transmit program written to it and answers each read, after the
// listen time, with one sample block of the coprocessor's layout: 4 head
// bytes, the 31-byte transmit sequence that ran, 3 x (noise + echo) samples of
// three interleaved channels, and three 16-bit little-endian analogue readings.
// The samples are noise for now. Sequences of a program run in turn, one per
// read. Tests drive its faults and readings through the hooks below.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

[[nodiscard]] int H_SONARDEV_nOpen(const char* pcBoardPath, int nFlags);
int H_SONARDEV_nClose(int nFd);
// Keeps the program (at most 187 bytes are kept); the count written.
[[nodiscard]] long H_SONARDEV_nWrite(int nFd, const void* pvData, size_t nLength);
// One block, at most nLength bytes of it; -1 with errno set on a fault.
[[nodiscard]] long H_SONARDEV_nRead(int nFd, void* pvBuffer, size_t nLength);

// Hooks for tests.
enum class SONARDEV_FAULT { None, Absent, ReadFails, ShortRead };
void H_SONARDEV_vSetFault(SONARDEV_FAULT eFault);
// Copies the last program written into pu8Out; its length (0 before any).
[[nodiscard]] size_t H_SONARDEV_nLastProgram(U8* pu8Out, size_t nOut);
// Listen time per echo sample in nanoseconds (0: answer at once).
void H_SONARDEV_vSetListenNanosPerSample(U32 u32Nanos);
// The three raw analogue readings sent at the end of every block.
void H_SONARDEV_vSetAnalogue(U16 u16Ad00, U16 u16Ad02, U16 u16Ad05);
// Byte count of the block the next read will deliver, had it room enough.
[[nodiscard]] size_t H_SONARDEV_nNextBlockSize();

// Tests only: the device as at process start (no program, no fault).
void H_SONARDEV_vTestReset();
