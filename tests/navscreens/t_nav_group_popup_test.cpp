// The edit windows as drawn and as opened from outside the manager: goldens
// of each window kind (the waypoint in the three position layouts with their
// masks, route, group, track with its colour row hidden, Wakeline with two
// footer lines, and a man-overboard waypoint opened from the chart); a
// hidden row leaving no gap; the footer lines' order and start; the chart's
// set-ups (a man-overboard waypoint lets only its name change, a waypoint of
// the route navigated is refused, the last saved route opens Edit Route);
// and the Wakeline menu's Edit refusing a Wakeline the autopilot follows.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='ManagerPopup*.*Golden*'
// then look at tests/navscreens/golden/popup_*.png before committing them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "draw_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_route_menu.h"
#include "navscreens/t_nav_group_group.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_track.h"
#include "navscreens/t_nav_group_wpt.h"
#include "runtime/h_memory.h"
#include "test_settings.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

POINT ptAt(double dLat, double dLon) {
  const POSITION pos{dLat, dLon};
  POINT pt{};
  EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_OK);
  return pt;
}

class ManagerPopup : public ManagerDrawTest {
 protected:
  void SetUp() override {
    ManagerDrawTest::SetUp();
    test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
    vCaptureNotes();
  }
  void TearDown() override {
    // A window opened on its own took keys and the layer.
    POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    if (p != nullptr && p->bActive && p->pDestoryFunc != nullptr) p->pDestoryFunc(p);
    NAVDB_vSetCurrentRoute(nullptr);
    T_NAV_PIVORA_vTestReset();
    ManagerDrawTest::TearDown();
  }

 public:
  static POPUP_WINDOW* pPopup() { return T_NAV_GROUP_rState().s_pActivePopup; }
  static POPUP_EDIT_WINDOW* pOpen() {
    POPUP_WINDOW* p = pPopup();
    return (p != nullptr && p->bActive) ? reinterpret_cast<POPUP_EDIT_WINDOW*>(p) : nullptr;
  }
  static void vDraw(const testframe::SCREEN& screen) {
    ASSERT_NE(pOpen(), nullptr);
    ASSERT_EQ(pPopup()->pDrawFunc, T_NAV_GROUP_vEditWindowDraw);
    pPopup()->pDrawFunc(pPopup(), screen.p());
  }
  static void vGolden(const char* pcName) {
    testframe::SCREEN screen;
    vDraw(screen);
    testpng::vCheckGolden("navscreens", pcName, testframe::vRows(screen.p()));
  }
  // A saved own waypoint at the place, linked into the root.
  U16 u16At(const char* pcName, POINT pt, U8 u8Status = WAYPOINT_STATUS_SAVED, U8 u8Icon = 3) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, pt.x, pt.y, u8Status);
    w.u8Icon = u8Icon;
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
    return id;
  }
  // The x of the leftmost and rightmost pixels of a colour in a band of rows
  // inside the window's frame; {-1, -1} when none.
  static std::pair<S32, S32> xSpan(const testframe::SCREEN& screen, COLOR c, S32 y0, S32 y1) {
    const POPUP_WINDOW& w = *pPopup();
    std::pair<S32, S32> r{-1, -1};
    for (S32 y = y0; y < y1; ++y) {
      for (S32 x = w.ptAnchor.x + 3; x < w.ptAnchor.x + w.nWidth - 3; ++x) {
        if (testframe::colAt(screen.p(), x, y) != c) continue;
        if (r.first < 0 || x < r.first) r.first = x;
        if (x > r.second) r.second = x;
      }
    }
    return r;
  }
};

// Edit Waypoint in each position layout: the masks of the layout on the two
// position rows, and the frame, the name row being edited in the first.
TEST_F(ManagerPopup, WaypointInEachLayoutMatchesItsGolden) {
  const struct {
    U32 u32Format;
    const char* pcLat;
    const char* pcLon;
    const char* pcGolden;
  } aCases[] = {
      {F_DD_DDDDD, "S 79 99999 ", "W 199 99999 ", "popup_waypoint_sipf5"},
      {F_DD_MM_MMM, "S 79 59 999 ", "W 199 59 999 ", "popup_waypoint_sipf6"},
      {F_DD_MM_SS, "S 79 59 99 ", "W 199 59 99 ", "popup_waypoint_sipf7"},
  };
  const U16 id = u16At("BUOY", ptAt(45.2058, -93.1));
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcGolden);
    test_settings::Set(KEY_SIPF, c.u32Format);
    vShow(m_u16Root, id);
    vRun(T_NAV_GROUP_vEditWaypoint);
    POPUP_EDIT_WINDOW* w = pOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->pEditFields[5].candidate_mask, c.pcLat);
    EXPECT_STREQ(w->pEditFields[6].candidate_mask, c.pcLon);
    if (c.u32Format == F_DD_DDDDD) w->pEditFields[0].highlight = 2;  // editing the name's second letter
    vGolden(c.pcGolden);
    T_NAV_GROUP_rState().s_pActivePopup = nullptr;
  }
}

