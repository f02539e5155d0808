// Sonar coprocessor link: opens /dev/sonar0, keeps the one sample buffer that
// every sonar reader shares, writes transmit programs (silenced in simulation)
// and reads one sample block per ping, publishing the three analogue readings
// at the block's end. Callers: the ping task, the transducer detection and the
// factory test, never at the same time; the link has no lock.
#pragma once

#include "runtime/l_types.h"

constexpr U32 H_COPROC_BLOCK_SIZE = 165191;  // 4 + 31 + 3 x (50 + 55,000) + 6
constexpr U32 H_COPROC_FAILED = 0xFFFFFFFFu;

enum TXMODE : U8 { TXMODE_TIMER = 1, TXMODE_DMA = 2, TXMODE_NONE = 3 };
enum COPROC_DATA_DIRECTION { COPROC_INVALID = 0, SEND_TO_COPROC = 1, RECEIVE_FROM_COPROC = 2 };

// Transmit program layout, packed, byte offsets (multi-byte fields are
// little-endian). The 187-byte MULTI_TX is six 31-byte TX_SEQUENCEs and the
// number of sequences used; a TX_SEQUENCE starts with three 6-byte TX_PULSEs.
constexpr U32 MULTI_TX_SIZE = 187;
constexpr U32 TX_SEQUENCE_SIZE = 31;
constexpr U32 TX_PULSE_SIZE = 6;
constexpr U32 MULTI_TX_MAX_SEQUENCES = 6;
constexpr U32 MULTI_TX_NUMBER_OF_SEQUENCES = 186;
constexpr U32 TX_PULSE_TX_MODE = 3;
constexpr U32 TX_SEQUENCE_SAMPLES = 23;
constexpr U32 TX_SEQUENCE_NOISE_SAMPLES = 25;
static_assert(MULTI_TX_MAX_SEQUENCES * TX_SEQUENCE_SIZE + 1 == MULTI_TX_SIZE);

extern U8* gpu8NonCachedDataBlock;

void H_COPROC_vInitialize();
void H_COPROC_vSimulate(const BOOLEAN bSimulate);
// TRUE once the device is open (a failed open does not count).
[[nodiscard]] BOOLEAN H_COPROC_bCoprocessorReady();
// Sending: what the write returns. Receiving: the sample byte count (the read
// less the 6 trailing bytes) when more than 8 bytes arrived, else the count
// read. H_COPROC_FAILED for a closed device, a failed transfer or a bad
// direction; a failed or short transfer is logged and backed off.
U32 H_COPROC_u32Transfer(U8* pau8Data, const U32 u32TransferSize, const COPROC_DATA_DIRECTION eDirection);
// Publishes the three readings at the end of a block of u32Count bytes, at
// most every 500 ms and never with the no_adc option.
void H_COPROC_vSaveTransducerInfo(const U8* pau8Block, U32 u32Count);

// Millisecond clock of the analogue pacing; tests step it. nullptr: the
// free-running millisecond timer.
void H_COPROC_vSetClock(U32 (*pfMillis)());
// Longest back-off after a failed transfer, in milliseconds (tests shorten it).
void H_COPROC_vSetMaxBackoff(U32 u32Millis);

// Writes the analogue readings (already scaled) to AD00, AD02 and AD05.
void H_COPROC_vPublishAnalogue(U32 u32Ad00, U32 u32Ad02, U32 u32Ad05);

// Tests only: the link closed and back to its start state.
void H_COPROC_vTestReset();
