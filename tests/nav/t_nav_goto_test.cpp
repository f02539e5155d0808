// Go-to: the GO TO key by view and cursor (a temporary waypoint on open
// water, the route menus of a waypoint on stored routes, the Wakeline and
// contour menus, the point list elsewhere), its refusals, the autopilot's
// reach, the point list's choices, position holds and the place of a mark.
#include <gtest/gtest.h>

#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_mob.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "navscreens/t_nav_edit_pick.h"
#include "nav/t_nav_contour.h"
#include "lake_slots.h"
#include "lakechart/fnw_pivora.h"
#include "nav_action_fixture.h"
#include "runtime/system_state.h"

namespace {

using namespace nav_test;

class NavGoTo : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    m_ptWater = POINT{m_ptBoat.x + 3000, m_ptBoat.y + 2000};
  }
  static U32 u32Temporaries() {
    U32 n = 0;
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) n += T_NAV_pGetWaypoint(static_cast<U16>(s))->u8Status == WAYPOINT_STATUS_TEMPORARY;
    return n;
  }
  POINT m_ptWater{};
};

// Open water in a chart pane: a temporary waypoint under the cursor, the
// cursor's own, and a go-to of it; in a sonar pane the same place but the
// cursor waypoint untouched.
TEST_F(NavGoTo, OpenWaterMakesATemporaryWaypoint) {
  struct CASE {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    bool bCursorWaypoint;
  };
  for (const CASE& c : {CASE{CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, true},
                        CASE{CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true},
                        CASE{SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false}}) {
    T_NAV_vEndNavigationNow();
    vView(c.eView, c.eSplit);
    vCursorAt(m_ptWater);
    test_settings::Set(KEY_ICWP, NAV_NO_ID);
    vClearClicks();
    T_NAV_vHandleGoTo();
    ASSERT_EQ(test_settings::Get(KEY_INIP), 1u) << c.eView;
    const U32 id = test_settings::Get(KEY_IDWP);
    const WAYPOINT* w = T_NAV_pGetWaypoint(static_cast<U16>(id));
    EXPECT_EQ(w->u8Status, WAYPOINT_STATUS_TEMPORARY);
    EXPECT_EQ(w->pt.x, m_ptWater.x);
    EXPECT_EQ(w->pt.y, m_ptWater.y);
    EXPECT_EQ(test_settings::Get(KEY_ICWP), c.bCursorWaypoint ? id : NAV_NO_ID) << c.eView;
    EXPECT_EQ(cClick(), 'g');
    EXPECT_EQ(sArgs("U_VELLICOR_u16SendAddToTravelRoute"), std::to_string(id));
  }
}

// A go-to that cannot start leaves no temporary waypoint behind.
TEST_F(NavGoTo, FailedGoToRemovesItsTemporaryWaypoint) {
  test_settings::Set(KEY_CCST, STATE_PLAYBACK);
  vCursorAt(m_ptWater);
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
  EXPECT_EQ(u32Temporaries(), 0u);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), NAV_NO_ID);
}

TEST_F(NavGoTo, RefusalsAndThePointList) {
  T_NAV_MOB_vTestSet(0);
  vCursorAt(m_ptWater);
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "MOB navigation is in progress");
  EXPECT_EQ(T_NAV_s32LastNoteSeconds(), 2);
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
  T_NAV_vResetMOB();

  H_DATABASE_vDeleteEntry(MAKE_FCID("ILAT"));
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "GPS Fix required for this operation");
  vFix(m_ptBoat);

  // Elsewhere, or without an active cursor: the point list.
  (void)u16Waypoint("A", m_ptWater);
  for (bool bCursor : {true, false}) {
    vView(bCursor ? DOWNRIGGER_VIEW_PRIORITY : CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    test_settings::Set(KEY_ICAC, bCursor ? TRUE : FALSE);
    T_NAV_vHandleGoTo();
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT) << bCursor;
    EXPECT_EQ(sText(T_NAV_EDIT_pTitle()), "Select Point to Go To") << bCursor;
    EXPECT_EQ(cClick(), 'g');
    T_NAV_EDIT_vResetState();
  }
}

