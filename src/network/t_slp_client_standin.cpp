// STAND-IN service discovery task. Thread: task 54; it waits on its mailbox
// semaphore 207 and on 208, which its one timer signals once a second. The
// timer runs the server monitors' time-out check; the consumers' reports are
// logged and counted, every other message released unread.
#include "network/t_slp_client_standin.h"

#include <cstring>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/u_server_monitor.h"
#include "network/u_sudp.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"

namespace {

constexpr TICKS MONITOR_CHECK_MS = 1000;
constexpr SEMA s_aWaitList[] = {SEMA_MBOX_SLPCLIENT, SEMA_SLPCLIENT_POLL, 0};
constexpr PRIORITY CONSUMER_PRIORITY = 3;
constexpr U32 PORT_2D = 50880, PORT_IMAGING = 50882;
constexpr U8 GROUP_2D = 0, GROUP_IMAGING = 2;

std::mutex s_ReportsLock;
SLP_CLIENT_STANDIN_REPORTS s_Reports{};

void vRecord(const GENERIC_MESSAGE* pMsg) {
  std::lock_guard<std::mutex> g(s_ReportsLock);
  switch (pMsg->Cmd) {
    case CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE: {
      const auto* p = reinterpret_cast<const NETWORK_SERVER_CONNECT_MESSAGE*>(pMsg);
      log_me("T_SLP_CLIENT: service %u connected to 0x%08X", p->eService, p->sServerAddress.u.Socket.u32Address);
      ++s_Reports.u32Connected;
      s_Reports.lastConnected = *p;
      break;
    }
    case CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE: {
      const auto* p = reinterpret_cast<const NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(pMsg);
      log_me("T_SLP_CLIENT: source %u lost 0x%08X, reason %u", p->u32SourceEnum, p->sServerAddress.u.Socket.u32Address,
             p->eConnectionLostReason);
      ++s_Reports.u32Lost;
      s_Reports.lastLost = *p;
      break;
    }
    case CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE: {
      const auto* p = reinterpret_cast<const NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*>(pMsg);
      log_me("T_SLP_CLIENT: service %u registered with 0x%08X", p->eServiceSel, p->sServerAddress.u.Socket.u32Address);
      ++s_Reports.u32Succeeded;
      s_Reports.lastSucceeded = *p;
      break;
    }
    default:
      break;
  }
}

// TRUE when the mailbox held CMD_ID_SHUTDOWN.
BOOLEAN bDrainMailbox() {
  BOOLEAN bShutdown = FALSE;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT))) {
    if (pMsg->Cmd == CMD_ID_SHUTDOWN) bShutdown = TRUE;
    vRecord(pMsg);
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  return bShutdown;
}

// The stream of a sonar source served from that address: its port and the
// group 239.X.c.d; FALSE for a source without a stream of its own.
bool bStream(U32 userData, U32 u32ServerIP, U32* pu32Port, U32* pu32Group) {
  U8 u8X = 0;
  if (userData == KEY_SN2D) {
    *pu32Port = PORT_2D;
    u8X = GROUP_2D;
  } else if (userData == KEY_SNPK || userData == KEY_SNFK) {
    *pu32Port = PORT_IMAGING;
    u8X = GROUP_IMAGING;
  } else {
    return false;
  }
  U8 au8[4];
  memcpy(au8, &u32ServerIP, sizeof au8);
  const U8 au8Group[4] = {239, u8X, au8[2], au8[3]};
  memcpy(pu32Group, au8Group, sizeof au8Group);
  return true;
}

}  // namespace

void T_SLP_CLIENT_vMain() {
  if (L_MBOX_GetSema(M_SLPCLIENT) == 0) (void)L_MBOX_DefineSema(M_SLPCLIENT, SEMA_MBOX_SLPCLIENT);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_TSLC, static_cast<U32>(M_SLPCLIENT), P_NORMAL, D_MAILBOX,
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

SLP_CLIENT_STANDIN_REPORTS T_SLP_CLIENT_sStandInReports() {
  std::lock_guard<std::mutex> g(s_ReportsLock);
  return s_Reports;
}

void T_SLP_CLIENT_vStandInResetReports() {
  std::lock_guard<std::mutex> g(s_ReportsLock);
  s_Reports = SLP_CLIENT_STANDIN_REPORTS{};
}

void T_SLP_CLIENT_vStandInUseSonarServer(BOOLEAN bRegister, U32 u32ServerIP, U32 u32ServerPort, U32 userData) {
  auto* pMsg = static_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_REGISTER_4DATA_MESSAGE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  pMsg->bRegister = bRegister ? TRUE : FALSE;
  pMsg->ip = u32ServerIP;
  pMsg->port = u32ServerPort;
  pMsg->userData = userData;
  (void)L_MBOX_Send(M_PING, pMsg, CONSUMER_PRIORITY, 0);
  U32 u32Port = 0, u32Group = 0;
  if (!bStream(userData, u32ServerIP, &u32Port, &u32Group)) return;
  // As the connection manager does: the old membership goes before a new one.
  (void)U_SUDP_bRequestStream(FALSE, u32Port, u32Group, u32ServerIP, M_NETPING);
  if (bRegister) (void)U_SUDP_bRequestStream(TRUE, u32Port, u32Group, u32ServerIP, M_NETPING);
}

U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32, U32, U32) { return 0; }
