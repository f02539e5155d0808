// libFuzzer target for what a PC sends to the PC link: the line reader and
// the settings-list parser (first byte even), and the XMODEM receiver fed
// from channel 0's receive queue (first byte odd; the second sets the
// buffer's size and whether a sink takes the blocks). Every stream is read
// without fault: arguments end within their 512-byte buffer, list entries
// stay inside their argument, the receiver never stores past its buffer nor
// hands on a block of another size than 128 or 1024, and no argument buffer
// is left held.
#include <cstdlib>
#include <cstring>

#include "generated/g_queues.h"
#include "instruments/t_pcc_rx.h"
#include "instruments/u_xmodem.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_queue.h"

namespace {

BOOLEAN bCheckArgument(char* pcArgument) {
  if (pcArgument == nullptr) return TRUE;
  const size_t n = strnlen(pcArgument, PCC_ARGUMENT_SIZE);
  if (n > PCC_MAX_ARGUMENT) abort();
  const char* pc = pcArgument;
  FOURCHARID fcid = 0;
  U32 u32 = 0;
  while (T_PCC_eParseEntry(&pc, &fcid, &u32) == PCC_ENTRY::OK) {
    if (pc > pcArgument + n) abort();
  }
  return FALSE;
}

constexpr PCC_COMMAND s_aCommands[] = {
    {bCheckArgument, 'T', FALSE}, {bCheckArgument, 's', TRUE}, {bCheckArgument, 'f', TRUE}, {bCheckArgument, 'P', TRUE}};

void vRefuse() {}

void vLines(const uint8_t* pu8, size_t n) {
  PCC_RX rx;
  for (size_t i = 0; i < n; ++i) T_PCC_vReceiveByte(&rx, s_aCommands, pu8[i], vRefuse);
  T_PCC_vResetReceiver(&rx);
  if (rx.sLine.pcBuffer != nullptr) abort();
}

struct SINK {
  U32 u32Blocks;
};
void vSink(U32 u32Count, const char* pc, const void* pv) {
  if ((pc == nullptr) != (u32Count == 0)) abort();
  if (u32Count != 0 && u32Count != 128 && u32Count != 1024) abort();
  ++static_cast<SINK*>(const_cast<void*>(pv))->u32Blocks;
}

void vTransfer(const uint8_t* pu8, size_t n) {
  if (n == 0) return;
  const bool bSink = (pu8[0] & 1) != 0;
  const S32 s32Buffer = 64 * ((pu8[0] >> 1) + 1);  // 64 to 8,192 bytes
  (void)L_QUEUE_Purge(Q_TRANSMIT_UART0);
  (void)L_QUEUE_Purge(Q_RECEIVE_UART0);
  for (size_t i = 1; i < n; ++i) {
    const U16 u16 = pu8[i];
    if (L_QUEUE_Put(Q_RECEIVE_UART0, &u16) != lsSUCCESS) break;
  }
  static char s_acBuffer[8192 + 16];
  memset(s_acBuffer + s32Buffer, 0x5A, 16);
  S32 s32Size = s32Buffer;
  SINK sink{0};
  (void)U_XMODEM_bReceive(0, s_acBuffer, &s32Size, bSink ? vSink : nullptr, &sink);
  if (s32Size < 0 || s32Size > s32Buffer) abort();
  for (int i = 0; i < 16; ++i) {
    if (s_acBuffer[s32Buffer + i] != 0x5A) abort();  // nothing stored past the buffer
  }
  (void)L_QUEUE_Purge(Q_TRANSMIT_UART0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = [] {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_XMODEM_vTestScaleTimes(0);  // every wait gives up at once: the input is all there is
    return true;
  }();
  (void)s_bInit;
  if (nSize == 0) return 0;
  if ((pu8Data[0] & 1) == 0) {
    vLines(pu8Data + 1, nSize - 1);
  } else {
    vTransfer(pu8Data + 1, nSize - 1);
  }
  return 0;
}
