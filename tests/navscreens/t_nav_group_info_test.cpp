// The information panel of each item kind (against a golden frame), the
// panel heights at the edge of the row grid, the preview's item list over
// group trees (every body, loops, the full list), its bounds and centre, the
// zoom written to INCN, and the centre and items handed to the chart view.
//
// To remake the golden after a deliberate change of the panel's layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='ManagerInfo.*Golden*'
// then look at tests/navscreens/golden/info_panels_*.png before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "chart/t_chart_popup_standin.h"
#include "g_font_defs.h"
#include "ui/g_fonts.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/u_nav.h"
#include "manager_fixture.h"
#include "navscreens/t_nav_group_colours.h"
#include "navscreens/t_nav_group_info.h"
#include "runtime/h_key.h"
#include "test_frame.h"
#include "test_png.h"
#include "test_settings.h"

namespace {

constexpr S32 ZOOM_BEFORE = 12;  // INCN before each zoom case
constexpr U32 COLOR_FRAME = NAV_GROUP_COLOR_FRAME;

class ManagerInfo : public ManagerTest {
 public:
  static S32 h() { return static_cast<S32>(G_FONTS_u32GetHeight(&tolvex_11x14_font_def)); }

  // A waypoint record written straight into own slot n (any position); its id.
  static U16 u16At(U32 n, S32 x, S32 y, const char* pcName = "P") {
    s_Waypoint[0][n] = NAVDB_sWaypoint(pcName, x, y);
    return T_NAV_TWR_u16MakeWaypointId(0, n);
  }
  // A group under the root holding the items.
  U16 u16GroupOf(const char* pcName, std::initializer_list<U16> items) {
    const U16 g = u16Group(pcName, m_u16Root);
    for (U16 id : items) EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, id));
    return g;
  }
  // A body slot holding the entries, linked after body u16After; its id.
  static U16 u16Body(U16 u16After, std::initializer_list<U16> items) {
    GROUP_BODY b{};
    b.u8Status = WAYPOINT_STATUS_GROUP_BODY;
    b.u16NextIndex = NAV_NO_ID;
    std::fill(std::begin(b.u16Item), std::end(b.u16Item), NAV_NO_ID);
    std::copy(items.begin(), items.end(), b.u16Item);
    const U16 id = T_NAV_nAllocGroupSlot(FALSE);
    EXPECT_TRUE(T_NAV_bSetGroupSlot(id, reinterpret_cast<const GROUP_HEADER*>(&b)));
    reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(u16After)])->u16NextIndex = id;
    return id;
  }
  // The last body of a group's chain.
  static U16 u16LastBody(U16 g) { return NAVDB_sGroup(g).vBodies.back(); }

  static std::multiset<U16> msPreview() {
    const U16* p = T_NAV_GROUP_pu16PreviewList();
    return std::multiset<U16>(p, p + T_NAV_GROUP_u16PreviewCount());
  }
  // Highlights the item in the root and computes the preview; INCN after.
  S32 s32ZoomOf(U16 id) {
    (void)H_KEY_bSetAt(KEY_INCN, ZOOM_BEFORE, 2);
    vBrowseAt(m_u16Root, id);
    T_NAV_GROUP_vComputeChartScale();
    return H_KEY_s32Get(KEY_INCN);
  }
  // The panel of the item highlighted in the root (or the prompt with the
  // focus above the list) at the main frame's place and width.
  void vPanel(BITMAP* p, U16 id, S32 s32Height, GROUP_MGR_INPUT_STATE e = STATE_ITEM_LIST) {
    vBrowseAt(m_u16Root, id);
    T_NAV_GROUP_rState().s_InputState = e;
    const POINT at{481, h() + 12};
    T_NAV_GROUP_vDrawItemInfo(p, &at, 315, static_cast<U32>(s32Height));
  }
};

