// Sonar simulator. While the coprocessor is not to transmit, the ping
// routines fill each descriptor the coprocessor would have filled from a
// recording of real pings in internal flash instead, one ping after the
// other, starting over when the recording ends; the module also keeps a
// simulated course with a bottom depth that changes with time. Only the ping
// task calls it: its files, buffers, replay position and course clock are
// module statics without a lock.
//
// The recording is a file pair under the base folder:
//   SONARSIM/PKREV2.IDX  one 4-byte big-endian offset per record, in replay order
//   SONARSIM/PKREV2.SON  the records, each a 23-byte big-endian header and N samples:
//     offset size field
//     0      1    beam, 0 to 3
//     1      4    transmit frequency, Hz
//     5      4    longitude, signed
//     9      4    latitude, signed
//     13     1    transmit cycles
//     14     1    transmit power
//     15     4    number of samples N, at most 55,000
//     19     4    sample period, us
//     23     N    raw 8-bit samples
// e.g. a 200 kHz ping of beam 1, 8 cycles, 1,052 samples 26 us apart:
//   01 00 03 0D 40 00 00 00 00 00 00 00 00 08 01 00 00 04 1C 00 00 00 1A ...
#pragma once

#include "sonar/s_sonar_types.h"

constexpr const char* SYNTHSIM_FOLDER = "SONARSIM";
constexpr const char* SYNTHSIM_DATA_FILE = "PKREV2.SON";
constexpr const char* SYNTHSIM_INDEX_FILE = "PKREV2.IDX";
constexpr U32 SYNTHSIM_RECORD_HEADER_SIZE = 23;
constexpr U32 SYNTHSIM_INDEX_ENTRY_SIZE = 4;
// What S_SYNTHSIM_fSynthesizeReturn returns for a descriptor it did not fill.
constexpr float SYNTHSIM_NOT_FILLED = -1.0f;
// Records tried per ping before the ping is given up.
constexpr U32 SYNTHSIM_MAX_RECORD_ATTEMPTS = 16;
constexpr U32 SYNTHSIM_COURSE_COUNTS = 7200;

struct SYNTHSIM_RECORD_HEADER {
  U8 u8Beam;
  U32 u32TransmitFrequencyHertz;
  S32 s32LongitudeMM;
  S32 s32LatitudeMM;
  U8 u8TransmitCycles;
  U8 u8TransmitPower;
  U32 u32NumberOfSamples;
  U32 u32SamplePeriodMicroSeconds;
};

// The header codec; the simulator file generator writes records with it too.
void S_SYNTHSIM_vEncodeRecordHeader(const SYNTHSIM_RECORD_HEADER& header, U8 (&au8Out)[SYNTHSIM_RECORD_HEADER_SIZE]);
void S_SYNTHSIM_vDecodeRecordHeader(const U8 (&au8In)[SYNTHSIM_RECORD_HEADER_SIZE], SYNTHSIM_RECORD_HEADER* pHeader);

// With a descriptor: fills it with the next recorded ping and returns 0.0, or
// returns SYNTHSIM_NOT_FILLED with Beam BEAM_NONE when no ping could be read
// (the caller returns the descriptor to the pool). With a null pointer:
// advances the course clock and returns the course's bottom depth for beam 1.
float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing);
// The replay alone: TRUE when the descriptor now holds the next recorded
// ping. A record that cannot be read, or with a beam above 3 or more than
// 55,000 samples, is skipped.
[[nodiscard]] BOOLEAN S_SYNTHSIM_bReplayPing(PING_DESCRIPTOR* pPing);
// Bottom depth of the course at a count (0 to 7,200) for a beam (2 and 3 with
// the side offsets), and its hardness and slope where asked for.
[[nodiscard]] float S_SYNTHSIM_fCourseDepth(U32 u32Count, BEAM Beam, U8* pu8Hardness, float* pfSlope);
[[nodiscard]] U32 S_SYNTHSIM_u32CourseCount();

// Millisecond clock of the course; nullptr: the free-running timer. For tests.
void S_SYNTHSIM_vSetClock(U32 (*pfMillis)());
// Closes the recording and starts the replay and the course over. For tests.
void S_SYNTHSIM_vRestart();
