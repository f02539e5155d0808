// The route store: adding with the partition and the link box's room,
// storing and saving edited routes, moving and re-partitioning, locking and
// deleting, the link box's raw slots, and the route being navigated.
#include <filesystem>

#include "generated/keys/g_keys_nav.h"
#include "group_fixture.h"
#include "navdb/t_nav_data.h"

namespace {

class NavRoutes : public NavGroupTest {
 protected:
  static ROUTE sRoute(const char* pcName, std::initializer_list<U16> points, BOOLEAN bNotShared = FALSE,
                      U32 u32Date = 1600000200u) {
    ROUTE r{};
    r.bRtNotShared = bNotShared;
    r.u32DateTime = u32Date;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, pcName);
    for (U16 p : points) r.anWaypoint[r.nCount++] = p;
    return r;
  }
  static bool bFile(U32 n) { return std::filesystem::exists(sFile(NAV_DIR_ROUTES, n)); }
  // Counts and hashes equal a recount, and every used route has a file
  // equal to its backup.
  static void vExpectConsistent(const char* pcWhat) {
    const NAV_ROUTE_COUNTS before = T_NAV_TWR_sGetRouteCounts();
    const std::vector<U16> vHashes(s_RouteHashTable, s_RouteHashTable + NAV_ROUTES);
    T_NAV_TWR_vHashRoutes();
    EXPECT_EQ(T_NAV_TWR_sGetRouteCounts().nUsed, before.nUsed) << pcWhat;
    EXPECT_EQ(T_NAV_TWR_sGetRouteCounts().nLocked, before.nLocked) << pcWhat;
    EXPECT_TRUE(std::equal(vHashes.begin(), vHashes.end(), s_RouteHashTable)) << pcWhat;
    for (U32 n = 0; n < NAV_ROUTES; ++n) {
      const bool bUsed = T_NAV_TWR_bIsRouteUsed(&s_Route[n]);
      EXPECT_EQ(bFile(n), bUsed) << pcWhat << ", route " << n;
      if (bUsed) {
        EXPECT_EQ(std::memcmp(&s_Route[n], &s_RouteBackup[n], sizeof(ROUTE)), 0) << pcWhat << ", route " << n;
      }
    }
  }
};

TEST_F(NavRoutes, AddingFollowsThePartitionAndTheLinkBox) {
  const U16 locked = u16Waypoint("LOCKED", TRUE), shared = u16Waypoint("SHARED");
  ROUTE r = sRoute("S", {shared, locked});
  const U16 n = T_NAV_nAddRoute(&r);
  ASSERT_EQ(n, 0);
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_CLRT, &u32));
  EXPECT_EQ(u32, 0u);
  EXPECT_FALSE(T_NAV_pGetWaypoint(locked)->bWpNotShared) << "a shared route shares its waypoints";
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Edits, 1u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32RouteAdds, 1u);
  ROUTE l = sRoute("L", {locked}, TRUE);
  EXPECT_EQ(T_NAV_nAddRoute(&l), 49) << "not-shared routes come from the top";
  ROUTE empty = sRoute("EMPTY", {});
  const U16 e = T_NAV_nAddRoute(&empty);
  ASSERT_EQ(e, 1) << "a route with a date and no points occupies its slot";
  EXPECT_TRUE(bFile(e));
  // No free place in the link box: stored not-shared, its waypoints left
  // alone and nothing sent.
  T_GATEWAY_NAV_vStandInSetEmptyRoutes(0);
  const U16 w = u16Waypoint("W", TRUE);
  ROUTE full = sRoute("FULL", {w});
  const U16 f = T_NAV_nAddRoute(&full);
  ASSERT_NE(f, NAV_NO_ID);
  EXPECT_TRUE(T_NAV_pGetRoute(f)->bRtNotShared);
  EXPECT_TRUE(full.bRtNotShared) << "the caller's record too";
  EXPECT_TRUE(T_NAV_pGetWaypoint(w)->bWpNotShared);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32RouteAdds, 1u);
  ROUTE bad = sRoute("BAD", {});
  bad.nCount = 51;
  EXPECT_EQ(T_NAV_u16RouteAdd(&bad), NAV_NO_ID);
  vExpectConsistent("after adds");
}

