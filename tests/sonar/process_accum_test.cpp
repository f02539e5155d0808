// Beam accumulators: peak hold between collections and the Nowscan strip,
// the display hand-off's results and forced redraws, the column store, copy
// mode, smoothed depths, emptying, noise flags and the Nowscan semaphore;
// the display and zoom columns of hand-offs at one range against the plain
// resampler.
#include <random>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "process_fixture.h"
#include "sonar/s_fresamp.h"
#include "sonar_view/s_tsu.h"

namespace process_test {
namespace {

class Accumulators : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    StartDirect();
    Change(KEY_YSNF, 0);
    Set(KEY_SSCL, 6);
  }
  // The Nowscan strip sample for sample.
  static std::vector<U8> Nowscan(BEAM b, U32 n) {
    std::vector<U8> v(n);
    T_N_PROCESS_vGetNowscanDataForDisplay(b, v.data(), 0, n, n);
    return v;
  }
};

TEST_F(Accumulators, TwoPingsPeakHoldWhileNowscanShowsTheSecond) {
  SYNTH a;
  a.u32Samples = 1200;
  a.fish = {{300, 100, 2}, {600, 60, 2}};
  SYNTH b;
  b.u32Samples = 1000;
  b.fish = {{300, 60, 2}, {700, 120, 2}};
  b.u32TimeMs = a.u32TimeMs + 100;
  Process(a);
  Process(b);
  std::vector<U8> col(1200);
  ASSERT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NEW_DATA);
  const std::vector<U8> ca = Corrected(a);
  const std::vector<U8> cb = Corrected(b);
  for (U32 i = 0; i < 1200; ++i) {
    const U8 u8Expected = i < 1000 ? std::max(ca[i], cb[i]) : ca[i];
    ASSERT_EQ(col[i], u8Expected) << "sample " << i;
  }
  const std::vector<U8> now = Nowscan(BEAM_200, 1000);
  for (U32 i = 0; i < 1000; ++i) ASSERT_EQ(now[i], cb[i]) << "sample " << i;
  // The next collection starts a fresh column.
  Process(a);
  ASSERT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NEW_DATA);
  for (U32 i = 0; i < 1200; ++i) ASSERT_EQ(col[i], ca[i]) << "sample " << i;
}

TEST_F(Accumulators, HandOffWithoutANewPing) {
  std::vector<U8> col(1200, 77);
  BOOLEAN bNoise = TRUE;
  EXPECT_EQ(Collect(BEAM_200, &col, nullptr, FALSE, &bNoise), ACCUMULATOR_HAD_NO_DATA);
  EXPECT_EQ(Collect(BEAM_200, &col, nullptr, TRUE, &bNoise), ACCUMULATOR_HAD_NEW_DATA) << "a forced redraw of nothing";
  EXPECT_EQ(col[0], 0);
  EXPECT_FALSE(bNoise);
  SYNTH a;
  a.fish = {{300, 100, 2}};
  Process(a);
  ASSERT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NEW_DATA);
  std::fill(col.begin(), col.end(), 77);
  EXPECT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NO_NEW_DATA);
  EXPECT_EQ(col[300], 77) << "the display is left as it was";
  EXPECT_EQ(Collect(BEAM_200, &col, nullptr, TRUE), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col[300], 100) << "redrawn from the column collected last";
  EXPECT_EQ(Collect(BEAM_LF, &col), ACCUMULATOR_HAD_NO_DATA) << "another beam";
  EXPECT_EQ(Collect(BEAM_COMPOSITE_DOWN, &col), ACCUMULATOR_HAD_NO_DATA);
}

