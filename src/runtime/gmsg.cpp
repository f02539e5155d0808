// GMSG wire format and message layer. Composition runs in the sender's
// thread; reads, writes, request recording and time-outs in the GMSG task;
// decoding, dispatch and release in the receiving task's thread. A mailbox's
// request list is guarded by its resource (reentrant).
//
// A request 0x1A0001 from 192.168.1.10:50816 to 192.168.1.20:50816, user
// token 5, serial 1, body {1, 2} (84 bytes on the wire):
//   47 4D 53 47 | 01 00 1A 00 | 01 00 00 00 | 0C 00 00 00      sig id flags size
//   00 00 00 00 C0 A8 01 0A 80 C6 00 00 00 .. 00               source (20)
//   00 00 00 00 C0 A8 01 14 80 C6 00 00 00 .. 00               destination (20)
//   05 00 00 00 00 00 00 00 | 01 00 00 00 00 00 00 00          token, serial
//   01 00 00 00 01 00 00 00 02 00 00 00                        body
// Received input is checked before use: a short header, a wrong signature or
// a size beyond GMSG_MAX_BODY is refused (and counted) before any allocation.
#include "gmsg.h"
#include "l_testreset.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "h_memory.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_mutex.h"
#include "u_gmsg.h"

namespace {

std::atomic<U64> s_u64Token{0};

std::atomic<U32> s_u32BadHeader{0}, s_u32Oversize{0}, s_u32BadBody{0}, s_u32ShortBody{0}, s_u32Stalled{0};
std::atomic<U32> s_u32ForgedSender{0};

constexpr U32 COMPOSE_FIRST_BLOCK = 4096;
constexpr U32 COMPOSE_LARGEST_BLOCK = 262144;
constexpr int IO_CHUNK = 32768;
constexpr U32 DEFAULT_SEND_TIMEOUT_MS = 5000;
constexpr int RECEIVE_WAIT_S = 5;

constexpr const char* s_cServiceClass[29] = {
    "Default", "System", "Service", "Database", "Serial",       "Sonar",       "Xsonar",       "Nmea",
    "Gps",     "Ais",    "Compass", "Autopilot", "Chart",       "Nav",         "Twr",          "Radar",
    "Weather", "Log",    "Socketserver", "Video", "Pane",       "Test",        "CorvaneNmea",  "CorvaneTemp",
    "CorvaneSonar", "CorvaneAlarm", "CorvaneNav", "CorvaneMCast", "Pivora"};

const GMSG_MAP_INFO s_DefaultMspMapInfo = {0, GMSG_bDefaultMsgHandler, nullptr, nullptr, nullptr};

void vPut32(U8* p, U32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<U8>(v >> (8 * i));
}
void vPut64(U8* p, U64 v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<U8>(v >> (8 * i));
}
U32 u32Get(const U8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<U32>(p[3]) << 24); }
U64 u64Get(const U8* p) { return u32Get(p) | (static_cast<U64>(u32Get(p + 4)) << 32); }

// The IPv4 address is kept in network order in memory: its bytes go out as
// they lie, which is the address's octets in their usual order.
void vPutAddress(U8* p, const GMSG_ADDRESS* a) {
  vPut32(p, a->MsgAddressType);
  memcpy(p + 4, &a->u.Socket.u32Address, 4);
  vPut32(p + 8, a->u.Socket.u32Port);
  vPut32(p + 12, a->u.Socket.u32Unused1);
  vPut32(p + 16, a->u.Socket.u32Unused2);
}
void vGetAddress(const U8* p, GMSG_ADDRESS* a) {
  memset(a, 0, sizeof *a);
  a->MsgAddressType = u32Get(p);
  memcpy(&a->u.Socket.u32Address, p + 4, 4);
  a->u.Socket.u32Port = u32Get(p + 8);
  a->u.Socket.u32Unused1 = u32Get(p + 12);
  a->u.Socket.u32Unused2 = u32Get(p + 16);
}

void vClearInfo(GMSG_INFO* p) { memset(p, 0, sizeof *p); }

// Waits until the descriptor is readable (bWrite FALSE) or writable; 1 ready,
// 0 time-out, -1 failure; bError tells an error condition on the socket.
// poll, not select: any descriptor number is served.
int nWait(int nSocket, bool bWrite, U32 u32Ms, bool* pbError) {
  struct pollfd p = {nSocket, static_cast<short>(bWrite ? POLLOUT : POLLIN), 0};
  int r;
  do {
    r = poll(&p, 1, static_cast<int>(u32Ms));
  } while (r < 0 && errno == EINTR);
  *pbError = (r > 0 && (p.revents & (POLLERR | POLLNVAL)) && !(p.revents & p.events));
  return r;
}

}  // namespace

void GMSG_vMakeSocketAddress(GMSG_ADDRESS* pAddress, U32 u32Address, U32 u32Port) {
  memset(pAddress, 0, sizeof *pAddress);
  pAddress->MsgAddressType = GMSG_ADDRESS_SOCKET;
  pAddress->u.Socket.u32Address = u32Address;
  pAddress->u.Socket.u32Port = u32Port;
}

BOOLEAN GMSG_bAddressEqual(const GMSG_ADDRESS* pA, const GMSG_ADDRESS* pB) {
  return (pA->MsgAddressType == GMSG_ADDRESS_SOCKET && pB->MsgAddressType == GMSG_ADDRESS_SOCKET &&
          pA->u.Socket.u32Address == pB->u.Socket.u32Address && pA->u.Socket.u32Port == pB->u.Socket.u32Port)
             ? TRUE
             : FALSE;
}

