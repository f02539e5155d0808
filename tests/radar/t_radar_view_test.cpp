// The radar view task in its own thread: which panes are radar, what the
// radar's states show, the views set up once, the keys it takes and drops,
// its messages with their timers, the standby and simulation messages that
// other tasks ask for, and the image copied under its lock while the data,
// view and radar view tasks are all busy.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <thread>

#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_radar_phrases.h"
#include "nav/t_nav_conf.h"
#include "platform/t_startup_phrases.h"
#include "radar/t_radar_data.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_share.h"
#include "radar_data_records.h"
#include "radar_view_task.h"
#include "runtime/l_task.h"
#include "test_frame.h"
#include "ui/t_menu.h"

namespace {

using namespace radar_view_test;
using namespace T_RADAR_PHRASES;
using test_settings::Get;
using test_settings::GetF;
using test_settings::Set;
using test_settings::SetF;
using test_wait::WaitFor;

const char* pcShowing() { return g_sRadarView.psRadarMsgShowing.load(); }

TEST(RadarViewPanes, TheRadarIsTheFullViewAndTheSplitViewsRightPane) {
  struct CASE {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    bool bRadar, bSplit;
  };
  const CASE CASES[] = {
      {RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, true, false},
      {RADAR_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true, false},
      {RADAR_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, true, false},
      {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false, false},
      {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, true, true},
      {CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false, false},
      {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, false},
  };
  for (const CASE& c : CASES) {
    EXPECT_EQ(T_RADAR_bIsMyRadarView(c.eView, c.eSplit) != FALSE, c.bRadar) << c.eView << "/" << c.eSplit;
    EXPECT_EQ(T_RADAR_bIsMyRadarSplitView(c.eView, c.eSplit) != FALSE, c.bSplit) << c.eView << "/" << c.eSplit;
    // The same asked of the current view and pane.
    test_settings::Set(KEY_CVAS, static_cast<U32>(c.eSplit));
    test_settings::SetS(KEY_CVEW, c.eView);
    EXPECT_EQ(T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT) != FALSE, c.bRadar) << c.eView;
    EXPECT_EQ(T_RADAR_bIsMyRadarSplitView(UNKNOWN_VIEW, UNKNOWN_SPLIT) != FALSE, c.bSplit) << c.eView;
    EXPECT_EQ(T_RADAR_bIsMyRadarInfoView(UNKNOWN_VIEW) != FALSE, c.bRadar) << c.eView;
    EXPECT_EQ(T_RADAR_bIsMyRadarInfoView(c.eView) != FALSE, c.bRadar) << c.eView;
  }
}

TEST(RadarViewPanes, SplitPositionTruncatesTowardZero) {
  struct CASE {
    S32 s32Width, s32Percent, s32Expected;
  };
  const CASE CASES[] = {{800, 40, 416}, {800, 0, 160}, {800, 100, 800}, {165, 33, 161}, {100, 50, 130}, {99, 1, 160}};
  for (const CASE& c : CASES)
    EXPECT_EQ(T_RADAR_s32CalculateSplitPosition(c.s32Width, c.s32Percent), c.s32Expected) << c.s32Width;
}

using RadarView = RadarViewTask;

// ---- start-up and defaults ----

TEST_F(RadarView, StartRegistersTheMailboxAndWritesItsDefaultsUnderStoredValues) {
  Set(KEY_SRRC, 3);  // the user's palette, stored before
  Start();
  EXPECT_EQ(Get(KEY_TRDR), static_cast<U32>(M_RADAR));
  EXPECT_EQ(Get(KEY_SVRD), 1u);
  EXPECT_EQ(Get(KEY_SVRC), 1u);
  EXPECT_EQ(Get(KEY_SZRC), 40u);
  EXPECT_EQ(Get(KEY_SRRC), 3u);
  EXPECT_EQ(g_sRadarView.eRadarColorPalette.load(), RADAR_COLOR_PALETTE_3);
  EXPECT_EQ(Get(KEY_SRRO), 1u);
  EXPECT_EQ(Get(KEY_SRWO), 0u);
  EXPECT_FLOAT_EQ(GetF(KEY_CRE1), 999.0f);
  EXPECT_FLOAT_EQ(GetF(KEY_CRV2), 999.0f);
  // A reset to factory values puts the palette back.
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  *p = GENERIC_MESSAGE{};
  p->Cmd = CMD_ID_RESET_POS;
  (void)L_MBOX_Send(M_RADAR, p, 3, 0);
  EXPECT_TRUE(WaitFor([] { return g_sRadarView.eRadarColorPalette.load() == RADAR_COLOR_PALETTE_1; }));
  EXPECT_EQ(Get(KEY_SRRC), 1u);
}

