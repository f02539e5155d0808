// The navigation keys as the navigation task takes them: the view keys
// taken and given back by view, the order a key is offered in, zoom steps
// and limits by pane and chart card, the cursor's steps that grow with the
// repeat count, its snap onto waypoints and Wakeline ends, the longitude wrap
// and the latitude stop, head-up and the highway view's cursor.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "chart/t_nav_chart_standin.h"
#include "lake_slots.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_update.h"
#include "nav_action_fixture.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_sema.h"

namespace {

using namespace nav_test;

// One pixel per 8 metres.
constexpr U32 SCALE = (1u << 20) / 8;

class NavKeys : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    test_settings::Set(KEY_ICPM, SCALE);
    test_settings::SetF(KEY_IHDG, 0.0f);
    test_settings::Set(KEY_SCOR, 0);
    test_settings::Set(KEY_ICAC, FALSE);
  }
  static void vKey(U32 u32Key, KEY_STATE e = KEY_DOWN, U32 u32Count = 1, CURSOR_POSITION c = CURSOR_ILLEGAL) {
    MSG_KEY_CHANGE m = sKey(u32Key, e, u32Count, c);
    T_NAV_vHandleKeys(&m);
  }
  static void vCursor(CURSOR_POSITION c, U32 u32Count = 1) { vKey(KEYMASK_CURSOR, KEY_DOWN, u32Count, c); }
  static POINT ptCursor() { return POINT{test_settings::GetS(KEY_ICLN), test_settings::GetS(KEY_ICLT)}; }
  // A short press and release of a zoom key.
  static void vZoom(U32 u32Key) {
    vKey(u32Key, KEY_DOWN);
    vKey(u32Key, KEY_UP);
  }
};

TEST_F(NavKeys, ViewKeysFollowTheView) {
  struct CASE {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    BOOLEAN bHeld;
  };
  const CASE aCases[] = {
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE},         {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE},
      {BIRDS_EYE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE},     {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FALSE},
      {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, TRUE}, {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, TRUE},
      {XMWEATHER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE},     {DOWNRIGGER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE},
  };
  for (const CASE& c : aCases) {
    const BOOLEAN bBefore = T_NAV_KEYS_sState().bViewKeysRegistered;
    m_capture.vForget();
    T_NAV_vCheckKeyRegistration(c.eView, c.eSplit);
    EXPECT_EQ(T_NAV_KEYS_sState().bViewKeysRegistered, c.bHeld) << c.eView << " " << c.eSplit;
    const auto v = m_capture.aDrain();
    if (c.bHeld && !bBefore) {
      ASSERT_EQ(v.size(), 3u);
      EXPECT_EQ(v[0].u32Keys, 0x60u);
      EXPECT_EQ(v[1].u32Keys, 0x200u);
      EXPECT_EQ(v[2].u32Keys, 0x10u);
    } else if (!c.bHeld && bBefore) {
      ASSERT_EQ(v.size(), 1u);
      EXPECT_EQ(v[0].eCmd, CMD_ID_UNREGISTER_FOR_KEYS);
      EXPECT_EQ(v[0].u32Keys, 0x270u);
    } else {
      EXPECT_TRUE(v.empty()) << "no change, no request";
    }
  }
}

