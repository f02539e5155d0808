// Navigation started from the manager: the waypoint actions reach the
// navigation core and close the manager, the Wakeline actions ask the
// autopilot to follow the Wakeline; Cursor To and the Wakeline actions bring
// the chart view up. A row of another kind does nothing.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/t_nav_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "manager_fixture.h"
#include "nav/t_nav.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_navigate.h"
#include "test_settings.h"
#include "ui/u_view.h"

namespace {

constexpr S32 SONAR_VIEW = 1;

class ManagerNavigate : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_STANDIN_vReset();
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{FALSE, FALSE, TRUE});  // Wakelines listed
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    test_settings::PublishS(KEY_ILAT, 100);  // a fix, from which a go-to starts
    test_settings::PublishS(KEY_ILON, 100);
  }
  void TearDown() override {
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{});
    T_NAV_STANDIN_vReset();
    ManagerTest::TearDown();
  }
};

TEST_F(ManagerNavigate, ActionsOnTheHighlightedRow) {
  const U16 w = u16Waypoint("W"), g = u16Group("G", m_u16Root), r = u16Route("R", {w});
  const U16 k = u16Wakeline(7, "K");
  for (U16 id : {w, r, k}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  enum ROW { ROW_WAYPOINT, ROW_GROUP, ROW_ROUTE, ROW_WAKELINE };
  struct CASE {
    const char* pcWhat;
    void (*pfAction)(U32);
    ROW eRow;
    bool bCloses;
    S32 s32View;           // CVEW afterwards
    const char* pcCall;    // the request it makes, or null
    std::string sArgs;
  };
  const std::string sW = std::to_string(w);
  const CASE aCases[] = {
      {"Go To a waypoint", T_NAV_GROUP_vWaypointGoTo, ROW_WAYPOINT, true, SONAR_VIEW, "U_VELLICOR_u16SendAddToTravelRoute",
       sW},
      {"Target", T_NAV_GROUP_vWaypointTarget, ROW_WAYPOINT, true, SONAR_VIEW, "U_VELLICOR_u16SendTargetWaypoint", sW},
      {"Grid", T_NAV_GROUP_vWaypointGrid, ROW_WAYPOINT, true, SONAR_VIEW, "U_VELLICOR_u16SendGridWaypoint", sW},
      {"Cursor To", T_NAV_GROUP_vWaypointCursorTo, ROW_WAYPOINT, true, CHART_VIEW_PRIORITY, nullptr, ""},
      {"Go To on a group", T_NAV_GROUP_vWaypointGoTo, ROW_GROUP, false, SONAR_VIEW, nullptr, ""},
      {"Go To on a route", T_NAV_GROUP_vWaypointGoTo, ROW_ROUTE, false, SONAR_VIEW, nullptr, ""},
      {"Cursor To on a Wakeline", T_NAV_GROUP_vWaypointCursorTo, ROW_WAKELINE, false, SONAR_VIEW, nullptr, ""},
      {"Navigate to Start", T_NAV_GROUP_vNavToWakelineStart, ROW_WAKELINE, true, CHART_VIEW_PRIORITY,
       "U_PIVORA_vFollowWakeline", "7 1"},
      {"Navigate to End", T_NAV_GROUP_vNavToWakelineEnd, ROW_WAKELINE, true, CHART_VIEW_PRIORITY,
       "U_PIVORA_vFollowWakeline", "7 0"},
      {"Navigate to End on a waypoint", T_NAV_GROUP_vNavToWakelineEnd, ROW_WAYPOINT, false, SONAR_VIEW, nullptr, ""},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_STANDIN_vReset();
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    test_settings::SetS(KEY_CVEW, SONAR_VIEW);
    test_settings::Set(KEY_ICWP, NAV_NO_ID);
    const U16 aRows[] = {w, g, r, k};
    vBrowseAt(m_u16Root, aRows[c.eRow]);
    ASSERT_NE(T_NAV_GROUP_rState().s_u16HighlightIndex, NAV_NO_ID);
    c.pfAction(0);
    EXPECT_EQ(T_NAV_GROUP_vWindowExist() ? false : true, c.bCloses);
    EXPECT_EQ(test_settings::GetS(KEY_CVEW), c.s32View);
    for (const char* pc : {"U_VELLICOR_u16SendAddToTravelRoute", "U_VELLICOR_u16SendTargetWaypoint", "U_VELLICOR_u16SendGridWaypoint",
                           "U_PIVORA_vFollowWakeline"}) {
      const bool bExpected = c.pcCall != nullptr && std::string(pc) == c.pcCall;
      EXPECT_EQ(T_NAV_STANDIN_u32Calls(pc), bExpected ? 1u : 0u) << pc;
      if (bExpected) {
        EXPECT_EQ(T_NAV_STANDIN_pcLastArgs(pc), c.sArgs);
      }
    }
    const bool bCursor = c.pfAction == T_NAV_GROUP_vWaypointCursorTo && c.bCloses;
    EXPECT_EQ(test_settings::Get(KEY_ICWP), bCursor ? w : NAV_NO_ID) << "the cursor waypoint";
  }
}

// Cursor To brings the chart up also when the manager had been closed.
TEST_F(ManagerNavigate, CursorToShowsTheChartWithTheManagerClosed) {
  const U16 w = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w));
  vBrowseAt(m_u16Root, w);
  T_NAV_GROUP_rState().s_InputState = STATE_SLEEP;
  test_settings::SetS(KEY_CVEW, SONAR_VIEW);
  T_NAV_GROUP_vWaypointCursorTo(0);
  EXPECT_EQ(test_settings::GetS(KEY_CVEW), CHART_VIEW_PRIORITY);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), w);
}

}  // namespace