// One item of every kind, panels drawn side by side: the waypoint (icon 11
// shows "Environment"), a hidden group, a locked route, a track; a Wakeline
// not shown, and the prompt with the focus above the list.
TEST_F(ManagerInfo, ThePanelOfEachKindMatchesItsGolden) {
  WAYPOINT w = NAVDB_sWaypoint("Dock", 100000, 6000000);
  w.u8Icon = 11;
  w.bWpNotShared = TRUE;
  w.u32DateTime = 1600000000u;
  const U16 wp = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  const U16 g = u16GroupOf("Lakes", {});
  pHeader(g)->bHide = TRUE;
  const U16 r = u16Route("Home Run", {wp}, TRUE);
  const U16 t = u16Track(3, "Troll");
  const U16 k = u16Wakeline(4, "Shore");
  for (U16 id : {wp, r, t, k}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));

  test_settings::Set(KEY_SITF, F_12HOUR);
  test_settings::Set(KEY_SIDF, F_MMDDYY);
  test_settings::SetS(KEY_SLTZ, 0);
  test_settings::SetS(KEY_SDST, 0);
  // Panels of the main frame's size, four to a frame.
  const S32 H = (453 - 2 * h()) / 2;
  struct PANEL {
    U16 id;
    GROUP_MGR_INPUT_STATE e;
  };
  const PANEL aPanels[] = {{wp, STATE_ITEM_LIST}, {g, STATE_ITEM_LIST}, {r, STATE_ITEM_LIST},
                           {t, STATE_ITEM_LIST},  {k, STATE_ITEM_LIST}, {wp, STATE_OPTIONS_MENU}};
  const POINT aAt[] = {{5, 245}, {330, 245}, {5, 10}, {330, 10}};
  for (U32 f = 0; f < 2; ++f) {
    testframe::SCREEN screen(0xFFFF);  // black texts on white
    for (U32 i = 0; i < 4 && 4 * f + i < std::size(aPanels); ++i) {
      const PANEL& p = aPanels[4 * f + i];
      vBrowseAt(m_u16Root, p.id);
      T_NAV_GROUP_rState().s_InputState = p.e;
      T_NAV_GROUP_vDrawItemInfo(screen.p(), &aAt[i], 315, static_cast<U32>(H));
    }
    testpng::vCheckGolden("navscreens", f == 0 ? "info_panels_1" : "info_panels_2", testframe::vRows(screen.p()));
  }
}