// Zoom: one level per short press, within the limits of the pane.
TEST_F(NavKeys, ZoomStepsAndLimits) {
  struct CASE {
    const char* pcName;
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    BOOLEAN bCard;
    const char* pcKey;
    S32 s32From;
    U32 u32Key;
    S32 s32To;
    char cClick;
  };
  const CASE aCases[] = {
      {"in", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCS", 17, KEYMASK_ZOOM_IN, 16, 'g'},
      {"in at 8", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCS", 8, KEYMASK_ZOOM_IN, 8, 'b'},
      {"in at 9, card open", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, "SNCS", 9, KEYMASK_ZOOM_IN, 9, 'b'},
      {"in at 10, card open", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, "SNCS", 10, KEYMASK_ZOOM_IN, 9, 'g'},
      {"out at 25", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCS", 25, KEYMASK_ZOOM_OUT, 25, 'b'},
      {"out", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCS", 24, KEYMASK_ZOOM_OUT, 25, 'g'},
      {"left chart", CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FALSE, "SNCL", 12, KEYMASK_ZOOM_IN, 11, 'g'},
      {"highway", BIRDS_EYE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNBS", 18, KEYMASK_ZOOM_OUT, 19, 'g'},
      {"weather in at 13", XMWEATHER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCW", 13, KEYMASK_ZOOM_IN, 13, 'b'},
      {"weather out at 22", XMWEATHER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCW", 22, KEYMASK_ZOOM_OUT, 22, 'b'},
      {"weather out at 21", XMWEATHER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, "SNCW", 21, KEYMASK_ZOOM_OUT, 22, 'g'},
  };
  for (const CASE& c : aCases) {
    vView(c.eView, c.eSplit);
    const TEST_LAKE_SLOTS slots;
    if (c.bCard) {
      (void)slots.Card(0);
      U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
      ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen()) << c.pcName;
    }
    const FOURCHARID id = H_DATABASE_fcidFromText(c.pcKey);
    test_settings::SetS(id, c.s32From);
    vZoom(c.u32Key);
    EXPECT_EQ(test_settings::GetS(id), c.s32To) << c.pcName;
    EXPECT_EQ(cClick(), c.cClick) << c.pcName;
    EXPECT_EQ(T_NAV_u32ZoomKeyDownTime(), 0u) << c.pcName;
  }
  // A zoom in of the main chart starts its transition; navigating, auto
  // range is overridden.
  vView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  test_settings::Set(KEY_INIP, 1);
  test_settings::Set(KEY_IARO, FALSE);
  test_settings::SetS(KEY_SNCS, 15);
  vZoom(KEYMASK_ZOOM_IN);
  EXPECT_EQ(test_settings::Get(KEY_KZMC), 1u);
  EXPECT_EQ(test_settings::Get(KEY_IARO), 1u);
}

// A zoom key held until the one-second update took it over changes no level.
TEST_F(NavKeys, HeldZoomKeyStepsNoLevel) {
  test_settings::SetS(KEY_SNCS, 17);
  T_CHART_vChartDeclutter();
  (void)L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0);
  vKey(KEYMASK_ZOOM_IN, KEY_DOWN);
  EXPECT_NE(T_NAV_u32ZoomKeyDownTime(), 0u);
  T_NAV_vSetZoomKeyDownTime(0);  // what the update does after 1.8 s
  vKey(KEYMASK_ZOOM_IN, KEY_UP);
  EXPECT_EQ(test_settings::GetS(KEY_SNCS), 17);
  EXPECT_EQ(cClick(), '-');
  EXPECT_EQ(test_settings::Get(KEY_KZHD), 0u);
  EXPECT_FALSE(T_CHART_bChartDeclutterRunning()) << "a zoom ends the temporary declutter";
}

// The free move's pixels by step, with the click on the first press only.
TEST_F(NavKeys, CursorStepsGrowWithTheRepeats) {
  struct CASE {
    U32 u32Count;
    S32 nPixels;
    char cClick;
  };
  const CASE aCases[] = {{1, 1, 'g'}, {2, 7, '-'}, {5, 25, '-'}, {10, 55, '-'}, {11, 57, '-'}, {30, 95, '-'}};
  for (const CASE& c : aCases) {
    vCursorAt(m_ptBoat);
    const POINT pt0 = ptCursor();
    vCursor(CURSOR_EAST, c.u32Count);
    EXPECT_EQ(ptCursor().x - pt0.x, c.nPixels * 8) << c.u32Count;
    EXPECT_EQ(ptCursor().y, pt0.y);
    EXPECT_EQ(cClick(), c.cClick) << c.u32Count;
  }
  // The first press starts at the boat with the cursor made active.
  test_settings::Set(KEY_ICAC, FALSE);
  vCursor(CURSOR_NORTH);
  EXPECT_EQ(test_settings::Get(KEY_ICAC), 1u);
  EXPECT_EQ(ptCursor().y, m_ptBoat.y + 8);
  EXPECT_NEAR(test_settings::GetF(KEY_ICTD), 45.0f, 1e-3);
  EXPECT_NEAR(test_settings::GetF(KEY_ICBH), 0.0f, 1e-4) << "bearing from the boat";
  // Closer than a pixel a metre, a step is at least a whole metre's pixels.
  test_settings::Set(KEY_ICPM, 3u << 20);
  const POINT pt1 = ptCursor();
  vCursor(CURSOR_SOUTH);
  EXPECT_EQ(pt1.y - ptCursor().y, 1) << "3 pixels: one metre";
}

// The edges of the chart: the longitude wraps round, the latitude stops with
// the bad click.
TEST_F(NavKeys, AntimeridianWrapAndTopLimit) {
  vCursorAt(POINT{NAV_CURSOR_WEST_WRAP + 4, 1000});
  vCursor(CURSOR_WEST);
  EXPECT_EQ(ptCursor().x, NAV_CURSOR_WEST_WRAP + 4 - 8 + NAV_CURSOR_WRAP_SPAN);
  EXPECT_EQ(cClick(), 'g');
  vCursorAt(POINT{NAV_CURSOR_EAST_WRAP - 1, 1000});
  vCursor(CURSOR_EAST);
  EXPECT_EQ(ptCursor().x, NAV_CURSOR_EAST_WRAP - 1 + 8 - NAV_CURSOR_WRAP_SPAN);
  (void)cClick();

  vCursorAt(POINT{1000, NAV_CURSOR_LAT_LIMIT});
  vCursor(CURSOR_NORTH);
  EXPECT_EQ(ptCursor().y, NAV_CURSOR_LAT_LIMIT);
  EXPECT_EQ(cClick(), 'b');
  vCursor(CURSOR_NORTH, 4);
  EXPECT_EQ(cClick(), 'b') << "a repeat stopped at the limit clicks too";
  vCursor(CURSOR_SOUTH, 1);
  EXPECT_EQ(cClick(), 'g');
}

// Snapped onto a waypoint, four repeats rest there and the fifth moves on by
// one pixel; a Wakeline end ahead wins over a waypoint.
TEST_F(NavKeys, SnapRestsFourRepeats) {
  vCursorAt(m_ptBoat);
  const U16 w = u16Waypoint("W", POINT{m_ptBoat.x + 40, m_ptBoat.y});  // 5 pixels east
  vCursor(CURSOR_EAST, 1);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 40) << "caught by the waypoint";
  EXPECT_EQ(test_settings::Get(KEY_ICWP), w);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(T_NAV_KEYS_sState().nSnapCount, 1);
  for (U32 n = 2; n <= 5; ++n) {
    vCursor(CURSOR_EAST, n);
    EXPECT_EQ(ptCursor().x, m_ptBoat.x + 40) << "repeat " << n;
  }
  vCursor(CURSOR_EAST, 6);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 48) << "the fifth repeat moves one pixel";
  EXPECT_EQ(test_settings::Get(KEY_ICWP), NAV_NO_ID);
  vCursor(CURSOR_EAST, 7);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 48 + 7 * 8) << "then on at the step of its count";
  EXPECT_EQ(cClick(), '-');

  // A Wakeline end and a waypoint both ahead: the Wakeline end.
  WAKELINE* k = T_NAV_pGetWakeline(3);
  k->tHeader.nCount = 2;
  k->tHeader.u32DateTime = 1;
  k->tHeader.u32Visible = k->tHeader.u32DisplayedOnChart = 1;
  k->aTrackPoints[0] = POINT{m_ptBoat.x + 1000, m_ptBoat.y - 24};
  k->aTrackPoints[1] = POINT{m_ptBoat.x + 1000, m_ptBoat.y - 4000};
  (void)u16Waypoint("V", POINT{m_ptBoat.x + 1000, m_ptBoat.y - 16});
  vCursorAt(POINT{m_ptBoat.x + 1000, m_ptBoat.y});
  vCursor(CURSOR_SOUTH, 1);
  EXPECT_EQ(ptCursor().y, m_ptBoat.y - 24);
  EXPECT_EQ(test_settings::Get(KEY_ICIT), 3u);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), NAV_NO_ID);
}

