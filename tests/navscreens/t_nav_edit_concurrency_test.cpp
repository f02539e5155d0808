// The older screens and the manager share RES_NAV_DATA (9) and RES_NAV_EDIT
// (10): the navigation task works both screens while the view task draws
// them, and man overboard closes the older screens with 9 held. Every path
// takes 9 before 10; under ThreadSanitizer's deadlock detector an inversion
// anywhere on these paths fails this test.
#include <gtest/gtest.h>


#include "edit_fixture.h"
#include "generated/g_tasks.h"
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_menu.h"
#include "test_frame.h"
#include "test_support.h"

namespace {

using NavEditLocks = NavEditTest;

TEST_F(NavEditLocks, BothScreensWorkedAndDrawnAtOnceTakeTheMutexesInOneOrder) {
  std::vector<U16> vIds;
  for (int i = 0; i < 30; ++i) vIds.push_back(u16At(("W" + std::to_string(i)).c_str(), 100 * i, 50 * i));
  for (U16 id : vIds) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  // Both screens drawn in each frame, the manager's under 9.
  const auto vDrawBoth = [](BITMAP* p) {
    T_NAV_EDIT_vRender(p, nullptr);
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    T_NAV_GROUP_rState().s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vRender(p, nullptr);
    T_NAV_GROUP_rState().s_InputState = STATE_SLEEP;
  };
  const U32 u32Frames = u32WorkWhileDrawn(60, [&](U32 i) {
    // The waypoint picker: scroll, sort, take a waypoint.
    if (T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, TRUE)) {
      (void)Press("rdddd" + std::string(i % 5, 'd') + "r", 1 + i % 2);
    }
    // The point picker: sort rows and exit.
    (void)T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, TRUE, i % 2 ? TRUE : FALSE);
    (void)Press("rrlddux");
    // The waypoint edit screen: a change and a save.
    T_NAV_EDIT_vEditWaypointSetup(vIds[i % vIds.size()], nullptr, nullptr, nullptr);
    (void)Press("dddrdxdr");
    // The manager's steps, under 9 alone.
    {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      (void)T_NAV_GROUP_bFillList(m_u16Root);
      T_NAV_GROUP_vSetMaxShowItems(10);
      T_NAV_GROUP_vRebuildShownRows(static_cast<U16>(i % 5));
    }
    // Man overboard closes an open picker with 9 held.
    (void)T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, FALSE, FALSE);
    {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      T_NAV_EDIT_vResetState();
    }
    T_NAV_EDIT_vReset(14);
  }, vDrawBoth);
  EXPECT_GT(u32Frames, 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(s_vIndexCalls.empty()) << "waypoints were taken";
}

}  // namespace
