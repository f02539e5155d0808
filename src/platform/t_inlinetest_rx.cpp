// Factory-test lines and their parsers. Each handler runs on its line's
// buffer, which it overwrites with the reply.
#include "platform/t_inlinetest_rx.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/h_memory.h"

namespace {

bool bBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void T_INLINETEST_vReceiveByte(INLINETEST_RX* pRx, std::span<const INLINETEST_COMMAND> aCommands, BYTE b,
                               INLINETEST_REPLY pfnReply) {
  COMMAND_LINE line{};
  switch (U_COMMAND_LINE_eReceiveByte(&pRx->sLine, aCommands, b, &line)) {
    case COMMAND_LINE_EVENT::NONE:
      return;
    case COMMAND_LINE_EVENT::REFUSED:
    case COMMAND_LINE_EVENT::DROPPED:
      ++pRx->u32Dropped;
      return;
    case COMMAND_LINE_EVENT::LINE:
      (void)line.pCommand->pFunction(line.pcBuffer);
      line.pcBuffer[INLINETEST_MAX_DATA] = '\0';
      if (pfnReply != nullptr && line.pcBuffer[0] != '\0') pfnReply(line.pcBuffer);
      H_MEMORY_vFree(line.pcBuffer);
      return;
  }
}

void T_INLINETEST_vResetReceiver(INLINETEST_RX* pRx) {
  U_COMMAND_LINE_vReset(&pRx->sLine);
  pRx->u32Dropped = 0;
}

BOOLEAN T_INLINETEST_bParseKey(const char* pcLine, FOURCHARID* pfcid) {
  if (pcLine == nullptr || strnlen(pcLine, 4) < 4) return FALSE;
  *pfcid = H_DATABASE_fcidFromText(pcLine);
  return TRUE;
}

BOOLEAN T_INLINETEST_bParseSetting(const char* pcLine, FOURCHARID* pfcid, U32* pu32Value) {
  FOURCHARID fcid = 0;
  if (!T_INLINETEST_bParseKey(pcLine, &fcid) || strnlen(pcLine, 6) < 6) return FALSE;
  const char* pcValue = pcLine + 5;
  // strtoll would take leading blanks and a "+"; only a sign and digits count.
  const char* pcDigits = (*pcValue == '-' || *pcValue == '+') ? pcValue + 1 : pcValue;
  if (*pcDigits < '0' || *pcDigits > '9') return FALSE;
  char* pcEnd = nullptr;
  errno = 0;
  const long long ll = strtoll(pcValue, &pcEnd, 10);
  if (errno != 0 || ll < INT32_MIN || ll > static_cast<long long>(UINT32_MAX)) return FALSE;
  while (bBlank(*pcEnd)) ++pcEnd;
  if (*pcEnd != '\0') return FALSE;
  *pfcid = fcid;
  *pu32Value = static_cast<U32>(ll);
  return TRUE;
}

void T_INLINETEST_vSplitFields(char* pcLine, INLINETEST_FIELDS* pFields) {
  *pFields = INLINETEST_FIELDS{};
  if (pcLine == nullptr) return;
  char* pc = pcLine;
  for (;;) {
    const U32 n = pFields->u32Count++;
    pFields->apcText[n] = pc;
    if (*pc == 'F') {
      pFields->as32Value[n] = 1;
    } else {
      errno = 0;
      const long l = strtol(pc, nullptr, 10);
      pFields->as32Value[n] = (errno != 0 || l < INT32_MIN || l > INT32_MAX) ? 0 : static_cast<S32>(l);
    }
    if (pFields->u32Count == INLINETEST_MAX_FIELDS) return;
    char* pcComma = strchr(pc, ',');
    if (pcComma == nullptr) return;
    *pcComma = '\0';
    pc = pcComma + 1;
  }
}

S32 T_INLINETEST_s32Field(const INLINETEST_FIELDS* pFields, U32 u32Index) {
  return u32Index < pFields->u32Count ? pFields->as32Value[u32Index] : 0;
}

const char* T_INLINETEST_pcField(const INLINETEST_FIELDS* pFields, U32 u32Index) {
  return u32Index < pFields->u32Count ? pFields->apcText[u32Index] : "";
}
