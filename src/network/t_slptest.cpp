// The service location test task. Thread: task 48; it waits on its mailbox
// semaphore 196, with a time-out of one round's pace while the test runs.
#include "network/t_slptest.h"

#include <arpa/inet.h>

#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_network.h"
#include "network/service.h"
#include "network/t_ethernet.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/runtime_error.h"

namespace {

struct TEST_SERVICE {
  const char* pcClass;
  U32 u32Port;
  const char* pcAttributes;
};
constexpr TEST_SERVICE TEST_SERVICES[] = {
    {"MyServiceA", 50000, "(Option=1)"},
    {"MyServiceB", 50001, "(Option=2)"},
    {"MyServiceC", 50002, "(Option=3)"},
};

BOOLEAN s_bRunSlpTest = FALSE;
BOOLEAN s_bStopping = FALSE;
SERVICE_HANDLE s_hService = nullptr;
GMSG_ADDRESS s_aAddress[3];
std::atomic<U32> s_u32Rounds{0};
std::atomic<BOOLEAN> s_bAnnounced{FALSE};

void vProgress() { log_me("*"); }

// Takes every message waiting; a shutdown marks the task stopping.
void vServeMailbox() {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPTEST))) {
    if (pMsg->Cmd == CMD_ID_SHUTDOWN) {
      s_bStopping = TRUE;
    } else if (pMsg->Cmd == CMD_ID_NEW_DATA) {
      const auto* p = reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg);
      if (p->FourCharId == KEY_ISLP) s_bRunSlpTest = p->bValid && p->dbValue.u32Val != 0 ? TRUE : FALSE;
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

bool bRunning() { return s_bRunSlpTest && !s_bStopping; }

// Opens the handle and announces the test services at the unit's address.
void vAnnounce() {
  char ac[ETH_ADDRESS_TEXT];
  in_addr a{};
  if (!T_ETHERNET_vGetIPAddress(ac) || inet_pton(AF_INET, ac, &a) != 1) return;
  s_hService = SERVICE_hOpenServiceHandle();
  if (s_hService == nullptr) return;
  for (U32 i = 0; i < 3; ++i) {
    GMSG_vMakeSocketAddress(&s_aAddress[i], a.s_addr, TEST_SERVICES[i].u32Port);
    (void)SERVICE_bRegister(s_hService, TEST_SERVICES[i].pcClass, nullptr, &s_aAddress[i],
                            TEST_SERVICES[i].pcAttributes);
  }
  s_bAnnounced = TRUE;
}

void vWithdraw() {
  if (s_hService == nullptr) return;
  for (U32 i = 0; i < 3; ++i) {
    (void)SERVICE_bUnregister(s_hService, TEST_SERVICES[i].pcClass, nullptr, &s_aAddress[i]);
  }
  SERVICE_vCloseServiceHandle(s_hService);
  s_hService = nullptr;
  s_bAnnounced = FALSE;
}

// One round: the types, then every service of each, the mailbox served
// between searches so that the test stops at once when told.
void vRound() {
  SERVICE_TYPE_INFO types{0, nullptr};
  if (!SERVICE_bGetServiceTypeInfo(s_hService, &types)) return;  // tried again next round
  vProgress();
  for (int i = 0; i < types.nCount; ++i) {
    vServeMailbox();
    if (!bRunning()) break;
    SERVICE_SEARCH_INFO found{0, nullptr};
    if (SERVICE_bSearch(s_hService, &found, types.pcServiceTypes[i], nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL)) {
      vProgress();
    }
    (void)SERVICE_bFreeSearchInfo(&found);
  }
  (void)SERVICE_bFreeServiceTypeInfo(&types);
  s_u32Rounds.fetch_add(1);
}

void vReset() {
  s_bRunSlpTest = FALSE;
  s_bStopping = FALSE;
  s_hService = nullptr;
  s_u32Rounds = 0;
  s_bAnnounced = FALSE;
}
TEST_RESET(TEST_RESET_LINKS, vReset);

}  // namespace

void T_SLPTEST_vMain() {
  vReset();
  if (L_MBOX_GetSema(M_SLPTEST) == 0) (void)L_MBOX_DefineSema(M_SLPTEST, SEMA_MBOX_SLPTEST);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TSLT, static_cast<U32>(M_SLPTEST), P_NORMAL, D_MAILBOX, nullptr,
                                      DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the SLPTEST Task Maibox");
    U_RESET_vReset();
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_ISLP, M_SLPTEST, TRUE, FALSE, FALSE);
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_ISLP, &s_bRunSlpTest, &bValid) || !bValid) s_bRunSlpTest = FALSE;
  U32 u32LastRound = H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - SLPTEST_ROUND_MS;
  for (;;) {
    if (bRunning()) {
      const U32 u32Since = H_TICK_u32ElapsedTime(u32LastRound, H_TICK_u32ReadFreeRunningTimerInMilliSeconds());
      if (u32Since < SLPTEST_ROUND_MS) (void)L_SEMA_WaitTicks(SEMA_MBOX_SLPTEST, SLPTEST_ROUND_MS - u32Since);
    } else {
      (void)L_SEMA_Wait(SEMA_MBOX_SLPTEST);
    }
    L_TASK_vExitIfTerminated();
    vServeMailbox();
    if (!bRunning()) {
      vWithdraw();
      continue;
    }
    if (H_TICK_u32ElapsedTime(u32LastRound, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()) < SLPTEST_ROUND_MS) {
      continue;
    }
    u32LastRound = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_hService == nullptr) vAnnounce();
    if (s_hService != nullptr) vRound();
  }
}

U32 T_SLPTEST_u32Rounds() { return s_u32Rounds.load(); }
BOOLEAN T_SLPTEST_bAnnounced() { return s_bAnnounced.load(); }
