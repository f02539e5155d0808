// Sonar windows, ping modes and displayed ranges: the ping mode by beam
// selection, view and playback; the zoom window's placement and bottom lock;
// the automatic and capped side range; the window sizes of the side views,
// and windows too short to draw left empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "history_fixture.h"

namespace {

using namespace history_test;

constexpr float FOOT = 0.3048f;

// ---- ping modes ----

struct PING_MODE_CASE {
  const char* pcName;
  SYSTEM_STATE eState;
  U32 u32RecordedBeams;  // CSBP
  U32 u32Transducer;     // SSTS and YST1
  U32 u32Sources;        // this unit's ping mask
  BEAM Select;           // YSSV as taken
  LAYER_ID eView;
  float fDepth;
  bool abPinging[SONAR_BEAMS];
};

class PingModes : public HistoryFixture, public ::testing::WithParamInterface<PING_MODE_CASE> {};

TEST_P(PingModes, Table) {
  const PING_MODE_CASE& c = GetParam();
  StartUnit(c.u32Transducer);
  Set(KEY_SSTS, c.u32Transducer);
  g_sPing.u32LocalPingMask.store(c.u32Sources);
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    g_sHistory.s_beamSelect = c.Select;
    g_sHistory.s_fCurrentDepth = c.fDepth;
  }
  ShowView(c.eView);
  Notify(KEY_CSBP, c.u32RecordedBeams);
  Notify(KEY_CCST, c.eState);
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    vSelectPingMode();
  }
  for (U32 b = 0; b < SONAR_BEAMS; ++b) EXPECT_EQ(s_sBeamInfo[b].bPinging != FALSE, c.abPinging[b]) << "beam " << b;
}

INSTANTIATE_TEST_SUITE_P(Cases, PingModes,
                         ::testing::Values(PING_MODE_CASE{"PlaybackOfBeam1Only",
                                                          STATE_PLAYBACK,
                                                          0x2,
                                                          1,
                                                          1,
                                                          BEAM_COMPOSITE_DOWN,
                                                          SONAR_VIEW_PRIORITY,
                                                          20.0f,
                                                          {false, true, false, false}},
                                           PING_MODE_CASE{"BothDownBeams",
                                                          STATE_NORMAL_RUN,
                                                          0,
                                                          1,
                                                          1,
                                                          BEAM_COMPOSITE_DOWN,
                                                          SONAR_VIEW_PRIORITY,
                                                          20.0f,
                                                          {true, true, false, false}},
                                           PING_MODE_CASE{"HighBeamAloneInTheSonarView",
                                                          STATE_NORMAL_RUN,
                                                          0,
                                                          1,
                                                          1,
                                                          BEAM_200,
                                                          SONAR_VIEW_PRIORITY,
                                                          20.0f,
                                                          {false, true, false, false}},
                                           PING_MODE_CASE{"LowBeamShownInTheDualBeamView",
                                                          STATE_NORMAL_RUN,
                                                          0,
                                                          1,
                                                          1,
                                                          BEAM_200,
                                                          SONAR_DUAL_BEAM_VIEW_PRIORITY,
                                                          20.0f,
                                                          {true, true, false, false}},
                                           PING_MODE_CASE{"DownImagingShallowKeepsBeam2",
                                                          STATE_NORMAL_RUN,
                                                          0,
                                                          15,
                                                          3,
                                                          BEAM_200,
                                                          SONAR_VIEW_PRIORITY,
                                                          4.0f,
                                                          {false, true, true, true}},
                                           PING_MODE_CASE{"DownImagingDeepDropsBeam2",
                                                          STATE_NORMAL_RUN,
                                                          0,
                                                          15,
                                                          3,
                                                          BEAM_200,
                                                          SONAR_VIEW_PRIORITY,
                                                          20.0f,
                                                          {false, true, false, true}},
                                           PING_MODE_CASE{"SideImagingBothChannels",
                                                          STATE_NORMAL_RUN,
                                                          0,
                                                          9,
                                                          5,
                                                          BEAM_200,
                                                          SONAR_VIEW_PRIORITY,
                                                          20.0f,
                                                          {false, true, true, true}}),
                         [](const ::testing::TestParamInfo<PING_MODE_CASE>& info) {
                           return std::string(info.param.pcName);
                         });

// ---- the zoom window ----

