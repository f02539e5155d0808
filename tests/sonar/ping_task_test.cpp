// The ping task running on its own thread against the coprocessor stand-in,
// with a stand-in consumer on mailbox 9: both down beams each cycle, the
// single beam after a menu change, the rate limit while recording, a cycle
// that sends nothing, and every descriptor back in the pool at the end. Then
// the task's handling of settings, system states and commands, called step
// by step.
#include <atomic>
#include <mutex>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "ping_fixture.h"
#include "runtime/l_task.h"
#include "sonar/t_n_ping_net.h"
#include "test_support.h"

namespace ping_test {
namespace {

U32 Samples(float fMetres) { return ((static_cast<U32>(fMetres * 2000000.0 / 1463)) + 13) / 26; }

struct ARRIVAL {
  CONSUMED ping;
  std::chrono::steady_clock::time_point t;
};

// The consumer of mailbox 9 on the processing task's thread.
class Consumer {
 public:
  void Start() {
    m_bStop = false;
    TEST_vRunAsTask(PROCESSTASK, [this] {
      while (!m_bStop.load()) {
        auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_PROCESS, 5));
        if (pMsg == nullptr) continue;
        {
          std::lock_guard<std::mutex> g(m_Lock);
          m_v.push_back({sRecord(pMsg), std::chrono::steady_clock::now()});
        }
        if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING) {
          PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
          (void)L_QUEUE_Put(Q_PING, &p);
        }
        H_MEMORY_vDumpMail(&pMsg->msghdr);
      }
    });
  }
  void Stop() {
    m_bStop = true;
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(PROCESSTASK); }));
  }
  std::vector<ARRIVAL> Take() {
    std::lock_guard<std::mutex> g(m_Lock);
    std::vector<ARRIVAL> v;
    v.swap(m_v);
    return v;
  }
  size_t Count() {
    std::lock_guard<std::mutex> g(m_Lock);
    return m_v.size();
  }

 private:
  std::atomic<bool> m_bStop{false};
  std::mutex m_Lock;
  std::vector<ARRIVAL> m_v;
};

class PingTask : public PingFixture {
 protected:
  void StartTask() {
    m_Consumer.Start();
    // The task's run up to its shutdown, on its own table slot; the thread
    // ends with it, so that the next test's task never meets this one.
    TEST_vRunAsTask(PINGTASK, T_N_PING_vRun);
    Send(CMD_ID_RUN_SYSTEM);
  }
  // Waits until the task handled everything sent before.
  static void Send(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_PING, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  }
  void StopTask() {
    Send(CMD_ID_SHUTDOWN);
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(PINGTASK); }));
    m_Consumer.Stop();
    (void)Consume();
    EXPECT_EQ(FreeDescriptors(), 21) << "every descriptor is back in the pool";
  }
  // Waits for n more arrivals and takes everything that arrived.
  std::vector<ARRIVAL> Collect(size_t n) {
    EXPECT_TRUE(WaitFor([&] { return m_Consumer.Count() >= n; })) << "pings did not arrive";
    return m_Consumer.Take();
  }
  Consumer m_Consumer;
};

TEST_F(PingTask, BothBeamsEachCycleThenTheHighBeamAlone) {
  SetUpUnit();
  StartTask();
  // Pairs from the first low-frequency ping on (the consumer may have taken
  // an odd number before).
  const std::vector<ARRIVAL> v = Collect(24);
  size_t i = 0;
  while (i < v.size() && v[i].ping.beam != BEAM_LF) ++i;
  size_t nPairs = 0;
  for (; i + 1 < v.size(); i += 2, ++nPairs) {
    ASSERT_EQ(v[i].ping.beam, BEAM_LF) << i;
    EXPECT_EQ(v[i].ping.u32FrequencyHertz, 83000u);
    ASSERT_EQ(v[i + 1].ping.beam, BEAM_200) << i;
    EXPECT_EQ(v[i + 1].ping.u32FrequencyHertz, 200000u);
    for (const ARRIVAL* a : {&v[i], &v[i + 1]}) EXPECT_EQ(a->ping.u32Samples, Samples(30.0f));
  }
  EXPECT_GE(nPairs, 10u);

  // The menu selects the 200 kHz beam: in 20 m of water it pings alone, so
  // a long run of 200 kHz pings follows (both beams give runs of one).
  Set(KEY_YSSV, 1);
  size_t nRun = 0;
  EXPECT_TRUE(WaitFor([&] {
    for (const ARRIVAL& a : m_Consumer.Take()) nRun = a.ping.beam == BEAM_200 ? nRun + 1 : 0;
    return nRun >= 30;
  }));
  EXPECT_EQ(Get(KEY_SSSV), 1u);
  StopTask();
}

