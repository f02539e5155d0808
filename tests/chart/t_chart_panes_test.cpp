// The chart view moved ahead of the boat at speed, and the two other chart
// panes where they differ from it: the weather pane (never turned, its own
// images, nothing but the background while a lake chart has no image yet,
// a partial image kept with a lake chart open) and the pop-up chart (its
// items on top while the main pane shows only its background, its own
// columns of the saved frame, "Overzoom" whatever chart is open).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart/t_chart_popup.h"
#include "chart/u_chart_generic.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_chart_view_phrases.h"
#include "nav/t_nav_standin_log.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_records.h"
#include "t_chart_view_fixture.h"
#include "test_png.h"
#include "test_support.h"
#include "weather/t_nav_weather_standin.h"

namespace {

using namespace chart_view_test;

constexpr const char* WEATHER_OVERLAY = "T_NAV_WEATHER_vRenderWeatherNavOverlay";

class ChartPanes : public ChartViewTest {
 protected:
  void SetUp() override {
    ChartViewTest::SetUp();
    T_CHART_vResetPopupViews();
    T_NAV_STANDIN_vReset();
    test_settings::SetS(KEY_SNCW, SCALE);
    test_settings::SetS(KEY_INCN, SCALE);
  }
  void TearDown() override {
    T_CHART_vEnableChartInPopupWindow(FALSE);
    ChartViewTest::TearDown();
  }
  void Weather() { T_CHART_vDrawWeatherView(&m_frame, &m_window); }
  void Popup(POINT ptCentre, const std::vector<U16>& items) {
    std::vector<U16> list = items;
    list.push_back(0xFFFF);
    T_CHART_vDrawChartInPopupWindow(&m_frame, &m_window, &ptCentre, list.data());
  }
  void Fill(COLOR c) {
    auto* pu16 = reinterpret_cast<U16*>(m_pu32.get());
    std::fill(pu16, pu16 + G_SCREEN_WIDTH * G_SCREEN_HEIGHT, c);
  }
  [[nodiscard]] std::vector<U16> Frame() const {
    const auto* pu16 = reinterpret_cast<const U16*>(m_pu32.get());
    return std::vector<U16>(pu16, pu16 + G_SCREEN_WIDTH * G_SCREEN_HEIGHT);
  }
};

TEST_F(ChartPanes, AtSpeedTheBoatLiesAThirdOfThePaneBehindTheCentre) {
  Charts();
  test_settings::Set(KEY_SVOS, 1);
  // At the offset speed, set below the speed at which the boat draws its
  // course line, so that the land shows whole.
  test_settings::SetF(KEY_SNOS, 0.2f);
  test_settings::SetF(KEY_ISOG, 0.2f);
  struct CASE {
    const char* pcCase;
    float fHeading;
    POINT ptPixels;  // the centre from the boat: a third of the pane ahead
  };
  const CASE aCases[] = {
      {"heading north", 0.0f, POINT{0, G_SCREEN_HEIGHT / 3}},
      {"heading east", 90.0f, POINT{G_SCREEN_WIDTH / 3, 0}},
  };
  const std::string sDir = TEST_sTempDir();
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    T_CHART_vResetChartView();
    T_CHART_vInvalidateChartImages();
    Boat(BOAT, c.fHeading);
    const POINT ptCentre{BOAT.x + c.ptPixels.x * (1 << 20) / PPM, BOAT.y + c.ptPixels.y * (1 << 20) / PPM};
    PAINTED_IMAGE im;
    im.ptCentre = ptCentre;
    ASSERT_NE(pRenderImage(im), nullptr);
    Draw();
    const NAV_VIEW_INFO nvi = T_CHART_sSavedViewInfo();
    EXPECT_EQ(nvi.ptCenterMM.x, ptCentre.x);
    EXPECT_EQ(nvi.ptCenterMM.y, ptCentre.y);
    const POINT ptBoat{nvi.CenterOffset.x - c.ptPixels.x, nvi.CenterOffset.y - c.ptPixels.y};
    const std::string sFile = sDir + "/offset_" + std::to_string(static_cast<int>(c.fHeading)) + ".png";
    ASSERT_TRUE(testpng::bWritePng(sFile, reinterpret_cast<const U16*>(m_frame.pBuffer)));
    std::vector<U16> frame;
    ASSERT_TRUE(testpng::bReadPng(sFile, frame));
    vExpectLand(frame, ptBoat, 0, c.pcCase);
  }
}