// A waypoint on stored routes: the GoTo menu with the travel choices.
TEST_F(NavGoTo, WaypointOnRoutesOpensTheGoToMenu) {
  const U16 a = u16Waypoint("A", m_ptWater), b = u16Waypoint("B", POINT{m_ptWater.x + 500, m_ptWater.y});
  vCursorAt(m_ptWater);
  test_settings::Set(KEY_ICWP, a);
  vStoredRoute(4, {a, b});
  using V = std::vector<std::string>;
  struct CASE {
    S32 s32Travelled;
    bool bSecondRoute;
    V aItems;
  };
  const CASE aCases[] = {
      {-1, false, V{"Go To Point", "Forward from Point", "Reverse from Point", "Travel Forward", "Travel Reverse"}},
      {4, false, V{"Go To Point", "Forward from Point", "Reverse from Point"}},
      {-1, true, V{"Go To Point", "Route", "Route"}},
  };
  for (const CASE& c : aCases) {
    if (c.bSecondRoute) vStoredRoute(9, {b, a});
    test_settings::SetS(KEY_CCRT, c.s32Travelled);
    m_capture.vForget();
    T_NAV_vHandleGoTo();
    const auto menus = aFind(m_capture.aDrain(), CMD_ID_ACTIVATE_INFO_MENU, "GoTo Menu");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].aChoices, c.aItems);
    EXPECT_EQ(cClick(), 'g');
    EXPECT_EQ(test_settings::Get(KEY_INIP), 0u) << "nothing navigated before a choice";
  }
  EXPECT_EQ(test_settings::Get(KEY_IRT0) + test_settings::Get(KEY_IRT1), 13u) << "the slots name the two routes";
  // "Go To Point" of the menu goes to the cursor waypoint.
  T_NAV_vGoToWaypointInMenu();
  EXPECT_EQ(test_settings::Get(KEY_IDWP), a);
}

// The autopilot: too far and not navigating is refused; navigating it takes
// the go-to; a Wakeline under the cursor needs the autopilot.
TEST_F(NavGoTo, AutopilotReachAndWakelines) {
  test_settings::Set(KEY_KVNE, TRUE);
  const U16 a = u16Waypoint("A", m_ptWater);
  vCursorAt(m_ptWater);
  test_settings::Set(KEY_ICWP, a);
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "Selected location is too far for Pivora navigation");
  EXPECT_EQ(T_NAV_s32LastNoteSeconds(), 3);
  test_settings::Set(KEY_INIP, 1);
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(sArgs("U_PIVORA_vGotoWaypoint"), std::to_string(a) + " 0");
  test_settings::Set(KEY_INIP, 0);

  // A Wakeline end at the cursor, shown on the chart.
  WAKELINE* w = T_NAV_pGetWakeline(6);
  w->tHeader.nCount = 2;
  w->tHeader.u32DateTime = 9;
  w->tHeader.u32Visible = w->tHeader.u32DisplayedOnChart = 1;
  std::strncpy(w->tHeader.sName, "WL0006", sizeof w->tHeader.sName);
  w->aTrackPoints[0] = POINT{m_ptWater.x + 1, m_ptWater.y};
  w->aTrackPoints[1] = POINT{m_ptWater.x + 900, m_ptWater.y};
  test_settings::Set(KEY_ICWP, NAV_NO_ID);
  test_settings::Set(KEY_ICIT, 6);
  test_settings::Set(KEY_KVUF, TRUE);
  test_settings::Set(KEY_KVNE, FALSE);
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "Pivora Navigation is off. Wakelines cannot be followed.");
  test_settings::Set(KEY_KVNE, TRUE);
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{TRUE, FALSE, TRUE});
  m_capture.vForget();
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'g');
  const auto v = m_capture.aDrain();
  const auto menu = aFind(v, CMD_ID_REGISTER_FLOATING_MENU, "Navigate Wakeline");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].sTab, "WL0006") << "titled with the track's name";
  std::vector<std::string> aItems;
  for (const REQUEST& r : v) {
    if (r.eCmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM && r.sTab == "Navigate Wakeline") aItems.push_back(r.sName);
  }
  EXPECT_EQ(aItems, (std::vector<std::string>{"Navigate to Start", "Navigate to End", "Go To position"}));
  EXPECT_EQ(nCount(v, CMD_ID_ACTIVATE_FLOATING_MENU, "Navigate Wakeline"), 1u);
}