// The row grid needs 6h + 40 rows: one less leaves the frame alone, and
// at 6h + 40 the lowest box sits on the inner frame's bottom row and the
// name box reaches just below its top, with no gap.
TEST_F(ManagerInfo, APanelTooLowForItsRowsShowsOnlyItsFrame) {
  const U16 wp = u16Waypoint("W");
  const U16 g = u16GroupOf("G", {});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, wp));
  const S32 X = 481, Y = h() + 12, W = 315, c = 32 * W / 100;
  struct CASE {
    U16 id;
    S32 s32Height;
    bool bRows;
  };
  const CASE aCases[] = {{wp, 6 * h() + 39, false}, {wp, 6 * h() + 40, true}, {g, 6 * h() + 39, false},
                         {g, 6 * h() + 40, true}};
  for (const CASE& k : aCases) {
    SCOPED_TRACE(::testing::Message() << "id " << k.id << " height " << k.s32Height);
    testframe::SCREEN screen;
    vPanel(screen.p(), k.id, k.s32Height);
    const COLOR colFrame = COLOR_colEntry(COLOR_FRAME);
    EXPECT_EQ(testframe::colAt(screen.p(), X, Y + 10), colFrame) << "the outer frame";
    // Inside the frames and their rounded corners.
    U32 nInside = 0;
    for (S32 y = Y + 4; y <= Y + k.s32Height - 5; ++y) {
      for (S32 x = X + 4; x <= X + W - 5; ++x) nInside += testframe::colAt(screen.p(), x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(nInside > 0, k.bRows);
    if (!k.bRows) continue;
    EXPECT_EQ(testframe::colAt(screen.p(), X + c + 20, Y + 6 * h() + 37), colFrame) << "the name box's top edge";
    if (k.id == wp) {
      EXPECT_EQ(testframe::colAt(screen.p(), X + c + 20, Y + 2), colFrame) << "the lowest box";
    }
  }
}

// The zoom level for each kind: a single position zooms in no further than
// 8, a span of 311 * 2^20 m out to 25; a waypoint and a track have levels of
// their own; items with nothing to frame leave INCN as it was.
TEST_F(ManagerInfo, TheZoomFramesTheHighlightedItem) {
  struct CASE {
    const char* pcWhat;
    std::function<U16(ManagerInfo&)> fnItem;
    S32 s32Zoom;
  };
  const S32 SPAN = 311 << 20;
  const CASE aCases[] = {
      {"a group of one position", [](ManagerInfo& f) {
         return f.u16GroupOf("One", {u16At(100, 5000, 7000, "P1"), u16At(101, 5000, 7000, "P2"), u16At(102, 5000, 7000, "P3")});
       }, 8},
      {"a group spanning 311 * 2^20 m east-west", [&](ManagerInfo& f) {
         return f.u16GroupOf("Wide", {u16At(100, -SPAN / 2, 0), u16At(101, SPAN - SPAN / 2, 0)});
       }, 25},
      // dx 1000: a = 163053, 18 bits, level 14; dy counts as 1: level 5.
      {"a route of two points 1,000 m apart", [](ManagerInfo& f) {
         return f.u16Route("R", {u16At(100, 0, 0), u16At(101, 1000, 0)});
       }, 14},
      {"a waypoint", [](ManagerInfo&) { return u16At(100, 0, 0); }, 16},
      {"a track", [](ManagerInfo&) { return u16Track(2, "T"); }, 15},
      // Box (0,0)-(1000,1000) widened by 8 m each side: dx = dy = 1016 give
      // a = 160485 (level 14) and b = 107334 (level 15).
      {"a Wakeline", [](ManagerInfo&) {
         const U16 k = u16Wakeline(1, "K");
         WAKELINE_HEADER* p = T_NAV_pGetWakelineHeader(1);
         p->ptLowerLeft = POINT{0, 0};
         p->ptUpperRight = POINT{1000, 1000};
         return k;
       }, 15},
      {"a route without points", [](ManagerInfo& f) { return f.u16Route("Empty", {}); }, ZOOM_BEFORE},
      {"a group without waypoints", [](ManagerInfo& f) { return f.u16GroupOf("Tracks", {u16Track(5, "T5")}); },
       ZOOM_BEFORE},
      {"an empty group", [](ManagerInfo& f) { return f.u16GroupOf("Empty", {}); }, ZOOM_BEFORE},
      {"nothing highlighted", [](ManagerInfo&) { return NAV_NO_ID; }, ZOOM_BEFORE},
  };
  for (const CASE& k : aCases) {
    SCOPED_TRACE(k.pcWhat);
    TearDown();
    SetUp();
    const U16 id = k.fnItem(*this);
    if (id != NAV_NO_ID && T_NAV_GROUP_eItemKind(id) != NAV_ITEM_GROUP) {
      ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
    }
    EXPECT_EQ(s32ZoomOf(id), k.s32Zoom);
  }
}

// A group's preview lists the entries of all its body slots and of its
// sub-groups; a sub-group holding its own parent and a chain that links
// back to its first body end at what was met before.
TEST_F(ManagerInfo, ThePreviewListsEveryBodyAndEndsLoops) {
  std::vector<U16> vAll;
  const U16 g = u16Group("G", m_u16Root);
  for (U32 i = 0; i < 30; ++i) {
    vAll.push_back(u16Waypoint("W" + std::to_string(i)));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, vAll.back()));
  }
  ASSERT_GE(NAVDB_sGroup(g).vBodies.size(), 3u);
  const U16 sub = u16Group("S", g);
  const U16 t = u16Track(1, "T"), k = u16Wakeline(2, "K");
  for (U16 id : {t, k}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(sub, id));
  const U16 r = u16Route("R", {vAll[0]});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(sub, r));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(sub, g));  // the sub-group holds its parent
  // The sub-group's last body links back to its first.
  const std::vector<U16> vSubBodies = NAVDB_sGroup(sub).vBodies;
  reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(vSubBodies.back())])->u16NextIndex =
      vSubBodies.front();

  vBrowseAt(m_u16Root, g);
  T_NAV_GROUP_vComputeChartScale();
  std::multiset<U16> expected(vAll.begin(), vAll.end());
  expected.insert({t, k, r});
  EXPECT_EQ(msPreview(), expected);
  EXPECT_EQ(T_NAV_GROUP_pu16PreviewList()[T_NAV_GROUP_u16PreviewCount()], NAV_NO_ID);
}

