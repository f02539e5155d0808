#include "gmsg_net_util.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/database_msg.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/t_gmsg.h"
#include "test_support.h"

namespace {
const G_DATA_TYPE* const NAV_BODY_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

BOOLEAN bOnNav(MBOX Mailbox, GMSG_INFO* pInfo, void*, void*) {
  const auto* p = static_cast<NAV_BODY*>(pInfo->pStructMsg);
  NET_EVENT e;
  e.u32Id = pInfo->Header.u32MsgId;
  e.u32Flags = pInfo->Header.u32MsgFlags;
  e.u64Token = pInfo->Header.u64Token;
  e.u64Serial = pInfo->Header.__u64ReplyToken;
  e.body = *p;
  e.bReply = pInfo->bReply;
  if (pInfo->bReply && pInfo->pRequestMsg && pInfo->pRequestDataType == &DT_TEST_NAV_BODY)
    e.u32RequestA = static_cast<NAV_BODY*>(pInfo->pRequestMsg)->a;
  NET_Log().Add(e);
  if (!(pInfo->Header.u32MsgFlags & GMSG_FLAG_REQUEST)) return TRUE;
  if (p->a == 1) {
    NAV_BODY answer{p->a + 10, p->b + 10};
    return U_GMSG_bReply(Mailbox, pInfo, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &answer);
  }
  return p->a == 2 ? TRUE : FALSE;
}

BOOLEAN bOnStatus(MBOX, GMSG_INFO* pInfo, void*, void*) {
  NET_EVENT e;
  e.u32Id = pInfo->Header.u32MsgId;
  e.u32Flags = pInfo->Header.u32MsgFlags;
  e.u64Token = pInfo->Header.u64Token;
  e.u64Serial = pInfo->Header.__u64ReplyToken;
  e.status = *static_cast<GMSG_STATUS*>(pInfo->pStructMsg);
  e.bReply = pInfo->bReply;
  if (pInfo->bReply && pInfo->pRequestMsg && pInfo->pRequestDataType == &DT_TEST_NAV_BODY)
    e.u32RequestA = static_cast<NAV_BODY*>(pInfo->pRequestMsg)->a;
  NET_Log().Add(e);
  return TRUE;
}
// ---- settings service ----

struct SUBSCRIBER {
  FOURCHARID key;
  MBOX mbox;
  GMSG_ADDRESS address;
};
std::vector<SUBSCRIBER> s_subscribers;

void vNewDataBody(FOURCHARID key, char acName[5], U32* pu32, GMSG_DATABASE_NEW_DATA* pBody) {
  for (int i = 0; i < 4; ++i) acName[i] = static_cast<char>((key >> (8 * i)) & 0xFF);
  acName[4] = 0;
  BOOLEAN bValid = FALSE;
  *pu32 = 0;
  (void)H_DATABASE_bFetchU32(key, pu32, &bValid);
  pBody->pDataId = acName;
  pBody->bValid = bValid;
  pBody->Buffer = {4, pu32};  // a U32 encodes to its own 4 little-endian bytes on this machine
}

BOOLEAN bReplyValue(MBOX Mailbox, GMSG_INFO* pInfo, const char* pcId) {
  char acName[5];
  U32 u32;
  GMSG_DATABASE_NEW_DATA body;
  vNewDataBody(H_DATABASE_fcidFromText(pcId), acName, &u32, &body);
  return U_GMSG_bReply(Mailbox, pInfo, GMSG_ID_DATABASE_NEW_DATA, &D_GMSG_DATABASE_NEW_DATA, &body);
}

BOOLEAN bOnDbFetch(MBOX Mailbox, GMSG_INFO* pInfo, void*, void*) {
  return bReplyValue(Mailbox, pInfo, static_cast<GMSG_DATABASE_FETCH*>(pInfo->pStructMsg)->pDataId);
}

BOOLEAN bOnDbRegister(MBOX Mailbox, GMSG_INFO* pInfo, void*, void*) {
  const auto* p = static_cast<GMSG_DATABASE_REGISTER*>(pInfo->pStructMsg);
  const FOURCHARID key = H_DATABASE_fcidFromText(p->pDataId);
  (void)H_DATABASE_bRegisterForDataWithConditions(key, Mailbox, (p->u32ConditionFlags & 1) != 0,
                                                  (p->u32ConditionFlags & 2) != 0, (p->u32ConditionFlags & 4) != 0);
  s_subscribers.push_back({key, Mailbox, pInfo->Header.SrcAddress});
  return bReplyValue(Mailbox, pInfo, p->pDataId);
}

BOOLEAN bOnDbUnregister(MBOX Mailbox, GMSG_INFO* pInfo, void*, void*) {
  const auto* p = static_cast<GMSG_DATABASE_UNREGISTER*>(pInfo->pStructMsg);
  const FOURCHARID key = H_DATABASE_fcidFromText(p->pDataId);
  H_DATABASE_vUnregisterMailbox(key, Mailbox);
  std::erase_if(s_subscribers, [&](const SUBSCRIBER& s) { return s.key == key; });
  return bReplyValue(Mailbox, pInfo, p->pDataId);
}

BOOLEAN bOnDbUpdate(MBOX Mailbox, GMSG_INFO* pInfo, void*, void*) {
  const auto* p = static_cast<GMSG_DATABASE_UPDATE*>(pInfo->pStructMsg);
  void* pv = nullptr;
  int nRemaining = p->Buffer.nSize, nSize = 0;
  if (p->Buffer.nSize <= 0 || DT_UNSIGNED32.pfDeserialize(&pv, p->Buffer.pData, &nRemaining, &nSize, &DT_UNSIGNED32) < 0)
    return FALSE;
  (void)H_DATABASE_bUpdateValueU32(H_DATABASE_fcidFromText(p->pDataId), *static_cast<U32*>(pv), P_NORMAL);
  (void)DT_UNSIGNED32.pfDeallocate(pv, TRUE, &DT_UNSIGNED32);
  return bReplyValue(Mailbox, pInfo, p->pDataId);
}

// A change in the local settings goes to each remote subscriber of its key.
void vNotifySubscribers(const MESSAGE_NEW_DATA* pNew) {
  for (const SUBSCRIBER& s : s_subscribers) {
    if (s.key != pNew->FourCharId) continue;
    char acName[5];
    U32 u32;
    GMSG_DATABASE_NEW_DATA body;
    vNewDataBody(s.key, acName, &u32, &body);
    (void)U_GMSG_bSendMsgNoReply(s.mbox, &s.address, GMSG_ID_DATABASE_NEW_DATA, &D_GMSG_DATABASE_NEW_DATA, &body, 0);
  }
}

// ---- settings client ----

BOOLEAN bOnNewData(MBOX, GMSG_INFO* pInfo, void*, void*) {
  const auto* p = static_cast<GMSG_DATABASE_NEW_DATA*>(pInfo->pStructMsg);
  NET_EVENT e;
  e.u32Id = pInfo->Header.u32MsgId;
  e.u32Flags = pInfo->Header.u32MsgFlags;
  e.u64Token = pInfo->Header.u64Token;
  e.u32Valid = p->bValid;
  if (p->pDataId) strncpy(e.acKey, p->pDataId, sizeof e.acKey - 1);
  void* pv = nullptr;
  if (DATABASE_bGetNewData(p, &pv, &DT_UNSIGNED32)) {
    e.u32Value = *static_cast<U32*>(pv);
    (void)DATABASE_bFreeNewData(p, pv, &DT_UNSIGNED32);
  }
  NET_Log().Add(e);
  return TRUE;
}

}  // namespace