TEST_F(NavRoutes, SavingMakesPeerWaypointsOwnAndRefusesBadPoints) {
  const U16 own = u16Waypoint("OWN");
  WAYPOINT p = NAVDB_sWaypoint("PEER", 77, 77);
  WAYPOINT equal = *T_NAV_pGetWaypoint(own);
  ASSERT_EQ(T_NAV_TWR_nAddNetworkWaypoint(3, &p, 1), 0x1003);
  ASSERT_EQ(T_NAV_TWR_nAddNetworkWaypoint(4, &equal, 2), 0x2004);
  ROUTE r = sRoute("R", {own});
  const U16 n = T_NAV_nAddRoute(&r);
  ROUTE edit = sRoute("R", {own, 0x1003, 0x2004});
  ASSERT_TRUE(T_NAV_bSaveRoute(n, &edit, FALSE));
  const ROUTE* pStored = T_NAV_pGetRoute(n);
  const U16 copy = pStored->anWaypoint[1];
  EXPECT_TRUE(T_NAV_TWR_bIsLocalWaypoint(copy));
  EXPECT_EQ(T_NAV_pGetWaypoint(copy)->u8Status, WAYPOINT_STATUS_TEMPORARY);
  EXPECT_STREQ(T_NAV_pGetWaypoint(copy)->sName, "PEER");
  EXPECT_EQ(pStored->anWaypoint[2], own) << "a peer's waypoint equal to an own one is the own one";
  EXPECT_EQ(edit.anWaypoint[1], copy) << "the caller sees the stored ids";
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32RouteSaves, 1u);

  const S16 s16Used = T_NAV_TWR_sGetWaypointCounts().nUsed;
  for (U16 bad : {NAV_NO_ID, static_cast<U16>(0x0BB8), static_cast<U16>(0x1007)}) {
    ROUTE b = sRoute("B", {own, 0x1003, bad});
    EXPECT_FALSE(T_NAV_bSaveRoute(n, &b, FALSE)) << std::hex << bad;
  }
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nUsed, s16Used) << "a refused save leaves no copies";
  EXPECT_EQ(pStored->nCount, 3u);
  ROUTE none = sRoute("N", {own});
  EXPECT_FALSE(T_NAV_bSaveRoute(NAV_NO_ID, &none, FALSE));
  vExpectConsistent("after saves");
}

TEST_F(NavRoutes, MovingAndRepartition) {
  // Not-shared routes in every slot above the shared one: no room to move.
  const U16 lw = u16Waypoint("LW", TRUE);
  for (U16 s = 1; s < NAV_ROUTES; ++s) {
    ROUTE r = sRoute(("L" + std::to_string(s)).c_str(), {lw}, TRUE);
    T_NAV_vRouteStore(s, &r, FALSE, FALSE);
  }
  const U16 sw = u16Waypoint("SW");
  ROUTE r0 = sRoute("S0", {sw});
  T_NAV_vRouteStore(0, &r0, FALSE, FALSE);
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  EXPECT_EQ(T_NAV_u16MoveRoute(1), NAV_NO_ID);
  EXPECT_TRUE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(1))) << "left in place";

  // A not-shared route next to the shared ones moves up; group members
  // follow it.
  NAVDB_vReset();
  SetUp();
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B", TRUE);
  for (U16 s = 0; s < 10; ++s) {
    ROUTE r = sRoute(("S" + std::to_string(s)).c_str(), {a});
    T_NAV_vRouteStore(s, &r, FALSE, FALSE);
  }
  ROUTE locked = sRoute("LOCKED", {b}, TRUE);
  T_NAV_vRouteStore(10, &locked, FALSE, FALSE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, T_NAV_TWR_u16MakeRouteId(10)));
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(10)));
  EXPECT_STREQ(T_NAV_pGetRoute(49)->sName, "LOCKED");
  EXPECT_EQ(NAVDB_msMembers(m_u16Root).count(T_NAV_TWR_u16MakeRouteId(49)), 1u);
  const NAV_ROUTE_COUNTS c = T_NAV_TWR_sGetRouteCounts();
  EXPECT_EQ(c.nMaxShare, 9);
  EXPECT_EQ(c.nMinLock, 49);
  EXPECT_EQ(c.nSeparator, (49 + 9) / 2);
  vExpectConsistent("after the re-partition");
}

TEST_F(NavRoutes, RepartitionGivesASharedRouteSharedCopies) {
  const U16 locked = u16Waypoint("LOCKED", TRUE), other = u16Waypoint("OTHER", TRUE);
  ROUTE r = sRoute("R", {locked, other, locked});
  T_NAV_vRouteStore(0, &r, FALSE, FALSE);  // shared, through not-shared waypoints
  ROUTE keep = sRoute("KEEP", {other}, TRUE);
  T_NAV_vRouteStore(49, &keep, FALSE, FALSE);
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  const ROUTE* p = T_NAV_pGetRoute(0);
  EXPECT_NE(p->anWaypoint[0], locked);
  EXPECT_EQ(p->anWaypoint[0], p->anWaypoint[2]) << "one copy per waypoint";
  for (U32 i = 0; i < 3; ++i) EXPECT_FALSE(T_NAV_pGetWaypoint(p->anWaypoint[i])->bWpNotShared);
  EXPECT_EQ(T_NAV_pGetWaypoint(locked)->u8Status, WAYPOINT_STATUS_FREE) << "used by no route any more";
  EXPECT_EQ(T_NAV_pGetWaypoint(other)->u8Status, WAYPOINT_STATUS_SAVED) << "the locked route still uses it";
  vExpectConsistent("after the copies");
}

