// Test peers of the network software update, run on their own threads over
// loopback: a gateway that plays the command exchange of TCP 50001 and
// keeps what it received, and an autopilot part that plays the 12-byte
// message exchange of TCP 50945. Each wait is bounded; each peer records
// what it saw for the test to compare, and never asserts on its own thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "network/u_netupdate_msg.h"

namespace netupdate_peers {

constexpr int WAIT_MS = 5000;

inline int nConnect(U16 u16Port) {
  const int n = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(u16Port);
  if (n >= 0 && connect(n, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return n;
  if (n >= 0) close(n);
  return -1;
}

// Exactly n bytes within nMs; false on close, error or time-out.
inline bool bRead(int nSocket, U8* pu8, size_t n, int nMs = WAIT_MS) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
  size_t nGot = 0;
  while (nGot < n) {
    const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now());
    pollfd p{nSocket, POLLIN, 0};
    if (nLeft.count() <= 0 || poll(&p, 1, static_cast<int>(nLeft.count())) <= 0) return false;
    const ssize_t r = recv(nSocket, pu8 + nGot, n - nGot, 0);
    if (r <= 0) return false;
    nGot += static_cast<size_t>(r);
  }
  return true;
}

inline bool bSend(int nSocket, const void* pv, size_t n) {
  return send(nSocket, pv, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
}

// True when nothing arrives within nMs (the unit is waiting for us).
inline bool bQuiet(int nSocket, int nMs) {
  pollfd p{nSocket, POLLIN, 0};
  return poll(&p, 1, nMs) == 0;
}

// True when the unit closed the connection within the wait.
inline bool bClosedByUnit(int nSocket) {
  U8 u8;
  pollfd p{nSocket, POLLIN, 0};
  return poll(&p, 1, WAIT_MS) == 1 && recv(nSocket, &u8, 1, 0) == 0;
}

inline U32 u32Le(const U8* pu8) {
  return static_cast<U32>(pu8[0]) | static_cast<U32>(pu8[1]) << 8 | static_cast<U32>(pu8[2]) << 16 |
         static_cast<U32>(pu8[3]) << 24;
}

// ---- gateway ----

struct GATEWAY_PLAN {
  U32 u32PacketSize = 2048;
  int nNakPiece = -1;         // the piece answered "NAK " instead of "ACK "
  bool bSilentAfterWswu = false;  // answers nothing to the first command
};

struct GATEWAY_SEEN {
  std::vector<std::string> asCommands;  // "WSWU2010", "RPKS 0", "WSWS 1500"...
  std::vector<U32> au32Pieces;          // sizes of the file's pieces
  std::vector<U8> au8File;
  bool bDone = false;                   // "DONE" sent after RSTA
  bool bClosedByUnit = false;           // the unit ended the connection
};

// Plays one connection of the gateway side.
inline GATEWAY_SEEN sRunGateway(int nSocket, const GATEWAY_PLAN& plan) {
  GATEWAY_SEEN seen;
  U8 au8[8];
  auto command = [&](std::string* ps, U32* pu32) {
    if (!bRead(nSocket, au8, 8)) return false;
    *ps = std::string(reinterpret_cast<char*>(au8), 4);
    *pu32 = u32Le(au8 + 4);
    return true;
  };
  if (!bRead(nSocket, au8, 8)) return seen;
  seen.asCommands.push_back(std::string(reinterpret_cast<char*>(au8), 8));
  if (plan.bSilentAfterWswu) {
    seen.bClosedByUnit = bClosedByUnit(nSocket);
    return seen;
  }
  (void)bSend(nSocket, "ACK ", 4);
  std::string s;
  U32 u32 = 0, u32Size = 0;
  if (!command(&s, &u32)) return seen;
  seen.asCommands.push_back(s + " " + std::to_string(u32));
  U8 au8Size[4];
  for (int i = 0; i < 4; ++i) au8Size[i] = static_cast<U8>(plan.u32PacketSize >> (8 * i));
  (void)bSend(nSocket, au8Size, 4);
  if (plan.u32PacketSize < NETUPDATE_PACKET_MIN) {
    seen.bClosedByUnit = bClosedByUnit(nSocket);
    return seen;
  }
  for (int i = 0; i < 4; ++i) {
    if (!command(&s, &u32)) return seen;
    seen.asCommands.push_back(s + " " + std::to_string(u32));
    if (s == "WSWS") u32Size = u32;
    (void)bSend(nSocket, "ACK ", 4);
  }
  const U32 u32Piece = plan.u32PacketSize < 4096 ? plan.u32PacketSize : 4096;
  for (U32 u32Left = u32Size; u32Left > 0;) {
    const U32 n = u32Left < u32Piece ? u32Left : u32Piece;
    std::vector<U8> piece(n);
    if (!bRead(nSocket, piece.data(), n)) return seen;
    seen.au32Pieces.push_back(n);
    seen.au8File.insert(seen.au8File.end(), piece.begin(), piece.end());
    u32Left -= n;
    if (static_cast<int>(seen.au32Pieces.size()) - 1 == plan.nNakPiece) {
      (void)bSend(nSocket, "NAK ", 4);
      seen.bClosedByUnit = bClosedByUnit(nSocket);
      return seen;
    }
    (void)bSend(nSocket, "ACK ", 4);
  }
  if (!command(&s, &u32)) return seen;
  seen.asCommands.push_back(s + " " + std::to_string(u32));
  seen.bDone = s == "RSTA" && bSend(nSocket, "DONE", 4);
  return seen;
}

// ---- autopilot ----

struct AUTOPILOT_PLAN {
  U8 u8File = PIVORA_FILE_CONTROLLER;
  U16 u16Version = 2005;
  bool bWaitMessages = true;  // an UPDMSG_WAIT before every acknowledgement
  bool bNakEnd = false;       // refuses the end of the file
  bool bStallMidMessage = false;  // sends 6 bytes of its first acknowledgement, then nothing
};

struct AUTOPILOT_SEEN {
  bool bConnectAcked = false;
  U32 u32Announced = 0;            // u32Length of UPDMSG_SEND_SW
  U8 u8AnnouncedFile = 0;
  std::vector<U32> au32Pieces;
  std::vector<U8> au8File;
  U32 u32MostUnacked = 0;          // pieces received before an acknowledgement went out
  bool bPacedAtFour = true;        // nothing came while four pieces were unacknowledged
  bool bWaitedForAcks = true;      // nothing came after the last piece before our acknowledgements
  bool bEndOfFile = false;
};

inline bool bSendMsg(int nSocket, PIVORA_UPDMSG_ID e, U8 u8File, U16 u16Version) {
  PIVORA_UPDMSG s = U_NETUPDATE_sUpdMsg(e, u8File, 0);
  s.u16Version = u16Version;
  U8 au8[PIVORA_UPDMSG_BYTES];
  U_NETUPDATE_vEncodeUpdMsg(s, au8);
  return bSend(nSocket, au8, sizeof au8);
}

inline PIVORA_UPDMSG_ID eReadMsg(int nSocket, PIVORA_UPDMSG* p) {
  U8 au8[PIVORA_UPDMSG_BYTES];
  if (!bRead(nSocket, au8, sizeof au8)) return UPDMSG_INVALID;
  return U_NETUPDATE_eDecodeUpdMsg(au8, p);
}

// Plays the part from its connect message to the end of the file.
inline AUTOPILOT_SEEN sRunAutopilot(int nSocket, const AUTOPILOT_PLAN& plan) {
  AUTOPILOT_SEEN seen;
  PIVORA_UPDMSG m{};
  auto ack = [&] {
    if (plan.bWaitMessages) (void)bSendMsg(nSocket, UPDMSG_WAIT, plan.u8File, 0);
    return bSendMsg(nSocket, UPDMSG_ACK, plan.u8File, 0);
  };
  if (!bSendMsg(nSocket, UPDMSG_CONNECT, plan.u8File, 0)) return seen;
  seen.bConnectAcked = eReadMsg(nSocket, &m) == UPDMSG_ACK;
  (void)bSendMsg(nSocket, UPDMSG_WANT_SW, plan.u8File, plan.u16Version);
  if (eReadMsg(nSocket, &m) != UPDMSG_SEND_SW) return seen;
  seen.u32Announced = m.u32Length;
  seen.u8AnnouncedFile = m.u8File;
  if (plan.bStallMidMessage) {
    PIVORA_UPDMSG s = U_NETUPDATE_sUpdMsg(UPDMSG_ACK, plan.u8File, 0);
    (void)bSend(nSocket, &s, 6);
    (void)bClosedByUnit(nSocket);
    return seen;
  }
  (void)ack();
  U32 u32Unacked = 0;
  for (U32 u32Left = seen.u32Announced; u32Left > 0;) {
    const U32 n = u32Left < 512 ? u32Left : 512;
    std::vector<U8> piece(n);
    if (!bRead(nSocket, piece.data(), n)) return seen;
    seen.au32Pieces.push_back(n);
    seen.au8File.insert(seen.au8File.end(), piece.begin(), piece.end());
    u32Left -= n;
    ++u32Unacked;
    if (u32Unacked > seen.u32MostUnacked) seen.u32MostUnacked = u32Unacked;
    if (u32Unacked == 4 && u32Left > 0) {
      seen.bPacedAtFour = seen.bPacedAtFour && bQuiet(nSocket, 150);
      (void)ack();
      --u32Unacked;
    }
  }
  seen.bWaitedForAcks = bQuiet(nSocket, 150);
  for (; u32Unacked > 0; --u32Unacked) (void)ack();
  seen.bEndOfFile = eReadMsg(nSocket, &m) == UPDMSG_END_OF_FILE;
  (void)bSendMsg(nSocket, plan.bNakEnd ? UPDMSG_NAK : UPDMSG_ACK, plan.u8File, 0);
  return seen;
}

}  // namespace netupdate_peers
