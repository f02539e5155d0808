// The group tree: linking into either chain of the root and into groups,
// bodies growing and shrinking, route points, membership and visibility,
// validity, the default group, the unit id, deleting groups, bounded walks,
// and 10,000 random operations against a model.
#include <algorithm>
#include <fstream>
#include <random>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_ui.h"
#include "group_fixture.h"
#include "navdb/t_nav_twr_find.h"

namespace {

using NavTree = NavGroupTest;

TEST_F(NavTree, RootBodiesAndTheTwoChains) {
  vExpectRootChains();
  EXPECT_EQ(m_u16Root, 0xC000);  // the lowest free shared slot
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
  EXPECT_STREQ(NAVDB_pHeader(m_u16Root)->sName, "Home");
  EXPECT_EQ(NAVDB_pHeader(m_u16Root)->u8Icon, NAV_HOME_ICON);

  const U16 s = u16Waypoint("S"), l = u16Waypoint("L", TRUE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, s));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, l));
  const GROUP_BODY* pLocked = reinterpret_cast<const GROUP_BODY*>(&s_Waypoint[0][2999]);
  EXPECT_EQ(pLocked->u16Item[0], l);  // the locked chain of slot 2999
  EXPECT_EQ(NAVDB_sChainFrom(NAVDB_pHeader(m_u16Root)->u16FirstBodyIndex).vMembers, (std::vector<U16>{s, l}));

  // Thirteen shared items: a second shared body goes between the first and 0xCFFF.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, u16Waypoint("S" + std::to_string(i))));
  const NAVDB_CHAIN c = NAVDB_sGroup(m_u16Root);
  ASSERT_EQ(c.vBodies.size(), 3u);
  EXPECT_EQ(c.vBodies[2], NAV_GROUP_ID_SLOT_2999);
  const auto* pSecond = reinterpret_cast<const GROUP_BODY*>(NAVDB_pSlot(c.vBodies[1]));
  EXPECT_EQ(pSecond->u16NextIndex, NAV_GROUP_ID_SLOT_2999);
  EXPECT_EQ(std::count(pSecond->u16Item, pSecond->u16Item + 12, NAV_NO_ID), 11);
  vExpectRootChains();

  // Unlinking frees an emptied body, but never slot 2999 or the last shared body.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, pSecond->u16Item[0]));
  EXPECT_EQ(NAVDB_sGroup(m_u16Root).vBodies.size(), 3u) << "the last shared body stays";
  const auto* pFirst = reinterpret_cast<const GROUP_BODY*>(NAVDB_pSlot(c.vBodies[0]));
  const std::vector<U16> vFirst(pFirst->u16Item, pFirst->u16Item + 12);
  for (U16 m : vFirst) ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, m));
  EXPECT_EQ(NAVDB_sGroup(m_u16Root).vBodies, (std::vector<U16>{c.vBodies[1], NAV_GROUP_ID_SLOT_2999}));
  EXPECT_EQ(NAVDB_pSlot(c.vBodies[0])->u8Status, WAYPOINT_STATUS_FREE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, l));
  EXPECT_EQ(s_Waypoint[0][2999].u8Status, WAYPOINT_STATUS_GROUP_BODY);
  EXPECT_TRUE(NAVDB_sGroup(m_u16Root).vMembers.empty());
  vExpectRootChains();
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, s)) << "not a member any more";
}

