// View upkeep: the keys the history task takes and gives back as the view
// changes, a second enable within the transducer-selection delay, the scroll
// direction of each playback mode, relative gains, the 200 kHz blend limit,
// the first-frame set-up and the emptying before playback.
#include <gtest/gtest.h>

#include <string>

#include "generated/g_cmd_id.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "history_fixture.h"
#include "menu_registry.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/u_keyboard.h"

namespace {

using namespace history_test;

class Upkeep : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    StartUnit();
    test_settings::Publish(KEY_TKBD, static_cast<U32>(M_KEYB), D_MAILBOX);
    (void)Requests();
  }
  void TearDown() override {
    (void)Requests();
    HistoryFixture::TearDown();
  }
  // The key requests sent since the last call: "+60" registers the zoom
  // keys, "-10" releases the cursor key.
  static std::string Requests() {
    std::string s;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_KEYB))) {
      char ac[16];
      if (p->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
        const auto* m = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(p);
        (void)snprintf(ac, sizeof(ac), "+%X%s ", m->keys, m->cursor_mode == CURSOR_8 ? "c" : "");
        s += ac;
      } else if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
        (void)snprintf(ac, sizeof(ac), "-%X ", reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p)->keys);
        s += ac;
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return s;
  }
};

TEST_F(Upkeep, KeysByView) {
  struct STEP {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    BOOLEAN bPkZoomOwns;
    U32 u32SideTransducer;
    const char* pcRequests;
  };
  const STEP aSteps[] = {
      {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 5, "+60 +10c "},
      {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 5, ""},  // owned: nothing twice
      {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 5, "-60 "},    // zoom keys released, cursor kept
      {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, 5, ""},   // the Plumbscope zoom owns them
      {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, TRUE, 5, ""},        // ... and keeps them
      {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, FALSE, 3, "-60 -10 "},    // transducer 3: no cursor
      {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, FALSE, 5, "-60 +10c "},
      {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FALSE, 5, "-60 -10 "},
      {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FALSE, 5, "-60 +10c "},
      {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW, FALSE, 5, "-60 "},
      {XMWEATHER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FALSE, 5, "-60 -10 "},
  };
  for (const STEP& s : aSteps) {
    g_sHistory.s_bPKZoomKeysRegistered = s.bPkZoomOwns;
    Set(KEY_YST3, s.u32SideTransducer);
    vCheckKeyRegistration(s.eView, s.eSplit);
    EXPECT_EQ(Requests(), s.pcRequests) << "view " << s.eView << " pane " << s.eSplit;
  }
}

TEST_F(Upkeep, SecondEnableWithinTheDelayOnlyRestartsIt) {
  Set(KEY_YST1, 1);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ISEN, TRUE, P_NORMAL);
  g_sHistory.s_db_SonarElementSelect = 1;
  g_sHistory.bTransducerViewsEnabled = FALSE;
  T_N_HISTORY_vWithdrawTransducers();
  sonar_registry::REGISTRY::Attach();
  sonar_registry::REGISTRY r;
  T_N_HISTORY_vUpdateAllViews();
  r.Read();
  EXPECT_TRUE(r.Has("tab Sonar"));
  EXPECT_TRUE(r.Has("layer 49"));
  EXPECT_TRUE(r.Has("Sonar/83kHz Sensitivity"));
  vTriggerAllTotalScreenUpdate();
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  }
  T_N_HISTORY_vUpdateAllViews();
  r.Read();
  EXPECT_TRUE(r.log.empty()) << r.log.front();
  EXPECT_TRUE(Window(0).bTriggerTotalScreenUpdate);  // repainted either way
  // No source at all withdraws the views.
  g_sHistory.s_db_SonarElementSelect = 0;
  T_N_HISTORY_vUpdateAllViews();
  r.Read();
  EXPECT_EQ(r.Count("-tab Sonar"), 1);
  EXPECT_FALSE(r.Has("layer 49"));
  EXPECT_FALSE(r.Has("Sonar/83kHz Sensitivity"));
}

TEST(UpkeepModes, ReverseScrollForMode) {
  struct CASE {
    U32 u32Mode;
    BOOLEAN bGiven, bExpected;
  };
  const CASE aCases[] = {
      {PLAYBACK_MODE_4XREVERSE, FALSE, TRUE},  {PLAYBACK_MODE_2XREVERSE, FALSE, TRUE},
      {PLAYBACK_MODE_REVERSE, FALSE, TRUE},    {PLAYBACK_MODE_REVERSE_SLOW, FALSE, TRUE},
      {PLAYBACK_MODE_END_FILL, FALSE, TRUE},   {PLAYBACK_MODE_FORWARD_SLOW, TRUE, FALSE},
      {PLAYBACK_MODE_FORWARD, TRUE, FALSE},    {PLAYBACK_MODE_4XFORWARD, TRUE, FALSE},
      {PLAYBACK_MODE_STOP, TRUE, FALSE},       {PLAYBACK_MODE_PAUSED, TRUE, TRUE},
      {PLAYBACK_MODE_PAUSED, FALSE, FALSE},
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(T_N_HISTORY_bReverseScrollForMode(c.u32Mode, c.bGiven), c.bExpected) << c.u32Mode << " " << c.bGiven;
  }
}