TEST_F(ChartPanes, AnImageTurnedOtherwiseMovesTheOffsetToItsRotation) {
  Charts();
  test_settings::Set(KEY_SVOS, 1);
  test_settings::SetF(KEY_SNOS, 0.2f);
  test_settings::SetF(KEY_ISOG, 0.2f);
  test_settings::Set(KEY_SCOR, 1);  // Head-Up
  Boat(BOAT, 90.0f);
  // The only image is turned 80 degrees, not the 90 the heading gives: the
  // offset straight up the screen becomes one 10 degrees off it, whose ray
  // meets the top of the pane 160 / cos 10 pixels away.
  PAINTED_IMAGE im;
  im.ptCentre = POINT{BOAT.x + 5160, BOAT.y};
  im.nRotation = 80;
  ASSERT_NE(pRenderImage(im), nullptr);
  Draw();
  const NAV_VIEW_INFO nvi = T_CHART_sSavedViewInfo();
  EXPECT_EQ(nvi.nChartRotation, 80);
  const double dMetres = 160.0 / std::cos(10.0 * M_PI / 180.0) * (1 << 20) / PPM;
  EXPECT_NEAR(nvi.ptCenterMM.x - BOAT.x, dMetres, 2.0) << "not the 5120 m of a 90-degree chart";
  EXPECT_NEAR(nvi.ptCenterMM.y - BOAT.y, 0.0, 2.0) << "still ahead of the boat";
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 1u);
}

TEST_F(ChartPanes, TheWeatherPaneNeverTurns) {
  Charts();
  Pane(0, G_SCREEN_WIDTH - 1, XMWEATHER_VIEW_PRIORITY);
  const std::string sDir = TEST_sTempDir();
  for (U32 u32Orientation : {0u, 1u, 2u}) {
    SCOPED_TRACE(u32Orientation);
    T_CHART_vResetPopupViews();
    T_CHART_vInvalidateChartImages();
    test_settings::Set(KEY_SCOR, u32Orientation);
    Boat(BOAT, 30.0f);
    PAINTED_IMAGE im;
    im.bChartView = FALSE;
    ASSERT_NE(pRenderImage(im), nullptr);
    Weather();
    const NAV_VIEW_INFO nvi = T_CHART_sWeatherSavedViewInfo();
    EXPECT_EQ(nvi.nChartRotation, 0);
    EXPECT_EQ(T_CHART_sWeatherViewCounters().u32Pastes, 1u);
    const std::string sFile = sDir + "/weather.png";
    ASSERT_TRUE(testpng::bWritePng(sFile, reinterpret_cast<const U16*>(m_frame.pBuffer)));
    std::vector<U16> frame;
    ASSERT_TRUE(testpng::bReadPng(sFile, frame));
    vExpectLand(frame, nvi.CenterOffset, 0, "north-up weather");
  }
  EXPECT_EQ(test_settings::Get(KEY_IWPM, 0), static_cast<U32>(PPM)) << "the weather pane's own scale key";
  EXPECT_NE(test_settings::Get(KEY_ICPM, 0), static_cast<U32>(PPM)) << "not the chart view's";
  EXPECT_EQ(T_NAV_STANDIN_u32Calls(WEATHER_OVERLAY), 3u) << "the weather overlay on every frame";
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 0u) << "the chart view's statics stay apart";
}

TEST_F(ChartPanes, WeatherPaneWithALakeChartAndNoImageShowsOnlyItsBackground) {
  Charts();
  m_slots.Open();
  Pane(0, G_SCREEN_WIDTH - 1, XMWEATHER_VIEW_PRIORITY);
  Fill(0);
  Weather();
  EXPECT_EQ(At(400, 240), BACKGROUND);
  EXPECT_EQ(At(790, 470), BACKGROUND) << "no texts";
  EXPECT_EQ(s_stateXMWeather.eSavedBitmapState.load(), SBS_FAST_IN_PROGRESS);
  EXPECT_EQ(T_NAV_STANDIN_u32Calls(WEATHER_OVERLAY), 0u) << "no overlay in that frame";
}

