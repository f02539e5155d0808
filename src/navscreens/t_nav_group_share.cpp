// The shared state of items; see the header.
#include "navscreens/t_nav_group_share.h"

#include "generated/g_mutexes.h"
#include "navdb/t_nav_group_data.h"
#include "runtime/l_mutex.h"

void T_NAV_GROUP_vOperateShareProperty(BOOLEAN* pbDisabled, U8* pu8Shared) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 d = T_NAV_GROUP_rState().s_u16CurrentGroupID;
  U8 u8Shared = 1;
  BOOLEAN bKnown = TRUE;
  if (T_NAV_GROUP_eItemKind(d) == NAV_ITEM_GROUP) {
    const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(d);
    bKnown = p != nullptr ? TRUE : FALSE;
    if (p != nullptr) u8Shared = p->bWpNotShared ? 0 : 1;
  } else if (T_NAV_GROUP_eItemKind(d) == NAV_ITEM_ROUTE) {
    const ROUTE* p = T_NAV_GROUP_pRoute(d);
    bKnown = p != nullptr ? TRUE : FALSE;
    if (p != nullptr) u8Shared = p->bRtNotShared ? 0 : 1;
  }
  if (pu8Shared != nullptr && bKnown) *pu8Shared = u8Shared;
  if (pbDisabled != nullptr) *pbDisabled = d == T_NAV_GROUP_DATA_nGetRootGroup() ? FALSE : TRUE;
}
