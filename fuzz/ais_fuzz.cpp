// libFuzzer target: random text as VDM sentences into the AIS decoder's pool
// (split, checks, joining over three ports, reading and merging), and as a
// raw sentence through the framing and checksum check. The pool must stay
// ordered and within its slots; nothing may read or write outside its
// buffers or end the process.
#include <cstdlib>
#include <cstring>
#include <string>

#include "instruments/ais/ais_manager.h"
#include "runtime/h_memory.h"

namespace {

AISPOOL s_Pool;

bool bInit() {
  H_MEMORY_vInit();
  (void)ais_InitStruct(&s_Pool);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  // Lines of the input are sentences; the first byte of a line picks the port.
  std::string s(reinterpret_cast<const char*>(pData), nSize);
  size_t nStart = 0;
  while (nStart < s.size()) {
    size_t nEnd = s.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = s.size();
    std::string sLine = s.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    const U32 u32Port = sLine.empty() ? 0 : static_cast<U8>(sLine[0]) % 3;
    std::string sVdm = sLine.c_str();  // stops at an embedded NUL, as a C string would
    U32 c = 0, n = 0, t = 7;
    (void)ais_DecodeVDM(&s_Pool, &c, &n, sVdm.data(), &t, u32Port);
    std::string sRaw = sLine.c_str();
    enCode_ais e = AIS_CODE_NONE;
    (void)ais_MsgCheck(sRaw.data(), &e);
  }
  if (s_Pool.NumOfTargets > AIS_POOL_SIZE) std::abort();
  for (UINT i = 1; i < s_Pool.NumOfTargets; ++i) {
    if (s_Pool.TargetStruct[i - 1].aisInfo.MMSI >= s_Pool.TargetStruct[i].aisInfo.MMSI) std::abort();
  }
  if (s_Pool.NumOfTargets == AIS_POOL_SIZE) (void)ais_InitStruct(&s_Pool);
  return 0;
}