TEST_F(ChartPanes, WeatherPaneKeepsAPartialImageWithALakeChartOpen) {
  Charts();
  m_slots.Open();
  Pane(0, G_SCREEN_WIDTH - 1, XMWEATHER_VIEW_PRIORITY);
  PAINTED_IMAGE im;
  im.ptCentre = POINT{BOAT.x + 400 * 32, BOAT.y};  // 400 pixels east: the left of the pane lacks
  im.bChartView = FALSE;
  ASSERT_NE(pRenderImage(im), nullptr);
  for (int nFrame = 1; nFrame <= 2; ++nFrame) {
    SCOPED_TRACE(nFrame);
    Fill(0);
    Weather();
    EXPECT_NE(s_stateXMWeather.eSavedBitmapState.load(), SBS_PARTIAL_PLUS_FAST_IN_PROGRESS);
    EXPECT_EQ(T_CHART_sWeatherViewCounters().u32FastMapSlices, 0u) << "no outline map under a lake chart";
    EXPECT_EQ(At(10, 100), BACKGROUND) << "what the image lacks";
    const COLOR c = At(700, 100);
    EXPECT_TRUE(c == LAND || c == WATER) << "the partial image stays";
  }
  EXPECT_EQ(T_CHART_sWeatherViewCounters().u32Pastes, 2u);
  EXPECT_EQ(T_NAV_STANDIN_u32Calls(WEATHER_OVERLAY), 2u);
}

TEST_F(ChartPanes, AWeatherImageFlagsOnlyTheWeatherPane) {
  struct CASE {
    BOOLEAN bChartView;
    bool bMain, bLeft, bWeather;
  };
  for (const CASE& c : {CASE{FALSE, false, false, true}, CASE{TRUE, true, true, false}}) {
    SCOPED_TRACE(c.bChartView);
    for (CHART_BITMAP_STATE* p : {&s_stateMain, &s_stateLeft, &s_stateXMWeather}) p->bBitmapUpdateAvailable = FALSE;
    T_CHART_vSetUpdateAvailable(c.bChartView);
    EXPECT_EQ(s_stateMain.bBitmapUpdateAvailable.load() != FALSE, c.bMain);
    EXPECT_EQ(s_stateLeft.bBitmapUpdateAvailable.load() != FALSE, c.bLeft);
    EXPECT_EQ(s_stateXMWeather.bBitmapUpdateAvailable.load() != FALSE, c.bWeather);
  }
}

TEST_F(ChartPanes, PopupShowsItsItemsWhileTheMainPaneShowsOnlyItsBackground) {
  Charts();
  constexpr U16 WAYPOINT_ID = 5;
  const POINT ptItem{BOAT.x + 20000, BOAT.y + 10000};
  WAYPOINT* pW = T_NAV_pGetWaypoint(WAYPOINT_ID);
  ASSERT_NE(pW, nullptr);
  *pW = WAYPOINT{};
  pW->u8Status = WAYPOINT_STATUS_SAVED;
  pW->pt = POINT{ptItem.x + 50 * 32, ptItem.y};  // 50 pixels east of the centre
  PAINTED_IMAGE im;
  im.ptCentre = ptItem;
  ASSERT_NE(pRenderImage(im), nullptr);

  Popup(ptItem, {WAYPOINT_ID});
  EXPECT_EQ(T_CHART_sPopupViewCounters().u32Pastes, 0u) << "nothing while the pop-up chart is off";

  T_CHART_vEnableChartInPopupWindow(TRUE);
  test_settings::Set(KEY_CMNU, 13);
  Pane(200, 599, CHART_VIEW_PRIORITY);
  m_window.drawWindow.s32ClipBottom = 100;
  m_window.drawWindow.s32ClipTop = 379;
  Fill(0);
  Popup(ptItem, {});
  EXPECT_EQ(s_ChartInPopupWindowCenterMM.load().x, ptItem.x);
  const NAV_VIEW_INFO nvi = T_CHART_sPopupSavedViewInfo();
  EXPECT_EQ(nvi.CenterOffset.x, 400);
  EXPECT_EQ(nvi.CenterOffset.y, 240);
  EXPECT_EQ(nvi.nWindowHeight, 280);
  const std::vector<U16> without = Frame();
  Popup(ptItem, {WAYPOINT_ID});
  EXPECT_EQ(T_CHART_sPopupViewCounters().u32SavedFrames, 1u);
  const std::vector<U16> with = Frame();
  S32 nItem = 0;
  for (S32 y = 240 - 12; y <= 240 + 12; ++y) {
    for (S32 x = 450 - 12; x <= 450 + 12; ++x) {
      const size_t i = static_cast<size_t>(G_SCREEN_HEIGHT - 1 - y) * G_SCREEN_WIDTH + static_cast<size_t>(x);
      nItem += with[i] != without[i] ? 1 : 0;
    }
  }
  EXPECT_GT(nItem, 10) << "the waypoint drawn where it lies";

  Pane(0, G_SCREEN_WIDTH - 1, CHART_VIEW_PRIORITY);
  Draw();
  for (const POINT& p : {POINT{400, 240}, POINT{450, 240}, POINT{700, 400}, POINT{10, 10}}) {
    EXPECT_EQ(At(p.x, p.y), BACKGROUND) << p.x << "," << p.y;
  }
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 0u);
}

