// History task: its start (bitmaps, stores, the release of the processing
// task, its mailbox key), the settings notifications as one table, values
// outside their choices refused, the transducer choice applied once 2 s after
// the last change, Nowscan columns turned into redraw requests, the reset to
// defaults and the shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "history_fixture.h"
#include "menu_registry.h"
#include "platform/t_startup.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_tsu.h"

namespace {

using namespace history_test;
using sonar_registry::REGISTRY;

class HistoryTask : public HistoryFixture {};

TEST_F(HistoryTask, StartBuildsTheWindowsBeforeReleasingTheProcessingTask) {
  StartUnit();
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TNHIST_WAIT, 1000), lsSUCCESS);
  EXPECT_TRUE(gbSonarWindowsSetup.load());
  EXPECT_EQ(Get(KEY_TSMG), static_cast<U32>(M_HISTORY));
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    const SONAR_WINDOW w = Window(i);
    ASSERT_NE(w.ScreenHistory.pBmp, nullptr);
    EXPECT_EQ(w.ScreenHistory.Resource, RES_HISTORY);
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 0);
  }
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    EXPECT_EQ(s_sBeamInfo[b].pTSUStore, &TSUStore[b]);
    EXPECT_EQ(TSUStore[b].u32ColumnsInUse, 0u);
  }
  EXPECT_EQ(s_sBeamInfo[BEAM_LF].beamBlend, BEAM_COMPOSITE_DOWN);
  EXPECT_EQ(s_sBeamInfo[BEAM_200].beamBlend, BEAM_COMPOSITE_DOWN);
  EXPECT_EQ(s_sBeamInfo[BEAM_IMAGING_LEFT].beamBlend, BEAM_COMPOSITE_IMAGING);
  EXPECT_EQ(s_sBeamInfo[BEAM_IMAGING_RIGHT].beamBlend, BEAM_COMPOSITE_IMAGING);
  EXPECT_EQ(s_sBeamInfo[BEAM_COMPOSITE_DOWN].pTSUStore, nullptr);
  // The stored 2D beam selection came with the registration's notifications.
  EXPECT_EQ(g_sHistory.s_beamSelect, BEAM_200);
  EXPECT_EQ(SonarViewInfo.unitsDepth, U_METRES);
}

// A settings change and what the history task keeps of it.
struct NOTIFY_CASE {
  const char* pcName;
  std::function<void()> fnBefore;  // the unit's state before the change
  FOURCHARID id;
  S32 s32Value;
  std::function<bool()> fnExpect;
};

class Notifications : public HistoryFixture, public ::testing::WithParamInterface<NOTIFY_CASE> {};

TEST_P(Notifications, Table) {
  const NOTIFY_CASE& c = GetParam();
  StartUnit();
  if (c.fnBefore) c.fnBefore();
  NotifyS(c.id, c.s32Value);
  EXPECT_TRUE(c.fnExpect()) << c.pcName;
}

const HISTORY_MODULE_STATE& h = g_sHistory;

