// The waypoint picker and the point picker of the older screens: a list of
// waypoints (own, and peers' when asked) sortable by name, time or distance;
// and a list of waypoints, routes and Wakelines (with separate start and end
// entries when asked) in seven sort orders. Both hand the chosen item to
// their caller's function and close. The waypoint picker's keys live in the
// frame's dispatcher (t_nav_edit); the point picker has its own. Set-ups and
// keys run in the navigation task, drawing in the view task, all under
// NAV_EDIT_LOCK.
#pragma once

#include "navscreens/t_nav_edit.h"

// Opens the waypoint picker on the Sort By row; FALSE (nothing opened) when
// no waypoint is listed.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_SELECT_INDEX pSelect, const PHRASE* pConfirmation,
                                                     const PHRASE* pTitle, BOOLEAN bDisplayNetworkedWaypoints);
// Opens the point picker, even on an empty list; FALSE when it is empty.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_SELECT_POINT pSelect, const PHRASE* pConfirmation,
                                                     const PHRASE* pTitle, BOOLEAN bDisplayNetworkedpoints,
                                                     BOOLEAN bIncludeWklnStartEnd);
// Takes the highlighted item of the waypoint picker: closes it, then hands
// the id to its select function (the good click without one).
void T_NAV_vSWSelect();
// Closes any older screen with the good click; the No of both confirmations.
void T_NAV_vSWCancel();
// Takes the highlighted point of the point picker the same way.
void T_NAV_vSelectTWRPoint();
[[nodiscard]] BOOLEAN T_NAV_vSelectTwrPointHandleKeys(const MSG_KEY_CHANGE* pMsg);

// The next (+1) or previous (-1) sort order of the waypoint picker from the
// Sort By row, the list rebuilt; FALSE at the end of the orders.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bStepWaypointSort(S32 s32Step);
// Rebuilds the waypoint picker's list in its order (temporary and networked
// waypoints included).
void T_NAV_EDIT_vRebuildWaypoints();


void T_NAV_vSelectWaypointRender(BITMAP* pBitmap);
void T_NAV_vSelectTWRPointRender(BITMAP* pBitmap);

// ---- helpers the share screens draw and sort with ----

// The stored waypoint sort order (SNWS) held to at most Waypoints (3); Name
// when it was never written.
[[nodiscard]] NAV_WPT_SORT_ORDER T_NAV_EDIT_eStoredWaypointSort();
// The footers' position format: SIPF, or degrees and minutes.
[[nodiscard]] NAV_FORMAT_ENUM T_NAV_EDIT_ePositionFormat();
// The waypoint lists' order after eFrom one step on (+1: Name, Time,
// Distance) or back (-1); FALSE at either end.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bNextWaypointSort(NAV_WPT_SORT_ORDER eFrom, S32 s32Step, NAV_WPT_SORT_ORDER* peNext);
// A list box: white outline, two black outlines, light-grey face.
// The Sort By row of a waypoint list in the box at xBox, wBox wide: the
// label 12 pixels in, the choice ending 28 pixels before the right side.
void T_NAV_EDIT_vDrawWaypointSortRow(BITMAP* pBitmap, S32 xBox, S32 wBox, S32 y, NAV_WPT_SORT_ORDER eSortBy,
                                     U32 nLang, BOOLEAN bHighlighted);
// The footer under a list: its box, a line of text and the position line of
// a Mercator point.
void T_NAV_EDIT_vDrawPositionLine(BITMAP* pBitmap, POINT pt, NAV_FORMAT_ENUM eFormat, U32 nLang);
