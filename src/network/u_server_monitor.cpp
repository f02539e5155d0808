// Server monitors. Written by the client tasks (ping task, network ping
// receiver, NMEA and water temperature clients) and checked by the service
// discovery task; mutex 85 makes each call atomic, and the time-out message
// is sent with the mutex held since a mailbox send never blocks.
#include "network/u_server_monitor.h"

#include "generated/g_mutexes.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/u_gmsg.h"

namespace {

constexpr SERVER_MOINITOR_HANDLE_TYPE LAST_HANDLE = 18;  // 19 of the 20 entries are handed out
constexpr PRIORITY MONITOR_MSG_PRIORITY = 3;

struct _tag_SERVER_MONITOR_TYPE {
  GMSG_ADDRESS gaServerAddress;
  MBOX mboxId;
  BOOLEAN bActive;
  U32 u32LastMessageReceivedTime;
  U32 u32TimeoutTimeInterval;
  const char* pUserName;
};
typedef _tag_SERVER_MONITOR_TYPE SERVER_MONITOR_TYPE;

SERVER_MONITOR_TYPE smtServerMonitorArray[SERVER_MONITOR_ENTRIES];
BOOLEAN bInitialized = FALSE;
U32 u32NextArrayIndex = 0;
U32 (*s_pfMillis)() = nullptr;

U32 u32Now() { return s_pfMillis != nullptr ? s_pfMillis() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

// The entry of a handed-out handle, or null. Call with the mutex held.
SERVER_MONITOR_TYPE* pEntry(SERVER_MOINITOR_HANDLE_TYPE h) {
  if (!bInitialized || h < 0 || static_cast<U32>(h) >= u32NextArrayIndex) return nullptr;
  return &smtServerMonitorArray[h];
}

}  // namespace

SERVER_MOINITOR_HANDLE_TYPE U_SERVER_MONITOR_u32Allocate() {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  if (!bInitialized) {
    for (SERVER_MONITOR_TYPE& m : smtServerMonitorArray) m = SERVER_MONITOR_TYPE{};
    u32NextArrayIndex = 0;
    bInitialized = TRUE;
  }
  if (u32NextArrayIndex > static_cast<U32>(LAST_HANDLE)) return SERVER_MONITOR_NONE;
  SERVER_MONITOR_TYPE& m = smtServerMonitorArray[u32NextArrayIndex];
  m = SERVER_MONITOR_TYPE{};
  GMSG_vMakeSocketAddress(&m.gaServerAddress, 0, 0);
  m.bActive = FALSE;
  m.u32TimeoutTimeInterval = SERVER_MONITOR_DEFAULT_TIMEOUT_MS;
  m.u32LastMessageReceivedTime = u32Now();
  m.pUserName = "";
  return static_cast<SERVER_MOINITOR_HANDLE_TYPE>(u32NextArrayIndex++);
}

void U_SERVER_MONITOR_vSetServerAddress(SERVER_MOINITOR_HANDLE_TYPE smhHandle, const GMSG_ADDRESS* pgaServerAddress) {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  SERVER_MONITOR_TYPE* p = pEntry(smhHandle);
  if (p == nullptr || pgaServerAddress == nullptr) return;
  p->gaServerAddress = *pgaServerAddress;
  p->u32LastMessageReceivedTime = u32Now();
}

void U_SERVER_MONITOR_vSetMailbox(SERVER_MOINITOR_HANDLE_TYPE smhHandle, MBOX mboxId) {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  if (SERVER_MONITOR_TYPE* p = pEntry(smhHandle)) p->mboxId = mboxId;
}

void U_SERVER_MONITOR_vSetTimeoutInterval(SERVER_MOINITOR_HANDLE_TYPE smhHandle, U32 u32TimeoutInterval) {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  if (SERVER_MONITOR_TYPE* p = pEntry(smhHandle)) p->u32TimeoutTimeInterval = u32TimeoutInterval;
}

void U_SERVER_MONITOR_vSetUserName(SERVER_MOINITOR_HANDLE_TYPE smhHandle, const char* pUserName) {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  if (SERVER_MONITOR_TYPE* p = pEntry(smhHandle)) p->pUserName = pUserName != nullptr ? pUserName : "";
}

void U_SERVER_MONITOR_vSetActive(SERVER_MOINITOR_HANDLE_TYPE smhHandle, BOOLEAN bActive) {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  SERVER_MONITOR_TYPE* p = pEntry(smhHandle);
  if (p == nullptr) return;
  p->bActive = bActive ? TRUE : FALSE;
  p->u32LastMessageReceivedTime = u32Now();
}

void U_SERVER_MONITOR_vReceivedMessage(SERVER_MOINITOR_HANDLE_TYPE smhHandle) {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  if (SERVER_MONITOR_TYPE* p = pEntry(smhHandle)) p->u32LastMessageReceivedTime = u32Now();
}

void U_SERVER_MONITOR_vCheckForTimeouts() {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  if (!bInitialized) return;
  for (U32 h = 0; h < u32NextArrayIndex; ++h) {
    SERVER_MONITOR_TYPE& m = smtServerMonitorArray[h];
    if (!m.bActive) continue;
    const U32 u32TimeNow = u32Now();
    const U32 u32Elapsed = H_TICK_u32ElapsedTime(m.u32LastMessageReceivedTime, u32TimeNow);
    if (u32Elapsed <= m.u32TimeoutTimeInterval) continue;
    log_me("U_SERVER_MONITOR_vCheckForTimeouts: Timeout! pName = %s u32TimeNow = %d u32TimeInterval = %d "
           "mtServerMonitorArray[%d].u32TimeoutTimeInterval = %d\n",
           m.pUserName, u32TimeNow, u32Elapsed, h, m.u32TimeoutTimeInterval);
    auto* pMsg = static_cast<MSG_GMSG_DISCONNECT*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_DISCONNECT)));
    if (pMsg != nullptr) {
      pMsg->Generic.Cmd = CMD_ID_SERVER_MONITOR_TIMEOUT;
      pMsg->Mailbox = m.mboxId;
      pMsg->Address = m.gaServerAddress;
      m.bActive = FALSE;
      (void)L_MBOX_Send(m.mboxId, pMsg, MONITOR_MSG_PRIORITY, 0);
    }
    // Without a message the check repeats one interval later.
    m.u32LastMessageReceivedTime = u32TimeNow;
  }
}

void U_SERVER_MONITOR_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

void U_SERVER_MONITOR_vReset() {
  L_MUTEX_GUARD guard(RES_SRVMONITOR);
  bInitialized = FALSE;
  u32NextArrayIndex = 0;
}
