// The update exchanges over a connected socket. Every wait goes through
// poll with the time left to one deadline on the millisecond clock, so a
// silent or slow accessory ends its exchange instead of holding the update
// task. Sends use MSG_NOSIGNAL: a peer that closed gives a failed send, not
// a signal.
#include "network/u_netupdate_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>

#include "runtime/l_clock.h"

namespace {

int nLeftMs(U64 u64Deadline) {
  const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
  return u64Now >= u64Deadline ? 0 : static_cast<int>(u64Deadline - u64Now);
}

// Waits for the events until the deadline: >0 ready, 0 time out, <0 error
// reported on the socket.
int nWait(int nSocket, short sEvents, U64 u64Deadline) {
  for (;;) {
    pollfd p{nSocket, sEvents, 0};
    const int n = poll(&p, 1, nLeftMs(u64Deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n;
    if ((p.revents & sEvents) != 0) return 1;
    return -1;  // POLLERR, POLLHUP or POLLNVAL without data
  }
}

NETUPDATE_END eReadUntil(int nSocket, U8* pu8, U32 u32Length, U64 u64Deadline) {
  U32 u32Got = 0;
  while (u32Got < u32Length) {
    const int nReady = nWait(nSocket, POLLIN, u64Deadline);
    if (nReady == 0) return NETUPDATE_END::NO_REPLY;
    if (nReady < 0) return NETUPDATE_END::CLOSED;
    const ssize_t n = recv(nSocket, pu8 + u32Got, u32Length - u32Got, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return NETUPDATE_END::CLOSED;
    u32Got += static_cast<U32>(n);
  }
  return NETUPDATE_END::DONE;
}

// One command, then a reply that must be exactly acWord.
NETUPDATE_END eCommand(int nSocket, const U8 au8Command[NETUPDATE_GATEWAY_COMMAND_BYTES], const char acWord[4],
                       U32 u32ReplyMs) {
  if (!U_NETUPDATE_bSendAll(nSocket, au8Command, NETUPDATE_GATEWAY_COMMAND_BYTES, u32ReplyMs)) {
    return NETUPDATE_END::SEND_FAILED;
  }
  U8 au8Reply[NETUPDATE_GATEWAY_REPLY_BYTES];
  const NETUPDATE_END e = U_NETUPDATE_eReadAll(nSocket, au8Reply, sizeof au8Reply, u32ReplyMs);
  if (e != NETUPDATE_END::DONE) return e;
  return U_NETUPDATE_bReplyIs(au8Reply, acWord) ? NETUPDATE_END::DONE : NETUPDATE_END::BAD_REPLY;
}

NETUPDATE_END eCommand(int nSocket, const char acCommand[4], U32 u32Value, const char acWord[4], U32 u32ReplyMs) {
  U8 au8[NETUPDATE_GATEWAY_COMMAND_BYTES];
  U_NETUPDATE_vGatewayCommand(au8, acCommand, u32Value);
  return eCommand(nSocket, au8, acWord, u32ReplyMs);
}

BOOLEAN bRewind(FS_FILE* pFile) { return fseek(pFile, 0, SEEK_SET) == 0 ? TRUE : FALSE; }

NETUPDATE_END eExpectAck(int nSocket, U32 u32ReplyMs) {
  PIVORA_UPDMSG s{};
  const PIVORA_UPDMSG_ID e = U_NETUPDATE_eGetUpdMsg(nSocket, &s, u32ReplyMs);
  if (e == UPDMSG_ACK) return NETUPDATE_END::DONE;
  if (e == UPDMSG_TIMEOUT) return NETUPDATE_END::NO_REPLY;
  if (e == UPDMSG_INVALID || e == UPDMSG_DONE) return NETUPDATE_END::CLOSED;
  return NETUPDATE_END::BAD_REPLY;
}

}  // namespace

const char* U_NETUPDATE_pcEndName(NETUPDATE_END e) {
  switch (e) {
    case NETUPDATE_END::DONE: return "done";
    case NETUPDATE_END::SEND_FAILED: return "send failed";
    case NETUPDATE_END::NO_REPLY: return "no reply";
    case NETUPDATE_END::CLOSED: return "closed";
    case NETUPDATE_END::BAD_REPLY: return "bad reply";
    case NETUPDATE_END::BAD_PACKET_SIZE: return "bad packet size";
    case NETUPDATE_END::FILE_ERROR: return "file error";
  }
  return "?";
}

BOOLEAN U_NETUPDATE_bSendAll(int nSocket, const U8* pu8, U32 u32Length, U32 u32Ms) {
  const U64 u64Deadline = L_CLOCK_qwGetTimeInMillis() + u32Ms;
  U32 u32Sent = 0;
  while (u32Sent < u32Length) {
    const ssize_t n = send(nSocket, pu8 + u32Sent, u32Length - u32Sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      u32Sent += static_cast<U32>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (nWait(nSocket, POLLOUT, u64Deadline) <= 0) return FALSE;
      continue;
    }
    return FALSE;
  }
  return TRUE;
}

NETUPDATE_END U_NETUPDATE_eReadAll(int nSocket, U8* pu8, U32 u32Length, U32 u32Ms) {
  return eReadUntil(nSocket, pu8, u32Length, L_CLOCK_qwGetTimeInMillis() + u32Ms);
}

NETUPDATE_END U_NETUPDATE_eServeGateway(int nSocket, FS_FILE* pFile, U32 u32Version, U32 u32FileSize,
                                        U8* pu8Buffer, U32 u32ReplyMs) {
  U8 au8[NETUPDATE_GATEWAY_COMMAND_BYTES];
  U_NETUPDATE_vGatewayVersionCommand(au8, u32Version);
  NETUPDATE_END e = eCommand(nSocket, au8, "ACK ", u32ReplyMs);
  if (e != NETUPDATE_END::DONE) return e;
  U_NETUPDATE_vGatewayCommand(au8, "RPKS", 0);
  if (!U_NETUPDATE_bSendAll(nSocket, au8, sizeof au8, u32ReplyMs)) return NETUPDATE_END::SEND_FAILED;
  U8 au8Reply[NETUPDATE_GATEWAY_REPLY_BYTES];
  e = U_NETUPDATE_eReadAll(nSocket, au8Reply, sizeof au8Reply, u32ReplyMs);
  if (e != NETUPDATE_END::DONE) return e;
  U32 u32Packet = 0;
  if (!U_NETUPDATE_bPacketSize(au8Reply, &u32Packet)) return NETUPDATE_END::BAD_PACKET_SIZE;
  const U32 u32Piece = u32Packet < NETUPDATE_BUFFER_BYTES ? u32Packet : NETUPDATE_BUFFER_BYTES;
  struct STEP {
    const char* pcCommand;
    U32 u32Value;
  };
  const STEP aSteps[] = {{"WSWS", u32FileSize}, {"WSWS", u32FileSize}, {"WTIM", NETUPDATE_WTIM_VALUE}, {"WSWD", 0}};
  for (const STEP& s : aSteps) {
    e = eCommand(nSocket, s.pcCommand, s.u32Value, "ACK ", u32ReplyMs);
    if (e != NETUPDATE_END::DONE) return e;
  }
  if (!bRewind(pFile)) return NETUPDATE_END::FILE_ERROR;
  for (U32 u32Left = u32FileSize; u32Left > 0;) {
    const U32 n = u32Left < u32Piece ? u32Left : u32Piece;
    if (fread(pu8Buffer, 1, n, pFile) != n) return NETUPDATE_END::FILE_ERROR;
    if (!U_NETUPDATE_bSendAll(nSocket, pu8Buffer, n, u32ReplyMs)) return NETUPDATE_END::SEND_FAILED;
    e = U_NETUPDATE_eReadAll(nSocket, au8Reply, sizeof au8Reply, u32ReplyMs);
    if (e != NETUPDATE_END::DONE) return e;
    // A piece not acknowledged is a hole in the gateway's copy: stop here.
    if (!U_NETUPDATE_bReplyIs(au8Reply, "ACK ")) return NETUPDATE_END::BAD_REPLY;
    u32Left -= n;
  }
  return eCommand(nSocket, "RSTA", 0, "DONE", u32ReplyMs);
}

PIVORA_UPDMSG_ID U_NETUPDATE_eGetUpdMsg(int nSocket, PIVORA_UPDMSG* pMsg, U32 u32ReplyMs) {
  for (;;) {
    const int nReady = nWait(nSocket, POLLIN, L_CLOCK_qwGetTimeInMillis() + u32ReplyMs);
    if (nReady == 0) return UPDMSG_TIMEOUT;
    if (nReady < 0) {
      // A peer that closed is readable (0 bytes); only a socket error is "done".
      int nError = 0;
      socklen_t n = sizeof nError;
      if (getsockopt(nSocket, SOL_SOCKET, SO_ERROR, &nError, &n) == 0 && nError != 0) return UPDMSG_DONE;
      return UPDMSG_INVALID;
    }
    U8 au8[PIVORA_UPDMSG_BYTES];
    if (U_NETUPDATE_eReadAll(nSocket, au8, sizeof au8, u32ReplyMs) != NETUPDATE_END::DONE) return UPDMSG_INVALID;
    const PIVORA_UPDMSG_ID e = U_NETUPDATE_eDecodeUpdMsg(au8, pMsg);
    if (e != UPDMSG_WAIT) return e;
  }
}

BOOLEAN U_NETUPDATE_bSendUpdMsg(int nSocket, const PIVORA_UPDMSG& sMsg, U32 u32ReplyMs) {
  U8 au8[PIVORA_UPDMSG_BYTES];
  U_NETUPDATE_vEncodeUpdMsg(sMsg, au8);
  return U_NETUPDATE_bSendAll(nSocket, au8, sizeof au8, u32ReplyMs);
}

NETUPDATE_END U_NETUPDATE_eSendAutopilotSoftware(int nSocket, FS_FILE* pFile, U32 u32FileSize, U8 u8File,
                                                 U8* pu8Buffer, U32 u32ReplyMs) {
  if (!bRewind(pFile)) return NETUPDATE_END::FILE_ERROR;
  if (!U_NETUPDATE_bSendUpdMsg(nSocket, U_NETUPDATE_sUpdMsg(UPDMSG_SEND_SW, u8File, u32FileSize), u32ReplyMs)) {
    return NETUPDATE_END::SEND_FAILED;
  }
  NETUPDATE_END e = eExpectAck(nSocket, u32ReplyMs);
  if (e != NETUPDATE_END::DONE) return e;
  U32 u32Unacked = 0;
  for (U32 u32Left = u32FileSize; u32Left > 0;) {
    const U32 n = u32Left < NETUPDATE_AUTOPILOT_PIECE ? u32Left : NETUPDATE_AUTOPILOT_PIECE;
    if (fread(pu8Buffer, 1, n, pFile) != n) return NETUPDATE_END::FILE_ERROR;
    if (!U_NETUPDATE_bSendAll(nSocket, pu8Buffer, n, u32ReplyMs)) return NETUPDATE_END::SEND_FAILED;
    u32Left -= n;
    if (++u32Unacked == NETUPDATE_AUTOPILOT_UNACKED_MAX && u32Left > 0) {
      e = eExpectAck(nSocket, u32ReplyMs);
      if (e != NETUPDATE_END::DONE) return e;
      --u32Unacked;
    }
  }
  for (; u32Unacked > 0; --u32Unacked) {
    e = eExpectAck(nSocket, u32ReplyMs);
    if (e != NETUPDATE_END::DONE) return e;
  }
  if (!U_NETUPDATE_bSendUpdMsg(nSocket, U_NETUPDATE_sUpdMsg(UPDMSG_END_OF_FILE, u8File, u32FileSize), u32ReplyMs)) {
    return NETUPDATE_END::SEND_FAILED;
  }
  // The end is confirmed by any answer but a refusal; silence or a dropped
  // connection is not a confirmation.
  PIVORA_UPDMSG s{};
  const PIVORA_UPDMSG_ID eEnd = U_NETUPDATE_eGetUpdMsg(nSocket, &s, u32ReplyMs);
  if (eEnd == UPDMSG_NAK) return NETUPDATE_END::BAD_REPLY;
  if (eEnd == UPDMSG_TIMEOUT) return NETUPDATE_END::NO_REPLY;
  if (eEnd == UPDMSG_INVALID || eEnd == UPDMSG_DONE) return NETUPDATE_END::CLOSED;
  return NETUPDATE_END::DONE;
}