// A group whose chain holds 3,240 entries lists the first 3,150; the list
// still ends with 0xFFFF for its readers.
TEST_F(ManagerInfo, ThePreviewListStopsFull) {
  const U16 w = u16Waypoint("Same");
  const U16 g = u16GroupOf("Many", {w});
  U16 b = u16LastBody(g);
  for (U32 i = 0; i < 270; ++i) b = u16Body(b, {w, w, w, w, w, w, w, w, w, w, w, w});
  vBrowseAt(m_u16Root, g);
  T_NAV_GROUP_vComputeChartScale();
  EXPECT_EQ(T_NAV_GROUP_u16PreviewCount(), NAV_GROUP_LIST_MAX);
  EXPECT_EQ(T_NAV_GROUP_pu16PreviewList()[NAV_GROUP_LIST_MAX], NAV_NO_ID);
  EXPECT_EQ(msPreview().count(w), NAV_GROUP_LIST_MAX);
}

// Bounds and centre of a route's waypoints: each half truncated toward
// zero; an empty list writes nothing.
TEST_F(ManagerInfo, BoundsAndCentreOfTheListedWaypoints) {
  const U16 r = u16Route("R", {u16At(100, -5, 10), u16At(101, 2, -7), u16At(102, 1, 3)});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vBrowseAt(m_u16Root, r);
  T_NAV_GROUP_vComputeChartScale();
  POINT c{99, 99}, ll{99, 99}, ur{99, 99};
  ASSERT_TRUE(T_NAV_GROUP_bComputeCenterPosition(&c, &ll, &ur));
  EXPECT_EQ(ll.x, -5);
  EXPECT_EQ(ll.y, -7);
  EXPECT_EQ(ur.x, 2);
  EXPECT_EQ(ur.y, 10);
  EXPECT_EQ(c.x, -1) << "-3 / 2 toward zero";
  EXPECT_EQ(c.y, 1);

  vBrowseAt(m_u16Root, NAV_NO_ID);
  T_NAV_GROUP_vComputeChartScale();
  c = POINT{99, 99};
  EXPECT_FALSE(T_NAV_GROUP_bComputeCenterPosition(&c, nullptr, nullptr));
  EXPECT_EQ(c.x, 99);
}

// The chart view gets the preview centred per kind, with the item itself,
// or for a group its list; nothing with the focus above the list.
TEST_F(ManagerInfo, TheChartViewGetsTheCentreAndItems) {
  const U16 a = u16At(100, 100, 200), b = u16At(101, 300, 600);
  const U16 g = u16GroupOf("G", {a, b});
  const U16 r = u16Route("R", {a, b});
  const U16 t = u16Track(1, "T");
  T_NAV_pGetTrackHeader(1)->ptFirst = POINT{-40, 50};
  const U16 k = u16Wakeline(2, "K");
  T_NAV_pGetWakelineHeader(2)->ptLowerLeft = POINT{10, 20};
  T_NAV_pGetWakelineHeader(2)->ptUpperRight = POINT{30, 41};
  for (U16 id : {a, r, t, k}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  struct CASE {
    U16 id;
    GROUP_MGR_INPUT_STATE e;
    U32 u32Draws;
    POINT ptCenter;
    std::vector<U16> vItems;
  };
  const CASE aCases[] = {
      {a, STATE_ITEM_LIST, 1, {100, 200}, {a}},     {g, STATE_ITEM_LIST, 1, {200, 400}, {a, b}},
      {r, STATE_ITEM_LIST, 1, {200, 400}, {r}},     {t, STATE_ITEM_LIST, 1, {-40, 50}, {t}},
      {k, STATE_ITEM_LIST, 1, {20, 30}, {k}},       {a, STATE_SORTBY_MENU, 0, {}, {}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(::testing::Message() << "id " << c.id << " state " << c.e);
    T_CHART_vPopupStandInReset();
    vBrowseAt(m_u16Root, c.id);
    T_NAV_GROUP_vComputeChartScale();
    T_NAV_GROUP_rState().s_InputState = c.e;
    T_NAV_GROUP_vDrawChartPreview(nullptr, nullptr);
    const T_CHART_POPUP_CALLS calls = T_CHART_sPopupStandInCalls();
    ASSERT_EQ(calls.u32Draws, c.u32Draws);
    if (c.u32Draws == 0) continue;
    EXPECT_EQ(calls.ptLastCenter.x, c.ptCenter.x);
    EXPECT_EQ(calls.ptLastCenter.y, c.ptCenter.y);
    EXPECT_EQ(std::vector<U16>(calls.au16LastItems, calls.au16LastItems + calls.u32LastCount), c.vItems);
  }
}

}  // namespace