TEST_F(PingTask, RecordingHoldsThePingRate) {
  SetUpUnit();
  Set(KEY_CSRE, TRUE);
  Set(KEY_SRPS, 10);
  StartTask();
  (void)Collect(2);
  const std::vector<ARRIVAL> v = Collect(12);
  ASSERT_GE(v.size(), 12u);
  // Six cycles at most ten a second: at least five periods of 100 ms.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(v[11].t - v[1].t).count();
  EXPECT_GE(ms, 450);
  StopTask();
}

// A cycle that sends nothing (this transducer pings only in simulation) does
// not stop the task: the change of state gets its cycle.
TEST_F(PingTask, ANewStateIsPingedAfterACycleThatSentNothing) {
  SetUpUnit(16);
  Set(KEY_ECPM, 4);  // the side-looking source, for a client
  StartTask();
  Send(CMD_ID_INVALID_ID);
  const U32 u32Blocks = H_SONARDEV_u32BlocksRead();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(H_SONARDEV_u32BlocksRead(), u32Blocks + 1) << "normal run: no ping with this transducer";
  Set(KEY_CCST, STATE_SIMULATION);
  EXPECT_TRUE(WaitFor([&] { return H_SONARDEV_u32BlocksRead() > u32Blocks + 5; }));
  StopTask();
}

// ---- settings, states and commands, step by step ----

class PingTaskSteps : public PingFixture {};

TEST_F(PingTaskSteps, SettingsTheTaskFollows) {
  SetUpUnit();
  StartDirect();
  struct ROW {
    const char* pcName;
    std::function<void()> fnChange;
    std::function<bool()> fnCheck;
  };
  const ROW aRows[] = {
      {"Power", [] { Set(KEY_SSTP, 3); }, [] { return g_sPing.db_u32TransmitPower == 3; }},
      {"Cycles", [] { Set(KEY_SSTC, 12); }, [] { return g_sPing.db_u32TransmitCycles == 12; }},
      {"DelayAfterLowBeam", [] { Set(KEY_SLFD, 40); }, [] { return g_sPing.u32DelayAfterLFBeamMS == 40; }},
      {"PingRate", [] { Set(KEY_SRPS, 5); }, [] { return g_sPing.u32MaxPingsPerSecond == 5; }},
      {"Jigging", [] { Set(KEY_YJIG, 1); }, [] { return g_sPing.bJiggingModeOn == TRUE; }},
      {"TvgView", [] { Set(KEY_STVG, 0); }, [] { return g_sPing.bSelectTvgView == FALSE; }},
      {"Units", [] { Set(KEY_SUDP, U_METRES); }, [] { return g_sPing.unitsDepth == U_METRES; }},
      {"DepthLimit", [] { SetF(KEY_SSMD, 50.0f); }, [] { return g_sPing.db_MaximumDepthToPing == 50.0f; }},
      {"DepthLimitUnderTwoFeetIsNone", [] { SetF(KEY_SSMD, 0.5f); }, [] { return g_sPing.db_MaximumDepthToPing == 0; }},
      {"ManualLowerRange", [] { SetF(KEY_YSLD, 30.0f); }, [] { return g_sPing.bAutoDepthRange == FALSE; }},
      {"AutomaticLowerRange", [] { SetF(KEY_YSLD, 0.0f); }, [] { return g_sPing.bAutoDepthRange == TRUE; }},
      {"ClientMask", [] { Set(KEY_ECPM, 2); }, [] { return g_sPing.u32ClientPingMask.load() == 2; }},
      {"NetworkMask", [] { Set(KEY_ENPM, 4); }, [] { return g_sPing.u32NetworkPingMask.load() == 4; }},
      {"View", [] { Set(KEY_CVEW, 44); }, [] { return U_PING_layeridGetCurrentView() == 44; }},
      {"SaltWaterSearchesDeep",
       [] {
         U_PING_vSetDepthKnownCnt(7);
         Set(KEY_YSWA, 0x10001);
       },
       [] { return g_sPing.u32WaterType == 1 && U_PING_bGetDeepWaterMode() && U_PING_u32GetDepthKnownCnt() == 0; }},
      {"Recording", [] { Set(KEY_CSRE, 1); }, [] { return g_sPing.bRecordingActive == TRUE; }},
  };
  for (const ROW& r : aRows) {
    Change(r.fnChange);
    EXPECT_TRUE(r.fnCheck()) << r.pcName;
  }
}

