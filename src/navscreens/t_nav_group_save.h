// The commits of the manager's edit windows: what a window's Save row writes
// to the navigation store, in which order, how a change of the shared state
// is carried out (a copy made in the other half, linked where the item was,
// the old item unlinked and collected), what the link box is told, and where
// the list lands afterwards. New Route and New Group do not end their edit:
// their first save puts the manager into route or group edit mode on the new
// item, so that the user picks its members.
//
// Every save has the windows' save signature (the edited record copy, the
// item's id, 0xFFFF for a new item) and runs in the navigation task under
// RES_NAV_DATA, which it takes itself (it nests with the key handler's).
// A full table ends a save quietly with nothing stored.
#pragma once

#include "runtime/l_types.h"

// New Waypoint, Edit Waypoint (from the manager or the chart): a new record
// is stored and linked into the directory shown; an existing one keeps its
// status, depth and time; a shared waypoint's edit is reported to the link
// box before it is written; a changed Shared makes the copy in the other
// half, links it where the old one was and collects the old one.
void T_NAV_GROUP_vSaveWaypoint(void* pData, U16 nIndex);
// Save As of a waypoint: the stored one under the edited name, as a new
// waypoint linked into the directory shown.
void T_NAV_GROUP_vWaypointSaveAs(void* pData, U16 nIndex);
// New Route (route edit mode on the new route, "Save <name>" on the bar) and
// Edit Route (name, visibility; a changed Shared copies the route into the
// other half). A name of blanks only saves nothing.
void T_NAV_GROUP_vSaveRouteHeader(void* pData, U16 nIndex);
// Save As of a route: a new route of the edited record, linked into the
// directory shown; nothing when the route table is full.
void T_NAV_GROUP_vSaveAsRouteHeader(void* pData, U16 nIndex);
// New Group (group edit mode on the new group) and Edit Group (name and
// visibility; a changed Shared copies the group and its contents). A name
// of blanks only saves nothing.
void T_NAV_GROUP_vSaveGroupHeader(void* pData, U16 nIndex);
// Edit Track: name, visibility, style and colour, each written only when it
// changed.
void T_NAV_GROUP_vSaveTrack(void* pData, U16 nIndex);
// Save As of a track: the whole track copied under the edited name into the
// first free slot with the source's visibility, style and colour.
void T_NAV_GROUP_vDoSaveAsTrack(void* pData, U16 nIndex);
// Edit Wakeline: name, visibility, style and colour, the flash file
// rewritten; a Wakeline hidden while the chart cursor holds it leaves the
// cursor.
void T_NAV_GROUP_vSaveWakeline(void* pData, U16 nIndex);