void GMSG_vEncodeHeader(const GMSG_HEADER* h, U8 au8[GMSG_HEADER_SIZE]) {
  vPut32(au8, h->u32MsgSignature);
  vPut32(au8 + 4, h->u32MsgId);
  vPut32(au8 + 8, h->u32MsgFlags);
  vPut32(au8 + 12, h->u32MsgSize);
  vPutAddress(au8 + 16, &h->SrcAddress);
  vPutAddress(au8 + 36, &h->DstAddress);
  vPut64(au8 + 56, h->u64Token);
  vPut64(au8 + 64, h->__u64ReplyToken);
}

void GMSG_vDecodeHeader(const U8 au8[GMSG_HEADER_SIZE], GMSG_HEADER* h) {
  h->u32MsgSignature = u32Get(au8);
  h->u32MsgId = u32Get(au8 + 4);
  h->u32MsgFlags = u32Get(au8 + 8);
  h->u32MsgSize = u32Get(au8 + 12);
  vGetAddress(au8 + 16, &h->SrcAddress);
  vGetAddress(au8 + 36, &h->DstAddress);
  h->u64Token = u64Get(au8 + 56);
  h->__u64ReplyToken = u64Get(au8 + 64);
}

const char* GMSG_pcServiceClass(U32 u32Family) { return u32Family < 29 ? s_cServiceClass[u32Family] : "Unknown"; }

void GMSG_vGetStats(GMSG_STATS* p) {
  p->u32BadHeader = s_u32BadHeader;
  p->u32Oversize = s_u32Oversize;
  p->u32BadBody = s_u32BadBody;
  p->u32ShortBody = s_u32ShortBody;
  p->u32Stalled = s_u32Stalled;
  p->u32ForgedSender = s_u32ForgedSender;
}

BOOLEAN GMSG_bClaimFitsConnection(const GSOCKET* pConnection, const GMSG_ADDRESS* pClaimed) {
  if (pClaimed->MsgAddressType == GMSG_ADDRESS_SOCKET &&
      pClaimed->u.Socket.u32Address == pConnection->Address.u32Address) {
    return TRUE;
  }
  ++s_u32ForgedSender;
  return FALSE;
}

namespace {
const G_DATA_TYPE* const DT_GMSG_STATUS_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED64, nullptr};
}
const G_DATA_TYPE DT_GMSG_STATUS = DATATYPE_Struct("DT_GMSG_STATUS", sizeof(GMSG_STATUS), DT_GMSG_STATUS_MEMBER_LIST);
static_assert(sizeof(GMSG_STATUS) == 16);

// ---- composition and sending ----

namespace {

// Composition with the pools' waiting or non-waiting allocation; without a
// block (never when waiting) FALSE, nothing held.
BOOLEAN bCompose(void* (*pfAllocate)(U32), GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pSrcAddress,
                 const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType, void* pData,
                 U64 u64Token, U64 __u64ReplyToken, U32 u32Flags, BOOLEAN bUdp, U32 u32UdpLength) {
  vClearInfo(pMsgInfo);
  U32 u32Block = (pDataType && !bUdp) ? COMPOSE_FIRST_BLOCK : GMSG_HEADER_SIZE;
  pMsgInfo->pMsgHeader = static_cast<U8*>(pfAllocate(u32Block));
  if (!pMsgInfo->pMsgHeader) return FALSE;
  pMsgInfo->pStructMsg = pData;
  pMsgInfo->pDataType = pDataType;
  GMSG_HEADER* h = &pMsgInfo->Header;
  if (pSrcAddress) h->SrcAddress = *pSrcAddress;
  h->u32MsgSignature = GMSG_SIGNATURE;
  h->u32MsgId = eMsgId;
  h->u32MsgFlags = u32Flags;
  h->u32MsgSize = 0;
  h->u64Token = GMSG_NO_TOKEN;
  if (bUdp) {
    pMsgInfo->u32UdpLength = u32UdpLength;
  } else if (pDataType) {
    for (;;) {
      pMsgInfo->pRawMsg = pMsgInfo->pMsgHeader + GMSG_HEADER_SIZE;
      void* pvOut = pMsgInfo->pRawMsg;
      int nRemaining = static_cast<int>(u32Block) - GMSG_HEADER_SIZE, nSize = 0;
      const int r = pDataType->pfSerialize(pData, &pvOut, &nRemaining, &nSize, pDataType);
      if (r == DATATYPE_ERR_NO_ROOM && u32Block < COMPOSE_LARGEST_BLOCK) {
        u32Block *= 4;
        H_MEMORY_vFree(pMsgInfo->pMsgHeader);
        pMsgInfo->pMsgHeader = static_cast<U8*>(pfAllocate(u32Block));
        if (!pMsgInfo->pMsgHeader) {
          vClearInfo(pMsgInfo);
          return FALSE;
        }
        continue;
      }
      if (r < 0) {
        log_me("GMSG_bSerialize: serialization error");
        H_MEMORY_vFree(pMsgInfo->pMsgHeader);
        vClearInfo(pMsgInfo);
        return FALSE;
      }
      h->u32MsgSize = static_cast<U32>(r);
      break;
    }
  }
  if (pDstAddress) h->DstAddress = *pDstAddress;
  h->u64Token = u64Token;
  h->__u64ReplyToken = (u32Flags & GMSG_FLAG_REQUEST) ? ++s_u64Token : __u64ReplyToken;
  GMSG_vEncodeHeader(h, pMsgInfo->pMsgHeader);
  return TRUE;
}

}  // namespace