TEST_F(RadarView, SettingsFollowTheirKeysAndTheRangeSetsRingsAndScale) {
  Start();
  SetF(KEY_CRRG, 12.0f);
  Set(KEY_SRRI, 11);
  ASSERT_TRUE(WaitFor([] { return g_sRadarView.u32RangeIdx.load() == 11; }));
  EXPECT_EQ(g_sRadarView.u8NumberOfRangeRings.load(), 6);
  EXPECT_FLOAT_EQ(g_sRadarView.fRadarRangeInNM.load(), 12.0f);
  EXPECT_FLOAT_EQ(g_sRadarView.fRadarRangeInterval.load(), 2.0f);
  EXPECT_GT(g_sRadarView.fPixelsPerMM.load(), 0.0f);
  struct CASE {
    FOURCHARID id;
    U32 u32;
    std::function<U32()> fnSeen;
  };
  const CASE CASES[] = {
      {KEY_SRRO, 2, [] { return static_cast<U32>(g_sRadarView.eRadarOrientation.load()); }},
      {KEY_SRAO, 0, [] { return static_cast<U32>(g_sRadarView.bAisOverlayOn.load()); }},
      {KEY_SRWO, 1, [] { return static_cast<U32>(g_sRadarView.bNavigationOverlayOn.load()); }},
      {KEY_SRRR, 0, [] { return static_cast<U32>(g_sRadarView.bRangeRingOverlayOn.load()); }},
      {KEY_SRBS, 0, [] { return static_cast<U32>(g_sRadarView.bBearingScaleOn.load()); }},
      {KEY_SRMC, 10, [] { return g_sRadarView.u32ModelCode.load(); }},
      {KEY_SRSB, 100, [] { return g_sRadarView.u32SectorBlankingStart.load(); }},
  };
  for (const CASE& c : CASES) {
    Set(c.id, c.u32);
    EXPECT_TRUE(WaitFor([&c] { return c.fnSeen() == c.u32; })) << c.u32;
  }
  EXPECT_EQ(g_sRadarView.eSectorBlankingState.load(), SECTOR_BLANKING_STATE_EXIST);
}

// ---- radar states ----

TEST_F(RadarView, RadarReadyShowsForThreeSeconds) {
  Start();
  State(RADAR_STATE_STANDBY);
  State(RADAR_STATE_ACTIVE);
  ASSERT_TRUE(Until([] { return pcShowing() == PHRASE_Radar_Ready[0]; }));
  EXPECT_EQ(g_sRadarView.eMsgShowing.load(), RADAR_READY_MSG);
  const U32 u32Left = T_RADAR_VIEW_u32MessageTimerRemainingMs();
  EXPECT_GT(u32Left, 1000u);
  EXPECT_LE(u32Left, 3000u);
  EXPECT_EQ(LayersOf(RADAR_LOAD_MESSAGE_LAYER), 1u);
  // It goes by itself, with its layer.
  EXPECT_TRUE(Until([this] { return pcShowing() == nullptr && LayersOf(RADAR_LOAD_MESSAGE_LAYER) == 0; }, 15000));
  EXPECT_EQ(T_RADAR_VIEW_u32MessageTimerRemainingMs(), 0u);
}

TEST_F(RadarView, RadarReadyIsNotShownInPointOfSale) {
  Start(6);
  EXPECT_TRUE(g_sRadarView.bPOS_mode.load());
  State(RADAR_STATE_STANDBY);
  State(RADAR_STATE_ACTIVE);
  Fence();
  EXPECT_EQ(pcShowing(), nullptr);
  EXPECT_EQ(m_nLayerRegistrations[RADAR_LOAD_MESSAGE_LAYER], 0);
}

