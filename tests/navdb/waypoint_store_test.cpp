// The waypoint store: the partitioned own table, add, save, move, lock and
// delete, group slots, re-partition with route renumbering, the default-name
// counter and peer tables; and two tasks changing the store at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_ui.h"
#include "navdb/t_nav_twr_int.h"
#include "generated/g_mailboxes.h"
#include "nav/t_nav_phrases.h"
#include "navdb_fixture.h"
#include "runtime/h_memory.h"
#include "ui/u_menu.h"

namespace {

class NavStore : public NavDbTest {
 protected:
  void SetUp() override {
    NavDbTest::SetUp();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);  // the start-up partition of an empty table
  }

  static U16 u16Add(const char* pcName, S32 x, U8 u8Status = WAYPOINT_STATUS_SAVED, BOOLEAN bNotShared = FALSE) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, x, 0, u8Status, bNotShared);
    return T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  }

  // The own table's bookkeeping equals a recount and the hash table the
  // records; with bScans the duplicate and declutter tables equal a rebuild
  // (saves and locks leave them to the caller), with bParts every shared item
  // lies at or below the shared mark and every not-shared one at or above
  // the other (a lock in place may leave it below).
  static void vExpectConsistent(const char* pcWhat, bool bScans = true, bool bParts = true) {
    const NAV_WAYPOINT_COUNTS before = T_NAV_TWR_sGetWaypointCounts();
    // The find by hash gives the lowest slot with that hash below the mark.
    for (S32 s = 0; s < before.nMaxUsed; ++s) {
      const U16 h = s_WaypointHashTable[s];
      const U16 u16First = static_cast<U16>(std::find(s_WaypointHashTable, s_WaypointHashTable + s, h) - s_WaypointHashTable);
      ASSERT_EQ(T_NAV_TWR_u16FindWaypointHash(h), u16First) << pcWhat << ", slot " << s;
    }
    const std::vector<U16> aHashes(s_WaypointHashTable, s_WaypointHashTable + NAV_WAYPOINT_SLOTS);
    const std::vector<BOOLEAN> aDup(s_bWaypointDuplicateTable, s_bWaypointDuplicateTable + NAV_WAYPOINT_IDS);
    const std::vector<S32> aMain(s_bDeclutterWaypoints, s_bDeclutterWaypoints + NAV_WAYPOINT_IDS);
    T_NAV_TWR_vHashWaypoints();
    T_NAV_TWR_vInitialScan();
    const NAV_WAYPOINT_COUNTS after = T_NAV_TWR_sGetWaypointCounts();
    EXPECT_EQ(before.nUsed, after.nUsed) << pcWhat;
    EXPECT_EQ(before.nShared, after.nShared) << pcWhat;
    EXPECT_EQ(before.nLocked, after.nLocked) << pcWhat;
    EXPECT_EQ(before.nMaxUsed, after.nMaxUsed) << pcWhat;
    EXPECT_TRUE(std::equal(aHashes.begin(), aHashes.end(), s_WaypointHashTable)) << pcWhat;
    if (bScans) {
      EXPECT_TRUE(std::equal(aDup.begin(), aDup.end(), s_bWaypointDuplicateTable)) << pcWhat;
      EXPECT_TRUE(std::equal(aMain.begin(), aMain.end(), s_bDeclutterWaypoints)) << pcWhat;
    }
    if (!bParts) return;
    for (S32 s = 0; s < static_cast<S32>(NAV_WAYPOINT_SLOTS); ++s) {
      const WAYPOINT& w = s_Waypoint[0][s];
      if (!T_NAV_TWR_bIsWaypointStatus(w.u8Status) || w.u8Status == WAYPOINT_STATUS_TEMPORARY) continue;
      if (w.bWpNotShared) EXPECT_GE(s, s_nMinLockWaypointIndex) << pcWhat;
      else EXPECT_LE(s, s_nMaxShareWaypointIndex) << pcWhat;
    }
  }

  static bool bFile(U32 s) { return std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, s)); }
};

