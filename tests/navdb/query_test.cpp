// Record access, copies, counts, membership, finds, iterators, free-slot
// searches, group-slot primitives and display attributes.
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb_fixture.h"

namespace {

using NavQuery = NavDbTest;

ROUTE sRoute(U32 u32Date, std::initializer_list<U16> ids, BOOLEAN bNotShared = FALSE) {
  ROUTE r{};
  r.u32DateTime = u32Date;
  r.bRtNotShared = bNotShared;
  for (U16 id : ids) r.anWaypoint[r.nCount++] = id;
  T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, ("R" + std::to_string(u32Date)).c_str());
  return r;
}

TEST_F(NavQuery, AccessorsCheckTheirIndexes) {
  EXPECT_EQ(T_NAV_pGetWaypoint(0xFFFF), nullptr);
  EXPECT_EQ(T_NAV_pGetWaypoint(0x1005), T_NAV_TWR_pGetNetworkWaypoint(5, 1));
  EXPECT_NE(T_NAV_pGetWaypoint(0x0BB7), nullptr);
  EXPECT_EQ(T_NAV_pGetWaypoint(0x0BB8), nullptr);  // slot 3000
  EXPECT_EQ(T_NAV_pGetWaypoint(0x0FFF), nullptr);
  EXPECT_EQ(T_NAV_TWR_pGetNetworkWaypoint(0x0FFF, 3), nullptr);
  EXPECT_TRUE(T_NAV_TWR_bIsLocalWaypoint(0x0005));
  EXPECT_FALSE(T_NAV_TWR_bIsLocalWaypoint(0x2005));
  for (U16 n : {50, 51, 0xFFFF}) {
    EXPECT_EQ(T_NAV_pGetRoute(n), nullptr);
    EXPECT_EQ(T_NAV_pGetOldRoute(n), nullptr);
    EXPECT_FALSE(T_NAV_bStoreOldRoute(n));
    EXPECT_EQ(T_NAV_pGetTrackHeader(n), nullptr);
    EXPECT_EQ(T_NAV_pGetWakeline(n), nullptr);
    EXPECT_EQ(T_NAV_pGetWakelineHeader(n), nullptr);
  }
  EXPECT_NE(T_NAV_pGetRoute(49), nullptr);

  // Copies leave the caller's record alone for ids and indexes that name nothing.
  WAYPOINT w = NAVDB_sWaypoint("KEEP", 1, 2);
  T_NAV_vCopyWaypoint(0xFFFF, &w);
  T_NAV_vCopyWaypoint(0x0BB8, &w);
  EXPECT_STREQ(w.sName, "KEEP");
  ROUTE r = sRoute(9, {1});
  T_NAV_vCopyRoute(50, &r);
  EXPECT_EQ(r.u32DateTime, 9u);
  char ac[4] = "abc";
  U16 u16Count = 7;
  U32 u32Date = 7;
  T_NAV_vCopyTrackInfo(50, ac, sizeof ac, &u16Count, &u32Date);
  EXPECT_EQ(u16Count, 7);
  EXPECT_EQ(T_NAV_u8GetWaypointIcon(0xFFFF), 0);

  // Names are cut to the caller's room and terminated.
  *T_NAV_pGetWaypoint(4) = NAVDB_sWaypoint("ELEVENCHARS", 0, 0);
  char acName[5];
  T_NAV_vCopyWaypointName(4, acName, sizeof acName);
  EXPECT_STREQ(acName, "ELEV");
  std::memset(T_NAV_pGetTrackHeader(3)->sName, 'T', 20);  // a full field without terminator
  char acTrack[32];
  T_NAV_vCopyTrackInfo(3, acTrack, sizeof acTrack, &u16Count, &u32Date);
  EXPECT_EQ(std::strlen(acTrack), 20u);
}

