// The navigation overlays of a chart pane: the drawing context NAV_VIEW_INFO
// that the chart view fills for each pane and frame, the composition of one
// pane (drawing order, the switches of each element, the 3-D view outline,
// the orientation indicator, the pop-up chart of a selection), and the render
// operations of every element: routes and tracks, the boat with its heading
// lines, scale bars and rings with the alarm-limit shapes, waypoints with
// their proximity flags, and Wakelines. Everything runs in the view task
// (the radar overlay reuses the render operations with bRadar TRUE); the
// records are read under RES_NAV_DATA, which the composition holds for the
// whole pass. Every position is folded across the 180th meridian, tested or
// clipped against a square in Mercator metres and only then converted, so no
// pixel product overflows and no drawing call gets coordinates far off the
// surface.
#pragma once

#include "chartlib/gr_context.h"
#include "chartlib/gr_rotcontext.h"
#include "generated/g_language.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_twr_records.h"
#include "ui/g_types.h"

typedef struct tag_NAV_VIEW_INFO {
  BITMAP* pBitmap;       // the frame; its clip rectangle is the pane
  GR_CONTEXT GrContext;  // the chart library's context on the same surface
  POINT ptBoatMM;
  float fBoatHeading;  // degrees
  POINT ptCenterMM;    // at the pane's centre pixel; the cursor while it is active
  POINT CenterOffset;  // pixel of ptCenterMM
  POINT ptOffsetCenterMM;
  POINT ptCenterRel;
  float fHeading;  // highway and 3-D views
  S32 nChartRotation;  // whole degrees, 0 north-up
  GP_ROTCONTEXT RotContext;
  S32 nWindowWidth;
  S32 nWindowHeight;
  S32 nChartScale;    // 8 to 25 for the overlay tables
  S32 nPixelsPerMMM;  // pixels per 2^20 Mercator metres
  S32 nEyeOffsetMM;
  S32 nHorizonMM;
  POINT ptDataOrigin;
  S32 nNumTiles;
  S32 nClipBottom;
  S32 nClipLeftBottom;
  S32 nClipRightBottom;
  S32 nClipLeftHorizon;
  S32 nClipRightHorizon;
  U32 u32VerticalExaggeration;
  S32 nCenterTile;
  S32 nWaterHeightFixed;
  BOOLEAN bRoduvadeRender;
  BOOLEAN bCursorActive;
  float fPixelsPerMM;  // radar scale
} NAV_VIEW_INFO;

// The chart library's registry slots of the overlays: the dashed line
// pattern and the dots of the current and of saved tracks.
constexpr SINT NAV_DASH_PATTERN_TABLE = 49;
constexpr SINT NAV_DOT_BITMAP_CURRENT = 4;
constexpr SINT NAV_DOT_BITMAP_SAVED = 5;

// Sets the graphics context up on the frame's buffer with the pane (the
// bitmap's clip rectangle) as its clip: what the chart view does before it
// calls the overlay.
void T_NAV_vInitNavViewGraphics(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap);
// Installs the overlays' dot bitmaps (slots 4 and 5) and the dashed pattern
// (table 49) in the chart library's registries; once, at platform set-up.
void T_NAV_vInstallOverlayGraphics();