TEST_F(NavTree, LinkRefusals) {
  const U16 a = u16Group("A", m_u16Root);
  const U16 w = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(a, w));
  WAYPOINT twin = *T_NAV_pGetWaypoint(w);
  const U16 w2 = T_NAV_u16WaypointAdd(&twin, FALSE, FALSE);  // the same content in another slot
  struct CASE {
    const char* pcWhat;
    U16 u16Group;
    U16 u16Item;
  } aCases[] = {
      {"already linked", a, w},
      {"same content as a member", a, w2},
      {"the root", a, m_u16Root},
      {"itself", a, a},
      {"no such item", a, 0x0123},
      {"0xFFFF", a, NAV_NO_ID},
      {"into a waypoint", w, w2},
      {"into a missing group", 0xC000 | 2000, w2},
  };
  for (const CASE& c : aCases) EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(c.u16Group, c.u16Item)) << c.pcWhat;
  EXPECT_EQ(NAVDB_msMembers(a), (std::multiset<U16>{w}));

  // A newly linked sub-group records its parent.
  const U16 b = u16Group("B", a);
  EXPECT_EQ(NAVDB_pHeader(b)->u16ParentIndex, a);
  // An item of the other shared state is left for the manager (closed here):
  // TRUE, and nothing linked.
  const U16 locked = u16Waypoint("LOCK", TRUE);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(b, locked));
  EXPECT_TRUE(NAVDB_msMembers(b).empty());
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetGroupChildList(a, 0, nullptr, 0), 0);
  U16 au16[1] = {w};
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinks(a, au16, 1));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bSetDefaultGroup(T_NAV_TWR_u16MakeRouteId(0)));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bSetDefaultGroup(NAVDB_sGroup(a).vBodies[0])) << "a body holds no members of its own";
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(b));
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SNDG, &u32));
  EXPECT_EQ(u32, b);
}

TEST_F(NavTree, AddLinksFillsHolesThenAppendsBodies) {
  const U16 g = u16Group("G", m_u16Root);
  std::vector<U16> w;
  for (int i = 0; i < 30; ++i) w.push_back(u16Waypoint("W" + std::to_string(i)));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w[0]));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w[1]));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, w[0]));  // a hole at entry 0
  std::vector<U16> list(w.begin(), w.begin() + 27);  // w[1] is linked already
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinks(g, list.data(), static_cast<U32>(list.size())));
  EXPECT_EQ(list[1], NAV_NO_ID) << "an element already linked is struck from the caller's list";
  const NAVDB_CHAIN c = NAVDB_sGroup(g);
  EXPECT_EQ(c.vBodies.size(), 3u);
  EXPECT_EQ(c.vMembers.front(), w[0]) << "the hole is filled first";
  EXPECT_EQ(std::multiset<U16>(c.vMembers.begin(), c.vMembers.end()), std::multiset<U16>(w.begin(), w.begin() + 27));
  U16 none[1] = {w[29]};
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinks(g, none, 0));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinks(w[3], none, 1));
}

TEST_F(NavTree, RoutePoints) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B"), locked = u16Waypoint("L", TRUE);
  const U16 r = u16Route("R", {a});
  ASSERT_NE(r, NAV_NO_ID);
  const ROUTE* pRoute = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(r, b));  // a route id as the group appends a point
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(r, b)) << "equal to the last point";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(r, 3000));
  U32 u32At = 0;
  U16 u16Previous = 0;
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(r, 3000, 0, &u32At, &u16Previous));
  EXPECT_FALSE(T_NAV_GROUP_bGetNote(nullptr, 0, nullptr)) << "no note for a slot past the table";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(r, 3001, 0, &u32At, &u16Previous));
  char acNote[64] = "";
  EXPECT_TRUE(T_NAV_GROUP_bGetNote(acNote, sizeof acNote, nullptr));
  EXPECT_STREQ(acNote, "CANNOT ADD this data!");
  // A locked waypoint in a shared route: a shared copy is appended instead.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLink(r, locked));
  const U16 copy = pRoute->anWaypoint[2];
  EXPECT_NE(copy, locked);
  EXPECT_FALSE(T_NAV_pGetWaypoint(copy)->bWpNotShared);
  EXPECT_TRUE(T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(copy), T_NAV_pGetWaypoint(locked)));
  while (pRoute->nCount < NAV_ROUTE_POINTS) {
    ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLink(r, pRoute->nCount % 2 ? a : b));
  }
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(r, pRoute->anWaypoint[48])) << "a 51st point";
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteRemoveLink(r, copy));
  EXPECT_EQ(pRoute->nCount, 49u);
  EXPECT_EQ(pRoute->anWaypoint[2], a) << "the points after it move down";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteRemoveLink(r, copy));
  EXPECT_EQ(T_NAV_pGetOldRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->nCount, 49u) << "stored";

  // Filled at given positions: a point equal to the one before is left out
  // and the count lowered.
  const U16 r2 = u16Route("R2", {a, b, a});
  U32 u32Index = 0;
  U16 u16Last = 0;
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(r2, b, 0, &u32Index, &u16Last));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(r2, b, 1, &u32Index, &u16Last));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(r2, a, 2, &u32Index, &u16Last));
  const ROUTE* pR2 = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r2)));
  EXPECT_EQ(pR2->nCount, 2u);
  EXPECT_EQ(pR2->anWaypoint[0], b);
  EXPECT_EQ(pR2->anWaypoint[1], a);
}

