// Keeping the tree whole: the collection's repairs, merges and deletions as
// a table of cases, broken chains, and the start-up that finds the root or
// builds a new tree.
#include <filesystem>
#include <functional>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "group_fixture.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_twr_find.h"
#include "runtime/version.h"

namespace {

using NavCollect = NavGroupTest;

bool bFileOf(U32 u32Slot) { return std::filesystem::exists(NavDbTest::sFile(NAV_DIR_WAYPOINTS, u32Slot)); }

void vSetAutopilot(BOOLEAN b) {
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_KVUF, b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

// Writes a body record over a slot in the table only, as damage would.
void vPatchBody(U16 u16Body, const std::function<void(GROUP_BODY*)>& fn) {
  fn(reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(u16Body)]));
}

TEST_F(NavCollect, CollectionCases) {
  struct CASE {
    const char* pcName;
    // Builds the case; gives the ids the check looks at.
    std::function<std::vector<U16>(NavCollect*)> fnSetUp;
    std::function<void(const std::vector<U16>&, U16 u16Root)> fnCheck;
    int nCollections;
  };
  const CASE aCases[] = {
      {"an orphan is deleted, a linked one kept",
       [](NavCollect*) {
         const U16 a = u16Waypoint("ORPHAN"), b = u16Waypoint("KEPT");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), b));
         return std::vector<U16>{a, b};
       },
       [](const std::vector<U16>& v, U16) {
         EXPECT_EQ(T_NAV_pGetWaypoint(v[0])->u8Status, WAYPOINT_STATUS_FREE);
         EXPECT_FALSE(bFileOf(v[0]));
         EXPECT_EQ(T_NAV_pGetWaypoint(v[1])->u8Status, WAYPOINT_STATUS_SAVED);
       },
       1},
      {"a temporary waypoint is kept",
       [](NavCollect*) { return std::vector<U16>{u16Waypoint("TEMP", FALSE, WAYPOINT_STATUS_TEMPORARY)}; },
       [](const std::vector<U16>& v, U16) { EXPECT_EQ(T_NAV_pGetWaypoint(v[0])->u8Status, WAYPOINT_STATUS_TEMPORARY); },
       1},
      {"with KVUF a saved waypoint and a Wakeline go on the autopilot's lists, a man-overboard one is deleted",
       [](NavCollect*) {
         vSetAutopilot(TRUE);
         T_NAV_GROUP_vInitPivoraDeleteData();
         WAKELINE k{};
         k.tHeader.nCount = 3;
         k.tHeader.u32DateTime = 9;
         const U16 n = T_NAV_u16WakelineAdd(&k);
         return std::vector<U16>{u16Waypoint("SAVED"), u16Waypoint("MOB", FALSE, WAYPOINT_STATUS_MOB), n};
       },
       [](const std::vector<U16>& v, U16) {
         EXPECT_EQ(T_NAV_pGetWaypoint(v[0])->u8Status, WAYPOINT_STATUS_SAVED);
         EXPECT_EQ(T_NAV_pGetWaypoint(v[1])->u8Status, WAYPOINT_STATUS_FREE);
         EXPECT_EQ(T_NAV_pGetWakelineHeader(v[2])->nCount, 3u);
         EXPECT_EQ(T_NAV_GROUP_sPivoraDeleteCounts().u16Waypoints, 1);
         EXPECT_EQ(s_au16Waypoints2Delete[0], v[0]);
         EXPECT_EQ(T_NAV_GROUP_sPivoraDeleteCounts().u16Wakelines, 1);
         vSetAutopilot(FALSE);
       },
       1},
      {"without KVUF an unreached Wakeline and track are deleted",
       [](NavCollect*) {
         WAKELINE k{};
         k.tHeader.nCount = 3;
         k.tHeader.u32DateTime = 9;
         *T_NAV_pGetTrackHeader(7) = TRACK_HEADER{5, 0, 1, {}, {}, {}, {}, "T"};
         return std::vector<U16>{T_NAV_u16WakelineAdd(&k)};
       },
       [](const std::vector<U16>& v, U16) {
         EXPECT_EQ(T_NAV_pGetWakelineHeader(v[0])->nCount, 0u);
         EXPECT_EQ(T_NAV_pGetTrackHeader(7)->u16Count, 0);
       },
       1},
      {"a sub-group linked twice keeps its first link only",
       [](NavCollect*) {
         const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
         const U16 a = u16Group("A", root), b = u16Group("B", root), c = u16Group("C", a);
         const U16 w = u16Waypoint("W");
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(c, w));
         // The second link, written behind the tree's back.
         const U16 u16Body = NAVDB_sGroup(b).vBodies.empty() ? NAV_NO_ID : NAVDB_sGroup(b).vBodies[0];
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(b, u16Waypoint("X")));
         vPatchBody(NAVDB_sGroup(b).vBodies[0], [c](GROUP_BODY* p) { p->u16Item[5] = c; });
         (void)u16Body;
         return std::vector<U16>{a, b, c, w};
       },
       [](const std::vector<U16>& v, U16 root) {
         const NAVDB_TREE t = NAVDB_sTree(root);
         EXPECT_EQ(t.mGroups.at(v[0]).count(v[2]), 1u);
         EXPECT_EQ(t.mGroups.at(v[1]).count(v[2]), 0u) << "the second link found is removed";
         EXPECT_EQ(T_NAV_pGetWaypoint(v[3])->u8Status, WAYPOINT_STATUS_SAVED) << "the sub-group stays";
         EXPECT_EQ(t.nRepeated, 0u);
       },
       1},
      {"equal waypoints merge, routes and groups name the first",
       [](NavCollect*) {
         const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
         const U16 a = u16Group("A", root);
         const U16 w = u16Waypoint("SAME");
         WAYPOINT twin = *T_NAV_pGetWaypoint(w);
         const U16 w2 = T_NAV_u16WaypointAdd(&twin, FALSE, FALSE);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, w));
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(a, u16Waypoint("Y")));
         vPatchBody(NAVDB_sGroup(a).vBodies[0], [w2](GROUP_BODY* p) { p->u16Item[1] = w2; });  // equal content
         const U16 r = u16Route("R", {w2, u16Waypoint("Z"), w2});
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(a, r));
         return std::vector<U16>{w, w2, a, r};
       },
       [](const std::vector<U16>& v, U16) {
         EXPECT_EQ(T_NAV_pGetWaypoint(v[1])->u8Status, WAYPOINT_STATUS_FREE);
         EXPECT_EQ(NAVDB_msMembers(v[2]).count(v[0]), 1u);
         EXPECT_EQ(NAVDB_msMembers(v[2]).count(v[1]), 0u);
         const ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(v[3])));
         EXPECT_EQ(p->anWaypoint[0], v[0]);
         EXPECT_EQ(p->anWaypoint[2], v[0]);
         EXPECT_EQ(T_NAV_pGetOldRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(v[3])))->anWaypoint[2], v[0]);
       },
       1},
      {"a route through a freed slot is unlinked, then deleted",
       [](NavCollect*) {
         const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
         const U16 r = u16Route("R", {a, b});
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), r));
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), a));
         std::memset(static_cast<void*>(T_NAV_pGetWaypoint(b)), 0, sizeof(WAYPOINT));  // freed behind the route's back
         return std::vector<U16>{r};
       },
       [](const std::vector<U16>& v, U16 root) {
         EXPECT_EQ(NAVDB_msMembers(root).count(v[0]), 0u);
         EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(v[0])))));
       },
       2},
      {"a collected group slot loses its file and hash",
       [](NavCollect*) {
         const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
         const U16 g = u16Group("G", root);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Waypoint("W")));
         const U16 body = NAVDB_sGroup(g).vBodies[0];
         EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(root, g));
         return std::vector<U16>{g, body};
       },
       [](const std::vector<U16>& v, U16) {
         for (U16 id : v) {
           EXPECT_EQ(NAVDB_pSlot(id)->u8Status, WAYPOINT_STATUS_FREE);
           EXPECT_FALSE(bFileOf(T_NAV_TWR_u32GroupSlot(id)));
           EXPECT_EQ(s_WaypointHashTable[T_NAV_TWR_u32GroupSlot(id)], 0);
         }
       },
       1},
      {"a chain that loops is cut and the tree collected again",
       [](NavCollect*) {
         const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
         const U16 g = u16Group("G", root);
         for (int i = 0; i < 14; ++i) EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Waypoint("W" + std::to_string(i))));
         const std::vector<U16> b = NAVDB_sGroup(g).vBodies;
         vPatchBody(b[1], [&b](GROUP_BODY* p) { p->u16NextIndex = b[0]; });
         return std::vector<U16>{g, b[1]};
       },
       [](const std::vector<U16>& v, U16) {
         const NAVDB_CHAIN c = NAVDB_sGroup(v[0]);
         EXPECT_FALSE(c.bLooped);
         EXPECT_EQ(c.vMembers.size(), 14u) << "nothing lost";
         EXPECT_EQ(reinterpret_cast<const GROUP_BODY*>(NAVDB_pSlot(v[1]))->u16NextIndex, NAV_NO_ID);
       },
       1},
      {"a group's chain never runs into the root's locked chain",
       [](NavCollect*) {
         const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
         const U16 g = u16Group("G", root);
         const U16 locked = u16Waypoint("L", TRUE);
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, locked));
         EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Waypoint("W")));
         vPatchBody(NAVDB_sGroup(g).vBodies[0], [](GROUP_BODY* p) { p->u16NextIndex = NAV_GROUP_ID_SLOT_2999; });
         return std::vector<U16>{locked};
       },
       [](const std::vector<U16>& v, U16 root) {
         EXPECT_EQ(T_NAV_pGetWaypoint(v[0])->u8Status, WAYPOINT_STATUS_SAVED);
         EXPECT_EQ(NAVDB_msMembers(root).count(v[0]), 1u);
       },
       1},
      {"a peer's waypoint in a group keeps no own slot alive",
       [](NavCollect*) {
         const U16 own = u16Waypoint("OWN");
         WAYPOINT peer = *T_NAV_pGetWaypoint(own);
         EXPECT_EQ(T_NAV_TWR_nAddNetworkWaypoint(own, &peer, 1), 0x1000 | own);
         vPatchBody(NAVDB_sGroup(T_NAV_GROUP_DATA_nGetRootGroup()).vBodies[0],
                    [own](GROUP_BODY* p) { p->u16Item[0] = static_cast<U16>(0x1000 | own); });
         return std::vector<U16>{own};
       },
       [](const std::vector<U16>& v, U16 root) {
         EXPECT_EQ(T_NAV_pGetWaypoint(v[0])->u8Status, WAYPOINT_STATUS_FREE);
         EXPECT_EQ(NAVDB_msMembers(root).count(static_cast<U16>(0x1000 | v[0])), 1u) << "the peer's link is left";
       },
       1},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    NAVDB_vReset();
    SetUp();
    const std::vector<U16> v = c.fnSetUp(this);
    for (int i = 0; i < c.nCollections; ++i) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
    c.fnCheck(v, m_u16Root);
    vExpectRootChains();
  }
}

