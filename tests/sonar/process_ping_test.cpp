// The processing task's ping path, called step by step on a stepped clock:
// the depth published from a synthetic bottom and its pace, the ping rate,
// the noise cut-off, the transducer depth offset, the fish of a ping (also in
// the echo model's water), and the pings that are returned without processing.
#include <algorithm>
#include <cmath>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "platform/host/h_sonarecho.h"
#include "process_fixture.h"

namespace process_test {
namespace {

class ProcessPing : public ProcessFixture {
 protected:
  // Gain-corrected data reach the pipeline unchanged: no two-of-two filter or
  // averaging, and a suppression level that adds nothing.
  void Exact() {
    StartDirect();
    Change(KEY_YSNF, 0);
    Set(KEY_SSCL, 6);
  }
  struct WRITE {
    U32 u32Ms;
    float fMetres;
  };
  // IDEP writes notified since the last call, with the clock at the time.
  std::vector<WRITE> Writes() {
    std::vector<WRITE> v;
    while (auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_Receive(M_CBUG))) {
      if (p->FourCharId == KEY_IDEP) v.push_back({g_u32Clock.load(), p->dbValue.fVal});
      H_MEMORY_vDumpMail(&p->Header.msghdr);
    }
    return v;
  }
  // n pings of the 200 kHz beam 100 ms apart with the bottom at a sample.
  void Bottom(U32 u32Sample, int n, std::vector<WRITE>* pWrites) {
    for (int i = 0; i < n; ++i) {
      SYNTH s;
      s.u32BottomSample = u32Sample;
      s.u32Samples = u32Sample + 300;
      s.u32TimeMs = g_u32Clock;
      Process(s);
      for (const WRITE& w : Writes()) pWrites->push_back(w);
      g_u32Clock += 100;
    }
  }
};

TEST_F(ProcessPing, DepthFollowsTheBottomAndIsPublishedAtMostEvery251Ms) {
  Exact();
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_IDEP, M_CBUG, TRUE, FALSE, TRUE));
  const float fTwoSamples = MetresOfSample(2);
  std::vector<WRITE> v;
  const U32 u32At10 = SampleOfMetres(10.0f);
  const U32 u32At12 = SampleOfMetres(12.0f);
  const U32 u32At8 = SampleOfMetres(8.0f);
  Bottom(u32At10, 12, &v);
  ASSERT_FALSE(v.empty());
  EXPECT_NEAR(v.back().fMetres, MetresOfSample(u32At10), fTwoSamples);
  EXPECT_NEAR(GetF(KEY_IDE2), MetresOfSample(u32At10), fTwoSamples) << "the beam's own depth key";
  // Down to 12 m at about 1 m/s, then up to 8 m.
  for (U32 k = u32At10; k < u32At12; k += 5) Bottom(k, 1, &v);
  Bottom(u32At12, 12, &v);
  EXPECT_NEAR(v.back().fMetres, MetresOfSample(u32At12), fTwoSamples);
  for (U32 k = u32At12; k > u32At8; k -= 5) Bottom(k, 1, &v);
  Bottom(u32At8, 12, &v);
  EXPECT_NEAR(v.back().fMetres, MetresOfSample(u32At8), fTwoSamples);
  EXPECT_NEAR(GetF(KEY_IDEP), MetresOfSample(u32At8), fTwoSamples);

  // One write at most every 251 ms: with a ping every 100 ms, every third.
  for (size_t i = 1; i < v.size(); ++i) EXPECT_GE(v[i].u32Ms - v[i - 1].u32Ms, 251u) << i;
  const U32 u32Pings = 12 * 3 + (u32At12 - u32At10 + 4) / 5 + (u32At12 - u32At8 + 4) / 5;
  EXPECT_EQ(v.size(), (u32Pings + 2) / 3);
}

TEST_F(ProcessPing, NoBottomPublishesNothing) {
  Exact();
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_IDEP, M_CBUG, TRUE, FALSE, TRUE));
  std::vector<WRITE> v;
  Bottom(0, 5, &v);
  EXPECT_TRUE(v.empty());
  EXPECT_FLOAT_EQ(GetF(KEY_IDE2), 0.0f) << "the beam's key says it found nothing";
}