TEST_F(NavRoutes, LockDeleteAndTheLinkBoxsSlots) {
  const U16 w = u16Waypoint("W");
  ROUTE r = sRoute("R", {w});
  const U16 n = T_NAV_nAddRoute(&r);
  T_NAV_vLockRoute(n, FALSE);
  EXPECT_TRUE(T_NAV_pGetRoute(n)->bRtNotShared);
  EXPECT_EQ(T_NAV_TWR_sGetRouteCounts().nLocked, 1);
  EXPECT_EQ(T_NAV_pGetOldRoute(n)->bRtNotShared, 1u);
  const U16 u16Hash = s_RouteHashTable[n];
  EXPECT_EQ(u16Hash, T_NAV_TWR_u16HashRoute(&r)) << "the flags stay out of the hash";

  // The navigated route (its origin first) ends when it is deleted.
  ROUTE current = sRoute("R", {0x0999, w});
  NAVDB_vSetCurrentRoute(&current);
  test_settings::Publish(KEY_INIP, 1, D_UNSIGNED32);
  EXPECT_TRUE(T_NAV_bDeleteRoute(n, FALSE));
  U32 u32Navigating = 1;
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_INIP, &u32Navigating));
  EXPECT_EQ(u32Navigating, 0u) << "navigation ended";
  EXPECT_FALSE(bFile(n));
  EXPECT_FALSE(T_NAV_bDeleteRoute(n, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteRoute(50, FALSE));

  // The link box's delete keeps the flag bits; its raw slots are big-endian.
  ROUTE s = sRoute("S", {w});
  const U16 m = T_NAV_nAddRoute(&s);
  T_NAV_pGetRoute(m)->bHide = 1;
  T_NAV_vRouteDelete(m, TRUE);
  EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(m)));
  EXPECT_EQ(T_NAV_pGetRoute(m)->bHide, 1u);
  U8 au8[NAV_ROUTE_BYTES];
  T_NAV_TWR_vEncodeRoute(&s, au8);
  T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_ROUTE, au8);
  T_NAV_vSaveRouteSlot(5, au8);
  EXPECT_EQ(std::memcmp(T_NAV_pGetRoute(5), &s, sizeof s), 0);
  EXPECT_TRUE(bFile(5));
  T_NAV_vDeleteRouteSlot(5);
  EXPECT_FALSE(bFile(5));
  EXPECT_EQ(s_RouteHashTable[5], 0);
  T_NAV_TWR_vHashRoutes();
  vExpectConsistent("after locks and deletes");
}

TEST_F(NavRoutes, CurrentRouteCheck) {
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  WAYPOINT ta = *T_NAV_pGetWaypoint(a);
  ta.u8Status = WAYPOINT_STATUS_TEMPORARY;
  const U16 tempA = T_NAV_u16WaypointAdd(&ta, FALSE, FALSE);
  ROUTE stored = sRoute("R", {a, b});
  ROUTE current = sRoute("R", {0x0999, tempA, b});
  struct CASE {
    const char* pcWhat;
    bool bCurrent;
    U32 u32Count;
    U16 u16First;
    BOOLEAN bExpected;
  } aCases[] = {
      {"nothing navigated", false, 3, tempA, TRUE},
      {"counts differ", true, 2, tempA, TRUE},
      {"a temporary copy equal to the point", true, 3, tempA, TRUE},
      {"a temporary copy of another point", true, 3, NAV_NO_ID, FALSE},
  };
  for (const CASE& c : aCases) {
    current.nCount = c.u32Count;
    current.anWaypoint[1] = c.u16First;
    if (c.u16First == NAV_NO_ID) {
      WAYPOINT tb = *T_NAV_pGetWaypoint(b);
      tb.u8Status = WAYPOINT_STATUS_TEMPORARY;
      current.anWaypoint[1] = T_NAV_u16WaypointAdd(&tb, FALSE, FALSE);
    }
    NAVDB_vSetCurrentRoute(c.bCurrent ? &current : nullptr);
    EXPECT_EQ(T_NAV_bCheckCurrentRoute(&stored), c.bExpected) << c.pcWhat;
  }
}

}  // namespace
