// Fixture of the processing task tests: fresh pools and settings, the ping
// descriptor pool, the processing module, the history module (not started:
// it counts the columns asked of it and draws none), the recorder, the view
// upkeep and link-box stand-ins and the depth alarms back at their start for
// each test, the
// processing clock stepped by the test, and synthetic pings whose
// gain-corrected samples are known exactly: the raw samples are the
// gain-corrected ones with the gain applied inversely.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
#include "linkbox/t_gateway_standin.h"
#include "platform/t_mmc_record.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "sonar/s_depthalarm.h"
#include "sonar/s_fishid.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_process_int.h"
#include "sonar_test_base.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "test_settings.h"
#include "test_wait.h"
#include "ui/u_convert.h"
#include "test_mail.h"

namespace process_test {

inline std::atomic<U32> g_u32Clock{100000};
inline U32 u32Clock() { return g_u32Clock.load(); }

using namespace test_settings;

using test_mail::Drain;

using test_wait::WaitFor;

// The depth of a sample at the test's speed of sound: the time of the sample
// as a two-way travel time.
inline float MetresOfSample(U32 u32Sample) { return static_cast<float>(u32Sample * 26.0 * 1463.0 * 5e-7); }
inline U32 SampleOfMetres(float fMetres) { return S_SONAR_u32DepthToSample(fMetres, 1463); }

// A gain-corrected ping: a bottom echo that rises over 8 samples to its peak,
// holds it for 60 samples and falls to a weak sub-bottom, and fish as short
// symmetric peaks, over silence.
constexpr U32 BOTTOM_ECHO_SAMPLES = 68;
constexpr U8 SUB_BOTTOM = 12;
struct SYNTH {
  BEAM beam = BEAM_200;
  U8 u8Transducer = 1;
  U32 u32Frequency = 200000;
  U8 u8Cycles = 10;
  U32 u32Samples = 1200;
  U32 u32BottomSample = 0;  // 0: no bottom
  U8 u8BottomPeak = 150;
  struct FISH {
    U32 u32Peak;  // sample of the peak
    U8 u8Peak;
    U32 u32HalfWidth;  // samples on each side of the peak
  };
  std::vector<FISH> fish;
  U32 u32TimeMs = 100000;
  U8 u8Noise = 2;
  U8 u8PeakNoise = 6;
  BOOLEAN bIsLocal = TRUE;
};

// The gain-corrected samples of a synthetic ping.
inline std::vector<U8> Corrected(const SYNTH& s) {
  std::vector<U8> v(s.u32Samples, 0);
  if (s.u32BottomSample != 0) {
    for (U32 i = s.u32BottomSample; i < s.u32Samples; ++i) {
      const U32 k = i - s.u32BottomSample;
      if (k < 7) {
        v[i] = static_cast<U8>(s.u8BottomPeak * (k + 1) / 8);
      } else if (k < BOTTOM_ECHO_SAMPLES) {
        v[i] = s.u8BottomPeak;
      } else {
        v[i] = SUB_BOTTOM;
      }
    }
  }
  for (const SYNTH::FISH& f : s.fish) {
    for (U32 d = 0; d <= f.u32HalfWidth; ++d) {
      const U8 u8 = static_cast<U8>(f.u8Peak - d * (f.u8Peak / (f.u32HalfWidth + 1)));
      v[f.u32Peak - d] = std::max(v[f.u32Peak - d], u8);
      v[f.u32Peak + d] = std::max(v[f.u32Peak + d], u8);
    }
  }
  return v;
}

// Fills a descriptor with the synthetic ping, raw samples from the inverse
// gain.
inline void Fill(PING_DESCRIPTOR* p, const SYNTH& s) {
  U8* pRaw = p->pu8RawSonarData;
  U8* pTvg = p->pu8TvgdData;
  *p = PING_DESCRIPTOR{};
  p->pu8RawSonarData = pRaw;
  p->pu8TvgdData = pTvg;
  p->Beam = s.beam;
  p->u8Transducer = s.u8Transducer;
  p->u32TransmitFrequencyHertz = s.u32Frequency;
  p->u8TransmitCycles = s.u8Cycles;
  p->u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  p->u32NumberOfSamples = s.u32Samples;
  p->u32TimeStampMilliSeconds = s.u32TimeMs;
  p->u8NoiseLevel = s.u8Noise;
  p->u8PeakNoiseLevel = s.u8PeakNoise;
  p->bIsLocal = s.bIsLocal;
  const std::vector<U8> v = Corrected(s);
  memset(pRaw, 0, MAX_SAMPLES_PER_PING);
  S_TVG_ReverseTvgSonar(p, v.data(), pRaw);
}

// The processing module's subscriptions go back to the pools before the
// settings are emptied, so that a binary run whole never runs out.
inline void UnsubscribeProcess() {
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{
           KEY_YSDA, KEY_CRDA, KEY_IDER, KEY_YSNF, KEY_YSNU, KEY_YDPO, KEY_YSWA, KEY_SDBW, KEY_YSFS, KEY_SSN8,
           KEY_SSN5, KEY_SSN2, KEY_SSN4, KEY_YTVG, KEY_SEAS, KEY_SEAF, KEY_SJIG, KEY_YJIG, KEY_SDDS, KEY_CSRE,
           KEY_CCST, KEY_ISEN, KEY_FKTM, KEY_YSSV, KEY_YSSF, KEY_YSLD, KEY_CVEW, KEY_ENPM}) {
    H_DATABASE_vUnregisterMailbox(id, M_PROCESS);
  }
  H_DATABASE_vUnregisterMailbox(KEY_IDEP, M_CBUG);
  H_DATABASE_vUnregisterMailbox(KEY_IDE2, M_CBUG);
}