TEST_F(NavStore, AddFillsNameAndDateAndReachesFlashPeersAndLinkBox) {
  test_settings::PublishS(KEY_SWID, 41, D_SIGNED32);
  WAYPOINT w = NAVDB_sWaypoint("", 100, 200);
  w.u32DateTime = 0;
  const U16 u16 = T_NAV_nAddWaypoint(&w, FALSE);
  ASSERT_EQ(u16, 0);
  const WAYPOINT* p = T_NAV_pGetWaypoint(u16);
  EXPECT_STREQ(p->sName, "WP042");
  EXPECT_EQ(p->u32DateTime, 1700000000u);
  EXPECT_TRUE(bFile(0));
  EXPECT_EQ(NAVDB_sPeerCalls().u32Adds, 1u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Adds, 1u);
  EXPECT_STREQ(T_GATEWAY_NAV_sStandInCalls().sLast.sName, "WP042");
  EXPECT_EQ(T_NAV_TWR_pu16GetWaypointsHash()[0], T_NAV_TWR_u16HashWaypoint(p));

  // Imports keep an empty name; temporaries never reach flash.
  WAYPOINT imp = NAVDB_sWaypoint("", 1, 1);
  const U16 u16Imp = T_NAV_u16WaypointAdd(&imp, TRUE, FALSE);
  EXPECT_STREQ(T_NAV_pGetWaypoint(u16Imp)->sName, "");
  const U16 u16Tmp = u16Add("TMP", 5, WAYPOINT_STATUS_TEMPORARY);
  ASSERT_NE(u16Tmp, NAV_NO_ID);
  EXPECT_FALSE(bFile(u16Tmp));
  WAYPOINT bad = NAVDB_sWaypoint("BAD", 1, 1, WAYPOINT_STATUS_GROUP_HEADER);
  EXPECT_EQ(T_NAV_u16WaypointAdd(&bad, FALSE, FALSE), NAV_NO_ID);

  // Not-shared ones come from the top, below slot 2999.
  EXPECT_EQ(u16Add("LOCKED", 7, WAYPOINT_STATUS_SAVED, TRUE), 2998);
  vExpectConsistent("after adds");
}

TEST_F(NavStore, SeparatorAt1500KeepsItsReserveForManOverboard) {
  for (U32 s = 0; s <= 1494; ++s) s_Waypoint[0][s] = NAVDB_sWaypoint("S", static_cast<S32>(s), 0);
  for (U32 s = 1506; s <= 2998; ++s) s_Waypoint[0][s] = NAVDB_sWaypoint("L", static_cast<S32>(s), 0, 1, TRUE);
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vInitialScan();
  ASSERT_EQ(T_NAV_TWR_sGetWaypointCounts().nSeparator, 1500);
  EXPECT_EQ(u16Add("NO", 1), NAV_NO_ID);
  EXPECT_EQ(u16Add("NO", 1, WAYPOINT_STATUS_SAVED, TRUE), NAV_NO_ID);
  EXPECT_FALSE(T_NAV_vRoomForWptOrGroup(FALSE));
  for (U16 s = 1495; s <= 1499; ++s) EXPECT_EQ(u16Add("MOB", s, WAYPOINT_STATUS_MOB), s);
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nSeparator, (1506 + 1499) / 2);
  vExpectConsistent("reserve used");
}

TEST_F(NavStore, NoRoomInTheLinkBoxStoresNotSharedAndRepartitionsLater) {
  T_GATEWAY_NAV_vStandInSetEmptyWaypoints(0);
  const U16 u16 = u16Add("FULL", 1);
  ASSERT_EQ(u16, 0);  // found in the shared part, stored not-shared
  EXPECT_EQ(T_NAV_pGetWaypoint(u16)->bWpNotShared, 1);
  EXPECT_EQ(T_NAV_s16GetMinLockWaypointIndex(), 0);
  const NAV_WAYPOINT_COUNTS c = T_NAV_TWR_sGetWaypointCounts();
  EXPECT_EQ(c.nLocked, 1);
  EXPECT_EQ(c.nShared, 0);
  // The next add meets the reserve and re-partitions: the not-shared one
  // moves to the top and the add goes through.
  T_GATEWAY_NAV_vStandInSetEmptyWaypoints(100);
  EXPECT_EQ(u16Add("NEXT", 2), 0);
  EXPECT_EQ(T_NAV_pGetWaypoint(2998)->pt.x, 1);
  EXPECT_STREQ(T_NAV_pGetWaypoint(2998)->sName, "FULL");
  EXPECT_TRUE(bFile(2998));
  vExpectConsistent("after re-partition");
}

