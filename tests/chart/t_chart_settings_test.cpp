// Chart settings: the defaults and their priorities, the automatic zoom by
// speed (ranges, the three-tick hold, the pause after a manual zoom) and the
// temporary declutter on a stepped clock, the overlay alpha, and the
// chart-select item's fallback.
#include "chart/t_chart_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_task.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "lake_slots.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "test_settings.h"

namespace {

U64 s_u64Now = 0;
U64 u64Stepped() { return s_u64Now; }

class ChartSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    s_u64Now = 1000;
    T_CHART_vSetSettingsClock(u64Stepped);
  }
};

TEST_F(ChartSettings, DefaultsYieldToStoredValuesUnlessForced) {
  test_settings::Set(KEY_SCMB, 2);
  test_settings::Set(KEY_CALT, 80);
  T_CHART_vSetDefaultSettings(FALSE);
  EXPECT_EQ(test_settings::Get(KEY_SCMB), 2u) << "a stored value wins at start";
  EXPECT_EQ(test_settings::Get(KEY_CALT), 80u);
  EXPECT_EQ(test_settings::Get(KEY_SCDL), 3u) << "a missing value gets its default";
  EXPECT_EQ(test_settings::Get(KEY_CCAB), 1u);
  T_CHART_vSetDefaultSettings(TRUE);
  EXPECT_EQ(test_settings::Get(KEY_SCMB), 1u) << "a reset to defaults overrides";
  EXPECT_EQ(test_settings::Get(KEY_CALT), 50u);
  EXPECT_GT(test_settings::GetF(KEY_SCSD), 0.0f) << "the safety contour";
}

TEST_F(ChartSettings, SpeedRanges) {
  struct CASE {
    float fMph;
    S32 s32Range;
  };
  const CASE aCases[] = {{0.0f, 0}, {5.9f, 0}, {6.0f, 1}, {20.0f, 1}, {20.5f, 2}, {49.0f, 2}, {49.5f, 3}, {90.0f, 3}};
  for (const CASE& c : aCases) EXPECT_EQ(T_CHART_s32GetSpeedRange(c.fMph), c.s32Range) << c.fMph;
}

TEST_F(ChartSettings, AutoZoomFollowsOneStepHeldForThreeTicks) {
  struct CASE {
    const char* pcName;
    std::vector<float> afMph;  // one per render tick
    int nTickSet;              // the tick (1-based) that sets the flag; 0 none
    S32 s32Scale;              // the scale then asked for
  };
  const CASE aCases[] = {
      {"5 to 7 mph: set on the third tick at 7", {5, 5, 5, 7, 7, 7}, 6, 13},
      {"5 to 25 mph: two ranges at once never set it", {5, 5, 5, 25, 25, 25, 25}, 0, 0},
      {"a blip back resets the count", {5, 5, 5, 7, 7, 5, 7, 7}, 0, 0},
      {"25 to 55 mph", {25, 25, 25, 55, 55, 55}, 6, 15},
      {"slowing down 25 to 15", {25, 25, 25, 15, 15, 15}, 6, 13},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_CHART_vResetSettingsState();
    int nSet = 0;
    for (size_t i = 0; i < c.afMph.size(); ++i) {
      test_settings::PublishF(KEY_ISOG, c.afMph[i] * 1.609344f / 3.6f);
      T_CHART_vTrackSpeedRange();
      if (T_CHART_bTakeUpdateAutoZoomScale() && nSet == 0) nSet = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(nSet, c.nTickSet);
    if (c.nTickSet != 0) {
      EXPECT_EQ(T_CHART_s32GetAutoZoomScale(), c.s32Scale);
    }
  }
}

TEST_F(ChartSettings, ManualZoomPausesAutoZoomForTwentyChecks) {
  test_settings::Set(KEY_SAZM, TRUE);
  T_CHART_vAutoZoomOnOff(TRUE);
  EXPECT_TRUE(T_CHART_bTakeUpdateAutoZoomScale()) << "turning it on applies the scale";
  EXPECT_EQ(test_settings::Get(KEY_KZMC), 0u);
  test_settings::Set(KEY_KZMC, 1);  // the user zoomed the main pane
  for (int n = 1; n < T_CHART_AUTOZOOM_PAUSE_TICKS; ++n) {
    T_CHART_vAutoZoomCheck();
    ASSERT_FALSE(T_CHART_bUpdateAutoZoomScalePending()) << "check " << n;
  }
  T_CHART_vAutoZoomCheck();
  EXPECT_TRUE(T_CHART_bTakeUpdateAutoZoomScale()) << "resumes at the 20th check";
  EXPECT_EQ(test_settings::Get(KEY_KZMC), 0u);
  EXPECT_EQ(test_settings::Get(KEY_KTMC), 0u);
  T_CHART_vAutoZoomCheck();
  EXPECT_FALSE(T_CHART_bUpdateAutoZoomScalePending()) << "no manual zoom, no request";
  T_CHART_vAutoZoomOnOff(FALSE);
}

TEST_F(ChartSettings, DeclutterLastsTenSecondsOnTheSteppedClock) {
  CHART_IMAGE* p = T_CHART_pTakeChartImage();
  ASSERT_NE(p, nullptr);
  (void)T_CHART_eExchangePrevView(NO_VIEW_PRIORITY);
  T_CHART_vChartDeclutter();
  EXPECT_TRUE(T_CHART_bChartDeclutterRunning());
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0), lsSUCCESS) << "the key click";
  s_u64Now += 5000;
  T_CHART_vChartDeclutter();  // a second action does not restart the period
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0), lsSUCCESS);
  s_u64Now += 4999;
  T_CHART_vChartDeclutterTimeUp();
  EXPECT_TRUE(T_CHART_bChartDeclutterRunning()) << "9.999 s after the first action";
  s_u64Now += 1;
  T_CHART_vChartDeclutterTimeUp();
  EXPECT_FALSE(T_CHART_bChartDeclutterRunning()) << "ends 10 s after the first action";

  T_CHART_vChartDeclutter();
  EXPECT_TRUE(T_CHART_bChartDeclutterRunning());
  T_CHART_vChartDeclutterHandleZoom();
  EXPECT_FALSE(T_CHART_bChartDeclutterRunning()) << "a zoom ends it at once";
  T_CHART_vChartDeclutterTimeUp();
  EXPECT_FALSE(T_CHART_bChartDeclutterRunning());
  T_CHART_vReturnUnusedChartImage(p);
}

