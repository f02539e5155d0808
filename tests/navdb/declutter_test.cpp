// Hash table, duplicate marks and the per-pane declutter tables, against an
// all-pairs oracle computed here in double precision.
#include <cmath>
#include <random>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb_fixture.h"
#include "ui/g_icon.h"

namespace {

class NavDeclutter : public NavDbTest {
 protected:
  static WAYPOINT& rAt(U32 id) { return s_Waypoint[(id >> 12) & 3][id & 0xFFF]; }

  // Puts a waypoint into a table slot and raises that table's mark.
  static void vPlace(U32 id, const WAYPOINT& w) {
    rAt(id) = w;
    S32& nMark = s_nMaxUsedWaypointIndex[(id >> 12) & 3];
    nMark = std::max<S32>(nMark, static_cast<S32>(id & 0xFFF) + 1);
  }

  static std::vector<U32> aUsedIds() {
    std::vector<U32> v;
    for (U32 t = 0; t < 4; ++t)
      for (S32 s = 0; s < s_nMaxUsedWaypointIndex[t]; ++s)
        if (T_NAV_TWR_bIsWaypointStatus(s_Waypoint[t][s].u8Status)) v.push_back(t << 12 | static_cast<U32>(s));
    return v;
  }

  struct ORACLE {
    std::vector<BOOLEAN> abDup = std::vector<BOOLEAN>(NAV_WAYPOINT_IDS, FALSE);
    std::vector<U32> anDup = std::vector<U32>(NAV_WAYPOINT_IDS, 0);
    std::vector<S32> aDeclutter = std::vector<S32>(NAV_WAYPOINT_IDS, NAV_DECLUTTER_NONE);
  };

  static bool bEqual(const WAYPOINT& a, const WAYPOINT& b) {
    return a.u8Icon == b.u8Icon && a.u16Depth == b.u16Depth && a.u32DateTime == b.u32DateTime && a.pt.x == b.pt.x &&
           a.pt.y == b.pt.y && std::strncmp(a.sName, b.sName, 12) == 0;
  }

  // Every pair in id order, as the tables are defined.
  static ORACLE sOracle(S32 s32Scale) {
    ORACLE o;
    const std::vector<U32> ids = aUsedIds();
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j)
        if (bEqual(rAt(ids[i]), rAt(ids[j]))) o.abDup[ids[j]] = TRUE, o.anDup[ids[j]] = ids[i];
    const double W = std::floor(1.5 * G_ICON_u32GetWidth(g_NAV_Icons_Large[0]));
    const double H = std::floor(1.5 * G_ICON_u32GetHeight(g_NAV_Icons_Large[0]));
    const double f = std::ldexp(1.0, 12 - s32Scale);  // pixels per metre
    auto bTakesPart = [&](U32 id) { return rAt(id).u32DateTime != 0 && !o.abDup[id]; };
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!bTakesPart(ids[i])) continue;
      for (size_t j = i + 1; j < ids.size(); ++j) {
        if (!bTakesPart(ids[j])) continue;
        double dx = static_cast<double>(rAt(ids[j]).pt.x) - rAt(ids[i]).pt.x;
        if (dx > 20038300.0) dx -= 40076600.0;
        if (dx < -20038300.0) dx += 40076600.0;
        const double dy = static_cast<double>(rAt(ids[j]).pt.y) - rAt(ids[i]).pt.y;
        const double px = std::trunc(dx * f), py = std::trunc(dy * f);
        S32& a = o.aDeclutter[ids[i]];
        S32& b = o.aDeclutter[ids[j]];
        if (std::fabs(px) < W && std::fabs(py) < H) a = b = -1;
        if (std::fabs(py) >= H) continue;
        if (dx >= 0 && a != -1) a = static_cast<S32>(std::min<double>(a, dx));
        if (dx <= 0 && b != -1) b = static_cast<S32>(std::min<double>(b, -dx));
      }
    }
    return o;
  }

  static void vExpectTablesEqual(const ORACLE& o, const S32* pTable, const char* pcWhat) {
    U32 nBad = 0;
    for (U32 id = 0; id < NAV_WAYPOINT_IDS && nBad < 5; ++id) {
      if (s_bWaypointDuplicateTable[id] != o.abDup[id] || s_nWaypointDuplicateTable[id] != o.anDup[id]) {
        ADD_FAILURE() << pcWhat << ": duplicate mark of " << std::hex << id;
        ++nBad;
      }
      if (pTable[id] != o.aDeclutter[id]) {
        ADD_FAILURE() << pcWhat << ": declutter of " << std::hex << id << std::dec << " is " << pTable[id]
                      << ", expected " << o.aDeclutter[id];
        ++nBad;
      }
    }
  }

  // 3,000 waypoints over four tables, many on both sides of 180°, with
  // copies in the peer tables and some without a date.
  static void vFillRandom(std::mt19937& rng, bool bCopies = true) {
    std::vector<U32> aPlaced;
    for (U32 n = 0; n < 3000; ++n) {
      const U32 t = rng() % 4;
      U32 s;
      do s = rng() % 3000;
      while (T_NAV_TWR_bIsWaypointStatus(s_Waypoint[t][s].u8Status));
      WAYPOINT w;
      if (bCopies && !aPlaced.empty() && rng() % 20 == 0) {
        w = rAt(aPlaced[rng() % aPlaced.size()]);  // a copy
      } else {
        const S32 x = NAV_MERCATOR_HALF - static_cast<S32>(rng() % 400000);
        w = NAVDB_sWaypoint("R", rng() % 2 ? x : -x, 5000000 + static_cast<S32>(rng() % 300000),
                            static_cast<U8>(1 + rng() % 3));
        w.u32DateTime = rng() % 30 == 0 ? 0 : 1000 + rng() % 3;
        w.u8Icon = static_cast<U8>(rng() % 2);
      }
      vPlace(t << 12 | s, w);
      aPlaced.push_back(t << 12 | s);
    }
  }
};