TEST_F(NavTree, MembershipAndVisibilityGoThroughGroupsAndRoutes) {
  const U16 a = u16Group("A", m_u16Root);
  const U16 b = u16Group("B", a);
  const U16 w = u16Waypoint("W"), x = u16Waypoint("X"), y = u16Waypoint("Y");
  const U16 r = u16Route("R", {x});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(b, w));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(b, r));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(w));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(x)) << "a point of a linked route";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(r));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(y));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(x));
  T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->bHide = 1;
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(x)) << "through a hidden route";
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, x));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(x)) << "another visible path";
  GROUP_HEADER h = *NAVDB_pHeader(a);
  h.bHide = 1;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bModifyGroup(a, &h));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(w)) << "below a hidden group";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(w));

  // A group that holds itself through another: the walks end all the same.
  GROUP_BODY body = *reinterpret_cast<const GROUP_BODY*>(NAVDB_pSlot(NAVDB_sGroup(b).vBodies[0]));
  body.u16Item[5] = a;
  ASSERT_TRUE(T_NAV_bSetGroupSlot(NAVDB_sGroup(b).vBodies[0], reinterpret_cast<const GROUP_HEADER*>(&body)));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(y));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bReplaceLink(a, y, w));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bReplaceLink(b, w, y));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(y));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(a));
  EXPECT_EQ(NAVDB_pHeader(a), nullptr);
  EXPECT_EQ(NAVDB_pHeader(b), nullptr) << "sub-groups go too";
}

TEST_F(NavTree, ValidityOfIds) {
  const U16 w = u16Waypoint("W");
  const U16 g = u16Group("G", m_u16Root);
  const U16 r = u16Route("R", {w});
  TRACK_HEADER& t = *T_NAV_pGetTrackHeader(4);
  t = TRACK_HEADER{1, 0, 1600000000u, {}, {}, {}, {}, "T"};
  WAKELINE_HEADER& k = *T_NAV_pGetWakelineHeader(6);
  k.nCount = 2;
  k.u32DateTime = 1;
  std::strcpy(k.sName, "K");
  const U16 u16Unit = T_NAV_GROUP_DATA_u16Getu7UnitID();  // 0 until the start-up sets it
  struct CASE {
    U16 id;
    bool bValid;
  } aCases[] = {
      {w, true},
      {static_cast<U16>(w + 1), false},
      {g, true},
      {0xCFFF, false},
      {r, true},
      {T_NAV_TWR_u16MakeRouteId(49), false},
      {T_NAV_TWR_u16MakeTrackId(u16Unit, 4), true},
      {T_NAV_TWR_u16MakeTrackId(u16Unit, 5), false},
      {T_NAV_TWR_u16MakeTrackId(static_cast<U16>(u16Unit + 64), 9), true},  // another unit's track
      {T_NAV_TWR_u16MakeWakelineId(6), true},
      {T_NAV_TWR_u16MakeWakelineId(7), false},
      {0x1005, false},  // a free peer slot
  };
  for (const CASE& c : aCases) EXPECT_EQ(T_NAV_GROUP_DATA_bIsValidGroupNavData(c.id) != 0, c.bValid) << std::hex << c.id;
}

