// The route picker, the route editor and the route's leg list as key
// sequences: the 50-point limit, the same last point, the point menu's Up,
// Down and Delete, deleting the only point, the Shared field with and
// without a link box, save and its refusals, the direction handed on; the
// leg list's scroll mark and legs checked against GeographicLib's RhumbSolve;
// records holding more points than a route can; golden frames.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='NavEditRoute*Golden*'
// then look at tests/navscreens/golden/edit_route_*.png before committing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../chartlib/oracle_tool.h"
#include "chartlib/nv_conv.h"
#include "edit_fixture.h"
#include "generated/g_tasks.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_alphabet.h"
#include "navscreens/t_nav_edit_route.h"
#include "runtime/h_database.h"
#include "test_frame.h"
#include "test_png.h"
#include "test_support.h"
#include "ui/u_convert.h"

namespace {

POINT ptAt(double dLat, double dLon) {
  const POSITION pos{dLat, dLon};
  POINT pt{};
  EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_OK);
  return pt;
}

class NavEditRoute : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    vCaptureNotes();
    vFrameClock();
    test_settings::Set(KEY_SNWS, 0u);
    test_settings::Publish(KEY_SUDS, U_NAUT_MILES_FT, D_UNITS);
    test_settings::Publish(KEY_SUHD, U_DEG_TRUE, D_UNITS);
    H_DATABASE_vDeleteEntry(KEY_IMGV);
    vLinkBox(false);
  }
  void TearDown() override {
    vLinkBox(false);
    H_DATABASE_vDeleteEntry(KEY_IMGV);
    for (FOURCHARID id : {KEY_ILAT.id, KEY_ILON.id, KEY_ILTD.id, KEY_ILND.id}) H_DATABASE_vDeleteEntry(id);
    NavEditTest::TearDown();
  }

 public:
  static void vLinkBox(bool bOn) { (void)H_DATABASE_bUpdateValueBoolean(KEY_SNLF, bOn ? TRUE : FALSE, P_NORMAL); }
  static U16 u16Wpt(const char* pcName, double dLat = 45.0, double dLon = 10.0) {
    const POINT pt = ptAt(dLat, dLon);
    return u16At(pcName, pt.x, pt.y);
  }
  // A stored route of the waypoints; its slot.
  static U16 u16Route(const char* pcName, const std::vector<U16>& ids, U32 u32Time = 1600000100u) {
    ROUTE r{};
    r.u32DateTime = u32Time;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, pcName);
    for (U16 id : ids) r.anWaypoint[r.nCount++] = id;
    const U16 n = T_NAV_nAddRoute(&r);
    EXPECT_NE(n, NAV_NO_ID) << pcName;
    return n;
  }
  static std::vector<U16> vPoints(const ROUTE& r) {
    return std::vector<U16>(r.anWaypoint, r.anWaypoint + T_NAV_TWR_u32RoutePoints(&r));
  }
  static void vEdit(U16 u16Slot) {
    T_NAV_EDIT_vEditRouteSetup(u16Slot, vIndexCall, vCancelCall, &NAV_TEXT::Waypoints);
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE);
    (void)sClicks();
  }
  static NAV_RTE_EDIT& e() { return T_NAV_EDIT_rRteEdit(); }
  // The editor's state after each key.
  static std::vector<U32> vStates(const std::string& sKeys) {
    std::vector<U32> v;
    for (char c : sKeys) {
      (void)Press(std::string(1, c));
      v.push_back(e().eState);
    }
    return v;
  }
  static inline std::vector<U32> s_vCancelCalls;
  static void vCancelCall(U32 n) { s_vCancelCalls.push_back(n); }
  static inline std::vector<std::pair<U32, BOOLEAN>> s_vRouteCalls;
  static void vRouteCall(U32 n, BOOLEAN bReverse) { s_vRouteCalls.emplace_back(n, bReverse); }

  static void vFix(double dLat, double dLon) {
    const POINT pt = ptAt(dLat, dLon);
    test_settings::PublishS(KEY_ILAT.id, pt.y);
    test_settings::PublishS(KEY_ILON.id, pt.x);
    test_settings::PublishF(KEY_ILTD.id, static_cast<float>(dLat));
    test_settings::PublishF(KEY_ILND.id, static_cast<float>(dLon));
  }
  static void vGolden(const char* pcGolden) {
    testframe::SCREEN screen;
    T_NAV_EDIT_vRender(screen.p(), nullptr);
    testpng::vCheckGolden("navscreens", pcGolden, testframe::vRows(screen.p()));
  }
  // The scroll tab's arrows at its anchor (a, b): dark grey in the left
  // (up) or right (down) half of the tab.
  static std::pair<bool, bool> Arrows(S32 a, S32 b) {
    testframe::SCREEN screen;
    T_NAV_EDIT_vRender(screen.p(), nullptr);
    const COLOR c = COLOR_colEntry(130);
    bool bUp = false, bDown = false;
    for (S32 y = b - 9; y <= b - 2; ++y) {
      for (S32 x = a - 65; x <= a - 36; ++x) bUp = bUp || testframe::colAt(screen.p(), x, y) == c;
      for (S32 x = a - 33; x <= a - 4; ++x) bDown = bDown || testframe::colAt(screen.p(), x, y) == c;
    }
    return {bUp, bDown};
  }
};

