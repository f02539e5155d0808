// Wakeline UID: a SHA-1 of what makes a Wakeline this unit's own, so that the
// autopilot and the unit recognise the same Wakeline again.
#include "autopilot/u_pivora_common.h"

#include <cstdlib>
#include <cstring>

#include "runtime/gsocket.h"
#include "runtime/u_sha1.h"

void U_PIVORA_COMMON_vWakelineUidInput(const WAKELINE* pWakeline, U8 au8Out[PIVORA_UID_INPUT_BYTES]) {
  std::memset(au8Out, 0, PIVORA_UID_INPUT_BYTES);
  const char* pcIf = getenv("TOLVEX_NET_IF");
  if (pcIf == nullptr || *pcIf == '\0') pcIf = "eth0";
  if (!GSOCKET_bGetMacAddress(au8Out, pcIf)) std::memset(au8Out, 0, 6);
  std::memcpy(&au8Out[6], pWakeline->tHeader.sName, sizeof pWakeline->tHeader.sName);
  T_NAV_TWR_vPutLe32(&au8Out[18], pWakeline->tHeader.nCount);
  T_NAV_TWR_vPutLe32(&au8Out[22], pWakeline->tHeader.u32DateTime);
}

void U_PIVORA_COMMON_vGenerateWakelineUID(WAKELINE* pWakeline) {
  if (pWakeline == nullptr) return;
  U8 au8[PIVORA_UID_INPUT_BYTES];
  U_PIVORA_COMMON_vWakelineUidInput(pWakeline, au8);
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  U_SHA1_vInput(&ctx, au8, sizeof au8);
  if (U_SHA1_bFinal(&ctx)) return;  // the digest could not be made: the UID stays as it was
  const U32 u32High = (ctx.H[0] & ~0xF000u) | 0x6000u;
  pWakeline->tHeader.u64UID = (static_cast<U64>(u32High) << 32) | ctx.H[1];
}