TEST_F(NavCollect, MissingRootCollectsNothing) {
  const U16 w = u16Waypoint("W");
  std::memset(static_cast<void*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(m_u16Root)]), 0, sizeof(WAYPOINT));
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(m_u16Root);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WAYPOINT_STATUS_SAVED);
}

// ---- start-up ----

class NavStartUp : public NavDbTest {
 protected:
  void TearDown() override {
    vSetUpgrade(false);
    NavDbTest::TearDown();
  }
  // The grouped-management flag as the start-up takes it.
  static void vSetUpgrade(bool bUpgrade) {
    test_settings::Publish(KEY_SFVR, 1, D_UNSIGNED32);
    test_settings::Publish(KEY_SAGS, 1, D_UNSIGNED32);
    test_settings::Publish(KEY_SAGE, bUpgrade ? 2 : 1, D_UNSIGNED32);
    (void)VERSION_bDetectVersionChange();
  }
};

TEST_F(NavStartUp, UpgradeBuildsHomeWithEverythingInItsChains) {
  // Stored data from before grouped management, and a stray group file.
  WAYPOINT* t = s_Waypoint[0];
  t[3] = NAVDB_sWaypoint("S3", 3, 0);
  t[1] = NAVDB_sWaypoint("S1", 1, 0);
  t[2990] = NAVDB_sWaypoint("L2990", 5, 0, WAYPOINT_STATUS_SAVED, TRUE);
  t[2995] = NAVDB_sWaypoint("L2995", 6, 0, WAYPOINT_STATUS_MOB, TRUE);
  t[7].u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  for (U32 s : {1u, 3u, 2990u, 2995u, 7u}) T_NAV_NVRAM_vSaveWaypoint(&t[s], static_cast<U16>(s), TRUE);
  ROUTE r{};
  r.nCount = 1;
  r.u32DateTime = 5;
  r.anWaypoint[0] = 1;
  T_NAV_NVRAM_vSaveRoute(&r, 0, TRUE);
  r.bRtNotShared = 1;
  r.anWaypoint[0] = 2990;
  T_NAV_NVRAM_vSaveRoute(&r, 49, TRUE);
  TRACK track{};
  track.sHeader = TRACK_HEADER{3, 0, 7, {}, {}, {}, {}, "T"};
  T_NAV_NVRAM_vSaveTrack(&track, 4, TRUE);
  WAKELINE k{};
  k.tHeader.nCount = 1;
  k.tHeader.u32DateTime = 8;
  std::strcpy(k.tHeader.sName, "K");
  T_NAV_NVRAM_vSaveWakeline(&k, 0, TRUE);
  T_NAV_TWR_vClearTables();

  vSetUpgrade(true);
  T_NAV_vInitTracksWaypointsRoutes();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  const GROUP_HEADER* pRoot = NAVDB_pHeader(root);
  ASSERT_NE(pRoot, nullptr);
  EXPECT_STREQ(pRoot->sName, "Home");
  EXPECT_EQ(pRoot->u16ParentIndex, NAV_NO_ID);
  EXPECT_EQ(T_NAV_TWR_nGetGroupVisibleCount(), 1) << "the old group slot is gone: one header, the root";
  const U16 u16Unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
  const std::vector<U16> vShared = NAVDB_sChainFrom(pRoot->u16FirstBodyIndex, true).vMembers;
  const std::vector<U16> vLocked = NAVDB_sChainFrom(NAV_GROUP_ID_SLOT_2999).vMembers;
  // The re-partition may have moved waypoints; their names tell them apart.
  std::vector<std::string> vSharedNames, vLockedNames;
  for (U16 id : vShared) {
    vSharedNames.push_back((id & 0xC000u) == 0 ? T_NAV_pGetWaypoint(id)->sName : std::to_string(id));
  }
  for (U16 id : vLocked) {
    vLockedNames.push_back((id & 0xC000u) == 0 ? T_NAV_pGetWaypoint(id)->sName : std::to_string(id));
  }
  EXPECT_EQ(vSharedNames, (std::vector<std::string>{"S1", "S3", std::to_string(T_NAV_TWR_u16MakeRouteId(0)),
                                                    std::to_string(T_NAV_TWR_u16MakeTrackId(u16Unit, 4))}));
  EXPECT_EQ(vLockedNames, (std::vector<std::string>{"L2990", "L2995", std::to_string(T_NAV_TWR_u16MakeRouteId(49))}));
  EXPECT_EQ(T_NAV_pGetWakelineHeader(0)->nCount, 1u) << "Wakelines are not linked, and not collected here";
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_CGRP, &u32));
  EXPECT_EQ(u32, 1u);
}