TEST_F(ManagerPopup, RouteGroupTrackAndWakelineMatchTheirGoldens) {
  const U16 w = u16At("PT", ptAt(45.0, -93.0));
  const U16 r = u16Route("LAKE", {w, w});
  const U16 g = u16Group("PONDS", m_u16Root, TRUE);
  const U16 t = u16Track(3, "TRAIL");
  const U16 k = u16Wakeline(2, "TROLL");
  for (U16 id : {r, t, k}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  (void)T_NAV_bSetTrackStyle(3, TRACK_STYLE_BREADCRUMBS);
  T_NAV_pGetWakeline(2)->tHeader.u32Color = 5;
  T_NAV_pGetWakeline(2)->tHeader.u32Style = WAKELINE_STYLE_WIDE_LINE;
  const struct {
    U16 id;
    void (*pfOpen)(U32);
    const char* pcGolden;
  } aCases[] = {
      {r, T_NAV_GROUP_vEditRoute, "popup_route"},
      {g, T_NAV_GROUP_vEditGroup, "popup_group"},
      {t, T_NAV_GROUP_vEditTrack, "popup_track"},
      {k, T_NAV_GROUP_vEditWakeline, "popup_wakeline"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcGolden);
    vShow(m_u16Root, c.id);
    vRun(c.pfOpen);
    ASSERT_NE(pOpen(), nullptr);
    // The Save row focused in one of them, to show its triangle.
    if (c.id == g) {
      pOpen()->pEditFields[0].highlight = -1;
      pOpen()->pEditFields[3].highlight = 0;
    }
    vGolden(c.pcGolden);
    T_NAV_GROUP_rState().s_pActivePopup = nullptr;
  }
}

// A hidden row takes no place: the track window with its colour row hidden
// draws as the same window whose table lacks the row.
TEST_F(ManagerPopup, AnInactiveRowLeavesNoGap) {
  const U16 t = u16Track(3, "TRAIL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, t));
  (void)T_NAV_bSetTrackStyle(3, TRACK_STYLE_BREADCRUMBS);
  vShow(m_u16Root, t);
  vRun(T_NAV_GROUP_vEditTrack);
  POPUP_EDIT_WINDOW* w = pOpen();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->pEditFields[3].bInactive);
  testframe::SCREEN with;
  vDraw(with);
  std::vector<EDIT_FIELD> v;
  for (const EDIT_FIELD* f = w->pEditFields; f->name != nullptr; ++f) {
    if (!f->bInactive) v.push_back(*f);
  }
  v.push_back(EDIT_FIELD{});
  ASSERT_EQ(v.size(), 5u);
  EDIT_FIELD* pSaved = w->pEditFields;
  w->pEditFields = v.data();
  testframe::SCREEN without;
  vDraw(without);
  w->pEditFields = pSaved;
  EXPECT_EQ(testframe::vRows(with.p()), testframe::vRows(without.p()));
  // Shown again, the colour row pushes the Save button down one pitch.
  w->pEditFields[3].bInactive = FALSE;
  testframe::SCREEN shown;
  vDraw(shown);
  EXPECT_NE(testframe::vRows(with.p()), testframe::vRows(shown.p()));
}

// Two footer lines: the first drawn lowest, both from the x that centres
// the first.
TEST_F(ManagerPopup, TwoFooterLinesStartTogether) {
  const U16 k = u16Wakeline(2, "TROLL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, k));
  vShow(m_u16Root, k);
  vRun(T_NAV_GROUP_vEditWakeline);
  POPUP_EDIT_WINDOW* w = pOpen();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->parent.ppStrFooter[1], nullptr);
  EXPECT_EQ(w->parent.ppStrFooter[2], nullptr);
  EXPECT_STREQ(w->parent.ppStrFooter[1], "1 Wakeline Points");
  static const char* const apLines[] = {"WWWWWWWWWWWW", "W", nullptr};
  w->parent.ppStrFooter = apLines;
  testframe::SCREEN screen;
  vDraw(screen);
  const S32 h = 14, y0 = w->parent.ptAnchor.y;
  const COLOR c = colEntry(NAV_GROUP_COLOR_TEXT);
  // The same rows of each line, below the footer box's top edge.
  const S32 b = h - 5;
  const auto lower = xSpan(screen, c, y0 + 9, y0 + 9 + b);
  const auto upper = xSpan(screen, c, y0 + 9 + h + 6, y0 + 9 + h + 6 + b);
  ASSERT_GE(lower.first, 0);
  ASSERT_GE(upper.first, 0);
  EXPECT_EQ(lower.first, upper.first) << "same start";
  EXPECT_GT(lower.second, upper.second + 100) << "the long first line is the lower one";
}

// Colours and styles the store calls missing (track colour 16, a style past
// the known ones) draw as the defaults, within the colour table.
TEST_F(ManagerPopup, MissingTrackColourAndStyleDrawAsDefaults) {
  const U16 t = u16Track(3, "TRAIL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, t));
  (void)T_NAV_bSetTrackStyle(3, TRACK_STYLE_THIN_LINE);
  vShow(m_u16Root, t);
  vRun(T_NAV_GROUP_vEditTrack);
  POPUP_EDIT_WINDOW* w = pOpen();
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->pEditFields[3].bInactive);
  w->pEditFields[3].value_string[0] = 0;
  testframe::SCREEN first;
  vDraw(first);
  w->pEditFields[3].value_string[0] = 16;
  testframe::SCREEN missing;
  vDraw(missing);
  EXPECT_EQ(testframe::vRows(first.p()), testframe::vRows(missing.p()));
  w->pEditFields[2].value_string[0] = TRACK_STYLE_COLOR_BY_DEPTH;
  testframe::SCREEN byDepth;
  vDraw(byDepth);
  w->pEditFields[2].value_string[0] = 200;
  testframe::SCREEN beyond;
  vDraw(beyond);
  EXPECT_EQ(testframe::vRows(byDepth.p()), testframe::vRows(beyond.p()));
}

// From the chart: a man-overboard waypoint shows the MOB icon and only its
// name can change; the window stands alone in mode 7 and closes the
// manager's input when saved.
TEST_F(ManagerPopup, ManOverboardFromTheChartChangesOnlyItsName) {
  const POINT pt = ptAt(45.1, -93.2);
  const U16 id = u16At("MOB", pt, WAYPOINT_STATUS_MOB, MOB_ICON);
  const WAYPOINT before = *T_NAV_pGetWaypoint(id);
  (void)sClicks();
  ASSERT_TRUE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(id));
  EXPECT_EQ(sClicks(), "+");
  POPUP_EDIT_WINDOW* w = pOpen();
  ASSERT_NE(w, nullptr);
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_WAYPOINTSETTINGS);
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(s.s_u16CurrentGroupID, NAV_NO_ID);
  EXPECT_EQ(w->u32Index, id);
  EXPECT_EQ(w->parent.strTitle, P::Edit_Waypoint);
  EXPECT_EQ(w->parent.pDestoryFunc, T_NAV_GROUP_vExitDialog);
  EXPECT_EQ(T_NAV_GROUP_u8IconOfRow(&w->pEditFields[2]), MOB_ICON);
  for (int r = 1; r <= 6; ++r) EXPECT_TRUE(w->pEditFields[r].bDisabled) << r;
  EXPECT_FALSE(w->pEditFields[0].bDisabled);
  vGolden("popup_mob_from_chart");
  // Layer 276's draw function over the chart shows the same window.
  testframe::SCREEN direct, layer;
  vDraw(direct);
  T_NAV_GROUP_vWaypointSettingsRender(layer.p(), nullptr);
  EXPECT_EQ(testframe::vRows(direct.p()), testframe::vRows(layer.p()));
  // Down from the name reaches only Save; the name's first letter steps.
  EXPECT_TRUE(bPress("du"));
  EXPECT_EQ(w->pEditFields[0].highlight, 0);
  EXPECT_TRUE(bPress("rul"));
  EXPECT_TRUE(bPress("dr"));
  EXPECT_EQ(pOpen(), nullptr);
  EXPECT_EQ(s.s_InputState, STATE_SLEEP) << "the window on its own closed the input";
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->sName, strnlen(p->sName, 12)), "NOB");
  EXPECT_EQ(p->u8Status, WAYPOINT_STATUS_MOB);
  EXPECT_EQ(p->u8Icon, MOB_ICON);
  EXPECT_EQ(p->bHide, before.bHide);
  EXPECT_EQ(p->pt.x, before.pt.x);
  EXPECT_EQ(p->pt.y, before.pt.y);
  EXPECT_EQ(p->u16Depth, before.u16Depth);
  EXPECT_EQ(p->u32DateTime, before.u32DateTime);
}

