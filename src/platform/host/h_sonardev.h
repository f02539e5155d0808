// Host stand-in for the sonar signal coprocessor behind /dev/sonar0. It keeps
// the last transmit program written to it and a cursor on its sequences; each
// read runs the next sequence (the first after a new program), blocks for
// the listen time and answers with one sample block of the coprocessor's
// layout: 4 head bytes, the 31-byte sequence that ran (with the sample counts
// it produced), 3 x (noise + echo) samples of three interleaved channels, and
// three 16-bit little-endian analogue readings.
//
// Each receive channel the sequence enables hears one pulse of it: channel 0
// the lowest-frequency down pulse, channel 1 a side pulse (output 2) or else
// the highest-frequency down pulse, channel 2 the pulse on output 4. What it
// hears comes from the echo model (h_sonarecho) over the scene below: noise
// before the transmit, then ring-down, bottom, second return and fish, with
// the gain curve applied inversely. A channel without a pulse, a silent pulse
// (simulation) or a missing transducer gives noise only. On a flat-bottom
// scene every channel sees the same depth; otherwise the bottom follows the
// simulator's course, which advances with the listen time of each read (one
// count per 20 ms). Channels 1 and 2 see the course with its side offsets
// only when the scene's transducer has side elements; by default every
// element looks down, as on the transducer the unit selects by default.
// Everything is deterministic for a given seed. Tests drive it through the hooks below.
#pragma once

#include <cstddef>

#include "h_sonarecho.h"
#include "runtime/l_types.h"

[[nodiscard]] int H_SONARDEV_nOpen(const char* pcBoardPath, int nFlags);
int H_SONARDEV_nClose(int nFd);
// Keeps the program (at most 187 bytes are kept); the count written.
[[nodiscard]] long H_SONARDEV_nWrite(int nFd, const void* pvData, size_t nLength);
// One block, at most nLength bytes of it; -1 with errno set on a fault.
[[nodiscard]] long H_SONARDEV_nRead(int nFd, void* pvBuffer, size_t nLength);

// Hooks for tests.
// Absent: the device cannot be opened; ReadFails: reads fail with EIO;
// ShortRead: reads return 4 bytes; Truncated: reads return half the block.
enum class SONARDEV_FAULT { None, Absent, ReadFails, ShortRead, Truncated };
// The fault takes effect after u32AfterReads more reads have succeeded.
void H_SONARDEV_vSetFault(SONARDEV_FAULT eFault, U32 u32AfterReads = 0);
// Copies the last program written into pu8Out; its length (0 before any).
[[nodiscard]] size_t H_SONARDEV_nLastProgram(U8* pu8Out, size_t nOut);
// Listen time per sample in nanoseconds (26,000 by default; 0: answer at once).
// A program without samples takes a 20 ms idle cycle unless this is 0. A
// whole unit takes it at the first open from TOLVEX_SONAR_LISTEN_NS (1,000 to
// 26,000), so that a run can ping faster than real time.
void H_SONARDEV_vSetListenNanosPerSample(U32 u32Nanos);
// The three raw analogue readings sent at the end of every block.
void H_SONARDEV_vSetAnalogue(U16 u16Ad00, U16 u16Ad02, U16 u16Ad05);
// Byte count of the block the next read will deliver, had it room enough.
[[nodiscard]] size_t H_SONARDEV_nNextBlockSize();
// Blocks delivered since the last reset.
[[nodiscard]] U32 H_SONARDEV_u32BlocksRead();
// TRUE: a read of the same sequence answers with a copy of the block built
// last, so that a benchmark measures the reader and not the echo model.
void H_SONARDEV_vSetRepeatBlock(BOOLEAN bRepeat);
// Programs written since the last reset.
[[nodiscard]] U32 H_SONARDEV_u32ProgramsWritten();
// The water the transducer looks into (default: a connected transducer over
// the course, no fish).
void H_SONARDEV_vSetScene(const H_SONARECHO_SCENE& scene);
// Restarts the random noise from this seed.
void H_SONARDEV_vSetSeed(U32 u32Seed);
// Places the course at a count (1 to 7,200); the present count.
void H_SONARDEV_vSetCourseCount(U32 u32Count);
[[nodiscard]] U32 H_SONARDEV_u32CourseCount();
// The inverse gain applied to the gain-corrected echo; nullptr: the echo
// model's own curves.
typedef void (*H_SONARDEV_INVERSE_GAIN)(U32 u32FrequencyHertz, const U8* pu8Corrected, U8* pu8Raw, U32 u32Samples);
void H_SONARDEV_vSetInverseGain(H_SONARDEV_INVERSE_GAIN pfInverse);
// Everything above back to its start: no program, no fault, default scene,
// seed, course, listen time and readings.
void H_SONARDEV_vReset();