TEST_F(ProcessPing, PingRateOfThe200kHzBeam) {
  Exact();
  struct STEP {
    BEAM beam;
    U32 u32GapMs;
    U32 u32Cspt;  // 0: not written yet
  } const aSteps[] = {
      {BEAM_200, 0, 0},                                                 // nothing to measure from
      {BEAM_200, 100, 100}, {BEAM_LF, 30, 100},   {BEAM_200, 70, 100},  // the low-frequency ping does not count
      {BEAM_200, 100, 100}, {BEAM_200, 160, 160},                       // beyond 1.5 x the average: starts again
      {BEAM_200, 120, 159},                                             // (63 x 160 + 120) / 64
      {BEAM_200, 50, 50},                                               // below half the average: starts again
  };
  for (const STEP& s : aSteps) {
    g_u32Clock += s.u32GapMs;
    SYNTH p;
    p.beam = s.beam;
    p.u32Frequency = s.beam == BEAM_200 ? 200000 : 83000;
    p.u32TimeMs = g_u32Clock;
    Process(p);
    EXPECT_EQ(Get(KEY_CSPT, 0), s.u32Cspt) << "after a gap of " << s.u32GapMs;
  }
}

TEST_F(ProcessPing, NoiseCutoffFollowsTheNoiseOfEachBeam) {
  StartDirect();
  struct CASE {
    const char* pcWhat;
    U32 u32Strength;  // YSNF
    U32 u32Lowest;    // SSZC
    U8 u8Noise, u8Peak;
    U8 u8Transducer;
    std::vector<U32> cutoffs;  // of successive pings
  } const aCases[] = {
      {"target 20, gain 0.6", 25, 0, 10, 30, 1, {12, 16, 18}},
      {"noisy spread, gain 0.15, steps of 20 at most", 25, 0, 10, 60, 1, {3, 6, 9}},
      {"strongest filter, gain 0.9", 125, 0, 10, 20, 1, {18, 33, 34}},
      {"never below SSZC", 25, 30, 10, 30, 1, {30, 30, 30}},
      {"filter off: SSZC", 0, 7, 10, 30, 1, {7, 7}},
      {"transducer 11 uses YSNU (75)", 0, 0, 10, 30, 11, {12, 24, 33}},
  };
  for (const CASE& c : aCases) {
    T_N_PROCESS_vInitFilterState();
    Set(KEY_YSNF, c.u32Strength);
    Set(KEY_SSZC, c.u32Lowest);
    for (size_t i = 0; i < c.cutoffs.size(); ++i) {
      PING_DESCRIPTOR* p = Take();
      SYNTH s;
      s.u8Noise = c.u8Noise;
      s.u8PeakNoise = c.u8Peak;
      s.u8Transducer = c.u8Transducer;
      Fill(p, s);
      EXPECT_EQ(vFilterSonarData(p), c.cutoffs[i]) << c.pcWhat << ", ping " << i;
      ASSERT_EQ(L_QUEUE_Put(Q_PING, &p), lsSUCCESS);
    }
  }
  // A falling noise lowers the cut-off slowly (gain 0.04).
  T_N_PROCESS_vInitFilterState();
  Set(KEY_YSNF, 25);
  Set(KEY_SSZC, 0);
  PING_DESCRIPTOR* p = Take();
  SYNTH s;
  s.u8Noise = 100;
  s.u8PeakNoise = 120;
  Fill(p, s);
  for (int i = 0; i < 10; ++i) (void)vFilterSonarData(p);
  p->u8NoiseLevel = 10;
  p->u8PeakNoiseLevel = 20;
  const U32 u32High = vFilterSonarData(p);
  EXPECT_GT(u32High, 90u);
  EXPECT_GE(vFilterSonarData(p), u32High - 5);
  ASSERT_EQ(L_QUEUE_Put(Q_PING, &p), lsSUCCESS);
}

TEST_F(ProcessPing, TwoOfTwoFilterHoldsANewEchoUntilItRepeats) {
  StartDirect();
  Set(KEY_SSCL, 6);
  std::vector<U8> col(1200);
  SYNTH s;
  s.fish.push_back({600, 150, 2});
  Process(s);
  ASSERT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col[600], 0) << "a first echo is held back";
  Process(s);
  ASSERT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col[600], 150) << "the repeated echo passes";
}