// A contour under the cursor is offered; without one the cursor position is
// the destination, with the search's single click.
TEST_F(NavGoTo, ContourOfferOrTheCursorPosition) {
  test_settings::Set(KEY_KVNE, TRUE);
  test_settings::Set(KEY_SCCL, TRUE);
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{TRUE, FALSE, FALSE});
  const TEST_LAKE_SLOTS lake;
  const lakecard::CARD card = lake.OpenBasin();
  vCursorAt(TEST_LAKE_ptBasin(card, 20.0, 180.0));
  m_capture.vForget();
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'g');
  std::vector<std::string> aItems;
  for (const REQUEST& r : m_capture.aDrain()) {
    if (r.eCmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM && r.sTab == "Go To") aItems.push_back(r.sName);
  }
  EXPECT_EQ(aItems, (std::vector<std::string>{"Follow the Contour", "Go To position"}));
  EXPECT_EQ(u32Calls("U_PIVORA_vGotoWaypoint"), 0u);

  EXPECT_NE(T_NAV_pContourPick(), nullptr);
  // In the middle of the basin no contour lies near.
  vCursorAt(TEST_LAKE_ptBasin(card, 40.0, 0.0, 3.0));
  T_NAV_vHandleGoTo();
  EXPECT_EQ(cClick(), 'g') << "one click, the search's";
  EXPECT_EQ(u32Calls("U_PIVORA_vGotoWaypoint"), 1u);
  // "Go To position" of the menu drops the pick and goes to the cursor.
  T_NAV_vHandleGoTo_GoToCursorPosition();
  EXPECT_EQ(T_NAV_pContourPick(), nullptr);
  EXPECT_EQ(FnwPivoraLiveRequests(), 0);
  EXPECT_EQ(u32Calls("U_PIVORA_vGotoWaypoint"), 2u);
}

// The point list: a route goes forward for its end entry (2), in reverse for
// its start (1); with the autopilot a waypoint too far is refused.
TEST_F(NavGoTo, PointListChoices) {
  const U16 a = u16Waypoint("A", m_ptWater), b = u16Waypoint("B", POINT{m_ptWater.x + 700, m_ptWater.y});
  vStoredRoute(2, {a, b});
  ST_POINT_TYPE_INDEX p{};
  p.nType = 2;
  p.nIndex = 2;
  p.nRouteStartEnd = 2;
  T_NAV_vGoToPoint(&p);
  EXPECT_EQ(aDestinations(), (std::vector<U16>{a, b}));
  EXPECT_EQ(cClick(), 'g') << "the travel's own click, and no other";
  p.nRouteStartEnd = 1;
  T_NAV_vGoToPoint(&p);
  EXPECT_EQ(aDestinations(), (std::vector<U16>{b, a}));
  (void)cClick();
  p.nType = 0;
  p.nIndex = b;
  T_NAV_vEndNavigationNow();
  T_NAV_vGoToPoint(&p);
  EXPECT_EQ(test_settings::Get(KEY_IDWP), b);
  EXPECT_EQ(cClick(), 'g');
  p.nType = 5;
  T_NAV_vGoToPoint(&p);
  EXPECT_EQ(cClick(), 'b');

  test_settings::Set(KEY_KVNE, TRUE);
  struct CASE {
    U32 u32Type;
    BOOLEAN bClose;
    const char* pcCall;
    std::string sArgs;
    char cClick;
  };
  const CASE aCases[] = {
      {0, FALSE, "U_PIVORA_vGotoWaypoint", "", 'b'},
      {0, TRUE, "U_PIVORA_vGotoWaypoint", std::to_string(a) + " 0", 'g'},
      {1, TRUE, "U_PIVORA_vFollowWakeline", "3 1", 'g'},
      {2, FALSE, "U_PIVORA_vFollowRoute", "2 1", 'g'},
  };
  for (const CASE& c : aCases) {
    T_NAV_STANDIN_vReset();
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{c.bClose, FALSE, FALSE});
    ST_POINT_TYPE_INDEX q{};
    q.nType = c.u32Type;
    q.nIndex = c.u32Type == 0 ? a : (c.u32Type == 1 ? 3 : 2);
    q.nWakelineStartEnd = 1;
    q.nRouteStartEnd = 1;
    T_NAV_vGoToPoint(&q);
    EXPECT_EQ(sArgs(c.pcCall), c.sArgs) << c.u32Type;
    EXPECT_EQ(cClick(), c.cClick) << c.u32Type;
  }
}