TEST_F(NavQuery, StatusCountsAndMarks) {
  WAYPOINT* t = T_NAV_pGetWaypoint(0);
  t[0] = NAVDB_sWaypoint("S", 0, 0);
  t[1] = NAVDB_sWaypoint("L", 0, 0, WAYPOINT_STATUS_MOB, TRUE);
  t[2] = NAVDB_sWaypoint("T", 0, 0, WAYPOINT_STATUS_TEMPORARY);
  t[3].u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  t[4].u8Status = WAYPOINT_STATUS_GROUP_BODY;
  t[5].u8Status = WAYPOINT_STATUS_GROUP_ALLOCATED;
  S16 s = 0, l = 0, a = 0;
  T_NAV_vGetWaypointStatus(&s, &l, &a);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(a, 2994);
  EXPECT_EQ(T_NAV_TWR_nGetGroupTotalCount(), 2);
  EXPECT_EQ(T_NAV_TWR_nGetGroupVisibleCount(), 1);
  *T_NAV_TWR_pGetNetworkWaypoint(7, 2) = NAVDB_sWaypoint("P", 0, 0);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 3);  // statuses 1 and 3 in all tables
  EXPECT_TRUE(T_NAV_bWaypointsExist());

  ROUTE* pr = T_NAV_pGetRoute(0);
  pr[0] = sRoute(1, {0});
  pr[1] = sRoute(2, {0}, TRUE);
  pr[2].bRtNotShared = 1;  // free despite its flag
  EXPECT_EQ(T_NAV_vGetRouteStatus(&s, &l, &a), 1);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(a, 48);
  EXPECT_EQ(T_NAV_TWR_u16GetMaxUsedRoute(), 2);

  EXPECT_FALSE(T_NAV_TWR_bWakelineExist());
  T_NAV_pGetWakeline(4)->tHeader.nCount = 3;
  EXPECT_FALSE(T_NAV_TWR_bWakelineExist());  // no date yet
  T_NAV_pGetWakeline(4)->tHeader.u32DateTime = 5;
  EXPECT_TRUE(T_NAV_TWR_bWakelineExist());
  EXPECT_EQ(T_NAV_TWR_u16GetMaxUsedWakeline(), 5);
  EXPECT_EQ(T_NAV_u16FindAvailableWakeline(), 0);
  for (U32 n = 0; n < NAV_WAKELINES; ++n) T_NAV_pGetWakeline(static_cast<U16>(n))->tHeader.nCount = 1;
  EXPECT_EQ(T_NAV_u16FindAvailableWakeline(), NAV_NO_ID);
}

TEST_F(NavQuery, RoutesUsingAWaypointNewestFirst) {
  struct CASE {
    std::vector<U32> aDates;  // of routes 0, 1, ... all through waypoint 9
    std::vector<U32> aExpected;
  };
  const CASE aCases[] = {
      {{6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 1}},
      {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2}},
      {{3, 3, 1}, {3, 3, 1}},
      {{}, {}},
  };
  for (const CASE& c : aCases) {
    NAVDB_vReset();
    for (size_t i = 0; i < c.aDates.size(); ++i) *T_NAV_pGetRoute(static_cast<U16>(i)) = sRoute(c.aDates[i], {1, 9});
    *T_NAV_pGetRoute(20) = sRoute(100, {1, 2});  // not through it
    ROUTE* pPast = T_NAV_pGetRoute(21);
    *pPast = sRoute(101, {1});
    pPast->anWaypoint[1] = 9;  // past its count: not through it
    S32 an[5];
    const S32 n = T_NAV_vGetRoutesUsingWaypoint(9, an);
    ASSERT_EQ(n, static_cast<S32>(c.aExpected.size()));
    for (S32 i = 0; i < 5; ++i) {
      if (i < n) EXPECT_EQ(T_NAV_pGetRoute(static_cast<U16>(an[i]))->u32DateTime, c.aExpected[i]);
      else EXPECT_EQ(an[i], -1);
    }
  }
  // Equal dates: the lower index holds first place.
  S32 an[5];
  NAVDB_vReset();
  *T_NAV_pGetRoute(3) = sRoute(7, {9});
  *T_NAV_pGetRoute(1) = sRoute(7, {9});
  ASSERT_EQ(T_NAV_vGetRoutesUsingWaypoint(9, an), 2);
  EXPECT_EQ(an[0], 1);
  EXPECT_EQ(an[1], 3);
}

