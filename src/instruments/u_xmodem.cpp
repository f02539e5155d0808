// XMODEM-CRC sender and receiver. Both run in the caller's thread under
// RES_XMODEM and wait with blocking queue reads and writes bounded by the
// protocol's limits; a wait longer than a slice is cut into slices so that a
// task asked to end leaves between them (its guards release the mutex).
//
// Departures from the published protocol, kept for the PC programs that talk
// to the unit: the sender offers no checksum mode and, after a block, counts
// a NAK as one of its ten tries for the ACK instead of resending at once. The
// receiver confirms the end by answering the first EOT with NAK and wants a
// second EOT; a block sent again after a lost ACK is acknowledged and
// dropped.
#include "instruments/u_xmodem.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_task.h"
#include "runtime/u_crc16.h"

namespace {

constexpr U32 PORTS = 4;
constexpr U32 TRIES = 10;             // per expected byte, per block, per final EOT
constexpr U32 MAX_BLOCK_ERRORS = 10;  // the receiver gives up above this
constexpr U32 ABORT_CANS = 8;
constexpr TICKS BYTE_MS = 1000;
constexpr TICKS HEADER_MS = 5000;
constexpr TICKS START_MS = 120000;
constexpr TICKS RETRY_PAUSE_MS = 100;
constexpr TICKS SLICE_MS = 100;  // longest wait without looking for the task's end

struct QUEUE_PAIR {
  QUEUE tx;
  QUEUE rx;
};
constexpr QUEUE_PAIR s_queues[PORTS] = {
    {Q_TRANSMIT_UART0, Q_RECEIVE_UART0},
    {Q_TRANSMIT_UART1, Q_RECEIVE_UART1},
    {Q_TRANSMIT_UART2, Q_RECEIVE_UART2},
    {Q_TRANSMIT_UART3, Q_RECEIVE_UART3},
};

// The transfer under way; written only under RES_XMODEM.
U8 s_u8Port = 0;
char* s_pu8Buffer = nullptr;
S32 s_s32BytesRemainingInBuffer = 0;
XMODEM_BLOCK_SOURCE s_pfnTransmitBlock = nullptr;
XMODEM_BLOCK_SINK s_pfnReceiveBlock = nullptr;
void* s_pParam = nullptr;

std::atomic<U32> s_u32TimePerMille{1000};

TICKS tLimit(TICKS t) {
  return static_cast<TICKS>(static_cast<U64>(t) * s_u32TimePerMille.load(std::memory_order_relaxed) / 1000);
}

class XMODEM_LOCK : public L_MUTEX_GUARD {
 public:
  XMODEM_LOCK() : L_MUTEX_GUARD(RES_XMODEM) {}
};

void vBegin(U8 u8Port, char* pcBuffer, S32 s32Size, XMODEM_BLOCK_SOURCE pfnSource, XMODEM_BLOCK_SINK pfnSink,
            void* pParam) {
  s_u8Port = u8Port;
  s_pu8Buffer = pcBuffer;
  s_s32BytesRemainingInBuffer = s32Size;
  s_pfnTransmitBlock = pfnSource;
  s_pfnReceiveBlock = pfnSink;
  s_pParam = pParam;
}

// Empties the receive queue; TRUE when a CAN was among the bytes dropped.
BOOLEAN bPurgeSawCancel() {
  BOOLEAN bCancel = FALSE;
  U16 u16 = 0;
  while (L_QUEUE_Get(s_queues[s_u8Port].rx, &u16) == lsSUCCESS) {
    if ((u16 & 0xFF) == XMODEM_BYTE_CAN) bCancel = TRUE;
  }
  return bCancel;
}

void vPause(TICKS t) {
  L_TASK_vExitIfTerminated();
  L_CLOCK_Sleep(tLimit(t));
}

U16 u16CrcAdd(U16 u16Crc, const U8* pu8, U32 n) {
  for (U32 i = 0; i < n; ++i) u16Crc = U_CRC16_u16CrcByte(pu8[i], u16Crc);
  return u16Crc;
}
U16 u16CrcEnd(U16 u16Crc) { return U_CRC16_u16CrcByte(0, U_CRC16_u16CrcByte(0, u16Crc)); }

// ---- sending ----

// Waits for the receiver's "C", each wait up to 120 s; other bytes are
// passed over.
BOOLEAN bWaitForCrcRequest() {
  U8 b = 0;
  for (;;) {
    if (U_XMODEM_eReceiveCharacter(&b, tLimit(START_MS)) != XMODEM_OK) return FALSE;
    if (b == XMODEM_BYTE_CRC) return TRUE;
  }
}

// One 1024-byte block: header, data, padding and CRC; FALSE when a byte found
// no room in time.
BOOLEAN bSendFrame(U8 u8Block, const U8* pu8Data, U32 u32Count, U16 u16Crc) {
  const U8 au8Head[] = {XMODEM_BYTE_STX, u8Block, static_cast<U8>(~u8Block)};
  for (U8 b : au8Head) {
    if (U_XMODEM_eTransmitCharacter(b, tLimit(BYTE_MS)) != XMODEM_OK) return FALSE;
  }
  for (U32 i = 0; i < XMODEM_LONG_BLOCK; ++i) {
    const U8 b = i < u32Count ? pu8Data[i] : XMODEM_BYTE_PAD;
    if (U_XMODEM_eTransmitCharacter(b, tLimit(BYTE_MS)) != XMODEM_OK) return FALSE;
  }
  return (U_XMODEM_eTransmitCharacter(static_cast<U8>(u16Crc >> 8), tLimit(BYTE_MS)) == XMODEM_OK &&
          U_XMODEM_eTransmitCharacter(static_cast<U8>(u16Crc), tLimit(BYTE_MS)) == XMODEM_OK)
             ? TRUE
             : FALSE;
}

// Up to ten attempts until the block is acknowledged; FALSE on a cancel or
// after the tenth failed attempt.
BOOLEAN bSendBlock(U8 u8Block, const U8* pu8Data, U32 u32Count) {
  U16 u16Crc = u16CrcAdd(0, pu8Data, u32Count);
  for (U32 i = u32Count; i < XMODEM_LONG_BLOCK; ++i) u16Crc = U_CRC16_u16CrcByte(XMODEM_BYTE_PAD, u16Crc);
  u16Crc = u16CrcEnd(u16Crc);
  for (U32 u32Attempt = 0; u32Attempt < TRIES; ++u32Attempt) {
    if (bPurgeSawCancel()) return FALSE;
    if (bSendFrame(u8Block, pu8Data, u32Count, u16Crc)) {
      const XMODEM_STAT e = U_XMODEM_eFetchAndCompareCharacter(XMODEM_BYTE_ACK);
      if (e == XMODEM_OK) return TRUE;
      if (e == XMODEM_ABORT) return FALSE;
    }
    vPause(RETRY_PAUSE_MS);
  }
  return FALSE;
}

// EOT; a NAK for it is answered with a second EOT, which must be acknowledged.
BOOLEAN bSendEnd() {
  if (bPurgeSawCancel()) return FALSE;
  if (U_XMODEM_eTransmitCharacter(XMODEM_BYTE_EOT, tLimit(BYTE_MS)) != XMODEM_OK) return FALSE;
  U8 b = 0;
  if (U_XMODEM_eReceiveCharacter(&b, tLimit(BYTE_MS)) != XMODEM_OK) return FALSE;
  if (b == XMODEM_BYTE_ACK) return TRUE;
  if (b != XMODEM_BYTE_NAK || bPurgeSawCancel()) return FALSE;
  if (U_XMODEM_eTransmitCharacter(XMODEM_BYTE_EOT, tLimit(BYTE_MS)) != XMODEM_OK) return FALSE;
  return U_XMODEM_eFetchAndCompareCharacter(XMODEM_BYTE_ACK) == XMODEM_OK ? TRUE : FALSE;
}

// ---- receiving ----

void vSend(U8 b) { (void)U_XMODEM_eTransmitCharacter(b, tLimit(BYTE_MS)); }

// What a block turned out to be.
enum class BLOCK : U8 { GOOD, REPEAT, BAD, SILENT, NO_ROOM };

struct RECEIVER {
  U32 u32Size;       // the buffer's size
  U32 u32Stored;     // bytes stored without a sink
  U32 u32LastBlock;  // size of the last accepted block
  U8 u8Expected;     // number of the next new block
  BOOLEAN bAccepted; // a block was accepted, so a repeat can be recognised
};

// Reads the rest of a block whose header byte gave its size: number,
// complement, data and CRC. Data of the expected block goes to the buffer;
// any other is only checked.
BLOCK eReadBlock(RECEIVER* pR, U32 u32BlockSize) {
  U8 u8Number = 0, u8Complement = 0;
  if (U_XMODEM_eReceiveCharacter(&u8Number, tLimit(BYTE_MS)) != XMODEM_OK) return BLOCK::SILENT;
  if (U_XMODEM_eReceiveCharacter(&u8Complement, tLimit(BYTE_MS)) != XMODEM_OK) return BLOCK::SILENT;
  const bool bHeader = u8Complement == static_cast<U8>(~u8Number);
  const bool bNew = bHeader && u8Number == pR->u8Expected;
  const bool bRepeat = bHeader && pR->bAccepted && u8Number == static_cast<U8>(pR->u8Expected - 1);
  U8* pu8Dest = nullptr;
  if (bNew) {
    const U32 u32Room = s_pfnReceiveBlock != nullptr ? pR->u32Size : pR->u32Size - pR->u32Stored;
    if (u32Room < u32BlockSize) return BLOCK::NO_ROOM;
    pu8Dest = reinterpret_cast<U8*>(s_pu8Buffer) + (s_pfnReceiveBlock != nullptr ? 0 : pR->u32Stored);
  }
  U16 u16Crc = 0;
  for (U32 i = 0; i < u32BlockSize; ++i) {
    U8 b = 0;
    if (U_XMODEM_eReceiveCharacter(&b, tLimit(BYTE_MS)) != XMODEM_OK) return BLOCK::SILENT;
    u16Crc = U_CRC16_u16CrcByte(b, u16Crc);
    if (pu8Dest != nullptr) pu8Dest[i] = b;
  }
  U8 u8High = 0, u8Low = 0;
  if (U_XMODEM_eReceiveCharacter(&u8High, tLimit(BYTE_MS)) != XMODEM_OK) return BLOCK::SILENT;
  if (U_XMODEM_eReceiveCharacter(&u8Low, tLimit(BYTE_MS)) != XMODEM_OK) return BLOCK::SILENT;
  if (u16CrcEnd(u16Crc) != static_cast<U16>((u8High << 8) | u8Low)) return BLOCK::BAD;
  return bNew ? BLOCK::GOOD : bRepeat ? BLOCK::REPEAT : BLOCK::BAD;
}

void vAccept(RECEIVER* pR, U32 u32BlockSize) {
  if (s_pfnReceiveBlock != nullptr) {
    s_pfnReceiveBlock(u32BlockSize, s_pu8Buffer, s_pParam);
  } else {
    pR->u32Stored += u32BlockSize;
  }
  pR->u32LastBlock = u32BlockSize;
  pR->u8Expected = static_cast<U8>(pR->u8Expected + 1);
  pR->bAccepted = TRUE;
}

// The sender's EOT was answered with NAK: it must send EOT again within ten
// tries of 1 s. XMODEM_OK then, after the ACK; XMODEM_ABORT on a cancel.
XMODEM_STAT eConfirmEnd() {
  vSend(XMODEM_BYTE_NAK);
  for (U32 i = 0; i < TRIES; ++i) {
    U8 b = 0;
    if (U_XMODEM_eReceiveCharacter(&b, tLimit(BYTE_MS)) != XMODEM_OK) continue;
    if (b == XMODEM_BYTE_EOT) {
      vSend(XMODEM_BYTE_ACK);
      return XMODEM_OK;
    }
    if (b == XMODEM_BYTE_CAN) return XMODEM_ABORT;
  }
  return XMODEM_RETRY;
}

// The header of the next block: XMODEM_SOH or XMODEM_STX with its size,
// XMODEM_EOT once the end is confirmed; XMODEM_ABORT or XMODEM_TIMEOUT end
// the transfer as failed. Other bytes are passed over.
XMODEM_STAT eNextHeader(U32* pu32BlockSize) {
  for (;;) {
    U8 b = 0;
    if (U_XMODEM_eReceiveCharacter(&b, tLimit(HEADER_MS)) != XMODEM_OK) return XMODEM_TIMEOUT;
    switch (b) {
      case XMODEM_BYTE_SOH:
        *pu32BlockSize = XMODEM_SHORT_BLOCK;
        return XMODEM_SOH;
      case XMODEM_BYTE_STX:
        *pu32BlockSize = XMODEM_LONG_BLOCK;
        return XMODEM_STX;
      case XMODEM_BYTE_EOT:
        return eConfirmEnd() == XMODEM_OK ? XMODEM_EOT : XMODEM_ABORT;
      case XMODEM_BYTE_CAN:
        if (U_XMODEM_eReceiveCharacter(&b, tLimit(HEADER_MS)) != XMODEM_OK || b == XMODEM_BYTE_CAN) {
          return XMODEM_ABORT;
        }
        break;
      default:
        break;
    }
  }
}

// Blocks until the end; the first header is already read.
BOOLEAN bReceiveBlocks(RECEIVER* pR, U32 u32BlockSize) {
  U32 u32Errors = 0;
  for (;;) {
    switch (eReadBlock(pR, u32BlockSize)) {
      case BLOCK::GOOD:
        // Acknowledged first: the sender's next block is under way while
        // this one is handed on.
        vSend(XMODEM_BYTE_ACK);
        vAccept(pR, u32BlockSize);
        u32Errors = 0;
        break;
      case BLOCK::REPEAT:
        vSend(XMODEM_BYTE_ACK);
        break;
      case BLOCK::NO_ROOM:
        U_XMODEM_vAbortReceive();
        return FALSE;
      case BLOCK::BAD:
      case BLOCK::SILENT:
        vSend(XMODEM_BYTE_NAK);
        if (++u32Errors > MAX_BLOCK_ERRORS) {
          U_XMODEM_vAbortReceive();
          return FALSE;
        }
        break;
    }
    const XMODEM_STAT e = eNextHeader(&u32BlockSize);
    if (e == XMODEM_EOT) return TRUE;
    if (e != XMODEM_SOH && e != XMODEM_STX) return FALSE;
  }
}

// Asks with "C" once a second until the first header: XMODEM_SOH or
// XMODEM_STX with the block size, XMODEM_EOT for an empty transfer that the
// sender confirmed, anything else a failure (after 120 s at most).
XMODEM_STAT eStart(U32* pu32BlockSize) {
  const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  for (;;) {
    if (U_XMODEM_eTransmitCharacter(XMODEM_BYTE_CRC, tLimit(BYTE_MS)) != XMODEM_OK) return XMODEM_TIMEOUT;
    U8 b = 0;
    if (U_XMODEM_eReceiveCharacter(&b, tLimit(BYTE_MS)) == XMODEM_OK) {
      if (b == XMODEM_BYTE_SOH || b == XMODEM_BYTE_STX) {
        *pu32BlockSize = b == XMODEM_BYTE_SOH ? XMODEM_SHORT_BLOCK : XMODEM_LONG_BLOCK;
        return b == XMODEM_BYTE_SOH ? XMODEM_SOH : XMODEM_STX;
      }
      if (b == XMODEM_BYTE_EOT) {
        const XMODEM_STAT e = eConfirmEnd();
        if (e == XMODEM_ABORT) U_XMODEM_vAbortReceive();
        return e == XMODEM_OK ? XMODEM_EOT : XMODEM_ABORT;
      }
      if (b == XMODEM_BYTE_CAN && U_XMODEM_eReceiveCharacter(&b, tLimit(BYTE_MS)) == XMODEM_OK &&
          b == XMODEM_BYTE_CAN) {
        return XMODEM_ABORT;
      }
    }
    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (H_TICK_u32ElapsedTime(u32Start, u32Now) > tLimit(START_MS)) return XMODEM_TIMEOUT;
  }
}

}  // namespace

