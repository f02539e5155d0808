// XMODEM-CRC transfers over a serial channel's queues: one sending and one
// receiving operation that run in the caller's task, moving bytes through the
// channel task's transmit and receive queues. The data is produced or
// consumed block by block by callbacks, so only the caller's block buffer is
// in memory. The sender sends 1024-byte blocks (STX) only and waits for "C";
// the receiver asks with "C" and takes 128-byte (SOH) and 1024-byte blocks.
//
// One transfer at a time: both operations hold RES_XMODEM (mutex 7) from
// start to end, a second caller waits. The caller owns the channel and its
// rate; nothing is claimed or configured here.
//
// A block on the line: header (SOH 128 data bytes, STX 1024), block number
// (from 1, modulo 256), its ones' complement, the data, the CRC-16 of the data
// (polynomial 0x1021, initial 0, "123456789" gives 0x31C3), high byte first.
#pragma once

#include "runtime/l_types.h"

constexpr U8 XMODEM_BYTE_SOH = 0x01;
constexpr U8 XMODEM_BYTE_STX = 0x02;
constexpr U8 XMODEM_BYTE_EOT = 0x04;
constexpr U8 XMODEM_BYTE_ACK = 0x06;
constexpr U8 XMODEM_BYTE_NAK = 0x15;
constexpr U8 XMODEM_BYTE_CAN = 0x18;
constexpr U8 XMODEM_BYTE_CRC = 0x43;  // "C"
constexpr U8 XMODEM_BYTE_PAD = 0x1A;
constexpr U32 XMODEM_SHORT_BLOCK = 128;
constexpr U32 XMODEM_LONG_BLOCK = 1024;

// Results of the byte helpers.
enum XMODEM_STAT : U32 {
  XMODEM_ABORT = 1,
  XMODEM_RETRY = 2,
  XMODEM_TIMEOUT = 3,
  XMODEM_STX = 4,
  XMODEM_SOH = 5,
  XMODEM_EOT = 6,
  XMODEM_CRC_ERROR = 7,
  XMODEM_OVERFLOW = 8,
  XMODEM_OK = 9,
};

// Fills the buffer with up to 1024 bytes and returns their number; 0 ends
// the data.
typedef U32 (*XMODEM_BLOCK_SOURCE)(char* pu8Buffer, const void* pParam);
// Takes one accepted block (128 or 1024 bytes); called once more with 0 and
// null when the transfer ends, whether it succeeded or not.
typedef void (*XMODEM_BLOCK_SINK)(U32 u32Count, const char* pu8Buffer, const void* pParam);

// Sends the source's blocks (pcBuffer, 1024 bytes, is where they are made)
// or, without a source, s32SizeOfBufferBytes bytes of pcBuffer in 1024-byte
// blocks, the last padded with 0x1A. TRUE when the receiver acknowledged the
// end of the transfer.
[[nodiscard]] BOOLEAN U_XMODEM_bTransmit(U8 u8Port, char* pcBuffer, S32 s32SizeOfBufferBytes,
                                         XMODEM_BLOCK_SOURCE pfnBlock, void* pParam);
// Receives into pcBuffer (*ps32SizeOfBufferBytes bytes): with a sink each
// accepted block is handed over and the buffer reused, without one the
// blocks are stored one after the other. On return *ps32SizeOfBufferBytes is
// the bytes stored (no sink) or the size of the last accepted block (sink).
// TRUE only when the sender ended the transfer with EOT and confirmed it; a
// transfer either side cancels is a failure.
[[nodiscard]] BOOLEAN U_XMODEM_bReceive(U8 u8Port, char* pcBuffer, S32* ps32SizeOfBufferBytes,
                                        XMODEM_BLOCK_SINK pfnBlock, void* pParam);

// Byte helpers on the channel of the transfer under way (channel 0 outside
// a transfer). Waits are in milliseconds.
[[nodiscard]] XMODEM_STAT U_XMODEM_eReceiveCharacter(U8* pu8Byte, TICKS tWaitMs);
[[nodiscard]] XMODEM_STAT U_XMODEM_eTransmitCharacter(U8 u8Byte, TICKS tWaitMs);
// Up to ten tries of 1 s each for the expected byte: XMODEM_OK, XMODEM_ABORT
// on CAN, XMODEM_RETRY when every try saw another byte or nothing.
[[nodiscard]] XMODEM_STAT U_XMODEM_eFetchAndCompareCharacter(U8 u8Expected);
// Eight CAN, each waiting up to 1 s for room.
void U_XMODEM_vAbortReceive();

// The block CRC: the shared shift-in CRC-16 completed by two zero bytes.
[[nodiscard]] U16 U_XMODEM_u16Crc(const U8* pu8Data, U32 u32Count);

// Tests: every time limit of the waits to come scaled by u32PerMille / 1000
// (1000 restores the real limits): shorter ones show time-outs without long
// waits, longer ones let a loaded test machine hold a thread up.
void U_XMODEM_vTestScaleTimes(U32 u32PerMille);
