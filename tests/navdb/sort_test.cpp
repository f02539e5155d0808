// Sorted lists, their comparators, point names, dates and distances, and
// the nearby searches of the cursor keys. The lists are checked against the
// test's own keys: names as bytes, dates, and rhumb-line distances as the
// chart library defines them (a minute of latitude is a nautical mile, taken
// along the Mercator course) worked out here, never through the code under
// test.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "group_fixture.h"
#include "navdb/t_nav_twr_sort.h"

namespace {

class NavSort : public NavDbTest {
 protected:
  void SetUp() override {
    NavDbTest::SetUp();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
  }
  // Nautical miles along the rhumb line from one Mercator point to another:
  // the latitude difference in minutes over the cosine of the Mercator
  // course. Callers keep the course away from east and west.
  static double dRhumbNM(POINT from, POINT to) {
    POSITION a{}, b{};
    EXPECT_EQ(nv_MeterToDegr(&from, &a), NV_OK);
    EXPECT_EQ(nv_MeterToDegr(&to, &b), NV_OK);
    const double dCourse = std::atan2(static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y));
    return std::fabs((b.lat - a.lat) * 60.0 / std::cos(dCourse));
  }
  // A course more than 10 degrees away from east and west.
  static bool bNorthOrSouth(POINT from, POINT to) {
    return std::fabs(static_cast<double>(to.y - from.y)) > std::fabs(static_cast<double>(to.x - from.x)) * std::tan(10 * M_PI / 180);
  }
  static U16 u16Put(U32 t, U32 s, const WAYPOINT& w) {
    s_Waypoint[t][s] = w;
    s_nMaxUsedWaypointIndex[t] = std::max<S32>(s_nMaxUsedWaypointIndex[t], static_cast<S32>(s) + 1);
    return T_NAV_TWR_u16MakeWaypointId(t, s);
  }
};

TEST_F(NavSort, WaypointListsArePermutationsSortedByTheTestsKeys) {
  std::mt19937 rng(114);
  std::map<U16, WAYPOINT> all;
  const POINT ptBoat{100000, 200000};
  test_settings::PublishS(KEY_ILON, ptBoat.x, D_SIGNED32);
  test_settings::PublishS(KEY_ILAT, ptBoat.y, D_SIGNED32);
  const char* apcNames[] = {"b", "A", "a", "WP001", "WP010", "Zed", "zed", "A"};
  for (U32 t = 0; t < NAV_WAYPOINT_TABLES; ++t) {
    for (U32 k = 0; k < 60; ++k) {
      const U32 s = std::uniform_int_distribution<U32>(0, 2998)(rng);
      const U8 u8Status = static_cast<U8>(std::uniform_int_distribution<int>(1, 3)(rng));
      POINT pt{};
      do {
        pt = POINT{ptBoat.x + std::uniform_int_distribution<S32>(-50000, 50000)(rng),
                   ptBoat.y + std::uniform_int_distribution<S32>(-50000, 50000)(rng)};
      } while (!bNorthOrSouth(ptBoat, pt));
      WAYPOINT w = NAVDB_sWaypoint(apcNames[k % 8], pt.x, pt.y, u8Status);
      w.u32DateTime = k % 5 == 0 ? 0xFFFFFFF0u + k % 7 : std::uniform_int_distribution<U32>(0, 3)(rng);
      all[u16Put(t, s, w)] = w;
    }
  }
  struct CASE {
    NAV_WPT_SORT_ORDER e;
    BOOLEAN bTemp, bPeers;
  } aCases[] = {{NAV_WPT_SORT_BY_NAME, FALSE, FALSE}, {NAV_WPT_SORT_BY_NAME, TRUE, TRUE},
                {NAV_WPT_SORT_BY_TIME, TRUE, FALSE},  {NAV_WPT_SORT_BY_TIME, FALSE, TRUE},
                {NAV_WPT_SORT_BY_DISTANCE, TRUE, TRUE}, {NAV_WPT_SORT_BY_WAYPOINTS, FALSE, TRUE}};
  std::map<U16, double> distance;
  for (const auto& e : all) distance[e.first] = dRhumbNM(ptBoat, e.second.pt);
  static U16 au16[NAV_SORTED_WAYPOINTS_MAX];
  for (const CASE& c : aCases) {
    SCOPED_TRACE(static_cast<int>(c.e) * 100 + c.bTemp * 10 + c.bPeers);
    S32 n = -1;
    T_NAV_vGetSortedWaypoints(c.e, &n, au16, c.bTemp, c.bPeers);
    std::vector<U16> vGot(au16, au16 + n), vWant;
    for (const auto& [id, w] : all) {
      const bool bTable = c.bPeers || T_NAV_TWR_u32IdTable(id) == 0;
      if (bTable && (w.u8Status != WAYPOINT_STATUS_TEMPORARY || c.bTemp)) vWant.push_back(id);
    }
    ASSERT_TRUE(std::is_permutation(vGot.begin(), vGot.end(), vWant.begin(), vWant.end()));
    const auto itOthers = std::find_if(vGot.begin(), vGot.end(), [&](U16 id) { return all[id].u8Status != 3; });
    ASSERT_TRUE(std::all_of(itOthers, vGot.end(), [&](U16 id) { return all[id].u8Status != 3; }))
        << "man-overboard waypoints first";
    for (auto it = vGot.begin(); it + 1 < vGot.end(); ++it) {
      if (it + 1 == itOthers) continue;  // the two blocks are sorted apart
      const WAYPOINT &a = all[*it], &b = all[*(it + 1)];
      if (c.e == NAV_WPT_SORT_BY_TIME) EXPECT_GE(a.u32DateTime, b.u32DateTime);
      else if (c.e == NAV_WPT_SORT_BY_DISTANCE) EXPECT_LE(distance[*it], distance[*(it + 1)] * (1 + 1e-9));
      else EXPECT_LE(strncmp(a.sName, b.sName, 12), 0);
    }
  }
}