// Head-up: the north key moves toward the top of the screen, which is the
// cursor's heading on the chart.
TEST_F(NavKeys, HeadUpNorthIsTheCursorHeading) {
  test_settings::Set(KEY_SCOR, 1);
  vCursorAt(m_ptBoat, 90.0f);
  vCursor(CURSOR_NORTH, 1);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 8);
  EXPECT_EQ(ptCursor().y, m_ptBoat.y);
  vCursorAt(m_ptBoat, 180.0f);
  vCursor(CURSOR_EAST, 1);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x - 8) << "east of a south-up screen is west";
}

// The highway view's cursor drives along its heading and turns by 3 degrees.
TEST_F(NavKeys, HighwayCursorDrivesAndTurns) {
  vView(BIRDS_EYE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  test_settings::Set(KEY_IBPM, 0x800000 / 100);  // 100 m a press
  test_settings::SetF(KEY_IHDG, 90.0f);
  vCursor(CURSOR_NORTH, 1);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 100) << "forward along the boat's heading";
  EXPECT_EQ(cClick(), 'g');
  vCursor(CURSOR_EAST, 2);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICHD), 93.0f);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 100) << "a turn does not move";
  vCursor(CURSOR_WEST, 3);
  vCursor(CURSOR_WEST, 4);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICHD), 87.0f);
  vCursor(CURSOR_SOUTH, 5);
  EXPECT_EQ(cClick(), '-') << "repeats are silent";
  EXPECT_NEAR(ptCursor().x, m_ptBoat.x, 6);
}

