// Stand-in for the navigation task's user-interface services that the menus,
// the card task, the readouts and the sonar history use (GPS detection, short
// notes, go-to from an info menu, marks, man overboard, position texts, the
// destination text, the large waypoint icons, the cursor's bearing and
// distance, the sine and Mercator scaling tables), until the navigation core
// is built. The
// notes are logged; marks go into a small table at the boat's position
// (ILAT, ILON when both are valid).
#pragma once

#include <cstddef>

#include "generated/g_language.h"
#include "nav/u_nav.h"
#include "runtime/l_types.h"
#include "runtime/h_database.h"
#include "ui/g_types.h"

// A waypoint record, 28 bytes.
struct WAYPOINT {
  U8 u8Status;
  U8 u8Icon;  // the symbol
  U16 u16Depth;
  U32 u32DateTime;
  POINT pt;  // Mercator metres: x longitude, y latitude
  char sName[12];
};
static_assert(sizeof(WAYPOINT) == 28);

void T_NAV_vGoToWaypointInMenu();

// Marks a waypoint with the default icon at the boat's position.
void T_NAV_vHandleMark();
// Marks a waypoint with the name (at most 11 characters kept) and icon at the
// boat's position; gives the position and whether it was valid when the
// pointers are not null.
void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPoint, BOOLEAN* pbValid);
// The waypoint with this number, null for 0xFFFF or a number not in use.
[[nodiscard]] const WAYPOINT* T_NAV_pGetWaypoint(U32 u32Item);

// Stand-in only: marks placed so far (numbered from 0), a copy of one, and
// the reset of the table (tests).
[[nodiscard]] U32 T_NAV_u32StandInMarks();
[[nodiscard]] WAYPOINT T_NAV_sStandInMark(U32 u32Item);
void T_NAV_vStandInResetMarks();

// Writes the bearing from the boat to the cursor (ICBH, degrees true 0 to
// 360) and the distance between them (ICBD, metres), both priority 2. The
// positions are Mercator metres; the stand-in measures on a sphere.
void T_NAV_vUpdateCursorDistAndBearing(const POINT* pBoat, const POINT* pCursor);

// TRUE while a man-overboard waypoint is set (stand-in: as a test says).
[[nodiscard]] BOOLEAN T_NAV_bIsMOBInProgress();
void T_NAV_vStandInSetMOB(BOOLEAN bInProgress);


// The destination's text: while navigating (INIP) the waypoint in IDWP (the
// stand-in has no routes, so bFinal changes nothing); otherwise by the
// autopilot mode KVMD: 1, 2 and 9 the autopilot's active text, 3 the last
// position-hold point, any other an empty text. A waypoint gives its name (at
// most 12 characters, pacStr holds 13) and, when pu8WayPtIcon is given, its icon.
void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal);

// The large waypoint icons by icon number 0 to 71.
constexpr U32 NAV_ICON_COUNT = 72;
extern const ICON* const g_NAV_Icons_Large[NAV_ICON_COUNT];