INSTANTIATE_TEST_SUITE_P(
    Cases, Notifications,
    ::testing::Values(
        NOTIFY_CASE{"Balance83HeldAt127", nullptr, KEY_SSS8, 200,
                    [] { return h.s_s8RelativeGainSetting83kHz == 127 && s_sBeamInfo[BEAM_LF].s8Gain == 127; }},
        NOTIFY_CASE{"Balance50HeldAtMinus128", nullptr, KEY_SSS5, -300,
                    [] { return h.s_s8RelativeGainSetting50kHz == -128; }},
        NOTIFY_CASE{"BeamSelect3IsBoth", nullptr, KEY_YSSV, 3, [] { return h.s_beamSelect == BEAM_COMPOSITE_DOWN; }},
        NOTIFY_CASE{"BeamSelect7IsBoth", nullptr, KEY_YSSV, 7, [] { return h.s_beamSelect == BEAM_COMPOSITE_DOWN; }},
        NOTIFY_CASE{"LowBeamWithoutLowFrequencyElementStays200",
                    [] {
                      Notify(KEY_YST1, 7);  // 200 kHz only
                      ShowView(SONAR_VIEW_PRIORITY);
                    },
                    KEY_YSSV, 0, [] { return h.s_beamSelect == BEAM_200 && Window(0).Beam == BEAM_200; }},
        NOTIFY_CASE{"SaltWaterSpeedOfSound", nullptr, KEY_YSWA, 1, [] { return g_u32SpeedOfSoundInWater == 1500; }},
        NOTIFY_CASE{"FreshWaterSpeedOfSound", [] { Notify(KEY_YSWA, 1); }, KEY_YSWA, 0,
                    [] { return g_u32SpeedOfSoundInWater == 1463; }},
        NOTIFY_CASE{"SideBeamViewAbove3IsBoth", nullptr, KEY_SSWV, 7,
                    [] { return h.db_u32SideBeamView == SIDE_BEAM_BOTH; }},
        NOTIFY_CASE{"FeetGiveTenFeetOfLeastSpan", nullptr, KEY_YUDP, U_FEET,
                    [] {
                      return SonarViewInfo.unitsDepth == U_FEET &&
                             std::fabs(SonarViewInfo.fMinDepthRangeDifference - 3.048f) < 1e-4f;
                    }},
        // Values outside their choices are refused and the previous kept.
        NOTIFY_CASE{"PaletteOutsideOneToEightRefused", [] { Notify(KEY_SDSC, 3); }, KEY_SDSC, 9,
                    [] { return h.s_u32PKColor == 3; }},
        NOTIFY_CASE{"PaletteZeroRefused", nullptr, KEY_SDSC, 0, [] { return h.s_u32PKColor == 6; }},
        NOTIFY_CASE{"UnknownDepthUnitRefused", nullptr, KEY_YUDP, 99,
                    [] {
                      return SonarViewInfo.unitsDepth == U_METRES &&
                             std::fabs(SonarViewInfo.fMinDepthRangeDifference - 3.0f) < 1e-4f;
                    }},
        NOTIFY_CASE{"TransducerAbove18Refused", nullptr, KEY_YST1, 19,
                    [] { return h.s_db_TransducerSelectArray[0].load() == 1 && !h.s_bTransducerChanged; }},
        NOTIFY_CASE{"SimulationGivesAnEmptyNetworkMask", [] { Notify(KEY_CCST, STATE_SIMULATION); }, KEY_ENPM, 3,
                    [] { return h.s_u32NetworkPingMask.load() == 0; }},
        NOTIFY_CASE{"NetworkMaskOutsideSimulation", nullptr, KEY_ENPM, 2,
                    [] { return h.s_u32NetworkPingMask.load() == 2 && h.s_db_SonarElementSelect == 3; }},
        NOTIFY_CASE{"ZoomLevelOutsideItsTableRefused", [] { Notify(KEY_SSZL, 2); }, KEY_SSZL, 4,
                    [] { return SonarViewInfo.u32ZoomLevel == 2; }}),
    [](const ::testing::TestParamInfo<NOTIFY_CASE>& info) { return std::string(info.param.pcName); });

// SSEN acts only on a value it has not seen last.
TEST_F(HistoryTask, SonarSwitchActsOncePerValue) {
  StartUnit();
  g_sStartupScreen.bTransducerConnected = TRUE;
  // This unit's sonar sources as restored choices, greyed until connected.
  constexpr U32 OWN = 0x123456;
  T_ETHERNET_vSetLocalUniqueId(OWN);
  T_ETHERNET_vAddNetSource("Helm", 3, 5, 5, OWN, SONAR_SOURCE_2D, TRUE);
  T_ETHERNET_vAddNetSource("Helm", 3, 5, 5, OWN, SONAR_SOURCE_PK, TRUE);
  auto u32Greyed = [] {
    U32 n = 0;
    for (const U8 u8Tab : {ETH_TAB_2D, ETH_TAB_ADVANCED}) {
      NETSOURCE_ITEM s{};
      if (T_ETHERNET_bSourceAt(u8Tab, 0, &s) && s.bGrayed) ++n;
    }
    return n;
  };
  const U32 u32Before = u32Greyed();
  ASSERT_EQ(u32Before, 2u);
  Notify(KEY_SSEN, 1);
  const U32 u32Once = u32Greyed();
  // Greyed again: the same value must not connect them a second time.
  T_ETHERNET_vDeleteNetSource(OWN, 5, SONAR_SOURCE_2D);
  T_ETHERNET_vDeleteNetSource(OWN, 5, SONAR_SOURCE_PK);
  // The same value again, as an update from another unit.
  auto* pMsg = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
  pMsg->Header.Cmd = CMD_ID_NEW_DATA;
  pMsg->FourCharId = KEY_SSEN;
  pMsg->dbValue.u32Val = 1;
  pMsg->bValid = TRUE;
  T_N_HISTORY_vHandleMessage(&pMsg->Header);
  EXPECT_LT(u32Once, u32Before);
  EXPECT_EQ(u32Greyed(), 2u);
  Notify(KEY_SSEN, 0);
  EXPECT_EQ(g_sHistory.s_u32LocalPingMask, 0u);
}