// Window 0 shows 0 to 40 m, zoom factor 2: the zoom window is 20 m high and
// was moved by a bottom at 30 m to start at 17 m.
class ZoomWindow : public HistoryFixture {
 protected:
  static void Zoom(float fDepth) {
    L_MUTEX_GUARD guard(RES_S_INFO);
    g_sHistory.s_fCurrentDepth = fDepth;
    vSetupZoomRange(FALSE);
  }
  void SetUp() override {
    HistoryFixture::SetUp();
    StartUnit();
    ShowView(SONAR_ZOOM_VIEW_PRIORITY);
    NotifyF(KEY_YSLD, 40.0f);
    Zoom(30.0f);
    ASSERT_EQ(Window(1).u32UpperDigits, 17u);
  }
};

TEST_F(ZoomWindow, BottomPlacement) {
  struct {
    float fPlace;  // of the window's height below its upper edge
    U32 u32Upper;
  } const aCases[] = {{0.6f, 17}, {0.9f, 17}, {0.59f, 12}};
  for (const auto& c : aCases) {
    Zoom(30.0f);  // back to 17
    Zoom(17.0f + c.fPlace * 20.0f);
    const SONAR_WINDOW z = Window(1);
    EXPECT_EQ(z.u32UpperDigits, c.u32Upper) << c.fPlace;
    EXPECT_EQ(z.u32LowerDigits, c.u32Upper + 20) << c.fPlace;
    EXPECT_EQ(z.u32UpperSample, S_SONAR_u32DepthToSample(c.u32Upper, g_u32SpeedOfSoundInWater));
  }
  // A bottom near the surface puts the window at the surface.
  Zoom(5.0f);
  EXPECT_EQ(Window(1).u32UpperDigits, 0u);
  EXPECT_FLOAT_EQ(Window(1).fUpperDisplayedMetres, 0.0f);
}

TEST_F(ZoomWindow, BottomLockBand) {
  NotifyF(KEY_SSBR, 10.0f);
  Notify(KEY_SSBL, TRUE);
  const SONAR_WINDOW z = Window(1);
  EXPECT_EQ(z.u32UpperDigits, 10u);
  EXPECT_EQ(z.u32UpperSample, S_SONAR_u32DepthToSample(10.0, g_u32SpeedOfSoundInWater));
  EXPECT_EQ(z.u32LowerSample, z.u32UpperSample / 5);
  EXPECT_FLOAT_EQ(z.fLowerDisplayedMetres, 2.0f);
  EXPECT_EQ(z.u32LowerDigits, 0u);
  EXPECT_FALSE(z.bManualDepthRange);
}

// ---- the side range ----

class SideRange : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    StartUnit(1, STATE_NORMAL_RUN, U_FEET);
    ShowView(SONAR_SIDEVIEW);
  }
  static void Side(U32 u32Imaging, float fLower0, float fDepth, BOOLEAN bForce = TRUE) {
    L_MUTEX_GUARD guard(RES_S_INFO);
    g_sHistory.s_db_TransducerSelectArray[1] = u32Imaging;
    SonarViewInfo.Window[0].fLowerDisplayedMetres = fLower0;
    SonarViewInfo.Window[0].bManualDepthRange = TRUE;
    g_sHistory.s_fCurrentDepth = fDepth;
    vSetSideBeamRange(bForce);
  }
};

TEST_F(SideRange, AutomaticByDepth) {
  Set(KEY_YST3, 2);
  struct {
    float fDepthFeet, fRangeFeet;
  } const aCases[] = {{8, 50}, {15, 75}, {30, 120}, {45, 150}, {100, 240}};
  for (const auto& c : aCases) {
    Side(2, 1.0f, c.fDepthFeet * FOOT);
    EXPECT_NEAR(Window(1).fLowerDisplayedMetres, c.fRangeFeet * FOOT, 1e-3) << c.fDepthFeet;
    EXPECT_NEAR(GetF(KEY_CFKR), c.fRangeFeet * FOOT, 1e-3) << c.fDepthFeet;
    EXPECT_EQ(Window(1).u32LowerDigits, static_cast<U32>(c.fRangeFeet));
    EXPECT_EQ(Window(2).u32LowerSample, Window(1).u32LowerSample);
  }
  // Less than 2 m deeper keeps the range of 100 ft.
  Side(2, 1.0f, 100 * FOOT + 1.9f);
  EXPECT_NEAR(Window(1).fLowerDisplayedMetres, 240 * FOOT, 1e-3);
}

TEST_F(SideRange, RotatingUnitIsNeverAutomatic) {
  Set(KEY_YST3, 16);
  Side(2, 1.0f, 8 * FOOT);
  EXPECT_FLOAT_EQ(GetF(KEY_CFKR), 0.0f);
  EXPECT_FLOAT_EQ(Window(1).fLowerDisplayedMetres, 1.0f);
}

