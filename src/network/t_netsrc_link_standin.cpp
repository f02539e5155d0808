// STAND-IN for the network source connections; see the header. Runs on the
// discovery task's thread, except the report views and the test sender.
#include "network/t_netsrc_link_standin.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/u_sudp.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

namespace {

constexpr PRIORITY CONSUMER_PRIORITY = 3;
constexpr U32 PORT_2D = 50880, PORT_IMAGING = 50882;
constexpr U8 GROUP_2D = 0, GROUP_IMAGING = 2;
constexpr U32 ROWS = 9;

std::atomic<BOOLEAN> s_abLocal[ROWS];
std::mutex s_ReportsLock;
SLP_CLIENT_STANDIN_REPORTS s_Reports{};

// The stream of a sonar source served from that address: its port and the
// group 239.X.c.d; false for a source without a stream of its own.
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

void vReset() {
  for (auto& b : s_abLocal) b = FALSE;
  T_SLP_CLIENT_vStandInResetReports();
}
TEST_RESET(TEST_RESET_LINKS, vReset);

}  // namespace

void T_SLP_CLIENT_vDeriveSelectorTable() {
  for (auto& b : s_abLocal) b = FALSE;
}

BOOLEAN T_SLP_CLIENT_bManageNetworkConnection(int) { return TRUE; }

void T_SLP_CLIENT_vConsumerReport(const GENERIC_MESSAGE* pMsg) {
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

void T_SLP_CLIENT_vServerConnectionLostUI(U32, const GMSG_ADDRESS*, CONNECTION_LOST_REASON) {}
void T_SLP_CLIENT_vCheckForPeersAndWarn() {}
void T_SLP_CLIENT_vCheckForClientTimeouts() {}

void T_SLP_CLIENT_vSetLocalSourceAvailable(U32 u32MapIndex, BOOLEAN bAvailable) {
  if (u32MapIndex < ROWS) s_abLocal[u32MapIndex] = bAvailable;
}

BOOLEAN T_SLP_CLIENT_bLocalSourceAvailable(U32 u32MapIndex) {
  return u32MapIndex < ROWS ? s_abLocal[u32MapIndex].load() : FALSE;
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
