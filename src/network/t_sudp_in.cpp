// UDP receive task. Thread: task 55, at its table priority. It never blocks
// on its mailbox: each pass of its loop joins the groups still to be joined,
// polls the slots' sockets for at most 100 ms, drains every readable socket
// (each datagram handled at once, in arrival order per slot), and then takes
// every request waiting in mailbox 57. Requests are answered by nothing: an
// open that fails is logged and dropped. Deliveries go at priority 3 without
// acknowledgement and pass the body's ownership on; a mailbox already
// holding SUDP_DELIVERIES_QUEUED_MAX of them gets no more until its task
// catches up, so a flood costs datagrams, never the pools. A slot opened for
// one sender (a stream's server) drops every other sender's datagrams.
//
// Reassembly keeps what part 0 of a message announced (part count and total
// size, bounded so that the buffer fits a pool block) and a bitmap of the
// parts received: a later part must repeat part 0's count and size, a
// duplicate is dropped, and a message is complete only when every part has
// arrived; all its parts come from the sender of part 0. Memory is never
// waited for: without a block the message or the delivery is dropped and
// counted. The slots, the counters and the join address belong to this
// task; tests reach them only while it is stopped.
#include "network/t_sudp_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "network/t_ethernet_sources.h"
#include "runtime/gsocket.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/u_gmsg.h"