TEST_F(ChartPanes, ANarrowPopupCopiesOnlyItsColumns) {
  Charts();
  ASSERT_NE(pRenderImage(PAINTED_IMAGE{}), nullptr);
  T_CHART_vEnableChartInPopupWindow(TRUE);
  Pane(200, 599, CHART_VIEW_PRIORITY);
  m_window.drawWindow.s32ClipBottom = 100;
  m_window.drawWindow.s32ClipTop = 379;
  constexpr COLOR FIRST = 0x5A5A, SECOND = 0x2B2B;
  Fill(FIRST);
  Popup(BOAT, {});
  const std::vector<U16> first = Frame();
  Fill(SECOND);
  Popup(BOAT, {});
  ASSERT_EQ(T_CHART_sPopupViewCounters().u32SavedFrames, 1u);
  S32 nWrong = 0;
  for (S32 y = 0; y < G_SCREEN_HEIGHT; y += 3) {
    for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
      const size_t i = static_cast<size_t>(G_SCREEN_HEIGHT - 1 - y) * G_SCREEN_WIDTH + static_cast<size_t>(x);
      const bool bColumn = x >= 200 && x <= 599;
      // The pane's columns come back from the saved frame, the rest of the
      // frame is left alone.
      const COLOR want = bColumn ? first[i] : SECOND;
      const bool bRoughlyOverlay = bColumn && y >= 100 && y <= 379;  // boat and texts may differ
      if (!bRoughlyOverlay && At(x, y) != want) ++nWrong;
      if (!bColumn && first[i] != FIRST) ++nWrong;
    }
  }
  EXPECT_EQ(nWrong, 0);
  EXPECT_EQ(At(400, 300), first[static_cast<size_t>(G_SCREEN_HEIGHT - 1 - 300) * G_SCREEN_WIDTH + 400]);
}

TEST_F(ChartPanes, OverzoomShowsInThePopupWhateverChartIsOpenButNotInTheWeatherPane) {
  const char* pcOverzoom = T_CHART_VIEW_PHRASES::Overzoom[0];
  struct CASE {
    const char* pcCase;
    bool bWeather, bLake, bShown;
  };
  const CASE aCases[] = {
      {"pop-up", false, false, true},
      {"weather", true, false, true},
      {"pop-up, lake chart open", false, true, true},
      {"weather, lake chart open", true, true, false},
  };
  Charts();
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    T_CHART_vResetPopupViews();
    T_CHART_vInvalidateChartImages();
    if (c.bLake) m_slots.Open();
    T_CHART_vEnableChartInPopupWindow(c.bWeather ? FALSE : TRUE);
    Pane(0, G_SCREEN_WIDTH - 1, c.bWeather ? XMWEATHER_VIEW_PRIORITY : CHART_VIEW_PRIORITY);
    PAINTED_IMAGE im;
    im.iScaling = -1;
    im.bChartView = c.bWeather ? FALSE : TRUE;
    ASSERT_NE(pRenderImage(im), nullptr);
    Fill(0);
    if (c.bWeather) {
      Weather();
    } else {
      Popup(BOAT, {});
    }
    EXPECT_EQ(bTextOnLine(m_frame, pcOverzoom, 1, G_SCREEN_HEIGHT), c.bShown);
  }
}

}  // namespace