// The processing and history modules, the stand-ins and the depth alarms
// back at their start, their mail and semaphores emptied.
inline void ResetProcessModule() {
  UnsubscribeProcess();
  T_N_PROCESS_vResetState();
  T_N_HISTORY_vResetState();
  T_MMC_vCloseSonarMMCFiles(FALSE);
  T_N_HISTORY_vResetPlaybackPreparations();
  S_DEPTHALARM_vReset();
  S_DEPTHALARM_vSetClock(nullptr);
  S_FISHID_vSetReverseScroll(FALSE);
  T_GATEWAY_vStandInReset();
  g_u32SpeedOfSoundInWater = 1463;
  for (MBOX m : {M_PROCESS, M_ALARM, M_GATEWAY, M_CBUG}) Drain(m);
  for (SEMA s : {SEMA_TNHIST_WAIT, SEMA_NOWSCAN, SEMA_KEYCLICK_BAD, SEMA_FISH_ALARM_LARGE, SEMA_FISH_ALARM_MEDIUM,
                 SEMA_FISH_ALARM_SMALL}) {
    while (L_SEMA_WaitTicks(s, 0) == lsSUCCESS) {
    }
  }
}

class ProcessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)SONAR_TEST_sBase();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    Set(KEY_ITXD, 1);
    vInitialisePingDescriptorQueue();
    T_N_HISTORY_vResetColumnStores();
    ResetAll();
    g_u32Clock = 100000;
    T_N_PROCESS_vSetClock(u32Clock);
    S_DEPTHALARM_vSetClock(u32Clock);
  }
  void TearDown() override {
    ResetAll();
    H_DATABASE_vInit();
  }

  static void ResetAll() { ResetProcessModule(); }

  // The task's start in the test's thread, its settings notifications
  // handled; then a unit with a 200/83 kHz transducer on the 2D source.
  static void StartDirect() {
    T_N_PROCESS_vInit();
    Set(KEY_ISEN, TRUE);
    Set(KEY_YST1, 1);
    Handle();
  }
  // Handles the mail the task has been sent, as its loop would.
  static void Handle() {
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      (void)T_N_PROCESS_bHandleMessage(pMsg);
    }
  }
  // A settings change and the task's handling of it.
  static void Change(FOURCHARID id, U32 u32) {
    Set(id, u32);
    Handle();
  }
  static void ChangeF(FOURCHARID id, float f) {
    SetF(id, f);
    Handle();
  }

  static PING_DESCRIPTOR* Take() {
    PING_DESCRIPTOR* p = nullptr;
    EXPECT_EQ(L_QUEUE_Get(Q_PING, &p), lsSUCCESS);
    return p;
  }
  static S32 FreeDescriptors() { return L_QUEUE_Inquire(Q_PING); }

  // One synthetic ping through the task's ping path; the descriptor must be
  // back in the pool afterwards.
  static void Process(const SYNTH& s) {
    PING_DESCRIPTOR* p = Take();
    ASSERT_NE(p, nullptr);
    Fill(p, s);
    const S32 s32Free = FreeDescriptors();
    T_N_PROCESS_vProcessPing(p);
    EXPECT_EQ(FreeDescriptors(), s32Free + 1) << "the descriptor went back to the pool";
  }

  // Columns the task asked the history to add for the beam. The history task
  // is not started here, so its windows take none of them and the
  // accumulators keep what the pings left.
  static U32 Columns(BEAM b) { return g_sHistory.au32ColumnsAsked[b].load(); }
  static void ResetColumns() {
    for (std::atomic<U32>& a : g_sHistory.au32ColumnsAsked) a = 0;
  }

  // The beam's accumulated column as the column pipeline would collect it,
  // sample for sample (no store, no resampling).
  static ACCUMULATOR_STATUS Collect(BEAM b, std::vector<U8>* pOut, FISH_TARGET_LIST* pFish = nullptr,
                                    BOOLEAN bForce = FALSE, BOOLEAN* pbNoise = nullptr) {
    const U32 n = pOut != nullptr ? static_cast<U32>(pOut->size()) : 0;
    COLUMN_REQUEST r;
    r.Beam = b;
    r.sZoom = {pOut != nullptr ? pOut->data() : nullptr, 0, n, n};
    r.pFishTargetList = pFish;
    r.bForceResample = bForce;
    r.pbNoiseTooHigh = pbNoise;
    return T_N_PROCESS_eGetDataForDisplay(r);
  }
};

}  // namespace process_test
