// The older screens' frame: which keys the dispatcher takes with and without
// a screen, the list movement of the pickers with held keys, the route leg
// list, the reset, and the page furniture other pages draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "edit_fixture.h"
#include "navscreens/t_nav_edit_draw.h"
#include "test_frame.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

class NavEditFrame : public NavEditTest {
 protected:
  // The waypoint picker on n waypoints named W00, W01...
  static void vPicker(U32 n) {
    for (U32 i = 0; i < n; ++i) {
      char ac[8];
      std::snprintf(ac, sizeof ac, "W%02u", i);
      (void)u16At(ac, static_cast<S32>(1000 * i), 500);
    }
    ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, nullptr, FALSE));
    (void)sClicks();
    (void)Redraws();
  }
};

TEST_F(NavEditFrame, DispatcherTakesKeysOnlyWhileAScreenIsOpen) {
  struct CASE {
    char cKey;
    bool bOpen;
    const char* pcUsed;
    const char* pcClicks;
    U32 u32Redraws;
  };
  const CASE aCases[] = {
      // No screen: every key passes on, silently.
      {'m', false, "F", "", 0}, {'g', false, "F", "", 0}, {'i', false, "F", "", 0}, {'+', false, "F", "", 0},
      {'-', false, "F", "", 0}, {'M', false, "F", "", 0}, {'x', false, "F", "", 0}, {'u', false, "F", "", 0},
      {'v', false, "F", "", 0}, {'p', false, "F", "", 0}, {'s', false, "F", "", 0},
      // A screen open: mark, go-to, info and zoom are swallowed with the bad
      // click and a redraw; menu, view, power and soft keys pass on.
      {'m', true, "T", "-", 1}, {'g', true, "T", "-", 1}, {'i', true, "T", "-", 1}, {'+', true, "T", "-", 1},
      {'-', true, "T", "-", 1}, {'M', true, "F", "", 0}, {'v', true, "F", "", 0}, {'p', true, "F", "", 0},
      {'s', true, "F", "", 0},
  };
  for (const CASE& c : aCases) {
    T_NAV_EDIT_vResetState();
    if (c.bOpen) {
      ASSERT_FALSE(T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, nullptr, FALSE, FALSE));
    }
    ASSERT_EQ(T_NAV_EDIT_eState(), c.bOpen ? NAV_EDIT_SELECT_TWR_POINT : NAV_EDIT_NONE);
    (void)sClicks();
    (void)Redraws();
    EXPECT_EQ(Press(std::string(1, c.cKey)), c.pcUsed) << c.cKey << " open " << c.bOpen;
    EXPECT_EQ(sClicks(), c.pcClicks) << c.cKey << " open " << c.bOpen;
    EXPECT_EQ(Redraws(), c.u32Redraws) << c.cKey << " open " << c.bOpen;
    EXPECT_EQ(T_NAV_EDIT_eState(), c.bOpen ? NAV_EDIT_SELECT_TWR_POINT : NAV_EDIT_NONE) << "mark does nothing else";
  }
  EXPECT_TRUE(s_vPointCalls.empty());
}

TEST_F(NavEditFrame, HeldCursorKeyMovesSilentlyAfterTheFirstClickAndStopsWithABadClick) {
  vPicker(12);
  const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  EXPECT_EQ(Press("d", 1), "T");
  EXPECT_EQ(sClicks(), "+");
  // The repeats of the held key: silent moves down the list.
  EXPECT_EQ(Press(std::string(11, 'd'), 2), std::string(11, 'T'));
  EXPECT_EQ(sClicks(), "");
  EXPECT_EQ(s.nPosition, 11);
  EXPECT_EQ(s.nTop, 3) << "nine rows end at the highlight";
  // Past the last row: refused with the bad click even while repeating.
  EXPECT_EQ(Press("d", 3), "T");
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(s.nPosition, 11);
  // Back up: the window follows the highlight up to the sort row.
  EXPECT_EQ(Press(std::string(12, 'u'), 2), std::string(12, 'T'));
  EXPECT_EQ(s.nPosition, -1);
  EXPECT_EQ(s.nTop, -1);
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(sClicks(), "-") << "the sort row cannot be left upward in waypoint mode";
}