TEST_F(ProcessPing, DepthOffsetShiftsTheThreeBuffers) {
  struct CASE {
    float fOffset;
    U32 u32Count;
    S32 s32Shift;
    U32 u32NewCount;
  } const aCases[] = {
      {0.03f, 1000, 0, 1000},      {0.031f, 1000, 2, 1002},   {-0.03f, 1000, 0, 1000},  {-0.031f, 1000, -2, 998},
      {1.0f, 1000, 53, 1053},      {0.031f, 54999, 2, 55000}, {-50.0f, 1000, -2629, 0}, {1200.0f, 1000, 55000, 55000},
      {-1200.0f, 1000, -55000, 0}, {0.0f, 1000, 0, 1000},
  };
  std::vector<U8> second(MAX_SAMPLES_PER_PING);
  for (const CASE& c : aCases) {
    PING_DESCRIPTOR* p = Take();
    SYNTH s;
    s.u32Samples = c.u32Count;
    Fill(p, s);
    std::vector<U8> raw(MAX_SAMPLES_PER_PING), tvg(MAX_SAMPLES_PER_PING);
    for (U32 i = 0; i < MAX_SAMPLES_PER_PING; ++i) {
      raw[i] = p->pu8RawSonarData[i] = static_cast<U8>(i % 251 + 1);
      tvg[i] = p->pu8TvgdData[i] = static_cast<U8>(i * 7 % 251 + 1);
      second[i] = static_cast<U8>(i * 3 % 251 + 1);
    }
    const std::vector<U8> secondBefore = second;
    EXPECT_EQ(T_N_PROCESS_s32ApplyDepthOffset(p, second.data(), c.fOffset), c.s32Shift) << c.fOffset;
    EXPECT_EQ(p->u32NumberOfSamples, c.u32NewCount) << c.fOffset;
    EXPECT_FLOAT_EQ(p->fDepthOffsetFeet, c.fOffset > 0 ? c.fOffset * 3.2808333f : 0.0f);
    const U32 n = static_cast<U32>(std::abs(c.s32Shift));
    const std::pair<const U8*, const std::vector<U8>*> aBuffers[] = {
        {p->pu8RawSonarData, &raw}, {p->pu8TvgdData, &tvg}, {second.data(), &secondBefore}};
    for (const auto& [pu8, before] : aBuffers) {
      if (c.s32Shift > 0) {
        for (U32 i = 0; i < std::min(n, MAX_SAMPLES_PER_PING); ++i) ASSERT_EQ(pu8[i], 0) << c.fOffset << " at " << i;
        for (U32 i = n; i < c.u32NewCount; ++i) ASSERT_EQ(pu8[i], (*before)[i - n]) << c.fOffset << " at " << i;
      } else if (c.s32Shift < 0) {
        for (U32 i = 0; i < c.u32NewCount; ++i) ASSERT_EQ(pu8[i], (*before)[i + n]) << c.fOffset << " at " << i;
        for (U32 i = c.u32NewCount; i < c.u32Count; ++i) ASSERT_EQ(pu8[i], 0) << c.fOffset << " at " << i;
      } else {
        for (U32 i = 0; i < c.u32Count; ++i) ASSERT_EQ(pu8[i], (*before)[i]) << c.fOffset << " at " << i;
      }
    }
    ASSERT_EQ(L_QUEUE_Put(Q_PING, &p), lsSUCCESS);
  }
}

