// The route slots under the cursor: at most five, the travelled route with
// only Edit and Delete, a registered slot only re-keyed, Delete that leaves
// the remaining routes in the first slots, and the last saved route's item
// removed with the slots rebuilt.
#include <gtest/gtest.h>

#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_settings.h"
#include "nav_action_fixture.h"
#include "navscreens/t_nav_group_edit.h"

namespace {

using namespace nav_test;

class NavRouteMenu : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    m_w = u16Waypoint("W", POINT{10, 20});
    m_x = u16Waypoint("X", POINT{30, 40});
  }
  // The slot items registered, in order.
  static std::vector<REQUEST> aSlots(const std::vector<REQUEST>& v) {
    std::vector<REQUEST> r;
    for (const REQUEST& q : aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Route")) {
      if (q.nPriority >= MENU_CURSORED_ROUTE_0 && q.nPriority < MENU_CURSORED_ROUTE_0 + 5) r.push_back(q);
    }
    return r;
  }
  U16 m_w = 0, m_x = 0;
};

TEST_F(NavRouteMenu, FiveSlotsTheTravelledRouteAndRekeying) {
  for (U16 n = 0; n < 6; ++n) vStoredRoute(n, {m_x, m_w});
  test_settings::SetS(KEY_CCRT, 2);
  m_capture.vForget();
  T_NAV_vUpdateCursorWaypoint(m_w);
  const auto slots = aSlots(m_capture.aDrain());
  ASSERT_EQ(slots.size(), 5u) << "six routes, five slots";
  for (size_t n = 0; n < 5; ++n) {
    const S32 s32Route = T_NAV_ps32RoutesUnderCursor()[n];
    const bool bTravelled = s32Route == 2;
    EXPECT_EQ(slots[n].aChoices.size(), bTravelled ? 2u : 4u) << n;
    EXPECT_EQ(slots[n].aChoices.back(), "Delete");
    EXPECT_EQ(slots[n].aConfirm.back(), TRUE);
  }
  // A registered slot only changes its key.
  T_NAV_vRegister_Routes_Under_Cursor_Menu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, 42);
  EXPECT_EQ(m_capture.aDrain().size(), 0u);
  EXPECT_EQ(test_settings::Get(KEY_IRT0), 42u);
}

TEST_F(NavRouteMenu, DeleteFromASlotMovesTheOthersUp) {
  for (U16 n : {4, 5, 6}) vStoredRoute(n, {m_x, m_w});
  T_NAV_vUpdateCursorWaypoint(m_w);
  const S32 s32Deleted = T_NAV_ps32RoutesUnderCursor()[1];
  m_capture.vForget();
  T_NAV_vDeleteCursoredRoute1();
  const auto v = m_capture.aDrain();
  EXPECT_EQ(T_NAV_pGetRoute(static_cast<U16>(s32Deleted))->nCount, 0u) << "the route is gone";
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Route"), 3u);
  const auto slots = aSlots(v);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].nPriority, MENU_CURSORED_ROUTE_0);
  EXPECT_EQ(slots[1].nPriority, MENU_CURSORED_ROUTE_0 + 1);
  for (U32 n = 0; n < 2; ++n) EXPECT_NE(test_settings::GetS(n == 0 ? KEY_IRT0 : KEY_IRT1), s32Deleted);
  EXPECT_FALSE(T_NAV_ROUTE_MENU_bRegistered(2));
}

TEST_F(NavRouteMenu, LastSavedRouteRemovalRebuildsTheSlots) {
  vStoredRoute(7, {m_x, m_w});
  vStoredRoute(9, {m_w});
  test_settings::Set(KEY_CLRT, 9);
  T_NAV_vUpdateCursorWaypoint(m_w);
  m_capture.vForget();
  *T_NAV_pGetRoute(9) = ROUTE{};  // deleted by the store, which then asks for this
  T_NAV_vUnregister_Last_Saved_Route_Menu();
  const auto v = m_capture.aDrain();
  size_t nLastSaved = 0;
  for (const REQUEST& q : aFind(v, CMD_ID_UNREGISTER_MENU_ITEM, "Route")) nLastSaved += q.eView != CHART_VIEW_PRIORITY;
  EXPECT_GE(nLastSaved, 13u) << "the last saved route's item leaves the 14 panes";
  const auto slots = aSlots(v);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(test_settings::Get(KEY_IRT0), 7u);
}

// The route under the cursor and the last saved one open Edit Route over
// the chart; a slot without a route opens nothing.
TEST_F(NavRouteMenu, EditActionsOpenThePopups) {
  const auto u16Open = []() -> U16 {
    const POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    if (p == nullptr || !p->bActive || p->pKeyHandleFunc != T_NAV_GROUP_bEditWindowHandleKeys) return NAV_NO_ID;
    const U16 id = reinterpret_cast<const POPUP_EDIT_WINDOW*>(p)->u32Index;
    T_NAV_GROUP_vExitDialog(T_NAV_GROUP_rState().s_pActivePopup);
    T_NAV_GROUP_vTestReset();
    return id;
  };
  vStoredRoute(3, {m_w});
  vStoredRoute(17, {m_x});
  T_NAV_vUpdateCursorWaypoint(m_w);
  T_NAV_vEditCursoredRoute0();
  EXPECT_EQ(u16Open(), T_NAV_TWR_u16MakeRouteId(3));
  test_settings::Set(KEY_CLRT, 17);
  T_NAV_vEditLastSavedRoute();
  EXPECT_EQ(u16Open(), T_NAV_TWR_u16MakeRouteId(17));
  test_settings::Set(KEY_CLRT, 20);
  T_NAV_vEditLastSavedRoute();
  EXPECT_EQ(u16Open(), NAV_NO_ID);
}

}  // namespace
