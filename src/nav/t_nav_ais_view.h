// AIS targets on the views: a ship symbol per target chosen by its ship
// type, coloured by its state (normal, lost after 11 silent minutes,
// dangerous while its collision alarm is on) and turned to its course in
// 10-degree steps, with the course line, the two predicted meeting points of
// a dangerous target and the MMSI label; on the chart, over the radar and
// standing upright in the highway view. Runs in the view task; the pool is
// read only while the caller holds RES_AIS_DATA (the radar overlay takes
// it itself).
#pragma once

#include "instruments/ais/ais_types.h"
#include "nav/t_nav_overlay.h"

// One target on the chart (bRadar FALSE) or over the radar (TRUE).
void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// Every target over the radar while SAIS is on; takes RES_AIS_DATA.
void T_NAV_vDrawRadarAisOverlay(NAV_VIEW_INFO* pNVI);
// One target in the highway or 3-D view.
void T_NAV_vRenderPerspectiveAis(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI);