TEST_F(NavStartUp, RootIsFoundAnywhereAndKeepsItsGroups) {
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  for (U16 s = 0; s < 1500; ++s) {
    WAYPOINT w = NAVDB_sWaypoint(("W" + std::to_string(s)).c_str(), s, 0);
    ASSERT_EQ(T_NAV_u16WaypointAdd(&w, FALSE, FALSE), s);
  }
  ASSERT_TRUE(T_NAV_GROUP_DATA_bBuildRootGroup());
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  ASSERT_GE(T_NAV_TWR_u32GroupSlot(root), 1500u) << "the root lies above waypoints";
  const U16 g = NavGroupTest::u16Group("KEEP", root);
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(12, FALSE));
  // A stray header without a parent below the root is not taken for it.
  GROUP_HEADER stray = T_NAV_GROUP_DATA_sMakeHeader(FALSE, NAV_NO_ID, "STRAY");
  const U16 u16Stray = T_NAV_GROUP_DATA_nNewGroup(&stray);
  ASSERT_EQ(u16Stray, 0xC000 | 12);
  std::vector<U16> v;
  for (U16 s = 0; s < 1500; ++s) {
    if (s != 12) v.push_back(s);
  }
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinks(g, v.data(), static_cast<U32>(v.size())));
  test_settings::Publish(KEY_SNDG, 0xC000 | 13, D_UNSIGNED32);  // a waypoint's slot: not a group

  T_NAV_TWR_vClearTables();
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), root);
  EXPECT_EQ(NAVDB_msMembers(g).size(), 1499u);
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nUsed, 1499);
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), root);
  EXPECT_EQ(NAVDB_pSlot(u16Stray)->u8Status, WAYPOINT_STATUS_FREE) << "collected";
}

TEST_F(NavStartUp, UnitIdFromSettings) {
  struct CASE {
    bool bSuid;
    U32 u32Suid;
    U32 u32Model, u32Serial;
    U16 u16Expected;
  } aCases[] = {
      {false, 0, 0, 0, 64},
      {true, 2000, 0, 0, 64},  // too large: derived anew
      {true, 1984, 0, 0, 1984},
      {false, 0, 1, 5, static_cast<U16>((((1ull << 32 | 5) % 31) + 1) << 6)},
  };
  for (const CASE& c : aCases) {
    NAVDB_vReset();
    if (c.bSuid) test_settings::Publish(KEY_SUID, c.u32Suid, D_UNSIGNED32);
    test_settings::Publish(KEY_SMDL, c.u32Model, D_UNSIGNED32);
    test_settings::Publish(KEY_SENU, c.u32Serial, D_UNSIGNED32);
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_EQ(T_NAV_GROUP_DATA_u16Getu7UnitID(), c.u16Expected) << c.u32Suid;
    U32 u32 = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SUID, &u32));
    EXPECT_EQ(u32, c.u16Expected);
  }
}

}  // namespace