BOOLEAN GMSG_bCompose(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pSrcAddress, const GMSG_ADDRESS* pDstAddress,
                      GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType, void* pData, U64 u64Token,
                      U64 __u64ReplyToken, U32 u32Flags, BOOLEAN bUdp, U32 u32UdpLength) {
  return bCompose(H_MEMORY_pvMalloc, pMsgInfo, pSrcAddress, pDstAddress, eMsgId, pDataType, pData, u64Token,
                  __u64ReplyToken, u32Flags, bUdp, u32UdpLength);
}

BOOLEAN GMSG_bComposeNoWait(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pSrcAddress, const GMSG_ADDRESS* pDstAddress,
                            GMSG_ID_TYPE eMsgId, const G_DATA_TYPE* pDataType, void* pData, U64 u64Token,
                            U64 __u64ReplyToken, U32 u32Flags) {
  return bCompose(H_MEMORY_pvMallocNoWait, pMsgInfo, pSrcAddress, pDstAddress, eMsgId, pDataType, pData, u64Token,
                  __u64ReplyToken, u32Flags, FALSE, 0);
}

BOOLEAN GMSG_bSendSocket(GMSG_INFO* pMsgInfo, GSOCKET* pSendSocket, BOOLEAN bFreeMsgInfo) {
  GMSG_vEncodeHeader(&pMsgInfo->Header, pMsgInfo->pMsgHeader);
  const int nTotal = GMSG_HEADER_SIZE + static_cast<int>(pMsgInfo->Header.u32MsgSize);
  const U32 u32Timeout = pMsgInfo->u32TimeoutInMs ? pMsgInfo->u32TimeoutInMs : DEFAULT_SEND_TIMEOUT_MS;
  int nSent = 0;
  BOOLEAN bOk = TRUE;
  // The socket is tried first and waited on only when it would block: a
  // message that fits the send buffer costs one call.
  bool bWait = false;
  while (nSent < nTotal) {
    if (bWait) {
      bool bError = false;
      const int w = nWait(pSendSocket->nSocket, true, u32Timeout, &bError);
      const char* pcWhy = w < 0    ? "GMSG_bSendSocket: select() error."
                          : w == 0 ? "GMSG_bSendSocket: select() timeout"
                          : bError ? "GMSG_bSendSocket: select() error on socket"
                                   : nullptr;
      if (pcWhy) {
        log_me("%s", pcWhy);
        bOk = FALSE;
        break;
      }
    }
    const int n = GSOCKET_nSend(pSendSocket, pMsgInfo->pMsgHeader + nSent, std::min(IO_CHUNK, nTotal - nSent));
    if (n > 0) {
      nSent += n;
      bWait = false;
      continue;
    }
    if (n == 0 && !bWait) {
      bWait = true;
      continue;
    }
    log_me(n < 0 ? "GMSG_bSendSocket: send() error." : "GMSG_bSendSocket: sent 0 bytes on write-ready socket");
    bOk = FALSE;
    break;
  }
  if (!bOk) {
    log_me("GMSG_bSendSocket: msg send size error");
    log_me("GMSG_bSendSocket: send = %d, msg size = %d", nSent, nTotal);
  }
  if (bFreeMsgInfo) {
    (void)GMSG_bFree(pMsgInfo);
    H_MEMORY_vFree(pMsgInfo);
  }
  return bOk;
}

BOOLEAN GMSG_bSendSocketUDP(GSOCKET Socket, const void* pBuffer, int nLen, const struct sockaddr* dstAddr) {
  if (nLen <= 0) return FALSE;
  ssize_t n;
  do {
    n = sendto(Socket.nSocket, pBuffer, static_cast<size_t>(nLen), MSG_NOSIGNAL, dstAddr, sizeof(struct sockaddr_in));
  } while (n < 0 && errno == EINTR);
  if (n != nLen) {
    log_me("GMSG_bSendSocketUDP: send error");
    return FALSE;
  }
  return TRUE;
}

// ---- reception ----