const G_DATA_TYPE DT_TEST_NAV_BODY = DATATYPE_Struct("DT_NAV_REQUEST_DATA", sizeof(NAV_BODY), NAV_BODY_MEMBER_LIST);

const GMSG_MAP_INFO g_NetTestTable[] = {
    {GMSG_ID_NAV_REQUEST_DATA, bOnNav, &DT_TEST_NAV_BODY, nullptr, nullptr},
    {GMSG_ID_STATUS, bOnStatus, &DT_GMSG_STATUS, nullptr, nullptr},
    {GMSG_ID_DATABASE_FETCH, bOnDbFetch, &D_GMSG_DATABASE_FETCH, nullptr, nullptr},
    {GMSG_ID_DATABASE_REGISTER, bOnDbRegister, &D_GMSG_DATABASE_REGISTER, nullptr, nullptr},
    {GMSG_ID_DATABASE_UNREGISTER, bOnDbUnregister, &D_GMSG_DATABASE_UNREGISTER, nullptr, nullptr},
    {GMSG_ID_DATABASE_UPDATE, bOnDbUpdate, &D_GMSG_DATABASE_UPDATE, nullptr, nullptr},
    {GMSG_ID_DATABASE_NEW_DATA, bOnNewData, &D_GMSG_DATABASE_NEW_DATA, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

void NET_LOG::Add(const NET_EVENT& e) {
  std::lock_guard<std::mutex> g(m);
  events.push_back(e);
  cv.notify_all();
}

bool NET_LOG::WaitFor(const std::function<bool(const std::vector<NET_EVENT>&)>& pred, int nMs) {
  std::unique_lock<std::mutex> g(m);
  return cv.wait_for(g, std::chrono::milliseconds(nMs), [&] { return pred(events); });
}

size_t NET_LOG::Count(const std::function<bool(const NET_EVENT&)>& pred) {
  std::lock_guard<std::mutex> g(m);
  size_t n = 0;
  for (const auto& e : events) n += pred(e) ? 1 : 0;
  return n;
}

NET_LOG& NET_Log() {
  static NET_LOG log;
  static const bool s_bCleared = [] {
    TEST_vAtReset([] {
      std::lock_guard<std::mutex> g(log.m);
      log.events.clear();
      s_subscribers.clear();
    });
    return true;
  }();
  (void)s_bCleared;
  return log;
}

std::string NET_sLoopbackAddress(int nUnit) {
  const unsigned u = static_cast<unsigned>(getpid());
  return "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + "." + std::to_string(10 + nUnit);
}

U32 NET_u32Ip(const std::string& s) {
  in_addr a;
  inet_pton(AF_INET, s.c_str(), &a);
  return a.s_addr;
}

void NET_vStartGmsg(const std::string& sAddress) {
  setenv("TOLVEX_NET_ADDR", sAddress.c_str(), 1);
  (void)L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
  TEST_vRunAsTask(GMSGTASK, [] { T_GMSG_vRun(); });
  (void)L_TASK_Start(GMSGSOCKETTASK);
}

void NET_vServe(MBOX Mailbox, int nMs, const std::function<bool()>& stop) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
  while (std::chrono::steady_clock::now() < end && !(stop && stop())) {
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(Mailbox, 20));
    if (!pMsg) continue;
    if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) {
      (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
    } else if (pMsg->Cmd == CMD_ID_GMSG_DISCONNECT) {
      NET_EVENT e;
      e.bDisconnect = true;
      e.peer = reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg)->Address;
      NET_Log().Add(e);
    } else if (pMsg->Cmd == CMD_ID_NEW_DATA) {
      vNotifySubscribers(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}