XMODEM_STAT U_XMODEM_eReceiveCharacter(U8* pu8Byte, TICKS tWaitMs) {
  const QUEUE q = s_queues[s_u8Port].rx;
  U16 u16 = 0;
  for (TICKS tLeft = tWaitMs;;) {
    // The wait tries the queue first: a byte already there costs one lock.
    const TICKS tSlice = std::min(tLeft, SLICE_MS);
    if (L_QUEUE_GetWaitTicks(q, &u16, tSlice) == lsSUCCESS) break;
    tLeft -= tSlice;
    if (tLeft == 0) return XMODEM_TIMEOUT;
    L_TASK_vExitIfTerminated();
  }
  *pu8Byte = static_cast<U8>(u16 & 0xFF);
  return XMODEM_OK;
}

XMODEM_STAT U_XMODEM_eTransmitCharacter(U8 u8Byte, TICKS tWaitMs) {
  const QUEUE q = s_queues[s_u8Port].tx;
  for (TICKS tLeft = tWaitMs;;) {
    const TICKS tSlice = std::min(tLeft, SLICE_MS);
    if (L_QUEUE_PutWaitTicks(q, &u8Byte, tSlice) == lsSUCCESS) return XMODEM_OK;
    tLeft -= tSlice;
    if (tLeft == 0) return XMODEM_TIMEOUT;
    L_TASK_vExitIfTerminated();
  }
}

