// The route and Wakeline information windows: goldens of a route of 1 and of
// 5 points (magnetic, IMGV 10, so the 5-degree first leg reads 355) and of a
// Wakeline; leg values against GeographicLib's RhumbSolve; legs kept without
// a fix; no thumb below two points and no rows in a window too low for
// them; a closest point beyond the Wakeline's points not drawn.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='ManagerInfoWindows.*Golden*'
// then look at tests/navscreens/golden/{route,wakeline}_info*.png before committing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../chartlib/oracle_tool.h"
#include "chartlib/nv_conv.h"
#include "draw_fixture.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_runtime.h"
#include "navscreens/t_nav_group_rinfo.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_track.h"
#include "runtime/h_database.h"
#include "ui/u_convert.h"

namespace {

POINT ptAt(double dLat, double dLon) {
  const POSITION pos{dLat, dLon};
  POINT pt{};
  EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_OK);
  return pt;
}

class ManagerInfoWindows : public ManagerDrawTest {
 protected:
  void SetUp() override {
    ManagerDrawTest::SetUp();
    test_settings::Publish(KEY_SUDS, U_NAUT_MILES_FT, D_UNITS);
    test_settings::Publish(KEY_SUHD, U_DEG_TRUE, D_UNITS);
    H_DATABASE_vDeleteEntry(KEY_IMGV);
  }
  void TearDown() override {
    H_DATABASE_vDeleteEntry(KEY_IMGV);
    for (FOURCHARID id : {KEY_ILAT.id, KEY_ILON.id, KEY_ILTD.id, KEY_ILND.id}) H_DATABASE_vDeleteEntry(id);
    ManagerDrawTest::TearDown();
  }

 public:
  // The boat's position known (or not).
  static void vFix(bool bValid) {
    if (!bValid) {
      for (FOURCHARID id : {KEY_ILAT.id, KEY_ILON.id, KEY_ILTD.id, KEY_ILND.id}) H_DATABASE_vDeleteEntry(id);
      return;
    }
    const POINT pt = ptAt(45.0, 10.0);
    test_settings::PublishS(KEY_ILAT.id, pt.y);
    test_settings::PublishS(KEY_ILON.id, pt.x);
    test_settings::PublishF(KEY_ILTD.id, 45.0f);
    test_settings::PublishF(KEY_ILND.id, 10.0f);
  }
  // A route through waypoints at the places, named P1..; its id.
  static U16 u16RouteAt(const char* pcName, const std::vector<POINT>& places) {
    ROUTE r{};
    r.u32DateTime = 1600000100u;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, pcName);
    for (size_t i = 0; i < places.size(); ++i) {
      WAYPOINT w = NAVDB_sWaypoint(("P" + std::to_string(i + 1)).c_str(), 0, 0);
      w.pt = places[i];
      r.anWaypoint[r.nCount++] = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    }
    const U16 n = T_NAV_nAddRoute(&r);
    return n == NAV_NO_ID ? NAV_NO_ID : T_NAV_TWR_u16MakeRouteId(n);
  }
  // Opens the route's information from the root's list.
  void vOpenRouteInfo(U16 r) {
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
    vShow(m_u16Root, r);
    vRun(T_NAV_GROUP_vRouteInfo);
    ASSERT_NE(pPopup(), nullptr);
    ASSERT_EQ(pPopup()->pDrawFunc, T_NAV_GROUP_vRouteInfoWindowDraw);
  }
  static POPUP_WINDOW* pPopup() { return T_NAV_GROUP_rState().s_pActivePopup; }
  static void vDraw(const testframe::SCREEN& screen) { pPopup()->pDrawFunc(pPopup(), screen.p()); }
  // Pixels of the colour inside the popup.
  static U32 u32Count(const testframe::SCREEN& screen, COLOR c) {
    const POPUP_WINDOW& w = *pPopup();
    U32 n = 0;
    for (S32 y = w.ptAnchor.y; y < w.ptAnchor.y + w.nHeight; ++y) {
      for (S32 x = w.ptAnchor.x; x < w.ptAnchor.x + w.nWidth; ++x) n += testframe::colAt(screen.p(), x, y) == c ? 1 : 0;
    }
    return n;
  }
  static const NAV_GROUP_ROUTE_INFO& info() { return T_NAV_GROUP_rRouteInfo(); }
};