TEST_F(NavSort, ComparatorsAreTotalOrders) {
  // Equal names, dates and places: the id decides, both ways alike.
  const U16 a = u16Put(0, 5, NAVDB_sWaypoint("SAME", 10, 10)), b = u16Put(0, 9, NAVDB_sWaypoint("SAME", 10, 10));
  s_Waypoint[0][5].u32DateTime = 0;
  s_Waypoint[0][9].u32DateTime = 0xFFFFFFFFu;  // a subtraction would overflow
  T_NAV_TWR_vReadBoatForDistances();
  for (auto pf : {T_NAV_nCompareWaypointsByName, T_NAV_nCompareWaypointsByDistance, T_NAV_nCompareWaypointsByTime}) {
    const int ab = pf(&a, &b), ba = pf(&b, &a), aa = pf(&a, &a);
    EXPECT_EQ(ab, -ba);
    EXPECT_NE(ab, 0);
    EXPECT_EQ(aa, 0);
  }
  EXPECT_GT(T_NAV_nCompareWaypointsByTime(&a, &b), 0) << "the newest (0xFFFFFFFF) first";
  EXPECT_LT(T_NAV_nCompareWaypointsByDistance(&a, &b), 0) << "equal distances by id";
  // Wakelines: equal distances and dates, by slot.
  T_NAV_pGetWakelineHeader(1)->u32ClosestDTG = 0xFFFFFFFFu;
  T_NAV_pGetWakelineHeader(2)->u32ClosestDTG = 0;
  const U16 w1 = 1, w2 = 2, w3 = 3;
  EXPECT_GT(T_NAV_nCompareWakelinesByDistance(&w1, &w2), 0) << "no subtraction: 0 is nearer";
  EXPECT_LT(T_NAV_nCompareWakelinesByTime(&w2, &w3), 0);
  EXPECT_GT(T_NAV_nCompareWakelinesByTime(&w3, &w2), 0);
}

