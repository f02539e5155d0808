// "Exit and Discard?" of a route or group edit: everything the edit changed
// is taken back.
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_route.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

// Ticks the note on the default group stays up.
constexpr U32 DEFAULT_GROUP_NOTE_TICKS = 2;

NAV_GROUP_STATE& rS() { return T_NAV_GROUP_rState(); }

// Leaves a directory that is about to vanish for its parent (nothing lit),
// or enters the one shown again with its lit item kept.
void vLandAfterRemoving(U16 u16Gone, U16 u16Parent) {
  NAV_GROUP_STATE& s = rS();
  if (s.s_u16CurrentGroupID == u16Gone && u16Parent != NAV_NO_ID) {
    (void)T_NAV_GROUP_bEnterDirectory(u16Parent, NAV_NO_ID);
  } else {
    T_NAV_GROUP_vReEnterDirectory(T_NAV_GROUP_u16HighlightedId());
  }
}

void vDiscardRouteEdit() {
  NAV_GROUP_STATE& s = rS();
  // The route as it was when the edit began.
  const U16 u16Edited = T_NAV_GROUP_u16RouteIndexBackupForEdit();
  if (u16Edited != NAV_NO_ID && T_NAV_TWR_bIsRouteId(u16Edited)) {
    const U16 u16Slot = static_cast<U16>(T_NAV_TWR_u32RouteIndex(u16Edited));
    (void)T_NAV_bStoreOldRoute(u16Slot);
    ROUTE r = T_NAV_GROUP_rRouteBackupForEdit();
    (void)T_NAV_bSaveRoute(u16Slot, &r, FALSE);
  }
  // A route New Route made for this edit goes again.
  const U16 u16New = s.s_u16RouteIndexBackupForDelete;
  const U16 u16Parent = s.s_u16NewAddedItemParentGroupID;
  if (u16New != NAV_NO_ID && T_NAV_TWR_bIsRouteId(u16New)) {
    if (u16Parent != NAV_NO_ID) (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, u16New);
    (void)T_NAV_bDeleteRoute(T_NAV_TWR_u32RouteIndex(u16New), FALSE);
  }
  s.s_InputState = STATE_ITEM_LIST;
  vLandAfterRemoving(u16New, u16Parent);
  T_NAV_GROUP_vForgetRouteBackupForEdit();
  s.s_u16RouteIndexBackupForDelete = NAV_NO_ID;
  s.s_u16NewAddedItemParentGroupID = NAV_NO_ID;
}

void vDiscardGroupEdit() {
  NAV_GROUP_STATE& s = rS();
  // Newest first: a removal is linked again, an addition unlinked.
  const U32* pu32Undo = T_NAV_GROUP_pu32GroupEditUndoList();
  const U16 u16Group = s.s_u16CurrentEditGroupID;
  U32 n = s.s_u32GroupEditUndoListCount < NAV_GROUP_LIST_MAX ? s.s_u32GroupEditUndoListCount : NAV_GROUP_LIST_MAX;
  while (n > 0) {
    const U32 u32Entry = pu32Undo[--n];
    const U16 id = static_cast<U16>(u32Entry & 0xFFFFu);
    if ((u32Entry & NAV_GROUP_UNDO_REMOVED) != 0) {
      (void)T_NAV_GROUP_DATA_bAddLink(u16Group, id);
    } else {
      (void)T_NAV_GROUP_DATA_bRemoveLink(u16Group, id);
    }
  }
  s.s_u32GroupEditUndoListCount = 0;
  // A group New Group made for this edit leaves its parent again.
  const U16 u16New = s.s_u16GroupIndexBackupForDelete;
  if (u16New != NAV_NO_ID) {
    if (T_NAV_GROUP_DATA_nGetDefaultGroup() == u16New) {
      T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(LANGUAGE_pcText(P::Delete_Default_Group), DEFAULT_GROUP_NOTE_TICKS);
      (void)T_NAV_GROUP_DATA_bSetDefaultGroup(T_NAV_GROUP_DATA_nGetRootGroup());
    }
    const U16 u16Parent = T_NAV_GROUP_u16ParentOf(u16New);
    if (u16Parent != NAV_NO_ID) (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, u16New);
    T_NAV_GROUP_vSwitchToBrowseMode();
    vLandAfterRemoving(u16New, u16Parent);
    T_NAV_vActivateUpdateHideStatus();
    s.s_u16GroupIndexBackupForDelete = NAV_NO_ID;
  }
  T_NAV_GROUP_vReEnterDirectory(T_NAV_GROUP_u16HighlightedId());
}

}  // namespace

void T_NAV_GROUP_vDiscardChangesConfirm() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  switch (rS().s_GroupMgrMode) {
    case MODE_EDIT_ROUTE:
    case MODE_REORDER_WAYPOINT_IN_ROUTE: vDiscardRouteEdit(); break;
    case MODE_EDIT_GROUP: vDiscardGroupEdit(); break;
    default: break;
  }
  T_NAV_GROUP_vSwitchToBrowseMode();
}
