// libFuzzer target for the readers of service directory items: a peer's
// attribute list as the discovery task reads it. Values are taken only when
// whole and in range, and every copy stays within its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "network/t_slp_client.h"
#include "runtime/h_memory.h"

U32 S_TRANSDUCER_u32GetBeamsSupportedByModel() { return 0x300003; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = [] {
    H_MEMORY_vInit();
    return true;
  }();
  (void)s_bInit;
  if (nSize > 1024) return 0;
  char acItem[1025];
  memcpy(acItem, pu8Data, nSize);
  acItem[nSize] = '\0';
  U32 u32 = 0;
  if (T_SLP_CLIENT_bAttributePort(acItem, &u32) && (u32 < 1 || u32 > 65535)) abort();
  if (T_SLP_CLIENT_bAttributeMac(acItem, &u32) && u32 > 0xFFFFFF) abort();
  (void)T_SLP_CLIENT_bAttributeAddress(acItem, "address", &u32);
  if (T_SLP_CLIENT_u32AttributeTransducer(acItem) > SLP_CLIENT_TRANSDUCER_MAX) abort();
  if (T_SLP_CLIENT_vGetSonarTransducerId(acItem) > SLP_CLIENT_TRANSDUCER_MAX) abort();
  if ((T_SLP_CLIENT_vGetSonarTransducerFrequencies(acItem) & ~0x300003u) != 0) abort();
  (void)T_SLP_CLIENT_vGetGPSType(acItem);
  (void)T_SLP_CLIENT_vGetGPSFix(acItem);
  (void)T_SLP_CLIENT_vGetTemperatureSource(acItem);
  char acName[ETH_NAME_LENGTH + 1];
  if (T_SLP_CLIENT_bAttributeText(acItem, "unitname", acName, sizeof acName) && strlen(acName) > ETH_NAME_LENGTH) {
    abort();
  }
  return 0;
}