TEST_F(ProcessPing, FishInTheGapAboveTheBottomIsFoundAtItsPeakWithItsSize) {
  Exact();
  Change(KEY_YSFS, 10);
  const U32 u32Bottom = SampleOfMetres(10.0f);
  FISH_TARGET_LIST fish{};
  std::vector<U8> col(u32Bottom + 300);
  struct CASE {
    float fOffset;
    U32 u32Peak;
    U8 u8Size;
  } const aCases[] = {{0.0f, 300, 2}, {0.031f, 302, 2}};
  for (const CASE& c : aCases) {
    ChangeF(KEY_YDPO, c.fOffset);
    SYNTH s;
    s.u32BottomSample = u32Bottom;
    s.u32Samples = u32Bottom + 300;
    s.fish = {{300, 100, 2}, {400, 60, 2}};  // large (above 88) and small (not above 72)
    Process(s);
    ASSERT_EQ(Collect(BEAM_200, &col, &fish), ACCUMULATOR_HAD_NEW_DATA);
    ASSERT_EQ(fish.u8NumberOfTargets, 2) << c.fOffset;
    EXPECT_EQ(fish.target[0].u32DepthInSamples, c.u32Peak) << c.fOffset;
    EXPECT_EQ(fish.target[0].u8Size, c.u8Size);
    EXPECT_EQ(fish.target[0].u8Peak, 100);
    EXPECT_EQ(fish.target[1].u8Size, 0);
  }
  // A peak noise at the 200 kHz cut-off (SSN2) finds no fish.
  ChangeF(KEY_YDPO, 0.0f);
  Change(KEY_SSN2, 6);
  SYNTH s;
  s.u32BottomSample = u32Bottom;
  s.u32Samples = u32Bottom + 300;
  s.fish = {{300, 100, 2}};
  Process(s);
  ASSERT_EQ(Collect(BEAM_200, &col, &fish), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(fish.u8NumberOfTargets, 0);
}

// Pings of the echo model's water as the simulator's recording holds them
// (its default water, a flat bottom at 12 m, three fish), processed with the
// unit's transducer and each noise filter setting, the default Low among
// them: once the filter's average has settled every column holds the three
// fish at their depths.
TEST_F(ProcessPing, FishOfTheEchoModelAreFoundWithEveryNoiseFilter) {
  H_SONARECHO_SCENE scene;
  scene.fBottomMetres = 12.0f;
  scene.u32Fish = 3;
  const float afFish[3] = {4.0f, 6.0f, 8.0f};
  for (U32 k = 0; k < 3; ++k) scene.aFish[k] = {afFish[k], 200};
  const U32 n = H_SONARECHO_u32DepthToSample(20.0f, 1463);
  for (U32 u32Filter : {0u, 25u, 50u, 75u, 100u, 125u}) {
    SCOPED_TRACE(u32Filter);
    ResetAll();
    StartDirect();
    Change(KEY_YSNF, u32Filter);
    U32 u32Seed = 1;
    std::vector<U8> col(n);
    for (int k = 0; k < 12; ++k) {
      PING_DESCRIPTOR* p = Take();
      SYNTH s;
      s.u8Transducer = 15;
      s.u8Cycles = 8;
      s.u32Samples = n;
      s.u32TimeMs = g_u32Clock;
      s.u8Noise = s.u8PeakNoise = 0;  // as the simulator's pings carry
      Fill(p, s);
      H_SONARECHO_vRawEcho(scene, H_SONARECHO_sBottom(scene, 0, H_SONARECHO_SIDE::Down), {200000, 8, TRUE},
                           p->pu8RawSonarData, n, &u32Seed);
      T_N_PROCESS_vProcessPing(p);
      g_u32Clock += 100;
      FISH_TARGET_LIST fish{};
      ASSERT_EQ(Collect(BEAM_200, &col, &fish), ACCUMULATOR_HAD_NEW_DATA);
      if (k < 4) continue;  // the average builds up
      std::vector<float> found;
      for (U32 i = 0; i < fish.u8NumberOfTargets; ++i) found.push_back(MetresOfSample(fish.target[i].u32DepthInSamples));
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found.size(), 3u) << "ping " << k;
      for (U32 i = 0; i < 3; ++i) EXPECT_NEAR(found[i], afFish[i], 0.05f) << "ping " << k;
    }
  }
}

TEST_F(ProcessPing, SimulatedFishFollowTheOffsetAndEnterOnlyWithinBounds) {
  StartDirect();
  FISH_TARGET_LIST fish{};
  auto Simulated = [&](float fOffset, const FISH_TARGET_LIST& list) {
    ChangeF(KEY_YDPO, fOffset);
    PING_DESCRIPTOR* p = Take();
    SYNTH s;
    Fill(p, s);
    p->bSimulated = TRUE;
    p->fDepthMetres = 10.0f;
    p->SimulatedFishList = list;
    T_N_PROCESS_vProcessPing(p);
    EXPECT_EQ(Collect(BEAM_200, nullptr, &fish), ACCUMULATOR_HAD_NEW_DATA);
  };
  FISH_TARGET_LIST l{};
  l.u8NumberOfTargets = 2;
  l.bSimulatedFishList = TRUE;
  l.target[0] = {500, 1, 120, BEAM_200, FALSE, TRUE, {}, reinterpret_cast<FISH_TARGET*>(0x10)};
  l.target[1] = {1, 0, 80, BEAM_200, FALSE, TRUE, {}, nullptr};
  Simulated(0.031f, l);
  ASSERT_EQ(fish.u8NumberOfTargets, 2);
  EXPECT_EQ(fish.target[0].u32DepthInSamples, 502u);
  EXPECT_EQ(fish.target[0].pPreviousInstance, nullptr) << "a link from outside is never kept";
  EXPECT_TRUE(fish.bSimulatedFishList);
  Simulated(-0.031f, l);
  ASSERT_EQ(fish.u8NumberOfTargets, 1) << "a fish moved above the transducer is gone";
  EXPECT_EQ(fish.target[0].u32DepthInSamples, 498u);
  EXPECT_FLOAT_EQ(GetF(KEY_IDE2), 10.0f - 0.031f) << "a simulated ping's depth plus the offset";

  // Out of bounds: too many targets, a size or a beam without an icon.
  FISH_TARGET_LIST bad = l;
  bad.u8NumberOfTargets = 7;
  FISH_TARGET_LIST badSize = l;
  badSize.target[1].u8Size = 3;
  FISH_TARGET_LIST badBeam = l;
  badBeam.target[0].beam = 4;
  for (const FISH_TARGET_LIST& b : {bad, badSize, badBeam}) {
    Simulated(0.0f, b);
    EXPECT_EQ(fish.u8NumberOfTargets, 0);
  }
  EXPECT_EQ(g_sProcess.u32RejectedFishLists.load(), 3u);
}