namespace {

void vResetRx(GMSG_RX* pRx) {
  pRx->u32Have = 0;
  pRx->u32Total = 0;
  pRx->pu8Block = nullptr;
  pRx->u64StartMs = 0;
}

// The stream ended, failed or stalled inside a message (pcWhy says how):
// logged and counted.
void vCutShort(const GMSG_RX* pRx, const char* pcWhy) {
  log_me("%s", pcWhy);
  if (pRx->u32Have < static_cast<U32>(GMSG_HEADER_SIZE)) {
    log_me("GMSG_nReceiveSocket: msg header size error");
    ++s_u32BadHeader;
    return;
  }
  log_me("GMSG_nReceiveSocket: msg body receive size error");
  log_me("GMSG_nReceiveSocket: receive = %d, msg size = %d", static_cast<int>(pRx->u32Have) - GMSG_HEADER_SIZE,
         static_cast<int>(pRx->u32Total) - GMSG_HEADER_SIZE);
  ++s_u32ShortBody;
}

// The header is in: checked before anything is allocated for the body.
BOOLEAN bStartBody(GMSG_RX* pRx) {
  GMSG_HEADER h;
  GMSG_vDecodeHeader(pRx->au8Header, &h);
  if (h.u32MsgSignature != GMSG_SIGNATURE) {
    log_me("GMSG_nReceiveSocket: msg header signature error");
    ++s_u32BadHeader;
    return FALSE;
  }
  if (h.u32MsgSize > GMSG_MAX_BODY) {
    log_me("GMSG_nReceiveSocket: msg size beyond the largest body");
    ++s_u32Oversize;
    return FALSE;
  }
  pRx->u32Total = GMSG_HEADER_SIZE + h.u32MsgSize;
  pRx->pu8Block = static_cast<U8*>(H_MEMORY_pvMallocNoWait(pRx->u32Total));
  if (!pRx->pu8Block) {
    log_me("GMSG_nReceiveSocket: no memory for body");
    return FALSE;
  }
  memcpy(pRx->pu8Block, pRx->au8Header, GMSG_HEADER_SIZE);
  return TRUE;
}

}  // namespace

GMSG_RX_RESULT GMSG_eReceiveStep(GSOCKET* pReceiveSocket, GMSG_RX* pRx, GMSG_INFO* pMsgInfo) {
  vClearInfo(pMsgInfo);
  // Bytes read past the header while its size was not yet known, so that a
  // small body comes in one call with its header. Fewer than a header: what
  // is read past the message is never more than the start of the next one.
  U8 au8Early[GMSG_HEADER_SIZE - 1];
  U32 u32Early = 0;
  for (;;) {
    const bool bHeader = pRx->u32Have < static_cast<U32>(GMSG_HEADER_SIZE);
    const U32 u32HeaderLeft = bHeader ? GMSG_HEADER_SIZE - pRx->u32Have : 0;
    U32 u32Asked;
    int n;
    if (bHeader) {
      iovec aIov[2] = {{pRx->au8Header + pRx->u32Have, u32HeaderLeft}, {au8Early, sizeof au8Early}};
      u32Asked = u32HeaderLeft + static_cast<U32>(sizeof au8Early);
      n = GSOCKET_nReceiveVectorNoWait(pReceiveSocket, aIov, 2);
    } else {
      u32Asked = std::min<U32>(pRx->u32Total - pRx->u32Have, IO_CHUNK);
      n = GSOCKET_nReceiveNoWait(pReceiveSocket, pRx->pu8Block + pRx->u32Have, static_cast<int>(u32Asked));
    }
    if (n == GSOCKET_WOULD_BLOCK) return GMSG_RX_RESULT::PARTIAL;
    if (n <= 0) {
      if (pRx->u32Have > 0)
        vCutShort(pRx, n < 0 ? "GMSG_nReceiveSocket: receive error"
                             : "GMSG_nReceiveSocket: received 0 bytes on read-ready socket");
      else if (n < 0)
        log_me("GMSG_nReceiveSocket: msg header receive error");
      return n == 0 ? GMSG_RX_RESULT::CLOSED : GMSG_RX_RESULT::FAILED;
    }
    if (pRx->u32Have == 0) pRx->u64StartMs = L_CLOCK_qwGetTimeInMillis();
    const U32 u32Read = static_cast<U32>(n);
    if (bHeader && u32Read >= u32HeaderLeft) {
      pRx->u32Have = GMSG_HEADER_SIZE;
      if (!bStartBody(pRx)) return GMSG_RX_RESULT::FAILED;
      u32Early = u32Read - u32HeaderLeft;
      const U32 u32Body = std::min(u32Early, pRx->u32Total - pRx->u32Have);
      memcpy(pRx->pu8Block + pRx->u32Have, au8Early, u32Body);
      pRx->u32Have += u32Body;
      // What is left began the next message.
      u32Early -= u32Body;
      memmove(au8Early, au8Early + u32Body, u32Early);
    } else {
      pRx->u32Have += u32Read;
    }
    if (pRx->u32Have == pRx->u32Total) break;
    // A short read means the socket is empty for now; poll reports the rest.
    if (u32Read < u32Asked) return GMSG_RX_RESULT::PARTIAL;
  }
  GMSG_vDecodeHeader(pRx->pu8Block, &pMsgInfo->Header);
  pMsgInfo->pMsgHeader = pRx->pu8Block;
  pMsgInfo->pRawMsg = pMsgInfo->Header.u32MsgSize ? pRx->pu8Block + GMSG_HEADER_SIZE : nullptr;
  pMsgInfo->bReceived = TRUE;
  pMsgInfo->Connection = pReceiveSocket->Address;
  vResetRx(pRx);
  if (u32Early != 0) {
    memcpy(pRx->au8Header, au8Early, u32Early);
    pRx->u32Have = u32Early;
    pRx->u64StartMs = L_CLOCK_qwGetTimeInMillis();
  }
  return GMSG_RX_RESULT::COMPLETE;
}

BOOLEAN GMSG_bRxExpired(GMSG_RX* pRx, U64 u64NowMs) {
  if (pRx->u32Have == 0 || u64NowMs - pRx->u64StartMs < GMSG_RX_DEADLINE_MS) return FALSE;
  log_me("GMSG_nReceiveSocket: message not complete in %u ms (%u of %u bytes)", GMSG_RX_DEADLINE_MS, pRx->u32Have,
         pRx->u32Total ? pRx->u32Total : static_cast<U32>(GMSG_HEADER_SIZE));
  ++s_u32Stalled;
  return TRUE;
}

