// The chart cursor: its state lives in settings (ICAC active, ICLT/ICLN the
// position, ICTD/ICND in the user's datum, ICHD the heading held for
// head-up charts, ICBH/ICBD bearing and distance from the boat, ICWP and ICIT
// what lies under it), written at priority 2 without time-out by whichever
// task moves it; placing it on a chosen point, INFO, and the map offset
// (SCOT/SCON) set with it. Also the rhumb-line course and distance between two
// positions that the whole navigation core measures with.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// An entry of the selection lists: item, route end and Wakeline end in the
// first word, the kind in the low 4 bits of the second (0 waypoint, 1
// Wakeline, others route points).
struct ST_POINT_TYPE_INDEX {
  U32 nIndex : 16;
  U32 nReserved : 10;
  U32 nRouteStartEnd : 2;
  U32 nWakelineStartEnd : 2;
  U32 nSpare : 2;
  U32 nType : 4;
  U32 nSpare2 : 28;
};
static_assert(sizeof(ST_POINT_TYPE_INDEX) == 8);

// ---- measures ----
// Rhumb-line course from A to B on the Mercator plane, 0 to 360 (0 when they
// coincide), and the rhumb-line distance in metres.
[[nodiscard]] double T_NAV_dCourseBetweenPoints(const POINT* pptA, const POINT* pptB);
[[nodiscard]] float T_NAV_fDistanceBetweenPoints(const POINT* pptA, const POINT* pptB);
// ICBH then ICBD from the boat to the cursor.
void T_NAV_vUpdateCursorDistAndBearing(const POINT* pptBoatMM, const POINT* pptCursorMM);
// IDEP in hundredths (depth capped at 655.35), 0 without IDEP.
[[nodiscard]] U16 T_NAV_u16GetDepth();

// ---- state ----
[[nodiscard]] U32 T_NAV_nCursorWaypoint();
[[nodiscard]] U32 T_NAV_nCursorWakeline();
void T_NAV_vMakeCursorActive();
void T_NAV_vMakeCursorInactive();
// The boat and its heading (IHDC over IHDG); FALSE when one is missing.
[[nodiscard]] BOOLEAN T_NAV_bBoatAndHeading(POINT* pptBoat, float* pfHeading);
// The end of every placing: the cursor's position keys, its datum degrees,
// bearing and distance from the boat, and the good click. Takes no mutex.
void T_NAV_vPlaceCursor(const POINT* pptBoat, float fHeading, POINT ptCursor);

// ---- placing ----
void T_NAV_vMoveCursorToWaypoint(POINT ptCursorMM);
void T_NAV_vCursorToWaypoint(U32 nIndex);
void T_NAV_vCursorToTWRPoint(const ST_POINT_TYPE_INDEX* ptSelectedIndex);
void T_NAV_vCursorToLakeList(U32 nIndex);
[[nodiscard]] U32 T_NAV_nNearByCursorWakeline();

// ---- keys and menu actions ----
void T_NAV_vHandleInfo();
void T_NAV_vSetMapOffset();
void T_NAV_vClearMapOffset();
// Offers "Clear Map Offset" while an offset is stored, else "Set Map Offset".
void T_NAV_vUpdateMapOffsetMenu();