namespace {

constexpr TICKS IDLE_SLEEP_MS = 100;
constexpr int POLL_WAIT_MS = 100;
constexpr PRIORITY DELIVERY_PRIORITY = 3;
// A datagram longer than a part is read whole so that it is seen to be too long.
constexpr U32 RECEIVE_BUFFER_SIZE = 1350;
// Datagrams taken from one socket per pass, so that a flood cannot starve the mailbox.
constexpr U32 READS_PER_PASS = 256;
constexpr U32 LEAVES_MAX = 16;
constexpr const char* NO_GROUP = "0.0.0.0";

sudpReceiverContextType s_aContextArray[SUDP_SLOTS];
// Every slot is free from the start of the process, before the task runs.
struct SLOTS_AT_START {
  SLOTS_AT_START() {
    for (U32 i = 0; i < SUDP_SLOTS; ++i) T_SUDP_IN_vInitializeSlot(i);
  }
} s_SlotsAtStart;
U32 s_u32LocalAddress = 0;
U8 s_au8Receive[RECEIVE_BUFFER_SIZE];

struct STATS {
  std::atomic<U32> u32Delivered{0}, u32WrongSize{0}, u32BadHeader{0}, u32NotStarted{0}, u32BadIndex{0},
      u32Disagreeing{0}, u32Duplicate{0}, u32SequenceMismatch{0}, u32NoMemory{0}, u32Foreign{0}, u32QueueFull{0};
} s_Stats;

void vCount(std::atomic<U32>& u32) { u32.fetch_add(1, std::memory_order_relaxed); }

bool bHasGroup(const char* pcGroup) { return pcGroup[0] != '0' && pcGroup[0] != '\0'; }

bool bSameGroup(const char* pcA, const char* pcB) { return strncmp(pcA, pcB, SUDP_GROUP_TEXT) == 0; }

void vReadLocalAddress() {
  if (!GSOCKET_bGetUnitAddress(&s_u32LocalAddress)) {
    s_u32LocalAddress = 0;
    log_me("Can't get local address!!!!\n");
  }
}

// ---- reassembly ----

bool bPartSeen(const sudpReceiverContextType* s, U32 u32Index) {
  return (s->au8PartSeen[u32Index / 8] & (1u << (u32Index % 8))) != 0;
}

void vMarkPart(sudpReceiverContextType* s, U32 u32Index) {
  s->au8PartSeen[u32Index / 8] = static_cast<U8>(s->au8PartSeen[u32Index / 8] | (1u << (u32Index % 8)));
}

void vAbandon(sudpReceiverContextType* s) {
  H_MEMORY_vFree(s->messageBuffer);
  s->messageBuffer = nullptr;
  s->state = SUDP_RECEIVE_WAIT_START;
}

// The payload bytes of a part that belong to the message.
void vPlacePart(sudpReceiverContextType* s, U32 u32Index, const U8* pu8Payload) {
  const U32 u32Offset = u32Index * SUDP_PAYLOAD_SIZE;
  if (u32Offset < s->u32CollectSize) {
    // memmove: g++ inlines a memcpy of bounded size as "rep movsq", several
    // times slower here than the library's copy.
    memmove(s->messageBuffer + u32Offset, pu8Payload, std::min(SUDP_PAYLOAD_SIZE, s->u32CollectSize - u32Offset));
  }
  vMarkPart(s, u32Index);
  ++s->packetCount;
}

void vCompleteIfWhole(sudpReceiverContextType* s) {
  if (s->packetCount < s->u32CollectParts) return;
  U8* pu8 = s->messageBuffer;
  s->messageBuffer = nullptr;
  s->state = SUDP_RECEIVE_WAIT_START;
  T_SUDP_IN_vSendToClient(s, pu8, s->u32CollectSize, s->u32CollectFrom);
}

// The packet of index 0 begins a message when what it announces is a message this unit can hold.
void vStartMessage(sudpReceiverContextType* s, const U8* pu8Payload, U32 u32From, const char* pcNoMemory) {
  const U32 u32Parts = s->messageTotalPartsCount, u32Size = s->messageTotalSize;
  if (u32Parts == 0 || u32Parts > SUDP_MAX_PARTS || u32Size == 0 || u32Size > u32Parts * SUDP_PAYLOAD_SIZE) {
    log_me("sudpReceive: part 0 announces %u parts of %u bytes, dropped\n", u32Parts, u32Size);
    vCount(s_Stats.u32BadHeader);
    return;
  }
  s->messageBuffer = static_cast<U8*>(H_MEMORY_pvMallocNoWait(u32Size));
  if (s->messageBuffer == nullptr) {
    log_me("%s", pcNoMemory);
    vCount(s_Stats.u32NoMemory);
    return;
  }
  s->state = SUDP_RECEIVE_READ_MESSAGE;
  s->currentMessageSequenceNumber = s->thisMessageSequenceNumber;
  s->u32CollectParts = u32Parts;
  s->u32CollectSize = u32Size;
  s->u32CollectFrom = u32From;
  s->packetCount = 0;
  memset(s->au8PartSeen, 0, (u32Parts + 7) / 8);
  vPlacePart(s, 0, pu8Payload);
  vCompleteIfWhole(s);
}

// A part of the message being collected.
void vAddPart(sudpReceiverContextType* s, const U8* pu8Payload) {
  const U32 u32Index = s->messagePartSequenceNumber;
  if (u32Index >= s->u32CollectParts) {
    log_me("sudpReceive: messagePartSequenceNumber >= messageTotalPartsCount!\n");
    vCount(s_Stats.u32BadIndex);
    vAbandon(s);
    return;
  }
  if (s->messageTotalPartsCount != s->u32CollectParts || s->messageTotalSize != s->u32CollectSize) {
    log_me("sudpReceive: part %u announces %u parts of %u bytes, its message %u of %u\n", u32Index,
           s->messageTotalPartsCount, s->messageTotalSize, s->u32CollectParts, s->u32CollectSize);
    vCount(s_Stats.u32Disagreeing);
    return;
  }
  if (bPartSeen(s, u32Index)) {
    vCount(s_Stats.u32Duplicate);
    return;
  }
  vPlacePart(s, u32Index, pu8Payload);
  vCompleteIfWhole(s);
}

// ---- slots ----

void vLeaveGroup(sudpReceiverContextType* s) {
  in_addr group{};
  if (!bHasGroup(s->mcastAddress) || inet_pton(AF_INET, s->mcastAddress, &group) != 1) return;
  ip_mreq mreq{};
  mreq.imr_multiaddr = group;
  mreq.imr_interface.s_addr = s_u32LocalAddress;
  log_me("T_SUDP_IN_s32DropMulticastMembership %s", s->mcastAddress);
  for (U32 i = 0; i < LEAVES_MAX && setsockopt(s->readSocket, IPPROTO_IP, IP_DROP_MEMBERSHIP, &mreq, sizeof mreq) == 0;
       ++i) {
  }
}

// Leaves the slot's group, closes its socket and frees it (with any message
// it was collecting).
void vTakeDown(U32 u32Slot) {
  sudpReceiverContextType* s = &s_aContextArray[u32Slot];
  if (s->readSocket >= 0) {
    vLeaveGroup(s);
    close(s->readSocket);
  }
  H_MEMORY_vFree(s->messageBuffer);
  s->messageBuffer = nullptr;
  T_SUDP_IN_vInitializeSlot(u32Slot);
}

S32 s32FindUsed(bool (*pfMatch)(const sudpReceiverContextType&, const MSG_SUDP_IN_REGISTER&),
                const MSG_SUDP_IN_REGISTER& req) {
  for (U32 i = 0; i < SUDP_SLOTS; ++i)
    if (s_aContextArray[i].readSocket >= 0 && pfMatch(s_aContextArray[i], req)) return static_cast<S32>(i);
  return -1;
}

bool bGroupMatch(const sudpReceiverContextType& s, const MSG_SUDP_IN_REGISTER& r) {
  return bHasGroup(r.mcastAddress) && bSameGroup(s.mcastAddress, r.mcastAddress);
}

bool bPortMatch(const sudpReceiverContextType& s, const MSG_SUDP_IN_REGISTER& r) {
  return s.port == static_cast<int>(r.port);
}

int nCreateUDPReceiveSocket(U32 u32Port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    log_me("T_SUDP_IN_s32CreateUDPReceiveSocket: socket failed %d", errno);
    return -1;
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  sa.sin_port = htons(static_cast<U16>(u32Port));
  const int r = bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (r != 0) {
    log_me("ERROR T_SUDP_IN_s32CreateUDPReceiveSocket %d %d\n", u32Port, r);
    close(fd);
    return -1;
  }
  return fd;
}

void vOpen(const MSG_SUDP_IN_REGISTER& req) {
  const S32 s32Group = s32FindUsed(bGroupMatch, req);
  if (s32Group >= 0) {
    sudpReceiverContextType* s = &s_aContextArray[s32Group];
    s->u32Source = req.u32Source;
    if (s->s32Registered == 0) return;
    s->s32Registered = T_SUDP_IN_s32AddMulticastMembership(s, s->mcastAddress);
    // The slot keeps the port; a request for the group on another port goes on.
    if (bPortMatch(*s, req)) return;
  } else if (const S32 s32Port = s32FindUsed(bPortMatch, req); s32Port >= 0) {
    vTakeDown(static_cast<U32>(s32Port));
  }
  U32 u32Free = 0;
  while (u32Free < SUDP_SLOTS && s_aContextArray[u32Free].readSocket >= 0) ++u32Free;
  if (u32Free == SUDP_SLOTS) {
    log_me("T_SUDP_IN_vHandleRegister: no free slot for port %u", req.port);
    return;
  }
  T_SUDP_IN_vInitializeSlot(u32Free);
  const int fd = nCreateUDPReceiveSocket(req.port);
  if (fd < 0) return;
  sudpReceiverContextType* s = &s_aContextArray[u32Free];
  s->readSocket = fd;
  s->port = static_cast<int>(req.port);
  s->mailBox = req.mailBox;
  s->u32Source = req.u32Source;
  s->isRaw = req.isRaw;
  s->isMultiPacket = req.isMultiPacket;
  memcpy(s->mcastAddress, req.mcastAddress, SUDP_GROUP_TEXT);
  s->mcastAddress[SUDP_GROUP_TEXT - 1] = '\0';
  if (bHasGroup(s->mcastAddress)) s->s32Registered = T_SUDP_IN_s32AddMulticastMembership(s, s->mcastAddress);
}

// A close names its group; one without a group (every free slot has none)
// names its port.
void vClose(const MSG_SUDP_IN_REGISTER& req) {
  S32 s32Slot = s32FindUsed(bGroupMatch, req);
  if (s32Slot < 0) s32Slot = s32FindUsed(bPortMatch, req);
  if (s32Slot >= 0) vTakeDown(static_cast<U32>(s32Slot));
}

void T_SUDP_IN_vHandleRegister(const MSG_SUDP_IN_REGISTER& req) {
  if (req.doRegister != 0) {
    vOpen(req);
  } else {
    vClose(req);
  }
}

void vDrainSocket(sudpReceiverContextType* s) {
  for (U32 n = 0; n < READS_PER_PASS && s->readSocket >= 0; ++n) {
    sockaddr_in from{};
    socklen_t nFrom = sizeof from;
    const ssize_t r = recvfrom(s->readSocket, s_au8Receive, sizeof s_au8Receive, MSG_DONTWAIT | MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&from), &nFrom);
    if (r < 0) return;
    T_SUDP_IN_vHandleDatagram(s, s_au8Receive, static_cast<U32>(r), from.sin_addr.s_addr);
  }
}

