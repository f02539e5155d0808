// Man overboard: the MOB waypoint (name from the local date and time, the
// boat's place and depth), the target on it and the navigation back, the
// cancel, the other unit's MOB and its cancel, playback, a store without
// room, and the general end of navigation with its save question.
#include <gtest/gtest.h>

#include <ctime>

#include "nav/t_nav_mob.h"
#include "nav_action_fixture.h"
#include "runtime/system_state.h"

namespace {

using namespace nav_test;

class NavMob : public NavActionFixture {
 protected:
  static U32 u32Utc(int y, int mo, int d, int h, int mi) {
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return static_cast<U32>(timegm(&t));
  }
  static const WAYPOINT& rMob() { return *T_NAV_pGetWaypoint(T_NAV_u16GetMOBWaypoint()); }
};

// The name: "MOB" and the local month, day, hour and minute.
TEST_F(NavMob, NameFromTheLocalDateAndTime) {
  struct CASE {
    bool bTime;
    S32 s32Zone;
    BOOLEAN bDst;
    const char* pcName;
  };
  const CASE aCases[] = {
      {true, -300, TRUE, "MOB03031007"},
      {true, -300, FALSE, "MOB03030907"},
      {true, 60, FALSE, "MOB03031507"},
      {false, -300, TRUE, "MOB"},
  };
  for (const CASE& c : aCases) {
    test_settings::SetS(KEY_SLTZ, c.s32Zone);
    test_settings::Set(KEY_SDST, c.bDst);
    if (c.bTime) {
      test_settings::Set(KEY_IDTM, u32Utc(2021, 3, 3, 14, 7));
    } else {
      H_DATABASE_vDeleteEntry(MAKE_FCID("IDTM"));
    }
    char ac[12] = {};
    T_NAV_vCreateMOBName(ac);
    EXPECT_EQ(std::string(ac, strnlen(ac, sizeof ac)), c.pcName) << c.s32Zone << c.bDst;
  }
}

TEST_F(NavMob, StartMarksTargetsAndNavigatesBack) {
  test_settings::SetF(KEY_IDEP, 700.0f);
  vView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  m_capture.vForget();
  (void)aTexts();
  T_NAV_vStartMOB();
  ASSERT_TRUE(T_NAV_bIsMOBInProgress());
  const U16 id = T_NAV_u16GetMOBWaypoint();
  const WAYPOINT& w = rMob();
  EXPECT_EQ(w.u8Status, WAYPOINT_STATUS_MOB);
  EXPECT_EQ(w.u8Icon, MOB_ICON);
  EXPECT_EQ(w.bWpNotShared, 0);
  EXPECT_EQ(w.pt.x, m_ptBoat.x);
  EXPECT_EQ(w.pt.y, m_ptBoat.y);
  EXPECT_EQ(w.u16Depth, 65535) << "700 m is kept as 655.35 m";
  EXPECT_EQ(test_settings::Get(KEY_CLWC), id) << "the last created waypoint";
  EXPECT_EQ(test_settings::Get(KEY_ITWP), id);
  EXPECT_EQ(aRoute(), (std::vector<U16>{id, id}));
  EXPECT_EQ(test_settings::Get(KEY_INIP), 1u);
  EXPECT_EQ(test_settings::Get(KEY_IDWP), id);
  EXPECT_EQ(test_settings::Get(KEY_IOWP), id);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ITRK), 0.0f);
  EXPECT_NEAR(test_settings::GetF(KEY_MOBX), 45.0f, 1e-4);
  EXPECT_NEAR(test_settings::GetF(KEY_MOBY), -93.0f, 1e-4);
  EXPECT_EQ(test_settings::GetS(KEY_CVEW), CHART_VIEW_PRIORITY) << "the chart comes up";
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(sArgs("U_VELLICOR_u16SendMOBStart"), std::to_string(id));
  EXPECT_EQ(aTexts().back(), "MOB navigation started");
  const auto v = m_capture.aDrain();
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Remove Target"), 14u);
  const auto cancel = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Cancel MOB Navigation");
  ASSERT_EQ(cancel.size(), 1u);
  EXPECT_EQ(cancel[0].eView, USED_BY_ALL);
  EXPECT_EQ(cancel[0].eSplit, SPLIT_FULL_WINDOW);
  EXPECT_EQ(cancel[0].nPriority, 0);

  // Cancel: navigation and target end, the waypoint stays.
  T_NAV_vCancelMOB();
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 0xFFFFu);
  EXPECT_EQ(T_NAV_pGetWaypoint(id)->u8Status, WAYPOINT_STATUS_MOB);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendMOBCancel"), 1u);
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_UNREGISTER_MENU_ITEM, "Cancel MOB Navigation"), 1u);
}