TEST_F(NavStore, RepartitionRenumbersRoutesAndGroups) {
  // Shared waypoints 0..9, not-shared ones at 12..14: closer than 9 slots.
  for (U32 s = 0; s < 10; ++s) s_Waypoint[0][s] = NAVDB_sWaypoint("S", static_cast<S32>(s), 0);
  for (U32 s = 12; s < 15; ++s) s_Waypoint[0][s] = NAVDB_sWaypoint("L", static_cast<S32>(s), 0, 1, TRUE);
  ROUTE& r = s_Route[3];
  r.u32DateTime = 5;
  r.nCount = 4;
  r.anWaypoint[0] = 12, r.anWaypoint[1] = 3, r.anWaypoint[2] = 14, r.anWaypoint[3] = 12;
  auto* pBody = reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][20]);
  pBody->u8Status = WAYPOINT_STATUS_GROUP_BODY;
  pBody->bWpNotShared = 1;
  pBody->u16NextIndex = NAV_NO_ID;
  std::fill(std::begin(pBody->u16Item), std::end(pBody->u16Item), NAV_NO_ID);
  pBody->u16Item[0] = 13;
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  // The group body (not-shared, slot 20) stays; waypoints 12, 13, 14 move to the top.
  EXPECT_EQ(s_Waypoint[0][12].u8Status, WAYPOINT_STATUS_FREE);
  EXPECT_EQ(r.anWaypoint[0], 2998);
  EXPECT_EQ(r.anWaypoint[1], 3);
  EXPECT_EQ(r.anWaypoint[2], 2996);
  EXPECT_EQ(r.anWaypoint[3], 2998);
  EXPECT_EQ(pBody->u16Item[0], 2997);
  EXPECT_EQ(T_NAV_pGetWaypoint(2997)->pt.x, 13);
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_ROUTES, 3)));
  EXPECT_FALSE(bFile(12));
  vExpectConsistent("after moves");
}

TEST_F(NavStore, SavingOverSlots) {
  const U16 u16 = u16Add("TMP", 1, WAYPOINT_STATUS_TEMPORARY);
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nShared, 0);
  WAYPOINT w = *T_NAV_pGetWaypoint(u16);
  T_NAV_vSaveWaypoint(u16, &w, FALSE, FALSE);
  EXPECT_EQ(T_NAV_pGetWaypoint(u16)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nShared, 1);
  EXPECT_TRUE(bFile(u16));
  EXPECT_EQ(NAVDB_sPeerCalls().u32Edits, 1u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32StorageUpdates, 1u);

  // Into a free slot without room in the link box: not shared, in the caller's record too.
  T_GATEWAY_NAV_vStandInSetEmptyWaypoints(0);
  WAYPOINT n = NAVDB_sWaypoint("NEW", 9, 9);
  T_NAV_vSaveWaypoint(40, &n, FALSE, FALSE);
  EXPECT_EQ(n.bWpNotShared, 1);
  EXPECT_EQ(T_NAV_pGetWaypoint(40)->bWpNotShared, 1);
  // From the link box no room is needed.
  WAYPOINT g = NAVDB_sWaypoint("GW", 9, 9);
  T_NAV_vSaveWaypoint(41, &g, FALSE, TRUE);
  EXPECT_EQ(T_NAV_pGetWaypoint(41)->bWpNotShared, 0);
  T_NAV_vSaveWaypoint(0x1005, &g, FALSE, TRUE);  // peer ids are ignored
  T_NAV_vSaveWaypoint(3000, &g, FALSE, TRUE);
  EXPECT_EQ(T_NAV_TWR_pGetNetworkWaypoint(5, 1)->u8Status, 0);
  vExpectConsistent("after saves", false, false);
}