void GMSG_vClearRx(GMSG_RX* pRx) {
  H_MEMORY_vFree(pRx->pu8Block);
  vResetRx(pRx);
}

BOOLEAN GMSG_bReceiveSocket(GSOCKET* pReceiveSocket, GMSG_INFO* pMsgInfo) {
  GMSG_RX rx{};
  for (;;) {
    const GMSG_RX_RESULT e = GMSG_eReceiveStep(pReceiveSocket, &rx, pMsgInfo);
    if (e == GMSG_RX_RESULT::COMPLETE) return TRUE;
    if (e != GMSG_RX_RESULT::PARTIAL) break;
    bool bError = false;
    const int w = nWait(pReceiveSocket->nSocket, false, RECEIVE_WAIT_S * 1000, &bError);
    if (w > 0 && !bError) continue;
    const char* pcWhy = w == 0 ? "GMSG_nReceiveSocket: select timeout" : "GMSG_nReceiveSocket: select error.";
    if (rx.u32Have > 0)
      vCutShort(&rx, pcWhy);
    else
      log_me("%s", pcWhy);
    break;
  }
  GMSG_vClearRx(&rx);
  vClearInfo(pMsgInfo);
  return FALSE;
}

BOOLEAN GMSG_bMatchReply(GMSG_MAILBOX* pMailbox, GMSG_INFO* pMsgInfo) {
  if (!(pMsgInfo->Header.u32MsgFlags & GMSG_FLAG_REPLY)) return TRUE;
  GMSG_REQUEST_INFO* pInfo = &pMailbox->MsgRequestInfo;
  L_MUTEX_GUARD guard(pInfo->RequestMutex);
  GMSG_REQUEST_NODE* pNode = pInfo->pHead;
  while (pNode && pNode->MsgRequest.__u64ReplyToken != pMsgInfo->Header.__u64ReplyToken) pNode = pNode->pNext;
  if (!pNode) {
    log_me("GMSG_bHandleReplies: unable to find request");
    log_me("GMSG_bHandleSynchronously: Got unmatched reply.");
    return TRUE;
  }
  pMsgInfo->pRequestDataType = pNode->MsgRequest.pDataType;
  pMsgInfo->pRequestMsg = pNode->MsgRequest.pData;
  pMsgInfo->bReply = TRUE;
  pNode->MsgRequest.pData = nullptr;
  if (!GMSG_bDeleteRequest(pInfo, pNode)) log_me("GMSG_bHandleReplies: unable to delete request");
  return TRUE;
}

BOOLEAN GMSG_bReceiveMessage(GMSG_MAILBOX* pMailbox, GSOCKET* pReceiveSocket, GMSG_INFO* pMsgInfo) {
  if (!GMSG_bReceiveSocket(pReceiveSocket, pMsgInfo)) return FALSE;
  return GMSG_bMatchReply(pMailbox, pMsgInfo);
}

BOOLEAN GMSG_bReceiveUDPSocket(GSOCKET* pListenSocket, GMSG_INFO* pMsgInfo) {
  vClearInfo(pMsgInfo);
  U8* pu8 = static_cast<U8*>(H_MEMORY_pvMallocNoWait(COMPOSE_FIRST_BLOCK));
  if (!pu8) return FALSE;
  memset(pu8, 0, COMPOSE_FIRST_BLOCK);
  const int n = GSOCKET_nReceiveFrom(pListenSocket, pu8 + GMSG_HEADER_SIZE, GMSG_MAX_UDP_BODY);
  if (n <= 0) {
    log_me(n < 0 ? "GMSG_nReceiveUDPSocket: msg receive error" : "GMSG_nReceiveSocket: msg body receive size error");
    H_MEMORY_vFree(pu8);
    return FALSE;
  }
  GMSG_HEADER* h = &pMsgInfo->Header;
  h->u32MsgSignature = GMSG_SIGNATURE;
  h->u32MsgSize = static_cast<U32>(n);
  h->u32MsgId = GMSG_ID_RADAR_RECEIVE_DATA;
  h->u32MsgFlags = 0;
  GMSG_vEncodeHeader(h, pu8);
  pMsgInfo->pMsgHeader = pu8;
  pMsgInfo->pRawMsg = pu8 + GMSG_HEADER_SIZE;
  pMsgInfo->bReceived = TRUE;
  return TRUE;
}

BOOLEAN GMSG_bReceiveSocketAdapter(void* messageBody, U32 messageLen, GMSG_INFO* pMsgInfo) {
  vClearInfo(pMsgInfo);
  U8* pu8 = static_cast<U8*>(messageBody);
  GMSG_HEADER h{};
  if (pu8 && messageLen >= static_cast<U32>(GMSG_HEADER_SIZE)) GMSG_vDecodeHeader(pu8, &h);
  if (!pu8 || messageLen < static_cast<U32>(GMSG_HEADER_SIZE) || h.u32MsgSignature != GMSG_SIGNATURE) {
    log_me("GMSG_nReceiveSocketAdapter: msg header signature error");
    ++s_u32BadHeader;
    H_MEMORY_vFree(messageBody);
    return FALSE;
  }
  // The size field must stay within the bytes handed over.
  if (h.u32MsgSize > messageLen - GMSG_HEADER_SIZE) {
    log_me("GMSG_nReceiveSocketAdapter: msg size beyond the message");
    ++s_u32Oversize;
    H_MEMORY_vFree(messageBody);
    return FALSE;
  }
  pMsgInfo->Header = h;
  pMsgInfo->pMsgHeader = pu8;
  pMsgInfo->pRawMsg = h.u32MsgSize ? pu8 + GMSG_HEADER_SIZE : nullptr;
  pMsgInfo->bReceived = TRUE;
  return TRUE;
}