TEST_F(NavQuery, MembershipAndLastRouteStartingAtAWaypoint) {
  *T_NAV_pGetRoute(2) = sRoute(5, {4, 8});
  *T_NAV_pGetRoute(6) = sRoute(5, {4, 9}, TRUE);
  *T_NAV_pGetRoute(7) = sRoute(9, {4});
  T_NAV_pGetRoute(7)->bHide = 1;
  EXPECT_TRUE(T_NAV_TWR_bIsWaypointInSharedRoute(8));
  EXPECT_FALSE(T_NAV_TWR_bIsWaypointInSharedRoute(9));
  EXPECT_TRUE(T_NAV_bWaypointUsedInSavedRoute(9));
  EXPECT_FALSE(T_NAV_bWaypointUsedInSavedRoute(10));
  EXPECT_TRUE(T_NAV_bIsNotSharedLink(T_NAV_TWR_u16MakeRouteId(6)));
  EXPECT_FALSE(T_NAV_bIsNotSharedLink(T_NAV_TWR_u16MakeRouteId(2)));
  EXPECT_FALSE(T_NAV_bIsNotSharedLink(T_NAV_TWR_u16MakeRouteId(50)));
  T_NAV_pGetWaypoint(11)->bWpNotShared = 1;
  EXPECT_TRUE(T_NAV_bIsNotSharedLink(11));
  EXPECT_TRUE(T_NAV_bIsNotSharedLink(0xC000 | 11));
  EXPECT_FALSE(T_NAV_bIsNotSharedLink(0xC000 | 3000));
  // Equal dates: the lower index; hidden routes do not count.
  EXPECT_EQ(T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(4), 2);
  EXPECT_EQ(T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(0xFFFF), -1);
  char ac[20];
  EXPECT_TRUE(T_NAV_TWR_bGetNameOfLastRouteStartingAt(4, ac));
  EXPECT_STREQ(ac, "R5");
  EXPECT_FALSE(T_NAV_TWR_bGetNameOfLastRouteStartingAt(8, ac));

  // A count above the record's points never reads past them; an empty route holds nothing.
  ROUTE r = sRoute(1, {3});
  r.nCount = 0x3FFFFFFF;
  EXPECT_FALSE(T_NAV_bWaypointUsedInRoute(77, &r));
  ROUTE e{};
  EXPECT_FALSE(T_NAV_bWaypointUsedInRoute(0, &e));
}

TEST_F(NavQuery, FindsAndComparisons) {
  WAYPOINT* t = T_NAV_pGetWaypoint(0);
  t[3] = NAVDB_sWaypoint("A", 10, 20);
  *T_NAV_TWR_pGetNetworkWaypoint(1, 2) = NAVDB_sWaypoint("B", 30, 40);
  T_NAV_TWR_vHashWaypoints();
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(10, 20, FALSE), 3);
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(30, 40, FALSE), NAV_NO_ID);
  EXPECT_EQ(T_NAV_TWR_u16FindWaypointHash(T_NAV_TWR_u16HashWaypoint(&t[3])), 3);
  EXPECT_EQ(T_NAV_TWR_u16FindWaypointHash(0x1234), NAV_NO_ID);

  *T_NAV_pGetRoute(4) = sRoute(3, {1, 2, 3});
  ROUTE r = sRoute(99, {1, 2, 3});
  EXPECT_EQ(T_NAV_u16FindRouteByPts(&r), 4);
  r.nCount = 2;
  EXPECT_EQ(T_NAV_u16FindRouteByPts(&r), NAV_NO_ID);
  ROUTE empty{};
  EXPECT_EQ(T_NAV_u16FindRouteByPts(&empty), NAV_NO_ID);  // an empty route matches nothing

  WAYPOINT a = NAVDB_sWaypoint("SAME", 1, 1), b = a;
  b.u8Status = WAYPOINT_STATUS_MOB;
  b.bHide = 1;
  EXPECT_TRUE(T_NAV_bWaypointCompare(&a, &b));
  b.pt.y = 2;
  EXPECT_FALSE(T_NAV_bWaypointCompare(&a, &b));

  ROUTE r1 = sRoute(5, {1, 2}), r2 = r1;
  r2.bHide = 1;
  EXPECT_TRUE(T_NAV_bCompareRoutes(&r1, &r2));
  r2.bRtNotShared = 1;
  EXPECT_FALSE(T_NAV_bCompareRoutes(&r1, &r2));
  ROUTE cur = sRoute(0, {0x0ABC, 1, 2});  // the current route: origin first
  std::memcpy(cur.sName, r1.sName, sizeof cur.sName);
  EXPECT_TRUE(T_NAV_bCompareRoutes1(&cur, &r1));

  // A route's last point equal in content to a waypoint; an empty route never is.
  t[8] = NAVDB_sWaypoint("A", 10, 20);
  *T_NAV_pGetRoute(5) = sRoute(3, {1, 3});
  EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetRoute(T_NAV_TWR_u16MakeRouteId(5), 8));
  *T_NAV_pGetRoute(5) = sRoute(3, {});
  EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetRoute(T_NAV_TWR_u16MakeRouteId(5), 8));

  WAKELINE* k = T_NAV_pGetWakeline(2);
  k->tHeader.nCount = 2;
  k->tHeader.u64UID = 0x1234;
  k->aTrackPoints[0] = POINT{1, 2};
  k->aTrackPoints[1] = POINT{3, 4};
  EXPECT_EQ(T_NAV_u16FindWakelineByUid(0x1234), 2);
  EXPECT_EQ(T_NAV_u16FindWakelineByUid(0x1235), NAV_NO_ID);
}

