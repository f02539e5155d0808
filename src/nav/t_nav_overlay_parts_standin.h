// STAND-IN for the AIS target symbols that the chart overlay calls, not built
// yet: each call is counted and draws nothing. Replaced by those symbols.
#pragma once

#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_overlay.h"

void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);

// Stand-in only.
struct T_NAV_OVERLAY_PARTS_CALLS {
  U32 u32AisTargets;
  ais_DeviceInfo* pLastAisTarget;
};
[[nodiscard]] T_NAV_OVERLAY_PARTS_CALLS T_NAV_OVERLAY_PARTS_sStandInCalls();
void T_NAV_OVERLAY_PARTS_vStandInReset();