TEST_F(NavTree, NewUnitIdRenumbersTracksAndWritesTheBodies) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 u16Old = T_NAV_GROUP_DATA_u16Getu7UnitID();
  *T_NAV_pGetTrackHeader(3) = TRACK_HEADER{1, 0, 1600000000u, {}, {}, {}, {}, "T"};
  const U16 g = u16Group("G", T_NAV_GROUP_DATA_nGetRootGroup());
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, T_NAV_TWR_u16MakeTrackId(u16Old, 3)));
  const U16 u16New = 5 << 6;
  EXPECT_FALSE(T_NAV_GROUP_DATA_bChangeu7UnitID(0x2000)) << "bits outside the unit id";
  ASSERT_TRUE(T_NAV_GROUP_DATA_bChangeu7UnitID(u16New));
  EXPECT_EQ(T_NAV_GROUP_DATA_u16Getu7UnitID(), u16New);
  const U16 u16Body = NAVDB_sGroup(g).vBodies[0];
  EXPECT_EQ(NAVDB_sGroup(g).vMembers, (std::vector<U16>{T_NAV_TWR_u16MakeTrackId(u16New, 3)}));
  // The body's file holds the new id: a fresh load sees it.
  std::ifstream f(sFile(NAV_DIR_WAYPOINTS, T_NAV_TWR_u32GroupSlot(u16Body)), std::ios::binary);
  std::vector<U8> v((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(v.size(), 36u);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[8 + 4]), T_NAV_TWR_u16MakeTrackId(u16New, 3));
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SUID, &u32));
  EXPECT_EQ(u32, u16New);
}

TEST_F(NavTree, AutopilotListsAreHandedOverAndEmptied) {
  T_NAV_GROUP_vInitPivoraDeleteData();
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
  EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32DeleteLists, 0u) << "nothing to send";
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_KVUF, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  const U16 w = u16Waypoint("GONE");
  WAKELINE k{};
  k.tHeader.nCount = 2;
  k.tHeader.u32DateTime = 1;
  ASSERT_NE(T_NAV_u16WakelineAdd(&k), NAV_NO_ID);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
  EXPECT_EQ(T_NAV_GROUP_sPivoraDeleteCounts().u16Waypoints, 1);
  EXPECT_EQ(T_NAV_GROUP_sPivoraDeleteCounts().u16Wakelines, 1);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WAYPOINT_STATUS_SAVED) << "left to the autopilot";
  T_NAV_GROUP_vSendNavDataBeingDeletedToPivora();
  EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32WaypointsListed, 1u);
  EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32WakelinesListed, 1u);
  EXPECT_EQ(T_NAV_GROUP_sPivoraDeleteCounts().u16Waypoints, 0);
}

