// UDP send task. Thread: task 56, at its table priority; it waits on its
// mailbox semaphore 218 and drains mailbox 58, sending each message in the
// order taken and freeing its body afterwards. Send results are not looked
// at: a datagram lost on the way is lost. After CMD_ID_SHUTDOWN (which it
// acknowledges) it sends nothing more and only releases what still arrives.
// The socket and the sequence counter belong to this task alone.
#include "network/t_sudp_out.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "network/t_ethernet_sources.h"
#include "network/u_sudp.h"
#include "runtime/gsocket.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"

namespace {

constexpr TICKS ADDRESS_POLL_MS = 100;

int s_s32Socket = -1;
U32 s_u32LocalAddress = 0;
U32 s_u32MessageSequenceNumber = 0;  // the next message's number; wraps after 2^32
bool s_bShutDown = false;

void vSend(const MSG_SUDP_OUT_SEND& m) {
  if (s_s32Socket < 0 || s_bShutDown || m.ucpMessage == nullptr) return;
  // A message to no address would come back to this unit itself.
  if (m.u32Address == 0) {
    log_me("T_SUDP_OUT_vHandleSend: no destination address, %u bytes dropped", m.u32MessageLength);
    return;
  }
  sockaddr_in dst{};
  dst.sin_family = AF_INET;
  dst.sin_port = htons(static_cast<U16>(m.u32Port));
  dst.sin_addr.s_addr = m.u32Address;
  if (m.u32MultiPacket != 0) {
    (void)T_SUDP_OUT_s32SudpSend(m.ucpMessage, m.u32MessageLength, s_u32MessageSequenceNumber++, s_s32Socket, &dst);
  } else {
    (void)sendto(s_s32Socket, m.ucpMessage, m.u32MessageLength, 0, reinterpret_cast<const sockaddr*>(&dst),
                 sizeof dst);
  }
}

}  // namespace

S32 T_SUDP_OUT_s32SudpSend(const U8* message, U32 len, U32 messageSequenceNumber, int udpSocket,
                           const sockaddr_in* destAddr) {
  const U32 u32Parts = (len + SUDP_PAYLOAD_SIZE - 1) / SUDP_PAYLOAD_SIZE;
  U8 au8Packet[SUDP_PACKET_SIZE];
  for (U32 i = 0; i < u32Parts; ++i) {
    U_SUDP_vEncodePartHeader({messageSequenceNumber, i, u32Parts, len}, au8Packet);
    const U32 u32Offset = i * SUDP_PAYLOAD_SIZE;
    const U32 u32Bytes = std::min(SUDP_PAYLOAD_SIZE, len - u32Offset);
    memcpy(au8Packet + SUDP_HEADER_SIZE, message + u32Offset, u32Bytes);
    // The last part goes out at full length; the bytes past the message mean nothing.
    memset(au8Packet + SUDP_HEADER_SIZE + u32Bytes, 0, SUDP_PAYLOAD_SIZE - u32Bytes);
    (void)sendto(udpSocket, au8Packet, sizeof au8Packet, 0, reinterpret_cast<const sockaddr*>(destAddr),
                 sizeof *destAddr);
  }
  return 0;
}

void T_SUDP_OUT_vInit() {
  if (s_s32Socket >= 0) return;
  s_s32Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s_s32Socket < 0) {
    log_me("T_SUDP_OUT_vMain: socket failed");
    return;
  }
  if (!GSOCKET_bGetUnitAddress(&s_u32LocalAddress)) {
    s_u32LocalAddress = 0;
    log_me("Can't get local address!!!!\n");
  }
  // Sent from the unit's own address, which receivers compare with their server's.
  sockaddr_in own{};
  own.sin_family = AF_INET;
  own.sin_addr.s_addr = s_u32LocalAddress;
  if (s_u32LocalAddress != 0 && bind(s_s32Socket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
    log_me("T_SUDP_OUT_vMain: cannot send from the unit's address, errno %d", errno);
  }
  // Other units hear the streams; this unit never hears its own.
  const U8 u8Loop = 0;
  if (setsockopt(s_s32Socket, IPPROTO_IP, IP_MULTICAST_LOOP, &u8Loop, sizeof u8Loop) != 0) {
    log_me("T_SUDP_OUT_vMain: Error IP_MULTICAST_LOOP\n");
  }
  in_addr ifAddr{};
  ifAddr.s_addr = s_u32LocalAddress;
  if (setsockopt(s_s32Socket, IPPROTO_IP, IP_MULTICAST_IF, &ifAddr, sizeof ifAddr) != 0) {
    log_me("T_SUDP_OUT_vMain: Error IP_MULTICAST_IF\n");
  }
}

void T_SUDP_OUT_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  if (pMsg->Cmd == CMD_ID_SUDP_OUT_SEND) {
    auto* pSend = reinterpret_cast<MSG_SUDP_OUT_SEND*>(pMsg);
    vSend(*pSend);
    H_MEMORY_vFree(pSend->ucpMessage);
    pSend->ucpMessage = nullptr;
  } else if (pMsg->Cmd == CMD_ID_SHUTDOWN) {
    s_bShutDown = true;
    log_me("%s shut down", "T_SUDP_OUT");
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_SUDP_OUT_vReset() {
  if (s_s32Socket >= 0) close(s_s32Socket);
  s_s32Socket = -1;
  s_u32LocalAddress = 0;
  s_u32MessageSequenceNumber = 0;
  s_bShutDown = false;
}

void T_SUDP_OUT_vMain() {
  if (L_MBOX_GetSema(M_SUDPOUT) == 0) (void)L_MBOX_DefineSema(M_SUDPOUT, SEMA_MBOX_SUDPOUT);
  while (!T_ETHERNET_bIsAddressReady()) L_CLOCK_Sleep(ADDRESS_POLL_MS);
  T_SUDP_OUT_vInit();
  constexpr SEMA aWait[] = {SEMA_MBOX_SUDPOUT, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(aWait);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SUDPOUT))) T_SUDP_OUT_vHandleMessage(pMsg);
  }
}
