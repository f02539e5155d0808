// Records of the accessory software update: the update file's header (marker
// and version within the first 512 bytes), its CRC-16, the gateway's 8-byte
// commands and 4-byte replies (TCP 50001), the autopilot's 12-byte messages
// (TCP 50945), the SLP URLs of the announcement and of the accessories, and
// the question text with its two version slots. Pure functions over caller
// buffers: the update task, its tests and the fuzz targets share them.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

enum ETH_UPDATE_TYPE : U32 { NO_UPDATE = 0, NMEA2K = 1, KV2R = 2, KV2C = 3, END_UPDATES = 4 };

constexpr U32 NETUPDATE_MAGIC_NMEA2K = 0x6E;
constexpr U32 NETUPDATE_MAGIC_KV2R = 0x15B;
constexpr U32 NETUPDATE_MAGIC_KV2C = 0x15A;

// ---- update files ----
// The part of a file searched for the marker and the version.
constexpr U32 NETUPDATE_HEADER_BYTES = 512;
// Version of a file that does not state one (or is shorter than 13 bytes).
constexpr U32 NETUPDATE_NO_VERSION = 9999;
// "XYZZY" followed by the accessory code, least significant byte first,
// anywhere in the bytes given.
[[nodiscard]] BOOLEAN U_NETUPDATE_bHasMarker(const U8* pu8, U32 u32Length, U32 u32Magic);
// The U32 (least significant first) after "@V@e@r@" and a zero byte, taken
// only when all four bytes lie within the bytes given; 9999 without one or
// when the whole file is shorter than 13 bytes.
[[nodiscard]] U32 U_NETUPDATE_u32Version(const U8* pu8, U32 u32Length, U32 u32FileSize);
// CRC-16 of the bytes continued from u16Crc (0 to start).
[[nodiscard]] U16 U_NETUPDATE_u16Crc(const U8* pu8, size_t nLength, U16 u16Crc);

// ---- gateway exchange ----
constexpr U32 NETUPDATE_GATEWAY_COMMAND_BYTES = 8;
constexpr U32 NETUPDATE_GATEWAY_REPLY_BYTES = 4;
constexpr U32 NETUPDATE_PACKET_MIN = 1024;
constexpr U32 NETUPDATE_PACKET_MAX = 1048575;
constexpr U32 NETUPDATE_WTIM_VALUE = 0x4D113F80;
constexpr U32 NETUPDATE_URL_CONSTANT = 0x4D425CE7;
// A four-character command and a U32, least significant byte first.
void U_NETUPDATE_vGatewayCommand(U8 au8Out[NETUPDATE_GATEWAY_COMMAND_BYTES], const char acCommand[4], U32 u32Value);
// "WSWU" and the version as four decimal digits (the last four of a larger one).
void U_NETUPDATE_vGatewayVersionCommand(U8 au8Out[NETUPDATE_GATEWAY_COMMAND_BYTES], U32 u32Version);
// TRUE when the reply is exactly the four characters ("ACK ", "DONE").
[[nodiscard]] BOOLEAN U_NETUPDATE_bReplyIs(const U8 au8Reply[NETUPDATE_GATEWAY_REPLY_BYTES], const char acWord[4]);
// The packet size of a reply to "RPKS"; FALSE outside 1,024..1,048,575.
[[nodiscard]] BOOLEAN U_NETUPDATE_bPacketSize(const U8 au8Reply[NETUPDATE_GATEWAY_REPLY_BYTES], U32* pu32Size);

// ---- autopilot messages ----
enum PIVORA_UPDMSG_ID : U8 {
  UPDMSG_ACK = 65,
  UPDMSG_NAK = 66,
  UPDMSG_CONNECT = 67,
  UPDMSG_DONE = 68,
  UPDMSG_ERROR = 69,
  UPDMSG_WAIT = 70,
  UPDMSG_WANT_SW = 71,
  UPDMSG_HAVE_SW = 72,
  UPDMSG_RQST_SW = 73,
  UPDMSG_SEND_SW = 74,
  UPDMSG_END_OF_FILE = 75,
  UPDMSG_TIMEOUT = 76,  // produced locally, never sent
  UPDMSG_INVALID = 77,  // produced locally, never sent
};
constexpr U8 PIVORA_FILE_CONTROLLER = 'C';
constexpr U8 PIVORA_FILE_REMOTE = 'R';

// Host byte order on the wire, as the accessory expects it.
struct PIVORA_UPDMSG {
  U32 u32Flag;  // "KVsw"
  U8 u8MsgId;
  U8 u8File;
  U16 u16Version;
  U32 u32Length;
};
static_assert(sizeof(PIVORA_UPDMSG) == 12);
constexpr U32 PIVORA_UPDMSG_BYTES = 12;

void U_NETUPDATE_vEncodeUpdMsg(const PIVORA_UPDMSG& sMsg, U8 au8Out[PIVORA_UPDMSG_BYTES]);
// The message and its id; UPDMSG_INVALID when the flag is not "KVsw".
[[nodiscard]] PIVORA_UPDMSG_ID U_NETUPDATE_eDecodeUpdMsg(const U8 au8In[PIVORA_UPDMSG_BYTES], PIVORA_UPDMSG* pMsg);
// A message of the unit: the flag set, the id and the file given.
[[nodiscard]] PIVORA_UPDMSG U_NETUPDATE_sUpdMsg(PIVORA_UPDMSG_ID eId, U8 u8File, U32 u32Length);

// ---- service URLs ----
constexpr U32 NETUPDATE_URL_SIZE = 160;
// "service:<class>.varnel:VVVV:SSSSSSSS:CCCCCCCC:4d425ce7://<address>,50001";
// FALSE when it does not fit.
[[nodiscard]] BOOLEAN U_NETUPDATE_bGatewayUrl(char* pcOut, size_t nOut, const char* pcClass, U32 u32Version,
                                              U32 u32FileSize, U16 u16Crc, const char* pcAddress, U16 u16Port);
// "service:PivoraUpdate.varnel://<address>:<port>".
[[nodiscard]] BOOLEAN U_NETUPDATE_bAutopilotUrl(char* pcOut, size_t nOut, const char* pcAddress, U16 u16Port);
// An accessory's URL "<type>:VVVV:..." gives its version: the four decimal
// digits between the ":" after the type and the next ":" five characters on.
[[nodiscard]] BOOLEAN U_NETUPDATE_bClientVersion(const char* pcUrl, const char* pcType, U32* pu32Version);

// ---- question and versions as text ----
constexpr U32 NETUPDATE_MESSAGE_SIZE = 300;  // with its terminating zero
constexpr U32 NETUPDATE_VERSION_SLOT = 5;    // "#.###"
// "%1d.%03d" in five characters; a version that does not fit (above 9.999)
// shows "-.---" so that the slot never grows.
void U_NETUPDATE_vVersionText(U32 u32Version, char acOut[NETUPDATE_VERSION_SLOT + 1]);
// The phrase with the part between "{" and "}" replaced by the name; with
// bVersions, the first "#.###" after it holds the accessory's version, the
// second the file's. Cut to fit 300 characters (with the zero).
void U_NETUPDATE_vFillPhrase(char acOut[NETUPDATE_MESSAGE_SIZE], const char* pcPhrase, const char* pcName,
                             BOOLEAN bVersions, U32 u32AccessoryVersion, U32 u32FileVersion);