// Position holds: the cursor variant always a hold for the autopilot, the
// last waypoint only when it is a position-hold point.
TEST_F(NavGoTo, PositionHolds) {
  const U16 a = u16Waypoint("A", m_ptWater);
  test_settings::Set(KEY_ICWP, a);
  test_settings::Set(KEY_CLWC, a);
  T_NAV_vHoldfastCursorWaypoint();
  EXPECT_EQ(cClick(), 'b') << "too far";
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{TRUE, FALSE, FALSE});
  test_settings::Set(KEY_KVNE, TRUE);
  T_NAV_vHoldfastCursorWaypoint();
  EXPECT_EQ(sArgs("U_PIVORA_vGotoWaypoint"), std::to_string(a) + " 1");
  EXPECT_EQ(cClick(), 'g');
  T_NAV_STANDIN_vReset();
  T_NAV_vHoldfastLastWaypoint();
  EXPECT_EQ(u32Calls("U_PIVORA_vGotoWaypoint"), 0u) << "not a position-hold point";
  T_NAV_pGetWaypoint(a)->u8Icon = PIVORA_HOLDFAST_ICON;
  T_NAV_vHoldfastLastWaypoint();
  EXPECT_EQ(sArgs("U_PIVORA_vGotoWaypoint"), std::to_string(a) + " 1");
  test_settings::Set(KEY_KVNE, FALSE);
  T_NAV_vHoldfastLastWaypoint();
  EXPECT_EQ(test_settings::Get(KEY_IDWP), a) << "without the autopilot the unit navigates";
}

// Where a mark goes: the chart or radar cursor, the sonar cursor with a
// depth, or the fix.
TEST_F(NavGoTo, PlaceOfANewMark) {
  POINT pt{};
  EXPECT_FALSE(T_NAV_vGetPosBeforeMark(nullptr));
  EXPECT_TRUE(T_NAV_vGetPosBeforeMark(&pt));
  EXPECT_EQ(pt.x, m_ptBoat.x);
  vCursorAt(m_ptWater);
  for (LAYER_ID e : {CHART_VIEW_PRIORITY, RADAR_VIEW_PRIORITY}) {
    vView(e, SPLIT_FULL_WINDOW);
    pt = POINT{};
    EXPECT_TRUE(T_NAV_vGetPosBeforeMark(&pt)) << e;
    EXPECT_EQ(pt.y, m_ptWater.y) << e;
  }
  vView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  test_settings::Set(KEY_ICLV, TRUE);
  (void)aTexts();
  EXPECT_FALSE(T_NAV_vGetPosBeforeMark(&pt)) << "no cursor depth";
  EXPECT_EQ(cClick(), 'b');
  EXPECT_TRUE(aTexts().empty()) << "no note";
  test_settings::SetF(KEY_ICDP, 4.5f);
  EXPECT_TRUE(T_NAV_vGetPosBeforeMark(&pt));
}

}  // namespace
