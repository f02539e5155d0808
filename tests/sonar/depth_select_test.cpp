// Best-depth selection: the beam choice by water, range and depths, the
// counters' hysteresis, the down-looking transducers' choice, the depth keys,
// and a redraw's selection that leaves the counters alone.
#include <gtest/gtest.h>

#include <thread>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/t_n_process_depth.h"
#include "sonar_test_util.h"
#include "test_settings.h"
#include "ui/u_view.h"

namespace {

class DepthSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_N_PROCESS_vInitDepthHistory();
    g_u32SpeedOfSoundInWater = 1463;
  }
  void TearDown() override {
    T_N_PROCESS_vInitDepthHistory();
    H_DATABASE_vTestAdvanceClock(-m_s32Advanced);
    H_DATABASE_vInit();
  }
  // A depth written with a time-out of 1 s, then aged 2 s: stale.
  void SetDepth(FOURCHARID id, float f, bool bValid = true) {
    test_settings::PublishF(id, f, D_DEPTH, bValid ? 1000 : 1);
    if (!bValid) {
      H_DATABASE_vTestAdvanceClock(2);
      m_s32Advanced += 2;
    }
  }
  S32 m_s32Advanced = 0;
};

struct STEP {
  float f200, fLF, fST;
  float fWant;
};

void RunSteps(const char* pcWhat, const std::vector<STEP>& steps) {
  for (size_t k = 0; k < steps.size(); ++k) {
    const STEP& s = steps[k];
    EXPECT_FLOAT_EQ(T_N_PROCESS_fSelectBestDepthInMeters(s.f200, s.fLF, s.fST), s.fWant) << pcWhat << " ping " << k;
  }
}

}  // namespace

