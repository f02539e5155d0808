// The group tree of a data space (a selection being exported, a set read
// from a card or received from a peer), laid out like the unit's own tree:
// making, changing and deleting groups, linking and unlinking items and
// route points, collecting what the space's tree no longer reaches, and
// checking a tree. Two operations carry a space into the unit: the items no
// group of the space reaches go under the unit's root, and a received group
// is merged into a unit group, item by item, skipping what the unit holds.
//
// Called without a space, each operation is the unit tree's own and passes
// its answer on. A space's root is its own (the slot a header named "Home"
// with no parent sits in), whatever slot the unit's root uses. Everything
// runs under RES_NAV_DATA; every walk stops at a body or group met twice.
#pragma once

#include "navdb/t_nav_twr_records.h"

U16 T_NAV_GROUP_DATA_nNewGroupEX(NAV_DATA_SPACE* pData, const GROUP_HEADER* pNewGroup);
BOOLEAN T_NAV_GROUP_DATA_bModifyGroupEX(NAV_DATA_SPACE* pData, U16 indexGroup, const GROUP_HEADER* pGroup);
// Frees the header and those of its sub-groups; bodies and members stay for
// the space's collection.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroupEX(NAV_DATA_SPACE* pData, U16 indexGroup);
// An item into a group (the first empty entry, else a new body), or a
// waypoint into a route when the group id is a route id.
BOOLEAN T_NAV_GROUP_DATA_bAddLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToAdd);
// Appends a waypoint of the space to a route; FALSE when the route holds it
// anywhere or has 50 points.
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToAdd);
BOOLEAN T_NAV_GROUP_DATA_bRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove);
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToRemove);
BOOLEAN T_NAV_GROUP_DATA_bReplaceLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove,
                                        U16 indexLinkToAdd);
// Deletes from the space every waypoint, group slot, route, track header and
// Wakeline header that its tree does not reach. Started with the unit's root
// id or the space's; a space without a root keeps everything.
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(NAV_DATA_SPACE* pData, U16 groupID);
// TRUE when no member of the tree names a missing item, no group is linked
// twice, no body chain loops, and at least one member passed its test. A
// space without a root is whole.
[[nodiscard]] BOOLEAN T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(const NAV_DATA_SPACE* pData, U16 groupID);
// The space's saved and man-overboard waypoints and its routes that its tree
// does not reach are added to the unit and linked under the unit's root; a
// route's points name the unit waypoints that the space's waypoints became.
void T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(U16 groupID, NAV_DATA_SPACE* pDataForAdd);
// The shared members of a space group (pGroupHeader points into the space)
// into the unit group u16ParentIndex: equal items the unit holds are passed
// over, equal sub-groups merged. FALSE when the unit ran out of room.
BOOLEAN T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pDataForMerge, const GROUP_HEADER* pGroupHeader,
                                                     U16 u16ParentIndex);
BOOLEAN T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pDataForMerge,
                                                       const GROUP_HEADER* pGroupHeader, U16 u16ParentIndex);