// A waypoint of the route being navigated is refused with the note and the
// bad click; a waypoint that does not exist opens nothing either.
TEST_F(ManagerPopup, ChartRefusesAWaypointInUse) {
  const U16 id = u16At("R1", ptAt(45.0, -93.0));
  ROUTE r{};
  r.nCount = 1;
  r.anWaypoint[0] = id;
  NAVDB_vSetCurrentRoute(&r);
  (void)sClicks();
  (void)vPosted();
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(id));
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(vPosted(), std::vector<std::string>{"The selected data is in use and cannot be edited"});
  EXPECT_EQ(pOpen(), nullptr);
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP);
  NAVDB_vSetCurrentRoute(nullptr);
  EXPECT_FALSE(T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(0x0123));
  EXPECT_EQ(pOpen(), nullptr);
}

// The last saved route (CLRT) opens Edit Route over the chart: its id, the
// Shared row greyed, the creation footer; saving renames it and closes.
TEST_F(ManagerPopup, EditRouteFromTheLastSavedRoute) {
  const U16 w = u16At("PT", ptAt(45.0, -93.0));
  const U16 r = u16Route("LAKE", {w});
  const U16 n = static_cast<U16>(T_NAV_TWR_u32RouteIndex(r));
  test_settings::Set(KEY_CLRT, n);
  T_NAV_vEditLastSavedRoute();
  POPUP_EDIT_WINDOW* p = pOpen();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->u32Index, T_NAV_TWR_u16MakeRouteId(n));
  EXPECT_EQ(p->parent.strTitle, P::Edit_Route);
  EXPECT_TRUE(p->pEditFields[1].bDisabled);
  EXPECT_EQ(p->pEditFields[0].left_part_percent, 21);
  EXPECT_EQ(p->parent.nHeight, 6 * (14 + 15) - 9);
  ASSERT_NE(p->parent.ppStrFooter[0], nullptr);
  EXPECT_EQ(std::string(p->parent.ppStrFooter[0]).rfind("Created: ", 0), 0u);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_WAYPOINTSETTINGS);
  snprintf(p->pEditFields[0].value_string, 20, "HARBOUR");
  EXPECT_TRUE(bPress("ddr"));
  EXPECT_EQ(pOpen(), nullptr);
  EXPECT_STREQ(T_NAV_GROUP_pRoute(r)->sName, "HARBOUR");
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP);
}