TEST_F(NavQuery, IteratorsVisitEverySlotBelowTheMarks) {
  *T_NAV_pGetWaypoint(0) = NAVDB_sWaypoint("A", 0, 0);
  *T_NAV_pGetWaypoint(2) = NAVDB_sWaypoint("B", 0, 0);
  T_NAV_TWR_vHashWaypoints();  // own mark 3
  const WAYPOINT c = NAVDB_sWaypoint("C", 0, 0);
  ASSERT_EQ(T_NAV_TWR_nAddNetworkWaypoint(1, &c, 2), 0x2001);
  std::vector<S32> aIds;
  S32 n = 0xFFFF;
  WAYPOINT* p = nullptr;
  while (T_NAV_bScanWaypoints(&n, &p, FALSE)) aIds.push_back(n);
  EXPECT_EQ(aIds, (std::vector<S32>{0, 1, 2, 0x2000, 0x2001}));
  aIds.clear();
  n = 0xFFFF;
  while (T_NAV_bScanWaypoints(&n, &p, TRUE)) aIds.push_back(n);
  EXPECT_EQ(aIds, (std::vector<S32>{0x2000, 0x2001}));
  S32 nRoutes = 0, r = -1;
  ROUTE* pr = nullptr;
  while (T_NAV_bScanRoutes(&r, &pr)) ++nRoutes;
  EXPECT_EQ(nRoutes, 50);
}

TEST_F(NavQuery, FreeRouteSearchKeepsTheSeparator) {
  // The route marks as the route store leaves them: separator 25.
  for (U16 n = 0; n < 25; ++n) *T_NAV_pGetRoute(n) = sRoute(1, {0});
  *T_NAV_pGetRoute(49) = sRoute(1, {0}, TRUE);
  s_nMaxShareRouteIndex = 24;
  s_nMinLockRouteIndex = 49;
  s_nSeperateRouteIndex = 25;
  EXPECT_EQ(T_NAV_u16FindAvailableRoute(FALSE), NAV_NO_ID);
  for (U16 n = 48; n > 25; --n) {
    const U16 u16 = T_NAV_u16FindAvailableRoute(TRUE);
    ASSERT_EQ(u16, n);
    *T_NAV_pGetRoute(u16) = sRoute(1, {0}, TRUE);
    EXPECT_EQ(T_NAV_s16GetMinLockRouteIndex(), n);
  }
  EXPECT_EQ(T_NAV_u16FindAvailableRoute(TRUE), NAV_NO_ID);  // never the separator
  // A cleared slot that keeps its flag bits is free.
  *T_NAV_pGetRoute(3) = ROUTE{};
  T_NAV_pGetRoute(3)->bRtNotShared = 1;
  EXPECT_EQ(T_NAV_u16FindAvailableRoute(FALSE), 3);
  // With the separator disabled the whole table is searched and the marks stay.
  (void)T_NAV_TWR_bDisableShareLockSeperator(TRUE);
  *T_NAV_pGetRoute(3) = sRoute(1, {0});
  EXPECT_EQ(T_NAV_u16FindAvailableRoute(FALSE), 25);
  EXPECT_EQ(T_NAV_s16GetMaxShareRouteIndex(), 24);
  (void)T_NAV_TWR_bDisableShareLockSeperator(FALSE);
}