class NavEditRouteCases : public NavEditRoute {
 protected:
  void SetUp() override {
    NavEditRoute::SetUp();
    s_vCancelCalls.clear();
    s_vRouteCalls.clear();
  }
};

// ---- the route editor ----

TEST_F(NavEditRouteCases, TheFiftiethPointGoesInTheFiftyFirstIsRefused) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  vEdit(u16Route("Long", {a, b}));
  EXPECT_EQ(Clicks("dr"), "++");
  ASSERT_EQ(e().eState, RTE_EDIT_WPTS_RTE);
  ASSERT_EQ(Clicks("l"), "+");
  // The All list holds Alpha and Bravo: alternate them onto the end.
  for (U32 n = 2; n < NAV_ROUTE_POINTS; ++n) {
    const bool bAlpha = n % 2 == 0;
    ASSERT_EQ(Clicks(bAlpha ? "u" : "d"), bAlpha && n == 2 ? "-" : "+") << n;  // Alpha is already lit first
    ASSERT_EQ(Clicks("r"), "+") << "point " << n + 1;
    ASSERT_EQ(e().Route.nCount, n + 1);
    ASSERT_EQ(e().nRtePosition, static_cast<S32>(n));
    ASSERT_EQ(e().nRteTop, n <= 6 ? 0 : static_cast<S32>(n + 1) - 8) << n;
    ASSERT_EQ(e().eState, RTE_EDIT_WPTS_RTE);
    ASSERT_EQ(Clicks("l"), "+");
  }
  EXPECT_EQ(e().Route.anWaypoint[49], b);
  EXPECT_EQ(Clicks("ur"), "+-") << "the 51st point";
  EXPECT_EQ(e().Route.nCount, NAV_ROUTE_POINTS);
  EXPECT_EQ(e().eState, RTE_EDIT_WPTS_ALL);
  // The 50 points are saved as they stand.
  EXPECT_EQ(Clicks("xdr"), "+++");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(T_NAV_pGetRoute(e().nIndex)->nCount, NAV_ROUTE_POINTS);
}

TEST_F(NavEditRouteCases, TheSameLastPointIsRefusedElsewhereItIsTaken) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  vEdit(u16Route("Twice", {a, b}));
  EXPECT_EQ(Clicks("drl"), "+++");
  EXPECT_EQ(Clicks("r"), "+") << "Alpha is the first point, not the last";
  EXPECT_EQ(vPoints(e().Route), (std::vector<U16>{a, b, a}));
  EXPECT_EQ(Clicks("lr"), "+-") << "Alpha is the last point now";
  EXPECT_EQ(vPoints(e().Route), (std::vector<U16>{a, b, a}));
  EXPECT_EQ(e().eState, RTE_EDIT_WPTS_ALL);
}