TEST_F(NavStore, LockPermanentShareAndDelete) {
  const U16 a = u16Add("A", 1), t = u16Add("T", 2, WAYPOINT_STATUS_TEMPORARY);
  T_NAV_vLockWaypoint(a, TRUE);
  EXPECT_EQ(T_NAV_pGetWaypoint(a)->bWpNotShared, 1);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32StorageUpdates, 1u);
  T_NAV_vLockWaypoint(a, TRUE);  // already not shared: nothing
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32StorageUpdates, 1u);
  T_NAV_vMakeWaypointPermanent(t);
  EXPECT_EQ(T_NAV_pGetWaypoint(t)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_TRUE(bFile(t));
  vExpectConsistent("after lock", true, false);

  ROUTE r{};
  r.nCount = 2;
  r.u32DateTime = 1;
  r.anWaypoint[0] = a, r.anWaypoint[1] = t;
  T_NAV_vShareAllRouteWaypoints(&r);
  EXPECT_EQ(T_NAV_pGetWaypoint(a)->bWpNotShared, 0);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Edits, 1u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32LastEditId, a);
  vExpectConsistent("after share", true, false);

  test_settings::Publish(KEY_ICWP, a, D_UNSIGNED32);
  test_settings::Publish(KEY_ITWP, a, D_UNSIGNED32);
  test_settings::Publish(KEY_IGWP, 77, D_UNSIGNED32);
  test_settings::Publish(KEY_CLWC, a, D_UNSIGNED32);
  // The menu requests of the deletion's follow-up go to a mailbox of the test.
  test_settings::Publish(KEY_TMNU, M_MENU, D_UNSIGNED32);
  EXPECT_TRUE(T_NAV_bDeleteWaypoint(a, FALSE));
  EXPECT_FALSE(bFile(a));
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Deletes, 1u);
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_ICWP, &u32) && u32 == NAV_NO_ID) << "the cursor leaves it";
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_ITWP, &u32) && u32 == NAV_NO_ID) << "its target goes";
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_IGWP, &u32) && u32 == 77u) << "another waypoint's grid stays";
  size_t nLastWaypointItems = 0;
  while (void* pv = L_MBOX_Receive(M_MENU)) {
    const auto* m = static_cast<GENERIC_MESSAGE*>(pv);
    if (m->Cmd == CMD_ID_UNREGISTER_MENU_ITEM && static_cast<const MSG_REMOVE_MENU*>(pv)->pMenuName == &NAV_TEXT::Waypoint_MRC) {
      ++nLastWaypointItems;
    }
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
  }
  EXPECT_EQ(nLastWaypointItems, 14u) << "the last created waypoint's item leaves the 14 panes";
  EXPECT_FALSE(T_NAV_bDeleteWaypoint(a, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteWaypoint(0xFFFF, FALSE));
  vExpectConsistent("after delete", true, false);

  T_NAV_vRemoveWaypoint(t, TRUE);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Deletes, 1u);  // nothing goes back to the link box
  EXPECT_FALSE(bFile(t));
  vExpectConsistent("after remove", true, false);

  const U16 x = u16Add("X", 3, WAYPOINT_STATUS_TEMPORARY);
  EXPECT_FALSE(T_NAV_bDeleteTemporaryWaypoint(t));
  EXPECT_TRUE(T_NAV_bDeleteTemporaryWaypoint(x));
  EXPECT_EQ(T_NAV_pGetWaypoint(x)->u8Status, 0);
  const U16 y = u16Add("Y", 3, WAYPOINT_STATUS_TEMPORARY);
  EXPECT_TRUE(T_NAV_bClearTemporaryWaypoint(y));
  vExpectConsistent("after temporaries", true, false);
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nUsed, 0);
}

TEST_F(NavStore, GroupSlotsAndTheDisabledSeparator) {
  NAV_DATA_LOCK* pLock = new NAV_DATA_LOCK;
  EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), 0xC000 | 2999);
  EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), 0xC000 | 2998);
  EXPECT_EQ(T_NAV_nAllocGroupSlot(FALSE), 0xC000 | 0);
  delete pLock;
  EXPECT_EQ(s_Waypoint[0][2999].u8Status, WAYPOINT_STATUS_GROUP_ALLOCATED);
  EXPECT_TRUE(T_NAV_bThereIsMoreRoomForGroup(TRUE));
  EXPECT_TRUE(T_NAV_bThereIsMoreRoomForWP(FALSE));
  // Waypoints never take slot 2999, even when it is free.
  NAVDB_vReset();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  EXPECT_EQ(u16Add("L", 1, WAYPOINT_STATUS_SAVED, TRUE), 2998);

  // With the separator disabled slots 0 and 2999 are never handed out.
  NAVDB_vReset();
  (void)T_NAV_TWR_bDisableShareLockSeperator(TRUE);
  EXPECT_EQ(u16Add("S", 1), 1);
  EXPECT_EQ(u16Add("L", 1, WAYPOINT_STATUS_SAVED, TRUE), 2998);
  {
    const NAV_DATA_LOCK lock;
    EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), 0xC000 | 2997);
    EXPECT_EQ(T_NAV_nAllocGroupSlot(FALSE), 0xC000 | 2);
  }
  (void)T_NAV_TWR_bDisableShareLockSeperator(FALSE);
}