TEST_F(NavEditFrame, ScrollingPastTheNinthRowMovesTheWindowOnce) {
  vPicker(12);
  const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  // Rows -1 (Sort By) to 7 fill the nine rows.
  EXPECT_EQ(Press(std::string(8, 'd')), std::string(8, 'T'));
  EXPECT_EQ(s.nPosition, 7);
  EXPECT_EQ(s.nTop, -1) << "the sort row still shows";
  EXPECT_EQ(Press("d"), "T");
  EXPECT_EQ(s.nPosition, 8);
  EXPECT_EQ(s.nTop, 0) << "the sort row scrolled out of view";
  EXPECT_EQ(Press("d"), "T");
  EXPECT_EQ(s.nTop, 1);
}

TEST_F(NavEditFrame, SortRowStepsTheWaypointOrderWithinItsThreeChoices) {
  test_settings::Set(KEY_SNWS, 0u);
  vPicker(3);
  const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  struct STEP {
    char cKey;
    U32 u32Sort;
    const char* pcClick;
  };
  const STEP aSteps[] = {{'l', 0, "-"}, {'r', 1, "+"}, {'r', 2, "+"}, {'r', 2, "-"},
                         {'l', 1, "+"}, {'l', 0, "+"}, {'l', 0, "-"}};
  for (const STEP& st : aSteps) {
    EXPECT_EQ(Press(std::string(1, st.cKey)), "T");
    EXPECT_EQ(s.eSortBy, st.u32Sort) << st.cKey;
    EXPECT_EQ(sClicks(), st.pcClick) << st.cKey << " to " << st.u32Sort;
    EXPECT_EQ(test_settings::Get(KEY_SNWS), st.u32Sort) << "the order is kept in SNWS";
    EXPECT_EQ(s.nPosition, -1) << "the highlight stays on the sort row";
  }
  EXPECT_EQ(s.nCount, 3u);
  // On a row, left is refused.
  EXPECT_EQ(Clicks("dl"), "+-");
}

TEST_F(NavEditFrame, ExitClosesAndGivesEveryKeyBack) {
  vPicker(2);
  EXPECT_EQ(Press("x"), "T");
  EXPECT_EQ(sClicks(), "+");
  EXPECT_EQ(Redraws(), 1u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Press("xm"), "FF") << "closed: keys pass on";
  EXPECT_TRUE(s_vIndexCalls.empty());
}

TEST_F(NavEditFrame, RouteLegListScrollsWithinTheRoute) {
  ROUTE* r = T_NAV_pGetRoute(4);
  *r = ROUTE{};
  r->nCount = 10;
  {
    const NAV_EDIT_LOCK lock;
    NAV_RTE_INFO& info = T_NAV_EDIT_rRteInfo();
    info = NAV_RTE_INFO{};
    info.u16Route = 4;
    info.nRteTop = -1;
    info.Route = *r;  // the list scrolls over its copy
    T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE_INFO, nullptr);
  }
  (void)sClicks();
  const NAV_RTE_INFO& i = T_NAV_EDIT_rRteInfo();
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(sClicks(), "-") << "the heading row is the top";
  EXPECT_EQ(Clicks("ddd"), "+++");
  EXPECT_EQ(i.nRteTop, 2) << "legs 2 to 9 and nothing below";
  EXPECT_EQ(Press("d", 2), "T");
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(Clicks("lr"), "--");
  EXPECT_EQ(Press("u", 2), "T");
  EXPECT_EQ(sClicks(), "") << "a repeat is silent";
  EXPECT_EQ(i.nRteTop, 1);
  EXPECT_EQ(Press("x"), "T");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  *r = ROUTE{};
}

