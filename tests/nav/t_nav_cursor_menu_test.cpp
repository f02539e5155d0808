// The cursor's express items: the cursor waypoint's list (own or a peer's,
// with the autopilot's position hold when allowed) and the route slots that
// come and go with it; Delete refused while a route uses the waypoint; the
// "Cursor To" item in the 10 chart panes; the selection lists.
#include <gtest/gtest.h>

#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_mob.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route_menu.h"
#include "navscreens/t_nav_edit_pick.h"
#include "nav/t_nav_settings.h"
#include "nav_action_fixture.h"

namespace {

using namespace nav_test;

class NavCursorMenu : public NavActionFixture {
 protected:
  static U16 u16Peer(const char* pcName, POINT pt) {
    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_SAVED;
    w.pt = pt;
    std::strncpy(w.sName, pcName, sizeof w.sName - 1);
    const U16 id = T_NAV_TWR_nAddNetworkWaypoint(NAV_NO_ID, &w, 1);
    EXPECT_NE(id, NAV_NO_ID);
    return id;
  }
  static std::vector<std::string> aChoices(const std::vector<REQUEST>& v) {
    const auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Waypoint");
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? std::vector<std::string>{} : items[0].aChoices;
  }
};

// The list by owner, autopilot and icon.
TEST_F(NavCursorMenu, WaypointListByOwnerAutopilotAndIcon) {
  using V = std::vector<std::string>;
  struct CASE {
    bool bPeer;
    BOOLEAN bPivora;
    U8 u8Icon;
    V aExpected;
  };
  const CASE aCases[] = {
      {false, FALSE, 0, V{"Edit", "Delete", "Target", "Grid"}},
      {false, TRUE, 0, V{"Edit", "Delete", "Target", "Grid", "Holdfast"}},
      {false, TRUE, PIVORA_HOLDFAST_ICON, V{"Edit", "Delete", "Target", "Grid"}},
      {true, FALSE, 0, V{"Target", "Grid"}},
      {true, TRUE, 0, V{"Target", "Grid", "Holdfast"}},
  };
  for (const CASE& c : aCases) {
    T_NAV_TWR_vClearTables();
    test_settings::Set(KEY_KVNE, c.bPivora);
    U16 id = c.bPeer ? u16Peer("P", POINT{10, 20}) : u16Waypoint("W", POINT{10, 20});
    if (!c.bPeer) T_NAV_pGetWaypoint(id)->u8Icon = c.u8Icon;
    m_capture.vForget();
    T_NAV_vUpdateCursorWaypoint(id);
    const auto v = m_capture.aDrain();
    EXPECT_EQ(aChoices(v), c.aExpected) << c.bPeer << c.bPivora << int(c.u8Icon);
    const auto item = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Waypoint");
    ASSERT_FALSE(item.empty());
    EXPECT_EQ(item[0].key, MAKE_FCID("ICWP"));
    EXPECT_EQ(item[0].eView, CHART_VIEW_PRIORITY);
    EXPECT_EQ(item[0].eSplit, SPLIT_FULL_WINDOW);
    EXPECT_EQ(item[0].aConfirm[c.bPeer ? 0 : 1], c.bPeer ? FALSE : TRUE) << "only Delete is confirmed";
    EXPECT_EQ(test_settings::Get(KEY_ICWP), id);
  }
}

// Own waypoint on two routes: its list and two slots; off again: all three go.
TEST_F(NavCursorMenu, RouteSlotsFollowTheCursorWaypoint) {
  vView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  const U16 a = u16Waypoint("A", POINT{10, 20}), b = u16Waypoint("B", POINT{30, 40});
  vStoredRoute(3, {a, b});
  vStoredRoute(8, {b, a});
  m_capture.vForget();
  T_NAV_vUpdateCursorWaypoint(a);
  auto v = m_capture.aDrain();
  const auto slots = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Route");
  ASSERT_EQ(slots.size(), 2u);
  for (const REQUEST& r : slots) {
    EXPECT_EQ(r.eView, CHART_PLUS_2D_VIEW_PRIORITY);
    EXPECT_EQ(r.eSplit, SPLIT_RIGHT_WINDOW);
  }
  EXPECT_EQ(slots[0].nPriority, 99);
  EXPECT_EQ(slots[1].nPriority, 100);
  const std::vector<U32> aRoutes = {test_settings::Get(KEY_IRT0), test_settings::Get(KEY_IRT1)};
  EXPECT_TRUE((aRoutes == std::vector<U32>{3, 8}) || (aRoutes == std::vector<U32>{8, 3}));

  T_NAV_vUpdateCursorWaypoint(NAV_NO_ID);
  v = m_capture.aDrain();
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Waypoint"), 1u);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Route"), 2u);
  EXPECT_EQ(test_settings::GetS(KEY_IRT0), -1);
  EXPECT_FALSE(T_NAV_ROUTE_MENU_bRegistered(0));
  // A peer's waypoint has no route items.
  T_NAV_vUpdateCursorWaypoint(u16Peer("P", POINT{1, 2}));
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_REGISTER_MENU_ITEM, "Route"), 0u);
}