TEST_F(NavStore, RawSlotsOfTheLinkBox) {
  U8 au8[28] = {};
  au8[0] = 0x01;                             // saved, shared
  au8[1] = 7;                                // icon
  au8[2] = 0x12, au8[3] = 0x34;              // depth, big-endian
  au8[8] = 0x00, au8[9] = 0x00, au8[10] = 0x01, au8[11] = 0x00;  // x = 256
  std::memcpy(&au8[16], "LB", 2);
  T_NAV_vSaveGpWpSlot(9, au8);
  EXPECT_EQ(T_NAV_pGetWaypoint(9)->u16Depth, 0x1234);
  EXPECT_EQ(T_NAV_pGetWaypoint(9)->pt.x, 256);
  EXPECT_EQ(T_NAV_TWR_pu16GetWaypointsHash()[9], T_NAV_TWR_u16HashWaypoint(T_NAV_pGetWaypoint(9)));
  EXPECT_TRUE(bFile(9));
  T_NAV_vSaveGpWpSlot(3000, au8);  // out of the table: nothing
  T_NAV_vDeleteGpWpSlot(3000);
  ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  pCurrent->nCount = 3;
  pCurrent->anWaypoint[0] = 4, pCurrent->anWaypoint[1] = 9, pCurrent->anWaypoint[2] = 5;
  T_NAV_vDeleteGpWpSlot(9);
  EXPECT_EQ(T_NAV_pGetWaypoint(9)->u8Status, 0);
  EXPECT_FALSE(bFile(9));
  EXPECT_EQ(pCurrent->nCount, 2u) << "the navigated route lost the waypoint";
  EXPECT_EQ(pCurrent->anWaypoint[1], 5);
}

TEST_F(NavStore, WaypointCounterFromNames) {
  struct CASE {
    const char* pcName;
    S32 s32Before;
    S32 s32After;
  };
  const CASE aCases[] = {
      {"WP0123", 5, 123}, {"WP0123", 500, 500}, {"WP12345", 0, 1}, {"AB12", 0, 1},
      {"WP12A", 7, 7},    {"AB", 3, 3},         {"", 3, 3},        {"WP99999999", 0, 1},
  };
  for (const CASE& c : aCases) {
    NAVDB_vReset();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    test_settings::PublishS(KEY_SWID, c.s32Before, D_SIGNED32);
    WAYPOINT w = NAVDB_sWaypoint(c.pcName, 0, 0);
    const U16 u16 = T_NAV_u16WaypointAdd(&w, TRUE, FALSE);
    test_settings::PublishS(KEY_SWID, c.s32Before, D_SIGNED32);
    T_NAV_vUpdateWaypointCounter(u16);
    S32 s32 = -1;
    BOOLEAN bValid = FALSE;
    (void)H_DATABASE_bFetchS32(KEY_SWID, &s32, &bValid);
    EXPECT_EQ(s32, c.s32After) << c.pcName;
  }
  NAVDB_vReset();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  WAYPOINT a = NAVDB_sWaypoint("WP0077", 0, 0), b = NAVDB_sWaypoint("WP0012", 0, 0, WAYPOINT_STATUS_TEMPORARY);
  (void)T_NAV_u16WaypointAdd(&a, TRUE, FALSE);
  (void)T_NAV_u16WaypointAdd(&b, TRUE, FALSE);
  test_settings::PublishS(KEY_SWID, 3, D_SIGNED32);
  EXPECT_EQ(T_NAV_s32GetMaxWayPointCounter(), 77);
}

TEST_F(NavStore, PeerTables) {
  const S32 nOwnMark = T_NAV_TWR_nGetMaxUsedWaypointIndex(0);
  const WAYPOINT w = NAVDB_sWaypoint("P", 5, 5);
  EXPECT_EQ(T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &w, 2), 0x2000);
  EXPECT_EQ(T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &w, 2), 0x2001);
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(0x2001));
  EXPECT_EQ(T_NAV_TWR_nAddNetworkWaypoint(7, &w, 0), NAV_NO_ID);
  EXPECT_EQ(T_NAV_TWR_nAddNetworkWaypoint(7, &w, 4), NAV_NO_ID);
  EXPECT_EQ(T_NAV_TWR_nAddNetworkWaypoint(3000, &w, 1), NAV_NO_ID);
  EXPECT_EQ(T_NAV_TWR_nGetMaxUsedWaypointIndex(2), 2);
  EXPECT_TRUE(T_NAV_TWR_bDeleteNetworkWaypoint(1, 2));
  EXPECT_FALSE(T_NAV_TWR_bDeleteNetworkWaypoint(1, 2));
  EXPECT_FALSE(T_NAV_TWR_bDeleteNetworkWaypoint(3000, 2));
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(0x2001));
  EXPECT_EQ(T_NAV_TWR_nGetMaxUsedWaypointIndex(0), nOwnMark);  // the own mark is not touched
}