TEST_F(NavEditRouteCases, ThePointMenuMovesUpAndDownAndDeletes) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo"), c = u16Wpt("Charlie");
  vEdit(u16Route("Three", {a, b, c}));
  struct STEP {
    const char* pcKeys;
    const char* pcClicks;
    RTE_EDIT_STATE eState;
    std::vector<U16> vRoute;
    S32 nRtePosition;
  };
  const STEP aSteps[] = {
      {"dr", "++", RTE_EDIT_WPTS_RTE, {a, b, c}, 0},
      {"r", "+", RTE_EDIT_MENU_DOWN, {a, b, c}, 0},  // the first point offers no Up
      {"u", "-", RTE_EDIT_MENU_DOWN, {a, b, c}, 0},
      {"r", "+", RTE_EDIT_MENU_DOWN, {b, a, c}, 1},
      {"r", "+", RTE_EDIT_MENU_UP, {b, c, a}, 2},  // onto the last place: the item becomes Up
      {"d", "+", RTE_EDIT_MENU_DEL, {b, c, a}, 2},  // the last point offers no Down
      {"u", "+", RTE_EDIT_MENU_UP, {b, c, a}, 2},
      {"u", "-", RTE_EDIT_MENU_UP, {b, c, a}, 2},
      {"r", "+", RTE_EDIT_MENU_UP, {b, a, c}, 1},
      {"d", "+", RTE_EDIT_MENU_DOWN, {b, a, c}, 1},
      {"d", "+", RTE_EDIT_MENU_DEL, {b, a, c}, 1},
      {"d", "-", RTE_EDIT_MENU_DEL, {b, a, c}, 1},
      {"r", "+", RTE_EDIT_MENU_DEL, {b, c}, 1},
      {"r", "+", RTE_EDIT_MENU_DEL, {b}, 0},
      {"u", "-", RTE_EDIT_MENU_DEL, {b}, 0},  // a lone point offers Delete only
      {"l", "+", RTE_EDIT_WPTS_RTE, {b}, 0},
      {"r", "+", RTE_EDIT_MENU_DEL, {b}, 0},
      {"x", "+", RTE_EDIT_WPTS_RTE, {b}, 0},
  };
  for (const STEP& s : aSteps) {
    EXPECT_EQ(Clicks(s.pcKeys), s.pcClicks) << s.pcKeys << " to " << s.eState;
    EXPECT_EQ(e().eState, s.eState) << s.pcKeys;
    EXPECT_EQ(vPoints(e().Route), s.vRoute) << s.pcKeys << " to " << s.eState;
    EXPECT_EQ(e().nRtePosition, s.nRtePosition) << s.pcKeys << " to " << s.eState;
  }
  EXPECT_TRUE(e().bDirty);
  EXPECT_EQ(vPoints(*T_NAV_pGetRoute(e().nIndex)), (std::vector<U16>{a, b, c})) << "nothing stored yet";
}

TEST_F(NavEditRouteCases, DeletingTheOnlyPointReturnsToTheAllListAndOnlyDiscardIsOffered) {
  const U16 a = u16Wpt("Alpha");
  const U16 n = u16Route("Lone", {a});
  vEdit(n);
  EXPECT_EQ(vStates("drr"), (std::vector<U32>{RTE_EDIT_WPTS, RTE_EDIT_WPTS_RTE, RTE_EDIT_MENU_DEL}));
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(e().eState, RTE_EDIT_WPTS_ALL);
  EXPECT_EQ(e().Route.nCount, 0u);
  // Save refuses an incomplete route with a note; EXIT asks to discard it.
  EXPECT_EQ(Clicks("xdr"), "++-");
  EXPECT_EQ(T_NAV_pLastNote(), &T_NAV_EDIT_PHRASES::Cant_Save_Incomplete_Route);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE);
  EXPECT_EQ(Clicks("x"), "+");
  const char* apc[1] = {nullptr};
  ASSERT_EQ(T_NAV_CONF_u32Queued(apc, 1), 1u);
  EXPECT_STREQ(apc[0], T_NAV_EDIT_PHRASES::Discard_Incomplete_Route[0]);
  EXPECT_TRUE(Answer(false));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE) << "No keeps editing";
  EXPECT_TRUE(s_vCancelCalls.empty());
  (void)Press("x");
  EXPECT_TRUE(Answer(true));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(s_vCancelCalls, (std::vector<U32>{n}));
  EXPECT_EQ(vPoints(*T_NAV_pGetRoute(n)), (std::vector<U16>{a})) << "the stored route is untouched";
}