// Every open slot's socket in the poll set, joining the groups still to be joined.
nfds_t nPollSet(pollfd aPoll[SUDP_SLOTS], sudpReceiverContextType* apSlot[SUDP_SLOTS]) {
  nfds_t n = 0;
  for (sudpReceiverContextType& s : s_aContextArray) {
    if (s.readSocket < 0) continue;
    aPoll[n] = {s.readSocket, POLLIN, 0};
    apSlot[n++] = &s;
    if (s.s32Registered == -1 && bHasGroup(s.mcastAddress)) {
      s.s32Registered = T_SUDP_IN_s32AddMulticastMembership(&s, s.mcastAddress);
    }
  }
  return n;
}

}  // namespace

void T_SUDP_IN_vInitializeSlot(U32 channel) {
  if (channel >= SUDP_SLOTS) return;
  sudpReceiverContextType* s = &s_aContextArray[channel];
  memset(s, 0, sizeof *s);
  s->readSocket = -1;
  s->state = SUDP_RECEIVE_WAIT_START;
  strncpy(s->mcastAddress, NO_GROUP, SUDP_GROUP_TEXT - 1);
  s->s32Registered = -1;
}

S32 T_SUDP_IN_s32AddMulticastMembership(sudpReceiverContextType* thisSlot, const char* addressMcast) {
  in_addr group{};
  log_me("T_SUDP_IN_s32AddMulticastMembership %s", addressMcast);
  if (thisSlot == nullptr || thisSlot->readSocket < 0 || inet_pton(AF_INET, addressMcast, &group) != 1) return -1;
  vLeaveGroup(thisSlot);
  ip_mreq mreq{};
  mreq.imr_multiaddr = group;
  mreq.imr_interface.s_addr = s_u32LocalAddress;
  log_me("T_SUDP_IN_s32AddMulticastMembership adding ...");
  return setsockopt(thisSlot->readSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &mreq, sizeof mreq) == 0 ? 0 : -1;
}