// Random link, unlink, new, delete and collect operations, each checked
// against a model: groups and the multiset of their members, the waypoints
// that exist. Groups form a tree (a group is linked once, never below
// itself); items may sit in several groups.
TEST_F(NavTree, RandomOperationsAgreeWithAModel) {
  struct GROUP_MODEL {
    bool bNotShared;
    std::multiset<U16> members;
  };
  std::map<U16, GROUP_MODEL> groups{{m_u16Root, {false, {}}}};
  std::map<U16, bool> waypoints;  // id -> not shared
  std::map<U16, U16> parent;
  std::mt19937 rng(36);
  auto pick = [&](auto& m) {
    auto it = m.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, m.size() - 1)(rng));
    return it->first;
  };
  auto bBelow = [&](U16 g, U16 ancestor) {
    for (U16 p = g; p != m_u16Root; p = parent[p]) {
      if (p == ancestor) return true;
    }
    return ancestor == m_u16Root;
  };
  // Everything no longer reached from the root goes, as the collection does.
  auto vCollectModel = [&]() {
    std::set<U16> reached{m_u16Root};
    std::vector<U16> todo{m_u16Root};
    while (!todo.empty()) {
      const U16 g = todo.back();
      todo.pop_back();
      for (U16 m : groups[g].members) {
        if (groups.count(m) && reached.insert(m).second) todo.push_back(m);
        if (waypoints.count(m)) reached.insert(m);
      }
    }
    for (auto it = groups.begin(); it != groups.end();) it = reached.count(it->first) ? std::next(it) : groups.erase(it);
    for (auto it = waypoints.begin(); it != waypoints.end();) {
      it = reached.count(it->first) ? std::next(it) : waypoints.erase(it);
    }
  };
  int nNames = 0;
  std::map<char, int> done;  // operations that changed something, by kind
  for (int op = 0; op < 10000; ++op) {
    const int k = std::uniform_int_distribution<int>(0, 99)(rng);
    const bool bNotShared = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    const std::string sName = "N" + std::to_string(++nNames);
    if (k < 20 && waypoints.size() < 400) {
      const U16 w = u16Waypoint(sName, bNotShared);
      ASSERT_NE(w, NAV_NO_ID);
      waypoints[w] = bNotShared;
      ++done['w'];
    } else if (k < 28 && groups.size() < 60) {
      const U16 p = pick(groups);
      GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(groups[p].bNotShared, p, sName.c_str());
      const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
      ASSERT_NE(g, NAV_NO_ID);
      ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(p, g));
      groups[g] = GROUP_MODEL{groups[p].bNotShared != 0, {}};
      groups[p].members.insert(g);
      parent[g] = p;
      ++done['g'];
    } else if (k < 60 && !waypoints.empty()) {
      const U16 g = pick(groups), w = pick(waypoints);
      const bool bHas = groups[g].members.count(w) > 0;
      const bool bMismatch = g != m_u16Root && waypoints[w] != groups[g].bNotShared;
      const BOOLEAN b = T_NAV_GROUP_DATA_bAddLink(g, w);
      ASSERT_EQ(b != 0, !bHas) << "op " << op;
      if (!bHas && !bMismatch) groups[g].members.insert(w);
      ++done['l'];
    } else if (k < 85) {
      const U16 g = pick(groups);
      if (groups[g].members.empty()) continue;
      std::vector<U16> v(groups[g].members.begin(), groups[g].members.end());
      const U16 m = v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
      if (groups.count(m)) continue;  // sub-groups go by their own operation
      ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, m)) << "op " << op;
      groups[g].members.erase(groups[g].members.find(m));
      ++done['u'];
    } else if (k < 90 && groups.size() > 1) {
      const U16 g = pick(groups);
      if (g == m_u16Root) continue;
      const U16 p = parent[g];
      ASSERT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(g));
      (void)T_NAV_GROUP_DATA_bRemoveLink(p, g);
      groups[p].members.erase(groups[p].members.find(g));
      for (auto it = groups.begin(); it != groups.end();) {
        it = (it->first != m_u16Root && bBelow(it->first, g)) ? groups.erase(it) : std::next(it);
      }
      for (auto& e : groups) {
        for (auto it = e.second.members.begin(); it != e.second.members.end();) {
          it = (NAVDB_bIsGroup(*it) && !groups.count(*it)) ? e.second.members.erase(it) : std::next(it);
        }
      }
      T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
      vCollectModel();
      ++done['d'];
    } else if (k >= 95) {
      T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
      vCollectModel();
      ++done['c'];
    } else {
      continue;
    }
    // The tree read from the slots equals the model, with no body twice.
    const NAVDB_TREE t = NAVDB_sTree(m_u16Root);
    ASSERT_FALSE(t.bLooped) << "op " << op;
    ASSERT_EQ(t.nRepeated, 0u) << "op " << op;
    for (const auto& e : groups) ASSERT_EQ(t.mGroups.count(e.first), 1u) << "op " << op;
    for (const auto& e : groups) ASSERT_EQ(NAVDB_msMembers(e.first), e.second.members) << "op " << op;
    for (const auto& e : waypoints) ASSERT_TRUE(T_NAV_TWR_bIsWaypointStatus(T_NAV_pGetWaypoint(e.first)->u8Status));
    ASSERT_NO_FATAL_FAILURE(vExpectRootChains());
  }
  for (char c : std::string("wglduc")) EXPECT_GT(done[c], 100) << c;
}

}  // namespace
