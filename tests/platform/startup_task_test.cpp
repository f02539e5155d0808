// Start-up task: the splash and its time-out, the start-up menu and its rows,
// the disclaimer, the chosen state in CCST, the run-system broadcast to the 43
// mailboxes, the start states without a transducer, System Status paging and
// the database poller. The early tasks are replaced by one fake peer that
// plays view, settings-file, keyboard and menu task (it publishes their keys,
// records their mail and acknowledges) and by the display task's start
// report; the waits are shortened.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/t_main.h"
#include "platform/t_startup.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/t_nvram.h"
#include "test_settings.h"
#include "test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

struct EVENT {
  MBOX mbox;
  CMD_ID cmd;
  S32 s32Layer;
};

// Plays the view, settings-file, keyboard and menu tasks.
class Peer {
 public:
  // The peer's task uses this object: it ends before the object goes.
  ~Peer() { EXPECT_TRUE(TEST_bEndTasks()); }
  void start() {
    const std::pair<const char*, MBOX> keys[] = {{"TVUE", M_VIEW}, {"TNVR", M_NVRAM}, {"TKBD", M_KEYB}, {"TMNU", M_MENU}};
    for (const auto& k : keys) {
      (void)H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(k.first), static_cast<U32>(k.second), P_NORMAL,
                                            D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT);
    }
    TEST_vRunAsTask(DUMMYTASK, [this] { loop(); });
  }
  std::vector<EVENT> events() {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_events;
  }
  int count(MBOX mbox, CMD_ID cmd, S32 s32Layer = -1000) {
    int n = 0;
    for (const EVENT& e : events()) n += e.mbox == mbox && e.cmd == cmd && (s32Layer == -1000 || e.s32Layer == s32Layer);
    return n;
  }

 private:
  void loop() {
    static constexpr SEMA list[] = {SEMA_MBOX_VIEW, SEMA_MBOX_NVRAM, SEMA_MBOX_KEYB, SEMA_MBOX_MENU, 0};
    for (;;) {
      (void)L_SEMA_WaitMultipleTicks(list, 20);
      for (const MBOX m : {M_VIEW, M_NVRAM, M_KEYB, M_MENU}) {
        while (void* pv = L_MBOX_Receive(m)) {
          auto* pMsg = static_cast<GENERIC_MESSAGE*>(pv);
          S32 s32Layer = 0;
          if (pMsg->Cmd == CMD_ID_REGISTER_LAYER) s32Layer = reinterpret_cast<MSG_REGISTER_LAYER*>(pMsg)->layer;
          if (pMsg->Cmd == CMD_ID_UNREGISTER_LAYER) s32Layer = reinterpret_cast<MSG_UNREGISTER_LAYER*>(pMsg)->layer;
          if (pMsg->Cmd == CMD_ID_READ_PERSONALIZED) reinterpret_cast<MSG_READ_PERSONALIZED*>(pMsg)->bSuccess = FALSE;
          {
            std::lock_guard<std::mutex> g(m_mutex);
            m_events.push_back({m, pMsg->Cmd, s32Layer});
          }
          H_MEMORY_vDumpMail(&pMsg->msghdr);
        }
      }
    }
  }
  std::mutex m_mutex;
  std::vector<EVENT> m_events;
};

bool bWaitFor(const std::function<bool()>& fn, int nMs = 5000) {
  const auto end = Clock::now() + std::chrono::milliseconds(nMs);
  while (Clock::now() < end) {
    if (fn()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return fn();
}

class StartupTask : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_MAIN_vSetupMailboxes();
    for (const TASK t : {DISPTASK, VIEWTASK, VIEWKEYTASK, NVRTASK, KBDTASK, MENUTASK}) task_disabled[t - 1] = 1;
    STARTUP_TIMES& t = T_STARTUP_sTimes();
    t.tSplash = 150;
    t.tMenu = 150;
    t.tPoll = 5;
    t.tEarly = 0;
    t.tNvramTry = 5;
    t.tQuickConfig = 1;
    t.tSuperUser = 1;
  }
  void boot() {
    m_peer.start();
    (void)L_SEMA_Signal(SEMA_DISPINIT_COMPLETE);  // the display task would report its start
    ASSERT_EQ(L_TASK_Start(STARTTASK), 0);
    ASSERT_TRUE(bWaitFor([] { return bStartupTaskInitialized.load() != FALSE; }));
  }
  static void key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP, KEY_STATE eState = KEY_DOWN) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = eState;
    p->count = 1;
    p->cursor = eCursor;
    ASSERT_EQ(L_MBOX_Send(M_STARTUP, p, 1, 0), 0);
  }
  static bool bState(SYSTEM_STATE e) { return test_settings::Get(KEY_CCST) == static_cast<U32>(e); }
  Peer m_peer;
};