TEST_F(NavEditRouteCases, TheSharedFieldFollowsTheLinkBox) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  const U16 n = u16Route("Shared", {a, b});
  vLinkBox(true);
  vEdit(n);
  const BOOLEAN bWas = e().Route.bRtNotShared;
  EXPECT_EQ(vStates("ddrx"),
            (std::vector<U32>{RTE_EDIT_WPTS, RTE_EDIT_SHARE, RTE_EDIT_SHARE_VALUE, RTE_EDIT_SHARE}))
      << "EXIT from the Shared value returns to the field";
  EXPECT_FALSE(e().bDirty);
  EXPECT_EQ(vStates("rulud"), (std::vector<U32>{RTE_EDIT_SHARE_VALUE, RTE_EDIT_SHARE_VALUE, RTE_EDIT_SHARE,
                                                RTE_EDIT_WPTS, RTE_EDIT_SHARE}));
  EXPECT_NE(e().Route.bRtNotShared, bWas);
  EXPECT_TRUE(e().bDirty);
  EXPECT_EQ(vStates("dul"), (std::vector<U32>{RTE_EDIT_SAVE, RTE_EDIT_SHARE, RTE_EDIT_WPTS}));
  T_NAV_EDIT_vResetState();

  // Without a link box the row is neither reachable nor drawn.
  vLinkBox(false);
  vEdit(n);
  EXPECT_EQ(vStates("ddul"), (std::vector<U32>{RTE_EDIT_WPTS, RTE_EDIT_SAVE, RTE_EDIT_WPTS, RTE_EDIT_NAME}));
  (void)Press("dd");
  vGolden("edit_route_no_link_box");
  vLinkBox(true);
  vGolden("edit_route_link_box");
}

TEST_F(NavEditRouteCases, SaveStoresTheCopyAndNothingChangedOnlyCancels) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  const U16 n = u16Route("Keep", {a, b});
  vEdit(n);
  EXPECT_EQ(Clicks("ddr"), "+++");
  EXPECT_EQ(s_vCancelCalls, (std::vector<U32>{n})) << "nothing changed: Save cancels";
  EXPECT_TRUE(s_vIndexCalls.empty());

  const U32 u32Updates = T_GATEWAY_NAV_sStandInCalls().u32StorageUpdates;
  vEdit(n);
  // The name's first letter one up; Alpha moved down behind Bravo.
  (void)Press("rux");
  EXPECT_EQ(e().eState, RTE_EDIT_NAME);
  EXPECT_EQ(vStates("drr"), (std::vector<U32>{RTE_EDIT_WPTS, RTE_EDIT_WPTS_RTE, RTE_EDIT_MENU_DOWN}));
  EXPECT_EQ(vStates("r"), (std::vector<U32>{RTE_EDIT_MENU_UP}));
  ASSERT_EQ(vPoints(e().Route), (std::vector<U16>{b, a}));
  EXPECT_EQ(Clicks("xx"), "++");
  EXPECT_EQ(Clicks("x"), "+");
  ASSERT_EQ(Questions(), 1u) << "Save Changes?";
  const char* apc[1] = {nullptr};
  (void)T_NAV_CONF_u32Queued(apc, 1);
  EXPECT_STREQ(apc[0], T_NAV_EDIT_PHRASES::Save_Changes[0]);
  EXPECT_TRUE(Answer(true));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(s_vIndexCalls, (std::vector<U32>{n}));
  const ROUTE* p = T_NAV_pGetRoute(n);
  EXPECT_EQ(vPoints(*p), (std::vector<U16>{b, a}));
  EXPECT_STRNE(p->sName, "Keep");
  EXPECT_EQ(p->sName[0], T_NAV_cNextCharInAlphabet(0, 'K'));
  EXPECT_GT(T_GATEWAY_NAV_sStandInCalls().u32StorageUpdates, u32Updates);
}