// EXIT, GO TO, INFO and MARK, and the order in which a key is offered.
TEST_F(NavKeys, OtherKeysAndTheirOrder) {
  vKey(KEYMASK_EXIT);
  EXPECT_EQ(cClick(), 'b') << "EXIT with an inactive cursor";
  vCursorAt(m_ptBoat);
  vKey(KEYMASK_EXIT);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(test_settings::Get(KEY_ICAC), 0u);

  test_settings::Set(KEY_STOS, TRUE);
  vKey(KEYMASK_MARK);
  const POPUP_WINDOW* pPopup = T_NAV_GROUP_rState().s_pActivePopup;
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(pPopup->bActive) << "the icon is chosen first";
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(m_ptBoat.x, m_ptBoat.y, FALSE), NAV_NO_ID);
  vKey(KEYMASK_EXIT);  // to the popup, which closes without a mark
  EXPECT_FALSE(pPopup->bActive);
  (void)cClick();
  test_settings::Set(KEY_STOS, FALSE);
  vKey(KEYMASK_MARK);
  EXPECT_NE(T_NAV_nFindWaypointAtPosition(m_ptBoat.x, m_ptBoat.y, FALSE), NAV_NO_ID);
  (void)cClick();

  vKey(KEYMASK_INFO);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_ACTIVATE_INFO_MENU, "Chart Info"), 1u);
  vKey(KEYMASK_VIEW);
  EXPECT_EQ(cClick(), 'b') << "a key the navigation does not own";

  // A question on screen takes the keys first: EXIT answers "No".
  static bool s_bNo = false;
  T_NAV_CONF_vSetup("Q?", nullptr, [] { s_bNo = true; });
  vCursorAt(m_ptBoat);
  vKey(KEYMASK_EXIT);
  EXPECT_TRUE(s_bNo);
  EXPECT_EQ(test_settings::Get(KEY_ICAC), 1u) << "the cursor stays";
}

}  // namespace