TEST_F(RadarView, ViewsAreSetUpOnceAndTakenDownWhenTheRadarIsLost) {
  Start();
  State(RADAR_STATE_WARMING_UP);
  Fence();
  EXPECT_EQ(m_nLayerRegistrations[RADAR_VIEW_PRIORITY], 0);  // warming up: not yet
  for (int i = 0; i < 2; ++i) {
    State(RADAR_STATE_STANDBY);
    State(RADAR_STATE_WARMING_UP);
  }
  Fence();
  EXPECT_EQ(m_nLayerRegistrations[RADAR_VIEW_PRIORITY], 1);
  EXPECT_EQ(m_nLayerRegistrations[RADAR_PLUS_CHART_VIEW_PRIORITY], 2);  // the two panes
  EXPECT_EQ(m_nLayerRegistrations[INFO_RADAR_LAYER], 1);
  EXPECT_EQ(m_nLayerRegistrations[INFO_CHART_RADAR_LAYER], 1);
  const LAYER* pRight = nullptr;
  for (const LAYER& l : m_aLayers)
    if (l.eLayer == RADAR_PLUS_CHART_VIEW_PRIORITY && l.eLocation == SPLIT_RIGHT_WINDOW) pRight = &l;
  ASSERT_NE(pRight, nullptr);
  EXPECT_EQ(pRight->pfDraw, T_RADAR_vDrawView);
  EXPECT_EQ(m_ExpressMenus.count(Express(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW)), 1u);
  EXPECT_TRUE(Has(Tab(const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories)), &PHRASE_Radar));
  EXPECT_TRUE(g_sRadarView.bViewSetup.load());

  State(RADAR_STATE_NOT_PRESENT);
  ASSERT_TRUE(Until([this] { return m_aLayers.empty(); })) << m_aLayers.size();
  EXPECT_FALSE(Has(Tab(const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories)), &PHRASE_Radar));
  EXPECT_FALSE(Has(Sub(&PHRASE_MENU_INSTALLATION), &PHRASE_Adjust_Heading_Line));
  EXPECT_FALSE(g_sRadarView.bViewSetup.load());
}

TEST_F(RadarView, TuningStatesShowAndClearTheirMessages) {
  Start();
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  State(RADAR_STATE_ACTIVE);
  // The manual tune ends: the request is withdrawn and the menus come back.
  g_sRadarView.u32ManualTune = 1;
  Set(KEY_CRMT, 1);
  State(RADAR_STATE_MANUAL_TUNE);
  EXPECT_EQ(Get(KEY_CRMT), 0u);
  EXPECT_EQ(g_sRadarView.u32ManualTune.load(), 0u);
  // Auto tune under way, then failed.
  State(RADAR_STATE_AUTO_TUNE);
  EXPECT_TRUE(WaitFor([] { return pcShowing() == PHRASE_Radar_Tuning[0]; }));
  Set(KEY_CRAT, 1);  // from another unit
  ASSERT_TRUE(WaitFor([] { return g_sRadarView.u32AutoTune.load() == 1u; }));
  State(RADAR_STATE_TUNE_FAIL);
  EXPECT_EQ(pcShowing(), PHRASE_Tune_Failed[0]);
  EXPECT_TRUE(g_sRadarView.bAutoTuneFailMsg.load());
  EXPECT_EQ(Get(KEY_CRAT), 0u);
  ASSERT_TRUE(Until([this] { return (m_u32Keys & KEYMASK_EXIT) != 0; }));
  // Only the exit key closes it: every other key is refused and leaves it.
  const U32 REFUSED[] = {KEYMASK_ZOOM_IN, KEYMASK_ZOOM_OUT, KEYMASK_CURSOR, KEYMASK_INFO};
  for (U32 u32Key : REFUSED) {
    ForgetClicks();
    Key(u32Key, CURSOR_NORTH);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << u32Key;
    EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD, 0)) << u32Key;
    EXPECT_EQ(pcShowing(), PHRASE_Tune_Failed[0]);
  }
  const int nRestores = m_nRestores;
  ForgetClicks();
  Key(KEYMASK_EXIT);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Until([this, nRestores] {
    return pcShowing() == nullptr && (m_u32Keys & KEYMASK_EXIT) == 0 && m_nRestores > nRestores;
  }));
  EXPECT_FALSE(g_sRadarView.bAutoTuneFailMsg.load());
}