TEST_F(NavEditFrame, ResetClosesTheScreenAndWritesTheNameOrder) {
  vPicker(1);
  (void)H_DATABASE_bUpdateValueU32(KEY_SNWS, 2, 14);
  ASSERT_EQ(test_settings::Get(KEY_SNWS), 2u);
  T_NAV_EDIT_vReset(14);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(test_settings::Get(KEY_SNWS), 0u);
  // Written at the reset's priority: a user's choice overrides it.
  (void)H_DATABASE_bUpdateValueU32(KEY_SNWS, 1, 2);
  EXPECT_EQ(test_settings::Get(KEY_SNWS), 1u);
  // Closing again is harmless.
  T_NAV_EDIT_vResetState();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST(NavEditNames, CompareIgnoresTheCaseOfAToZOnly) {
  struct CASE {
    const char* a;
    const char* b;
    int n;
  };
  const CASE aCases[] = {{"abc", "ABC", 0},  {"a", "B", -1},       {"Zeta", "alpha", 1}, {"ab", "abc", -1},
                         {"abc", "ab", 1},   {"", "", 0},          {"[", "a", -1},       {"\xe9", "e", 1},
                         {"e", "\xc9", -1},  {"Mixed Case", "mIXED cASE", 0}};
  for (const CASE& c : aCases) EXPECT_EQ(T_NAV_EDIT_nStrcmpIgnoreCase(c.a, c.b), c.n) << c.a << " / " << c.b;
}

// ---- page furniture ----

S32 s32Run(const BITMAP* p, S32 y, COLOR col) {
  S32 n = 0;
  for (S32 x = 0; x < 800; ++x) n += testframe::colAt(p, x, y) == col ? 1 : 0;
  return n;
}

TEST(NavEditDraw, TitleBoxIs384PixelsUntilTheTitleIsWider) {
  struct CASE {
    std::string sTitle;
    bool bSmallFont;
  };
  const CASE aCases[] = {{"Select Waypoint To Move Cursor To", false},
                         {std::string(30, 'W'), false},
                         {std::string(70, 'W'), true}};
  for (const CASE& c : aCases) {
    testframe::SCREEN screen;
    T_NAV_vDrawTitleBoxString(screen.p(), c.sTitle.c_str());
    const FONT_DEF* pLarge = std_16x17_font_def_ptr.load();
    const FONT_DEF* pSmall = std_11x14_font_def_ptr.load();
    const S32 wLarge = static_cast<S32>(G_STRING_u32GetWidth(pLarge, c.sTitle.c_str()));
    ASSERT_EQ(wLarge >= 800 - 38, c.bSmallFont) << "the case tests what it says";
    const S32 w = static_cast<S32>(G_STRING_u32GetWidth(c.bSmallFont ? pSmall : pLarge, c.sTitle.c_str()));
    const S32 b = w + 38 < 800 ? (w > 344 ? w + 39 : 384) : 800;
    const S32 x = 160 + (640 - b) / 2;
    // Row 408 lies below the box; row 411 crosses its bottom edge inside
    // the corners, row 458 its top edge.
    EXPECT_EQ(s32Run(screen.p(), 409, COLOR_colEntry(128)), 0) << c.sTitle;
    EXPECT_EQ(testframe::colAt(screen.p(), x + 10, 410), COLOR_colEntry(128)) << c.sTitle;
    EXPECT_EQ(testframe::colAt(screen.p(), x + 10, 411), COLOR_colEntry(131)) << c.sTitle;
    EXPECT_EQ(testframe::colAt(screen.p(), x + 10, 412), COLOR_colEntry(131)) << c.sTitle;
    EXPECT_EQ(testframe::colAt(screen.p(), x + 10, 413), COLOR_colEntry(128)) << c.sTitle;
    // The box's white left and right edges above the text (a title wider
    // than the screen runs past them); a box wider than the room right of
    // x = 160 runs off the screen.
    EXPECT_EQ(testframe::colAt(screen.p(), x, 450), COLOR_colEntry(128)) << c.sTitle;
    EXPECT_EQ(testframe::colAt(screen.p(), std::min(x + b - 1, 799), 450), COLOR_colEntry(128)) << c.sTitle;
    EXPECT_EQ(testframe::colAt(screen.p(), x - 1, 450), 0u) << c.sTitle;
    if (x + b < 800) {
      EXPECT_EQ(testframe::colAt(screen.p(), x + b, 450), 0u) << c.sTitle;
    }
    if (!c.bSmallFont && w <= 344) {
      EXPECT_EQ(b, 384);
    }
  }
}

TEST(NavEditDraw, ScrollTabWithoutArrowsDrawsNothingAndTheMoreTabDrawsEmpty) {
  const POINT a{600, 110};
  testframe::SCREEN none;
  T_NAV_vDrawScrollTab(none.p(), &a, FALSE, FALSE);
  for (S32 y = 90; y < 120; ++y) ASSERT_EQ(s32Run(none.p(), y, 0), 800) << y;

  struct CASE {
    BOOLEAN bUp, bDown;
  };
  for (const CASE& c : {CASE{TRUE, FALSE}, CASE{FALSE, TRUE}, CASE{TRUE, TRUE}}) {
    testframe::SCREEN s;
    T_NAV_vDrawScrollTab(s.p(), &a, c.bUp, c.bDown);
    const COLOR dark = COLOR_colEntry(130), light = COLOR_colEntry(129);
    // The arrows' widest rows: the up arrow's base at b - 9 in the left half,
    // the down arrow's base at b - 2 in the right half; the face elsewhere.
    EXPECT_EQ(testframe::colAt(s.p(), a.x - 50, a.y - 9), c.bUp ? dark : light);
    EXPECT_EQ(testframe::colAt(s.p(), a.x - 20, a.y - 2), c.bDown ? dark : light);
    EXPECT_EQ(testframe::colAt(s.p(), a.x - 70, a.y - 5), COLOR_colEntry(128)) << "white outer border";
    EXPECT_EQ(testframe::colAt(s.p(), a.x - 69, a.y - 5), COLOR_colEntry(131)) << "black inner border";
    EXPECT_EQ(testframe::colAt(s.p(), a.x - 71, a.y - 5), 0u) << "nothing outside";
  }

  const POINT m{300, 200};
  testframe::SCREEN more;
  T_NAV_vDrawMoreDownTab(more.p(), &m, FALSE, FALSE);
  EXPECT_EQ(testframe::colAt(more.p(), m.x + 10, m.y + 8), COLOR_colEntry(129)) << "the empty face";
  EXPECT_EQ(testframe::colAt(more.p(), m.x + 1, m.y + 8), COLOR_colEntry(131)) << "its black rim";
  EXPECT_EQ(testframe::colAt(more.p(), m.x + 59, m.y + 14), COLOR_colEntry(128));
  for (S32 y = m.y; y < m.y + 19; ++y) EXPECT_EQ(s32Run(more.p(), y, COLOR_colEntry(130)), 0) << "no arrows";
  testframe::SCREEN arrows;
  T_NAV_vDrawMoreDownTab(arrows.p(), &m, TRUE, TRUE);
  EXPECT_EQ(testframe::colAt(arrows.p(), m.x + 16, m.y + 5), COLOR_colEntry(130)) << "up arrow's base";
  EXPECT_EQ(testframe::colAt(arrows.p(), m.x + 42, m.y + 10), COLOR_colEntry(130)) << "down arrow's base";
}

TEST(NavEditDraw, NameHelpersDrawAndMeasureAsTheStringPrimitive) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  testframe::SCREEN a, b;
  POINT pa{100, 100}, pb{100, 100};
  T_NAV_EDIT_vRenderWyptRteTrkName(a.p(), COLOR_colEntry(128), &pa, pFont, "Harbour 7");
  G_STRING_vPut(b.p(), COLOR_colEntry(128), &pb, pFont, "Harbour 7");
  EXPECT_EQ(pa.x, pb.x);
  EXPECT_EQ(testframe::vRows(a.p()), testframe::vRows(b.p()));
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(pFont, "Harbour 7"), G_STRING_u32GetWidth(pFont, "Harbour 7"));
  EXPECT_GT(T_NAV_EDIT_u32GetWidthWaypointName(pFont, "Harbour 7"), 0u);
}

}  // namespace