TEST_F(NavDeclutter, TablesEqualTheAllPairsOracle) {
  std::mt19937 rng(2024);
  vFillRandom(rng);
  for (S32 s = 8; s <= 25; ++s) {
    test_settings::PublishS(KEY_SNCS, s, D_SIGNED32);
    test_settings::PublishS(KEY_SNCL, 33 - s, D_SIGNED32);
    T_NAV_TWR_vInitialScan();
    vExpectTablesEqual(sOracle(s), s_bDeclutterWaypoints, ("main pane, scale " + std::to_string(s)).c_str());
    vExpectTablesEqual(sOracle(33 - s), s_bDeclutterWaypointsLeft, ("left pane, scale " + std::to_string(33 - s)).c_str());
  }
}

// At the widest zooms every waypoint of an area lies in every other's band:
// a fishing area, and one across 180 degrees.
TEST_F(NavDeclutter, TablesOfAnAreaAtTheWidestZoomsEqualTheOracle) {
  for (const S32 x0 : {1000000, NAV_MERCATOR_HALF - 30000}) {
    NAVDB_vReset();
    std::mt19937 rng(7);
    for (U32 n = 0; n < 1500; ++n) {
      S32 x = x0 + static_cast<S32>(rng() % 60000);
      if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
      WAYPOINT w = NAVDB_sWaypoint("A", x, 5000000 + static_cast<S32>(rng() % 60000));
      w.u32DateTime = 1000 + n;
      vPlace((n % 4) << 12 | n / 4, w);
    }
    for (S32 s : {23, 24, 25}) {
      test_settings::PublishS(KEY_SNCS, s, D_SIGNED32);
      test_settings::PublishS(KEY_SNCL, s, D_SIGNED32);
      T_NAV_TWR_vInitialScan();
      const std::string sWhat = "x " + std::to_string(x0) + ", scale " + std::to_string(s);
      vExpectTablesEqual(sOracle(s), s_bDeclutterWaypoints, sWhat.c_str());
      vExpectTablesEqual(sOracle(s), s_bDeclutterWaypointsLeft, sWhat.c_str());
    }
  }
}

