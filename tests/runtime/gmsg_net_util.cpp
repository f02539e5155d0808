#include "gmsg_net_util.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/database_msg.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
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
  e.peer = pInfo->Header.SrcAddress;
  e.connection = pInfo->Connection;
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

namespace {

// A start's details outlive it (one record per task, reused by the next
// start): a task ended from outside frees nothing on its way, and the task
// may still be leaving set_value when its starter goes on.
struct RECORDED_START {
  std::atomic<pid_t> tid{0};
  void (*pfEntry)() = nullptr;
  std::promise<void> started;
};
RECORDED_START s_GmsgStart, s_SocketStart;

void vRecordedEntry(void* pv) {
  auto* pStart = static_cast<RECORDED_START*>(pv);
  pStart->tid = static_cast<pid_t>(syscall(SYS_gettid));
  void (*pfEntry)() = pStart->pfEntry;
  pStart->started.set_value();
  pfEntry();
}

void vStartRecorded(TASK sTask, RECORDED_START* pStart, void (*pfEntry)()) {
  pStart->pfEntry = pfEntry;
  pStart->started = std::promise<void>();
  std::future<void> started = pStart->started.get_future();
  ASSERT_EQ(L_TASK_StartEntry(sTask, vRecordedEntry, pStart), 0);
  started.wait();
}

}  // namespace

void NET_vStartGmsgTask(void (*pfEntry)()) {
  (void)L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
  if (!L_TASK_bIsRunning(GMSGTASK)) vStartRecorded(GMSGTASK, &s_GmsgStart, pfEntry);
}

void NET_vStartGmsg(const std::string& sAddress) {
  setenv("TOLVEX_NET_ADDR", sAddress.c_str(), 1);
  NET_vStartGmsgTask(T_GMSG_vRun);
  if (!L_TASK_bIsRunning(GMSGSOCKETTASK)) vStartRecorded(GMSGSOCKETTASK, &s_SocketStart, T_GMSG_vSocketMain);
}

namespace {

// Takes every message of a mailbox, giving GMSG receives and sends back.
void vDrain(MBOX Mailbox) {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(Mailbox))) {
    if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) (void)U_GMSG_bSkipReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
    if (pMsg->Cmd == CMD_ID_GMSG_SEND) (void)GMSG_bFree(&reinterpret_cast<MSG_GMSG_SEND*>(pMsg)->MsgInfo);
    if (pMsg->Cmd == CMD_ID_SUDP_OUT_SEND) H_MEMORY_vFree(reinterpret_cast<MSG_SUDP_OUT_SEND*>(pMsg)->ucpMessage);
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

bool bWaitUntil(const std::function<bool()>& pred, int nMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void vEnd(TASK sTask, SEMA sIdle, const std::atomic<pid_t>& tid) {
  if (!L_TASK_bIsRunning(sTask)) return;
  EXPECT_TRUE(bWaitUntil([=] { return L_SEMA_GetWaitingTaskID(sIdle) == sTask; }, 5000)) << sTask;
  (void)L_TASK_Terminate(sTask);
  const std::string sThread = "/proc/self/task/" + std::to_string(tid.load());
  EXPECT_TRUE(bWaitUntil([&] { return access(sThread.c_str(), F_OK) != 0; }, 5000)) << sTask;
}

}  // namespace

