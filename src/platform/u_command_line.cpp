// Command-line receiver. A line's buffer is one block of the pools, taken when
// its command is recognised and handed over or freed when the line ends, so a
// half line costs one block at most.
#include "platform/u_command_line.h"

#include "runtime/h_memory.h"

namespace {

bool bLineEnd(BYTE b) { return b == '\r' || b == '\n'; }

const COMMAND_LINE_COMMAND* pLookup(std::span<const COMMAND_LINE_COMMAND> aCommands, BYTE b) {
  for (const COMMAND_LINE_COMMAND& c : aCommands) {
    if (c.u8FunctionCode == b) return &c;
  }
  return nullptr;
}

COMMAND_LINE_EVENT eHandOver(COMMAND_LINE_RX* pRx, COMMAND_LINE* pLine) {
  *pLine = COMMAND_LINE{pRx->pCommand, pRx->pcBuffer};
  pRx->pcBuffer = nullptr;
  U_COMMAND_LINE_vReset(pRx);
  return COMMAND_LINE_EVENT::LINE;
}

COMMAND_LINE_EVENT eDrop(COMMAND_LINE_RX* pRx, COMMAND_LINE_EVENT e) {
  U_COMMAND_LINE_vReset(pRx);
  return e;
}

}  // namespace

COMMAND_LINE_EVENT U_COMMAND_LINE_eReceiveByte(COMMAND_LINE_RX* pRx, std::span<const COMMAND_LINE_COMMAND> aCommands,
                                               BYTE b, COMMAND_LINE* pLine) {
  switch (pRx->eState) {
    case RX_WAIT_PREFIX:
      if (b == '#') pRx->eState = RX_WAIT_COMMAND;
      return COMMAND_LINE_EVENT::NONE;
    case RX_WAIT_COMMAND:
      pRx->pCommand = pLookup(aCommands, b);
      if (pRx->pCommand == nullptr) return eDrop(pRx, COMMAND_LINE_EVENT::REFUSED);
      if (pRx->pCommand->bHasData || pRx->bBufferForEveryCommand) {
        pRx->pcBuffer = static_cast<char*>(H_MEMORY_pvMallocNoWait(COMMAND_LINE_BUFFER_SIZE));
        if (pRx->pcBuffer == nullptr) return eDrop(pRx, COMMAND_LINE_EVENT::REFUSED);
        pRx->pcBuffer[0] = '\0';
        pRx->u32Length = 0;
      }
      pRx->eState = pRx->pCommand->bHasData ? RX_WAIT_DATA : RX_WAIT_CR;
      return COMMAND_LINE_EVENT::NONE;
    case RX_WAIT_DATA:
      // A full buffer ends the line as CR would; the byte itself is dropped.
      if (bLineEnd(b) || pRx->u32Length >= COMMAND_LINE_MAX_DATA) return eHandOver(pRx, pLine);
      pRx->pcBuffer[pRx->u32Length++] = static_cast<char>(b);
      pRx->pcBuffer[pRx->u32Length] = '\0';
      return COMMAND_LINE_EVENT::NONE;
    case RX_WAIT_CR:
      if (bLineEnd(b)) return eHandOver(pRx, pLine);
      return eDrop(pRx, COMMAND_LINE_EVENT::DROPPED);
  }
  return eDrop(pRx, COMMAND_LINE_EVENT::DROPPED);
}

void U_COMMAND_LINE_vReset(COMMAND_LINE_RX* pRx) {
  if (pRx->pcBuffer != nullptr) H_MEMORY_vFree(pRx->pcBuffer);
  pRx->pcBuffer = nullptr;
  pRx->u32Length = 0;
  pRx->pCommand = nullptr;
  pRx->eState = RX_WAIT_PREFIX;
}