TEST_F(SideRange, CappedBelowTheCeiling) {
  Set(KEY_YST3, 2);
  Side(2, 200 * FOOT, 20 * FOOT);
  EXPECT_NEAR(Window(1).fLowerDisplayedMetres, 160 * FOOT, 1e-3);
  EXPECT_FALSE(Window(1).bManualDepthRange);
  EXPECT_FALSE(Window(2).bManualDepthRange);
  EXPECT_EQ(Window(2).u32LowerDigits, 160u);
  // Within the ceiling window 1 follows window 0 and its manual flag.
  Side(2, 100 * FOOT, 20 * FOOT);
  EXPECT_EQ(Window(1).u32LowerDigits, 100u);
  EXPECT_TRUE(Window(2).bManualDepthRange);
  // A side-range transducer takes SSDR.
  SetF(KEY_SSDR, 30.0f);
  Side(9, 100 * FOOT, 20 * FOOT);
  EXPECT_FLOAT_EQ(Window(1).fLowerDisplayedMetres, 30.0f);
  EXPECT_TRUE(Window(1).bManualDepthRange);
}

// A new side range ("FK Range" from a peer, a restore of the defaults) while
// a view without side windows is shown: its window 1 keeps its own range, so
// the bottom-locked zoom window keeps its band (a window 1 starting at the
// surface makes the zoom view draw nothing). A side view takes the range.
struct SIDE_RANGE_CASE {
  const char* pcName;
  LAYER_ID eView;
  BOOLEAN bBottomLock;
  bool bSideWindows;
};

class SideRangeByView : public HistoryFixture, public ::testing::WithParamInterface<SIDE_RANGE_CASE> {};

TEST_P(SideRangeByView, OnlySideWindowsTakeIt) {
  const SIDE_RANGE_CASE& c = GetParam();
  StartUnit(1, STATE_NORMAL_RUN, U_FEET);
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    g_sHistory.s_fCurrentDepth = 20 * FOOT;
    g_sHistory.s_db_TransducerSelectArray[1] = 9;  // its side range is SSDR
  }
  Notify(KEY_SSBL, c.bBottomLock);
  ShowView(c.eView);
  NotifyF(KEY_YSLD, 60 * FOOT);
  const SONAR_WINDOW before = Window(1);
  NotifyF(KEY_YSSR, 100 * FOOT);
  const SONAR_WINDOW after = Window(1);
  EXPECT_NEAR(GetF(KEY_SSDR), 100 * FOOT, 1e-3);
  if (c.bSideWindows) {
    EXPECT_EQ(after.u32UpperSample, 0u);
    EXPECT_EQ(after.u32LowerDigits, 100u);
    EXPECT_EQ(Window(2).u32LowerSample, after.u32LowerSample);
    return;
  }
  if (c.bBottomLock) {
    EXPECT_NE(after.u32UpperSample, 0u);
  }
  EXPECT_EQ(after.u32UpperDigits, before.u32UpperDigits);
  EXPECT_EQ(after.u32LowerDigits, before.u32LowerDigits);
  EXPECT_EQ(after.u32UpperSample, before.u32UpperSample);
  EXPECT_EQ(after.u32LowerSample, before.u32LowerSample);
  EXPECT_FLOAT_EQ(after.fUpperDisplayedMetres, before.fUpperDisplayedMetres);
  EXPECT_FLOAT_EQ(after.fLowerDisplayedMetres, before.fLowerDisplayedMetres);
  EXPECT_EQ(after.bManualDepthRange, before.bManualDepthRange);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideRangeByView,
    ::testing::Values(SIDE_RANGE_CASE{"ZoomBottomLock", SONAR_ZOOM_VIEW_PRIORITY, TRUE, false},
                      SIDE_RANGE_CASE{"Zoom", SONAR_ZOOM_VIEW_PRIORITY, FALSE, false},
                      SIDE_RANGE_CASE{"DualBeam", SONAR_DUAL_BEAM_VIEW_PRIORITY, FALSE, false},
                      SIDE_RANGE_CASE{"PlumbscopeAnd2D", PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, FALSE, false},
                      SIDE_RANGE_CASE{"SideView", SONAR_SIDEVIEW, FALSE, true}),
    [](const ::testing::TestParamInfo<SIDE_RANGE_CASE>& info) { return std::string(info.param.pcName); });

// ---- window sizes ----

struct SIZE_CASE {
  const char* pcName;
  LAYER_ID eView;
  U32 u32Sides;       // SSWV
  BOOLEAN bReadouts;  // FKRO
  S32 s32Split;       // SZS2
  U32 u32Layout;      // SSQL
  BEAM aBeam[SONAR_WINDOWS];
  U32 au32Height[SONAR_WINDOWS];
  bool abVertical[SONAR_WINDOWS];
};

