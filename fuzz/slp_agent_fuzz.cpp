// libFuzzer target for the service location agents: the first byte picks
// what the rest is. A request to the service agent (answered from a few
// registrations; an answer must decode and fit a datagram); a reply to the
// user agent (what it keeps must stay within its record); a service URL to
// parse; an attribute list, or an attribute name, to take a value from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "network/u_slp_api.h"
#include "runtime/h_memory.h"

// The agents ask the Ethernet task for the unit's address: none here.
BOOLEAN T_ETHERNET_vGetIPAddress(char* pc) {
  pc[0] = '\0';
  return FALSE;
}

namespace {

void vRegister() {
  static const bool s_bDone = [] {
    H_MEMORY_vInit();
    (void)U_SLP_AGENT_u16Register("service:client.varnel://10.0.0.1:50560/base", 65535,
                                  "(service=client),(instance=base),(unitname=Mast\\2C Fore),(unitState=Normal)");
    (void)U_SLP_AGENT_u16Register("service:ethhost.varnel:0001://10.0.0.1:50001/NULL", 65535, "(service=ethhost)");
    (void)U_SLP_AGENT_u16Register("service:printer://10.0.0.1:515/queue", 300, "(queue=lp),keyword");
    return true;
  }();
  (void)s_bDone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < 1 || nSize > 2048) return 0;
  vRegister();
  const U8 u8Pick = pu8Data[0] % 5;
  const U8* pu8 = pu8Data + 1;
  const U32 n = static_cast<U32>(nSize - 1);
  char acText[2048];
  memcpy(acText, pu8, n);
  acText[n] = '\0';
  switch (u8Pick) {
    case 0: {
      static U8 s_au8Out[SLP_MAX_DATAGRAM];
      const U32 u32Reply = U_SLP_AGENT_u32Answer(pu8, n, 0x0200000A, s_au8Out, sizeof s_au8Out);
      SLP_MESSAGE m;
      if (u32Reply > SLP_MAX_DATAGRAM) abort();
      if (u32Reply != 0 && U_SLP_eDecode(s_au8Out, u32Reply, &m) != SLP_CHECK_OK) abort();
      break;
    }
    case 1: {
      static SLP_AGENT_FOUND s_Found;
      s_Found = {};
      const U8 u8Reply = n > 1 ? pu8[1] : SLP_SRVRPLY;
      const U16 u16Xid = n > 11 ? static_cast<U16>(pu8[10] << 8 | pu8[11]) : 0;
      (void)U_SLP_AGENT_eTakeReply(pu8, n, u8Reply, u16Xid, &s_Found);
      if (s_Found.u32Urls > SLP_AGENT_MAX_FOUND) abort();
      for (U32 i = 0; i < s_Found.u32Urls; ++i) {
        if (strnlen(s_Found.aacUrl[i], SLP_AGENT_URL_CHARS) == SLP_AGENT_URL_CHARS) abort();
      }
      if (strnlen(s_Found.acTypes, sizeof s_Found.acTypes) == sizeof s_Found.acTypes) abort();
      break;
    }
    case 2: {
      SLPSrvURL* p = nullptr;
      if (SLPParseSrvURL(acText, &p) == SLP_OK) {
        if (p == nullptr || p->s_iPort < 0 || p->s_iPort > 65535) abort();
        SLPFree(p);
      }
      break;
    }
    case 3: {
      char* pc = nullptr;
      if (SLPParseAttrs(acText, "unitname", &pc) == SLP_OK) SLPFree(pc);
      break;
    }
    default: {
      char* pc = nullptr;
      if (SLPParseAttrs("(service=client),(unitname=Mast\\2C Fore),(queue=NAVQ)", acText, &pc) == SLP_OK) SLPFree(pc);
      break;
    }
  }
  return 0;
}
