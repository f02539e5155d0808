// Inside the navigation tables: the state that the modules of t_nav_twr
// (tables and hashes, queries, duplicates and declutter, waypoint store)
// share. The tables keep the names they have throughout the navigation
// database; they are defined in t_nav_twr.cpp and touched only under
// RES_NAV_DATA. No other module includes this header.
#pragma once

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"

extern WAYPOINT s_Waypoint[NAV_WAYPOINT_TABLES][NAV_WAYPOINT_SLOTS];
extern S32 s_nMaxUsedWaypointIndex[NAV_WAYPOINT_TABLES];
extern S16 s_nWaypointsUsed[NAV_WAYPOINT_TABLES];

extern U16 s_WaypointHashTable[NAV_WAYPOINT_SLOTS];
extern S16 s_nNumberSharedWaypoints;
extern S16 s_nNumberLockedWaypoints;
extern S32 s_nMaxShareWaypointIndex;
extern S32 s_nMinLockWaypointIndex;
extern S32 s_nSeperateWaypointIndex;
extern BOOLEAN s_bDisableShareLockSeperator;

extern BOOLEAN s_bWaypointDuplicateTable[NAV_WAYPOINT_IDS];
extern U32 s_nWaypointDuplicateTable[NAV_WAYPOINT_IDS];
extern S32 s_bDeclutterWaypoints[NAV_WAYPOINT_IDS];
extern S32 s_bDeclutterWaypointsLeft[NAV_WAYPOINT_IDS];

extern ROUTE s_Route[NAV_ROUTES];
extern ROUTE s_RouteBackup[NAV_ROUTES];
extern U16 s_RouteHashTable[NAV_ROUTES];
extern S16 s_nRoutesUsed;
extern S16 s_nNumberLockedRoutes;
extern S16 s_nMaxShareRouteIndex;
extern S16 s_nMinLockRouteIndex;
extern S16 s_nSeperateRouteIndex;

extern TRACK_HEADER s_TrackHeader[NAV_TRACKS];

extern WAKELINE s_Wakeline[NAV_WAKELINES];
extern S32 s_nMaxUsedWakelineIndex;
extern S16 s_nWakelinesUsed;

extern BOOLEAN s_bMultiWaypointAddDelete;
extern BOOLEAN s_bTemporarilyDisableScanForDuplicates;
extern BOOLEAN s_bTemporarilyDisableDeclutterScan;
extern BOOLEAN s_bTemporarilyEnableCLWCUpdateForAllModels;
extern BOOLEAN s_bIsFlashHashCorrect;

// The declutter tables' pixels: a Mercator-metre offset at u32PixelFactor
// pixels per 2^20 m (the widest zooms exceed an S32 factor), truncated toward
// zero so an offset and its negation give opposite pixels, 64-bit products
// saturated, plus the centre; no rotation.
void T_NAV_TWR_vDeclutterPixels(POINT* pOffset, const POINT* pCentre, U32 u32PixelFactor);

// Set while a re-partition moves waypoints: the per-move duplicate and
// declutter work waits for the one rescan at its end.
extern BOOLEAN s_bDeferWaypointScans;
// Set while the manager converts many waypoints at once (share, lock).
extern BOOLEAN s_bHoldWaypointScans;

// The lock over every table, for a scope.
class NAV_DATA_LOCK : public L_MUTEX_GUARD {
 public:
  NAV_DATA_LOCK() : L_MUTEX_GUARD(RES_NAV_DATA) {}
};

// The own slot's hash as the recount keeps it: 0 for free and group-tree
// slots (16, 17), the record hash otherwise.
[[nodiscard]] U16 T_NAV_TWR_u16SlotHash(U32 u32Slot);
// Every write of the hash table goes through here, which keeps the index of
// the find by hash in step.
void T_NAV_TWR_vSetSlotHash(U32 u32Slot, U16 u16Hash);
// The lowest own slot above nAfter (-1: from slot 0) whose stored hash is
// u16Hash, over the whole table; 0xFFFF when none.
[[nodiscard]] U16 T_NAV_TWR_u16NextSlotWithHash(U16 u16Hash, S32 nAfter);
// The own slots whose non-zero hash another slot shares, in ascending
// order, into pu16Out (room for 3,000); their number.
[[nodiscard]] U32 T_NAV_TWR_u32SlotsWithTwinHash(U16* pu16Out);
// Which of the own table's counts a slot belongs to: the recount's rule.
enum class NAV_SLOT_CLASS { NONE, SHARED, LOCKED };
[[nodiscard]] NAV_SLOT_CLASS T_NAV_TWR_eSlotClass(const WAYPOINT* p);
// Adds (+1) or takes away (-1) a slot of that class from the counts.
void T_NAV_TWR_vCount(NAV_SLOT_CLASS eClass, S32 s32Step);
// Lowers the own max-used mark past free slots at its top.
void T_NAV_TWR_vTrimMaxUsed();
// The time of the fix (IDTM) that stamps new records; 0 while none is valid.
[[nodiscard]] inline U32 T_NAV_TWR_u32Now() { return H_KEY_tGet(KEY_IDTM, 0); }
// The waypoints to compare: used slots (statuses 1 to 3) below the marks.
[[nodiscard]] BOOLEAN T_NAV_TWR_bIsComparable(U32 id);

// Position helpers of the stores and lists (t_nav_twr_geo.cpp).
// The boat in Mercator metres from ILON and ILAT; (0, 0) when either is
// missing.
[[nodiscard]] POINT T_NAV_TWR_ptBoat();
// Rhumb-line distance (nautical miles) and course (degrees) between two
// Mercator points; FALSE when either cannot be converted.
[[nodiscard]] BOOLEAN T_NAV_TWR_bDistanceNM(const POINT& from, const POINT& to, double* pdNM, double* pdCourse);
// b.x - a.x brought into plus or minus 20,038,300.
[[nodiscard]] S64 T_NAV_TWR_s64WrapDx(S32 ax, S32 bx);

// The distance cache of the sorted lists (t_nav_twr_sort.cpp): a waypoint's
// distance from the boat read for the sort in progress, computed once; any
// point's distance from that boat (-1.0 when it cannot be placed); and the
// boat read anew.
[[nodiscard]] double T_NAV_TWR_dWaypointDistance(U16 id);
[[nodiscard]] double T_NAV_TWR_dDistanceFromBoat(const POINT& pt);
void T_NAV_TWR_vReadBoatForDistances();
