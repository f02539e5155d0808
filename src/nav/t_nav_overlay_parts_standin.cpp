// STAND-IN: the AIS symbols are counted and not drawn.
#include "nav/t_nav_overlay_parts_standin.h"

namespace {
T_NAV_OVERLAY_PARTS_CALLS s_calls{};
}  // namespace

void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  (void)pNVI;
  (void)bRadar;
  ++s_calls.u32AisTargets;
  s_calls.pLastAisTarget = pAisInfo;
}

T_NAV_OVERLAY_PARTS_CALLS T_NAV_OVERLAY_PARTS_sStandInCalls() { return s_calls; }

void T_NAV_OVERLAY_PARTS_vStandInReset() { s_calls = T_NAV_OVERLAY_PARTS_CALLS{}; }
