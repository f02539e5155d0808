// Stand-in for the navigation database's record copies: a fixed table of 16
// routes and 16 waypoints, empty at start, guarded by one lock so that the
// view task may copy while another thread fills it. Card exchange and
// erasure calls are counted and logged.
#include "navdb/t_nav_standin.h"

#include <cstring>
#include <mutex>

#include "runtime/l_log.h"

namespace {

constexpr U32 STANDIN_RECORDS = 16;
NAV_ROUTE s_asRoutes[STANDIN_RECORDS];
NAV_WAYPOINT s_asWaypoints[STANDIN_RECORDS];
std::mutex s_lock;
T_NAV_DATA_CALLS s_sCalls{0, 0, 0, -1, 0, 0, 0};

void vCopyName(char* pcDest, size_t n, const char* pcSrc) {
  std::memset(pcDest, 0, n);
  if (pcSrc != nullptr) std::strncpy(pcDest, pcSrc, n - 1);
}

}  // namespace

void T_NAV_vCopyRoute(U32 nIndex, NAV_ROUTE* pRoute) {
  if (pRoute == nullptr) return;
  std::lock_guard<std::mutex> guard(s_lock);
  *pRoute = nIndex < STANDIN_RECORDS ? s_asRoutes[nIndex] : NAV_ROUTE{};
}

void T_NAV_vCopyWaypoint(U32 nIndex, NAV_WAYPOINT* pWaypoint) {
  if (pWaypoint == nullptr) return;
  std::lock_guard<std::mutex> guard(s_lock);
  *pWaypoint = nIndex < STANDIN_RECORDS ? s_asWaypoints[nIndex] : NAV_WAYPOINT{};
}

void T_NAV_vCopyWaypointName(U32 nIndex, char* sName, U32 nLimit) {
  if (sName == nullptr || nLimit == 0 || nIndex == 0xFFFF) return;
  std::lock_guard<std::mutex> guard(s_lock);
  const char* pcName = nIndex < STANDIN_RECORDS ? s_asWaypoints[nIndex].sName : "";
  const U32 n = nLimit < sizeof s_asWaypoints[0].sName ? nLimit : static_cast<U32>(sizeof s_asWaypoints[0].sName);
  std::memcpy(sName, pcName, n);
  sName[nLimit - 1] = '\0';
}

void T_NAV_vCopyWakelineHeader(U32 nIndex, NAV_WAKELINE_HEADER* pWakelineHeader) {
  (void)nIndex;
  if (pWakelineHeader != nullptr) *pWakelineHeader = NAV_WAKELINE_HEADER{};
}

void T_NAV_vStandInSetRoute(U32 nIndex, const char* pcName) {
  if (nIndex >= STANDIN_RECORDS) return;
  std::lock_guard<std::mutex> guard(s_lock);
  vCopyName(s_asRoutes[nIndex].sName, sizeof s_asRoutes[nIndex].sName, pcName);
}

void T_NAV_vStandInSetWaypoint(U32 nIndex, const char* pcName, U8 u8Icon) {
  if (nIndex >= STANDIN_RECORDS) return;
  std::lock_guard<std::mutex> guard(s_lock);
  vCopyName(s_asWaypoints[nIndex].sName, sizeof s_asWaypoints[nIndex].sName, pcName);
  s_asWaypoints[nIndex].u8Icon = u8Icon;
}

void T_NAV_DATA_vExportAllTracksWaypointsRoutes() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ExportAll;
  log_me("navigation export of all items: the navigation database is not built");
}

void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ExportSelected;
  log_me("navigation export of the selected items: the navigation database is not built");
}

void T_NAV_DATA_vImportFromMMC(int nSlot) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Imports;
  s_sCalls.nLastImportSlot = nSlot;
  log_me("navigation import from card %d: the navigation database is not built", nSlot);
}

void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bShare) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32DeleteAll;
  log_me("navigation delete of all items%s: the navigation database is not built", bShare ? " (shared)" : "");
}

void T_NAV_NVRAM_vErase() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32NvramErase;
  log_me("navigation files erased: the navigation database is not built");
}

void T_NAV_NVRAM_vInit() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32NvramInit;
}

T_NAV_DATA_CALLS T_NAV_DATA_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_DATA_vStandInResetCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_DATA_CALLS{0, 0, 0, -1, 0, 0, 0};
}
