// The manager's main frame against golden frames (the layout of a 14-pixel
// font, a long path, an empty route, another unit's waypoint), the places of
// its bars and panel, and the frame's fallback when the directory shown was
// deleted elsewhere.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='ManagerDraw.*'
// then look at tests/navscreens/golden/manager_*.png before committing them.
#include <gtest/gtest.h>

#include <string>

#include "draw_fixture.h"
#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_info.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_sort.h"
#include "ui/g_string.h"

namespace {

class ManagerDraw : public ManagerDrawTest {
 protected:
  void SetUp() override {
    ManagerDrawTest::SetUp();
    T_NAV_GROUP_vSetSortOrder(SORTBY_ATOZ);
  }

 public:
  // A waypoint at a fixed place (the fixture's own moves on with each test).
  static U16 u16Fixed(const char* pcName, S32 x = 1200, S32 y = 5300) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, x, y);
    return T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  }
  // A group below the parent holding n waypoints "W00".. and one of each
  // other kind the list shows.
  U16 u16Busy(U16 u16Parent, U32 n) {
    const U16 g = u16Group("Lake", u16Parent);
    for (U32 i = 0; i < n; ++i) {
      char ac[8];
      snprintf(ac, sizeof ac, "W%02u", i);
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Fixed(ac, 100 * static_cast<S32>(i))));
    }
    (void)u16Group("Bays", g);  // linked into g as it is made
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Route("Evening Run", {u16Fixed("R1"), u16Fixed("R2")})));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Track(2, "Troll Line")));
    return g;
  }
};

// h = 14: 15 rows; the list panel spans y 26 to 408, the options bar
// starts at 411 and the sort bar at 434; the lit row's name anchors the
// item menus.
TEST_F(ManagerDraw, TheLayoutOfA14PixelFontMatchesItsGolden) {
  const U16 g = u16Busy(m_u16Root, 20);
  vOpenOn(g);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_u16HighlightIndex = 3;
  testframe::SCREEN screen;
  vFrame(screen);
  EXPECT_EQ(s.s_u16MaxShowItems, 15);
  EXPECT_EQ(s.s_u16ShowItemsCount, 15);
  const COLOR f = colEntry(COLOR_FRAME);
  struct EDGE {
    const char* pcWhat;
    S32 y;
    bool bFrame;
  } const aEdges[] = {{"panel bottom", 26, true},        {"below the panel", 25, false},
                      {"panel top", 407, true},          {"above the panel", 408, false},
                      {"options bar bottom", 411, true}, {"below the options bar", 410, false},
                      {"sort bar bottom", 434, true},    {"below the sort bar", 433, false}};
  for (const EDGE& e : aEdges) {
    EXPECT_EQ(testframe::colAt(screen.p(), 300, e.y) == f, e.bFrame) << e.pcWhat;
  }
  EXPECT_EQ(T_NAV_GROUP_ptItemMenuAnchor().x, 237 + static_cast<S32>(G_STRING_u32GetWidth(&tolvex_11x14_font_def,
                                                                                       "W00")))
      << "row 3 is W00, after Bays, Evening Run and Troll Line";
  testpng::vCheckGolden("navscreens", "manager_h14", testframe::vRows(screen.p()));
}

// Eight levels, six of long names: the line starts with an arrow, then the
// last entries that fit 303 pixels, ending with the directory shown.
TEST_F(ManagerDraw, ALongPathDropsItsLeadingEntries) {
  U16 g = m_u16Root;
  for (int i = 1; i <= 6; ++i) g = u16Group("LongName" + std::to_string(100 + i), g);
  g = u16Group("Bay", g);
  g = u16Group("Cove", g);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Fixed("Deep")));
  vOpenOn(g);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupPathDepth, 9);
  testframe::SCREEN screen;
  vFrame(screen);
  testpng::vCheckGolden("navscreens", "manager_path", testframe::vRows(screen.p()));
}

// An empty route with the focus on the options bar: the text, the path and
// the separator, no scroll bar.
TEST_F(ManagerDraw, AnEmptyRouteSaysSoAndHasNoScrollBar) {
  const U16 r = u16Route("Nowhere", {});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vOpenOn(m_u16Root);
  T_NAV_GROUP_rState().s_u16HighlightIndex = 0;
  T_NAV_GROUP_vOpenDirectory(0);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  ASSERT_EQ(s.s_u16CurrentGroupID, r);
  EXPECT_EQ(s.s_InputState, STATE_OPTIONS_MENU);
  EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID);
  testframe::SCREEN screen;
  vFrame(screen);
  const S32 h = 14;
  EXPECT_NE(testframe::colAt(screen.p(), 175, 2 * h + 100), colEntry(COLOR_FRAME)) << "no scroll track";
  testpng::vCheckGolden("navscreens", "manager_empty_route", testframe::vRows(screen.p()));
}

// The root lists another unit's waypoint with the remote icon set beside an
// own waypoint of the same icon.
TEST_F(ManagerDraw, AnotherUnitsWaypointShowsTheRemoteIcon) {
  const U16 peer = u16Peer(4, "Theirs");
  s_Waypoint[1][4].u8Icon = 7;
  WAYPOINT w = NAVDB_sWaypoint("Ours", 50, 50);
  w.u8Icon = 7;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, T_NAV_u16WaypointAdd(&w, FALSE, FALSE)));
  s_nMaxUsedWaypointIndex[1] = 5;  // as the network code counts a peer's table
  vOpenOn(m_u16Root);
  const std::vector<U16> v = vList();
  ASSERT_NE(std::find(v.begin(), v.end(), peer), v.end());
  testframe::SCREEN screen;
  vFrame(screen);
  testpng::vCheckGolden("navscreens", "manager_remote", testframe::vRows(screen.p()));
}

// A directory deleted elsewhere: the next frame shows the default group;
// with the default gone as well, the root, which becomes the default.
TEST_F(ManagerDraw, TheFrameFallsBackWhenTheDirectoryIsGone) {
  const U16 a = u16Group("A", m_u16Root), b = u16Group("B", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(b));
  vOpenOn(a, STATE_OPTIONS_MENU);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  testframe::SCREEN screen;
  pHeader(a)->u8Status = WAYPOINT_STATUS_FREE;
  vFrame(screen);
  EXPECT_EQ(s.s_u16CurrentGroupID, b);
  EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID) << "a bar has the focus";
  EXPECT_EQ(vPath().back(), "B");
  // B cut off from the root by a parent loop.
  pHeader(b)->u16ParentIndex = b;
  vFrame(screen);
  EXPECT_EQ(s.s_u16CurrentGroupID, m_u16Root);
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
  EXPECT_EQ(vPath().size(), 1u);
}

}  // namespace
