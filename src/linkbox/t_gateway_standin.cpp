// STAND-IN link-box task. Thread: task GATEWAYTASK, mailbox 42, published
// under TX03; it waits on its mailbox and frees every message, with the
// record a gateway-data message carries. What it took is kept under a lock
// for the tests to read.
#include "linkbox/t_gateway_standin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"

namespace {

struct RECORD {
  GATEWAY_DATA_IDS eType;
  U32 u32Count;
  GPS_SOURCE_ID eSource;
  std::array<U8, sizeof(GATEWAY_GPS_DATA)> au8Last;
};
std::array<RECORD, 10> s_aRecords = {{{GW_GGA_Data, 0, ID_INVALID, {}},
                                     {GW_GSA_Data, 0, ID_INVALID, {}},
                                     {GW_GSV_Data, 0, ID_INVALID, {}},
                                     {GW_RMC_Data, 0, ID_INVALID, {}},
                                     {GW_HDG_Data, 0, ID_INVALID, {}},
                                     {GW_HDT_Data, 0, ID_INVALID, {}},
                                     {GW_HDM_Data, 0, ID_INVALID, {}},
                                     {GW_ROT_Data, 0, ID_INVALID, {}},
                                     {GW_DP_Cancel_Depth_Alarm, 0, ID_INVALID, {}},
                                     {GW_DP_Cancel_Remote_Depth_Alarm, 0, ID_INVALID, {}}}};
std::mutex s_Lock;
std::atomic<BOOLEAN> s_bRunning{FALSE};

constexpr S16 LINK_BOX_WAYPOINT_PLACES = 2950;
std::mutex s_NavLock;
T_GATEWAY_NAV_FEEDBACK s_sFeedback{};
T_GATEWAY_NAV_CALLS s_sNavCalls{};
std::atomic<S16> s_s16EmptyWaypoints{LINK_BOX_WAYPOINT_PLACES};
constexpr S16 ROUTE_PLACES = 50;
std::atomic<S16> s_s16EmptyRoutes{ROUTE_PLACES};
std::atomic<BOOLEAN> s_bGatewayFound{FALSE};
std::atomic<U16> s_u16DeleteSharedAnswer{0};
T_GATEWAY_NAV_BULK_SHARE s_sBulk{0, 0, {}, 0, {}, TRUE, 0};

// A handed-over list copied and freed; its length kept (0 for none).
template <size_t N>
void vTakeList(U16 u16Length, BOOLEAN* p, U16* pu16Length, U8 (&au8)[N]) {
  *pu16Length = p != nullptr ? u16Length : 0;
  std::memset(au8, 0, N);
  if (p != nullptr) std::memcpy(au8, p, std::min<size_t>(u16Length, N));
  if (p != nullptr) H_MEMORY_vFree(p);
}

void vNote(U32 T_GATEWAY_NAV_CALLS::*pCount) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++(s_sNavCalls.*pCount);
}

U32 u32Flags(const U8* p, U32 n) {
  U32 u32 = 0;
  for (U32 i = 0; p != nullptr && i < n; ++i) u32 += p[i] != 0 ? 1u : 0u;
  return u32;
}

void vNoteWaypoint(U32 T_GATEWAY_NAV_CALLS::*pCount, const WAYPOINT* p) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++(s_sNavCalls.*pCount);
  if (p != nullptr) s_sNavCalls.sLast = *p;
}

RECORD* pRecord(GATEWAY_DATA_IDS e) {
  for (RECORD& r : s_aRecords) {
    if (r.eType == e) return &r;
  }
  return nullptr;
}

void vTake(GATEWAY_DATA_MESSAGE* p) {
  const std::lock_guard<std::mutex> lock(s_Lock);
  RECORD* pR = pRecord(p->datatype);
  if (pR != nullptr && p->gwdata != nullptr) {
    ++pR->u32Count;
    pR->eSource = p->datasrc;
    const size_t n = std::min(static_cast<size_t>(H_MEMORY_u32UsableSize(p->gwdata)), pR->au8Last.size());
    std::memcpy(pR->au8Last.data(), p->gwdata, n);
  }
}

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

}  // namespace

void T_GATEWAY_vMain() {
  if (L_MBOX_GetSema(M_GATEWAY) == 0) (void)L_MBOX_DefineSema(M_GATEWAY, MboxParams[M_GATEWAY].Semaphore);
  (void)H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(MboxParams[M_GATEWAY].pcTaskKey), M_GATEWAY,
                                        P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT);
  const RUNNING_MARK mark;
  const SEMA aList[] = {L_MBOX_GetSema(M_GATEWAY), 0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    (void)L_SEMA_WaitMultiple(aList);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GATEWAY))) {
      const CMD_ID eCmd = pMsg->Cmd;
      if (eCmd == CMD_ID_GATEWAY_DATA) {
        auto* p = reinterpret_cast<GATEWAY_DATA_MESSAGE*>(pMsg);
        vTake(p);
        H_MEMORY_vFree(p->gwdata);
        p->gwdata = nullptr;
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
      if (eCmd == CMD_ID_SHUTDOWN) (void)L_TASK_Terminate(0);
    }
  }
}