void T_SUDP_IN_vHandleDatagram(sudpReceiverContextType* s, const U8* pu8Datagram, U32 u32Length, U32 u32From) {
  if (s->u32Source != 0 && u32From != s->u32Source) {
    vCount(s_Stats.u32Foreign);
    return;
  }
  if (u32Length > SUDP_PACKET_SIZE) {
    log_me("sudpReceive: got wrong sized packet. n = %d\n", u32Length);
    vCount(s_Stats.u32WrongSize);
    return;
  }
  if (s->isMultiPacket == 0) {
    auto* pu8 = static_cast<U8*>(H_MEMORY_pvMallocNoWait(u32Length != 0 ? u32Length : 1));
    if (pu8 == nullptr) {
      log_me("T_SUDP_IN_vDoReceive no mem");
      vCount(s_Stats.u32NoMemory);
      return;
    }
    if (u32Length != 0) memcpy(pu8, pu8Datagram, u32Length);
    T_SUDP_IN_vSendToClient(s, pu8, u32Length, u32From);
    return;
  }
  if (u32Length != SUDP_PACKET_SIZE) {
    log_me("sudpReceive: got wrong sized packet. n = %d\n", u32Length);
    vCount(s_Stats.u32WrongSize);
    return;
  }
  const SUDP_PART_HEADER h = U_SUDP_sDecodePartHeader(pu8Datagram);
  s->thisMessageSequenceNumber = h.u32Sequence;
  s->messagePartSequenceNumber = h.u32Index;
  s->messageTotalPartsCount = h.u32Count;
  s->messageTotalSize = h.u32TotalSize;
  const U8* pu8Payload = pu8Datagram + SUDP_HEADER_SIZE;
  const char* pcNoMemory = "sudpReceive: malloc failed!\n";
  if (s->state == SUDP_RECEIVE_READ_MESSAGE) {
    if (h.u32Sequence == s->currentMessageSequenceNumber && u32From == s->u32CollectFrom) {
      vAddPart(s, pu8Payload);
      return;
    }
    log_me("sudpReceive: sequence mismatch!!\n");
    vCount(s_Stats.u32SequenceMismatch);
    vAbandon(s);
    pcNoMemory = "sudpReceive: re-malloc failed!\n";
  }
  if (h.u32Index != 0) {
    vCount(s_Stats.u32NotStarted);
    return;
  }
  vStartMessage(s, pu8Payload, u32From, pcNoMemory);
}

