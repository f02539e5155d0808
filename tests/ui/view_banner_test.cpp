// The banners in layer 267 on a stepped clock: each call of the tick is one
// second of the banner timer. The simulation text shows 3 s and hides 8 s;
// a sonar recording's banner takes its place at 2 s on and 3 s off, and
// alternates with an autopilot track recording's; the state banner comes
// back when the last recording ends, and a state change during a recording
// leaves the recording banner alone. Texts come from the current view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/u_pivora_standin.h"
#include "golden_support.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/t_view_banner.h"
#include "ui/t_view_list.h"
#include "view_state_fixture.h"

using namespace view_state_fixture;

namespace {

constexpr COLOR kView = 0x4208;
const char* const s_apcSim[22] = {"Simulating Sonar"};
const char* const s_apcPlay[22] = {"Playing Sonar"};
const char* const s_apcPos[22] = {"Store Demo"};

void vPlainView(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const POINT pt = {0, 0};
  G_BOX_vDrawFilled(pBitmap, kView, &pt, 800, 480);
}

class Banner : public ViewState {
 public:
  void SetUp() override {
    ViewState::SetUp();
    m_pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
    MSG_REGISTER_LAYER m{};
    m.header.Cmd = CMD_ID_REGISTER_LAYER;
    m.layer = SONAR_VIEW_PRIORITY;
    m.where_used = USED_BY_NONE;
    m.pDrawFunction = vPlainView;
    m.bDisplay = TRUE;
    m.eLocation = SPLIT_FULL_WINDOW;
    m.pSimString = s_apcSim;
    m.pPlaybackString = s_apcPlay;
    m.pPOSString = s_apcPos;
    T_VIEW_vHandleMessage(&m.header);
    Set(KEY_CVEW, SONAR_VIEW_PRIORITY);
  }
  void TearDown() override { G_BUFFERS_vFreeFullScreenBitmap(m_pBitmap); }

  // The unit runs in a state; its banners start.
  void Run(S32 s32State) {
    Set(KEY_CCST, static_cast<U32>(s32State));
    Command(CMD_ID_RUN_SYSTEM);
  }

  // What layer 267 holds now.
  static T_VIEW_BANNER_KIND eLayer() {
    const LAYER_ITEM* p = T_VIEW_pFindLayer(SIMULATION_MESSAGE_LAYER);
    if (p == nullptr) return T_VIEW_BANNER_KIND::NONE;
    return p->pDrawFunction == T_VIEW_vDrawSimMessage ? T_VIEW_BANNER_KIND::STATE : T_VIEW_BANNER_KIND::RECORDING;
  }

  // Pixels of the top quarter of the frame that are not the plain view.
  int nBannerPixels() {
    T_VIEW_vComposeFrame(m_pBitmap);
    int n = 0;
    for (int row = 0; row < 120; ++row) {
      for (int x = 0; x < 800; ++x) n += G_PIXEL_colorGetPhysicalPixel(m_pBitmap, x, row) != kView;
    }
    return n;
  }

  // The blink over the ticks: 'S' shown, '-' hidden, one per second.
  std::string Blink(int nTicks) {
    std::string s;
    for (int i = 0; i < nTicks; ++i) {
      T_VIEW_BANNER_vTick();
      Pump();
      s += T_VIEW_sBannerState().bShown ? 'S' : '-';
    }
    return s;
  }
  // Ticks until the banner hides, so that a count starts at a phase change.
  void ToHidden() {
    for (int i = 0; i < 20 && T_VIEW_sBannerState().bShown; ++i) T_VIEW_BANNER_vTick();
    ASSERT_FALSE(T_VIEW_sBannerState().bShown);
  }

  BITMAP* m_pBitmap = nullptr;
};

TEST_F(Banner, SimulationTextShowsThreeSecondsAndHidesEight) {
  Run(STATE_SIMULATION);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::STATE);
  EXPECT_TRUE(T_VIEW_sBannerState().bTimerRunning);
  ASSERT_TRUE(T_VIEW_sBannerState().bShown);
  T_VIEW_vComposeFrame(m_pBitmap);
  golden::vCompare("banner_simulation", m_pBitmap);
  EXPECT_EQ(Blink(24), "SS--------SSS--------SSS");
  EXPECT_GT(nBannerPixels(), 100) << "shown";
  EXPECT_EQ(Blink(1), "-");
  EXPECT_EQ(nBannerPixels(), 0) << "hidden";
}