// Every run-system mailbox holds (or the peer took) exactly one CMD_ID_RUN_SYSTEM.
void vExpectRunSystemEverywhere(Peer& peer) {
  constexpr MBOX aAll[43] = {4, 10, 15, 14, 6, 5, 2, 26, 18, 12, 23, 27, 22, 38, 42, 44, 11, 29, 13, 40, 41, 16,
                             33, 19, 20, 21, 24, 25, 32, 8, 9, 31, 69, 47, 48, 59, 60, 61, 63, 64, 70, 62, 71};
  // The broadcast is complete once the poll timer runs; the peer takes its
  // share of it in its own time.
  ASSERT_TRUE(bWaitFor([] { return T_STARTUP_bPollTimerRunning() != FALSE; }));
  for (const MBOX m : {M_VIEW, M_NVRAM, M_KEYB, M_MENU}) {
    EXPECT_TRUE(bWaitFor([&peer, m] { return peer.count(m, CMD_ID_RUN_SYSTEM) >= 1; })) << "mailbox " << m;
  }
  for (const MBOX m : aAll) {
    int n = peer.count(m, CMD_ID_RUN_SYSTEM);
    while (void* pv = L_MBOX_Receive(m)) {
      n += static_cast<GENERIC_MESSAGE*>(pv)->Cmd == CMD_ID_RUN_SYSTEM;
      H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    }
    EXPECT_EQ(n, 1) << "mailbox " << m;
  }
}

TEST_F(StartupTask, InitialisesThenSplashTimesOutIntoTheDisclaimerAndAKeyStartsTheSystem) {
  T_STARTUP_sTimes().tSplash = 1000;  // long enough to look at the splash under load
  boot();
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_STARTUP));
  EXPECT_EQ(test_settings::Get(KEY_TTAR), static_cast<U32>(M_STARTUP));
  EXPECT_EQ(test_settings::Get(KEY_SMDL), 339u);  // header repaired
  EXPECT_EQ(test_settings::Get(KEY_SLNG), 0u);
  EXPECT_EQ(test_settings::Get(KEY_CVEW), 1u);
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, STARTUP_SPLASH_VIEW_PRIORITY) == 1; }));
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_KEYB, CMD_ID_REGISTER_FOR_KEYS) == 1; }));
  // The four tabs of the main menu; the model's rows go to the menu task too.
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_MENU, CMD_ID_REGISTER_MENU_TAB) == 4; }));
  // The self-test view and the readouts beside it.
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, DIAGNOSTIC_SELF_TEST) == 1; }));
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, INFO_SELF_TEST_LAYER) == 1; }));
  // No key: the splash ends and the disclaimer waits.
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_CVEW) == 3u; }));
  EXPECT_EQ(m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, STARTUP_CHART_DISCLAIMER), 1);
  EXPECT_EQ(g_sStartupScreen.eDisclaimerState, DISCLAIMER_ACTIVE);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // no time-out on the disclaimer
  EXPECT_TRUE(bState(STATE_STARTUP));
  key(0x80);  // any key
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_NORMAL_RUN); }));
  ASSERT_TRUE(bWaitFor([this] { return m_peer.count(M_VIEW, CMD_ID_UNREGISTER_LAYER, STARTUP_CHART_DISCLAIMER) == 1; }));
  EXPECT_EQ(g_sStartupScreen.eDisclaimerState, DISCLAIMER_FINISHED);
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_KEYB, CMD_ID_UNREGISTER_FOR_KEYS) == 1; }));
  vExpectRunSystemEverywhere(m_peer);
}

