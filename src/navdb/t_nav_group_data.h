// The group tree of the navigation database: named groups, like folders,
// holding waypoints, routes, saved tracks, Wakelines and other groups. The
// tree lives in the own waypoint table: a group is one header slot (status
// 16) and a chain of body slots (status 17, 12 member ids each, 0xFFFF an
// empty entry) through u16NextIndex, ended by 0xFFFF. The root group "Home"
// has two chains: the shared one from u16FirstBodyIndex, whose last body
// links to 0xCFFF, and the not-shared ("locked") one from slot 2999 (id
// 0xCFFF) to 0xFFFF, so a walk of the root from its first body sees both.
//
// No thread of its own: the management screens, the navigation task, the
// link-box and autopilot tasks, the stores and the import call in, under
// RES_NAV_DATA. Every walk is bounded: a body or group met twice ends it as
// a loop would.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/h_database.h"

constexpr U16 NAV_UNIT_ID_MASK = 0x07C0;                // bits 6-10
constexpr U8 NAV_HOME_ICON = 1;

// ---- root, default group, unit id ----
[[nodiscard]] U16 T_NAV_GROUP_DATA_nGetRootGroup();
[[nodiscard]] U16 T_NAV_GROUP_DATA_vGetRootGroupIndex();
[[nodiscard]] U16 T_NAV_GROUP_DATA_nGetDefaultGroup();
// An existing group header becomes the default group (SNDG written).
BOOLEAN T_NAV_GROUP_DATA_bSetDefaultGroup(U16 groupID);
[[nodiscard]] U16 T_NAV_GROUP_DATA_u16Getu7UnitID();
// A new id (bits 6-10 only): every saved-track id of this unit in the tree
// is renumbered and its body written; SUID written. FALSE without a root, for
// an id with other bits, or when the walk was cut short.
BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitID(U16 u7UnitID);

// ---- groups ----
// Stores a new, unlinked header (status 16) in a slot of its shared state;
// its id or 0xFFFF.
U16 T_NAV_GROUP_DATA_nNewGroup(const GROUP_HEADER* pNewGroup);
BOOLEAN T_NAV_GROUP_DATA_bModifyGroup(U16 indexGroup, const GROUP_HEADER* pGroup);
// Frees the header and those of its sub-groups; bodies and members stay for
// the next collection.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroup(U16 indexGroup);

// ---- links ----
// An item into a group, or a waypoint into a route (route id as the group).
BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd);
// A list into one chain of a group (or points into a route); the list is
// changed: elements already linked become 0xFFFF.
BOOLEAN T_NAV_GROUP_DATA_bAddLinks(U16 indexGroup, U16* pLinksToAdd, U32 nLinksToAdd);
// The first entry equal to the item; an emptied body is freed.
BOOLEAN T_NAV_GROUP_DATA_bRemoveLink(U16 indexGroup, U16 indexLinkToRemove);
BOOLEAN T_NAV_GROUP_DATA_bReplaceLink(U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd);
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLink(U16 indexRoute, U16 indexWaypointToAdd);
// Puts a waypoint at position *pIndex of a route whose count the caller set;
// a waypoint equal to the previous one (*pLastIndex) is left out and the
// count lowered.
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkOnline(U16 indexRoute, U16 indexWaypointToAdd, U32 nCount, U32* pIndex,
                                             U16* pLastIndex);
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLink(U16 indexRoute, U16 indexWaypointToRemove);

// ---- queries ----
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsValidGroupNavData(U16 nItemUid);
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsInAnyGroup(U16 indexWaypoint);
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 indexWaypoint);
// The walks behind them, sharing one step counter (more than 99,999 steps:
// FALSE).
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsInGroup(U16 uidGroup, U16 uidItemToCheck, U32* pu32InfiniteLoopDetectCnt);
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsInVisibleGroup(U16 uidGroup, U16 uidItemToCheck,
                                                         U32* pu32InfiniteLoopDetectCnt);
// The cycle test of a body walk: passes 0xFFFF and each body slot not met
// since the walk began (and notes it). Main tables when pData is null.
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(const NAV_DATA_SPACE* pData, U16 groupBody);

// ---- the root's bodies ----
// Gives a fresh root its shared first body and its not-shared body 0xCFFF.
BOOLEAN T_NAV_GROUP_DATA_bAddShareLockBody(U16 indexGroup);

// ---- the autopilot's deletion lists (filled by a collection when KVUF) ----
void T_NAV_GROUP_vInitPivoraDeleteData();
void T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
struct NAV_PIVORA_DELETE_LISTS {
  U16 u16Waypoints;
  U16 u16Wakelines;
};
[[nodiscard]] NAV_PIVORA_DELETE_LISTS T_NAV_GROUP_sPivoraDeleteCounts();

// ---- fixed answers ----
[[nodiscard]] U16 T_NAV_GROUP_DATA_nGetGroupChildList(U16 indexGroup, U16 startChild, U16* pChildList, U32 lenList);
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bRemoveLinks(U16 indexGroup, U16* pLinksToRemove, U32 nLinksToRemove);
// Where an inconsistency is found in the tables: logged.
void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pFileName, U32 nLine);

// ---- maintenance (t_nav_group_gc.cpp) ----
// At start, after all records are loaded: unit id, CGRP, then the root
// found and collected, or a new tree built; the default group set.
void T_NAV_GROUP_DATA_vInitGroups();
BOOLEAN T_NAV_GROUP_DATA_bBuildRootGroup();
void T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
// The garbage collection, started with the root id.
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(U16 groupID);
BOOLEAN T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(BOOLEAN bNotShared, BOOLEAN bItemType, U32 originID,
                                                       U32 duplicateID);
BOOLEAN T_NAV_GROUP_DATA_bCreateRootGroupForLoading();
BOOLEAN T_NAV_GROUP_DATA_bLoadRootGroup();
void T_NAV_GROUP_DATA_vReloadGroups();

// The name of the root group in the current language.
[[nodiscard]] const char* T_NAV_GROUP_DATA_pcHomeName();
// A group header record as the tree writes it: status 16, the given shared
// state, parent, name (at most 11 characters), no body.
[[nodiscard]] GROUP_HEADER T_NAV_GROUP_DATA_sMakeHeader(BOOLEAN bNotShared, U16 u16Parent, const char* pcName);

// Tests: no root, no default group, unit id 0, empty lists.
void T_NAV_GROUP_DATA_vTestReset();