TEST_F(NavDeclutter, WaypointsAddedOneByOneGiveTheRebuiltTables) {
  for (const bool bCopies : {false, true}) {
    NAVDB_vReset();
    std::mt19937 rng(77);
    vFillRandom(rng, bCopies);
    std::vector<std::pair<U32, WAYPOINT>> aAll;
    for (U32 id : aUsedIds()) aAll.emplace_back(id, rAt(id));
    NAVDB_vReset();
    std::shuffle(aAll.begin(), aAll.end(), rng);
    for (const auto& [id, w] : aAll) {
      vPlace(id, w);
      T_NAV_TWR_vSetDuplicateFlag(id, 0);
      T_NAV_TWR_vDeclutterWaypointsAdd(id);
    }
    const std::vector<S32> aMain(s_bDeclutterWaypoints, s_bDeclutterWaypoints + NAV_WAYPOINT_IDS);
    const std::vector<S32> aLeft(s_bDeclutterWaypointsLeft, s_bDeclutterWaypointsLeft + NAV_WAYPOINT_IDS);
    const std::vector<BOOLEAN> aDup(s_bWaypointDuplicateTable, s_bWaypointDuplicateTable + NAV_WAYPOINT_IDS);
    T_NAV_TWR_vInitialScan();
    EXPECT_TRUE(std::equal(aDup.begin(), aDup.end(), s_bWaypointDuplicateTable));
    if (!bCopies) {
      // A copy found after its pair was judged leaves an entry a rebuild
      // would not; without copies the tables are the same.
      EXPECT_TRUE(std::equal(aMain.begin(), aMain.end(), s_bDeclutterWaypoints));
      EXPECT_TRUE(std::equal(aLeft.begin(), aLeft.end(), s_bDeclutterWaypointsLeft));
    }
  }
}

TEST_F(NavDeclutter, EdgeCases) {
  const S32 W = static_cast<S32>(3 * G_ICON_u32GetWidth(g_NAV_Icons_Large[0]) / 2);
  test_settings::PublishS(KEY_SNCS, 12, D_SIGNED32);  // one pixel per metre
  test_settings::PublishS(KEY_SNCL, 20, D_SIGNED32);  // one pixel per 256 m
  WAYPOINT a = NAVDB_sWaypoint("A", 1000, 1000);
  WAYPOINT b = NAVDB_sWaypoint("B", 1000 + 256, 1000);  // one pixel apart in the left pane only
  vPlace(0, a);
  vPlace(1, b);
  T_NAV_TWR_vInitialScan();
  EXPECT_EQ(s_bDeclutterWaypointsLeft[0], -1);
  EXPECT_EQ(s_bDeclutterWaypointsLeft[1], -1);
  EXPECT_EQ(s_bDeclutterWaypoints[0], 256);  // the western one: the distance east
  EXPECT_EQ(s_bDeclutterWaypoints[1], NAV_DECLUTTER_NONE);

  // 30 pixels east, beyond the icon: both keep room, the western one measured.
  NAVDB_vReset();
  ASSERT_GT(30, W);
  vPlace(0, NAVDB_sWaypoint("A", 0, 0));
  vPlace(1, NAVDB_sWaypoint("B", 30, 2));
  T_NAV_TWR_vInitialScan();
  EXPECT_EQ(s_bDeclutterWaypoints[0], 30);
  EXPECT_EQ(s_bDeclutterWaypoints[1], NAV_DECLUTTER_NONE);

  // Either side of 180°: neighbours.
  NAVDB_vReset();
  vPlace(0, NAVDB_sWaypoint("E", NAV_MERCATOR_HALF - 2, 0));
  vPlace(1, NAVDB_sWaypoint("W", -NAV_MERCATOR_HALF + 3, 0));
  T_NAV_TWR_vInitialScan();
  EXPECT_EQ(s_bDeclutterWaypoints[0], -1);
  EXPECT_EQ(s_bDeclutterWaypoints[1], -1);

  // A peer's exact copy is the duplicate and takes no part; no date, no part.
  NAVDB_vReset();
  const WAYPOINT own = NAVDB_sWaypoint("OWN", 0, 0);
  vPlace(5, own);
  vPlace(0x1003, own);
  WAYPOINT undated = NAVDB_sWaypoint("U", 1, 1);
  undated.u32DateTime = 0;
  vPlace(6, undated);
  T_NAV_TWR_vInitialScan();
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(0x1003));
  EXPECT_EQ(T_NAV_TWR_nGetDuplicateWaypointIndex(0x1003), 5u);
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(5));
  EXPECT_EQ(s_bDeclutterWaypoints[5], NAV_DECLUTTER_NONE);
  EXPECT_EQ(s_bDeclutterWaypoints[6], NAV_DECLUTTER_NONE);
  EXPECT_EQ(s_bDeclutterWaypoints[0x1003], NAV_DECLUTTER_NONE);

  // The switches: no scan while disabled.
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
  rAt(0x1003).u8Icon = 9;
  vPlace(7, NAVDB_sWaypoint("Z", 2, 0));
  T_NAV_TWR_vInitialScan();
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(0x1003));
  EXPECT_EQ(s_bDeclutterWaypoints[7], NAV_DECLUTTER_NONE);
  T_NAV_TWR_vTemporarilyDisableScanForDuplicates(FALSE);
  T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
  T_NAV_TWR_vInitialScan();
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(0x1003));
  EXPECT_EQ(s_bDeclutterWaypoints[7], -1);
}

