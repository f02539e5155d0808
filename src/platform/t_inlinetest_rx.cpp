// Factory-test receive state machine and line parsers. The line buffer is
// one block of the pools, taken at "#" and freed when the line ends or is
// dropped, so a half line costs one block at most.
#include "platform/t_inlinetest_rx.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/h_memory.h"

namespace {

bool bLineEnd(BYTE b) { return b == '\r' || b == '\n'; }

const INLINETEST_COMMAND* pLookup(std::span<const INLINETEST_COMMAND> aCommands, BYTE b) {
  for (const INLINETEST_COMMAND& c : aCommands) {
    if (c.u8FunctionCode == b) return &c;
  }
  return nullptr;
}

void vDrop(INLINETEST_RX* pRx) {
  if (pRx->pcLine != nullptr) H_MEMORY_vFree(pRx->pcLine);
  pRx->pcLine = nullptr;
  pRx->u32Length = 0;
  pRx->pCommand = nullptr;
  pRx->eState = RX_WAIT_PREFIX;
}

void vEndOfLine(INLINETEST_RX* pRx, INLINETEST_REPLY pfnReply) {
  char* pcLine = pRx->pcLine;
  const INLINETEST_COMMAND* pCommand = pRx->pCommand;
  // The state is clean before the handler runs: a handler that never
  // returns (the exit command) leaves nothing half done.
  pRx->pcLine = nullptr;
  pRx->u32Length = 0;
  pRx->pCommand = nullptr;
  pRx->eState = RX_WAIT_PREFIX;
  (void)pCommand->pFunction(pcLine);
  pcLine[INLINETEST_MAX_DATA] = '\0';
  if (pfnReply != nullptr && pcLine[0] != '\0') pfnReply(pcLine);
  H_MEMORY_vFree(pcLine);
}

bool bBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void T_INLINETEST_vReceiveByte(INLINETEST_RX* pRx, std::span<const INLINETEST_COMMAND> aCommands, BYTE b,
                               INLINETEST_REPLY pfnReply) {
  switch (pRx->eState) {
    case RX_WAIT_PREFIX:
      if (b != '#') return;
      pRx->pcLine = static_cast<char*>(H_MEMORY_pvMallocNoWait(INLINETEST_LINE_SIZE));
      if (pRx->pcLine == nullptr) {
        ++pRx->u32Dropped;
        return;
      }
      pRx->pcLine[0] = '\0';
      pRx->u32Length = 0;
      pRx->eState = RX_WAIT_COMMAND;
      return;
    case RX_WAIT_COMMAND:
      pRx->pCommand = pLookup(aCommands, b);
      if (pRx->pCommand == nullptr) {
        ++pRx->u32Dropped;
        vDrop(pRx);
        return;
      }
      pRx->eState = pRx->pCommand->bHasData ? RX_WAIT_DATA : RX_WAIT_CR;
      return;
    case RX_WAIT_DATA:
      // A full buffer ends the line as CR would; the byte itself is dropped.
      if (bLineEnd(b) || pRx->u32Length >= INLINETEST_MAX_DATA) return vEndOfLine(pRx, pfnReply);
      pRx->pcLine[pRx->u32Length++] = static_cast<char>(b);
      pRx->pcLine[pRx->u32Length] = '\0';
      return;
    case RX_WAIT_CR:
      if (bLineEnd(b)) return vEndOfLine(pRx, pfnReply);
      ++pRx->u32Dropped;
      vDrop(pRx);
      return;
  }
  vDrop(pRx);
}

void T_INLINETEST_vResetReceiver(INLINETEST_RX* pRx) {
  vDrop(pRx);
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
