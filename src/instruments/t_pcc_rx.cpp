// PC-link lines and the settings-list parser.
#include "instruments/t_pcc_rx.h"

#include <cstdio>
#include <cstring>

#include "runtime/h_memory.h"
#include "ui/u_hex.h"

void T_PCC_vReceiveByte(PCC_RX* pRx, std::span<const PCC_COMMAND> aCommands, BYTE b, PCC_REFUSE pfnRefuse) {
  COMMAND_LINE line{};
  switch (U_COMMAND_LINE_eReceiveByte(&pRx->sLine, aCommands, b, &line)) {
    case COMMAND_LINE_EVENT::NONE:
      return;
    case COMMAND_LINE_EVENT::REFUSED:
      ++pRx->u32Refused;
      if (pfnRefuse != nullptr) pfnRefuse();
      return;
    case COMMAND_LINE_EVENT::DROPPED:
      ++pRx->u32Refused;
      return;
    case COMMAND_LINE_EVENT::LINE:
      if (line.pCommand->bHasData) {
        (void)line.pCommand->pFunction(line.pcBuffer);
        H_MEMORY_vFree(line.pcBuffer);
      } else {
        pRx->bLastResult = line.pCommand->pFunction(nullptr);
      }
      ++pRx->u32Commands;
      return;
  }
}

void T_PCC_vResetReceiver(PCC_RX* pRx) {
  U_COMMAND_LINE_vReset(&pRx->sLine);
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
