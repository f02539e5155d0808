// STAND-IN service discovery task. Thread: task 54; it waits on its mailbox
// semaphore 207 and on 208, which its one timer signals once a second. The
// timer runs the server monitors' time-out check; mail is released unread.
#include "network/t_slp_client_standin.h"

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "network/u_server_monitor.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"

namespace {

constexpr TICKS MONITOR_CHECK_MS = 1000;
constexpr SEMA s_aWaitList[] = {SEMA_MBOX_SLPCLIENT, SEMA_SLPCLIENT_POLL, 0};

// TRUE when the mailbox held CMD_ID_SHUTDOWN.
BOOLEAN bDrainMailbox() {
  BOOLEAN bShutdown = FALSE;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT))) {
    if (pMsg->Cmd == CMD_ID_SHUTDOWN) bShutdown = TRUE;
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  return bShutdown;
}

}  // namespace

void T_SLP_CLIENT_vMain() {
  if (L_MBOX_GetSema(M_SLPCLIENT) == 0) (void)L_MBOX_DefineSema(M_SLPCLIENT, SEMA_MBOX_SLPCLIENT);
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TSLC"), static_cast<U32>(M_SLPCLIENT), P_NORMAL, D_MAILBOX,
                                        nullptr, DB_NEVER_TIMES_OUT);
  TIMER_INFO* pTimer = L_TIMER_Allocate();
  if (pTimer != nullptr) (void)L_TIMER_Start(pTimer, MONITOR_CHECK_MS, MONITOR_CHECK_MS, SEMA_SLPCLIENT_POLL);
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(s_aWaitList);
    if (s == SEMA_SLPCLIENT_POLL) {
      U_SERVER_MONITOR_vCheckForTimeouts();
    } else if (s == SEMA_MBOX_SLPCLIENT && bDrainMailbox()) {
      break;
    }
  }
  if (pTimer != nullptr) {
    (void)L_TIMER_Stop(pTimer);
    (void)L_TIMER_Release(pTimer);
  }
  log_me("%s shut down", "T_SLP_CLIENT");
  (void)L_TASK_Terminate(0);
}
