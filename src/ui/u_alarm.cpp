// Alarm-peer requests to the alarm manager, addressed by its fixed mailbox.
#include "u_alarm.h"

#include "generated/g_mailboxes.h"
#include "runtime/h_memory.h"

namespace {

constexpr PRIORITY ALARM_REQUEST_PRIORITY = 3;

BOOLEAN bSend(const GMSG_ADDRESS* pAddress, BOOLEAN bAdd) {
  if (pAddress == nullptr) return FALSE;
  auto* pMsg = static_cast<ALARM_NETWORK_PEER_ADD_MSG*>(H_MEMORY_pvMalloc(sizeof(ALARM_NETWORK_PEER_ADD_MSG)));
  if (pMsg == nullptr) return FALSE;
  pMsg->header.Cmd = CMD_ID_ALARM_ADD_PEER;
  pMsg->bAdd = bAdd;
  pMsg->gmsgAddress = *pAddress;
  if (L_MBOX_Send(M_ALARM, pMsg, ALARM_REQUEST_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pMsg);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOLEAN U_ALARM_bAddPeer(const GMSG_ADDRESS* PeerAddress) { return bSend(PeerAddress, TRUE); }

BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS* PeerAddress) { return bSend(PeerAddress, FALSE); }