TEST_F(RadarView, AnUnansweredAutoTuneQuestionClosesAfterTwentySeconds) {
  Start();
  T_RADAR_VIEW_vScaleTimers(10);  // 20 s run in 2 s
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  State(RADAR_STATE_ACTIVE);
  T_RADAR_vHandleAutoTune();  // as the menu task does: a local auto tune
  EXPECT_EQ(Get(KEY_CRAT), 1u);
  State(RADAR_STATE_AUTO_TUNE);
  State(RADAR_STATE_TUNING_DONE);
  const char* pcQuestion = PHRASE_Auto_Tune_Complete[0];
  const char* apQueued[4] = {};
  ASSERT_EQ(T_NAV_CONF_u32Queued(apQueued, 4), 1u);
  EXPECT_EQ(apQueued[0], pcQuestion);
  EXPECT_TRUE(T_RADAR_VIEW_bQuestionOpen());
  EXPECT_EQ(Get(KEY_CRAT), 0u);
  EXPECT_EQ(g_sRadarView.u32AutoTune.load(), 0u);
  const U32 u32Left = T_RADAR_VIEW_u32MessageTimerRemainingMs();
  EXPECT_GT(u32Left, 1000u);  // 20 s at a tenth
  EXPECT_LE(u32Left, 2000u);
  Pump();
  const int nRestores = m_nRestores;
  ASSERT_TRUE(Until([] { return T_RADAR_VIEW_bQuestionOpen() == FALSE; }, 20000));
  EXPECT_EQ(T_NAV_CONF_u32Queued(apQueued, 4), 0u);
  EXPECT_TRUE(Until([this, nRestores] { return m_nRestores > nRestores; }));
  EXPECT_EQ(Get(KEY_CRXM, 0), 0u);  // nothing answered: no transmission
}

TEST_F(RadarView, AnsweringYesStartsTransmissionAndAnAutoTuneFromElsewhereAsksNothing) {
  Start();
  Found();
  State(RADAR_STATE_ACTIVE);
  T_RADAR_vHandleAutoTune();
  State(RADAR_STATE_TUNING_DONE);
  ASSERT_TRUE(T_RADAR_VIEW_bQuestionOpen());
  T_RADAR_vConfirmSelect();  // in the navigation task's thread, as the dialog answers
  ASSERT_TRUE(WaitFor([] { return T_RADAR_VIEW_bQuestionOpen() == FALSE; }));
  EXPECT_TRUE(WaitFor([] { return Get(KEY_CRXM, 0) == 1u; }));
  // "Radar Ready", on show since before the question, still goes by itself.
  EXPECT_TRUE(WaitFor([] { return pcShowing() == nullptr; }, 15000));
  EXPECT_TRUE(Until([this] {
    return Has(Express(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW), &PHRASE_Stop_Radar_Transmission);
  }));

  // Another unit starts an auto tune: followed here, no question at its end.
  State(RADAR_STATE_ACTIVE);
  Set(KEY_CRAT, 1);
  ASSERT_TRUE(WaitFor([] { return g_sRadarView.u32AutoTune.load() == 1u; }));
  EXPECT_TRUE(g_sRadarView.bRemoteStartedAutoTune.load());
  EXPECT_EQ(pcShowing(), PHRASE_Tuning_Stopped[0]);  // transmitting: "stopped while tuning"
  State(RADAR_STATE_AUTO_TUNE);
  EXPECT_EQ(pcShowing(), PHRASE_Radar_Tuning[0]);
  State(RADAR_STATE_TUNING_DONE);
  EXPECT_EQ(pcShowing(), nullptr);
  EXPECT_FALSE(T_RADAR_VIEW_bQuestionOpen());
  EXPECT_FALSE(g_sRadarView.bRemoteStartedAutoTune.load());
  EXPECT_EQ(Get(KEY_CRAT), 0u);
}

// ---- keys ----

