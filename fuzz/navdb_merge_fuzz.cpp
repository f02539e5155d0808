// libFuzzer target: the card import's merge of its group tree into the
// unit's. The input fills the import buffer as a card's files could leave it:
// a run of tagged records, each going to the next place of its kind (tag 0 a
// 28-byte slot, waypoint or group, slot 0 being the import's root; 1 a
// 128-byte route; 2 a 60-byte track header). The insert then carries it
// under the unit's root, as the card import does after reading. Whatever the
// buffer holds (loops, members naming nothing, routes beyond 50 points), the
// unit's tree afterwards is a tree of whole members: every chain ends, no
// body is reached twice, every member names an item the unit holds, and
// every route of the unit names waypoints only. The unit is in the
// point-of-sale state, so no flash file is written.
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_data_xint.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_int.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"

namespace {

const WAYPOINT* pSlot(U16 id) {
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
  return u32Slot < NAV_WAYPOINT_SLOTS ? &s_Waypoint[0][u32Slot] : nullptr;
}

// The unit's tree from its root, read from the records alone.
void vCheckUnitTree(U16 u16Root) {
  std::set<U32> bodies, groups;
  std::vector<U16> todo{u16Root};
  while (!todo.empty()) {
    const U16 g = todo.back();
    todo.pop_back();
    if (!groups.insert(T_NAV_TWR_u32GroupSlot(g)).second) abort();  // a group linked twice
    const WAYPOINT* pHeader = pSlot(g);
    if (pHeader == nullptr || pHeader->u8Status != WAYPOINT_STATUS_GROUP_HEADER) abort();
    for (U16 b = reinterpret_cast<const GROUP_HEADER*>(pHeader)->u16FirstBodyIndex; b != NAV_NO_ID;) {
      const WAYPOINT* p = pSlot(b);
      if (p == nullptr || p->u8Status != WAYPOINT_STATUS_GROUP_BODY) abort();
      if (!bodies.insert(T_NAV_TWR_u32GroupSlot(b)).second) abort();  // a loop or a shared body
      const auto* pBody = reinterpret_cast<const GROUP_BODY*>(p);
      for (U16 m : pBody->u16Item) {
        if (m == NAV_NO_ID) continue;
        if (T_NAV_TWR_bIsWaypointId(m)) {
          if ((m >> 12) != 0 || !T_NAV_TWR_bIsWaypointStatus(s_Waypoint[0][m & 0xFFF].u8Status)) abort();
        } else if (T_NAV_GROUP_bIsPlainGroupId(m)) {
          todo.push_back(m);
        } else if (T_NAV_TWR_bIsRouteId(m)) {
          if ((m & 0x3000u) != 0 || !T_NAV_TWR_bIsRouteUsed(&s_Route[m & 0x7FFu])) abort();
        } else if (T_NAV_TWR_bIsTrackId(m)) {
          if (!T_NAV_GROUP_bIsOwnTrackId(m) || s_TrackHeader[T_NAV_TWR_u32TrackIndex(m)].u16Count == 0) abort();
        } else if (T_NAV_TWR_bIsWakelineId(m)) {
          if (s_Wakeline[T_NAV_TWR_u32WakelineIndex(m)].tHeader.nCount == 0) abort();
        } else {
          abort();  // names nothing this unit can hold
        }
      }
      b = pBody->u16NextIndex;
    }
  }
  for (const ROUTE& r : s_Route) {
    if (r.nCount > NAV_ROUTE_POINTS) abort();
    for (U32 i = 0; i < r.nCount; ++i) {
      const U16 id = r.anWaypoint[i];
      if (id >= NAV_WAYPOINT_SLOTS || !T_NAV_TWR_bIsWaypointStatus(s_Waypoint[0][id].u8Status)) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("CCST"), STATE_POINT_OF_SALE, P_NORMAL, D_UNSIGNED32, nullptr,
                                        DB_NEVER_TIMES_OUT);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size) {
  T_NAV_TWR_vTestReset();
  if (!T_NAV_GROUP_DATA_bBuildRootGroup() || !T_NAV_vInitializeImportingBuffer()) abort();
  WAYPOINT* pSlots = T_NAV_pGetWaypointDataSpaceOnMMC();
  U32 nSlots = 0, nRoutes = 0, nTracks = 0;
  for (size_t p = 0; p < size;) {
    const U8 u8Tag = data[p++] % 3;
    const size_t nBytes = u8Tag == 0 ? NAV_SLOT_BYTES : u8Tag == 1 ? NAV_ROUTE_BYTES : NAV_TRACK_HEADER_BYTES;
    if (size - p < nBytes) break;
    if (u8Tag == 0 && nSlots < NAV_WAYPOINT_SLOTS) {
      T_NAV_TWR_vDecodeSlot(data + p, &pSlots[nSlots++]);
    } else if (u8Tag == 1 && nRoutes < NAV_ROUTES) {
      T_NAV_TWR_vDecodeRoute(data + p, T_NAV_pGetRouteFromMMC(static_cast<U16>(nRoutes++)));
    } else if (u8Tag == 2 && nTracks < NAV_TRACKS) {
      T_NAV_TWR_vDecodeTrackHeader(data + p, T_NAV_pGetTrackHeaderFromMMC(static_cast<U16>(nTracks++)));
    }
    p += nBytes;
  }
  T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(static_cast<S32>(nSlots));
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  T_NAV_DATA_vInsertNewToUnit(nSlots > 0 ? T_NAV_pGetRootSlotFromMMC() : nullptr, u16Root);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  vCheckUnitTree(u16Root);
  T_NAV_vFreeImportingBuffer();
  return 0;
}