TEST_F(Accumulators, HandOffFillsTheColumnStore) {
  std::vector<U8> slot(TSU_COLUMN_BYTES);
  TSU_STORE_COLUMN store{};
  store.au8Data = slot.data();
  store.u32TSUDataLength = TSU_COLUMN_BYTES;
  SetF(KEY_IHDG, 123.5f);
  const U32 u32Bottom = SampleOfMetres(100.0f);  // 5,258 samples: a factor of 3
  SYNTH a;
  a.u32BottomSample = u32Bottom;
  a.u32Samples = u32Bottom + 300;
  a.u32TimeMs = 5000;
  SYNTH b = a;
  b.u32TimeMs = 5300;
  PING_DESCRIPTOR* p = Take();
  Fill(p, a);
  p->u32PingIndex = 42;
  p->Location = {TRUE, 1000, -2000};
  T_N_PROCESS_vProcessPing(p);
  Process(b);
  std::vector<U8> display(400);
  BOOLEAN bNoise = TRUE;
  COLUMN_REQUEST r;
  r.Beam = BEAM_200;
  r.pTsuStore = &store;
  r.sDisplay = {display.data(), 0, u32Bottom + 300, 400};
  r.pbNoiseTooHigh = &bNoise;
  ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(r),
            ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(store.u8SampleFactor, 3);
  EXPECT_EQ(store.u32SamplesInStore, (u32Bottom + 300) / 3);
  EXPECT_EQ(store.u32TimeStamp, 5000u) << "the first ping's";
  EXPECT_EQ(store.u32PingIndex, 42u);
  EXPECT_FALSE(store.Location.bPositionValid) << "the latest ping's position";
  EXPECT_NEAR(store.fDepthMetres, MetresOfSample(u32Bottom), MetresOfSample(2));
  EXPECT_EQ(store.u32SmoothedDepthInSamples, SampleOfMetres(store.fDepthMetres));
  EXPECT_EQ(store.HeadingSource, HEADING_SOURCE_GPS);
  EXPECT_FLOAT_EQ(store.fHeadingTrueDegrees, 123.5f);
  EXPECT_FALSE(bNoise);
  // The whole column squeezed into 400 rows: the bottom sits at 400 x
  // 5,258 / 5,558 = 378, give or take the squeeze.
  for (U32 i = 0; i < 370; ++i) EXPECT_EQ(display[i], 0) << i;
  EXPECT_EQ(display[380], 150);
  // The compass heading wins.
  SetF(KEY_IHDC, 10.0f);
  Process(a);
  r.sDisplay = {};
  r.pbNoiseTooHigh = nullptr;
  ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(r),
            ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(store.HeadingSource, HEADING_SOURCE_COMPASS);
  EXPECT_FLOAT_EQ(store.fHeadingTrueDegrees, 10.0f);
}

// Hand-offs at one range squeeze through the beam's plans from the second
// on: the display column (from the store) and the zoom column (from the
// collected samples) are still the plain resampler's bytes, fish and all.
TEST_F(Accumulators, HandOffColumnsAsThePlainResamplerGives) {
  std::vector<U8> slot(TSU_COLUMN_BYTES);
  TSU_STORE_COLUMN store{};
  store.au8Data = slot.data();
  store.u32TSUDataLength = TSU_COLUMN_BYTES;
  constexpr U32 SAMPLES = 2100, ROWS = 480, ZOOM_FROM = 500, ZOOM_COUNT = 1550, ZOOM_ROWS = 300;
  std::mt19937 rng(5);
  for (U32 k = 0; k < 4; ++k) {
    SYNTH a;
    a.u32Samples = SAMPLES;
    a.u32BottomSample = 1900;
    a.u32TimeMs += 300 * k;
    for (U32 f = 0; f < 60; ++f) {
      a.fish.push_back({20 + static_cast<U32>(rng() % 1800), static_cast<U8>(40 + rng() % 200),
                        static_cast<U32>(rng() % 3)});
    }
    Process(a);
    std::vector<U8> display(ROWS), zoom(ZOOM_ROWS);
    COLUMN_REQUEST r;
    r.Beam = BEAM_200;
    r.pTsuStore = &store;
    r.sDisplay = {display.data(), 0, SAMPLES, ROWS};
    r.sZoom = {zoom.data(), ZOOM_FROM, ZOOM_COUNT, ZOOM_ROWS};
    ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(r),
              ACCUMULATOR_HAD_NEW_DATA);
    ASSERT_EQ(store.u8SampleFactor, 2);
    std::vector<U8> want(ROWS);
    S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::PLAIN, store.au8Data, SAMPLES / 2, store.u32SamplesInStore,
                                    want.data(), ROWS);
    EXPECT_EQ(display, want) << "hand-off " << k;
    // The collected samples one to one, through the Plumbscope column of a
    // forced redraw (which leaves the zoom's plan alone).
    std::vector<U8> collected(SAMPLES);
    COLUMN_REQUEST rCollect;
    rCollect.Beam = BEAM_200;
    rCollect.sPlumbscope = {collected.data(), 0, SAMPLES, SAMPLES};
    rCollect.bForceResample = TRUE;
    ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(rCollect),
              ACCUMULATOR_HAD_NEW_DATA);
    want.resize(ZOOM_ROWS);
    S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH::PLAIN, collected.data() + ZOOM_FROM, ZOOM_COUNT,
                                    SAMPLES - ZOOM_FROM, want.data(), ZOOM_ROWS);
    EXPECT_EQ(zoom, want) << "hand-off " << k;
  }
}

TEST_F(Accumulators, SideLookingBeamsAreCopiedNotHeld) {
  Change(KEY_YST1, 0);
  Set(KEY_YST3, 5);
  SYNTH a;
  a.beam = BEAM_IMAGING_LEFT;
  a.u8Transducer = 5;
  a.u32Frequency = 455000;
  a.fish = {{300, 100, 2}};
  SYNTH b = a;
  b.fish = {{500, 100, 2}};
  b.u32TimeMs = a.u32TimeMs + 100;
  Process(a);
  Process(b);
  std::vector<U8> col(1200);
  FISH_TARGET_LIST fish{};
  ASSERT_EQ(Collect(BEAM_IMAGING_LEFT, &col, &fish), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col[300], 0) << "only the latest ping";
  EXPECT_EQ(col[500], 100);
  EXPECT_EQ(fish.u8NumberOfTargets, 0) << "side beams find no fish";
  EXPECT_EQ(Columns(BEAM_IMAGING_LEFT), 2u);
}

