// Fixture of the ping task tests: the ping module, the shared ping state, the
// coprocessor stand-in (answering at once) and the mailboxes the ping task
// writes to, all back to their start for each test; a unit with a dual-beam
// transducer in normal run; and a stand-in consumer of mailbox 9 that records
// each ping and gives its descriptor back to the pool.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet_sources.h"
#include "network/u_networkdest.h"
#include "network/u_server_monitor.h"
#include "platform/h_coproc.h"
#include "platform/host/h_sonardev.h"
#include "platform/t_mmc_playback.h"
#include "platform/t_startup.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/u_ping.h"
#include "sonar_test_base.h"
#include "test_settings.h"
#include "test_wait.h"
#include "ui/u_convert.h"

namespace ping_test {

constexpr U32 OWN_MAC = 0x123456;
constexpr U32 SAMPLE_LIMIT = MAX_SAMPLES_PER_PING;

using namespace test_settings;

inline void DrainAndFree(MBOX mbox) {
  while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(mbox))) H_MEMORY_vDumpMail(p);
}

// What reached mailbox 9.
struct CONSUMED {
  CMD_ID eCmd = CMD_ID_INVALID_ID;
  BEAM beam = BEAM_NONE;
  U32 u32FrequencyHertz = 0;
  U32 u32Samples = 0;
  U8 u8Cycles = 0;
  U8 u8Noise = 0;
  U8 u8PeakNoise = 0;
  U8 u8Transducer = 0;
  BOOLEAN bIsLocal = FALSE;
  BOOLEAN bPositionValid = FALSE;
  U32 u32Index = 0;
  std::vector<U8> samples;  // the first few raw samples
};

inline CONSUMED sRecord(GENERIC_MESSAGE* pMsg) {
  CONSUMED c;
  c.eCmd = pMsg->Cmd;
  if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING) {
    const PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
    c.beam = p->Beam;
    c.u32FrequencyHertz = p->u32TransmitFrequencyHertz;
    c.u32Samples = p->u32NumberOfSamples;
    c.u8Cycles = p->u8TransmitCycles;
    c.u8Noise = p->u8NoiseLevel;
    c.u8PeakNoise = p->u8PeakNoiseLevel;
    c.u8Transducer = p->u8Transducer;
    c.bIsLocal = p->bIsLocal;
    c.bPositionValid = p->Location.bPositionValid;
    c.u32Index = p->u32PingIndex;
    c.samples.assign(p->pu8RawSonarData, p->pu8RawSonarData + std::min<U32>(p->u32NumberOfSamples, 64));
  } else if (pMsg->Cmd == CMD_ID_BLANK_SCROLL_PING) {
    c.beam = reinterpret_cast<MSG_BLANK_SCROLL_PING*>(pMsg)->Beam;
  }
  return c;
}

// The stand-in consumer: every message of mailbox 9, its descriptor back in
// the pool.
inline std::vector<CONSUMED> Consume() {
  std::vector<CONSUMED> v;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
    v.push_back(sRecord(pMsg));
    if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING) {
      PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
      EXPECT_EQ(L_QUEUE_Put(Q_PING, &p), lsSUCCESS);
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  return v;
}

using test_wait::WaitFor;

class PingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)SONAR_TEST_sBase();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    H_DATABASE_vInit();
  }

  // The ping task's subscriptions go back to the pools before the settings
  // are emptied, so that a binary run whole (or repeated) never runs out.
  static void Unsubscribe() {
    for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable) {
      H_DATABASE_vUnregisterMailbox(row.fcidUIControl, M_PING);
      H_DATABASE_vUnregisterMailbox(row.fcidSavedSetting, M_PING);
    }
    for (FOURCHARID id : std::initializer_list<FOURCHARID>{
             KEY_CCST, KEY_CPSP, KEY_CSRE, KEY_SSCL, KEY_SSSF, KEY_CVEW, KEY_SSEN, KEY_SSMD, KEY_SSSV,
             KEY_SSTC, KEY_SSTP, KEY_SUDP, KEY_SSTS, KEY_SSES, KEY_SSSR, KEY_SASR, KEY_SJIG, KEY_YJIG,
             KEY_SRPS, KEY_STVG, KEY_ECPM, KEY_ENPM, KEY_ELPM, KEY_YSWA, KEY_YSLD, KEY_SLFD}) {
      H_DATABASE_vUnregisterMailbox(id, M_PING);
    }
    H_DATABASE_vUnregisterMailbox(KEY_CSBP, M_CBUG);
  }

  static void ResetAll() {
    Unsubscribe();
    T_N_PING_vResetState();
    U_PING_vReset();
    U_SERVER_MONITOR_vReset();
    U_SERVER_MONITOR_vSetClock(nullptr);
    H_SONARDEV_vReset();
    H_SONARDEV_vSetListenNanosPerSample(0);
    H_COPROC_vSimulate(FALSE);
    H_COPROC_vSetMaxBackoff(1);
    T_MMC_vSetPingReader(nullptr);
    T_N_PING_vSetClock(nullptr);
    T_ETHERNET_vSetAddressReady(FALSE);
    g_sStartupScreen.bTransducerConnected = TRUE;
    g_u32SpeedOfSoundInWater = 1463;
    for (MBOX m : {M_PING, M_PROCESS, M_SUDPOUT, M_SLPCLIENT, M_3D_PROCESS, M_ALARM}) DrainAndFree(m);
    if (L_MBOX_GetSema(M_PING) == 0) (void)L_MBOX_DefineSema(M_PING, SEMA_MBOX_PING);
    (void)L_SEMA_SetPending(SEMA_PING_QNE);
  }

  // A unit with a detected transducer of that kind, in that state, its bottom
  // at 20 m and the depth limit at 30 m (so that the listen depth is 30 m
  // whatever the ping depth factor), both down beams selected.
  static void SetUpUnit(U32 u32Transducer = 1, SYSTEM_STATE eState = STATE_NORMAL_RUN) {
    Set(KEY_TSMG, M_HISTORY);
    Set(KEY_ITXD, 1);
    Set(KEY_SSTS, u32Transducer);
    Set(KEY_SSES, 1);
    Set(KEY_SMAC, OWN_MAC);
    Set(KEY_CCST, static_cast<U32>(eState));
    Set(KEY_SSSV, 4);
    SetF(KEY_IDEP, 20.0f);
    SetF(KEY_SSMD, 30.0f);
  }

  // The ping task's start and run-system, called from the test's thread, the
  // settings notifications handled as the task's loop would.
  static void StartDirect() {
    T_N_PING_vInit();
    (void)T_N_PING_bDrainMailbox();
    T_N_PING_vRunSystem();
    (void)T_N_PING_bDrainMailbox();
    T_N_PING_vBeforeWait();
  }

  // A settings change and the task's handling of it.
  static void Change(const std::function<void()>& fn) {
    fn();
    (void)T_N_PING_bDrainMailbox();
    T_N_PING_vBeforeWait();
  }

  static std::vector<CONSUMED> Cycle() {
    T_N_PING_vPingCycle();
    return Consume();
  }

  static S32 FreeDescriptors() { return L_QUEUE_Inquire(Q_PING); }
};

}  // namespace ping_test
