// The manager's hand-overs of marked items to the memory card (through the
// card task's export of a selection) and to the trolling-motor autopilot,
// route travel forwards and backwards, and the BackTrack Wakeline.
//
// The card export spans two tasks: the navigation task copies the marked ids
// into the export's own buffer when the user confirms, the card task takes
// them when it runs the export. Both sides hold RES_NAV_DATA, so the card
// task sees the ids whole; a new selection cannot reach the copy.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"

// The most ids one card export carries.
constexpr U32 NAV_GROUP_EXPORT_MAX = 3000;
// A confirmed export the card task has not fetched within this time (no
// card, a request that never arrived) no longer holds off a new one.
constexpr U64 NAV_GROUP_EXPORT_STALE_MS = 60000;

// The ids to export, in marking order. The caller of the hand-over owns it.
struct SELECT_EXPORT_DATA {
  U16 SelectedExportCount;
  U16 SelectedExportIDs[NAV_GROUP_EXPORT_MAX];
};

// Done action of the card export's multi-select: asks whether to overwrite
// the card's data ("Yes": T_NAV_GROUP_vDoExportSelectedItems, "No":
// T_NAV_GROUP_vCancelExportSelectedItems).
void T_NAV_GROUP_vExportSelectedItems(U32 u32Unused);
// "Yes": the marked ids are kept for the card task and command 70 goes to
// it; back to browse mode with the selection emptied. Refused with a note
// and the bad click (the selection emptied all the same) when more than
// NAV_GROUP_EXPORT_MAX items are marked or an earlier export is still
// waiting for the card task.
void T_NAV_GROUP_vDoExportSelectedItems();
// The card task's fetch: the waiting ids in marking order into *pSelect,
// nothing waiting afterwards (a second fetch hands over 0). Returns pSelect.
SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelect);

// Done action of the autopilot export's multi-select: asks whether to
// overwrite the autopilot's data.
void T_NAV_GROUP_vExportSelectedItemsToPivora(U32 u32Unused);
// "Yes": the marked waypoint ids and Wakeline indexes go to the autopilot
// when their numbers agree with the marking counters; otherwise nothing is
// sent and the bad click given. Back to browse mode with the selection
// emptied either way.
void T_NAV_GROUP_vDoExportSelectedItemsToPivora();

// Route menu "Travel" > "Forward" / "Reverse" on the highlighted route: the
// navigation starts at the route's beginning and the manager closes; refused
// with a note and the bad click while a man-overboard navigation runs.
void T_NAV_GROUP_vTravelRouteForward(U32 u32Unused);
void T_NAV_GROUP_vTravelRouteReverse(U32 u32Unused);
// Options menu "BackTrack": a BackTrack Wakeline from the current track,
// points at least 10 m apart; the manager stays open.
void T_NAV_GROUP_vBackTrack(U32 u32Unused);