TEST_F(StartupTask, WithNodisclaimerTheSplashTimeOutStartsTheSystemAtOnce) {
  opt_nodisclaimer = TRUE;
  boot();
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_NORMAL_RUN); }));
  EXPECT_EQ(m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, STARTUP_CHART_DISCLAIMER), 0);
  ASSERT_TRUE(bWaitFor([] { return T_STARTUP_bPollTimerRunning() != FALSE; }));
  vExpectRunSystemEverywhere(m_peer);
}

TEST_F(StartupTask, ExitCutsTheSplashShort) {
  T_STARTUP_sTimes().tSplash = 60000;
  opt_nodisclaimer = TRUE;
  boot();
  key(0x8);
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_NORMAL_RUN); }));
}

TEST_F(StartupTask, MenuShowsTheRowsAndItsTimeOutTakesTheHighlightedRow) {
  T_STARTUP_sTimes().tSplash = 60000;
  opt_nodisclaimer = TRUE;
  boot();
  key(0x4);  // MENU
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_CVEW) == 2u; }));
  EXPECT_EQ(m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, STARTUP_MENU_VIEW_PRIORITY), 1);
  EXPECT_EQ(g_sStartupScreen.s32MenuLine, 0);  // Normal with a transducer
  key(0x10, CURSOR_NORTH);  // already on the first row: refused
  key(0x10, CURSOR_SOUTH);
  ASSERT_TRUE(bWaitFor([] { return g_sStartupScreen.s32MenuLine == 1; }));
  // No further key: the menu closes and takes Simulator.
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_SIMULATION); }));
  vExpectRunSystemEverywhere(m_peer);
}

TEST_F(StartupTask, RightTakesSystemStatusAndViewPagesThroughItsScreens) {
  T_STARTUP_sTimes().tSplash = 60000;
  T_STARTUP_sTimes().tMenu = 60000;
  boot();
  key(0x4);
  key(0x10, CURSOR_SOUTH);
  key(0x10, CURSOR_SOUTH);
  key(0x10, CURSOR_SOUTH);  // stays on the last offered row
  ASSERT_TRUE(bWaitFor([] { return g_sStartupScreen.s32MenuLine == 2; }));
  key(0x10, CURSOR_EAST);
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_DIAGNOSTIC); }));
  // The state is published first; the page's view comes last.
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_CVEW) == static_cast<U32>(DIAGNOSTIC_SELF_TEST); }));
  EXPECT_EQ(test_settings::Get(KEY_SVST), 1u);
  EXPECT_EQ(m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, STARTUP_CHART_DISCLAIMER), 0);
  // Without a GPS the third page is skipped.
  key(0x2);
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_CVEW) == static_cast<U32>(DIAGNOSTIC_ACCESSORY_CATALOG); }));
  key(0x2, CURSOR_UP, KEY_UP);
  key(0x2);
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_CVEW) == static_cast<U32>(DIAGNOSTIC_SELF_TEST); }));
  key(0x8);  // EXIT goes back
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_CVEW) == static_cast<U32>(DIAGNOSTIC_ACCESSORY_CATALOG); }));
}

TEST_F(StartupTask, HiddenCursorSequencesSwitchSuperUserModeInSystemStatus) {
  T_STARTUP_sTimes().tSplash = 60000;
  T_STARTUP_sTimes().tMenu = 60000;
  boot();
  key(0x4);
  key(0x10, CURSOR_SOUTH);
  key(0x10, CURSOR_SOUTH);
  key(0x10, CURSOR_EAST);
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_DIAGNOSTIC); }));
  const auto press = [](std::initializer_list<CURSOR_POSITION> l) {
    for (const CURSOR_POSITION c : l) key(0x10, c);
  };
  // A wrong press part-way starts the sequence again.
  press({CURSOR_NORTH, CURSOR_NORTH, CURSOR_WEST});
  press({CURSOR_NORTH, CURSOR_NORTH, CURSOR_SOUTH, CURSOR_SOUTH, CURSOR_WEST});
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  U32 v = 0;
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY_SMSU, &v));  // one press short
  press({CURSOR_EAST});
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_SMSU) == 1u; }));
  press({CURSOR_SOUTH, CURSOR_SOUTH, CURSOR_NORTH, CURSOR_NORTH, CURSOR_EAST, CURSOR_WEST});
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_SMSU) == 0u; }));
}

