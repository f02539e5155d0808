// libFuzzer target for the UDP receive task's handling of datagrams: the
// input is cut into datagrams (two length bytes, then that many bytes; a
// length of 0 stands for a well-formed 1,040-byte part built from the next
// 16 bytes of header, so that whole messages come together as well; the top
// bit of the length says the datagram comes from a second host) and fed to
// one slot, whose mode, and whether it takes the first host alone, the first
// byte picks. Every delivery is checked against the slot's rules and freed.
// Nothing may read or write outside its buffers, wait for memory, deliver a
// message other than whole, or one of a sender the slot does not take.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "generated/g_mailboxes.h"
#include "network/t_sudp_in.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/u_gmsg.h"

// The Ethernet task is not here: the unit has its address.
BOOLEAN T_ETHERNET_bIsAddressReady() { return TRUE; }

namespace {

constexpr MBOX SLOT_MAILBOX = M_NETPING;
constexpr U32 FIRST_HOST = 0x0C07000Au, SECOND_HOST = 0x0D07000Au;

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  return true;
}

// What the slot delivered; a message of a multi-packet slot is never longer
// than its parts can carry.
void vCollect(const sudpReceiverContextType& slot) {
  while (auto* p = static_cast<MSG_SUDP_IN_RECEIVE*>(L_MBOX_Receive(SLOT_MAILBOX))) {
    if (slot.isMultiPacket != 0 ? p->u32MessageLength == 0 || p->u32MessageLength > SUDP_MAX_PARTS * SUDP_PAYLOAD_SIZE
                                : p->u32MessageLength > SUDP_PACKET_SIZE) {
      abort();
    }
    if (p->u32MessageLength != 0 && H_MEMORY_u32UsableSize(p->cpMessageBody) < p->u32MessageLength) abort();
    if (p->u32SourceAddress != FIRST_HOST && (slot.u32Source != 0 || p->u32SourceAddress != SECOND_HOST)) abort();
    H_MEMORY_vFree(p->cpMessageBody);
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
  while (auto* p = static_cast<MSG_GMSG_NEW_MESSAGE_EXT*>(L_MBOX_Receive(M_GMSG))) {
    H_MEMORY_vFree(p->cpMessageBody);
    H_MEMORY_vDumpMail(&p->Generic.msghdr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (nSize == 0) return 0;
  sudpReceiverContextType slot{};
  slot.readSocket = -1;
  slot.isMultiPacket = (pu8Data[0] & 1) == 0 ? 1 : 0;
  slot.isRaw = (pu8Data[0] & 2) == 0 ? 1 : 0;
  slot.mailBox = SLOT_MAILBOX;
  slot.u32Source = (pu8Data[0] & 4) == 0 ? 0 : FIRST_HOST;
  strcpy(slot.mcastAddress, "239.0.7.12");
  slot.s32Registered = -1;
  size_t at = 1;
  std::vector<U8> datagram;
  while (at + 2 <= nSize) {
    const size_t nLength = static_cast<size_t>(pu8Data[at]) | static_cast<size_t>(pu8Data[at + 1] & 0x7F) << 8;
    const U32 u32From = (pu8Data[at + 1] & 0x80) == 0 ? FIRST_HOST : SECOND_HOST;
    at += 2;
    if (nLength == 0) {
      // A full part: its header from the input, its payload a pattern.
      datagram.assign(SUDP_PACKET_SIZE, 0x5A);
      const size_t n = nSize - at < SUDP_HEADER_SIZE ? nSize - at : SUDP_HEADER_SIZE;
      memcpy(datagram.data(), pu8Data + at, n);
      at += n;
    } else {
      const size_t n = nSize - at < nLength ? nSize - at : nLength;
      datagram.assign(pu8Data + at, pu8Data + at + n);
      at += n;
    }
    T_SUDP_IN_vHandleDatagram(&slot, datagram.data(), static_cast<U32>(datagram.size()), u32From);
    vCollect(slot);
  }
  H_MEMORY_vFree(slot.messageBuffer);
  return 0;
}