void T_SUDP_IN_vSendToClient(sudpReceiverContextType* thisSlot, U8* pu8Message, U32 u32Length, U32 u32From) {
  const bool bRaw = thisSlot->isRaw != 0;
  const U32 u32Size = bRaw ? sizeof(MSG_SUDP_IN_RECEIVE) : sizeof(MSG_GMSG_NEW_MESSAGE_EXT);
  void* pv = H_MEMORY_pvMallocNoWait(u32Size);
  if (pv == nullptr) {
    log_me("T_SUDP_IN_vSendToClient no memory!!");
    vCount(s_Stats.u32NoMemory);
    H_MEMORY_vFree(pu8Message);
    return;
  }
  memset(pv, 0, u32Size);
  MBOX destination;
  if (bRaw) {
    auto* pMsg = static_cast<MSG_SUDP_IN_RECEIVE*>(pv);
    pMsg->header.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    pMsg->cpMessageBody = pu8Message;
    pMsg->u32MessageLength = u32Length;
    pMsg->u32Port = static_cast<U32>(thisSlot->port);
    memcpy(pMsg->mcastAddress, thisSlot->mcastAddress, SUDP_GROUP_TEXT);
    pMsg->u32SourceAddress = u32From;
    destination = static_cast<MBOX>(thisSlot->mailBox);
  } else {
    auto* pMsg = static_cast<MSG_GMSG_NEW_MESSAGE_EXT*>(pv);
    pMsg->Generic.Cmd = CMD_ID_GMSG_NEW_MESSAGE_EXT;
    pMsg->Mailbox = static_cast<MBOX>(thisSlot->mailBox);
    pMsg->cpMessageBody = pu8Message;
    pMsg->u32MessageLength = u32Length;
    pMsg->bIsRaw = FALSE;
    destination = M_GMSG;
  }
  if (L_MBOX_SendBounded(destination, pv, DELIVERY_PRIORITY, SUDP_DELIVERIES_QUEUED_MAX) != lsSUCCESS) {
    vCount(s_Stats.u32QueueFull);
    H_MEMORY_vFree(pu8Message);
    H_MEMORY_vFree(pv);
    return;
  }
  vCount(s_Stats.u32Delivered);
}