XMODEM_STAT U_XMODEM_eFetchAndCompareCharacter(U8 u8Expected) {
  for (U32 i = 0; i < TRIES; ++i) {
    U8 b = 0;
    if (U_XMODEM_eReceiveCharacter(&b, tLimit(BYTE_MS)) != XMODEM_OK) continue;
    if (b == u8Expected) return XMODEM_OK;
    if (b == XMODEM_BYTE_CAN) return XMODEM_ABORT;
  }
  return XMODEM_RETRY;
}

void U_XMODEM_vAbortReceive() {
  for (U32 i = 0; i < ABORT_CANS; ++i) vSend(XMODEM_BYTE_CAN);
}

U16 U_XMODEM_u16Crc(const U8* pu8Data, U32 u32Count) { return u16CrcEnd(u16CrcAdd(0, pu8Data, u32Count)); }

BOOLEAN U_XMODEM_bTransmit(U8 u8Port, char* pcBuffer, S32 s32SizeOfBufferBytes, XMODEM_BLOCK_SOURCE pfnBlock,
                           void* pParam) {
  if (u8Port >= PORTS || pcBuffer == nullptr) return FALSE;
  const XMODEM_LOCK lock;
  vBegin(u8Port, pcBuffer, s32SizeOfBufferBytes, pfnBlock, nullptr, pParam);
  if (!bWaitForCrcRequest()) return FALSE;
  U8 u8Block = 1;
  for (;;) {
    U32 u32Count = 0;
    if (s_pfnTransmitBlock != nullptr) {
      u32Count = std::min(s_pfnTransmitBlock(s_pu8Buffer, s_pParam), XMODEM_LONG_BLOCK);
      if (u32Count == 0) break;
    } else {
      if (s_s32BytesRemainingInBuffer <= 0) break;
      u32Count = std::min(static_cast<U32>(s_s32BytesRemainingInBuffer), XMODEM_LONG_BLOCK);
    }
    if (!bSendBlock(u8Block, reinterpret_cast<const U8*>(s_pu8Buffer), u32Count)) return FALSE;
    if (s_pfnTransmitBlock == nullptr) {
      s_pu8Buffer += XMODEM_LONG_BLOCK;
      s_s32BytesRemainingInBuffer -= static_cast<S32>(XMODEM_LONG_BLOCK);
    }
    u8Block = static_cast<U8>(u8Block + 1);
  }
  return bSendEnd();
}

