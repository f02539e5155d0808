// Navigation over the radar view: target rings and grid, alarm limits, the
// current route and track, waypoints, Wakelines and the cursor items, drawn
// with the chart overlay's render operations in radar mode (the radar's
// scale in pixels per Mercator metre and its rotation). The radar view calls
// it from its draw function in the view task, after the sweep image; the AIS
// targets are the AIS overlay's (nav/t_nav_ais_view.h). RES_NAV_DATA is held
// from the first item to the last.
#pragma once

#include "nav/t_nav_overlay.h"

// bRenderCursorWaypoint draws the cursor items; bLeftPane picks the left
// pane's waypoint declutter table.
void T_NAV_vDrawRadarOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
// The rhumb-line distance between two positions (Mercator metres) in
// metres, for the radar cursor.
[[nodiscard]] float T_NAV_fRadarDistanceBetweenPoints(const POINT* pptA, const POINT* pptB);
