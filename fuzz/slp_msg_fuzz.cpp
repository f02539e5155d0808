// libFuzzer target for service location datagrams and texts: each input is
// decoded as a datagram; a message that decodes is written again and must
// decode to the same kind and texts. The input's texts are also taken as a
// predicate against an attribute list and as an attribute list to read
// values from. Nothing may read outside the input or write past a buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "network/u_slp_msg.h"

namespace {

bool bSame(SLP_TEXT a, SLP_TEXT b) {
  return a.u16Length == b.u16Length && (a.u16Length == 0 || memcmp(a.pc, b.pc, a.u16Length) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize > 4096) return 0;
  SLP_MESSAGE m{};
  if (U_SLP_eDecode(pu8Data, static_cast<U32>(nSize), &m) == SLP_CHECK_OK) {
    static U8 s_au8[65536];
    const U32 n = U_SLP_u32Encode(&m, s_au8, sizeof s_au8);
    SLP_MESSAGE r{};
    if (n != 0) {
      if (U_SLP_eDecode(s_au8, n, &r) != SLP_CHECK_OK) abort();
      if (r.header.u8Function != m.header.u8Function || !bSame(r.sServiceType, m.sServiceType) ||
          !bSame(r.sAttributes, m.sAttributes) || !bSame(r.sPredicate, m.sPredicate) || r.u32Urls != m.u32Urls) {
        abort();
      }
    }
    (void)U_SLP_bTypeMatches(m.sServiceType, "service:client.varnel://10.0.0.1:50560/base");
  }
  // The input as texts: a predicate, and an attribute list.
  char acText[4097];
  memcpy(acText, pu8Data, nSize);
  acText[nSize] = '\0';
  const SLP_TEXT sText{acText, static_cast<U16>(strnlen(acText, nSize))};
  (void)U_SLP_bFilterMatches(sText, "(service=client),(instance=base),(unitname=Mast\\2C Fore)");
  (void)U_SLP_bFilterMatches(SLP_TEXT{"(&(instance=base)(unitname=m*))", 31}, acText);
  char acValue[64], acList[128];
  (void)U_SLP_bAttributeValue(acText, "unitname", acValue, sizeof acValue);
  (void)U_SLP_bSelectAttributes(acText, SLP_TEXT{"queue,port", 10}, acList, sizeof acList);
  return 0;
}