class WindowSizes : public HistoryFixture, public ::testing::WithParamInterface<SIZE_CASE> {};

TEST_P(WindowSizes, Table) {
  const SIZE_CASE& c = GetParam();
  StartUnit();
  Notify(KEY_FKRO, c.bReadouts);
  NotifyS(KEY_SZS2, c.s32Split);
  Notify(KEY_SSQL, c.u32Layout);
  Notify(KEY_SSWV, c.u32Sides);
  ShowView(c.eView);
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    const SONAR_WINDOW w = Window(i);
    EXPECT_EQ(w.Beam, c.aBeam[i]) << "window " << i;
    EXPECT_EQ(w.u32HistoryHeight, c.au32Height[i]) << "window " << i;
    EXPECT_EQ(w.bVerticalScroll != FALSE, c.abVertical[i]) << "window " << i;
    EXPECT_EQ(w.ScreenHistory.pBmp->pixels_wide, c.abVertical[i] ? 480 : 800);
    EXPECT_EQ(w.ScreenHistory.pBmp->s32ClipTop, c.abVertical[i] ? 799 : 479);
  }
}

constexpr BEAM N = BEAM_NONE;
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSizes,
    ::testing::Values(
        SIZE_CASE{
            "SideViewReadoutsBoth", SONAR_SIDEVIEW, 3, TRUE, 30, 1, {1, 2, 3}, {240, 318, 319}, {false, true, true}},
        SIZE_CASE{
            "SideViewReadoutsLeft", SONAR_SIDEVIEW, 1, TRUE, 30, 1, {1, 2, N}, {240, 640, 319}, {false, true, true}},
        SIZE_CASE{
            "SideViewNoReadoutsBoth", SONAR_SIDEVIEW, 3, FALSE, 30, 1, {1, 2, 3}, {240, 398, 399}, {false, true, true}},
        SIZE_CASE{"SideViewNoReadoutsRight",
                  SONAR_SIDEVIEW,
                  2,
                  FALSE,
                  30,
                  1,
                  {1, N, 3},
                  {240, 398, 800},
                  {false, true, true}},
        SIZE_CASE{
            "QuadVertical", SONAR_SIDEVIEW_AND_DOWN, 3, TRUE, 30, 0, {1, 2, 3}, {239, 318, 318}, {false, true, true}},
        SIZE_CASE{
            "QuadSlanted", SONAR_SIDEVIEW_AND_DOWN, 3, TRUE, 30, 3, {1, 2, 3}, {267, 267, 267}, {false, false, false}},
        // Right pane 800 - 30 x 640 / 100 - 163 = 445 wide.
        SIZE_CASE{"SidescanPlus2DBoth",
                  SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                  3,
                  TRUE,
                  30,
                  1,
                  {1, 2, 3},
                  {480, 220, 220},
                  {false, true, true}},
        SIZE_CASE{"SidescanPlus2DLeft",
                  SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                  1,
                  TRUE,
                  30,
                  1,
                  {1, 2, N},
                  {480, 445, 445},
                  {false, true, true}},
        // A pane 4 pixels wide leaves two sides of 0 rows: not set up.
        SIZE_CASE{"TooNarrowToDraw",
                  SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                  3,
                  TRUE,
                  99,
                  1,
                  {1, N, N},
                  {480, 0, 0},
                  {false, true, true}},
        SIZE_CASE{
            "ChartViewHasNoWindows", CHART_VIEW_PRIORITY, 3, TRUE, 30, 1, {N, N, N}, {0, 0, 0}, {false, false, false}}),
    [](const ::testing::TestParamInfo<SIZE_CASE>& info) { return std::string(info.param.pcName); });

// The Nowscan beam of a view is published for the processing task.
TEST_F(HistoryFixture, NowscanBeamPublished) {
  StartUnit();
  Notify(KEY_YSSV, 4);
  ShowView(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(Window(0).Beam, BEAM_COMPOSITE_DOWN);
  EXPECT_EQ(Get(KEY_CSRB), static_cast<U32>(BEAM_200));
  ShowView(PLUMBSCOPE_VIEW_PRIORITY);
  EXPECT_EQ(Get(KEY_CSRB), static_cast<U32>(BEAM_COMPOSITE_IMAGING));
  EXPECT_EQ(s_sBeamInfo[BEAM_COMPOSITE_IMAGING].pMain, &SonarViewInfo.Window[0]);
  EXPECT_EQ(s_sBeamInfo[BEAM_200].pMain, nullptr);
}

}  // namespace