BOOLEAN GMSG_bMsgAvailable(GSOCKET* pSocket, GMSG_HEADER* pHeader) {
  U8 au8[GMSG_HEADER_SIZE];
  if (GSOCKET_nDataAvailable(pSocket, au8, GMSG_HEADER_SIZE) != GMSG_HEADER_SIZE) return FALSE;
  if (pHeader) GMSG_vDecodeHeader(au8, pHeader);
  return TRUE;
}

BOOLEAN GMSG_bMsgAvailableUdp(GSOCKET* pSocket) {
  U8 u8;
  return GSOCKET_nDataAvailableUdp(pSocket, &u8, 1) >= 0 ? TRUE : FALSE;
}

BOOLEAN GMSG_bMsgAvailableAll(GSOCKET* pSocket, GMSG_HEADER* pHeader, BOOLEAN bUdp) {
  return bUdp ? GMSG_bMsgAvailableUdp(pSocket) : GMSG_bMsgAvailable(pSocket, pHeader);
}

// ---- requests ----

BOOLEAN GMSG_bAddRequest(GMSG_REQUEST_INFO* pInfo, GMSG_REQUEST_NODE* pNode) {
  L_MUTEX_GUARD guard(pInfo->RequestMutex);
  GMSG_REQUEST_NODE** pp = &pInfo->pHead;
  for (; *pp; pp = &(*pp)->pNext) {
    if ((*pp)->MsgRequest.__u64ReplyToken == pNode->MsgRequest.__u64ReplyToken) {
      log_me("GMSG_bAddRequest: token not unique.");
      return FALSE;
    }
  }
  pNode->pNext = nullptr;
  *pp = pNode;
  return TRUE;
}

BOOLEAN GMSG_bDeleteRequest(GMSG_REQUEST_INFO* pInfo, GMSG_REQUEST_NODE* pNode) {
  L_MUTEX_GUARD guard(pInfo->RequestMutex);
  for (GMSG_REQUEST_NODE** pp = &pInfo->pHead; *pp; pp = &(*pp)->pNext) {
    if (*pp == pNode) {
      *pp = pNode->pNext;
      const G_DATA_TYPE* p = pNode->MsgRequest.pDataType;
      if (p && pNode->MsgRequest.pData) (void)p->pfDeallocate(pNode->MsgRequest.pData, TRUE, p);
      H_MEMORY_vFree(pNode);
      return TRUE;
    }
  }
  return FALSE;
}

BOOLEAN GMSG_bDeleteRequestByToken(GMSG_REQUEST_INFO* pInfo, U64 __u64ReplyToken) {
  L_MUTEX_GUARD guard(pInfo->RequestMutex);
  for (GMSG_REQUEST_NODE* p = pInfo->pHead; p; p = p->pNext) {
    if (p->MsgRequest.__u64ReplyToken == __u64ReplyToken) return GMSG_bDeleteRequest(pInfo, p);
  }
  return FALSE;
}

BOOLEAN GMSG_bHandleRequests(GMSG_REQUEST_INFO* pInfo, GMSG_INFO* pMsgInfo) {
  if (!(pMsgInfo->Header.u32MsgFlags & GMSG_FLAG_REQUEST)) return TRUE;
  L_MUTEX_GUARD guard(pInfo->RequestMutex);
  for (GMSG_REQUEST_NODE* p = pInfo->pHead; p; p = p->pNext) {
    if (p->MsgRequest.__u64ReplyToken == pMsgInfo->Header.__u64ReplyToken) {
      log_me("GMSG_bAddRequest: token not unique.");
      log_me("GMSG_bCommonSend: add request fail");
      return FALSE;
    }
  }
  auto* pNode = static_cast<GMSG_REQUEST_NODE*>(H_MEMORY_pvMalloc(sizeof(GMSG_REQUEST_NODE)));
  memset(pNode, 0, sizeof *pNode);
  GMSG_REQUEST& r = pNode->MsgRequest;
  r.u32MsgId = pMsgInfo->Header.u32MsgId;
  r.s32RequestTimeout = GMSG_REQUEST_TICKS;
  r.u64Token = pMsgInfo->Header.u64Token;
  r.__u64ReplyToken = pMsgInfo->Header.__u64ReplyToken;
  r.pDataType = pMsgInfo->pDataType;
  const G_DATA_TYPE* pType = pMsgInfo->pDataType;
  if (pType && pMsgInfo->pRawMsg && pMsgInfo->Header.u32MsgSize > 0) {
    // The copy is decoded from the composed bytes; a decoder with its own
    // routines may work in place, so it gets a copy of them.
    U8* pu8Src = pMsgInfo->pRawMsg;
    U8* pu8Copy = nullptr;
    if (pType->eDataFormat == G_DF_CUSTOM) {
      pu8Copy = static_cast<U8*>(H_MEMORY_pvMalloc(pMsgInfo->Header.u32MsgSize));
      memcpy(pu8Copy, pu8Src, pMsgInfo->Header.u32MsgSize);
      pu8Src = pu8Copy;
    }
    int nRemaining = static_cast<int>(pMsgInfo->Header.u32MsgSize), nSize = 0;
    if (pType->pfDeserialize(&r.pData, pu8Src, &nRemaining, &nSize, pType) < 0) r.pData = nullptr;
    H_MEMORY_vFree(pu8Copy);
  }
  pNode->pNext = nullptr;
  GMSG_REQUEST_NODE** pp = &pInfo->pHead;
  while (*pp) pp = &(*pp)->pNext;
  *pp = pNode;
  return TRUE;
}