TEST_F(NavDeclutter, BulkChangeDefersTheScansToItsEnd) {
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  EXPECT_TRUE(T_NAV_TWR_bGetMultiWaypointFlag());
  WAYPOINT a = NAVDB_sWaypoint("A", 0, 0), b = NAVDB_sWaypoint("B", 1, 0);
  ASSERT_NE(T_NAV_u16WaypointAdd(&a, FALSE, FALSE), NAV_NO_ID);
  ASSERT_NE(T_NAV_u16WaypointAdd(&b, FALSE, FALSE), NAV_NO_ID);
  EXPECT_EQ(s_bDeclutterWaypoints[0], NAV_DECLUTTER_NONE);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  EXPECT_EQ(NAVDB_sPeerCalls().u32Transfers, 1u);
  EXPECT_EQ(s_bDeclutterWaypoints[0], -1);
  EXPECT_EQ(s_bDeclutterWaypoints[1], -1);
}

TEST_F(NavDeclutter, HashTableRecount) {
  WAYPOINT* t = s_Waypoint[0];
  t[0] = NAVDB_sWaypoint("S", 0, 0);
  t[1] = NAVDB_sWaypoint("L", 0, 0, WAYPOINT_STATUS_SAVED, TRUE);
  t[2] = NAVDB_sWaypoint("T", 0, 0, WAYPOINT_STATUS_TEMPORARY);
  t[3].u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  t[3].u8Icon = 5;
  t[7].u8Status = WAYPOINT_STATUS_GROUP_ALLOCATED;
  T_NAV_TWR_vHashWaypoints();
  const NAV_WAYPOINT_COUNTS c = T_NAV_TWR_sGetWaypointCounts();
  EXPECT_EQ(c.nMaxUsed, 8);
  EXPECT_EQ(c.nUsed, 4);
  EXPECT_EQ(c.nShared, 2);  // an allocated group slot counts as shared
  EXPECT_EQ(c.nLocked, 1);
  const U16* h = T_NAV_TWR_pu16GetWaypointsHash();
  EXPECT_EQ(h[0], T_NAV_TWR_u16HashWaypoint(&t[0]));
  EXPECT_EQ(h[3], 0);  // group slots hash to 0
  EXPECT_NE(h[7], 0);
  EXPECT_EQ(h[8], 0);
  t[0].bHide = 1;
  T_NAV_vUpdateWaypointHashTableItem(0);
  EXPECT_EQ(h[0], T_NAV_TWR_u16HashWaypoint(&t[0]));
  NAVDB_vReset();
  T_NAV_TWR_vHashWaypoints();
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nMaxUsed, 1);  // 1 when nothing is used
}

}  // namespace
