// STAND-IN for the sonar network messages: see the header. The local half of
// a control change is the unit's own path from a menu's key to its sonar, so
// it is here in full; everything that would go to another unit is not.
#include "sonar/t_n_ping_net_standin.h"

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_int.h"

namespace {

BOOLEAN bNotServedYet(const char* pcHandler, const GMSG_INFO* pMsgInfo) {
  log_me("%s: 0x%06X not served yet", pcHandler, pMsgInfo != nullptr ? pMsgInfo->Header.u32MsgId : 0u);
  return TRUE;
}

}  // namespace

BOOLEAN T_N_PING_bControlChangeSend(FOURCHARID fcid, U32 value, U32 advise, GMSG_ADDRESS*) {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  const FCID_TRANSLATE_TYPE* pRow = T_N_PING_pFindControl(fcid);
  if (pRow == nullptr) return TRUE;
  BOOLEAN bOtherKeyWritten = FALSE;
  for (U32 i = 0; i < SONAR_SOURCE_COUNT; ++i) {
    const U32 u32Bit = 1u << i;
    if ((pRow->u32SonarSources & u32Bit) == 0) continue;
    if ((g_sPing.u32LocalPingMask.load() & u32Bit) != 0 && !bOtherKeyWritten) {
      const FOURCHARID other = fcid == pRow->fcidUIControl ? pRow->fcidSavedSetting : pRow->fcidUIControl;
      // The ping task hears of the other key here, not through its mailbox.
      (void)H_DATABASE_bUpdateValueU32Except(other, value, P_NORMAL, M_PING);
      MESSAGE_NEW_DATA msg{};
      msg.FourCharId = other;
      msg.dbValue.u32Val = value;
      msg.bValid = TRUE;
      vHandleNewData(&msg);
      bOtherKeyWritten = TRUE;
    }
    if (advise != 0) break;
  }
  return TRUE;
}

BOOLEAN T_N_PING_vUnregisterForNetworkData(U32, U32, U32) { return TRUE; }

BOOLEAN T_N_PING_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT*, BOOLEAN) {
  T_N_PING_vSetClientLost(FALSE);
  return TRUE;
}

BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  return bNotServedYet("T_N_PING_bHandleNewDataRequest", pMsgInfo);
}

BOOLEAN T_N_PING_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  return bNotServedYet("T_N_PING_bHandleDataRecieve", pMsgInfo);
}

BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  return bNotServedYet("T_N_PING_bHandleControlChangeRecieve", pMsgInfo);
}

BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  return bNotServedYet("T_N_PING_bHandleReceivePingDepth", pMsgInfo);
}

BOOLEAN T_N_PING_bHandleTransducerChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  return bNotServedYet("T_N_PING_bHandleTransducerChange", pMsgInfo);
}

BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  const auto* pStatus = pMsgInfo != nullptr ? static_cast<const GMSG_STATUS*>(pMsgInfo->pStructMsg) : nullptr;
  if (pStatus != nullptr) {
    log_me("T_N_PING_bHandleNiceMessageAboutSomethingInThePast: MsgStatus->u32MsgId = %u MsgStatus->u32MsgStatus = %u "
           "MsgStatus->u64Token = %lu\n",
           pStatus->u32MsgId, pStatus->u32MsgStatus, static_cast<unsigned long>(pStatus->u64Token));
  }
  return TRUE;
}