// Five points, the first leg 5 degrees east of north (874.887 m east per
// 10,000 m north on the Mercator plane), shown in magnetic degrees with a
// variation of 10: 355. The fifth point has no row.
TEST_F(ManagerInfoWindows, RouteOfFivePointsMatchesItsGolden) {
  const POINT a = ptAt(45.0, 10.0);
  const U16 r = u16RouteAt("Five Legs", {a, POINT{a.x + 875, a.y + 10000}, POINT{a.x + 5000, a.y + 12000},
                                         POINT{a.x + 6000, a.y + 2000}, POINT{a.x - 3000, a.y - 1000}});
  test_settings::Publish(KEY_SUHD, U_DEG_MAGNETIC, D_UNITS);
  test_settings::PublishF(KEY_IMGV, 10.0f);
  vFix(true);
  vOpenRouteInfo(r);
  testframe::SCREEN screen;
  vDraw(screen);
  EXPECT_EQ(info().u16MaxShown, 11) << "(340 - 5h - 30) / (h + 6) rows, the first for the position";
  EXPECT_EQ(info().u16Shown, 4);
  EXPECT_NEAR(info().adBearing[0], 355.0, 0.05);
  EXPECT_GT(u32Count(screen, colEntry(COLOR_THUMB)), 0u);
  testpng::vCheckGolden("navscreens", "route_info_5", testframe::vRows(screen.p()));
}

// One point: the position row only, no thumb (its height would divide by
// the points less one), and the legs not worked out.
TEST_F(ManagerInfoWindows, RouteOfOnePointMatchesItsGolden) {
  const U16 r = u16RouteAt("Lone", {ptAt(45.1, 10.1)});
  vFix(true);
  vOpenRouteInfo(r);
  testframe::SCREEN screen;
  vDraw(screen);
  EXPECT_EQ(info().u16Shown, 0);
  EXPECT_EQ(u32Count(screen, colEntry(COLOR_THUMB)), 0u);
  testpng::vCheckGolden("navscreens", "route_info_1", testframe::vRows(screen.p()));
}

TEST_F(ManagerInfoWindows, LegsAgreeWithRhumbSolve) {
  ORACLE_REQUIRE("RhumbSolve");
  const POSITION aPlaces[] = {{45.0, 10.0}, {45.4, 10.7}, {44.8, 11.2}, {44.1, 10.1}, {44.6, 9.3}, {45.2, 9.9}};
  std::vector<POINT> v;
  std::vector<std::string> in;
  for (size_t i = 0; i < std::size(aPlaces); ++i) {
    v.push_back(ptAt(aPlaces[i].lat, aPlaces[i].lon));
    if (i == 0) continue;
    // The oracle gets the places as the unit holds them, in whole Mercator metres.
    POSITION a{}, b{};
    ASSERT_EQ(nv_MeterToDegr(&v[i - 1], &a), NV_OK);
    ASSERT_EQ(nv_MeterToDegr(&v[i], &b), NV_OK);
    char ac[128];
    snprintf(ac, sizeof ac, "%.10f %.10f %.10f %.10f", a.lat, a.lon, b.lat, b.lon);
    in.emplace_back(ac);
  }
  vOpenRouteInfo(u16RouteAt("Oracle", v));
  vFix(true);
  testframe::SCREEN screen;
  vDraw(screen);
  const auto out = oracle::Run("RhumbSolve -i -e 6378388 1/297", in);
  ASSERT_EQ(out.size(), in.size());
  // Courses come from the Mercator plane (a few hundredths of a degree on
  // legs of tens of miles); a minute of latitude counts as a nautical mile
  // (within 0.6 % of the ellipsoid's).
  for (size_t k = 0; k < out.size(); ++k) {
    const auto n = oracle::Numbers(out[k]);
    ASSERT_GE(n.size(), 2u) << out[k];
    const double dCourse = std::fmod(n[0] + 360.0, 360.0);
    double dDiff = std::fabs(info().adBearing[k] - dCourse);
    dDiff = std::min(dDiff, 360.0 - dDiff);
    EXPECT_LT(dDiff, 0.05) << "leg " << k;
    const double dNm = dConvertFromInternal(info().adDistance[k], D_DISTANCE, U_NAUT_MILES);
    EXPECT_NEAR(dNm, n[1] / 1852.0, n[1] / 1852.0 * 0.006) << "leg " << k;
  }
}

