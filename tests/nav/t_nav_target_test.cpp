// Target rings and the trolling grid: one of the two at a time, their
// "Remove" items in the 14 navigation panes, the link box told only of the
// user's own choices, the click left out when a setting replaced the other.
#include <gtest/gtest.h>

#include "nav/t_nav_target.h"
#include "nav_action_fixture.h"

namespace {

using namespace nav_test;

class NavTarget : public NavActionFixture {};

TEST_F(NavTarget, TargetThenGridReplacesIt) {
  m_capture.vForget();
  T_NAV_vTargetWaypoint(5);
  auto v = m_capture.aDrain();
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 5u);
  const auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Remove Target");
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[0].nPriority, 88);
  EXPECT_FALSE(items[0].bConfirm);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(sArgs("U_VELLICOR_u16SendTargetWaypoint"), "5");

  T_NAV_vGridWaypoint(7);
  v = m_capture.aDrain();
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 0xFFFFu);
  EXPECT_EQ(test_settings::Get(KEY_IGWP), 7u);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Remove Target"), 14u);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Remove Grid"), 14u);
  EXPECT_EQ(aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Remove Grid")[0].nPriority, 89);
  EXPECT_EQ(cClick(), '-') << "the removal of the target is what the user sees";
  EXPECT_EQ(sArgs("U_VELLICOR_u16SendGridWaypoint"), "7");
}

// Which waypoint each action takes, and whether the link box hears of it.
TEST_F(NavTarget, SourcesOfTheWaypointAndTheLinkBox) {
  test_settings::Set(KEY_ICWP, 11);
  test_settings::Set(KEY_CLWC, 12);
  struct CASE {
    void (*pf)();
    const char* pcKey;
    U32 u32Expected;
    const char* pcSend;
  };
  const CASE aCases[] = {
      {T_NAV_vTargetCursorWaypoint, "ITWP", 11, "U_VELLICOR_u16SendTargetWaypoint"},
      {T_NAV_vTargetLastWaypoint, "ITWP", 12, "U_VELLICOR_u16SendTargetWaypoint"},
      {T_NAV_vGridCursorWaypoint, "IGWP", 11, "U_VELLICOR_u16SendGridWaypoint"},
      {T_NAV_vGridLastWaypoint, "IGWP", 12, "U_VELLICOR_u16SendGridWaypoint"},
      {[] { T_NAV_vAddWaypointTarget(13); }, "ITWP", 13, nullptr},
      {[] { T_NAV_vAddWaypointGrid(14); }, "IGWP", 14, nullptr},
  };
  for (const CASE& c : aCases) {
    T_NAV_STANDIN_vReset();
    c.pf();
    char ac[5] = {c.pcKey[0], c.pcKey[1], c.pcKey[2], c.pcKey[3], '\0'};
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(MAKE_FCID(ac), &u32));
    EXPECT_EQ(u32, c.u32Expected) << c.pcKey;
    const U32 u32Told = u32Calls("U_VELLICOR_u16SendTargetWaypoint") + u32Calls("U_VELLICOR_u16SendGridWaypoint");
    EXPECT_EQ(u32Told, c.pcSend != nullptr ? 1u : 0u) << c.u32Expected;
  }
}

TEST_F(NavTarget, RemovalsByTheUserAndFromOutside) {
  T_NAV_vTargetWaypoint(3);
  vClearClicks();
  m_capture.vForget();
  T_NAV_vRemoveTarget();
  EXPECT_EQ(test_settings::Get(KEY_ITWP), 0xFFFFu);
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_UNREGISTER_MENU_ITEM, "Remove Target"), 14u);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendTargetCancel"), 1u);

  T_NAV_vGridWaypoint(4);
  vClearClicks();
  T_NAV_vRemoveGridNow();
  EXPECT_EQ(test_settings::Get(KEY_IGWP), 0xFFFFu);
  EXPECT_EQ(cClick(), '-');
  EXPECT_EQ(u32Calls("U_VELLICOR_u16SendGridCancel"), 0u) << "a removal from the link box is not sent back";
}

}  // namespace