TEST_F(Upkeep, RelativeGainsAndTheBlendLimit) {
  struct GAIN {
    U32 u32Hz;
    S8 s8Setting83, s8Setting50;
    S8 s8Expected;
  };
  const GAIN aGains[] = {
      {83000, 20, 0, 127}, {83000, -40, 0, -128}, {83000, 0, 5, 30},
      {50000, 20, -4, 10}, {200000, 20, 20, 10},  // any other frequency changes nothing
  };
  for (const GAIN& g : aGains) {
    g_sHistory.s_s8RelativeGainSetting83kHz = g.s8Setting83;
    g_sHistory.s_s8RelativeGainSetting50kHz = g.s8Setting50;
    vSetLFBeamRelativeGain(g.u32Hz);
    EXPECT_EQ(s_sBeamInfo[BEAM_LF].s8Gain, g.s8Expected) << g.u32Hz << " " << static_cast<int>(g.s8Setting83);
  }
  struct IMAGING {
    U32 u32Transducer;
    S8 s8Left, s8Right;
  };
  g_sHistory.db_s32SidebeamSensitivity = 30;  // 150, held at 127
  for (const IMAGING& i : {IMAGING{2, 127, 127}, IMAGING{15, 127, 0}, IMAGING{5, 0, 0}}) {
    g_sHistory.s_db_TransducerSelectArray[1] = i.u32Transducer;
    s_sBeamInfo[BEAM_IMAGING_RIGHT].s8Gain = 0;
    EXPECT_TRUE(bUpdate455kHzGain(static_cast<U8>(i.u32Transducer)));
    EXPECT_EQ(s_sBeamInfo[BEAM_IMAGING_LEFT].s8Gain, i.s8Left) << i.u32Transducer;
    EXPECT_EQ(s_sBeamInfo[BEAM_IMAGING_RIGHT].s8Gain, i.s8Right) << i.u32Transducer;
    EXPECT_FALSE(bUpdate455kHzGain(99));
  }
  g_u32SpeedOfSoundInWater = 1500;
  const COLOR c = 0x1234;
  EXPECT_EQ(colorBlend200(c, 11281, FALSE), c);
  EXPECT_EQ(colorBlend200(c, 11282, FALSE), BackGroundColor);
  EXPECT_EQ(colorBlend83(c, 50000, FALSE), c);
  EXPECT_EQ(colorBlend83(c, 0, TRUE), BackGroundColor);
  EXPECT_EQ(colorBlendPKLeft(c, 0, TRUE), c);
  EXPECT_EQ(colorBlendPKRight(c, 0, TRUE), c);
}

TEST_F(Upkeep, FirstFrameOfAViewSetsItUp) {
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(SONAR_VIEW_PRIORITY);
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
    vVerifyAndUpdateWindowSettings(SONAR_VIEW_PRIORITY);  // the same view: nothing
  }
  EXPECT_FALSE(Window(0).bTriggerTotalScreenUpdate);
  EXPECT_TRUE(g_sHistory.bNowscanWindowUpdateable.load());
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(SONAR_ZOOM_VIEW_PRIORITY);
  }
  EXPECT_EQ(g_sHistory.CurrentView, SONAR_ZOOM_VIEW_PRIORITY);
  EXPECT_FALSE(g_sHistory.bNowscanWindowUpdateable.load());
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) EXPECT_TRUE(Window(i).bTriggerTotalScreenUpdate) << i;
  EXPECT_EQ(Window(0).fUpperDisplayedMetres, 0.0f);
}

TEST_F(Upkeep, PlaybackEmptiesStoresAndHistories) {
  {
    L_MUTEX_GUARD guard(RES_TSU);
    TSUStore[BEAM_200].u32NextFreeColumn = 5;
    TSUStore[BEAM_200].u32ColumnsInUse = 5;
    TSUStore[BEAM_200].aTsuStore[3].u32SamplesInStore = 100;
  }
  const BITMAP* p = Window(0).ScreenHistory.pBmp;
  ASSERT_NE(p, nullptr);
  reinterpret_cast<U16*>(p->pBuffer)[7] = static_cast<U16>(BackGroundColor ^ 0xFFFF);
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
  }
  T_N_HISTORY_vPrepareForPlayback();
  EXPECT_EQ(TSUStore[BEAM_200].u32NextFreeColumn, 0u);
  EXPECT_EQ(TSUStore[BEAM_200].u32ColumnsInUse, 0u);
  EXPECT_EQ(TSUStore[BEAM_200].aTsuStore[3].u32SamplesInStore, 0u);
  EXPECT_EQ(reinterpret_cast<U16*>(p->pBuffer)[7], BackGroundColor);
  EXPECT_EQ(Window(0).ScreenHistory.u16NextFreeColumn, 0u);
  EXPECT_TRUE(Window(0).bTriggerTotalScreenUpdate);
}

}  // namespace