// Leaving or joining the quad side beams withdraws every view before the new
// transducer's are enabled; a change between two other imaging transducers
// does not.
TEST_F(HistoryTask, QuadSideBeamChangeWithdrawsTheViewsFirst) {
  StartUnit(2);
  Notify(KEY_ELPM, 7);
  REGISTRY::Attach();
  REGISTRY r;
  struct {
    U32 u32From, u32To;
    bool bWithdraws;
  } const aCases[] = {{2, 5, true}, {5, 10, false}, {10, 2, true}};
  for (const auto& c : aCases) {
    Notify(KEY_YST3, c.u32From);
    T_N_HISTORY_vTransducerSelection();
    r.Read();
    Notify(KEY_YST3, c.u32To);
    r.Read();
    T_N_HISTORY_vTransducerSelection();
    r.Read();
    // Withdrawing everything removes the Sonar tab first; the enable that
    // follows sets it up again. Without it the rows are walked all the same.
    const auto itMenu = std::find_if(r.log.begin(), r.log.end(),
                                     [](const std::string& e) { return e.find("layer") == std::string::npos; });
    ASSERT_NE(itMenu, r.log.end()) << c.u32From << " to " << c.u32To;
    EXPECT_EQ(*itMenu == "-tab Sonar", c.bWithdraws) << c.u32From << " to " << c.u32To;
    EXPECT_EQ(r.Count("-tab Sonar"), c.bWithdraws ? 1 : 0) << c.u32From << " to " << c.u32To;
    EXPECT_TRUE(r.Has("tab Sonar"));
    EXPECT_FALSE(g_sHistory.s_bQuadBeamChange);
  }
}

// A selection applied again unchanged is not walked again: a walk removes
// every sonar view, the one on screen with them.
TEST_F(HistoryTask, UnchangedSelectionIsNotWalkedAgain) {
  StartUnit();
  REGISTRY::Attach();
  REGISTRY r;
  T_N_HISTORY_vTransducerSelection();
  r.Read();
  EXPECT_TRUE(r.log.empty()) << r.log.front();
  Notify(KEY_ISEN, TRUE);
  r.Read();
  EXPECT_TRUE(r.log.empty()) << r.log.front();
  // Withdrawn, the same selection is walked again.
  Notify(KEY_ISEN, FALSE);
  Notify(KEY_ISEN, TRUE);
  r.Read();
  EXPECT_EQ(r.Count("-tab Sonar"), 1);
  EXPECT_EQ(r.Count("+tab Sonar"), 1);
  EXPECT_TRUE(r.Has("layer 49"));
}

