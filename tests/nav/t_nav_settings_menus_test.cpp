// The settings reactions that keep the express items and split views in
// step: the travelled, last saved and last created items, the autopilot's
// navigation switch, the Roduvade features, the pilot book, the sonar
// sources, the contour offset, the water level and the Wakeline preview.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nav/t_nav.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_menu_ids.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route_menu.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_standin_log.h"
#include "nav_fixture.h"
#include "navdb/t_nav_twr.h"

namespace {

using namespace nav_test;

class NavSettingsMenus : public NavFixture {
 protected:
  std::vector<REQUEST> aChange(const char* pcKey, U32 u32, BOOLEAN bValid = TRUE) {
    m_capture.vForget();
    vNewData(pcKey, u32, bValid);
    return m_capture.aDrain();
  }
  std::vector<REQUEST> aChangeFloat(const char* ac, float f, BOOLEAN bValid = TRUE) {
    DB_DATA_TYPE d{};
    d.fVal = f;
    return aChange(ac, d.u32Val, bValid);
  }
  static size_t nSplits(const std::vector<REQUEST>& v, CMD_ID e, LAYER_ID eView) { return nLayers(v, e, eView); }
  // The "Route" items of one place: the last saved route's, or the five slots
  // of the routes through the cursor waypoint.
  static std::vector<REQUEST> aRouteItems(const std::vector<REQUEST>& v, bool bSlots) {
    std::vector<REQUEST> r;
    for (const REQUEST& q : aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Route")) {
      const bool bSlot = q.nPriority >= MENU_CURSORED_ROUTE_0 && q.nPriority < MENU_CURSORED_ROUTE_0 + 5;
      if (bSlot == bSlots) r.push_back(q);
    }
    return r;
  }
};

TEST_F(NavSettingsMenus, TravelledRouteAndLastSavedRoute) {
  auto v = aChange("CCRT", 3);
  const auto rev = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Reverse");
  ASSERT_EQ(rev.size(), 14u);
  EXPECT_EQ(rev[0].nPriority, MENU_CURRENT_ACTIVE_ROUTE);
  EXPECT_FALSE(rev[0].bConfirm);
  EXPECT_EQ(nCount(aChange("CCRT", 4), CMD_ID_REGISTER_MENU_ITEM, "Reverse"), 0u) << "once";
  EXPECT_EQ(nCount(aChange("CCRT", static_cast<U32>(-1)), CMD_ID_REGISTER_MENU_ITEM, "Reverse"), 0u);

  // The last saved route with the routes through the cursor waypoint.
  const U16 w = u16Waypoint("W", POINT{1000, 2000});
  for (U16 n : {2, 6}) {
    ROUTE* r = T_NAV_pGetRoute(n);
    r->nCount = 1;
    r->u32DateTime = 100 + n;
    r->anWaypoint[0] = w;
  }
  test_settings::Set(KEY_ICWP, w);
  test_settings::SetS(KEY_CVEW, CHART_VIEW_PRIORITY);
  v = aChange("CLRT", 6);
  const auto list = aRouteItems(v, false);
  ASSERT_EQ(list.size(), 14u);
  EXPECT_EQ(list[0].aChoices, (std::vector<std::string>{"Travel Forward", "Travel Reverse", "Edit", "Delete"}));
  EXPECT_EQ(list[0].aConfirm, (std::vector<BOOLEAN>{FALSE, FALSE, FALSE, TRUE}));
  EXPECT_EQ(list[0].key, MAKE_FCID("CLRT"));
  EXPECT_EQ(aRouteItems(v, true).size(), 2u) << "the two routes through the cursor waypoint";
  const S32* pSlots = T_NAV_ps32RoutesUnderCursor();
  EXPECT_TRUE((pSlots[0] == 2 && pSlots[1] == 6) || (pSlots[0] == 6 && pSlots[1] == 2));
  EXPECT_EQ(aRouteItems(aChange("CLRT", 6), false).size(), 0u) << "once";
  T_NAV_vUnregister_Last_Saved_Route_Menu();
  EXPECT_EQ(aRouteItems(aChange("CLRT", 2), false).size(), 14u) << "again once removed";
  // Travelling a route of the slots turns its item into the two-choice form.
  const size_t nSlot = pSlots[0] == 6 ? 0 : 1;
  test_settings::SetS(KEY_CCRT, 6);
  v = aChange("CCRT", 6);
  const auto slot = aRouteItems(v, true);
  ASSERT_EQ(slot.size(), 1u);
  EXPECT_EQ(slot[0].nPriority, MENU_CURSORED_ROUTE_0 + static_cast<S32>(nSlot));
  EXPECT_EQ(slot[0].aChoices, (std::vector<std::string>{"Edit", "Delete"}));
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Route"), 1u);
}

TEST_F(NavSettingsMenus, LastWaypointAndTheAutopilot) {
  struct CASE {
    BOOLEAN bPivora;
    U8 u8Icon;
    size_t nChoices;
  };
  for (const CASE& c : {CASE{FALSE, 0, 5}, CASE{TRUE, 0, 6}, CASE{TRUE, PIVORA_HOLDFAST_ICON, 5}}) {
    T_NAV_TWR_vClearTables();
    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_SAVED;
    w.u8Icon = c.u8Icon;
    const U16 id = T_NAV_nAddWaypoint(&w, FALSE);
    test_settings::Set(KEY_CLWC, id);
    test_settings::Set(KEY_KVNE, c.bPivora);
    T_NAV_vSetLastWaypointMenuCreated(FALSE);
    const auto list = aFind(aChange("CLWC", id), CMD_ID_REGISTER_MENU_ITEM, "Waypoint");
    ASSERT_EQ(list.size(), 14u);
    EXPECT_EQ(list[0].aChoices.size(), c.nChoices) << c.bPivora << " " << static_cast<int>(c.u8Icon);
    EXPECT_EQ(list[0].aConfirm[1], TRUE) << "Delete";
    EXPECT_EQ(list[0].nPriority, 98);
  }
  // The autopilot's switch re-registers the list by its new state and
  // refreshes the cursor's items.
  test_settings::Set(KEY_ICWP, 12);
  test_settings::Set(KEY_KVNE, FALSE);
  T_NAV_vSetCursorToWaypointMenu(&NAV_TEXT::Route);  // an item is registered under some title
  const auto v = aChange("KVNE", 0);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Route"), 10u) << "the cursor-to item leaves the 10 chart panes";
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Cursor To Waypoint"), 10u) << "and comes back titled by KVNE";
  EXPECT_TRUE(T_NAV_bCursorToWaypointMenuCreated());
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Waypoint"), 15u) << "the 14 last-waypoint items and the cursor's";
  const auto list = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Waypoint");
  ASSERT_EQ(list.size(), 15u) << "the 14 last-waypoint items and the cursor's";
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [](const REQUEST& q) { return q.nPriority == MENU_LAST_CREATED_WYPT; }),
            14);
  EXPECT_EQ(list[0].aChoices.size(), 5u);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), 12u) << "refreshed to the same waypoint";
}

