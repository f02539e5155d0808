// The removal of every link to an item from a group tree.
#include <algorithm>
#include <bitset>
#include <iterator>

#include "generated/g_mutexes.h"
#include "nav/t_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"

namespace {

// The walk: the groups still to read and those met.
U16 s_au16Groups[NAV_WAYPOINT_SLOTS];
std::bitset<NAV_WAYPOINT_SLOTS> s_GroupsMet;

// Removes the item from a route at every position holding it: at most as
// many removals as it held, ended by the first that fails.
void vRemoveFromRoute(U16 u16Route, U16 X) {
  const ROUTE* p = T_NAV_GROUP_pRoute(u16Route);
  if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) return;
  const U32 n = std::min<U32>(p->nCount, NAV_ROUTE_POINTS);
  const U32 u32Held = static_cast<U32>(std::count(p->anWaypoint, p->anWaypoint + n, X));
  for (U32 i = 0; i < u32Held; ++i) {
    if (!T_NAV_GROUP_DATA_bRouteRemoveLink(u16Route, X)) break;
  }
}

struct REMOVAL {
  U16 X;
  U32 nGroups;
  U32 u32Held;
};

BOOLEAN bCount(U16 m, void* pv) {
  auto* r = static_cast<REMOVAL*>(pv);
  if (m == r->X) ++r->u32Held;
  return TRUE;
}

// A member after the item left the group: groups queued, routes cleared.
BOOLEAN bVisit(U16 m, void* pv) {
  auto* r = static_cast<REMOVAL*>(pv);
  switch (T_NAV_GROUP_eItemKind(m)) {
    case NAV_ITEM_GROUP: {
      const U32 u32Slot = T_NAV_TWR_u32GroupSlot(m);
      if (u32Slot < NAV_WAYPOINT_SLOTS && !s_GroupsMet.test(u32Slot) && r->nGroups < std::size(s_au16Groups)) {
        s_GroupsMet.set(u32Slot);
        s_au16Groups[r->nGroups++] = m;
      }
      break;
    }
    case NAV_ITEM_ROUTE: vRemoveFromRoute(m, r->X); break;
    default: break;
  }
  return TRUE;
}

}  // namespace

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16GroupId, U16 u16ItemId) {
  if (T_NAV_GROUP_eItemKind(u16GroupId) != NAV_ITEM_GROUP || T_NAV_TWR_bIsGroupId(u16ItemId) ||
      u16ItemId == NAV_NO_ID) {
    return;
  }
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  REMOVAL r{u16ItemId, 0, 0};
  s_GroupsMet.reset();
  s_GroupsMet.set(T_NAV_TWR_u32GroupSlot(u16GroupId));
  s_au16Groups[r.nGroups++] = u16GroupId;
  for (U32 g = 0; g < r.nGroups; ++g) {
    const U16 G = s_au16Groups[g];
    r.u32Held = 0;
    if (!T_NAV_GROUP_bForEachMember(G, bCount, &r)) continue;
    for (U32 i = 0; i < r.u32Held; ++i) {
      if (!T_NAV_GROUP_DATA_bRemoveLink(G, u16ItemId)) break;
    }
    (void)T_NAV_GROUP_bForEachMember(G, bVisit, &r);
  }
  T_NAV_vActivateUpdateHideStatus();
}
