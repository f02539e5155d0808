// The two update exchanges over a connected TCP socket, each wait bounded:
// the gateway's command exchange (the unit sends 8-byte commands and the
// file, the gateway answers 4 bytes) and the autopilot's 12-byte messages
// with the file in 512-byte pieces, at most four unacknowledged. Called on
// the update task's thread; tests drive them from a peer thread on loopback.
#pragma once

#include "network/u_netupdate_msg.h"
#include "runtime/l_fs.h"
#include "runtime/l_types.h"

enum class NETUPDATE_END : U32 {
  DONE = 0,         // the accessory confirmed the whole file
  SEND_FAILED,      // the peer closed or a send did not complete in time
  NO_REPLY,         // no complete reply within the reply limit
  CLOSED,           // the peer closed before its reply was complete
  BAD_REPLY,        // a reply other than the one due ("ACK ", "DONE", UPDMSG_ACK)
  BAD_PACKET_SIZE,  // a packet size outside 1,024..1,048,575
  FILE_ERROR,       // the file could not be rewound or read whole
};
[[nodiscard]] const char* U_NETUPDATE_pcEndName(NETUPDATE_END e);

// Transfer pieces: never more than the task's buffer, whatever the gateway asks.
constexpr U32 NETUPDATE_BUFFER_BYTES = 4096;
constexpr U32 NETUPDATE_AUTOPILOT_PIECE = 512;
constexpr U32 NETUPDATE_AUTOPILOT_UNACKED_MAX = 4;

// The gateway exchange from "WSWU" to "DONE": the file read from its start in
// pieces of min(packet size, 4,096, bytes left) through pu8Buffer (4,096
// bytes). Every reply must come within u32ReplyMs; a piece not answered
// "ACK " ends the exchange.
[[nodiscard]] NETUPDATE_END U_NETUPDATE_eServeGateway(int nSocket, FS_FILE* pFile, U32 u32Version, U32 u32FileSize,
                                                      U8* pu8Buffer, U32 u32ReplyMs);

// One autopilot message: up to u32ReplyMs for its first byte, and the whole
// 12 bytes within u32ReplyMs of that, so a peer that trickles bytes cannot
// hold the task. UPDMSG_WAIT messages are dropped and the next one read.
// UPDMSG_TIMEOUT: nothing came; UPDMSG_INVALID: closed, failed or cut short,
// or a message without the "KVsw" flag; UPDMSG_DONE: the socket reported an error.
[[nodiscard]] PIVORA_UPDMSG_ID U_NETUPDATE_eGetUpdMsg(int nSocket, PIVORA_UPDMSG* pMsg, U32 u32ReplyMs);
[[nodiscard]] BOOLEAN U_NETUPDATE_bSendUpdMsg(int nSocket, const PIVORA_UPDMSG& sMsg, U32 u32ReplyMs);

// The autopilot's software: UPDMSG_SEND_SW with the file and its length
// (answered UPDMSG_ACK), the file in pieces of min(512, bytes left) with at
// most four unacknowledged, every acknowledgement collected, then
// UPDMSG_END_OF_FILE (an answer of UPDMSG_NAK fails). pu8Buffer holds 512 bytes.
[[nodiscard]] NETUPDATE_END U_NETUPDATE_eSendAutopilotSoftware(int nSocket, FS_FILE* pFile, U32 u32FileSize,
                                                               U8 u8File, U8* pu8Buffer, U32 u32ReplyMs);

// Sends all bytes within u32Ms; FALSE when the peer closed or time ran out.
[[nodiscard]] BOOLEAN U_NETUPDATE_bSendAll(int nSocket, const U8* pu8, U32 u32Length, U32 u32Ms);
// Reads exactly u32Length bytes within u32Ms.
[[nodiscard]] NETUPDATE_END U_NETUPDATE_eReadAll(int nSocket, U8* pu8, U32 u32Length, U32 u32Ms);
