// Records of the accessory software update. A gateway command on the wire:
//   57 53 57 53 | dc 05 00 00        "WSWS", file size 1,500
// an autopilot message (host order, here little-endian):
//   4b 56 73 77 | 4a | 43 | 00 00 | dc 05 00 00   "KVsw", SEND_SW, "C", length 1,500
// and an update file's header: "XYZZY" 6e 00 00 00 ... "@V@e@r@" 00 da 07 00 00
// (an NMEA 2000 gateway file of version 2.010). Every search stays within
// the bytes its caller read.
#include "network/u_netupdate_msg.h"

#include <cstdio>
#include <cstring>

#include "runtime/u_crc16.h"

namespace {

constexpr char MARKER[] = "XYZZY";
constexpr U32 MARKER_LEN = 5;
constexpr U8 VERSION_TAG[] = {'@', 'V', '@', 'e', '@', 'r', '@', 0};
constexpr U32 VERSION_TAG_LEN = sizeof VERSION_TAG;
constexpr U32 VERSION_FILE_MIN = 13;
constexpr char KV_FLAG[4] = {'K', 'V', 's', 'w'};
constexpr const char* AUTHORITY = "varnel";

U32 u32Le(const U8* pu8) {
  return static_cast<U32>(pu8[0]) | static_cast<U32>(pu8[1]) << 8 | static_cast<U32>(pu8[2]) << 16 |
         static_cast<U32>(pu8[3]) << 24;
}

void vPutLe(U8* pu8, U32 u32) {
  for (int i = 0; i < 4; ++i) pu8[i] = static_cast<U8>(u32 >> (8 * i));
}

// Copies at most nRoom - 1 bytes of the text at pcTo + nAt; returns the new end.
size_t nAppend(char* pcTo, size_t nAt, size_t nRoom, const char* pc, size_t nLen) {
  if (nAt + 1 >= nRoom) return nAt;
  const size_t n = nLen < nRoom - 1 - nAt ? nLen : nRoom - 1 - nAt;
  memcpy(pcTo + nAt, pc, n);
  pcTo[nAt + n] = '\0';
  return nAt + n;
}

}  // namespace

BOOLEAN U_NETUPDATE_bHasMarker(const U8* pu8, U32 u32Length, U32 u32Magic) {
  if (pu8 == nullptr || u32Length < MARKER_LEN + 4) return FALSE;
  for (U32 i = 0; i + MARKER_LEN + 4 <= u32Length; ++i) {
    if (memcmp(pu8 + i, MARKER, MARKER_LEN) == 0 && u32Le(pu8 + i + MARKER_LEN) == u32Magic) return TRUE;
  }
  return FALSE;
}

U32 U_NETUPDATE_u32Version(const U8* pu8, U32 u32Length, U32 u32FileSize) {
  if (pu8 == nullptr || u32FileSize < VERSION_FILE_MIN) return NETUPDATE_NO_VERSION;
  for (U32 i = 0; i + VERSION_TAG_LEN + 4 <= u32Length; ++i) {
    if (memcmp(pu8 + i, VERSION_TAG, VERSION_TAG_LEN) == 0) return u32Le(pu8 + i + VERSION_TAG_LEN);
  }
  return NETUPDATE_NO_VERSION;
}

U16 U_NETUPDATE_u16Crc(const U8* pu8, size_t nLength, U16 u16Crc) {
  for (size_t i = 0; i < nLength; ++i) u16Crc = U_CRC16_u16CrcByte(pu8[i], u16Crc);
  return u16Crc;
}

void U_NETUPDATE_vGatewayCommand(U8 au8Out[NETUPDATE_GATEWAY_COMMAND_BYTES], const char acCommand[4], U32 u32Value) {
  memcpy(au8Out, acCommand, 4);
  vPutLe(au8Out + 4, u32Value);
}

void U_NETUPDATE_vGatewayVersionCommand(U8 au8Out[NETUPDATE_GATEWAY_COMMAND_BYTES], U32 u32Version) {
  char ac[16];
  (void)snprintf(ac, sizeof ac, "WSWU%04u", static_cast<unsigned>(u32Version % 10000));
  memcpy(au8Out, ac, NETUPDATE_GATEWAY_COMMAND_BYTES);
}

BOOLEAN U_NETUPDATE_bReplyIs(const U8 au8Reply[NETUPDATE_GATEWAY_REPLY_BYTES], const char acWord[4]) {
  return memcmp(au8Reply, acWord, NETUPDATE_GATEWAY_REPLY_BYTES) == 0 ? TRUE : FALSE;
}

BOOLEAN U_NETUPDATE_bPacketSize(const U8 au8Reply[NETUPDATE_GATEWAY_REPLY_BYTES], U32* pu32Size) {
  const U32 u32 = u32Le(au8Reply);
  if (u32 < NETUPDATE_PACKET_MIN || u32 > NETUPDATE_PACKET_MAX) return FALSE;
  *pu32Size = u32;
  return TRUE;
}

void U_NETUPDATE_vEncodeUpdMsg(const PIVORA_UPDMSG& sMsg, U8 au8Out[PIVORA_UPDMSG_BYTES]) {
  memcpy(au8Out, &sMsg, PIVORA_UPDMSG_BYTES);
}

