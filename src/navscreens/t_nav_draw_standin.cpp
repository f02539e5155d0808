// STAND-IN move of the cursor to an AIS target; see the header.
#include "navscreens/t_nav_draw_standin.h"

#include <mutex>

namespace {

std::mutex s_Lock;
T_NAV_DRAW_STANDIN_AIS s_sAis{};

}  // namespace

void T_NAV_vCursorToAisPoint(const ais_DeviceInfo* pTarget) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_sAis.u32Count;
  s_sAis.ulLastMmsi = pTarget != nullptr ? pTarget->aisInfo.MMSI : 0;
}

T_NAV_DRAW_STANDIN_AIS T_NAV_sStandInCursorToAis() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sAis;
}

void T_NAV_vStandInResetCursorToAis() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sAis = T_NAV_DRAW_STANDIN_AIS{};
}