// Three changes of the 2D transducer within the delay apply it once, a delay
// after the third. The task runs on its own thread with the delay shortened.
TEST_F(HistoryTask, TransducerChoiceAppliedOnceAfterTheLastChange) {
  StartUnit();
  // A delay that never runs out here: the test plays the timer's part once
  // the last change has restarted it, so no real delay passes.
  constexpr TICKS DELAY = 60000;
  g_sHistory.tTransducerSelectionDelay = DELAY;
  Notify(KEY_YST1, 4);  // the views were enabled once; from now on changes wait
  REGISTRY::Attach();
  REGISTRY r;
  // The timer belongs to the task that starts it: the task's thread takes it.
  (void)L_TIMER_Stop(g_sHistory.s_pTransducerSelectionDelay);
  (void)L_TIMER_Release(g_sHistory.s_pTransducerSelectionDelay);
  g_sHistory.s_pTransducerSelectionDelay = nullptr;
  // The task runs on until its shutdown below: what it writes outlives an
  // early end of the test.
  static std::atomic<TIMER_INFO*> pTimer;
  static std::atomic<bool> bDone;
  pTimer = nullptr;
  bDone = false;
  TEST_vRunAsTask(HISTORYTASK, [] {
    g_sHistory.s_pTransducerSelectionDelay = L_TIMER_Allocate();
    pTimer = g_sHistory.s_pTransducerSelectionDelay;
    while (T_N_HISTORY_bRunOnce()) {
    }
    bDone = true;
  });
  ASSERT_TRUE(WaitFor([] { return pTimer.load() != nullptr; }));
  auto remaining = [] { return L_TIMER_GetRemaining(pTimer.load()); };
  auto applied = [] { return S_TRANSDUCER_u8CurrentTransducer(0) == 12; };
  // Half a second: wide enough that a loaded machine still sees the restart
  // before that much of the delay has gone again.
  constexpr TICKS GONE = 500;
  for (U32 t : {1u, 11u, 12u}) {
    // Some of the delay has gone by since the previous change ...
    ASSERT_TRUE(WaitFor([&remaining] { return remaining() <= DELAY - GONE; })) << t;
    Set(KEY_YST1, t);
    // ... and the change starts it again from the full delay.
    ASSERT_TRUE(WaitFor([&remaining] { return remaining() > DELAY - GONE; })) << t;
    EXPECT_FALSE(applied()) << t;
  }
  (void)L_SEMA_Signal(SEMA_TIMER_TRANSELECTION);  // the delay ran out
  ASSERT_TRUE(WaitFor(applied));
  ASSERT_TRUE(WaitFor([&remaining] { return remaining() == 0; }));  // the timer stopped
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pMsg->Cmd = CMD_ID_SHUTDOWN;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, pMsg, 3, 0), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return bDone.load(); }));
  // The task's own flag, read once the task has ended.
  EXPECT_FALSE(g_sHistory.s_bTransducerChanged);
  // One apply: the 2D beams' change withdraws the views, then enables them
  // for the last choice (a transducer with no rows of its own).
  r.Read();
  EXPECT_EQ(r.Count("-tab Sonar"), 1);
  EXPECT_EQ(r.Count("+tab Sonar"), 1);
  EXPECT_EQ(r.Count("+layer 49"), 1);
  EXPECT_FALSE(r.Has("Sonar/83kHz Sensitivity"));
  EXPECT_TRUE(r.Has("Sonar/Pisceon"));
}

// A Nowscan column asks the view task for a frame while the view has a
// Nowscan strip.
TEST_F(HistoryTask, NowscanColumnRequestsARedraw) {
  StartUnit();
  ShowView(SONAR_VIEW_PRIORITY);
  ASSERT_TRUE(g_sHistory.bNowscanWindowUpdateable.load());
  EXPECT_EQ(T_N_HISTORY_pWaitList()[2], SEMA_NOWSCAN);
  // The task runs on until its shutdown below: what it writes outlives an
  // early end of the test.
  static std::atomic<bool> bDone;
  bDone = false;
  TEST_vRunAsTask(HISTORYTASK, [] {
    while (T_N_HISTORY_bRunOnce()) {
    }
    bDone = true;
  });
  Clear(SEMA_VIEW_UPDATE);
  ASSERT_EQ(L_SEMA_Signal(SEMA_NOWSCAN), lsSUCCESS);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 5000), lsSUCCESS);
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pMsg->Cmd = CMD_ID_SHUTDOWN;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, pMsg, 3, 0), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return bDone.load(); }));
  // Without a strip or without a sonar the loop does not wait for columns.
  g_sHistory.bShutDown = FALSE;
  ShowView(PLUMBSCOPE_PLUS_SIDESCAN_VIEW_PRIORITY);
  EXPECT_EQ(T_N_HISTORY_pWaitList()[2], SEMA_TIMER_TRANSELECTION);
  g_sHistory.db_SonarEnabled.store(0);
  EXPECT_EQ(T_N_HISTORY_pWaitList()[1], 0);
}