// Two tasks add, move and delete at once; afterwards the bookkeeping equals a
// full recount.
TEST_F(NavStore, TwoTasksChangeTheStoreAtOnce) {
  std::mutex m;
  std::condition_variable cv;
  int nDone = 0;
  std::atomic<U32> u32Ops{0};
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto body = [&](U32 u32Seed) {
    std::mt19937 rng(u32Seed);
    U32 u32Name = 0;
    while (std::chrono::steady_clock::now() < tEnd) {
      const U32 u32Kind = rng() % 10;
      if (u32Kind < 5) {
        char ac[12];
        snprintf(ac, sizeof ac, "T%u_%u", u32Seed, u32Name++);
        WAYPOINT w = NAVDB_sWaypoint(ac, static_cast<S32>(rng() % 2000), static_cast<S32>(rng() % 2000),
                                     static_cast<U8>(1 + rng() % 3), rng() % 2 ? TRUE : FALSE);
        (void)T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
      } else {
        const U16 s = static_cast<U16>(rng() % NAV_WAYPOINT_SLOTS);
        const NAV_DATA_LOCK lock;
        if (!T_NAV_TWR_bIsWaypointStatus(s_Waypoint[0][s].u8Status)) continue;
        if (u32Kind < 7) (void)T_NAV_u16MoveWaypoint(s);
        else if (u32Kind < 8) T_NAV_vLockWaypoint(s, FALSE);
        else if (s_Waypoint[0][s].u8Status == WAYPOINT_STATUS_TEMPORARY) (void)T_NAV_bDeleteTemporaryWaypoint(s);
        else (void)T_NAV_bDeleteWaypoint(s, FALSE);
      }
      ++u32Ops;
    }
    std::lock_guard<std::mutex> g(m);
    ++nDone;
    cv.notify_all();
  };
  TEST_vRunAsTask(GATEWAYNAVTASK, [&] { body(1); });
  TEST_vRunAsTask(PIVORATASK, [&] { body(2); });
  {
    std::unique_lock<std::mutex> g(m);
    // The tasks use this frame's locals: waited for to their end.
    if (!cv.wait_for(g, std::chrono::seconds(60), [&] { return nDone == 2; })) {
      ADD_FAILURE() << "the two tasks did not end within 60 s";
      cv.wait(g, [&] { return nDone == 2; });
    }
  }
  EXPECT_GT(u32Ops.load(), 100u);
  EXPECT_GT(T_NAV_TWR_sGetWaypointCounts().nUsed, 0);
  vExpectConsistent("after two tasks", true, false);
}

}  // namespace

namespace {

TEST_F(NavStore, AutopilotWaypointsJoinTheDefaultGroupAndAreFoundByContent) {
  ASSERT_TRUE(T_NAV_GROUP_DATA_bBuildRootGroup());  // root in slot 0, its shared body in slot 1
  WAYPOINT w = NAVDB_sWaypoint("HOLD", 10, 20);
  const U16 u16 = T_NAV_u16SaveWaypointFromPivora(&w);
  ASSERT_EQ(u16, 2);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(u16));
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16NewMarkedWpUid, u16) << "highlighted when the manager opens";
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Adds, 1u);
  WAYPOINT t = NAVDB_sWaypoint("GOTO", 10, 20, WAYPOINT_STATUS_TEMPORARY);
  const U16 u16Temp = T_NAV_u16SaveWaypointFromPivora(&t);
  ASSERT_NE(u16Temp, NAV_NO_ID);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(u16Temp));  // a temporary one joins no group

  // The manager's find: status and not-shared bit count, the hide bit does not.
  WAYPOINT probe = *T_NAV_pGetWaypoint(u16);
  probe.bHide = 1;
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), u16);
  probe.bWpNotShared = 1;
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), NAV_NO_ID);
  probe.bWpNotShared = 0;
  probe.u8Status = WAYPOINT_STATUS_MOB;
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(&probe), NAV_NO_ID);
  EXPECT_EQ(T_NAV_GROUP_u16FindWaypoint(T_NAV_pGetWaypoint(u16Temp)), NAV_NO_ID);  // temporaries are not found
}

}  // namespace