TEST_F(NavQuery, RoomForWaypointFollowsTheAllocator) {
  T_NAV_TWR_vStatisticWaypointStore(TRUE);  // empty table: separator 1499
  const S32 s = T_NAV_TWR_sGetWaypointCounts().nSeparator;
  EXPECT_TRUE(T_NAV_vRoomForWptOrGroup(FALSE));
  EXPECT_TRUE(T_NAV_vRoomForWptOrGroup(TRUE));
  // Fill the shared part up to separator - 6: the search reaches its limit.
  for (S32 i = 0; i <= s - 6; ++i) T_NAV_pGetWaypoint(static_cast<U16>(i))->u8Status = WAYPOINT_STATUS_TEMPORARY;
  EXPECT_FALSE(T_NAV_vRoomForWptOrGroup(FALSE));
  WAYPOINT x = NAVDB_sWaypoint("X", 1, 1);
  EXPECT_EQ(T_NAV_u16WaypointAdd(&x, FALSE, FALSE), NAV_NO_ID);  // the allocator refuses too
  for (S32 i = s + 6; i <= 2998; ++i) T_NAV_pGetWaypoint(static_cast<U16>(i))->u8Status = WAYPOINT_STATUS_TEMPORARY;
  EXPECT_FALSE(T_NAV_vRoomForWptOrGroup(TRUE));
  // With the separator disabled, slots 0 and 2999 stay out of the search.
  NAVDB_vReset();
  EXPECT_TRUE(T_NAV_TWR_bDisableShareLockSeperator(TRUE));
  for (S32 i = 1; i <= 2998; ++i) T_NAV_pGetWaypoint(static_cast<U16>(i))->u8Status = WAYPOINT_STATUS_TEMPORARY;
  EXPECT_FALSE(T_NAV_vRoomForWptOrGroup(FALSE));
  EXPECT_FALSE(T_NAV_vRoomForWptOrGroup(TRUE));
  (void)T_NAV_TWR_bDisableShareLockSeperator(FALSE);
}

TEST_F(NavQuery, GroupSlotPrimitives) {
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  GROUP_HEADER h{};
  h.u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  h.u16ParentIndex = 0xFFFF;
  T_NAV_TWR_vCopyName(h.sName, sizeof h.sName, "GROUP");
  EXPECT_TRUE(T_NAV_bSetGroupSlot(0xC000 | 5, &h));
  EXPECT_EQ(T_NAV_pGetGroupSlot(0xC000 | 5)->u16ParentIndex, 0xFFFF);
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, 5)));
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32GroupChanges, 1u);  // below the separator: shared
  EXPECT_TRUE(T_NAV_bSetGroupSlot(0xCFFF, &h));
  EXPECT_NE(T_NAV_pGetGroupSlot(0xCFFF), nullptr);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32GroupChanges, 1u);

  EXPECT_FALSE(T_NAV_bSetGroupSlot(0xC000 | 3000, &h));
  char acNote[64] = "";
  U32 u32Countdown = 0;
  EXPECT_TRUE(T_NAV_GROUP_bGetNote(acNote, sizeof acNote, &u32Countdown));
  EXPECT_STREQ(acNote, "Set Group Slot ERR: SLOT INDEX INVALID !!!");
  EXPECT_EQ(u32Countdown, 2u);
  GROUP_BODY b{};
  b.u8Status = WAYPOINT_STATUS_GROUP_BODY;
  b.u16NextIndex = 0xC000 | 6;
  EXPECT_FALSE(T_NAV_bSetGroupSlot(0xC000 | 6, reinterpret_cast<GROUP_HEADER*>(&b)));
  EXPECT_TRUE(T_NAV_GROUP_bGetNote(acNote, sizeof acNote, nullptr));
  EXPECT_STREQ(acNote, "Set Group Slot ERR: SLOT LINK ITSELF !!!");
  (void)T_NAV_GROUP_vExitAlarmMessage();
  EXPECT_EQ(T_NAV_pGetGroupSlot(0xC000 | 6), nullptr);
  WAYPOINT w = NAVDB_sWaypoint("W", 0, 0);
  EXPECT_FALSE(T_NAV_bSetGroupSlot(0xC000 | 7, reinterpret_cast<GROUP_HEADER*>(&w)));  // not a group record
  EXPECT_FALSE(T_NAV_GROUP_bGetNote(nullptr, 0, nullptr)) << "a record of another kind is refused without a note";

  *T_NAV_pGetWaypoint(9) = w;
  {
    const NAV_DATA_LOCK lock;
    T_NAV_vFreeGroupSlot(0xC000 | 9);  // a waypoint: left alone
    T_NAV_vFreeGroupSlot(0xC000 | 5);
  }
  EXPECT_EQ(T_NAV_pGetWaypoint(9)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_EQ(T_NAV_pGetGroupSlot(0xC000 | 5), nullptr);
  EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, 5)));
}

