// libFuzzer target for the factory-test line reader and its data parsers,
// which take whatever arrives on serial port 0. Every byte stream is read
// without fault; each finished line reaches its handler terminated within
// the 512-byte buffer; the parsers stay inside the line, and a reset
// leaves no line held.
#include <cstdlib>
#include <cstring>

#include "platform/t_inlinetest_rx.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

namespace {

BOOLEAN bCheckLine(char* pcLine) {
  const size_t n = strnlen(pcLine, INLINETEST_LINE_SIZE);
  if (n > INLINETEST_MAX_DATA) abort();
  FOURCHARID fcid = 0;
  U32 u32 = 0;
  (void)T_INLINETEST_bParseKey(pcLine, &fcid);
  (void)T_INLINETEST_bParseSetting(pcLine, &fcid, &u32);
  INLINETEST_FIELDS f;
  T_INLINETEST_vSplitFields(pcLine, &f);
  if (f.u32Count > INLINETEST_MAX_FIELDS) abort();
  for (U32 i = 0; i <= INLINETEST_MAX_FIELDS; ++i) {
    const char* pc = T_INLINETEST_pcField(&f, i);
    if (i < f.u32Count && (pc < pcLine || pc > pcLine + n)) abort();
    (void)T_INLINETEST_s32Field(&f, i);
  }
  pcLine[0] = '\0';
  return TRUE;
}

constexpr INLINETEST_COMMAND s_aCommands[] = {
    {bCheckLine, 'w', TRUE}, {bCheckLine, 'r', TRUE}, {bCheckLine, 't', TRUE}, {bCheckLine, 'v', FALSE}};

void vReply(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = [] {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    return true;
  }();
  (void)s_bInit;
  INLINETEST_RX rx;
  for (size_t i = 0; i < nSize; ++i) T_INLINETEST_vReceiveByte(&rx, s_aCommands, pu8Data[i], vReply);
  T_INLINETEST_vResetReceiver(&rx);
  if (rx.sLine.pcBuffer != nullptr) abort();
  return 0;
}
