// STAND-IN paste; see the header.
#include "navscreens/t_nav_group_paste_standin.h"

#include "generated/g_mutexes.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"

void T_NAV_GROUP_vPasteSelectedItems() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 d = s.s_u16CurrentGroupID;
  const NAV_GROUP_ITEM_KIND eDest = T_NAV_GROUP_eItemKind(d);
  const BOOLEAN bCut = s.s_bCutSelectedItems;
  const U32 n = s.s_u16SelectedCount < NAV_GROUP_LIST_MAX ? s.s_u16SelectedCount : NAV_GROUP_LIST_MAX;
  for (U32 i = 0; i < n; ++i) {
    const U16 id = s.s_u16SelectedIDs[i], parent = s.s_u16SelectedIDParents[i];
    const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(id);
    if (id == d || (bCut && parent == d)) continue;
    if (eDest == NAV_ITEM_ROUTE && e != NAV_ITEM_WAYPOINT) continue;
    if (e == NAV_ITEM_GROUP && T_NAV_GROUP_bIsGroupOrAncestor(id, d)) continue;
    if (!T_NAV_GROUP_DATA_bAddLink(d, id)) continue;
    if (!bCut || parent == NAV_NO_ID) continue;
    if (T_NAV_GROUP_eItemKind(parent) == NAV_ITEM_ROUTE) {
      (void)T_NAV_GROUP_DATA_bRouteRemoveLink(parent, id);
    } else {
      (void)T_NAV_GROUP_DATA_bRemoveLink(parent, id);
    }
  }
  T_NAV_GROUP_vClearSelection();
  T_NAV_GROUP_vSwitchToBrowseMode();
  if (T_NAV_GROUP_bFillList(d)) T_NAV_GROUP_vHighlightFirstRow();
}