TEST_F(ProcessPing, PingsReturnedWithoutProcessing) {
  StartDirect();
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_IDEP, M_CBUG, TRUE, FALSE, TRUE));
  // No transmit: back to the pool, no depth, no data, but a column.
  SYNTH s;
  s.u32BottomSample = 500;
  s.u8Cycles = 0;
  Process(s);
  EXPECT_EQ(Get(KEY_IDE2, 12345), 12345u);
  EXPECT_EQ(Collect(BEAM_200, nullptr), ACCUMULATOR_HAD_NO_DATA);
  EXPECT_EQ(Columns(BEAM_200), 1u);

  // Input that cannot be indexed or divided by: returned and counted.
  const auto Bad = [](PING_DESCRIPTOR* p, int nCase) {
    switch (nCase) {
      case 0:
        p->Beam = BEAM_COMPOSITE_DOWN;
        break;
      case 1:
        p->Beam = BEAM_NONE;
        break;
      case 2:
        p->u32SamplePeriodMicroSeconds = 0;
        break;
      default:
        p->u32NumberOfSamples = MAX_SAMPLES_PER_PING + 1;
        break;
    }
  };
  for (int nCase = 0; nCase < 4; ++nCase) {
    PING_DESCRIPTOR* p = Take();
    SYNTH ok;
    ok.u32BottomSample = 500;
    Fill(p, ok);
    Bad(p, nCase);
    const S32 s32Free = FreeDescriptors();
    T_N_PROCESS_vProcessPing(p);
    EXPECT_EQ(FreeDescriptors(), s32Free + 1) << nCase;
  }
  EXPECT_EQ(g_sProcess.u32RejectedPings.load(), 4u);
  auto* pBlank = static_cast<MSG_BLANK_SCROLL_PING*>(H_MEMORY_pvMalloc(sizeof(MSG_BLANK_SCROLL_PING)));
  pBlank->header.Cmd = CMD_ID_BLANK_SCROLL_PING;
  pBlank->Beam = BEAM_COMPOSITE_DOWN;
  ASSERT_EQ(L_MBOX_Send(M_PROCESS, pBlank, 3, 0), lsSUCCESS);
  Handle();
  EXPECT_EQ(g_sProcess.u32RejectedBlankPings.load(), 1u);
  EXPECT_EQ(Get(KEY_IDE2, 12345), 12345u);
  EXPECT_EQ(Columns(BEAM_200) + Columns(BEAM_COMPOSITE_DOWN), 1u);

  // The sonar switched off: IDEP goes, a local ping is returned as it is,
  // another unit's ping is processed.
  SetF(KEY_IDEP, 5.0f);
  Change(KEY_ISEN, FALSE);
  EXPECT_EQ(GetF(KEY_IDEP, -7.0f), -7.0f);
  SYNTH local;
  local.u32BottomSample = 500;
  Process(local);
  EXPECT_EQ(Get(KEY_IDE2, 12345), 12345u);
  EXPECT_EQ(Columns(BEAM_200), 1u);
  SYNTH remote = local;
  remote.bIsLocal = FALSE;
  Change(KEY_ENPM, 1u << SONAR_SOURCE_2D);
  Process(remote);
  EXPECT_NE(Get(KEY_IDE2, 12345), 12345u);
  EXPECT_EQ(Collect(BEAM_200, nullptr), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(Columns(BEAM_200), 2u) << "the selected network source scrolls";
}

}  // namespace
}  // namespace process_test