// A save the store refuses (a point whose waypoint is gone) keeps the
// editor open with the bad click; nothing is stored or reported saved.
TEST_F(NavEditRouteCases, AFailedSaveKeepsTheEditorOpen) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  const U16 n = u16Route("Gone", {a, b});
  vEdit(n);
  (void)Press("drrr");  // Alpha moved down: changed
  ASSERT_TRUE(e().bDirty);
  e().Route.anWaypoint[0] = NAV_NO_ID;
  EXPECT_EQ(Clicks("xxddr"), "++++-");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE);
  EXPECT_EQ(e().eState, RTE_EDIT_SAVE);
  EXPECT_TRUE(s_vIndexCalls.empty());
  EXPECT_EQ(vPoints(*T_NAV_pGetRoute(n)), (std::vector<U16>{a, b}));
}

TEST_F(NavEditRouteCases, TheNameGrowsByBlanksAndEndsAfterNineteenCharacters) {
  const U16 a = u16Wpt("Alpha");
  vEdit(u16Route("AB", {a}));
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(Clicks("rr"), "++");
  EXPECT_STREQ(e().Route.sName, "AB ") << "the end the cursor reached became a blank";
  EXPECT_EQ(Clicks("l"), "+");
  EXPECT_STREQ(e().Route.sName, "AB") << "a last blank under the cursor is dropped";
  for (int i = 0; i < 17; ++i) (void)Press("r");
  EXPECT_EQ(e().nPosition, 18);
  EXPECT_EQ(std::string(e().Route.sName).size(), 19u);
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(e().eState, RTE_EDIT_SAVE);
  EXPECT_EQ(e().Route.sName[19], '\0');
  EXPECT_EQ(vStates("u"), (std::vector<U32>{RTE_EDIT_WPTS}));
}

TEST_F(NavEditRouteCases, OnlyExitAndTheCursorAreUsed) {
  const U16 a = u16Wpt("Alpha");
  vEdit(u16Route("Keys", {a}));
  const MSG_KEY_CHANGE m = Key('M');
  EXPECT_FALSE(T_NAV_vEditRouteHandleKeys(&m));
  EXPECT_EQ(Press("m"), "T") << "swallowed by the frame";
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(e().eState, RTE_EDIT_NAME);
}

// ---- the route picker ----

TEST_F(NavEditRouteCases, ThePickerOpensOnlyOnRoutes) {
  EXPECT_FALSE(T_NAV_EDIT_bSelectRouteSetup(TRUE, vRouteCall, nullptr, &NAV_TEXT::Waypoints));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditRouteCases, ReverseIsPassedOnWithTheRoute) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  const U16 nZulu = u16Route("Zulu", {a, b});
  const U16 nMike = u16Route("Mike", {b, a});
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(TRUE, vRouteCall, nullptr, &NAV_TEXT::Waypoints));
  const NAV_RTE_SEL& s = T_NAV_EDIT_rRteSel();
  EXPECT_EQ(s.nPosition, NAV_RTE_DIRECTION_ROW);
  EXPECT_EQ(Clicks("ulrrlrd"), "--+-++" "+");
  EXPECT_TRUE(s.bReverse);
  EXPECT_EQ(Clicks("dd"), "+-") << "two routes";
  EXPECT_EQ(Clicks("l"), "-");
  EXPECT_EQ(Clicks("r"), ".") << "the caller's function answers";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  ASSERT_EQ(s_vRouteCalls.size(), 1u);
  EXPECT_EQ(s_vRouteCalls[0].first, nZulu) << "sorted by name: Mike, Zulu";
  EXPECT_EQ(s_vRouteCalls[0].second, TRUE);

  // Without the Direction row: forward, and the question first.
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(FALSE, vRouteCall, &NAV_TEXT::Waypoints, &NAV_TEXT::Waypoints));
  EXPECT_EQ(s.nPosition, 0);
  EXPECT_EQ(Clicks("ur"), "-+");
  ASSERT_EQ(Questions(), 1u);
  EXPECT_TRUE(Answer(true));
  ASSERT_EQ(s_vRouteCalls.size(), 2u);
  EXPECT_EQ(s_vRouteCalls[1].first, nMike);
  EXPECT_EQ(s_vRouteCalls[1].second, FALSE);
}