BOOLEAN GMSG_bMessageTimeout(GMSG_MAILBOX* pMailbox) {
  L_MUTEX_GUARD guard(pMailbox->MsgRequestInfo.RequestMutex);
  for (GMSG_REQUEST_NODE* p = pMailbox->MsgRequestInfo.pHead; p; p = p->pNext) {
    if (p->MsgRequest.s32RequestTimeout > 0) --p->MsgRequest.s32RequestTimeout;
  }
  return TRUE;
}

GMSG_REQUEST_NODE* GMSG_pFindExpiredRequest(GMSG_REQUEST_INFO* pInfo) {
  L_MUTEX_GUARD guard(pInfo->RequestMutex);
  for (GMSG_REQUEST_NODE* p = pInfo->pHead; p; p = p->pNext) {
    if (p->MsgRequest.s32RequestTimeout == 0) {
      p->MsgRequest.s32RequestTimeout = -1;
      return p;
    }
  }
  return nullptr;
}

// ---- dispatch and release ----

namespace {
void vLogUnhandled(const GMSG_INFO* pMsgInfo) {
  const U32 u32Id = pMsgInfo->Header.u32MsgId;
  log_me("Unhandled Message - Class: %s, Offset: %d", GMSG_pcServiceClass(u32Id >> 16), static_cast<int>(u32Id & 0xFFFF));
}
}  // namespace

BOOLEAN GMSG_bHandleMsg(GMSG_MAILBOX* pMsgMailbox, GMSG_INFO* pMsgInfo) {
  const GMSG_MAP_INFO* pRow = nullptr;
  for (const GMSG_MAP_INFO* p = pMsgMailbox->pMsgMapInfoArray; p && p->MsgIdType != 0; ++p) {
    if (p->MsgIdType == pMsgInfo->Header.u32MsgId) {
      pRow = p;
      break;
    }
  }
  if (!pRow) pRow = &s_DefaultMspMapInfo;
  pMsgInfo->pDataType = pRow->pDataType;
  pMsgInfo->pStructMsg = nullptr;
  const MBOX mbox = pMsgMailbox->RtxcMailbox;
  if (pRow->pDataType) {
    int nRemaining = static_cast<int>(pMsgInfo->Header.u32MsgSize), nSize = 0;
    int r = DATATYPE_ERR_TRUNCATED;
    if (pMsgInfo->pRawMsg || nRemaining == 0) {
      U8 u8Empty = 0;
      void* pvIn = pMsgInfo->pRawMsg ? static_cast<void*>(pMsgInfo->pRawMsg) : &u8Empty;
      r = pRow->pDataType->pfDeserialize(&pMsgInfo->pStructMsg, pvIn, &nRemaining, &nSize, pRow->pDataType);
    }
    if (r < 0) {
      // Not dispatched: the handler never sees a half-decoded body.
      pMsgInfo->pStructMsg = nullptr;
      ++s_u32BadBody;
      log_me("GMSG_bHandleMsg: body of 0x%06X does not decode (%d)", pMsgInfo->Header.u32MsgId, r);
      if (pMsgInfo->Header.u32MsgFlags & GMSG_FLAG_REQUEST)
        (void)U_GMSG_bReplyWithStatus(mbox, pMsgInfo, GMSG_STATUS_UNHANDLED);
      return TRUE;
    }
  }
  if (!pRow->pfHandler(mbox, pMsgInfo, pRow->pvParam1, pRow->pvParam2)) {
    if (pMsgInfo->Header.u32MsgFlags & GMSG_FLAG_REQUEST)
      (void)U_GMSG_bReplyWithStatus(mbox, pMsgInfo, GMSG_STATUS_UNHANDLED);
    vLogUnhandled(pMsgInfo);
  }
  return TRUE;
}

BOOLEAN GMSG_bDefaultMsgHandler(MBOX Mailbox, GMSG_INFO* pMsgInfo, void*, void*) {
  if (pMsgInfo->Header.u32MsgFlags & GMSG_FLAG_REQUEST)
    (void)U_GMSG_bReplyWithStatus(Mailbox, pMsgInfo, GMSG_STATUS_UNHANDLED);
  vLogUnhandled(pMsgInfo);
  return TRUE;
}