TEST_F(NavSettingsMenus, RoduvadeFeatures) {
  test_settings::Set(KEY_SPCO, 1);
  test_settings::Set(KEY_IPEN, TRUE);
  auto v = aChange("IPEN", 1);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_TAB, "Roduvade"), 1u);
  for (const char* pc : {"Chart Aerial Overlay", "Roduvade 3D", "3D Aerial Overlay"}) {
    EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, pc), 1u) << pc;
  }
  EXPECT_EQ(aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Chart Aerial Overlay")[0].aChoices,
            (std::vector<std::string>{"Hidden", "Land", "Land+Water"}));
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Exaggeration"), 2u);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Overlay Transparency"), 10u);
  v = aChange("SPCO", 0);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Overlay Transparency"), 10u);
  test_settings::Set(KEY_IPEN, FALSE);
  v = aChange("IPEN", 0);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_TAB, "Roduvade"), 1u);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Exaggeration"), 2u);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Roduvade 3D"), 1u);
}

TEST_F(NavSettingsMenus, PilotBook) {
  auto v = aChange("IPPB", 1);
  EXPECT_EQ(nSplits(v, CMD_ID_REGISTER_LAYER, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY), 2u);
  EXPECT_EQ(nSplits(v, CMD_ID_REGISTER_LAYER, INFO_CHART_PILOT_BOOK_LAYER), 1u);
  test_settings::SetS(KEY_CVEW, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
  v = aChange("IPPB", 0);
  EXPECT_EQ(test_settings::GetS(KEY_CVEW), CHART_VIEW_PRIORITY) << "out of the view before its panes go";
  EXPECT_EQ(nSplits(v, CMD_ID_UNREGISTER_LAYER, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY), 2u);
  EXPECT_EQ(nSplits(v, CMD_ID_UNREGISTER_LAYER, INFO_CHART_PILOT_BOOK_LAYER), 1u);
}

TEST_F(NavSettingsMenus, SonarSourcesTable) {
  struct CASE {
    const char* pcName;
    const char* pcKey;
    U32 u32Value;
    U32 u32State;
    int n2D;    // +1 registered (two panes), -1 removed, 0 nothing
    int nDown;  // the same for the chart/down view
  };
  const CASE aCases[] = {
      {"2D source", "YST1", 7, STATE_NORMAL_RUN, +1, 0},
      {"2D again", "YST1", 8, STATE_NORMAL_RUN, 0, 0},
      {"down-looking source", "YST2", 5, STATE_NORMAL_RUN, 0, +1},
      {"down-looking again", "YST3", 9, STATE_NORMAL_RUN, 0, 0},
      {"other imaging source", "YST2", 20, STATE_NORMAL_RUN, 0, -1},
      {"down-looking back", "YST2", 15, STATE_NORMAL_RUN, 0, +1},
      {"sonar off in simulation", "ISEN", 0, STATE_SIMULATION, -1, 0},
      {"sonar off", "ISEN", 0, STATE_NORMAL_RUN, 0, -1},
  };
  for (const CASE& c : aCases) {
    test_settings::Set(KEY_CCST, c.u32State);
    const auto v = aChange(c.pcKey, c.u32Value);
    const auto vCheck = [&](LAYER_ID e, int n) {
      EXPECT_EQ(nSplits(v, CMD_ID_REGISTER_LAYER, e), n > 0 ? 2u : 0u) << c.pcName;
      EXPECT_EQ(nSplits(v, CMD_ID_UNREGISTER_LAYER, e), n < 0 ? 2u : 0u) << c.pcName;
    };
    vCheck(CHART_PLUS_2D_VIEW_PRIORITY, c.n2D);
    vCheck(CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, c.nDown);
  }
}

TEST_F(NavSettingsMenus, LinkBoxOnceTheGpsIsKnown) {
  const auto v = aChange("SNLF", 1);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Waypoints") + nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Routes"), 0u)
      << "no GPS yet";
}

}  // namespace
