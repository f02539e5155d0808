// The keys of the waypoints, routes and tracks manager: the navigation
// task's key handler offers each key here after its confirmation dialog.
// A key goes to the manager's note first (which it only dismisses), then to
// the popup open over the list, else it acts by the focus (item list,
// options bar, sort bar) and the mode. Also here: leaving a search, jumping
// to a result's directory and returning to browse mode.
//
// Runs in the navigation task; the card task returns to browse mode after an
// export. Every change of the manager's state is made under RES_NAV_DATA;
// calls that leave the manager (mark, go to, close, the question popup) are
// made without it.
#pragma once

#include "navscreens/t_nav_group_state.h"
#include "ui/u_keyboard.h"

// Settings INCN, the scale index of the chart drawn in the preview: ZOOM IN
// and ZOOM OUT step it within these bounds.
constexpr S32 NAV_GROUP_PREVIEW_SCALE_MIN = 8;
constexpr S32 NAV_GROUP_PREVIEW_SCALE_MAX = 25;
// The most waypoints of a route.
constexpr U32 NAV_GROUP_ROUTE_POINTS_MAX = 50;
// Note time of the edit notes, in ticks of the navigation task's timer.
constexpr U32 NAV_GROUP_EDIT_NOTE_TICKS = 2;

// TRUE when the manager used the key; FALSE while it is closed or when the
// popup open over the list declined it.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// Leaves search mode: browse mode in the root group, nothing lit, the
// results forgotten.
void T_NAV_GROUP_vExitSearch(U32 u32Unused);
// "Jump To" of a search result: browse mode in the directory the result was
// found in, the result lit; the root when that directory is gone.
void T_NAV_GROUP_vSearchJumpTo(U32 u32Unused);
// Browse mode with nothing selected, the focus on the list, the directory
// entered again with nothing lit.
void T_NAV_GROUP_vReturnToBrowseState();

// The changes made to the edited group since its edit began, oldest first,
// for "Exit and Discard?" to undo: an id linked, or an id unlinked with
// NAV_GROUP_UNDO_REMOVED set. The count is s_u32GroupEditUndoListCount.
constexpr U32 NAV_GROUP_UNDO_REMOVED = 0x80000000u;
[[nodiscard]] const U32* T_NAV_GROUP_pu32GroupEditUndoList();
// Appends one change; FALSE when the list is full (the change then cannot
// be undone).
[[nodiscard]] BOOLEAN T_NAV_GROUP_bNoteGroupEditUndo(U32 u32Entry);
