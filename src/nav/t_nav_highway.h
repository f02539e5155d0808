// The navigation overlay of the highway (perspective) view and of the 3-D
// chart view: the compass posts along the far edge, then target rings and
// grid, alarm limits, the route, saved and current tracks, waypoints, AIS
// targets, the autopilot's Wakeline and the boat model, each seen from the
// eye behind and above the view centre. The chart view calls the compass
// and then the overlay with the pane's NAV_VIEW_INFO, in the view task.
// Navigation records are read under RES_NAV_DATA, which the overlay holds
// from the rings to the Wakeline; the AIS walk takes RES_AIS_DATA inside it.
// With bRoduvadeRender every view test, clip and projection goes to the 3-D
// renderer instead of the highway geometry. Per-point work is integer.
#pragma once

#include "nav/t_nav_overlay.h"

// ---- the whole overlay and its steps, in drawing order ----
void T_NAV_vDrawHighwayCompass(NAV_VIEW_INFO* pNVI);
void T_NAV_vDrawHighwayOverlay(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveWaypointTarget(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveWaypointGrid(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveAlarmLimits(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveRoute(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveWaypoint(NAV_VIEW_INFO* pNVI);
void T_NAV_PIVORA_vRenderNavWakelinePerspective(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveBoat(NAV_VIEW_INFO* pNVI);

// ---- render operations ----
// The offset of a position from the view centre, folded across the 180th
// meridian.
void T_NAV_vTransformPoint(const NAV_VIEW_INFO* pNVI, const POINT* pptPosition, POINT* pptOffset);
// A polyline of view offsets in the context's colour, thick.
void T_NAV_vRenderPerspectivePolyLineMM(const POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveTrack(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color);
// The legs of the stored route being travelled that the current route no
// longer holds (bRadar is not used).
void T_NAV_vRenderPerspectiveSkipedLeg(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// Points nStart to nEnd of a Wakeline in the autopilot colour u32Color;
// the markers sit on the Wakeline's own first and last points.
void T_NAV_vRenderPerspectiveWakeline(NAV_VIEW_INFO* pNVI, const WAKELINE* pWakeline, int nStart, int nEnd,
                                      U32 u32Color, U32 u32Style, BOOLEAN bShowStart, BOOLEAN bShowEnd);
// An icon standing on a position, when the position is in view.
void T_NAV_vRenderPerspectiveWakelineIcon(NAV_VIEW_INFO* pNVI, POINT pt, const ICON* pIcon);
// From the go-to waypoint to the track point the autopilot joins the Wakeline at.
void T_NAV_vRenderPerspectiveRouteToWakeline(NAV_VIEW_INFO* pNVI);