TEST_F(NavEditRouteCases, ThePickerScrollsEightRows) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  for (char c = 'A'; c < 'A' + 10; ++c) (void)u16Route(std::string(1, c).c_str(), {a, b});
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(TRUE, nullptr, nullptr, &NAV_TEXT::Waypoints));
  const NAV_RTE_SEL& s = T_NAV_EDIT_rRteSel();
  EXPECT_EQ(Arrows(630, 110), std::make_pair(false, true));
  (void)Press(std::string(8, 'd'));
  EXPECT_EQ(s.nPosition, 7);
  EXPECT_EQ(s.nTop, 0);
  EXPECT_EQ(Arrows(630, 110), std::make_pair(true, true));
  (void)Press("dd");
  EXPECT_EQ(s.nTop, 2);
  EXPECT_EQ(Arrows(630, 110), std::make_pair(true, false));
  (void)sClicks();
  EXPECT_EQ(Clicks("d"), "-");
  EXPECT_EQ(Clicks("d", 2), "-") << "a repeat at the end is refused too";
  EXPECT_EQ(Clicks("u", 2), ".") << "a repeated move is silent";
  // Without a select function taking a route gives the good click.
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

// ---- the leg list ----

TEST_F(NavEditRouteCases, TenPointsShowTheDownMarkUntilTheLastIsOnScreen) {
  std::vector<U16> ids;
  for (int i = 0; i < 10; ++i) ids.push_back(u16Wpt(("P" + std::to_string(i)).c_str(), 45.0 + 0.01 * i, 10.0));
  T_NAV_EDIT_vRouteInfoSetup(u16Route("Ten", ids), &NAV_TEXT::Waypoints);
  ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE_INFO);
  const NAV_RTE_INFO& r = T_NAV_EDIT_rRteInfo();
  EXPECT_EQ(Arrows(669, 110), std::make_pair(false, true));
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_EQ(Arrows(669, 110), std::make_pair(true, true));
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_EQ(r.nRteTop, 1);
  EXPECT_EQ(Arrows(669, 110), std::make_pair(true, true)) << "the tenth point still below";
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_EQ(r.nRteTop, 2);
  EXPECT_EQ(Arrows(669, 110), std::make_pair(true, false)) << "the tenth point on the last row";
  EXPECT_EQ(Clicks("d"), "-");
  EXPECT_EQ(Clicks("uuuu"), "+++-");
  EXPECT_EQ(Clicks("x"), "+");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditRouteCases, LegsAgreeWithRhumbSolve) {
  ORACLE_REQUIRE("RhumbSolve");
  const POSITION aPlaces[] = {{45.0, 10.0}, {45.4, 10.7}, {44.8, 11.2}, {44.1, 10.1}, {44.6, 9.3}, {-33.9, 151.2},
                              {-34.1, 151.0}};
  std::vector<U16> ids;
  std::vector<std::string> in;
  for (size_t i = 0; i < std::size(aPlaces); ++i) {
    ids.push_back(u16Wpt(("L" + std::to_string(i)).c_str(), aPlaces[i].lat, aPlaces[i].lon));
    if (i == 0) continue;
    // The oracle gets the places as the unit holds them, in whole Mercator metres.
    POSITION a{}, b{};
    ASSERT_EQ(nv_MeterToDegr(&T_NAV_pGetWaypoint(ids[i - 1])->pt, &a), NV_OK);
    ASSERT_EQ(nv_MeterToDegr(&T_NAV_pGetWaypoint(ids[i])->pt, &b), NV_OK);
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.9f %.9f %.9f %.9f", a.lat, a.lon, b.lat, b.lon);
    in.emplace_back(ac);
  }
  T_NAV_EDIT_vRouteInfoSetup(u16Route("Legs", ids), &NAV_TEXT::Waypoints);
  const NAV_RTE_INFO& r = T_NAV_EDIT_rRteInfo();
  const auto out = oracle::Run("RhumbSolve -i -e 6378388 1/297", in);
  ASSERT_EQ(out.size(), in.size());
  // Courses come from the Mercator plane (a few hundredths of a degree on
  // legs of tens of miles); a minute of latitude counts as a nautical mile
  // (within 0.6 % of the ellipsoid's, the float distance well inside that).
  for (size_t k = 0; k < out.size(); ++k) {
    const auto n = oracle::Numbers(out[k]);
    ASSERT_GE(n.size(), 2u) << out[k];
    const double dCourse = std::fmod(n[0] + 360.0, 360.0);
    double dDiff = std::fabs(r.fBRG[k] - dCourse);
    dDiff = std::min(dDiff, 360.0 - dDiff);
    EXPECT_LT(dDiff, 0.05) << "leg " << k;
    const double dNm = dConvertFromInternal(r.fDTG[k], D_DISTANCE, U_NAUT_MILES);
    EXPECT_NEAR(dNm, n[1] / 1852.0, n[1] / 1852.0 * 0.006) << "leg " << k;
  }
}