// Delete refused while a saved route or the current route uses the
// waypoint; otherwise gone, with the autopilot's copy.
TEST_F(NavCursorMenu, DeleteRefusedByARoute) {
  const U16 a = u16Waypoint("A", POINT{10, 20}), b = u16Waypoint("B", POINT{30, 40});
  const U16 c = u16Waypoint("C", POINT{50, 60});
  vStoredRoute(0, {a, b});
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(c));
  (void)aTexts();
  vClearClicks();
  for (U16 id : {a, c}) {
    T_NAV_vDeleteSelectedWaypoint(id);
    EXPECT_TRUE(bWaypointExists(id));
    EXPECT_EQ(cClick(), 'b');
    const auto texts = aTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Waypoint cannot be deleted because it is used in a route");
  }
  const U16 d = u16Waypoint("D", POINT{70, 80});
  test_settings::Set(KEY_ICWP, d);
  T_NAV_vDeleteCursorWaypoint();
  EXPECT_FALSE(bWaypointExists(d));
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(sArgs("U_PIVORA_vDeleteWaypoint"), "D");
  EXPECT_EQ(test_settings::Get(KEY_ICWP), 0xFFFFu) << "the store's follow-up left the cursor waypoint";
}

// "Cursor To": absent without waypoints, in all 10 chart panes once one is
// stored, titled by KVNE when made.
TEST_F(NavCursorMenu, CursorToItemFollowsTheStore) {
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_REGISTER_MENU_ITEM, "Cursor To Waypoint"), 0u);
  EXPECT_FALSE(T_NAV_bCursorToWaypointMenuCreated());
  (void)u16Waypoint("A", POINT{10, 20});
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  auto v = m_capture.aDrain();
  const auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Cursor To Waypoint");
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].nPriority, 57);
  test_settings::Set(KEY_KVNE, TRUE);
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_EQ(m_capture.aDrain().size(), 0u) << "an existing item keeps its title";
  T_NAV_TWR_vClearTables();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_UNREGISTER_MENU_ITEM, "Cursor To Waypoint"), 10u);
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{FALSE, FALSE, TRUE});
  WAKELINE* w = T_NAV_pGetWakeline(2);
  w->tHeader.nCount = 2;
  w->tHeader.u32DateTime = 5;
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_REGISTER_MENU_ITEM, "Cursor To"), 10u)
      << "a Wakeline counts once an autopilot was connected";
}

// The selection lists and their refusals.
TEST_F(NavCursorMenu, SelectionLists) {
  T_NAV_vSelectWaypointToCursorTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "No Saved Waypoints Available");
  T_NAV_vSelectPointToGoTo();
  EXPECT_EQ(cClick(), 'b');
  T_NAV_vSelectLakeListToCursorTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "Lake List Empty");

  (void)u16Waypoint("A", POINT{10, 20});
  T_NAV_vSelectWaypointToCursorTo();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_WAYPOINT);
  EXPECT_EQ(sText(T_NAV_EDIT_pTitle()), "Select Waypoint To Move Cursor To");
  T_NAV_EDIT_vResetState();
  T_NAV_vSelectPointToGoTo();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT);
  EXPECT_EQ(sText(T_NAV_EDIT_pTitle()), "Select Point to Go To");
  EXPECT_TRUE(T_NAV_EDIT_rTwrPointSel().bInclWklnStartEnd) << "routes and Wakelines with both ends";
  T_NAV_EDIT_vResetState();

  T_NAV_MOB_vTestSet(0);
  (void)aTexts();
  T_NAV_vSelectPointToGoTo();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "MOB navigation is in progress");
  EXPECT_EQ(T_NAV_s32LastNoteSeconds(), 2);
}

}  // namespace