U32 T_GATEWAY_u32StandInCount(GATEWAY_DATA_IDS eType) {
  const std::lock_guard<std::mutex> lock(s_Lock);
  const RECORD* pR = pRecord(eType);
  return pR != nullptr ? pR->u32Count : 0;
}

BOOLEAN T_GATEWAY_bStandInLast(GATEWAY_DATA_IDS eType, void* pvOut, size_t nSize, GPS_SOURCE_ID* peSource) {
  const std::lock_guard<std::mutex> lock(s_Lock);
  const RECORD* pR = pRecord(eType);
  if (pR == nullptr || pR->u32Count == 0 || nSize > pR->au8Last.size()) return FALSE;
  std::memcpy(pvOut, pR->au8Last.data(), nSize);
  if (peSource != nullptr) *peSource = pR->eSource;
  return TRUE;
}

void T_GATEWAY_vStandInReset() {
  const std::lock_guard<std::mutex> lock(s_Lock);
  for (RECORD& r : s_aRecords) {
    r.u32Count = 0;
    r.eSource = ID_INVALID;
    r.au8Last = {};
  }
}

BOOLEAN T_GATEWAY_bStandInRunning() { return s_bRunning.load(); }

S16 T_GATEWAY_NAV_s16GetVellicorEmptyWaypoints() { return s_s16EmptyWaypoints.load(); }

BOOLEAN T_GATEWAY_bLocalSupportGroupNavData() {
  vNoteWaypoint(&T_GATEWAY_NAV_CALLS::u32GroupChanges, nullptr);
  return TRUE;
}

U16 U_VELLICOR_u16SendWayPointAdd(const WAYPOINT* pWaypoint) {
  vNoteWaypoint(&T_GATEWAY_NAV_CALLS::u32Adds, pWaypoint);
  return 0;
}

U16 U_VELLICOR_u16SendWayPointDel(const WAYPOINT* pWaypoint) {
  vNoteWaypoint(&T_GATEWAY_NAV_CALLS::u32Deletes, pWaypoint);
  return 0;
}

U16 U_VELLICOR_u16SendWayPointEdit(U32 u32Id, const WAYPOINT* pWaypoint) {
  vNoteWaypoint(&T_GATEWAY_NAV_CALLS::u32Edits, pWaypoint);
  const std::lock_guard<std::mutex> lock(s_NavLock);
  s_sNavCalls.u32LastEditId = u32Id;
  return 0;
}

U16 U_VELLICOR_u16SendStorageUpdate() {
  vNoteWaypoint(&T_GATEWAY_NAV_CALLS::u32StorageUpdates, nullptr);
  return 0;
}

S16 T_GATEWAY_NAV_s16GetVellicorEmptyRoutes() { return s_s16EmptyRoutes.load(); }
S16 T_GATEWAY_NAV_s16AvailableLocalRoutes() { return s_s16EmptyRoutes.load(); }

U16 U_VELLICOR_u16SendRouteAdd(const ROUTE*) {
  vNote(&T_GATEWAY_NAV_CALLS::u32RouteAdds);
  return 0;
}

U16 U_VELLICOR_u16SendRouteDelete(const ROUTE*) {
  vNote(&T_GATEWAY_NAV_CALLS::u32RouteDeletes);
  return 0;
}

U16 U_VELLICOR_u16SendRouteSave(U16, const ROUTE*) {
  vNote(&T_GATEWAY_NAV_CALLS::u32RouteSaves);
  return 0;
}

U16 U_VELLICOR_u16SendStorageRequest() {
  vNote(&T_GATEWAY_NAV_CALLS::u32StorageRequests);
  return 0;
}

BOOLEAN T_GATEWAY_NAV_bGatewayFound() { return s_bGatewayFound.load(); }

U16 U_VELLICOR_u16SendDeleteSharedNavData() {
  vNote(&T_GATEWAY_NAV_CALLS::u32DeleteShared);
  return s_u16DeleteSharedAnswer.load();
}

void T_GATEWAY_NAV_vDeleteSharedNavData() { vNote(&T_GATEWAY_NAV_CALLS::u32DeleteSharedAsked); }