TEST_F(NavSort, PointListCases) {
  const U16 a = u16Put(0, 1, NAVDB_sWaypoint("ALPHA", 0, 1000));
  const U16 hold = u16Put(0, 2, NAVDB_sWaypoint("HOLD", 0, 2000));
  s_Waypoint[0][2].u8Icon = PIVORA_HOLDFAST_ICON;
  const U16 mobHold = u16Put(0, 3, NAVDB_sWaypoint("MOBHOLD", 0, 50000, WAYPOINT_STATUS_MOB));
  s_Waypoint[0][3].u8Icon = PIVORA_HOLDFAST_ICON;
  const U16 mob = u16Put(0, 4, NAVDB_sWaypoint("ZMOB", 0, 90000, WAYPOINT_STATUS_MOB));
  ROUTE& r = *T_NAV_pGetRoute(6);
  r = ROUTE{};
  r.nCount = 2;
  r.u32DateTime = 5;
  r.anWaypoint[0] = a;
  r.anWaypoint[1] = hold;
  std::strcpy(r.sName, "MIDROUTE");
  WAKELINE_HEADER& k = *T_NAV_pGetWakelineHeader(8);
  k.nCount = 2;
  k.u32DateTime = 6;
  std::strcpy(k.sName, "BWAKE");
  auto vList = [](NAV_WPT_SORT_ORDER e, BOOLEAN bPivora, BOOLEAN bEnds) {
    static ST_POINT_TYPE_INDEX aList[NAV_SORTED_POINTS_MAX];
    S32 n = 0;
    T_NAV_vGetSortedPointsList(e, &n, aList, FALSE, FALSE, bPivora, bEnds);
    std::vector<std::string> v;
    for (S32 i = 0; i < n; ++i) {
      char ac[40];
      T_NAV_vGetTwrPointName(&aList[i], ac, sizeof ac, TRUE);
      v.emplace_back(ac);
    }
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_NAME, TRUE, TRUE),
            (V{"MOBHOLD", "ZMOB", "ALPHA", "BWAKE to start", "BWAKE to end", "HOLD", "MIDROUTE to start",
               "MIDROUTE to end"}));
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_NAME, FALSE, FALSE), (V{"MOBHOLD", "ZMOB", "ALPHA", "HOLD", "MIDROUTE"}))
      << "Wakelines only with the autopilot connected";
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_WAYPOINTS, TRUE, FALSE), (V{"ZMOB", "ALPHA"})) << "no position-hold marks";
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_HOLDFASTS, TRUE, FALSE), (V{"HOLD"})) << "no man-overboard one";
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_ROUTES, TRUE, TRUE), (V{"MIDROUTE to start", "MIDROUTE to end"}));
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_WAKELINES, TRUE, FALSE), (V{"BWAKE"}));
  // By date, newest first (the route is dated 5, the Wakeline 6).
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_TIME, TRUE, FALSE)[2], "ALPHA");
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_TIME, TRUE, FALSE).back(), "MIDROUTE");
  // By distance from a boat at the origin: the route's end lies at HOLD.
  test_settings::PublishS(KEY_ILON, 0, D_SIGNED32);
  test_settings::PublishS(KEY_ILAT, 0, D_SIGNED32);
  // A route's start lies at ALPHA and its end at HOLD: equal distances go by
  // kind, waypoints before routes.
  EXPECT_EQ(vList(NAV_WPT_SORT_BY_DISTANCE, FALSE, TRUE),
            (V{"MOBHOLD", "ZMOB", "ALPHA", "MIDROUTE to start", "HOLD", "MIDROUTE to end"}));
  (void)mob;
  (void)mobHold;

  // Names, dates, positions and distances of single points.
  ST_POINT_TYPE_INDEX p{};
  p.nType = NAV_POINT_ROUTE;
  p.nIndex = 6;
  p.nRouteStartEnd = NAV_POINT_END;
  char ac[6];
  T_NAV_vGetTwrPointName(&p, ac, sizeof ac, TRUE);
  EXPECT_STREQ(ac, "MIDRO") << "cut to the buffer, terminated";
  U32 u32Date = 0;
  POINT pt{};
  T_NAV_vGetTwrPointDateTime(&p, &u32Date, &pt);
  EXPECT_EQ(u32Date, 5u);
  EXPECT_EQ(pt.y, 2000) << "the end is the last point";
  p.nType = 9;
  T_NAV_vGetTwrPointName(&p, ac, sizeof ac, TRUE);
  EXPECT_STREQ(ac, "");
  EXPECT_EQ(T_NAV_dGetTwrPointDistance(&p), -1.0);
  p.nType = NAV_POINT_WAKELINE;
  p.nIndex = 50;
  EXPECT_EQ(T_NAV_dGetTwrPointDistance(&p), -1.0);
  EXPECT_NEAR(T_NAV_u32BoatPosToWayptinFt(a), dRhumbNM(POINT{0, 0}, POINT{0, 1000}) * 1852 / 0.3048, 1.0);
}