TEST_F(StartupTask, WithoutTransducerTheUnitStartsInBurnInOrPointOfSale) {
  opt_fake_transducer = TRUE;
  boot();
  EXPECT_EQ(g_sStartupScreen.bTransducerConnected, FALSE);
  EXPECT_TRUE(bWaitFor([this] { return m_peer.count(M_VIEW, CMD_ID_REGISTER_LAYER, TRANSDUCER_NOT_DETECTED_LAYER) == 1; }));
  // SENU is all ones after the header repair: burn-in, which has no disclaimer.
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_BURN_IN); }));
  EXPECT_EQ(test_settings::Get(KEY_ITXD), 0u);
}

TEST_F(StartupTask, WithoutTransducerAndASerialNumberTheUnitStartsInPointOfSale) {
  opt_fake_transducer = TRUE;
  (void)H_DATABASE_bUpdateEverythingU32(KEY_SENU, 1234, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  boot();
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_POINT_OF_SALE); }));
  // The note goes away at the first or second poll.
  ASSERT_TRUE(bWaitFor([this] { return m_peer.count(M_VIEW, CMD_ID_UNREGISTER_LAYER, TRANSDUCER_NOT_DETECTED_LAYER) >= 1; }));
}

TEST_F(StartupTask, ALaterCcstChangeDoesNotStartTheSystemAgain) {
  opt_nodisclaimer = TRUE;
  boot();
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_NORMAL_RUN); }));
  vExpectRunSystemEverywhere(m_peer);
  (void)H_DATABASE_bUpdateValueU32(KEY_CCST, STATE_SIMULATION, P_NORMAL);
  ASSERT_TRUE(bWaitFor([] { return g_sStartupScreen.eState == STATE_SIMULATION; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int nRun = 0, nVideo = 0;
  while (void* pv = L_MBOX_Receive(M_DISPLAY)) {
    nRun += static_cast<GENERIC_MESSAGE*>(pv)->Cmd == CMD_ID_RUN_SYSTEM;
    nVideo += static_cast<GENERIC_MESSAGE*>(pv)->Cmd == CMD_ID_START_VIDEO_OUT_CHECK;
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
  }
  EXPECT_EQ(nRun, 0);
  EXPECT_EQ(nVideo, 0);  // the start routine is not called again, so no video-out check either
}

TEST_F(StartupTask, PollerExpiresTimedOutSettingsAndAddsRunningTime) {
  opt_nodisclaimer = TRUE;
  (void)H_DATABASE_bUpdateEverythingU32(KEY_SAGE, 7200, P_NORMAL, D_TIME, nullptr, 18000);
  boot();
  ASSERT_TRUE(bWaitFor([] { return bState(STATE_NORMAL_RUN); }));
  EXPECT_EQ(test_settings::Get(KEY_SAGS), 7200u);
  // A value with a one-second time-out, watched by a mailbox of its own.
  const FOURCHARID fcid = MAKE_FCID("ITST");
  (void)H_DATABASE_bUpdateEverythingU32(fcid, 5, P_NORMAL, D_UNKNOWN, nullptr, 1);
  (void)H_DATABASE_bRegisterForDataWithConditions(fcid, M_DUMMY, FALSE, TRUE, FALSE);
  H_DATABASE_vTestAdvanceClock(3);
  ASSERT_TRUE(bWaitFor([] {
    void* pv = L_MBOX_Receive(M_DUMMY);
    if (pv == nullptr) return false;
    const bool b = static_cast<MESSAGE_NEW_DATA*>(pv)->bValid == FALSE;
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    return b;
  }));
  // 300 polls add 600 s to SAGE and SAGS.
  ASSERT_TRUE(bWaitFor([] { return test_settings::Get(KEY_SAGE) >= 7800u; }, 10000));
  EXPECT_EQ(test_settings::Get(KEY_SAGE), 7800u);
  EXPECT_EQ(test_settings::Get(KEY_SAGS), 7800u);
}

}  // namespace