// After a shutdown the rest of the drain, and all later mail, is released
// without effect.
TEST_F(HistoryTask, NothingActsAfterShutdown) {
  StartUnit();
  auto* pShutdown = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pShutdown->Cmd = CMD_ID_SHUTDOWN;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, pShutdown, 3, 0), lsSUCCESS);
  Set(KEY_SSS2, 3);
  Drain();
  EXPECT_TRUE(g_sHistory.bShutDown);
  EXPECT_EQ(g_sHistory.s_u8FullScreenSensitivity200kHz, 10);
  EXPECT_EQ(g_sHistory.s_pTransducerSelectionDelay, nullptr);
}

// A reset to defaults writes the defaults over the stored values.
TEST_F(HistoryTask, ResetToDefaultsOverwritesTheSettings) {
  StartUnit();
  Notify(KEY_SSS2, 4);
  Notify(KEY_SDSC, 2);
  ASSERT_EQ(g_sHistory.s_u8FullScreenSensitivity200kHz, 4);
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pMsg->Cmd = CMD_ID_RESET_POS;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, pMsg, 3, 0), lsSUCCESS);
  Drain();
  EXPECT_EQ(Get(KEY_SSS2), 10u);
  EXPECT_EQ(Get(KEY_SDSC), 6u);
  EXPECT_EQ(g_sHistory.s_u8FullScreenSensitivity200kHz, 10);
  EXPECT_EQ(g_sHistory.s_u32PKColor, 6u);
}

// The lower range the ping task must reach: the automatic one while YSLD
// says automatic, else YSLD.
TEST_F(HistoryTask, LowerRangeForThePingTask) {
  StartUnit();
  ShowView(SONAR_VIEW_PRIORITY);
  NotifyF(KEY_IDEP, 20.0f);
  NotifyF(KEY_YSLD, 0.0f);
  T_N_HISTORY_vAddColumns(0, BEAM_200, 1);
  EXPECT_FLOAT_EQ(T_N_HISTORY_fGetLowerRangeForDisplay(), 25.0f);
  NotifyF(KEY_YSLD, 60.0f);
  EXPECT_FLOAT_EQ(T_N_HISTORY_fGetLowerRangeForDisplay(), 60.0f);
  EXPECT_TRUE(Window(0).bManualDepthRange);
}

}  // namespace

namespace {

using namespace history_test;

// The commands that reached the menu task's mailbox, released.
std::vector<CMD_ID> MenuMail() {
  std::vector<CMD_ID> v;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
    v.push_back(p->Cmd);
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return v;
}

// Run-system offers the "Bottom Range" slider of the zoom view while the zoom
// window is locked to the bottom; turning the lock off withdraws it.
TEST_F(HistoryTask, BottomRangeSliderFollowsTheBottomLock) {
  StartUnit();
  Set(KEY_TMNU, M_MENU);
  (void)MenuMail();
  Notify(KEY_SSBL, TRUE);
  const std::vector<CMD_ID> vOn = MenuMail();
  EXPECT_EQ(vOn, std::vector<CMD_ID>{CMD_ID_REGISTER_MENU_ITEM});
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pMsg->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_HISTORY, pMsg, 3, 0), lsSUCCESS);
  Drain();
  EXPECT_EQ(MenuMail(), std::vector<CMD_ID>{CMD_ID_REGISTER_MENU_ITEM});
  Notify(KEY_SSBL, FALSE);
  const std::vector<CMD_ID> vOff = MenuMail();
  ASSERT_EQ(vOff.size(), 1u);
  EXPECT_EQ(vOff.front(), CMD_ID_UNREGISTER_MENU_ITEM);
}

}  // namespace