PIVORA_UPDMSG_ID U_NETUPDATE_eDecodeUpdMsg(const U8 au8In[PIVORA_UPDMSG_BYTES], PIVORA_UPDMSG* pMsg) {
  memcpy(pMsg, au8In, PIVORA_UPDMSG_BYTES);
  if (memcmp(au8In, KV_FLAG, sizeof KV_FLAG) != 0) return UPDMSG_INVALID;
  return static_cast<PIVORA_UPDMSG_ID>(pMsg->u8MsgId);
}

PIVORA_UPDMSG U_NETUPDATE_sUpdMsg(PIVORA_UPDMSG_ID eId, U8 u8File, U32 u32Length) {
  PIVORA_UPDMSG s{};
  memcpy(&s.u32Flag, KV_FLAG, sizeof KV_FLAG);
  s.u8MsgId = eId;
  s.u8File = u8File;
  s.u32Length = u32Length;
  return s;
}

BOOLEAN U_NETUPDATE_bGatewayUrl(char* pcOut, size_t nOut, const char* pcClass, U32 u32Version, U32 u32FileSize,
                                U16 u16Crc, const char* pcAddress, U16 u16Port) {
  const int n = snprintf(pcOut, nOut, "service:%s.%s:%04u:%08u:%08x:%08x://%s,%d", pcClass, AUTHORITY,
                         static_cast<unsigned>(u32Version), static_cast<unsigned>(u32FileSize),
                         static_cast<unsigned>(u16Crc), static_cast<unsigned>(NETUPDATE_URL_CONSTANT), pcAddress,
                         static_cast<int>(u16Port));
  return n > 0 && static_cast<size_t>(n) < nOut ? TRUE : FALSE;
}

BOOLEAN U_NETUPDATE_bAutopilotUrl(char* pcOut, size_t nOut, const char* pcAddress, U16 u16Port) {
  const int n = snprintf(pcOut, nOut, "service:PivoraUpdate.%s://%s:%d", AUTHORITY, pcAddress,
                         static_cast<int>(u16Port));
  return n > 0 && static_cast<size_t>(n) < nOut ? TRUE : FALSE;
}

BOOLEAN U_NETUPDATE_bClientVersion(const char* pcUrl, const char* pcType, U32* pu32Version) {
  const size_t nType = strlen(pcType);
  if (strncmp(pcUrl, pcType, nType) != 0) return FALSE;
  const char* pc = pcUrl + nType;
  // Each character is checked before the next is read, so a short URL ends the look.
  if (pc[0] != ':') return FALSE;
  U32 u32 = 0;
  for (int i = 1; i <= 4; ++i) {
    if (pc[i] < '0' || pc[i] > '9') return FALSE;
    u32 = u32 * 10 + static_cast<U32>(pc[i] - '0');
  }
  if (pc[5] != ':') return FALSE;
  *pu32Version = u32;
  return TRUE;
}

void U_NETUPDATE_vVersionText(U32 u32Version, char acOut[NETUPDATE_VERSION_SLOT + 1]) {
  if (u32Version > 9999) {
    memcpy(acOut, "-.---", NETUPDATE_VERSION_SLOT + 1);
    return;
  }
  (void)snprintf(acOut, NETUPDATE_VERSION_SLOT + 1, "%1u.%03u", static_cast<unsigned>(u32Version / 1000),
                 static_cast<unsigned>(u32Version % 1000));
}

void U_NETUPDATE_vFillPhrase(char acOut[NETUPDATE_MESSAGE_SIZE], const char* pcPhrase, const char* pcName,
                             BOOLEAN bVersions, U32 u32AccessoryVersion, U32 u32FileVersion) {
  acOut[0] = '\0';
  const char* pcOpen = strchr(pcPhrase, '{');
  const char* pcClose = pcOpen != nullptr ? strchr(pcOpen, '}') : nullptr;
  size_t n = 0;
  if (pcOpen == nullptr) {
    n = nAppend(acOut, n, NETUPDATE_MESSAGE_SIZE, pcPhrase, strlen(pcPhrase));
  } else {
    n = nAppend(acOut, n, NETUPDATE_MESSAGE_SIZE, pcPhrase, static_cast<size_t>(pcOpen - pcPhrase));
    n = nAppend(acOut, n, NETUPDATE_MESSAGE_SIZE, pcName, strlen(pcName));
    if (pcClose != nullptr) n = nAppend(acOut, n, NETUPDATE_MESSAGE_SIZE, pcClose + 1, strlen(pcClose + 1));
  }
  if (!bVersions) return;
  // The slots are looked for after the name, so a name holding "#.###" keeps it.
  const size_t nFrom = pcOpen != nullptr ? static_cast<size_t>(pcOpen - pcPhrase) + strlen(pcName) : 0;
  char* pc = nFrom <= n ? acOut + nFrom : acOut + n;
  const U32 au32[2] = {u32AccessoryVersion, u32FileVersion};
  for (const U32 u32 : au32) {
    pc = strstr(pc, "#.###");
    if (pc == nullptr) return;
    char acSlot[NETUPDATE_VERSION_SLOT + 1];
    U_NETUPDATE_vVersionText(u32, acSlot);
    memcpy(pc, acSlot, NETUPDATE_VERSION_SLOT);
    pc += NETUPDATE_VERSION_SLOT;
  }
}