// Edit in the Wakeline menu: refused with the note and the bad click while
// the autopilot follows the Wakeline; opened over the list otherwise.
TEST_F(ManagerPopup, EditOfAWakelineTheAutopilotFollowsIsRefused) {
  const U16 k = u16Wakeline(4, "TROLL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, k));
  vShow(m_u16Root, k);
  ST_NAV_WAKELINE_DATA* d = T_NAV_PIVORA_psNavWklnData();
  // The autopilot's copy of the Wakeline, a pool block its reset frees.
  d->pWakeline = static_cast<WAKELINE*>(H_MEMORY_pvMalloc(sizeof(WAKELINE)));
  ASSERT_NE(d->pWakeline, nullptr);
  memcpy(static_cast<void*>(d->pWakeline), T_NAV_pGetWakeline(4), sizeof(WAKELINE));
  d->eWklnType = WAKELINE_TYPE_REGULAR;
  (void)sClicks();
  (void)vPosted();
  vRun(T_NAV_GROUP_vEditWakeline);
  EXPECT_EQ(pOpen(), nullptr);
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(vPosted(), std::vector<std::string>{"The selected data is in use and cannot be edited"});
  T_NAV_PIVORA_vTestReset();
  vRun(T_NAV_GROUP_vEditWakeline);
  ASSERT_NE(pOpen(), nullptr);
  EXPECT_EQ(sClicks(), "+");
  EXPECT_EQ(pOpen()->u32Index, k);
  EXPECT_EQ(pOpen()->parent.pDestoryFunc, nullptr) << "the manager stays";
  EXPECT_FALSE(pOpen()->pEditFields[3].bInactive) << "the colour row shows";
}

}  // namespace