TEST_F(DepthSelection, FreshWater) {
  RunSteps("200 kHz when both agree", {{12, 12.5f, 0, 12}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("low frequency beyond 175 m", {{180, 400, 0, 400}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("200 kHz alone", {{0, 0, 0, 0}, {30, 0, 0, 30}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("low frequency alone only beyond 150 m", {{0, 120, 0, 0}, {0, 160, 0, 160}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("a short-transmit depth of 6 m or less wins", {{12, 0, 4, 4}, {12, 0, 7, 12}});
  T_N_PROCESS_vInitDepthHistory();
  test_settings::SetF(KEY_YSLD, 400);
  RunSteps("a lower range beyond 350 m takes the low frequency", {{100, 110, 0, 110}});
}

TEST_F(DepthSelection, DeepSaltWater) {
  test_settings::Set(KEY_YSWA, 1);
  RunSteps("within 10 % the 200 kHz beam", {{40, 42, 0, 40}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("apart, the low frequency from 150 m", {{100, 160, 0, 160}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("apart and shallow, the 200 kHz beam", {{100, 130, 0, 100}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("200 kHz beyond 150 m", {{155, 300, 0, 300}});
  T_N_PROCESS_vInitDepthHistory();
  RunSteps("one usable beam", {{0, 90, 0, 90}});
}

// Six valid pings of a beam make it the only one; eight invalid ones rule it
// out. The counters of the short-transmit ping are consulted first.
TEST_F(DepthSelection, CountersGiveHysteresis) {
  test_settings::Set(KEY_YSWA, 1);
  test_settings::SetF(KEY_YSLD, 500);
  // Both usable and a deep range: the low frequency, until the 200 kHz beam
  // has been valid six times running (the low-frequency depth, below 150 m,
  // counts as invalid).
  RunSteps("a run of 200 kHz depths", {{100, 120, 0, 120},
                                       {100, 120, 0, 120},
                                       {100, 120, 0, 120},
                                       {100, 120, 0, 120},
                                       {100, 120, 0, 120},
                                       {100, 120, 0, 100},
                                       {100, 120, 0, 100}});
  BEAM_DEPTH_HISTORY h;
  T_N_PROCESS_vGetDepthHistory(&h);
  EXPECT_EQ(h.u32HFBeamValidCnt, 7u);
  EXPECT_EQ(h.u32LFBeamInValidCnt, 7u);
  EXPECT_EQ(h.u32ShortTxBeamInValidCnt, 7u);
  EXPECT_EQ(h.LastChosenBeam, BEAM_200);
  // The eighth ping without a short-transmit depth rules that one out first.
  RunSteps("then the short-transmit rule applies", {{100, 120, 0, 120}});

  // A 200 kHz depth beyond 150 m counts as valid only while the 200 kHz beam
  // is selected outside the dual-beam view; otherwise it leaves the counters.
  T_N_PROCESS_vInitDepthHistory();
  test_settings::Set(KEY_YSSV, 0);
  (void)T_N_PROCESS_fSelectBestDepthInMeters(200, 0, 0);
  T_N_PROCESS_vGetDepthHistory(&h);
  EXPECT_EQ(h.u32HFBeamValidCnt + h.u32HFBeamInValidCnt, 0u);
  test_settings::Set(KEY_YSSV, 1);
  test_settings::Set(KEY_CVEW, SONAR_DUAL_BEAM_VIEW_PRIORITY);
  (void)T_N_PROCESS_fSelectBestDepthInMeters(200, 0, 0);
  T_N_PROCESS_vGetDepthHistory(&h);
  EXPECT_EQ(h.u32HFBeamValidCnt + h.u32HFBeamInValidCnt, 0u);
  test_settings::Set(KEY_CVEW, 0);
  (void)T_N_PROCESS_fSelectBestDepthInMeters(200, 0, 0);
  T_N_PROCESS_vGetDepthHistory(&h);
  EXPECT_EQ(h.u32HFBeamValidCnt, 1u);

  // Choosing the low-frequency beam biases the counters toward it.
  T_N_PROCESS_vBiasDepthHistoryToLowFrequency();
  T_N_PROCESS_vGetDepthHistory(&h);
  EXPECT_EQ(h.u32HFBeamValidCnt, 0u);
  EXPECT_EQ(h.u32LFBeamValidCnt, 6u);
}

TEST_F(DepthSelection, DownLookingTransducers) {
  const struct {
    U32 u32Water;
    float fLower, f200, f455, fWant;
  } aCases[] = {{0, 0, 40, 20, 20},   {0, 0, 40, 35, 40},   {2, 0, 40, 29.9f, 29.9f}, {1, 0, 40, 20, 40},
                {1, 500, 40, 38, 40}, {1, 500, 40, 20, 20}, {0, 0, 0, 20, 20},        {0, 0, 40, 0, 40},
                {0, 0, 0, 0, 0},      {1, 500, -1, 30, 30}};
  for (const auto& c : aCases) {
    test_settings::Set(KEY_YSWA, c.u32Water);
    test_settings::SetF(KEY_YSLD, c.fLower);
    EXPECT_FLOAT_EQ(T_N_PROCESS_fSelectBestDepthInMetersPKModels(c.f200, c.f455), c.fWant)
        << c.u32Water << " " << c.fLower << " " << c.f200 << " " << c.f455;
  }
}

// The depth keys: validity, the selected beam's depth passed whatever its
// validity, the short-transmit key.
TEST_F(DepthSelection, FromTheDepthKeys) {
  test_settings::Set(KEY_SSTS, 1);
  SetDepth(KEY_IDE2, 30);
  SetDepth(KEY_IDE8, 160, false);
  test_settings::Set(KEY_YSSV, 1);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 30);
  T_N_PROCESS_vInitDepthHistory();
  // Selected low frequency: its stale depth still counts, and wins alone.
  SetDepth(KEY_IDE2, 0, false);
  test_settings::Set(KEY_YSSV, 0);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 160);
  T_N_PROCESS_vInitDepthHistory();
  test_settings::Set(KEY_YSSV, 1);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 0);
  T_N_PROCESS_vInitDepthHistory();
  SetDepth(KEY_IDES, 3);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 3);
  // Both beams selected (4, and 3 or 5 taken as 4): both stale depths pass.
  T_N_PROCESS_vInitDepthHistory();
  SetDepth(KEY_IDES, 0, false);
  SetDepth(KEY_IDE2, 20, false);
  for (const U32 u32Selection : {3u, 4u, 5u}) {
    test_settings::Set(KEY_YSSV, u32Selection);
    EXPECT_FLOAT_EQ(fSelectBestDepth(), 20) << u32Selection;
  }
  // Neither beam selected: stale depths pass only in the dual-beam view.
  test_settings::Set(KEY_YSSV, 2);
  test_settings::Set(KEY_CVEW, SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 20);
  test_settings::Set(KEY_CVEW, 0);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 0);
}

// Transducer 15: shallow, the 455 kHz depth leads and a few missing ones are
// bridged (no depth shown) before the 200 kHz beam takes over.
TEST_F(DepthSelection, Transducer15Shallow) {
  test_settings::Set(KEY_SSTS, 15);
  test_settings::Set(KEY_YSSV, 1);
  SetDepth(KEY_IDE2, 4);
  SetDepth(KEY_IDE4, 3);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 3);
  SetDepth(KEY_IDE4, 0, false);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(fSelectBestDepth(), 0) << k;
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 4);  // the count ran out: back to 0, the 200 kHz depth used
  // In the simulator the 200 kHz depth stays.
  test_settings::Set(KEY_CCST, 4);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 4);
  test_settings::Set(KEY_CCST, 3);
  // SDDS = 1 leaves the 455 kHz depth out.
  SetDepth(KEY_IDE4, 20);
  SetDepth(KEY_IDE2, 40);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 20);
  test_settings::Set(KEY_SDDS, 1);
  EXPECT_FLOAT_EQ(fSelectBestDepth(), 40);
}

// A redraw selects on a copy: the counters do not move, however often it runs
// or whichever task runs it.
TEST_F(DepthSelection, RedrawSelectionHasNoSideEffects) {
  test_settings::Set(KEY_YSWA, 1);
  test_settings::SetF(KEY_YSLD, 500);
  for (int k = 0; k < 3; ++k) (void)T_N_PROCESS_fSelectBestDepthInMeters(100, 120, 0);
  BEAM_DEPTH_HISTORY before, after;
  T_N_PROCESS_vGetDepthHistory(&before);
  const U32 s100 = S_SONAR_u32DepthToSample(100, 1463), s120 = S_SONAR_u32DepthToSample(120, 1463);
  std::thread view([&] {
    for (int k = 0; k < 50; ++k) {
      // Both usable and a deep range: the low frequency.
      const U32 u32Got = T_N_PROCESS_u32SelectBestDepthInSamples(s100, s120);
      EXPECT_NEAR(u32Got, s120, 1);
    }
  });
  view.join();
  T_N_PROCESS_vGetDepthHistory(&after);
  EXPECT_EQ(memcmp(&before, &after, sizeof(before)), 0);
  // The copy starts from the live counters: after a run of 200 kHz depths the
  // redraw also keeps to the 200 kHz beam.
  for (int k = 0; k < 2; ++k) (void)T_N_PROCESS_fSelectBestDepthInMeters(100, 120, 0);
  EXPECT_NEAR(T_N_PROCESS_u32SelectBestDepthInSamples(s100, s120), s100, 1);
  // Down-looking transducers choose between 200 and 455 kHz without counters.
  test_settings::Set(KEY_SSTS, 17);
  test_settings::Set(KEY_YSWA, 0);
  EXPECT_NEAR(T_N_PROCESS_u32SelectBestDepthInSamples(s100, S_SONAR_u32DepthToSample(20, 1463)),
              S_SONAR_u32DepthToSample(20, 1463), 1);
}