void T_SUDP_IN_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SUDP_IN_REGISTER:
      T_SUDP_IN_vHandleRegister(*reinterpret_cast<const MSG_SUDP_IN_REGISTER*>(pMsg));
      break;
    case CMD_ID_SUDP_IN_MULTICAST_RESET:
      // The network came back, perhaps with another address: join everything anew.
      vReadLocalAddress();
      for (sudpReceiverContextType& s : s_aContextArray) s.s32Registered = -1;
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_SUDP_IN_vInit() {
  for (U32 i = 0; i < SUDP_SLOTS; ++i) T_SUDP_IN_vInitializeSlot(i);
  vReadLocalAddress();
}

void T_SUDP_IN_vCycle() {
  pollfd aPoll[SUDP_SLOTS];
  sudpReceiverContextType* apSlot[SUDP_SLOTS];
  const nfds_t n = T_ETHERNET_bIsAddressReady() ? nPollSet(aPoll, apSlot) : 0;
  if (n == 0) {
    L_CLOCK_Sleep(IDLE_SLEEP_MS);
  } else if (poll(aPoll, n, POLL_WAIT_MS) > 0) {
    for (nfds_t i = 0; i < n; ++i)
      if (aPoll[i].revents != 0) vDrainSocket(apSlot[i]);
  }
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SUDPIN))) T_SUDP_IN_vHandleMessage(pMsg);
}

// The task ends between cycles, when asked, never inside a read or a
// hand-over: every wait in a cycle is bounded, so the end comes within one.
void T_SUDP_IN_vMain() {
  int nOldCancel;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  while (!T_ETHERNET_bIsAddressReady()) {
    if (L_TASK_bMyEndRequested()) return;
    L_CLOCK_Sleep(IDLE_SLEEP_MS);
  }
  T_SUDP_IN_vInit();
  while (!L_TASK_bMyEndRequested()) T_SUDP_IN_vCycle();
}

sudpReceiverContextType* T_SUDP_IN_pSlot(U32 u32Slot) {
  return u32Slot < SUDP_SLOTS ? &s_aContextArray[u32Slot] : nullptr;
}

SUDP_IN_STATS T_SUDP_IN_sStats() {
  return {s_Stats.u32Delivered.load(),   s_Stats.u32WrongSize.load(),         s_Stats.u32BadHeader.load(),
          s_Stats.u32NotStarted.load(),  s_Stats.u32BadIndex.load(),          s_Stats.u32Disagreeing.load(),
          s_Stats.u32Duplicate.load(),   s_Stats.u32SequenceMismatch.load(), s_Stats.u32NoMemory.load(),
          s_Stats.u32Foreign.load(),     s_Stats.u32QueueFull.load()};
}

U32 T_SUDP_IN_u32LocalAddress() { return s_u32LocalAddress; }

void T_SUDP_IN_vReset() {
  for (U32 i = 0; i < SUDP_SLOTS; ++i) vTakeDown(i);
  for (std::atomic<U32>* p : {&s_Stats.u32Delivered, &s_Stats.u32WrongSize, &s_Stats.u32BadHeader,
                              &s_Stats.u32NotStarted, &s_Stats.u32BadIndex, &s_Stats.u32Disagreeing,
                              &s_Stats.u32Duplicate, &s_Stats.u32SequenceMismatch, &s_Stats.u32NoMemory,
                              &s_Stats.u32Foreign, &s_Stats.u32QueueFull}) {
    p->store(0);
  }
  s_u32LocalAddress = 0;
}
