// The order of a group's items in the manager: six orders the user steps
// through, their keys per item kind, and the distances from the boat that the
// distance order and the distance search use. A route's points and search
// results are never sorted.
#pragma once

#include "navscreens/t_nav_group_state.h"

enum SORTBY_ORDER : U32 {
  SORTBY_ATOZ = 0,      // names ascending, byte order
  SORTBY_ZTOA = 1,      // names descending, letters without case; small before capital
  SORTBY_NEWEST = 2,    // creation time descending
  SORTBY_OLDEST = 3,    // creation time ascending
  SORTBY_DISTANCE = 4,  // distance from the boat ascending
  SORTBY_ICON = 5,      // icon code descending, then names ascending
};
constexpr U32 SORTBY_ORDERS = 6;

// Icon codes of the kinds other than waypoints in the icon order.
constexpr U16 NAV_SORT_ICON_GROUP = 200;
constexpr U16 NAV_SORT_ICON_ROUTE = 201;
constexpr U16 NAV_SORT_ICON_TRACK = 202;
constexpr U16 NAV_SORT_ICON_WAKELINE = 203;
// The distance of a route without a readable point: sorts after any real one.
constexpr float NAV_SORT_NO_DISTANCE = 40075004.0f;

// One element of the sort: the item's keys, read once before the sort. The
// name points into the record and is read within its field.
struct CMP_DATA {
  const char* pcName;
  U32 u32NameField;  // 12 or 20 bytes
  U32 u32Time;
  float fDistance;
  U16 u16Icon;
  U16 u16ListIDs;
};

// Comparisons: negative when the first goes first. Each is a strict weak
// order; what the order does not separate goes by id, ascending.
[[nodiscard]] int T_NAV_GROUP_iCmpA2Z(const CMP_DATA& a, const CMP_DATA& b);
[[nodiscard]] int T_NAV_GROUP_iiCmpZ2A(const CMP_DATA& a, const CMP_DATA& b);
[[nodiscard]] int T_NAV_GROUP_iCmpNewest(const CMP_DATA& a, const CMP_DATA& b);
[[nodiscard]] int T_NAV_GROUP_iCmpOldest(const CMP_DATA& a, const CMP_DATA& b);
[[nodiscard]] int T_NAV_GROUP_iCmpDistance(const CMP_DATA& a, const CMP_DATA& b);
[[nodiscard]] int T_NAV_GROUP_iCmpIcon(const CMP_DATA& a, const CMP_DATA& b);

// The keys of an item for an order (kinds outside the five get empty keys);
// ptBoat is the position distances are measured from.
[[nodiscard]] CMP_DATA T_NAV_GROUP_sSortKey(U16 id, SORTBY_ORDER order, POINT ptBoat);

// Orders keys by an order's comparison (the sort step of the list's sort).
void T_NAV_GROUP_vSortKeys(CMP_DATA* pKeys, U32 n, SORTBY_ORDER order);
// Sorts the list in place and drops the root group from it.
void T_NAV_GROUP_vSortByOrder(SORTBY_ORDER order);
// Sorts with the order in force and restarts the rows, no row highlighted.
void T_NAV_GROUP_vShowItemListSortByOrder();
// The order in force, which the main frame shows.
[[nodiscard]] SORTBY_ORDER T_NAV_GROUP_eSortOrder();
void T_NAV_GROUP_vSetSortOrder(SORTBY_ORDER order);
// The cursor's east or west step on the sort label: TRUE with the good click
// when the order moved; FALSE with the bad click at either end, in search
// mode, or while a route is shown.
BOOLEAN T_NAV_GROUP_bStepSortOrder(CURSOR_POSITION eCursor);

// The boat position (ILON, ILAT; 0, 0 when either is unread).
[[nodiscard]] POINT T_NAV_GROUP_ptBoat();
// Distance from a point to a position in the user's distance unit (SUDS).
[[nodiscard]] double T_NAV_GROUP_dDistanceFrom(POINT ptFrom, POINT pt);
void T_NAV_GROUP_vCalDistance(POINT position, double* pOut);
// The farthest waypoint reached from a group (its routes' points and its
// sub-groups included; each group walked once); 0 without waypoints.
void T_NAV_GROUP_vCalGroupDistance(U16 u16Group, double* pOut);

void T_NAV_GROUP_vSortTestReset();