BOOLEAN U_XMODEM_bReceive(U8 u8Port, char* pcBuffer, S32* ps32SizeOfBufferBytes, XMODEM_BLOCK_SINK pfnBlock,
                          void* pParam) {
  if (u8Port >= PORTS || pcBuffer == nullptr || ps32SizeOfBufferBytes == nullptr) return FALSE;
  BOOLEAN bResult = FALSE;
  RECEIVER r{static_cast<U32>(std::max<S32>(*ps32SizeOfBufferBytes, 0)), 0, 0, 1, FALSE};
  {
    const XMODEM_LOCK lock;
    vBegin(u8Port, pcBuffer, *ps32SizeOfBufferBytes, nullptr, pfnBlock, pParam);
    U32 u32BlockSize = 0;
    const XMODEM_STAT e = eStart(&u32BlockSize);
    if (e == XMODEM_EOT) bResult = TRUE;
    if (e == XMODEM_SOH || e == XMODEM_STX) bResult = bReceiveBlocks(&r, u32BlockSize);
  }
  *ps32SizeOfBufferBytes = static_cast<S32>(pfnBlock != nullptr ? r.u32LastBlock : r.u32Stored);
  if (pfnBlock != nullptr) pfnBlock(0, nullptr, pParam);
  return bResult;
}

void U_XMODEM_vTestScaleTimes(U32 u32PerMille) { s_u32TimePerMille = u32PerMille; }