TEST_F(Banner, TheStateDecidesTheText) {
  struct ROW {
    S32 s32State;
    U32 u32Mode;
    bool bBanner;
  };
  // Each text draws a box of its own width; the same width means the same text.
  const ROW rows[] = {{STATE_SIMULATION, 13, true},      {STATE_POINT_OF_SALE, 13, true},
                      {STATE_PLAYBACK, 8, true},         {STATE_PLAYBACK, 6, true},
                      {STATE_PLAYBACK, 16, true},        {STATE_NORMAL_RUN, 13, false}};
  Run(STATE_NORMAL_RUN);
  std::vector<int> widths;
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.s32State * 100 + static_cast<S32>(r.u32Mode));
    Set(KEY_CPSP, r.u32Mode);
    Set(KEY_CCST, static_cast<U32>(r.s32State));
    while (!T_VIEW_sBannerState().bShown && r.bBanner) T_VIEW_BANNER_vTick();
    EXPECT_EQ(eLayer() == T_VIEW_BANNER_KIND::STATE, r.bBanner);
    widths.push_back(nBannerPixels());
    EXPECT_EQ(widths.back() > 0, r.bBanner);
  }
  EXPECT_NE(widths[0], widths[1]) << "simulation and store texts";
  EXPECT_NE(widths[2], widths[3]) << "playing and paused";
  EXPECT_EQ(widths[3], widths[4]) << "paused anywhere reads \"Playback Paused\"";
  // The store demonstration draws no state banner.
  Set(KEY_CCST, STATE_SIMULATION);
  while (!T_VIEW_sBannerState().bShown) T_VIEW_BANNER_vTick();
  Set(KEY_CDSM, TRUE);
  EXPECT_EQ(nBannerPixels(), 0);
}

// A sonar recording during simulation: its banner replaces the state banner
// and blinks 2 s on, 3 s off; with an autopilot track recorded as well, the
// two texts take turns; when both end the state banner returns.
TEST_F(Banner, RecordingBannerTakesOverAndGivesBack) {
  T_PIVORA_vStandInSet(T_PIVORA_STANDIN_STATE{FALSE, FALSE, 0xFFFF, {'T', 'R', 'A', 'C', 'K', ' ', '7'}});
  Run(STATE_SIMULATION);
  Set(KEY_CSRE, TRUE);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::RECORDING);
  EXPECT_TRUE(T_VIEW_sBannerState().bSonarText);
  const int nRecording = nBannerPixels();
  EXPECT_GT(nRecording, 100);
  ToHidden();
  EXPECT_EQ(Blink(10), "--SS---SS-");

  Set(KEY_KVRA, 1);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::RECORDING);
  ToHidden();
  std::string sTexts;
  for (int nShows = 0; nShows < 4;) {
    const bool bWasShown = T_VIEW_sBannerState().bShown;
    T_VIEW_BANNER_vTick();
    if (!bWasShown && T_VIEW_sBannerState().bShown) {
      ++nShows;
      sTexts += T_VIEW_sBannerState().bAutopilotText ? 'A' : 'S';
      EXPECT_NE(nBannerPixels(), 0);
    }
  }
  EXPECT_TRUE(sTexts == "ASAS" || sTexts == "SASA") << sTexts;

  // A state change during the recording leaves its banner alone.
  Set(KEY_CCST, STATE_NORMAL_RUN);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::RECORDING);
  EXPECT_TRUE(T_VIEW_sBannerState().bTimerRunning);
  Set(KEY_CCST, STATE_SIMULATION);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::RECORDING);

  Set(KEY_CSRE, FALSE);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::RECORDING) << "the autopilot track still records";
  Set(KEY_KVRA, 0);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::STATE) << "the state banner returns";
  EXPECT_TRUE(T_VIEW_sBannerState().bTimerRunning);

  // Outside the banner states the recording's end leaves no banner.
  Set(KEY_CCST, STATE_NORMAL_RUN);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::NONE);
  Set(KEY_KVRA, 1);
  Set(KEY_KVRA, 0);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::NONE);
  EXPECT_FALSE(T_VIEW_sBannerState().bTimerRunning);
}

// With the super-user's setting the banners can be switched off and on;
// without it they are always on.
TEST_F(Banner, SettingSwitchesStateBanners) {
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("SMSU"), TRUE, P_NORMAL);
  Run(STATE_SIMULATION);
  EXPECT_EQ(test_settings::Get(KEY_SMSG), 1u) << "written when absent";
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::STATE);
  Set(KEY_SMSG, 0);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::NONE);
  EXPECT_FALSE(T_VIEW_sBannerState().bTimerRunning);
  Set(KEY_CCST, STATE_PLAYBACK);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::NONE) << "switched off";
  Set(KEY_SMSG, 1);
  EXPECT_EQ(eLayer(), T_VIEW_BANNER_KIND::STATE);
}

}  // namespace