TEST_F(NavEditRouteCases, MagneticBearingsTakeTheVariation) {
  const U16 a = u16Wpt("South", 45.0, 10.0), b = u16Wpt("North", 45.2, 10.0);
  test_settings::Publish(KEY_SUHD, U_DEG_MAGNETIC, D_UNITS);
  test_settings::PublishF(KEY_IMGV, 10.0f);
  T_NAV_EDIT_vRouteInfoSetup(u16Route("Due North", {a, b}), &NAV_TEXT::Waypoints);
  EXPECT_NEAR(T_NAV_EDIT_rRteInfo().fBRG[0], 350.0, 0.01);
  EXPECT_EQ(T_NAV_EDIT_rRteInfo().unitsBRG, U_DEG_MAGNETIC);
}

// ---- records holding more than a route can ----

TEST_F(NavEditRouteCases, AStoredCountAboveFiftyReadsAsFifty) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  const U16 n = u16Route("Broken", {a, b});
  ROUTE* p = T_NAV_pGetRoute(n);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) p->anWaypoint[i] = i % 2 == 0 ? a : b;
  p->nCount = 0x3FFFFFFF;
  testframe::SCREEN screen;

  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(FALSE, nullptr, nullptr, &NAV_TEXT::Waypoints));
  T_NAV_EDIT_vRender(screen.p(), nullptr);
  T_NAV_EDIT_vResetState();

  T_NAV_EDIT_vRouteInfoSetup(n, &NAV_TEXT::Waypoints);
  EXPECT_EQ(T_NAV_EDIT_rRteInfo().Route.nCount, NAV_ROUTE_POINTS);
  (void)Press(std::string(60, 'd'));
  EXPECT_EQ(T_NAV_EDIT_rRteInfo().nRteTop, static_cast<S32>(NAV_ROUTE_POINTS) - 8);
  T_NAV_EDIT_vRender(screen.p(), nullptr);
  T_NAV_EDIT_vResetState();

  vEdit(n);
  EXPECT_EQ(e().Route.nCount, NAV_ROUTE_POINTS);
  EXPECT_EQ(Clicks("drlr"), "+++-") << "full: the 51st is refused";
  (void)Press("lr" + std::string(60, 'd'));
  EXPECT_EQ(e().nRtePosition, static_cast<S32>(NAV_ROUTE_POINTS) - 1);
  EXPECT_EQ(e().nRteTop, static_cast<S32>(NAV_ROUTE_POINTS) - 8);
  (void)Press("rdr");
  EXPECT_EQ(e().Route.nCount, NAV_ROUTE_POINTS - 1);
  T_NAV_EDIT_vRender(screen.p(), nullptr);
  p->nCount = 2;
}

// A title and a route name that together pass every line's room are cut,
// not written past their buffers; the frame still draws the list.
TEST_F(NavEditRouteCases, LongTextsAreCutToTheirLines) {
  static const std::string s_sLong(300, 'W');
  static PHRASE s_Title = {s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(),
                           s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(),
                           s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(),
                           s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(), s_sLong.c_str(),
                           s_sLong.c_str(), s_sLong.c_str()};
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  const U16 n = u16Route("WWWWWWWWWWWWWWWWWWW", {a, b});
  std::memset(T_NAV_pGetRoute(n)->sName, 'W', sizeof T_NAV_pGetRoute(n)->sName);  // no end in the record
  testframe::SCREEN screen;
  for (int k = 0; k < 3; ++k) {
    if (k == 0) {
      ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(FALSE, nullptr, nullptr, &s_Title));
    } else if (k == 1) {
      T_NAV_EDIT_vEditRouteSetup(n, nullptr, nullptr, &s_Title);
    } else {
      T_NAV_EDIT_vRouteInfoSetup(n, &s_Title);
    }
    T_NAV_EDIT_vRender(screen.p(), nullptr);
    EXPECT_EQ(testframe::colAt(screen.p(), 400, 200), COLOR_colEntry(129)) << "screen " << k << " drew its list";
    T_NAV_EDIT_vResetState();
  }
  EXPECT_EQ(std::strlen(e().Route.sName), 19u) << "the editor's copy ends within the record";
}

