// STAND-IN for the overlay's view of contour following and the autopilot
// link: plain statics that tests fill.
#include "nav/t_nav_overlay_data_standin.h"

#include <cstring>

namespace {

NAV_OVERLAY_DATA s_data{};
WAKELINE s_contour{};

void vInitData() {
  s_data = NAV_OVERLAY_DATA{};
  s_data.sWakelineNav.u16wpt = NAV_NO_ID;
}

const bool s_bInit = (vInitData(), true);

}  // namespace

BOOLEAN T_NAV_OVERLAY_DATA_bFollowingContour() { return s_data.bFollowingContour; }
const NAV_OVERLAY_WAKELINE_NAV* T_NAV_OVERLAY_DATA_psWakelineNav() { return &s_data.sWakelineNav; }
WAKELINE* T_NAV_OVERLAY_DATA_pContourWakeline() { return &s_contour; }
void T_PIVORA_vGetWakelineEndPt(POINT* pPt) { *pPt = s_data.ptWakelineEnd; }

NAV_OVERLAY_DATA* T_NAV_OVERLAY_DATA_psStandIn() { return &s_data; }

void T_NAV_OVERLAY_DATA_vStandInReset() {
  (void)s_bInit;
  vInitData();
  std::memset(static_cast<void*>(&s_contour), 0, sizeof(s_contour));
}

WAKELINE* T_NAV_OVERLAY_DATA_pStandInContour() { return &s_contour; }
