// Writes the seeds of the manager target into <folder>/navscreens: stores
// built with the navigation database's own operations and encoded with its
// record writers, in the target's tagged layout, each followed by a few keys:
//   tree  - Home with waypoints, a group holding a route of five points (one
//           of them twice) and a nested group;
//   deep  - groups 20 levels deep, a waypoint at the bottom;
//   loops - the tree with the nested group's body chain pointed at itself
//           and a route count beyond 50.
// Usage: navscreens_seed <corpus folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "runtime/version.h"
#include "ui/u_convert.h"

namespace {

// Keys of the target's tag 2: (direction << 4) | key, key 1 the cursor.
constexpr U8 KEY_DOWN_ = 0x11, KEY_RIGHT_ = 0x31, KEY_LEFT_ = 0x21, KEY_UP_ = 0x01, KEY_EXIT_ = 0x00;

U16 u16Waypoint(const char* pcName, S32 x) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.u8Icon = 3;
  w.pt = POINT{x, 5000};
  snprintf(w.sName, sizeof w.sName, "%s", pcName);
  return T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
}

U16 u16Group(const char* pcName, U16 u16Parent) {
  GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Parent, pcName);
  const U16 id = T_NAV_GROUP_DATA_nNewGroup(&h);
  (void)T_NAV_GROUP_DATA_bAddLink(u16Parent, id);
  return id;
}

U16 u16Route(const char* pcName, const std::vector<U16>& v) {
  ROUTE r{};
  snprintf(r.sName, sizeof r.sName, "%s", pcName);
  for (U16 w : v) r.anWaypoint[r.nCount++] = w;
  return T_NAV_TWR_u16MakeRouteId(T_NAV_nAddRoute(&r));
}

// Every used slot and route of the tables as the target's records.
std::vector<U8> vRecords() {
  std::vector<U8> v;
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    if (s_Waypoint[0][s].u8Status == WAYPOINT_STATUS_FREE) continue;
    U8 au8[NAV_SLOT_BYTES];
    T_NAV_TWR_vEncodeSlot(&s_Waypoint[0][s], au8);
    v.insert(v.end(), {0, static_cast<U8>(s), static_cast<U8>(s >> 8)});
    v.insert(v.end(), au8, au8 + NAV_SLOT_BYTES);
  }
  for (U32 r = 0; r < NAV_ROUTES; ++r) {
    if (s_Route[r].nCount == 0) continue;
    U8 au8[NAV_ROUTE_BYTES];
    T_NAV_TWR_vEncodeRoute(&s_Route[r], au8);
    v.insert(v.end(), {1, static_cast<U8>(r)});
    v.insert(v.end(), au8, au8 + NAV_ROUTE_BYTES);
  }
  return v;
}

void vKeys(std::vector<U8>* pv, std::initializer_list<U8> keys) {
  for (U8 k : keys) pv->insert(pv->end(), {2, k});
}

bool bWrite(const std::string& sFile, const std::vector<U8>& v) {
  FILE* pf = fopen(sFile.c_str(), "wb");
  if (pf == nullptr) return false;
  const bool bOk = fwrite(v.data(), 1, v.size(), pf) == v.size();
  return fclose(pf) == 0 && bOk;
}

void vNewStore() {
  T_NAV_TWR_vTestReset();
  (void)T_NAV_GROUP_DATA_bBuildRootGroup();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("CCST"), STATE_POINT_OF_SALE, P_NORMAL, D_UNSIGNED32, nullptr,
                                        DB_NEVER_TIMES_OUT);
  const std::string sDir = std::string(argv[1]) + "/navscreens/";

  vNewStore();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  const U16 a = u16Waypoint("Buoy", 10), b = u16Waypoint("Dock", 20), c = u16Waypoint("Reef", 30);
  (void)T_NAV_GROUP_DATA_bAddLink(root, a);
  const U16 lake = u16Group("Lake", root);
  (void)T_NAV_GROUP_DATA_bAddLink(lake, b);
  (void)T_NAV_GROUP_DATA_bAddLink(lake, u16Route("Run", {a, b, c, b, a}));
  const U16 bay = u16Group("Bay", lake);
  (void)T_NAV_GROUP_DATA_bAddLink(bay, c);
  std::vector<U8> v = vRecords();
  const std::vector<U8> vTree = v;
  vKeys(&v, {KEY_DOWN_, KEY_RIGHT_, KEY_RIGHT_, KEY_DOWN_, KEY_RIGHT_, KEY_LEFT_, KEY_UP_, KEY_UP_, KEY_RIGHT_, KEY_EXIT_});
  bool bOk = bWrite(sDir + "tree", v);

  // The nested group's first body pointing at itself; the route's count 60.
  std::vector<U8> vLoops = vTree;
  const GROUP_HEADER* pBay = reinterpret_cast<const GROUP_HEADER*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(bay)]);
  WAYPOINT body = s_Waypoint[0][T_NAV_TWR_u32GroupSlot(pBay->u16FirstBodyIndex)];
  reinterpret_cast<GROUP_BODY*>(&body)->u16NextIndex = pBay->u16FirstBodyIndex;
  U8 au8[NAV_SLOT_BYTES];
  T_NAV_TWR_vEncodeSlot(&body, au8);
  const U32 u32Body = T_NAV_TWR_u32GroupSlot(pBay->u16FirstBodyIndex);
  vLoops.insert(vLoops.end(), {0, static_cast<U8>(u32Body), static_cast<U8>(u32Body >> 8)});
  vLoops.insert(vLoops.end(), au8, au8 + NAV_SLOT_BYTES);
  ROUTE r = s_Route[0];
  r.nCount = 60;
  U8 au8Route[NAV_ROUTE_BYTES];
  T_NAV_TWR_vEncodeRoute(&r, au8Route);
  vLoops.insert(vLoops.end(), {1, 0});
  vLoops.insert(vLoops.end(), au8Route, au8Route + NAV_ROUTE_BYTES);
  vKeys(&vLoops, {KEY_DOWN_, KEY_RIGHT_, KEY_RIGHT_, KEY_DOWN_, KEY_DOWN_, KEY_RIGHT_, KEY_RIGHT_});
  bOk = bWrite(sDir + "loops", vLoops) && bOk;

  vNewStore();
  U16 g = T_NAV_GROUP_DATA_nGetRootGroup();
  for (int i = 0; i < 20; ++i) {
    char ac[12];
    snprintf(ac, sizeof ac, "Level %02d", i);
    g = u16Group(ac, g);
  }
  (void)T_NAV_GROUP_DATA_bAddLink(g, u16Waypoint("Bottom", 40));
  std::vector<U8> vDeep = vRecords();
  vDeep.insert(vDeep.end(), {3, static_cast<U8>(g), static_cast<U8>(g >> 8)});  // the deepest group is the default
  vKeys(&vDeep, {KEY_UP_, KEY_RIGHT_, KEY_LEFT_, KEY_LEFT_});
  bOk = bWrite(sDir + "deep", vDeep) && bOk;
  if (!bOk) fprintf(stderr, "cannot write the seeds into %s\n", sDir.c_str());
  return bOk ? 0 : 1;
}