TEST_F(Accumulators, SmoothedDepthFollowsAnEighthAtATime) {
  const U32 u32At10 = SampleOfMetres(10.0f);
  const U32 u32At12 = SampleOfMetres(12.0f);
  SYNTH a;
  a.u32BottomSample = u32At10;
  a.u32Samples = u32At12 + 300;
  Process(a);
  EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM_200), u32At10);
  // A simulated ping takes its depth at once; a measured one an eighth.
  PING_DESCRIPTOR* p = Take();
  Fill(p, a);
  p->bSimulated = TRUE;
  p->fDepthMetres = 12.0f;
  p->u32TimeStampMilliSeconds += 100;
  T_N_PROCESS_vProcessPing(p);
  EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM_200), u32At12);
  g_u32Clock += 300;
  SYNTH b = a;
  b.u32TimeMs += 1000;
  Process(b);
  EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM_200), (u32At10 + 7 * u32At12) / 8);

  // Emptying keeps the fill index and the Nowscan strip.
  T_N_PROCESS_vClearAllAccumulators();
  EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM_200), 0u);
  std::vector<U8> col(100);
  EXPECT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NO_DATA);
  EXPECT_EQ(Nowscan(BEAM_200, u32At10 + 10)[u32At10 + 8], 150);
}

TEST_F(Accumulators, NoiseTooHighFlagWithHysteresis) {
  // Beam 0's threshold is 145: set from 170, cleared at 145 or below.
  U32 t = 100000;
  auto Update = [&](U32 u32Advance, U8 u8Measure) {
    t += u32Advance;
    g_u32Clock = t;
    T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM_LF, u8Measure);
    return T_N_PROCESS_bNoiseTooHigh(BEAM_LF) != FALSE;
  };
  EXPECT_FALSE(Update(0, 160));
  EXPECT_FALSE(Update(10, 169));
  EXPECT_TRUE(Update(10, 170));
  // Decay: k = 500 / 250 = 2, so 2/3 a step: 113, below the threshold.
  EXPECT_FALSE(Update(250, 0));
  EXPECT_TRUE(Update(0, 200));
  // 50 ms steps: k = 10, 10/11 a step: 181, 164, 149, 135.
  EXPECT_TRUE(Update(50, 0));
  EXPECT_TRUE(Update(50, 0));
  EXPECT_TRUE(Update(50, 0));
  EXPECT_FALSE(Update(50, 0));
  EXPECT_FALSE(T_N_PROCESS_bNoiseTooHigh(BEAM_200));

  // A set flag marks the column of the beam's pings.
  EXPECT_TRUE(Update(0, 250));
  SYNTH a;
  a.beam = BEAM_LF;
  a.u32Frequency = 83000;
  Process(a);
  BOOLEAN bNoise = FALSE;
  EXPECT_EQ(Collect(BEAM_LF, nullptr, nullptr, FALSE, &bNoise), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_TRUE(bNoise);
}

TEST_F(Accumulators, NowscanSemaphoreForTheChosenBeam) {
  SYNTH a;
  Process(a);
  EXPECT_NE(L_SEMA_WaitTicks(SEMA_NOWSCAN, 0), lsSUCCESS) << "CSRB 255: no beam";
  Set(KEY_CSRB, BEAM_200);
  Process(a);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_NOWSCAN, 0), lsSUCCESS);
  a.beam = BEAM_LF;
  a.u32Frequency = 83000;
  Process(a);
  EXPECT_NE(L_SEMA_WaitTicks(SEMA_NOWSCAN, 0), lsSUCCESS);
}

TEST_F(Accumulators, BlankPingEmptiesTheBeamAndScrolls) {
  SYNTH a;
  a.fish = {{300, 100, 2}};
  Process(a);
  auto* pBlank = static_cast<MSG_BLANK_SCROLL_PING*>(H_MEMORY_pvMalloc(sizeof(MSG_BLANK_SCROLL_PING)));
  pBlank->header.Cmd = CMD_ID_BLANK_SCROLL_PING;
  pBlank->Beam = BEAM_200;
  ASSERT_EQ(L_MBOX_Send(M_PROCESS, pBlank, 3, 0), lsSUCCESS);
  Handle();
  std::vector<U8> col(1200);
  EXPECT_EQ(Collect(BEAM_200, &col), ACCUMULATOR_HAD_NO_DATA);
  EXPECT_EQ(Columns(BEAM_200), 2u) << "the ping's column and the blank one";
}

}  // namespace
}  // namespace process_test
