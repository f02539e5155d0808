// libFuzzer target for the alarm service: the messages other units send to
// this unit's alarm port, dispatched through the service's own table as the
// GMSG layer does (the body decoded by the row's type, the handler called
// only with what decoded), to a unit that knows a few peers.
//
// Input: one byte whose bits make hosts 10.0.8.1 to 10.0.8.8 peers, then
// messages, each [sender][flags][length][body]: the sender 0 none, n the
// host 10.0.8.n, the GMSG flags' request and reply bits.
//
// After each message: at most one alarm is cleared, a slot the unit has;
// every pool block comes back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "generated/g_mailboxes.h"
#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "runtime/l_options.h"
#include "ui/t_alarm.h"
#include "ui/t_alarm_int.h"

// The alarm list is not linked here: a clear is recorded; the unit has its
// address.
namespace {
std::vector<S32> s_Cleared;
}  // namespace
void T_ALARM_vRemoveSlot(S32 s32Slot) { s_Cleared.push_back(s32Slot); }
BOOLEAN T_ETHERNET_bIsAddressReady() { return TRUE; }

namespace {

constexpr U32 PEERS = 8;

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_ALARM_vNetStart();
  return true;
}

U32 u32Host(U32 n) { return 0x0008000Au | n << 24; }

void vPeer(U32 n, BOOLEAN bAdd) {
  ALARM_NETWORK_PEER_ADD_MSG m{};
  GMSG_vMakeSocketAddress(&m.gmsgAddress, u32Host(n), ALARM_NETWORK_PORT);
  m.bAdd = bAdd;
  T_ALARM_vNetPeer(&m);
}

S32 s32FreeBlocks() {
  S32 n = 0;
  for (U32 i = 1; i <= H_MEMORY_NUM_POOLS; ++i) n += L_MEM_s32Available(H_MEMORY_sPoolMap(i));
  return n;
}

void vDispatch(U32 u32From, U32 u32Flags, const U8* pu8Body, U32 u32Length) {
  GMSG_MAILBOX mailbox{};
  mailbox.RtxcMailbox = M_ALARM;
  mailbox.pMsgMapInfoArray = T_ALARM_pServiceMap();
  GMSG_INFO info{};
  info.Header.u32MsgSignature = GMSG_SIGNATURE;
  info.Header.u32MsgId = T_ALARM_pServiceMap()[0].MsgIdType;
  info.Header.u32MsgFlags = u32Flags;
  info.Header.u32MsgSize = u32Length;
  GMSG_vMakeSocketAddress(&info.Header.SrcAddress, u32From, ALARM_NETWORK_PORT);
  // An exactly sized copy: any read past the body is caught.
  std::vector<U8> body(pu8Body, pu8Body + u32Length);
  info.pRawMsg = u32Length != 0 ? body.data() : nullptr;
  info.bReceived = TRUE;
  s_Cleared.clear();
  (void)GMSG_bHandleMsg(&mailbox, &info);
  (void)GMSG_bFree(&info);
  if (s_Cleared.size() > 1) abort();
  for (S32 s : s_Cleared)
    if (s < 0 || s >= static_cast<S32>(NUMBER_OF_SUPPORTED_ALARMS)) abort();
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GMSG))) H_MEMORY_vDumpMail(&p->msghdr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (nSize == 0) return 0;
  const S32 s32Free = s32FreeBlocks();
  for (U32 n = 1; n <= PEERS; ++n)
    if ((pu8Data[0] & (1u << (n - 1))) != 0) vPeer(n, TRUE);
  size_t at = 1;
  while (at + 3 <= nSize) {
    const U32 u32From = pu8Data[at] == 0 ? 0 : u32Host(pu8Data[at]);
    const U32 u32Flags = pu8Data[at + 1] & (GMSG_FLAG_REQUEST | GMSG_FLAG_REPLY);
    const size_t n = std::min<size_t>(pu8Data[at + 2], nSize - at - 3);
    at += 3;
    vDispatch(u32From, u32Flags, pu8Data + at, static_cast<U32>(n));
    at += n;
  }
  for (U32 n = 1; n <= PEERS; ++n) vPeer(n, FALSE);
  if (s32FreeBlocks() != s32Free) abort();
  return 0;
}
