#include "gmsg_net_util.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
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
  if (pInfo->bReply && pInfo->pRequestMsg) e.u32RequestA = static_cast<NAV_BODY*>(pInfo->pRequestMsg)->a;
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
  if (pInfo->bReply && pInfo->pRequestMsg) e.u32RequestA = static_cast<NAV_BODY*>(pInfo->pRequestMsg)->a;
  NET_Log().Add(e);
  return TRUE;
}
}  // namespace

const G_DATA_TYPE DT_TEST_NAV_BODY = DATATYPE_Struct("DT_NAV_REQUEST_DATA", sizeof(NAV_BODY), NAV_BODY_MEMBER_LIST);

const GMSG_MAP_INFO g_NetTestTable[] = {
    {GMSG_ID_NAV_REQUEST_DATA, bOnNav, &DT_TEST_NAV_BODY, nullptr, nullptr},
    {GMSG_ID_STATUS, bOnStatus, &DT_GMSG_STATUS, nullptr, nullptr},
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
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}
