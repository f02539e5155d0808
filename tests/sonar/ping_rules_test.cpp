// The ping task's rules as tables: depth to ping and to listen, receiver
// bandwidth, whether the unit transmits, the automatic lower range, the sonar
// views' switch (ISEN), and the beams present in a replayed recording (CSBP).
#include <cmath>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "ping_fixture.h"

namespace ping_test {
namespace {

constexpr float NONE = -1.0f;  // a setting left unset
constexpr float FULL_RANGE = 200.0f;

class PingRules : public PingFixture {};

// ---- depth to ping and to listen ----

struct DEPTH_CASE {
  const char* pcName;
  float fIdep;  // NONE: no depth
  float fCsld;  // NONE: unset
  float fSsmd;  // metres
  UNIT_TYPE eUnits;
  BEAM beam;
  LAYER_ID eView;
  BOOLEAN bDeepWater;
  float fPing;
  float fListen;
};

class DepthToPing : public PingFixture, public ::testing::WithParamInterface<DEPTH_CASE> {};

TEST_P(DepthToPing, Table) {
  const DEPTH_CASE& c = GetParam();
  if (c.fIdep != NONE) SetF(KEY_IDEP, c.fIdep);
  if (c.fCsld != NONE) SetF(KEY_CSLD, c.fCsld);
  g_sPing.db_MaximumDepthToPing = c.fSsmd;
  g_sPing.unitsDepth = c.eUnits;
  U_PING_vSetBeamSelected(c.beam);
  U_PING_vSetCurrentView(c.eView);
  U_PING_vSetDeepWaterMode(c.bDeepWater);
  float fListen = 0.0f;
  const float fPing = fLocalFindDepthToPing(&fListen);
  EXPECT_NEAR(fPing, c.fPing, 1e-3);
  EXPECT_NEAR(fListen, c.fListen, 1e-3);
  EXPECT_FLOAT_EQ(U_PING_fGetCurrentDepth(), c.fIdep == NONE ? 0.0f : c.fIdep);
}

// The first call uses the first ping depth factor, 1.294.
constexpr LAYER_ID V = SONAR_VIEW_PRIORITY;
constexpr LAYER_ID DUAL = SONAR_DUAL_BEAM_VIEW_PRIORITY;
INSTANTIATE_TEST_SUITE_P(
    Cases, DepthToPing,
    ::testing::Values(
        DEPTH_CASE{"Bottom20mHighBeam", 20, NONE, 0, U_FEET, BEAM_200, V, FALSE, 25.0f, 20 * 2.294f},
        DEPTH_CASE{"Bottom20mBothBeams", 20, NONE, 0, U_FEET, BEAM_COMPOSITE_DOWN, V, FALSE, 25.0f, 20 * 2.844f},
        DEPTH_CASE{"Bottom20mLowBeam", 20, NONE, 0, U_FEET, BEAM_LF, V, FALSE, 25.0f, 20 * 2.844f},
        DEPTH_CASE{"Bottom20mDualBeamView", 20, NONE, 0, U_FEET, BEAM_200, DUAL, FALSE, 25.0f, 20 * 2.844f},
        DEPTH_CASE{"Bottom100m", 100, NONE, 0, U_FEET, BEAM_200, V, FALSE, 125.0f, 129.4f},
        DEPTH_CASE{"ShallowBottomRaisedTo10m", 3, NONE, 0, U_FEET, BEAM_200, V, FALSE, 12.5f, 22.94f},
        DEPTH_CASE{"LowerRangeRaisesTheDepth", 20, 40, 0, U_FEET, BEAM_200, V, FALSE, 50.0f, 91.76f},
        DEPTH_CASE{"NoBottomSearchesFrom60m", NONE, NONE, 0, U_FEET, BEAM_200, V, FALSE, 75.0f, 60 * 1.294f},
        DEPTH_CASE{"ZeroDepthIsNoBottom", 0.01f, NONE, 0, U_FEET, BEAM_200, V, FALSE, 75.0f, 60 * 1.294f},
        DEPTH_CASE{"SsmdLimits", 100, NONE, 30, U_FEET, BEAM_200, V, FALSE, 30.0f, 30.0f},
        DEPTH_CASE{"SsmdUnderAMetreIsAutomatic", 180, NONE, 0.8f, U_METRES, BEAM_200, V, FALSE, FULL_RANGE,
                   FULL_RANGE},
        DEPTH_CASE{"SsmdUnderTwoFeetIsAutomatic", 100, NONE, 0.5f, U_FEET, BEAM_200, V, FALSE, 125.0f, 129.4f},
        DEPTH_CASE{"SsmdUnderAFathomIsAutomatic", 100, NONE, 1.5f, U_FATHOMS, BEAM_200, V, FALSE, 125.0f, 129.4f},
        DEPTH_CASE{"NeverBelowSevenFeet", 20, NONE, 1.2f, U_METRES, BEAM_200, V, FALSE, 2.1336f, 2.1336f},
        DEPTH_CASE{"DeepWaterListensAtFullRange", 20, NONE, 30, U_FEET, BEAM_200, V, TRUE, FULL_RANGE, FULL_RANGE}),
    [](const ::testing::TestParamInfo<DEPTH_CASE>& info) { return std::string(info.param.pcName); });

// Without a bottom the search goes 5 m deeper each ping from the larger of
// 60 m and the displayed range, and starts over once a bottom is found.
TEST_F(PingRules, NoBottomSearchesDeeperEachPing) {
  SetF(KEY_CSLD, 20.0f);
  const float afFactor[3] = {1.294f, 1.345f, 1.385f};
  for (int i = 0; i < 3; ++i) {
    const float fD = 60.0f + 5.0f * static_cast<float>(i);
    float fListen = 0.0f;
    EXPECT_NEAR(fLocalFindDepthToPing(&fListen), std::min(1.25f * fD, FULL_RANGE), 1e-3) << i;
    EXPECT_NEAR(fListen, fD * afFactor[i], 1e-3) << i;
  }
  SetF(KEY_IDEP, 30.0f);
  float fListen = 0.0f;
  EXPECT_NEAR(fLocalFindDepthToPing(&fListen), 37.5f, 1e-3);
  EXPECT_EQ(g_sPing.u16DepthSearchThrottle, 0);
  H_DATABASE_vDeleteEntry(KEY_IDEP);
  EXPECT_NEAR(fLocalFindDepthToPing(&fListen), 75.0f, 1e-3) << "the search starts over at 60 m";
}

// The factors repeat every 16 pings.
TEST_F(PingRules, PingDepthFactorsCycle) {
  SetF(KEY_IDEP, 100.0f);
  std::vector<float> v;
  for (int i = 0; i < 17; ++i) {
    float fListen = 0.0f;
    (void)fLocalFindDepthToPing(&fListen);
    v.push_back(fListen / 100.0f);
  }
  EXPECT_NEAR(v[0], 1.294f, 1e-5);
  EXPECT_NEAR(v[12], 1.398f, 1e-5);
  EXPECT_NEAR(v[15], 1.306f, 1e-5);
  EXPECT_FLOAT_EQ(v[16], v[0]);
}

// Four invalid depths in a row make the depth unknown; deep-water mode then
// holds the full range until the depth is known more than four times.
TEST_F(PingRules, UnknownDepthAndDeepWaterMode) {
  U_PING_vSetDepthKnownCnt(9);
  for (int i = 1; i <= 4; ++i) {
    float fListen = 0.0f;
    (void)fLocalFindDepthToPing(&fListen);
    EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), i < 4 ? 9u : 0u) << "invalid depth " << i;
  }
  U_PING_vSetDeepWaterMode(TRUE);
  SetF(KEY_IDEP, 20.0f);
  for (int i = 1; i <= 5; ++i) {
    float fListen = 0.0f;
    const float fPing = fLocalFindDepthToPing(&fListen);
    const bool bFull = i <= 4;
    // The fifth call takes the fifth factor (1.263): the four invalid depths used the first four.
    EXPECT_NEAR(fListen, bFull ? FULL_RANGE : 20 * 2.263f, 1e-3) << i;
    EXPECT_FLOAT_EQ(fPing, bFull ? FULL_RANGE : 25.0f) << i;
    EXPECT_EQ(U_PING_bGetDeepWaterMode(), bFull ? TRUE : FALSE) << i;
  }
}

