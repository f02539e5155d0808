// Taking a received sample block apart. A block read from the coprocessor is
// 4 head bytes, the 31-byte transmit sequence that produced it, then the
// noise and echo samples of three receive channels interleaved byte by byte
// (byte 35 + 3k + c is sample k of channel c), then three 16-bit analogue
// readings. The ping task and the transducer detection take each block apart
// in the one transfer area before the next transfer.
#pragma once

#include "sonar/s_coproc.h"

constexpr U32 BLOCK_SEQUENCE_OFFSET = 4;
constexpr U32 BLOCK_SAMPLES_OFFSET = BLOCK_SEQUENCE_OFFSET + TX_SEQUENCE_SIZE;
constexpr U32 BLOCK_CHANNELS = 3;

// Decodes the echoed sequence and points at the first sample; TRUE always.
BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(const U8* pau8ReceivedCoprocData, TX_SEQUENCE* pTxSequence,
                                         const U8** ppau8StartOfData);
// Copies channel u8Channel's first u16NoiseSamples noise samples into
// pau8Noise and its u16RxSamples echo samples (which follow all noise samples)
// into pau8SonarData; a null buffer or a zero count skips that part.
void S_DEMULTIPLEX_vGetExtractRxData(const U8* pau8StartOfData, U8 u8Channel, U16 u16NoiseSamples, U16 u16RxSamples,
                                     U8* pau8Noise, U8* pau8SonarData);

// All channels in one pass over the block, for pings that take every
// channel: channel c's noise into apau8Noise[c] and its echo samples into
// apau8SonarData[c]; a null buffer skips that part of that channel.
void S_DEMULTIPLEX_vGetExtractRxDataAllChannels(const U8* pau8StartOfData, U16 u16NoiseSamples, U16 u16RxSamples,
                                                U8* const apau8Noise[BLOCK_CHANNELS],
                                                U8* const apau8SonarData[BLOCK_CHANNELS]);

// TRUE when a transfer's result (the bytes read less the analogue tail) is a
// whole block: not a failure, and long enough for the samples its echoed
// sequence announces. Anything else is no block and must not be taken apart.
[[nodiscard]] BOOLEAN S_DEMULTIPLEX_bBlockComplete(const U8* pau8ReceivedCoprocData, U32 u32TransferResult);
