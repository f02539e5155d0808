// The Shared field's rule for new and edited items.
#include "navscreens/t_nav_group_shareprop.h"

#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_state.h"

void T_NAV_GROUP_vOperateShareProperty(BOOLEAN* pbDisabled, U8* pu8Shared) {
  const U16 u16Dir = T_NAV_GROUP_rState().s_u16CurrentGroupID;
  if (pu8Shared != nullptr) {
    switch (T_NAV_GROUP_eItemKind(u16Dir)) {
      case NAV_ITEM_GROUP:
        if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(u16Dir)) *pu8Shared = p->bWpNotShared ? 0 : 1;
        break;
      case NAV_ITEM_ROUTE:
        if (const ROUTE* p = T_NAV_GROUP_pRoute(u16Dir)) *pu8Shared = p->bRtNotShared ? 0 : 1;
        break;
      default: *pu8Shared = 1; break;
    }
  }
  if (pbDisabled != nullptr) *pbDisabled = u16Dir == T_NAV_GROUP_DATA_nGetRootGroup() ? FALSE : TRUE;
}