void T_GATEWAY_NAV_vStartBulkDeleteAll() { vNote(&T_GATEWAY_NAV_CALLS::u32BulkDeletes); }

void T_GATEWAY_NAV_vStartBulkAdd(U16 u16Waypoints, U8** ppWaypointFlags, U16 u16Routes, U8** ppRouteFlags) {
  {
    const std::lock_guard<std::mutex> lock(s_NavLock);
    ++s_sNavCalls.u32BulkAdds;
    s_sNavCalls.u16BulkWaypointCount = u16Waypoints;
    s_sNavCalls.u16BulkRouteCount = u16Routes;
    s_sNavCalls.u32BulkWaypoints = u32Flags(ppWaypointFlags != nullptr ? *ppWaypointFlags : nullptr, NAV_WAYPOINT_SLOTS);
    s_sNavCalls.u32BulkRoutes = u32Flags(ppRouteFlags != nullptr ? *ppRouteFlags : nullptr, NAV_ROUTES);
  }
  for (U8** pp : {ppWaypointFlags, ppRouteFlags}) {
    if (pp == nullptr) continue;
    if (*pp != nullptr) H_MEMORY_vFree(*pp);
    *pp = nullptr;
  }
}

void U_VELLICOR_vIncOfflineOperation() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sNavCalls.s32OfflineOperations;
}

void U_VELLICOR_vDecOfflineOperation() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  if (s_sNavCalls.s32OfflineOperations > 0) --s_sNavCalls.s32OfflineOperations;
}

T_GATEWAY_NAV_CALLS T_GATEWAY_NAV_sStandInCalls() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  return s_sNavCalls;
}

void T_GATEWAY_NAV_vStartBulkShare(U16 u16Routes, BOOLEAN* pRoutes, U16 u16Waypoints, BOOLEAN* pWaypoints) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sBulk.u32Calls;
  vTakeList(u16Routes, pRoutes, &s_sBulk.u16Routes, s_sBulk.au8Routes);
  vTakeList(u16Waypoints, pWaypoints, &s_sBulk.u16Waypoints, s_sBulk.au8Waypoints);
}

void T_GATEWAY_NAV_vStartBulkRouteShare(U16 u16Routes, BOOLEAN* pRoutes) {
  T_GATEWAY_NAV_vStartBulkShare(u16Routes, pRoutes, 0, nullptr);
}

void T_GATEWAY_NAV_vStartBulkWayptShare(U16 u16Waypoints, BOOLEAN* pWaypoints) {
  T_GATEWAY_NAV_vStartBulkShare(0, nullptr, u16Waypoints, pWaypoints);
}

BOOLEAN U_VELLICOR_bEnableSingleSend(BOOLEAN bEnable) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  s_sBulk.bSingleSend = bEnable ? TRUE : FALSE;
  ++s_sBulk.u32SingleSendSwitches;
  return TRUE;
}

T_GATEWAY_NAV_BULK_SHARE T_GATEWAY_NAV_sStandInBulkShare() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  return s_sBulk;
}

void T_GATEWAY_NAV_vSetGatewayFeedbackMsg(const char* pcText) {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  ++s_sFeedback.u32Count;
  std::snprintf(s_sFeedback.acLast, sizeof s_sFeedback.acLast, "%s", pcText != nullptr ? pcText : "");
}

T_GATEWAY_NAV_FEEDBACK T_GATEWAY_NAV_sStandInFeedback() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  return s_sFeedback;
}

void T_GATEWAY_NAV_vStandInReset() {
  const std::lock_guard<std::mutex> lock(s_NavLock);
  s_sFeedback = T_GATEWAY_NAV_FEEDBACK{};
  s_sNavCalls = T_GATEWAY_NAV_CALLS{};
  s_sBulk = T_GATEWAY_NAV_BULK_SHARE{0, 0, {}, 0, {}, TRUE, 0};
  s_s16EmptyWaypoints = LINK_BOX_WAYPOINT_PLACES;
  s_s16EmptyRoutes = ROUTE_PLACES;
  s_bGatewayFound = FALSE;
  s_u16DeleteSharedAnswer = 0;
}

void T_GATEWAY_NAV_vStandInSetEmptyWaypoints(S16 s16Empty) { s_s16EmptyWaypoints = s16Empty; }
void T_GATEWAY_NAV_vStandInSetEmptyRoutes(S16 s16Empty) { s_s16EmptyRoutes = s16Empty; }

void T_GATEWAY_NAV_vStandInSetLink(BOOLEAN bFound, U16 u16DeleteSharedAnswer) {
  s_bGatewayFound = bFound;
  s_u16DeleteSharedAnswer = u16DeleteSharedAnswer;
}