TEST_F(NavQuery, TrackAndWakelineDisplayAttributes) {
  EXPECT_EQ(T_NAV_nGetTrackColor(9), 16u);
  EXPECT_EQ(T_NAV_nGetTrackStyle(9), 4u);
  EXPECT_TRUE(T_NAV_bSetTrackColor(9, 5));
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_SNC2, &u32, &bValid));
  EXPECT_EQ(u32, 0x50u);
  EXPECT_EQ(T_NAV_nGetTrackColor(8), 0u);
  EXPECT_EQ(T_NAV_nGetTrackColor(9), 5u);
  EXPECT_TRUE(T_NAV_bSetTrackStyle(49, 0x13));  // only the low four bits
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_SNS7, &u32, &bValid));
  EXPECT_EQ(u32, 0x30u);

  for (U16 n = 0; n < 32; ++n) EXPECT_TRUE(T_NAV_bGetTrackVisibility(n));
  T_NAV_vSetTrackVisibility(3, FALSE);
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_SNTV, &u32, &bValid));
  EXPECT_EQ(u32, ~(1u << 3));
  T_NAV_vSetTrackVisibility(40, FALSE);
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(40));
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(41));
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(50));

  EXPECT_TRUE(T_NAV_bSetWakelineStyle(3, 7));
  EXPECT_EQ(T_NAV_pGetWakeline(3)->tHeader.u32Style, 1u);
  T_NAV_pGetWakeline(3)->tHeader.u32Style = 9;
  EXPECT_EQ(T_NAV_nGetWakelineStyle(3), 0u);
  EXPECT_EQ(T_NAV_nGetWakelineStyle(50), 0u);
  T_NAV_vSetWakelineVisibility(3, TRUE);
  EXPECT_TRUE(T_NAV_bGetWakelineVisibility(3));
  EXPECT_FALSE(T_NAV_bGetWakelineVisibility(50));
  T_NAV_vRenameWakeline(3, "A_VERY_LONG_NAME");
  EXPECT_STREQ(T_NAV_pGetWakeline(3)->tHeader.sName, "A_VERY_LONG");

  static WAKELINE k{};
  k.tHeader.nCount = 3;
  k.aTrackPoints[0] = POINT{5, -1};
  k.aTrackPoints[1] = POINT{-7, 9};
  k.aTrackPoints[2] = POINT{2, 3};
  k.aTrackPoints[3] = POINT{100, 100};  // past the count
  T_NAV_PIVORA_vCalculateLLURPoints(&k);
  EXPECT_EQ(k.tHeader.ptLowerLeft.x, -7);
  EXPECT_EQ(k.tHeader.ptLowerLeft.y, -1);
  EXPECT_EQ(k.tHeader.ptUpperRight.x, 5);
  EXPECT_EQ(k.tHeader.ptUpperRight.y, 9);
  k.tHeader.nCount = 0;
  T_NAV_PIVORA_vCalculateLLURPoints(&k);
  EXPECT_EQ(k.tHeader.ptUpperRight.x, 0);
}

TEST_F(NavQuery, WaypointCounterCancel) {
  T_NAV_vCancelWaypointCounterIncrease();
  S32 s = -1;
  BOOLEAN bValid = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetchS32(KEY_SWID, &s, &bValid));
  EXPECT_EQ(s, 0);
  test_settings::PublishS(KEY_SWID, 12, D_SIGNED32);
  T_NAV_vCancelWaypointCounterIncrease();
  ASSERT_TRUE(H_DATABASE_bFetchS32(KEY_SWID, &s, &bValid));
  EXPECT_EQ(s, 11);
}

}  // namespace