// ---- receiver bandwidth ----

struct BANDWIDTH_CASE {
  const char* pcName;
  BEAM beam;
  FOURCHARID key;  // the bandwidth setting written, or 0
  U32 u32Key;
  U32 u32Csfl;
  float fCsld;
  BOOLEAN bAutoRange;
  BOOLEAN bTvgView;
  U32 u32Transducer;
  U8 u8Want;
};

class Bandwidth : public PingFixture, public ::testing::WithParamInterface<BANDWIDTH_CASE> {};

TEST_P(Bandwidth, Table) {
  const BANDWIDTH_CASE& c = GetParam();
  if (c.key != 0) Set(c.key, c.u32Key);
  Set(KEY_CSFL, c.u32Csfl);
  if (c.fCsld != NONE) SetF(KEY_CSLD, c.fCsld);
  g_sPing.bAutoDepthRange = c.bAutoRange;
  g_sPing.bSelectTvgView = c.bTvgView;
  g_sPing.db_TransducerSelect.store(c.u32Transducer);
  EXPECT_EQ(u8FetchBandwidth(c.beam), c.u8Want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bandwidth,
    ::testing::Values(BANDWIDTH_CASE{"LowSet", BEAM_LF, KEY_SSW1, 2, 83, NONE, TRUE, TRUE, 1, 2},
                      BANDWIDTH_CASE{"LowSetLowByte", BEAM_LF, KEY_SSW1, 0x301, 50, NONE, TRUE, TRUE, 1, 1},
                      BANDWIDTH_CASE{"Low83kHz", BEAM_LF, 0, 0, 83, NONE, TRUE, TRUE, 1, 1},
                      BANDWIDTH_CASE{"Low50kHzDeepManualRange", BEAM_LF, 0, 0, 50, 400, FALSE, TRUE, 1, 2},
                      BANDWIDTH_CASE{"Low50kHzDeepAutoRange", BEAM_LF, 0, 0, 50, 400, TRUE, TRUE, 1, 3},
                      BANDWIDTH_CASE{"Low50kHzShallow", BEAM_LF, 0, 0, 50, 100, FALSE, TRUE, 1, 3},
                      BANDWIDTH_CASE{"HighSet", BEAM_200, KEY_SSW2, 2, 83, NONE, TRUE, TRUE, 1, 2},
                      BANDWIDTH_CASE{"HighTvgView", BEAM_200, 0, 0, 83, NONE, TRUE, TRUE, 1, 3},
                      BANDWIDTH_CASE{"HighNoTvgView", BEAM_200, 0, 0, 83, NONE, TRUE, FALSE, 1, 1},
                      BANDWIDTH_CASE{"ImagingSet", BEAM_IMAGING_LEFT, KEY_SSW3, 1, 83, NONE, TRUE, TRUE, 5, 1},
                      BANDWIDTH_CASE{"ImagingSideScan", BEAM_IMAGING_LEFT, 0, 0, 83, NONE, TRUE, TRUE, 5, 2},
                      BANDWIDTH_CASE{"ImagingRotating", BEAM_IMAGING_RIGHT, 0, 0, 83, NONE, TRUE, TRUE, 16, 2},
                      BANDWIDTH_CASE{"ImagingOther", BEAM_IMAGING_RIGHT, 0, 0, 83, NONE, TRUE, TRUE, 2, 3},
                      BANDWIDTH_CASE{"Blend", BEAM_COMPOSITE_DOWN, KEY_SSW1, 1, 83, NONE, TRUE, TRUE, 1, 3},
                      BANDWIDTH_CASE{"NoBeam", BEAM_NONE, 0, 0, 83, NONE, TRUE, TRUE, 1, 3}),
    [](const ::testing::TestParamInfo<BANDWIDTH_CASE>& info) { return std::string(info.param.pcName); });

// ---- should the unit transmit ----

struct SHOULD_PING_CASE {
  const char* pcName;
  S32 s32State;
  U32 u32PlaybackMode;
  BOOLEAN bNetwork;  // SFEF
  BOOLEAN bDetected;
  BOOLEAN bWant;
};

class ShouldPing : public PingFixture, public ::testing::WithParamInterface<SHOULD_PING_CASE> {};

TEST_P(ShouldPing, Table) {
  const SHOULD_PING_CASE& c = GetParam();
  U_PING_vSetSystemState(static_cast<SYSTEM_STATE>(c.s32State));
  g_sPing.u32PlaybackMode.store(c.u32PlaybackMode);
  Set(KEY_SFEF, c.bNetwork);
  g_sStartupScreen.bTransducerConnected = c.bDetected;
  EXPECT_EQ(bShouldSystemPing(), c.bWant);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShouldPing,
    ::testing::Values(SHOULD_PING_CASE{"PlaybackForward", STATE_PLAYBACK, PLAYBACK_MODE_FORWARD, 0, 1, 0},
                      SHOULD_PING_CASE{"PlaybackReverse", STATE_PLAYBACK, PLAYBACK_MODE_REVERSE, 0, 1, 0},
                      SHOULD_PING_CASE{"PlaybackPaused", STATE_PLAYBACK, PLAYBACK_MODE_PAUSED, 0, 1, 0},
                      SHOULD_PING_CASE{"PlaybackRecord", STATE_PLAYBACK, PLAYBACK_MODE_RECORD, 0, 1, 0},
                      SHOULD_PING_CASE{"PlaybackBegin", STATE_PLAYBACK, PLAYBACK_MODE_BEGIN, 0, 1, 1},
                      SHOULD_PING_CASE{"PlaybackEnd", STATE_PLAYBACK, PLAYBACK_MODE_END, 0, 1, 1},
                      SHOULD_PING_CASE{"PlaybackEndFill", STATE_PLAYBACK, PLAYBACK_MODE_END_FILL, 0, 1, 1},
                      SHOULD_PING_CASE{"PlaybackModeZero", STATE_PLAYBACK, 0, 0, 1, 1},
                      SHOULD_PING_CASE{"PlaybackModeBeyond", STATE_PLAYBACK, 17, 0, 1, 1},
                      SHOULD_PING_CASE{"SimulationOnANetworkWithoutTransducer", STATE_SIMULATION, 13, 1, 0, 1},
                      SHOULD_PING_CASE{"StoreDemonstration", STATE_POINT_OF_SALE, 13, 1, 0, 1},
                      SHOULD_PING_CASE{"NetworkWithoutTransducer", STATE_NORMAL_RUN, 13, 1, 0, 0},
                      SHOULD_PING_CASE{"NetworkWithTransducer", STATE_NORMAL_RUN, 13, 1, 1, 1},
                      SHOULD_PING_CASE{"NoNetworkNoTransducer", STATE_NORMAL_RUN, 13, 0, 0, 1},
                      SHOULD_PING_CASE{"NoStateYet", 0, 13, 0, 1, 0},
                      SHOULD_PING_CASE{"PcConnect", STATE_PC_CONNECT, 13, 0, 1, 0},
                      SHOULD_PING_CASE{"Diagnostic", STATE_DIAGNOSTIC, 13, 0, 1, 1}),
    [](const ::testing::TestParamInfo<SHOULD_PING_CASE>& info) { return std::string(info.param.pcName); });

// ---- automatic lower range ----

TEST_F(PingRules, AutomaticLowerRangeByUnits) {
  struct ROW {
    float fMetres;
    UNIT_TYPE eUnits;
    BOOLEAN bWant;
  };
  constexpr ROW aRows[] = {
      {0.5f, U_FEET, TRUE},     {0.7f, U_FEET, FALSE},    {0.9f, U_METRES, TRUE},  {1.0f, U_METRES, FALSE},
      {1.5f, U_FATHOMS, TRUE},  {2.0f, U_FATHOMS, FALSE}, {0.1f, U_NONE, FALSE},   {0.0f, U_FEET, TRUE},
  };
  for (const ROW& r : aRows) EXPECT_EQ(T_N_PING_bAutoDepthRange(r.fMetres, r.eUnits), r.bWant) << r.fMetres;
}

// ---- the sonar views' switch ----

struct VIEW_CASE {
  const char* pcName;
  BOOLEAN bPlayback;
  BOOLEAN bNetwork;
  NETWORK_CLIENT_STATE e2D;
  NETWORK_CLIENT_STATE ePK;
  S32 s32Itxd;  // -2: unset
  BOOLEAN bSonarOn;
  BOOLEAN bWant;
};

class ViewEnable : public PingFixture, public ::testing::WithParamInterface<VIEW_CASE> {};

TEST_P(ViewEnable, Table) {
  const VIEW_CASE& c = GetParam();
  U_PING_vSetPlayback(c.bPlayback);
  Set(KEY_SFEF, c.bNetwork);
  U_PING_vSetNetworkClientState(c.e2D, SONAR_SOURCE_2D);
  U_PING_vSetNetworkClientState(c.ePK, SONAR_SOURCE_PK);
  if (c.s32Itxd != -2) Set(KEY_ITXD, static_cast<U32>(c.s32Itxd));
  Set(KEY_SSEN, c.bSonarOn);
  T_N_PING_vSetSonarViewEnable();
  EXPECT_EQ(Get(KEY_ISEN), c.bWant);
  EXPECT_EQ(g_sPing.bSonarEnabled.load(), c.bSonarOn) << "SSEN is read on the way";
}

constexpr NETWORK_CLIENT_STATE L = NETWORK_CLIENT_STATE_LOCAL, C = NETWORK_CLIENT_STATE_CONNECTED,
                               D = NETWORK_CLIENT_STATE_DISCONNECTED;
INSTANTIATE_TEST_SUITE_P(Cases, ViewEnable,
                         ::testing::Values(VIEW_CASE{"Playback", 1, 0, D, D, 0, 0, 1},
                                           VIEW_CASE{"NetworkSourceConnected", 0, 1, D, C, -2, 0, 1},
                                           VIEW_CASE{"ConnectedWithoutNetwork", 0, 0, C, D, -2, 0, 0},
                                           VIEW_CASE{"LocalTransducerOn", 0, 0, L, D, 1, 1, 1},
                                           VIEW_CASE{"LocalTransducerOff", 0, 0, L, D, 1, 0, 0},
                                           VIEW_CASE{"LocalWithoutTransducer", 0, 0, L, D, 0, 1, 0},
                                           VIEW_CASE{"TransducerUnknown", 0, 0, L, D, -1, 1, 0},
                                           VIEW_CASE{"NoLocalSource", 0, 0, D, D, 1, 1, 0}),
                         [](const ::testing::TestParamInfo<VIEW_CASE>& info) { return std::string(info.param.pcName); });

// ---- beams present in a replayed recording ----

TEST_F(PingRules, ReplayedBeamStaysTwelveReadsAfterItsLastPing) {
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_CSBP, M_CBUG, TRUE, FALSE, TRUE));
  vUpdateReadBeamPinging(BEAM_LF, TRUE, FALSE);
  EXPECT_EQ(Get(KEY_CSBP), 0u);
  DrainAndFree(M_CBUG);
  std::vector<U32> masks;
  for (int n = 1; n <= 27; ++n) {
    const bool bBeam1 = n == 1 || n == 13;
    vUpdateReadBeamPinging(bBeam1 ? BEAM_200 : BEAM_LF, FALSE, FALSE);
    masks.push_back(Get(KEY_CSBP));
  }
  for (int n = 1; n <= 25; ++n) EXPECT_TRUE(masks[n - 1] & 2u) << "read " << n;
  EXPECT_FALSE(masks[25] & 2u) << "the 13th read without beam 1";
  EXPECT_EQ(masks[25], 1u);
  // CSBP is written only on a change: 2 (read 1), 3 (read 2), 1 (read 26).
  int nWrites = 0;
  while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_CBUG))) {
    ++nWrites;
    H_MEMORY_vDumpMail(p);
  }
  EXPECT_EQ(nWrites, 3);
  H_DATABASE_vUnregisterMailbox(KEY_CSBP, M_CBUG);

  // A gap or an ended beam takes its bit away at once; beams above 3 are not kept.
  vUpdateReadBeamPinging(BEAM_LF, FALSE, TRUE);
  EXPECT_EQ(Get(KEY_CSBP), 0u);
  vUpdateReadBeamPinging(BEAM_COMPOSITE_DOWN, FALSE, FALSE);
  EXPECT_EQ(Get(KEY_CSBP), 0u);
}

}  // namespace
}  // namespace ping_test