BOOLEAN GMSG_bFree(GMSG_INFO* pMsgInfo) {
  if (pMsgInfo->bReceived) {
    if (pMsgInfo->pDataType && pMsgInfo->pStructMsg)
      (void)pMsgInfo->pDataType->pfDeallocate(pMsgInfo->pStructMsg, TRUE, pMsgInfo->pDataType);
    if (pMsgInfo->bReply && pMsgInfo->pRequestDataType && pMsgInfo->pRequestMsg)
      (void)pMsgInfo->pRequestDataType->pfDeallocate(pMsgInfo->pRequestMsg, TRUE, pMsgInfo->pRequestDataType);
  }
  H_MEMORY_vFree(pMsgInfo->pMsgHeader);
  pMsgInfo->pMsgHeader = nullptr;
  pMsgInfo->pRawMsg = nullptr;
  pMsgInfo->pStructMsg = nullptr;
  pMsgInfo->pRequestMsg = nullptr;
  pMsgInfo->pDataType = nullptr;
  pMsgInfo->pRequestDataType = nullptr;
  return TRUE;
}

// ---- mailboxes and connections ----

BOOLEAN GMSG_bInitSocketMailbox(GMSG_MAILBOX* pMyMailbox, const GMSG_MAP_INFO* pMsgMapInfo, U16 u16Port,
                                int nBacklog, MBOX Mailbox, MUTEX Resource, SEMA Sema, BOOLEAN bUdp) {
  memset(pMyMailbox, 0, sizeof *pMyMailbox);
  U32 u32Address = 0;
  if (bUdp) {
    if (!GSOCKET_bCreateUdp(&pMyMailbox->MsgObject.Socket, 0, u16Port, TRUE, 0, TRUE)) {
      log_me("GMSG_bInitSocketMailbox: failed to create socket");
      return FALSE;
    }
    if (!GSOCKET_bSetBroadcastOptions(&pMyMailbox->MsgObject.Socket))
      log_me("GMSG_bInitSocketMailbox: fail to set as broadcast");
  } else {
    if (!GSOCKET_bGetUnitAddress(&u32Address)) {
      log_me("GMSG_bInitSocketMailbox: error getting address");
      return FALSE;
    }
    if (!GSOCKET_bCreate(&pMyMailbox->MsgObject.Socket, u32Address, u16Port, TRUE, nBacklog, TRUE)) {
      log_me("GMSG_bInitSocketMailbox: failed to create socket");
      return FALSE;
    }
  }
  pMyMailbox->RtxcMailbox = Mailbox;
  pMyMailbox->RtxcSema = Sema;
  pMyMailbox->MsgMailboxType = GMSG_MAILBOX_SOCKET;
  pMyMailbox->pMsgMapInfoArray = pMsgMapInfo;
  GMSG_vMakeSocketAddress(&pMyMailbox->MsgAddress, u32Address, u16Port);
  pMyMailbox->MsgRequestInfo.RequestMutex = Resource;
  pMyMailbox->MsgSocketInfo.SocketMutex = Resource;
  pMyMailbox->bUdp = bUdp;
  return TRUE;
}

BOOLEAN GMSG_bCloseMailbox(GMSG_MAILBOX* pMyMailbox) {
  {
    L_MUTEX_GUARD guard(pMyMailbox->MsgRequestInfo.RequestMutex);
    while (pMyMailbox->MsgRequestInfo.pHead) (void)GMSG_bDeleteRequest(&pMyMailbox->MsgRequestInfo, pMyMailbox->MsgRequestInfo.pHead);
  }
  return GSOCKET_bClose(&pMyMailbox->MsgObject.Socket);
}

BOOLEAN GMSG_bNewSocket(GSOCKET* pSocket, const GMSG_ADDRESS* pDstAddress, U32 u32OwnAddress) {
  if (!GSOCKET_bCreate(pSocket, pDstAddress->u.Socket.u32Address, static_cast<U16>(pDstAddress->u.Socket.u32Port),
                       FALSE, 0, TRUE)) {
    log_me("GMSG_bNewSocket: create socket error");
    return FALSE;
  }
  // The peer knows this unit by the address the connection comes from, which
  // must be the one its messages name.
  if (!GSOCKET_bBindLocal(pSocket, u32OwnAddress)) {
    log_me("GMSG_bNewSocket: cannot send from the unit's address");
    (void)GSOCKET_bClose(pSocket);
    return FALSE;
  }
  if (!GSOCKET_bConnect(pSocket)) {
    log_me("GMSG_bNewSocket: connect to socket error");
    return FALSE;
  }
  // A message is written whole in one call: nothing is gained by holding it.
  (void)GSOCKET_bSetNoDelay(pSocket);
  return TRUE;
}

BOOLEAN GMSG_bAcceptMessage(GMSG_MAILBOX* pMailbox, GSOCKET* pReceiveSocket) {
  if (!GSOCKET_bAccept(&pMailbox->MsgObject.Socket, pReceiveSocket, TRUE)) {
    const int nErr = errno;
    if (nErr != EAGAIN && nErr != EWOULDBLOCK) log_me("GMSG_nReceiveSocket: accept error");
    errno = nErr;
    return FALSE;
  }
  (void)GSOCKET_bSetNoDelay(pReceiveSocket);
  return TRUE;
}

// Test support: request serials from 1 again and the input counters at zero.
void GMSG_vTestReset() {
  s_u64Token = 0;
  s_u32BadHeader = 0;
  s_u32Oversize = 0;
  s_u32BadBody = 0;
  s_u32ShortBody = 0;
  s_u32ForgedSender = 0;
}
TEST_RESET(TEST_RESET_RUNTIME, GMSG_vTestReset);