void NET_vStopGmsg() {
  const MBOX aTest[] = {M_NAV, M_NMEA, M_SUDPOUT};
  if (L_TASK_bIsRunning(GMSGTASK)) {
    auto* pShutdown = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    memset(pShutdown, 0, sizeof *pShutdown);
    pShutdown->Cmd = CMD_ID_SHUTDOWN;
    EXPECT_EQ(L_MBOX_SendWait(M_GMSG, pShutdown, 3, SEMA_GMSG_TEST), 0);
    H_MEMORY_vFree(pShutdown);
  }
  // A registration with messages still outstanding goes when they are given
  // back; the socket task may be finishing a round that forwards more.
  EXPECT_TRUE(bWaitUntil(
      [&] {
        for (MBOX m : aTest) vDrain(m);
        return U_GMSG_pFindMailboxNodeById(M_NAV) == nullptr && U_GMSG_pFindMailboxNodeById(M_NMEA) == nullptr;
      },
      5000));
  // Each task is ended only once it is back in its idle wait (after the
  // shutdown nothing signals it): a task ended elsewhere would go on waiting
  // as an unknown thread. The next test starts it again once its thread is gone.
  vEnd(GMSGTASK, SEMA_MBOX_GMSG, s_GmsgStart.tid);
  vEnd(GMSGSOCKETTASK, SEMA_GMSG_SELECT, s_SocketStart.tid);
  vDrain(M_GMSG);
  // Signals nobody took any more (wake-ups of the ended socket task and so on).
  const SEMA aSemas[] = {SEMA_MBOX_GMSG, SEMA_TIMER_GMSG, SEMA_GMSG_SELECT, SEMA_GMSG_TEST, SEMA_GMSG_NAV, SEMA_GMSG_NMEA, 0};
  (void)L_SEMA_SetPendingMultiple(aSemas);
  s_subscribers.clear();
  std::lock_guard<std::mutex> g(NET_Log().m);
  NET_Log().events.clear();
}

int NET_nOpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (const dirent* e = readdir(d)) n += e->d_name[0] != '.' ? 1 : 0;
    closedir(d);
    --n;  // the listing's own descriptor
  }
  return n;
}

void NET_vRunScenario(TASK t, std::function<void()> fn, int nMs) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> f = done->get_future();
  TEST_vRunAsTask(t, [fn, done] {
    fn();
    done->set_value();
  });
  ASSERT_EQ(f.wait_for(std::chrono::milliseconds(nMs)), std::future_status::ready);
}

NET_DESCRIPTOR_LIMIT::NET_DESCRIPTOR_LIMIT(rlim_t nWanted) {
  if (getrlimit(RLIMIT_NOFILE, &m_old) != 0) return;
  if (m_old.rlim_cur >= nWanted) {
    m_bOk = true;
    return;
  }
  if (m_old.rlim_max < nWanted) return;
  struct rlimit raised = m_old;
  raised.rlim_cur = nWanted;
  m_bOk = setrlimit(RLIMIT_NOFILE, &raised) == 0;
}

NET_DESCRIPTOR_LIMIT::~NET_DESCRIPTOR_LIMIT() { (void)setrlimit(RLIMIT_NOFILE, &m_old); }

bool NET_SERVER::Start(TASK sTask, MBOX Mailbox, MUTEX Resource, SEMA Sema, U16 u16Port) {
  auto ready = std::make_shared<std::promise<bool>>();
  auto done = std::make_shared<std::promise<void>>();
  m_done = done->get_future();
  m_bStarted = true;
  m_nPhase = 0;
  TEST_vRunAsTask(sTask, [this, ready, done, Mailbox, Resource, Sema, u16Port] {
    const bool bOk = U_GMSG_bRegisterMailbox(Mailbox, Resource, Sema, g_NetTestTable, u16Port);
    ready->set_value(bOk);
    while (m_nPhase != 3) {
      NET_vServe(Mailbox, 50);
      int nUnregister = 1;
      if (m_nPhase.compare_exchange_strong(nUnregister, 2)) {
        EXPECT_TRUE(U_GMSG_bUnregisterMailbox(Mailbox));
      }
    }
    done->set_value();
  });
  return ready->get_future().get();
}

void NET_SERVER::Unregister() {
  m_nPhase = 1;
  EXPECT_TRUE(bWaitUntil([this] { return m_nPhase == 2; }, 5000));
}

void NET_SERVER::Stop() {
  if (!m_bStarted) return;
  m_bStarted = false;
  m_nPhase = 3;
  EXPECT_EQ(m_done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

void NetTest::TearDown() {
  server.Stop();
  NET_vStopGmsg();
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