// ---- composition ----
// The whole overlay of one pane. bRenderCursorWaypoint is FALSE only for the
// inactive pane of a chart-plus-chart split; bLeftPane picks the left pane's
// waypoint declutter table.
void T_NAV_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
// The boat and a list of items (unified ids, ended by 0xFFFF) in the pop-up
// chart beside the waypoints, routes and tracks manager.
void T_NAV_vDrawChartTwrSelected(NAV_VIEW_INFO* pNVI, const U16* pTwrItemsSelected);
void T_NAV_vRender3DViewOutline(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderOrientationText(NAV_VIEW_INFO* pNVI);
// The rotation, centre, scale and graphics context of the last pane drawn
// while a snapshot thumbnail is previewed.
[[nodiscard]] NAV_VIEW_INFO T_NAV_sSnapshotViewInfo();

// ---- routes and tracks ----
// Offsets from the view centre, drawn with the context's colour, tool and pattern.
void T_NAV_vRenderPolyLineMM(const POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderRoute(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderSavedRoute(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, BOOLEAN bHighlightedRoute);
void T_NAV_vRenderAllSavedRoutes(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderRouteForPopupWindow(const ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderTrack(const TRACK* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color,
                        BOOLEAN bRadar);
void T_NAV_vRenderSavedTracks(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The RGB565 colour of a track point u16Depth centimetres deep.
[[nodiscard]] COLOR T_NAV_nColorByDepth(U16 u16Depth);

// ---- the boat ----
void T_NAV_vRenderBoat(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderHeadingLine(NAV_VIEW_INFO* pNVI, U32 nAPHeading, POINT ptBoat, S32 nBowSpaceLength,
                              U32 u32KVColorIndex);
void T_NAV_vRenderNupArrow(NAV_VIEW_INFO* pNVI);
// Set while the user picks a new autopilot heading (the autopilot menu's hooks).
void T_NAV_vSetDisplayAPNewHeadingLine(BOOLEAN bDisplay);

// ---- scale bars, rings and limits ----
typedef struct tag_SCALE_BAR_LENGTHS {
  const char* sNumber;
  const char* sNumber2;
  const char* sNumber3;
  const char* const (*sUnits)[NUMBER_OF_LANGUAGES];
  U32 nMeters;
} SCALE_BAR_LENGTHS;
constexpr S32 NAV_SCALE_FIRST = 8;
constexpr S32 NAV_SCALE_LAST = 25;
// The row of the distance units in use; null for a scale outside 8 to 25.
[[nodiscard]] const SCALE_BAR_LENGTHS* T_NAV_pGetScaleBarLengths(S32 nChartScale);
void T_NAV_vRenderWaypointTarget(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderWaypointGrid(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vDrawCastingRings(NAV_VIEW_INFO* pNVI, const POINT* pt);
void T_NAV_vRenderAlarmLimits(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);

// ---- waypoints and proximity flags ----
void T_NAV_vRenderWaypoint(S32 nIndex, const WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI, S32 s32DeclutterWaypoint,
                           BOOLEAN bRadar, BOOLEAN bCheckDuplicateWaypoint);
void T_NAV_vRenderCursorWaypoint(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vDrawProximityFlag(NAV_VIEW_INFO* pNVI, const POINT* pt, float WP_Dist);
// The flag's text of a distance in metres in the distance units of SUDS.
void T_NAV_vFormatProximityDistance(double dMetres, char* pcText, size_t nSize);
// The waypoints collected for proximity flags in this pass (at most 3,000).
constexpr U32 NAV_PROX_TABLE_SIZE = 3000;
void T_NAV_vResetProximityTable();
void T_NAV_vAddtoProximityTable(S32 nIndex);
[[nodiscard]] U32 T_NAV_u32ProximityCount();
// Draws the flags of the collected waypoints, the nearest last.
void T_NAV_vRenderProximityFlags(NAV_VIEW_INFO* pNVI);

// ---- Wakelines ----
void T_NAV_vRenderWakeline(WAKELINE* pWakeline, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, BOOLEAN bShowStart,
                           BOOLEAN bShowEnd, BOOLEAN bUseMoveCopyStyle);
// A marker centred on a position: ptAt comes in as Mercator metres and goes
// out as the icon's lower-left pixel. The b form tells whether it was drawn
// (FALSE, ptAt untouched, for a position outside the clip square).
void T_NAV_vRenderWakelineIcon(NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT* ptAt, BOOLEAN bRadar);
[[nodiscard]] BOOLEAN T_NAV_bRenderWakelineIcon(NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT* ptAt, BOOLEAN bRadar);
void T_NAV_vRenderMoveCopyWakelineOffsetArrow(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderRouteToWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_PIVORA_vRenderFTCWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_PIVORA_vRenderRecordingWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderCurosrWakeline(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The overlays' Wakeline step: saved Wakelines, the working copy of a move
// or copy with its arrow, the navigated Wakeline, the contour track.
void T_NAV_vRenderWakelineStep(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The offset arrow icon for a direction of KVID degrees.
[[nodiscard]] const ICON* T_NAV_pWakelineOffsetArrow(float fDegrees);

// Tests: where the proximity records come from (null: the pools, without
// waiting), and the overlays' statics as at start.
void T_NAV_vSetProximityAllocator(void* (*pfAllocate)(U32));
void T_NAV_OVERLAY_vTestReset();