// A new playback mode goes to the processing task; a change of direction
// asks the reader to seek, and the transmit decision follows the mode.
TEST_F(PingTaskSteps, PlaybackModeChanges) {
  SetUpUnit();
  StartDirect();
  DrainAndFree(M_PROCESS);
  U_PING_vSetSystemState(STATE_PLAYBACK);
  struct ROW {
    U32 u32Mode;
    BOOLEAN bReverse;
    BOOLEAN bSeek;
    BOOLEAN bPinging;
  };
  const ROW aRows[] = {{PLAYBACK_MODE_FORWARD, FALSE, FALSE, FALSE}, {PLAYBACK_MODE_REVERSE, TRUE, TRUE, FALSE},
                       {PLAYBACK_MODE_PAUSED, TRUE, FALSE, FALSE},   {PLAYBACK_MODE_2XFORWARD, FALSE, TRUE, FALSE},
                       {PLAYBACK_MODE_END, FALSE, FALSE, TRUE},      {PLAYBACK_MODE_END_FILL, TRUE, FALSE, TRUE}};
  for (const ROW& r : aRows) {
    g_sPing.bNeedSeekPing.store(FALSE);
    Change([&] { Set(KEY_CPSP, r.u32Mode); });
    auto* pMsg = static_cast<MSG_NEW_PLAYBACK_STATE*>(L_MBOX_Receive(M_PROCESS));
    ASSERT_NE(pMsg, nullptr) << r.u32Mode;
    EXPECT_EQ(pMsg->header.Cmd, CMD_ID_NEW_PLAYBACK_STATE);
    EXPECT_EQ(pMsg->u32PlaybackMode, r.u32Mode);
    H_MEMORY_vDumpMail(&pMsg->header.msghdr);
    EXPECT_EQ(g_sPing.bReverseScroll, r.bReverse) << r.u32Mode;
    EXPECT_EQ(g_sPing.bNeedSeekPing.load(), r.bSeek) << r.u32Mode;
    EXPECT_EQ(g_sPing.bSystemPinging.load(), r.bPinging) << r.u32Mode;
  }
  Change([] { Set(KEY_CPSP, PLAYBACK_MODE_END_FILL); });
  EXPECT_EQ(L_MBOX_Receive(M_PROCESS), nullptr) << "an unchanged mode is not sent";
}

struct STATE_CASE {
  const char* pcName;
  SYSTEM_STATE eFrom;
  SYSTEM_STATE eTo;
  BOOLEAN bSimulate;
  BOOLEAN bPlayback;
  bool bDepthsCleared;
};

class SystemStates : public PingFixture, public ::testing::WithParamInterface<STATE_CASE> {};

TEST_P(SystemStates, Table) {
  const STATE_CASE& c = GetParam();
  U_PING_vSetSystemState(c.eFrom);
  U_PING_vSetPlayback(c.eFrom == STATE_PLAYBACK);
  g_sPing.bSimulateCoprocessor.store(c.eFrom == STATE_SIMULATION);
  g_sPing.bNeedSeekPing.store(TRUE);
  g_sPing.u32TimeOfNextRecordedPing.store(99);
  SetF(KEY_IDE2, 5.0f);
  Set(KEY_CSBP, 3);
  vUpdateSystemState(c.eTo);
  EXPECT_EQ(U_PING_eGetSystemState(), c.eTo);
  EXPECT_EQ(g_sPing.bSimulateCoprocessor.load(), c.bSimulate);
  EXPECT_EQ(U_PING_bGetPlayback(), c.bPlayback);
  EXPECT_EQ(GetF(KEY_IDE2) == 0.0f, c.bDepthsCleared);
  if (c.eFrom == c.eTo) return;
  EXPECT_FALSE(g_sPing.bNeedSeekPing.load());
  EXPECT_EQ(Get(KEY_CSBP), c.eTo == STATE_PLAYBACK ? 0u : 3u);
  EXPECT_EQ(g_sPing.u32TimeOfNextRecordedPing.load(), c.eTo == STATE_PLAYBACK ? 0u : 99u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemStates,
    ::testing::Values(STATE_CASE{"Same", STATE_NORMAL_RUN, STATE_NORMAL_RUN, FALSE, FALSE, false},
                      STATE_CASE{"IntoSimulation", STATE_NORMAL_RUN, STATE_SIMULATION, TRUE, FALSE, true},
                      STATE_CASE{"IntoStoreDemonstration", STATE_STARTUP, STATE_POINT_OF_SALE, TRUE, FALSE, true},
                      STATE_CASE{"IntoPlayback", STATE_NORMAL_RUN, STATE_PLAYBACK, FALSE, TRUE, true},
                      STATE_CASE{"PlaybackToNormal", STATE_PLAYBACK, STATE_NORMAL_RUN, FALSE, FALSE, false},
                      STATE_CASE{"PlaybackToSimulation", STATE_PLAYBACK, STATE_SIMULATION, TRUE, FALSE, true},
                      STATE_CASE{"SimulationToNormal", STATE_SIMULATION, STATE_NORMAL_RUN, FALSE, FALSE, false}),
    [](const ::testing::TestParamInfo<STATE_CASE>& info) { return std::string(info.param.pcName); });

// Simulation makes both down-looking sources this unit's and says a
// transducer is there.
TEST_F(PingTaskSteps, SimulationTakesTheSourcesLocal) {
  SetUpUnit(15);  // 2D and down-looking
  Set(KEY_ITXD, 0);
  StartDirect();
  Change([] { Set(KEY_CCST, STATE_SIMULATION); });
  EXPECT_EQ(Get(KEY_ITXD), 1u);
  EXPECT_EQ(Get(KEY_ELPM) & 3u, 3u);
  EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_PK), NETWORK_CLIENT_STATE_LOCAL);
  EXPECT_TRUE(g_sPing.bSystemPinging.load());
  EXPECT_EQ(g_sPing.db_TransducerSelect.load(), 15u);
  EXPECT_EQ(Get(KEY_ISEN), TRUE);
}