TEST_F(RadarView, ViewChangesTakeAndGiveBackTheKeys) {
  Start();
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  ASSERT_TRUE(Until([this] { return m_u32Keys == (KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT | KEYMASK_CURSOR); }));
  View(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  Fence();
  EXPECT_EQ(m_aKeyRequests.size(), 2u);  // held already: not asked again
  View(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  ASSERT_TRUE(Until([this] { return m_u32Keys == 0; }));
  ASSERT_FALSE(m_aKeyRequests.empty());
  EXPECT_FALSE(m_aKeyRequests.back().bRegister);
  EXPECT_EQ(m_aKeyRequests.back().u32Keys, 632u);
  EXPECT_EQ(g_sRadarView.eCurrentView.load(), CHART_VIEW_PRIORITY);
}

TEST_F(RadarView, KeysCountOnlyInTheRadarPane) {
  Start();
  struct CASE {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    U32 u32Key;
    float fRange;     // CRRG before
    float fExpected;  // CRRG after
    SEMA sClick;      // 0: none
  };
  const CASE CASES[] = {
      {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, KEYMASK_ZOOM_IN, 0.25f, 0.25f, 0},
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, KEYMASK_ZOOM_IN, 0.25f, 0.25f, 0},
      {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, KEYMASK_ZOOM_IN, 0.25f, 0.125f, SEMA_KEYCLICK_GOOD},
      {RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, KEYMASK_ZOOM_OUT, 0.125f, 0.25f, SEMA_KEYCLICK_GOOD},
      {RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, KEYMASK_ZOOM_IN, 0.125f, 0.125f, SEMA_KEYCLICK_BAD},
      {RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, KEYMASK_EXIT, 1.0f, 1.0f, SEMA_KEYCLICK_GOOD},
  };
  for (const CASE& c : CASES) {
    View(c.eView, c.eSplit);
    SetF(KEY_CRRG, c.fRange);
    Fence();
    ForgetClicks();
    Key(c.u32Key);
    Fence();
    EXPECT_FLOAT_EQ(GetF(KEY_CRRG), c.fExpected) << c.eView << "/" << c.eSplit;
    EXPECT_EQ(Clicked(SEMA_KEYCLICK_GOOD, 0), c.sClick == SEMA_KEYCLICK_GOOD) << c.eView << "/" << c.eSplit;
    EXPECT_EQ(Clicked(SEMA_KEYCLICK_BAD, 0), c.sClick == SEMA_KEYCLICK_BAD) << c.eView << "/" << c.eSplit;
  }
}

// ---- semaphores of other tasks ----

TEST_F(RadarView, LinkRestoredAsksForTransmissionAgainAndStandsBy) {
  Start();
  Found();
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_RADAR_vToggleStartTransmission();
  Set(KEY_CRXT, 1);
  State(RADAR_STATE_ACTIVE);
  (void)L_SEMA_Signal(SEMA_RADAR_RESTART_TRANSMIT);
  ASSERT_TRUE(WaitFor([] { return pcShowing() == PHRASE_Restart_Transmission[0]; }));
  EXPECT_TRUE(g_sRadarView.bRadarRestartTransmissionMsg.load());
  EXPECT_TRUE(WaitFor([] { return Get(KEY_CRXM) == 0u && Get(KEY_CRXT) == 0u; }));
  const CONTAINER places[] = {Express(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                              Express(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW)};
  ASSERT_TRUE(Until([&] {
    return Has(places[0], &PHRASE_Start_Transmission) && Has(places[1], &PHRASE_Start_Transmission);
  }));
  for (const CONTAINER& c : places) {
    EXPECT_TRUE(Has(c, &PHRASE_Start_Timed_Transmission));
    EXPECT_FALSE(Has(c, &PHRASE_Stop_Radar_Transmission));
  }
  EXPECT_FALSE(Has(Tab(const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories)), &PHRASE_Stop_Radar_Transmission));
  // The exit key closes the advice.
  ASSERT_TRUE(Until([this] { return (m_u32Keys & KEYMASK_EXIT) != 0; }));
  Key(KEYMASK_EXIT);
  EXPECT_TRUE(Until([this] { return pcShowing() == nullptr && (m_u32Keys & KEYMASK_EXIT) == 0; }));
}

TEST_F(RadarView, TriggerDelayAdjustsAtAQuarterMileAndAdvisesStcAndFtcAtZero) {
  Start();
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  struct CASE {
    float fRange;
    U32 u32Stc, u32Ftc;
    bool bAdvice;
  };
  const CASE CASES[] = {{1.0f, 0, 0, false}, {0.25f, 10, 0, true}, {6.0f, 0, 3, true}};
  for (const CASE& c : CASES) {
    SetF(KEY_CRRG, c.fRange);
    Set(KEY_CRSC, c.u32Stc);
    Set(KEY_SRFC, c.u32Ftc);
    Fence();
    (void)L_SEMA_Signal(SEMA_RADAR_TRIGGER_DELAY);
    ASSERT_TRUE(WaitFor([] { return GetF(KEY_CRRG) == 0.25f; })) << c.fRange;
    if (!c.bAdvice) {
      EXPECT_EQ(pcShowing(), nullptr);
      continue;
    }
    ASSERT_TRUE(WaitFor([] { return pcShowing() == PHRASE_Trigger_Delay_Advice[0]; })) << c.fRange;
    EXPECT_TRUE(g_sRadarView.bRadarTriggerDelayMsg.load());
    // While it shows, only exit is taken.
    ForgetClicks();
    Key(KEYMASK_ZOOM_OUT);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
    EXPECT_FLOAT_EQ(GetF(KEY_CRRG), 0.25f);
    Key(KEYMASK_EXIT);
    EXPECT_TRUE(WaitFor([] { return pcShowing() == nullptr && g_sRadarView.bRadarTriggerDelayMsg.load() == FALSE; }));
  }
}

// ---- standby and simulation messages ----

TEST_F(RadarView, StandbyAndSimulationMessagesBlinkInTheRadarTaskWhoeverAsks) {
  Start();
  T_RADAR_VIEW_vScaleTimers(2);  // 1 s blinks in 20 ms
  struct CASE {
    void (*pfLoad)(BOOLEAN);
    LAYER_ID eFull, eSplit;
    BOOLEAN (*pfRunning)();
    std::atomic<BOOLEAN>* pbShown;
  };
  const CASE CASES[] = {
      {T_RADAR_vLoadStandbyMessageLayer, RADAR_STANDBY_MESSAGE_LAYER, RADAR_STANDBY_SPLIT_MESSAGE_LAYER,
       T_RADAR_VIEW_bStandbyBlinkRunning, &g_sRadarView.bDisplayStandbyMessage},
      {T_RADAR_vLoadSimMessageLayer, RADAR_SIM_MESSAGE_LAYER, RADAR_SIM_SPLIT_MESSAGE_LAYER,
       T_RADAR_VIEW_bSimBlinkRunning, &g_sRadarView.bDisplaySimMessage},
  };
  for (const CASE& c : CASES) {
    // From this thread, as the radar server or client task calls it.
    c.pfLoad(TRUE);
    ASSERT_TRUE(WaitFor([&c] { return c.pfRunning() != FALSE; }));
    ASSERT_TRUE(Until([&] { return LayersOf(c.eFull) == 1 && LayersOf(c.eSplit) == 1; }));
    for (const LAYER& l : m_aLayers) {
      if (l.eLayer == c.eFull) {
        EXPECT_EQ(l.eWhere, RADAR_VIEW_PRIORITY);
      }
      if (l.eLayer == c.eSplit) {
        EXPECT_EQ(l.eWhere, RADAR_PLUS_CHART_VIEW_PRIORITY);
        EXPECT_EQ(l.eLocation, SPLIT_RIGHT_WINDOW);
      }
    }
    // Shown three ticks, hidden eight, shown again.
    EXPECT_TRUE(WaitFor([&c] { return c.pbShown->load() == FALSE; }));
    EXPECT_TRUE(WaitFor([&c] { return c.pbShown->load() != FALSE; }));
    c.pfLoad(TRUE);  // a second show keeps the one timer
    Fence();
    EXPECT_EQ(m_nLayerRegistrations[c.eFull], 1);
    c.pfLoad(FALSE);
    ASSERT_TRUE(WaitFor([&c] { return c.pfRunning() == FALSE; }));
    EXPECT_TRUE(Until([&] { return LayersOf(c.eFull) == 0 && LayersOf(c.eSplit) == 0; }));
    EXPECT_FALSE(c.pbShown->load());
    // A second hide does nothing.
    c.pfLoad(FALSE);
    Fence();
    EXPECT_EQ(m_nLayerRemovals[c.eFull], 1);
    EXPECT_EQ(m_nLayerRemovals[c.eSplit], 1);
  }
  EXPECT_EQ(T_RADAR_VIEW_u32RequestsDropped(), 0u);
}

// ---- the image ----

TEST_F(RadarView, TheImageIsCopiedWhenTheDataTaskHasANewOne) {
  Start();
  {
    const std::lock_guard<std::mutex> g(g_sRadarView.mtxRadarImage);
    memset(&g_sRadarView.RadarImageData, 0x55, sizeof g_sRadarView.RadarImageData);
  }
  Set(KEY_CRDR, Get(KEY_CRDR, 0) ? 0u : 1u);
  EXPECT_TRUE(WaitFor([] {
    const std::lock_guard<std::mutex> g(g_sRadarView.mtxRadarImage);
    return g_sRadarView.RadarImageData.u8ImageLayout[0][0] == 0 &&
           g_sRadarView.RadarImageData.u8ImageLayout[1023][1023] == 0;
  }));
}

// The data task converts sweeps and toggles CRDR, the radar view task copies
// the image and handles settings and requests, and a third thread draws the
// radar pane as the view task does: each frame is drawn from one whole image.
TEST_F(RadarView, DataViewAndRadarViewTasksBusyAtOnce) {
  Start();
  SetF(KEY_CRRG, 1.0f);
  Set(KEY_SRRI, 4);
  State(RADAR_STATE_ACTIVE);
  ASSERT_EQ(L_TASK_Start(RADARDATATASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_RADAR_DATA_bIsRunning() != FALSE; }));
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);  // both tasks hear of it

  std::atomic<bool> bStop{false};
  std::atomic<int> nFrames{0};
  std::thread drawer([&] {
    testframe::SCREEN screen;
    WINDOW_SPECIFICATION w{};
    w.currentLayer = RADAR_VIEW_PRIORITY;
    w.activeWindow = SPLIT_FULL_WINDOW;
    w.drawWindowType = SPLIT_FULL_WINDOW;
    w.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
    while (!bStop) {
      T_RADAR_vDrawView(screen.p(), &w);
      T_RADAR_vDrawStandbyMessage(screen.p(), &w);
      T_RADAR_vDrawMessage(screen.p(), &w);
      ++nFrames;
    }
  });
  U32 u32Last = Get(KEY_CRDR, 0);
  int nToggles = 0, i = 0;
  // Each round: a packet of sweeps, the standby message asked for or away
  // from this thread, a palette and a range change.
  EXPECT_TRUE(test_wait::WaitFor(
      [&] {
        const U8 u8 = static_cast<U8>(0x11 * (1 + i % 7));
        const U32 u32Position = static_cast<U32>(i * 4) % 1024;
        auto m = radar_data_records::Message(u32Position, std::vector<std::vector<U8>>(4, std::vector<U8>(256, u8)), 4);
        T_RADAR_SERVER_vSendToRadarData(U_RADAR_DATA_pu8Packet(m.get()), 4, u32Position, m->u32DataLen, 1024, 4);
        T_RADAR_vLoadStandbyMessageLayer(i % 2 == 0 ? TRUE : FALSE);
        Set(KEY_SRRC, static_cast<U32>(1 + i % 3));
        Set(KEY_SRRI, static_cast<U32>(4 + i % 3));  // the background drawn again
        ++i;
        const U32 u32Now = Get(KEY_CRDR, 0);
        if (u32Now != u32Last) {
          ++nToggles;
          u32Last = u32Now;
        }
        Pump();
        return nToggles >= 4 && nFrames >= 20;
      },
      30000))
      << nToggles << " images, " << nFrames << " frames";
  bStop = true;
  drawer.join();
  (void)L_TASK_Terminate(RADARDATATASK);
  EXPECT_TRUE(WaitFor([] { return L_TASK_bIsRunning(RADARDATATASK) == FALSE; }));
}

}  // namespace
