// Stand-in for the navigation exchange: its calls are counted and logged
// under one lock.
#include "navdb/t_nav_standin.h"

#include <cstring>
#include <mutex>

#include "runtime/l_log.h"

namespace {

std::mutex s_lock;
T_NAV_DATA_CALLS s_sCalls{0, 0, 0, -1};

}  // namespace

void T_NAV_DATA_vExportAllTracksWaypointsRoutes() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ExportAll;
  log_me("navigation export of all items: the navigation exchange is not built");
}

void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ExportSelected;
  log_me("navigation export of the selected items: the navigation exchange is not built");
}

void T_NAV_DATA_vImportFromMMC(int nSlot) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Imports;
  s_sCalls.nLastImportSlot = nSlot;
  log_me("navigation import from card %d: the navigation exchange is not built", nSlot);
}

T_NAV_DATA_CALLS T_NAV_DATA_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_DATA_vStandInResetCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_DATA_CALLS{0, 0, 0, -1};
}