TEST_F(ChartSettings, OverlayAlphaFromTransparency) {
  struct CASE {
    U32 u32Percent;
    U8 u8Alpha;
  };
  const CASE aCases[] = {{0, 0}, {50, 127}, {100, 255}, {250, 255}};
  for (const CASE& c : aCases) {
    EXPECT_TRUE(T_CHART_bHandleCustomMapKey(KEY_CALT, c.u32Percent));
    EXPECT_EQ(T_CHART_sCustomMap(FALSE).u8Alpha, c.u8Alpha) << c.u32Percent;
    EXPECT_TRUE(T_CHART_bHandleCustomMapKey(KEY_CART, c.u32Percent));
    EXPECT_EQ(T_CHART_sCustomMap(TRUE).u8Alpha, c.u8Alpha) << c.u32Percent;
  }
  EXPECT_FALSE(T_CHART_bHandleCustomMapKey(KEY_SCMB, 1)) << "not a custom-map key";
}

TEST_F(ChartSettings, ChartSelectFallsBackToAutoWithoutTheCard) {
  const TEST_LAKE_SLOTS slots;
  slots.ScanCards();  // no card holds charts
  for (U32 u32Select : {2u, 3u, 4u, 5u}) {
    test_settings::Set(KEY_SCSL, u32Select);
    T_CHART_vRegisterChartSelectMenuItem();
    EXPECT_EQ(test_settings::Get(KEY_SCSL), 0u) << u32Select;
  }
  test_settings::Set(KEY_SCSL, 1);
  T_CHART_vRegisterChartSelectMenuItem();
  EXPECT_EQ(test_settings::Get(KEY_SCSL), 1u) << "the internal charts need no card";
}

TEST_F(ChartSettings, PlotsmithMaskOnlyForTwoSlots) {
  T_CHART_vSetPlotsmithFolders(0, 3);
  T_CHART_vSetPlotsmithFolders(1, 5);
  T_CHART_vSetPlotsmithFolders(2, 9);
  EXPECT_EQ(T_CHART_vGetPlotsmithMask(0), 3u);
  EXPECT_EQ(T_CHART_vGetPlotsmithMask(1), 5u);
  EXPECT_EQ(T_CHART_vGetPlotsmithMask(2), 0u);
}

}  // namespace