// The legs are worked out while the window is drawn, only with a fix.
TEST_F(ManagerInfoWindows, WithoutAFixTheLegsKeepTheirValues) {
  const POINT a = ptAt(45.0, 10.0);
  const U16 r = u16RouteAt("Kept", {a, POINT{a.x, a.y + 10000}, POINT{a.x + 10000, a.y + 10000}});
  vOpenRouteInfo(r);
  const double dBefore = info().adDistance[0];
  const ROUTE* pRoute = T_NAV_GROUP_pRoute(r);
  T_NAV_pGetWaypoint(pRoute->anWaypoint[1])->pt.y += 10000;  // the second point moves north
  testframe::SCREEN screen;
  vFix(false);
  vDraw(screen);
  EXPECT_EQ(info().adDistance[0], dBefore);
  vFix(true);
  vDraw(screen);
  EXPECT_NEAR(info().adDistance[0], 2.0 * dBefore, dBefore * 0.01);
}

// A window too low for any row: the position row only, no leg row, and the
// keys find no leg to move to.
TEST_F(ManagerInfoWindows, AWindowTooLowShowsNoLegs) {
  const POINT a = ptAt(45.0, 10.0);
  vOpenRouteInfo(u16RouteAt("Low", {a, POINT{a.x, a.y + 1000}, POINT{a.x, a.y + 2000}}));
  pPopup()->nHeight = 60;
  testframe::SCREEN screen;
  vDraw(screen);
  EXPECT_EQ(info().u16MaxShown, 0);
  EXPECT_EQ(info().u16Shown, 0);
  EXPECT_TRUE(bPress("d"));
  EXPECT_EQ(info().u16Highlight, 0);
  EXPECT_EQ(info().u16First, 0);
}

class ManagerWakelineInfo : public ManagerInfoWindows {
 public:
  // Wakeline 5 of four points north of the boat, 1,200 ft long; its window
  // open with the closest point the second.
  static void vOpen() {
    const POINT a = ptAt(45.0, 10.0);
    WAKELINE* p = T_NAV_pGetWakeline(5);
    *p = WAKELINE{};
    p->tHeader.nCount = 4;
    p->tHeader.u32DateTime = 1600000300u;
    p->tHeader.u32TotalLengthFt = 1200;
    T_NAV_TWR_vCopyName(p->tHeader.sName, sizeof p->tHeader.sName, "Morning");
    for (S32 i = 0; i < 4; ++i) p->aTrackPoints[i] = POINT{a.x + 100 * i, a.y + 400 * i};
    T_NAV_GROUP_vSelectedWakelineInfo(5, TRUE);
    ASSERT_NE(pPopup(), nullptr);
    ASSERT_EQ(pPopup()->pDrawFunc, T_NAV_GROUP_vWakelineInfoWindowDraw);
    p->tHeader.u32ClosestTP = 1;
    p->tHeader.u32ClosestBRG = 5;
    p->tHeader.u32ClosestDTG = static_cast<U32>(dConvertToInternal(0.25, D_DISTANCE, U_NAUT_MILES));
  }
};

TEST_F(ManagerWakelineInfo, WakelineInfoMatchesItsGolden) {
  test_settings::Publish(KEY_SUHD, U_DEG_MAGNETIC, D_UNITS);
  test_settings::PublishF(KEY_IMGV, 10.0f);
  vOpen();
  testframe::SCREEN screen;
  vDraw(screen);
  testpng::vCheckGolden("navscreens", "wakeline_info", testframe::vRows(screen.p()));
}

// A closest-point index beyond the points draws no closest position (and
// reads none): fewer text pixels than with a sound index; a missing
// Wakeline draws nothing.
TEST_F(ManagerWakelineInfo, AClosestPointBeyondThePointsIsNotDrawn) {
  vOpen();
  const COLOR text = colEntry(32);
  U32 aTexts[3] = {};
  const U32 aIndex[] = {1, 4, 0xFFFFFFFFu};
  for (size_t i = 0; i < std::size(aIndex); ++i) {
    T_NAV_pGetWakeline(5)->tHeader.u32ClosestTP = aIndex[i];
    testframe::SCREEN screen;
    vDraw(screen);
    aTexts[i] = u32Count(screen, text);
  }
  EXPECT_LT(aTexts[1], aTexts[0]);
  EXPECT_EQ(aTexts[2], aTexts[1]);
  T_NAV_pGetWakeline(5)->tHeader.nCount = 0;
  reinterpret_cast<POPUP_EDIT_WINDOW*>(pPopup())->u32Index = 77;  // no such slot
  const COLOR colMark = 0x1234;
  testframe::SCREEN screen(colMark);
  vDraw(screen);
  const POPUP_WINDOW& w = *pPopup();
  EXPECT_EQ(u32Count(screen, colMark), static_cast<U32>(w.nWidth * w.nHeight)) << "nothing drawn";
}

}  // namespace