// The navigation task picks, edits, saves and lists routes while the view
// task draws them: both locks in one order, and the drawing never sees a
// screen half set up.
TEST_F(NavEditRouteCases, WorkedAndDrawnAtOnce) {
  const U16 a = u16Wpt("Alpha", 45.0, 10.0), b = u16Wpt("Bravo", 45.1, 10.1), c = u16Wpt("Charlie", 45.2, 10.0);
  const U16 n = u16Route("Busy", {a, b, c});
  const U32 u32Frames = u32WorkWhileDrawn(40, [&](U32) {
    if (T_NAV_EDIT_bSelectRouteSetup(TRUE, vRouteCall, nullptr, nullptr)) (void)Press("rdr");
    T_NAV_EDIT_vEditRouteSetup(n, vIndexCall, vCancelCall, nullptr);
    (void)Press("drrrllrxdr");  // the first point moved down, Alpha appended, saved
    T_NAV_EDIT_vRouteInfoSetup(n, nullptr);
    (void)Press("ddux");
  });
  EXPECT_GT(u32Frames, 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(s_vRouteCalls.empty());
  EXPECT_FALSE(s_vIndexCalls.empty()) << "edits were saved";
  EXPECT_GE(T_NAV_pGetRoute(n)->nCount, 4u) << "Alpha appended at least once";
  EXPECT_LE(T_NAV_pGetRoute(n)->nCount, NAV_ROUTE_POINTS);
}

// ---- golden frames ----

TEST_F(NavEditRoute, GoldenPickerOnTheDirectionRowAndOnARoute) {
  const U16 a = u16Wpt("Alpha"), b = u16Wpt("Bravo");
  (void)u16Route("Evening Run", {a, b, a}, 1600100000u);
  (void)u16Route("Morning", {b, a}, 1600200000u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(TRUE, nullptr, nullptr, &NAV_TEXT::Waypoints));
  (void)Press("r");
  vGolden("edit_route_picker_direction");
  (void)Press("d");
  vGolden("edit_route_picker_row");
}

TEST_F(NavEditRoute, GoldenEditorWithItsPointMenu) {
  std::vector<U16> ids;
  for (const char* pc : {"Anchorage", "Bluff", "Cove", "Dock", "Eddy", "Ferry", "Gap", "Harbor", "Inlet"}) {
    ids.push_back(u16Wpt(pc));
  }
  vEdit(u16Route("Lake Tour", {ids[0], ids[2], ids[4], ids[6]}));
  (void)Press("drddr");
  ASSERT_EQ(e().eState, RTE_EDIT_MENU_UP);
  vGolden("edit_route_point_menu");
  (void)Press("llddd");
  ASSERT_EQ(e().eState, RTE_EDIT_WPTS_ALL);
  vGolden("edit_route_all_list");
  (void)Press("x" "urrr");
  ASSERT_EQ(e().eState, RTE_EDIT_NAME_VALUE);
  vGolden("edit_route_name");
}

TEST_F(NavEditRoute, GoldenLegList) {
  std::vector<U16> ids;
  for (int i = 0; i < 10; ++i) {
    ids.push_back(u16Wpt(("Mark " + std::to_string(i + 1)).c_str(), 45.0 + 0.02 * i, 10.0 + 0.03 * (i % 3)));
  }
  vFix(44.95, 9.98);
  T_NAV_EDIT_vRouteInfoSetup(u16Route("Ten Marks", ids, 1600300000u), &NAV_TEXT::Waypoints);
  vGolden("edit_route_info");
  (void)Press("ddd");
  vGolden("edit_route_info_end");
}

}  // namespace