// A grid shown goes (and its removal is the feedback); in playback the
// waypoint and the target come but no navigation.
TEST_F(NavMob, GridRemovalAndPlayback) {
  test_settings::Set(KEY_IGWP, 4);
  T_NAV_vStartMOB();
  EXPECT_EQ(test_settings::Get(KEY_IGWP), 0xFFFFu);
  EXPECT_EQ(cClick(), '-');
  T_NAV_vCancelMOB();

  test_settings::Set(KEY_CCST, STATE_PLAYBACK);
  vClearClicks();
  T_NAV_vStartMOB();
  ASSERT_TRUE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(test_settings::Get(KEY_ITWP), T_NAV_u16GetMOBWaypoint());
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u) << "no navigation during playback";
}

// Without a slot, even of the six kept for MOB: the store's error, and
// neither a navigation to nor a target on a waypoint that does not exist.
TEST_F(NavMob, NoSlotLeftNavigatesNowhere) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_MOB;
  U32 n = 0;
  while (T_NAV_u16WaypointAdd(&w, TRUE, FALSE) != NAV_NO_ID) {
    w.pt.x += 10;
    ASSERT_LT(++n, NAV_WAYPOINT_SLOTS + 1);
  }
  (void)aTexts();
  T_NAV_vStartMOB();
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 0xFFFFu);
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "No more waypoints can be saved. Out of waypoint memory.");
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendMOBStart"), 0u);
}

// The other unit's MOB: its waypoint navigated, the time counted from its
// own time; its cancel is quiet; a waypoint that never arrived starts nothing.
TEST_F(NavMob, LinkBoxStartAndStop) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_MOB;
  w.pt = POINT{m_ptBoat.x + 100, m_ptBoat.y};
  w.u32DateTime = CLOCK - 90;
  const U16 id = T_NAV_u16WaypointAdd(&w, TRUE, FALSE);
  T_NAV_vInitiateMOB(id);
  EXPECT_TRUE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(test_settings::Get(KEY_IDWP), id);
  EXPECT_EQ(T_NAV_psRouteState()->u32TimeOWT, CLOCK - 90);
  EXPECT_EQ(T_NAV_u32NavStartTime(), CLOCK - 90);
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendTargetWaypoint"), 0u) << "the link box is not told back";
  vClearClicks();
  m_capture.vForget();
  T_NAV_vStopMOB();
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 0xFFFFu);
  EXPECT_EQ(cClick(), '-');
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendMOBCancel"), 0u);
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_UNREGISTER_MENU_ITEM, "Cancel MOB Navigation"), 1u)
      << "no cancel item left to end a later navigation";

  T_NAV_vInitiateMOB(2999);
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
}

// Ending a route of the user's asks first (and tells the link box at once);
// a go-to ends at once.
TEST_F(NavMob, EndNavigationAsksForARoute) {
  const U16 a = u16Waypoint("A", POINT{m_ptBoat.x + 500, m_ptBoat.y});
  const U16 b = u16Waypoint("B", POINT{m_ptBoat.x + 900, m_ptBoat.y});
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(a));
  T_NAV_vEndNavigation(TRUE, nullptr);
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u) << "a go-to ends at once";
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(a));
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(b));
  T_NAV_vEndNavigation(TRUE, nullptr);
  EXPECT_TRUE(bAsked());
  EXPECT_EQ(test_settings::Get(KEY_INIP), 1u) << "still navigating while the question is open";
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendStopNavigation"), 2u);
  T_NAV_vEndNavigation(FALSE, nullptr);
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);
}

}  // namespace
