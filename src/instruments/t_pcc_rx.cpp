// PC-link receive state machine and settings-list parser. The argument
// buffer is one block of the pools, taken when a command with an argument is
// recognised and freed when its line ends, so a half line costs one block.
#include "instruments/t_pcc_rx.h"

#include <cstdio>
#include <cstring>

#include "runtime/h_memory.h"
#include "ui/u_hex.h"

namespace {

bool bLineEnd(BYTE b) { return b == '\r' || b == '\n'; }

const PCC_COMMAND* pLookup(std::span<const PCC_COMMAND> aCommands, BYTE b) {
  for (const PCC_COMMAND& c : aCommands) {
    if (c.u8FunctionCode == b) return &c;
  }
  return nullptr;
}

void vDrop(PCC_RX* pRx) {
  if (pRx->pcArgument != nullptr) H_MEMORY_vFree(pRx->pcArgument);
  pRx->pcArgument = nullptr;
  pRx->u32Length = 0;
  pRx->pCommand = nullptr;
  pRx->eState = PCC_RX::RX_WAIT_PREFIX;
}

// The state is clean before the command runs: a command that never returns
// (a wipe, a restart) leaves nothing half done.
void vRunWithArgument(PCC_RX* pRx) {
  char* pcArgument = pRx->pcArgument;
  const PCC_COMMAND* pCommand = pRx->pCommand;
  pRx->pcArgument = nullptr;
  vDrop(pRx);
  (void)pCommand->pFunction(pcArgument);
  H_MEMORY_vFree(pcArgument);
  ++pRx->u32Commands;
}

void vRunWithout(PCC_RX* pRx) {
  const PCC_COMMAND* pCommand = pRx->pCommand;
  vDrop(pRx);
  pRx->bLastResult = pCommand->pFunction(nullptr);
  ++pRx->u32Commands;
}

}  // namespace

void T_PCC_vReceiveByte(PCC_RX* pRx, std::span<const PCC_COMMAND> aCommands, BYTE b, PCC_REFUSE pfnRefuse) {
  switch (pRx->eState) {
    case PCC_RX::RX_WAIT_PREFIX:
      if (b == '#') pRx->eState = PCC_RX::RX_WAIT_COMMAND;
      return;
    case PCC_RX::RX_WAIT_COMMAND:
      pRx->pCommand = pLookup(aCommands, b);
      if (pRx->pCommand != nullptr && pRx->pCommand->bHasData) {
        pRx->pcArgument = static_cast<char*>(H_MEMORY_pvMallocNoWait(PCC_ARGUMENT_SIZE));
        if (pRx->pcArgument == nullptr) pRx->pCommand = nullptr;  // no room: refused like an unknown letter
      }
      if (pRx->pCommand == nullptr) {
        ++pRx->u32Refused;
        vDrop(pRx);
        if (pfnRefuse != nullptr) pfnRefuse();
        return;
      }
      if (pRx->pCommand->bHasData) {
        pRx->pcArgument[0] = '\0';
        pRx->u32Length = 0;
        pRx->eState = PCC_RX::RX_WAIT_DATA;
      } else {
        pRx->eState = PCC_RX::RX_WAIT_CR;
      }
      return;
    case PCC_RX::RX_WAIT_DATA:
      // A full buffer ends the argument as CR would; the byte itself is dropped.
      if (bLineEnd(b) || pRx->u32Length >= PCC_MAX_ARGUMENT) return vRunWithArgument(pRx);
      pRx->pcArgument[pRx->u32Length++] = static_cast<char>(b);
      pRx->pcArgument[pRx->u32Length] = '\0';
      return;
    case PCC_RX::RX_WAIT_CR:
      if (bLineEnd(b)) return vRunWithout(pRx);
      ++pRx->u32Refused;
      vDrop(pRx);
      return;
  }
  vDrop(pRx);
}

void T_PCC_vResetReceiver(PCC_RX* pRx) {
  vDrop(pRx);
  pRx->bLastResult = TRUE;
  pRx->u32Refused = 0;
  pRx->u32Commands = 0;
}

PCC_ENTRY T_PCC_eParseEntry(const char** ppc, FOURCHARID* pfcid, U32* pu32Value) {
  const char* pc = *ppc;
  if (strnlen(pc, PCC_ENTRY_LENGTH) < PCC_ENTRY_LENGTH) return PCC_ENTRY::END;
  U8 au8[4];
  if (!U_HEX_bToBytes(pc + 6, au8, sizeof au8)) return PCC_ENTRY::BAD_DIGITS;
  *pfcid = H_DATABASE_fcidFromText(pc);
  *pu32Value = (static_cast<U32>(au8[0]) << 24) | (static_cast<U32>(au8[1]) << 16) |
               (static_cast<U32>(au8[2]) << 8) | au8[3];
  pc += PCC_ENTRY_LENGTH;
  if (*pc == ',') ++pc;
  *ppc = pc;
  return PCC_ENTRY::OK;
}

void T_PCC_vFormatEntry(FOURCHARID fcid, U32 u32Value, char acOut[PCC_ENTRY_LENGTH + 1]) {
  for (U32 i = 0; i < 4; ++i) acOut[i] = static_cast<char>((fcid >> (8 * i)) & 0xFF);
  acOut[4] = '0';
  acOut[5] = 'x';
  const U8 au8[4] = {static_cast<U8>(u32Value >> 24), static_cast<U8>(u32Value >> 16), static_cast<U8>(u32Value >> 8),
                     static_cast<U8>(u32Value)};
  U_HEX_v2ASCII(au8, acOut + 6, sizeof au8);
  acOut[PCC_ENTRY_LENGTH] = '\0';
}