TEST_F(NavSort, RouteTrackAndWakelineListsByName) {
  const char* apcNames[] = {"b", "A", "a"};
  for (U16 i = 0; i < 3; ++i) {
    ROUTE& r = *T_NAV_pGetRoute(static_cast<U16>(10 + i));
    r.u32DateTime = 1;
    std::strcpy(r.sName, apcNames[i]);
    *T_NAV_pGetTrackHeader(static_cast<U16>(20 + i)) = TRACK_HEADER{1, 0, 1, {}, {}, {}, {}, {}};
    std::strcpy(T_NAV_pGetTrackHeader(static_cast<U16>(20 + i))->sName, apcNames[i]);
    WAKELINE_HEADER& k = *T_NAV_pGetWakelineHeader(static_cast<U16>(30 + i));
    k.nCount = 1;
    k.u32DateTime = 10 - i;
    k.u32ClosestDTG = 100 * i;
    std::strcpy(k.sName, apcNames[i]);
  }
  U16 au16[NAV_ROUTES];
  S32 n = 0;
  T_NAV_vGetRoutes(&n, au16);
  EXPECT_EQ(std::vector<U16>(au16, au16 + n), (std::vector<U16>{11, 12, 10})) << "A, a, b";
  T_NAV_vGetTracks(&n, au16);
  EXPECT_EQ(std::vector<U16>(au16, au16 + n), (std::vector<U16>{21, 22, 20}));
  U32 u32 = 0;
  T_NAV_vGetWakelines(&u32, au16);
  EXPECT_EQ(std::vector<U16>(au16, au16 + u32), (std::vector<U16>{31, 32, 30}));
  T_NAV_vGetSortedWakelines(NAV_WPT_SORT_BY_DISTANCE, u32, au16);
  EXPECT_EQ(std::vector<U16>(au16, au16 + u32), (std::vector<U16>{30, 31, 32}));
  T_NAV_vGetSortedWakelines(NAV_WPT_SORT_BY_TIME, u32, au16);
  EXPECT_EQ(std::vector<U16>(au16, au16 + u32), (std::vector<U16>{30, 31, 32})) << "dated 10, 9, 8";
}

TEST_F(NavSort, NearbySearchCases) {
  struct CASE {
    const char* pcWhat;
    std::vector<POINT> vWaypoints;
    POINT cursor;
    U16 u16Direction;
    S32 nWidth, nLength;
    S32 nExpected;  // index into vWaypoints, -1 none
  } aCases[] = {
      {"10 m east, looking east", {{10, 0}}, {0, 0}, 90, 20, 100, 0},
      {"10 m east, looking west", {{10, 0}}, {0, 0}, 270, 20, 100, -1},
      {"at the cursor itself", {{0, 0}}, {0, 0}, 90, 20, 100, -1},
      {"to the side beyond the width", {{50, 30}}, {0, 0}, 90, 20, 100, -1},
      {"the nearer of two ahead", {{80, 0}, {30, 5}}, {0, 0}, 90, 20, 100, 1},
      {"equal: the first", {{30, 5}, {30, -5}}, {0, 0}, 90, 20, 100, 0},
      {"far ahead, scaled down first", {{0, 2000000}}, {0, 0}, 0, 100000, 3000000, 0},
      {"across the antimeridian", {{-20038000, 0}}, {20038200, 0}, 90, 20, 1000, 0},
      {"diagonal north-east", {{700, 700}}, {0, 0}, 45, 100, 1500, 0},
  };
  for (const CASE& c : aCases) {
    NAVDB_vReset();
    std::vector<U16> ids;
    for (size_t i = 0; i < c.vWaypoints.size(); ++i) {
      ids.push_back(u16Put(0, static_cast<U32>(i), NAVDB_sWaypoint("W", c.vWaypoints[i].x, c.vWaypoints[i].y)));
    }
    const U16 u16Want = c.nExpected < 0 ? NAV_NO_ID : ids[static_cast<size_t>(c.nExpected)];
    EXPECT_EQ(T_NAV_nFindNearbyWaypoint(c.cursor.x, c.cursor.y, c.nWidth, c.nLength, c.u16Direction), u16Want)
        << c.pcWhat;
  }
  // Wakeline ends: a start that qualifies wins over a nearer end; hidden or
  // undrawn Wakelines never.
  NAVDB_vReset();
  WAKELINE& k = *T_NAV_pGetWakeline(4);
  k.tHeader = WAKELINE_HEADER{};
  k.tHeader.nCount = 3;
  k.tHeader.u32DateTime = 1;
  k.tHeader.u32Visible = 1;
  k.tHeader.u32DisplayedOnChart = 1;
  k.aTrackPoints[0] = POINT{90, 0};
  k.aTrackPoints[2] = POINT{20, 0};
  POINT ptNear{};
  EXPECT_EQ(T_NAV_nFindNearbyWakelineStartEnd(0, 0, 20, 100, 90, &ptNear), 4);
  EXPECT_EQ(ptNear.x, 90);
  k.aTrackPoints[0] = POINT{-90, 0};
  EXPECT_EQ(T_NAV_nFindNearbyWakelineStartEnd(0, 0, 20, 100, 90, &ptNear), 4);
  EXPECT_EQ(ptNear.x, 20) << "the end, when the start is not ahead";
  for (U32* p : {&k.tHeader.u32Visible, &k.tHeader.u32DisplayedOnChart}) {
    *p = 0;
    EXPECT_EQ(T_NAV_nFindNearbyWakelineStartEnd(0, 0, 20, 100, 90, &ptNear), NAV_NO_ID);
    *p = 1;
  }
}

}  // namespace