// A changed transducer: what it offers becomes the local mask, and the menus'
// beam selection is put right for it.
TEST_F(PingTaskSteps, TransducerChangeSetsTheSourcesAndTheBeamSelection) {
  SetUpUnit();
  Set(KEY_SSSV, 5);
  StartDirect();
  Change([] { Set(KEY_SSTS, 15); });
  EXPECT_EQ(g_sPing.db_TransducerSelect.load(), 15u);
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_2D]), 15u);
  EXPECT_EQ(Get(SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_ORB]), 15u);
  EXPECT_EQ(Get(KEY_ELPM), 1u) << "the down-looking source's sonar has not been this unit's";
  Set(KEY_SSSV, 5);
  Change([] { Set(KEY_SSTS, 4); });
  EXPECT_EQ(Get(KEY_SSSV), 1u) << "beyond both down beams is taken back to 200 kHz";
  Set(KEY_SSSF, KEY_SSF5);
  Change([] { Set(KEY_SSTS, 2); });
  EXPECT_EQ(Get(KEY_SSSF), KEY_SSF4);

  // Without a detected transducer nothing is offered.
  Set(KEY_ITXD, 0);
  Change([] { Set(KEY_SSTS, 1); });
  EXPECT_EQ(g_sPing.db_TransducerSelect.load(), 0u);
  EXPECT_EQ(Get(KEY_ELPM), 0u);
}

TEST_F(PingTaskSteps, CommandsResetAndShutDown) {
  SetUpUnit();
  StartDirect();
  U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], 0x0B0A000A);
  Set(KEY_ENPM, 2);
  Set(KEY_CSF2, 210);
  auto Command = [](CMD_ID e) {
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    p->Cmd = e;
    T_N_PING_vHandleMessage(p);
    (void)T_N_PING_bDrainMailbox();
  };
  Command(CMD_ID_RESET_POS);
  EXPECT_EQ(Get(KEY_CSF2), 200u) << "factory defaults";
  EXPECT_EQ(Get(KEY_ENPM), 0u);
  EXPECT_EQ(g_sPing.sonarSourcesArray[SONAR_SOURCE_2D], nullptr) << "no network: every client dropped";
  U_PING_vAddClientNode(&g_sPing.sonarSourcesArray[SONAR_SOURCE_PK], 0x0B0A000A);
  Command(CMD_ID_SHUTDOWN);
  EXPECT_FALSE(g_sPing.bRunning.load());
  EXPECT_EQ(g_sPing.sonarSourcesArray[SONAR_SOURCE_PK], nullptr);
  EXPECT_EQ(g_sPing.pTimer, nullptr) << "the timer is given back";
  // After shutdown settings changes are released unread.
  const U32 u32Power = g_sPing.db_u32TransmitPower;
  Change([] { Set(KEY_SSTP, 2); });
  EXPECT_EQ(g_sPing.db_u32TransmitPower, u32Power);
}

// Switching the sonar off keeps the local mask aside; in simulation and
// store demonstration the mask is left as it is when it comes back on.
TEST_F(PingTaskSteps, SonarOffAndOnInSimulation) {
  SetUpUnit(1, STATE_SIMULATION);
  StartDirect();
  Change([] { Set(KEY_SSEN, FALSE); });
  EXPECT_EQ(Get(KEY_ELPM), 0u);
  EXPECT_EQ(g_sPing.s32LocalPingMaskSonarOff, 1);
  Change([] { Set(KEY_SSEN, TRUE); });
  EXPECT_EQ(Get(KEY_ELPM), 0u);
}

}  // namespace
}  // namespace ping_test
