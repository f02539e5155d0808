// libFuzzer target for accessory update files and the texts read with them:
// each input is an update file's start (the marker and version searched
// within the first 512 bytes only, the CRC over all of it), an accessory's
// URL to take a version from, and a display name for the question, which
// must stay within its 300 characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "network/u_netupdate_msg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize > 4096) return 0;
  const U32 u32Read = nSize < NETUPDATE_HEADER_BYTES ? static_cast<U32>(nSize) : NETUPDATE_HEADER_BYTES;
  for (const U32 u32Magic : {NETUPDATE_MAGIC_NMEA2K, NETUPDATE_MAGIC_KV2R, NETUPDATE_MAGIC_KV2C}) {
    (void)U_NETUPDATE_bHasMarker(pu8Data, u32Read, u32Magic);
  }
  const U32 u32Version = U_NETUPDATE_u32Version(pu8Data, u32Read, static_cast<U32>(nSize));
  if (nSize < 13 && u32Version != NETUPDATE_NO_VERSION) abort();
  (void)U_NETUPDATE_u16Crc(pu8Data, nSize, 0);
  char acText[4097];
  memcpy(acText, pu8Data, nSize);
  acText[nSize] = '\0';
  U32 u32Client = 0;
  if (U_NETUPDATE_bClientVersion(acText, "service:ethacc.varnel", &u32Client) && u32Client > 9999) abort();
  char acQuestion[NETUPDATE_MESSAGE_SIZE];
  U_NETUPDATE_vFillPhrase(acQuestion, "Replace {X} version #.### with #.###?", acText, TRUE, u32Version, u32Client);
  if (strnlen(acQuestion, sizeof acQuestion) >= sizeof acQuestion) abort();
  U_NETUPDATE_vFillPhrase(acQuestion, acText, "Gateway", TRUE, u32Client, u32Version);
  if (strnlen(acQuestion, sizeof acQuestion) >= sizeof acQuestion) abort();
  return 0;
}
