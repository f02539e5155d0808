// Fish identification: the scan of one gain-corrected ping against its sizing
// row (acceptance limits, sizes, shapes that are no fish, the search window
// and its bound), the merge of ping lists, the history's links across
// columns with their criteria, the fish alarm semaphores and the drawings.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "generated/g_semaphores.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "sonar/s_fishid.h"
#include "sonar_test_util.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/u_fonts.h"

namespace {

constexpr U32 SAMPLES = 2000;
constexpr U32 BOTTOM = 1500;
constexpr float BOTTOM_METRES = static_cast<float>(BOTTOM * 26.0 * 1463.0 * 5e-7);

class FishScan : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    g_u32SpeedOfSoundInWater = 1463;
    S_FISHID_vSetReverseScroll(FALSE);
    for (SEMA s : {SEMA_FISH_ALARM_LARGE, SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL}) {
      while (L_SEMA_WaitTicks(s, 0) == lsSUCCESS) {
      }
    }
  }
  void TearDown() override {
    S_FISHID_vSetReverseScroll(FALSE);
    H_DATABASE_vInit();
  }
};

// A 200 kHz ping of 10 cycles (pulse 50 us: echoes of 3 to 25 samples pass)
// with a bottom at sample 1500 and the echoes given, over silence.
struct ECHO {
  U32 u32Start;
  std::vector<U8> values;
};
std::unique_ptr<TEST_PING> Ping(const std::vector<ECHO>& echoes, BEAM beam = BEAM_200, U32 u32Frequency = 200000) {
  auto t = std::make_unique<TEST_PING>(SAMPLES, 26, u32Frequency, beam);
  t->ping.u8Transducer = 1;
  t->ping.fDepthMetres = BOTTOM_METRES;
  for (U32 i = BOTTOM; i < SAMPLES; ++i) t->tvg[i] = 180;
  for (const ECHO& e : echoes) {
    for (size_t k = 0; k < e.values.size(); ++k) t->tvg[e.u32Start + k] = e.values[k];
  }
  return t;
}

// A symmetric fish of 2h + 1 samples peaking at the sample given.
ECHO Fish(U32 u32Peak, U8 u8Peak, U32 h = 2) {
  ECHO e{u32Peak - h, {}};
  for (U32 k = 0; k <= 2 * h; ++k) {
    const U32 d = k < h ? h - k : k - h;
    e.values.push_back(static_cast<U8>(u8Peak - d * (u8Peak / (h + 1))));
  }
  return e;
}

FISH_TARGET_LIST Scan(const TEST_PING& t, U8 u8Sensitivity = 10, WATER_TYPE eWater = WATER_FRESH) {
  FISH_TARGET_LIST l{};
  l.u8NumberOfTargets = 99;
  S_FISHID_vScanForFish(&l, &t.ping, eWater, u8Sensitivity);
  return l;
}

TEST_F(FishScan, PeakLimitsAndSizesOfTheSizingRow) {
  // Sensitivity 10 of the 200 kHz fresh table: small 56, medium 72, large 88,
  // max peak 175. Accepted above 3/4 x 56 = 42 and below 5/4 x 175 = 218.
  struct CASE {
    U8 u8Peak;
    bool bFound;
    U8 u8Size;
  } const aCases[] = {
      {42, false, 0}, {43, true, 0},  {72, true, 0},   {73, true, 1},   {88, true, 1},
      {89, true, 2},  {217, true, 2}, {218, false, 0}, {250, false, 0},
  };
  for (const CASE& c : aCases) {
    const auto t = Ping({Fish(700, c.u8Peak)});
    const FISH_TARGET_LIST l = Scan(*t);
    ASSERT_EQ(l.u8NumberOfTargets, c.bFound ? 1 : 0) << "peak " << int(c.u8Peak);
    if (!c.bFound) continue;
    const FISH_TARGET& f = l.target[0];
    EXPECT_EQ(f.u32DepthInSamples, 700u) << "found at its peak";
    EXPECT_EQ(f.u8Peak, c.u8Peak);
    EXPECT_EQ(f.u8Size, c.u8Size) << "peak " << int(c.u8Peak);
    EXPECT_EQ(f.beam, BEAM_200);
    EXPECT_TRUE(f.bPisceonThisFish);
    EXPECT_FALSE(f.bIgnoreThisFish);
    EXPECT_EQ(f.pPreviousInstance, nullptr);
    EXPECT_EQ(f.criteria.u8MinPeakAmplitude, 56);
    EXPECT_EQ(f.criteria.u8MaxPeakAmplitude, 175);
    EXPECT_EQ(f.criteria.u32MinElongationUs, 100u) << "1.5 x 50 + 26 - 1";
    EXPECT_EQ(f.criteria.u32MaxElongationUs, 520u) << "10 x 50 up to a multiple of 26";
    EXPECT_EQ(f.criteria.u32ElongationUs, 5u * 26u);
  }
}

TEST_F(FishScan, ShapesThatAreNoFish) {
  struct CASE {
    const char* pcWhat;
    ECHO echo;
    U32 u32Found;
  } const aCases[] = {
      {"symmetric", Fish(700, 120), 1},
      {"peak first", {700, {120, 120, 120, 120}}, 0},
      {"peak last", {700, {60, 60, 60, 60, 120}}, 0},
      {"too long: 27 samples", Fish(700, 120, 13), 0},
      {"longest: 25 samples", Fish(700, 120, 12), 1},
      {"too short: 1 sample of 26 us", {700, {120}}, 0},
      {"too weak", Fish(700, 40), 0},
      {"too strong", Fish(700, 230), 0},
      {"a gentle rise is no echo", {700, {4, 8, 12, 16, 12, 8, 4}}, 0},
  };
  for (const CASE& c : aCases) {
    const auto t = Ping({c.echo});
    EXPECT_EQ(Scan(*t).u8NumberOfTargets, c.u32Found) << c.pcWhat;
  }
  // With a pulse of one cycle (5 us) a one-sample echo is long enough.
  auto t = Ping({{700, {120}}});
  t->ping.u8TransmitCycles = 1;
  const FISH_TARGET_LIST l = Scan(*t);
  ASSERT_EQ(l.u8NumberOfTargets, 1);
  EXPECT_EQ(l.target[0].u32DepthInSamples, 700u);
}

TEST_F(FishScan, SearchWindowLiesBetweenTheSurfaceGapAndTheBottomGap) {
  // The search starts at the first gap of eight zero samples: a fish inside
  // the ring-down is not searched for, one below it is.
  {
    auto t = Ping({Fish(30, 120), Fish(100, 120)});
    for (U32 i = 0; i < 60; ++i) {
      if (t->tvg[i] == 0 && i % 7 != 0) t->tvg[i] = 30;
    }
    const FISH_TARGET_LIST l = Scan(*t);
    ASSERT_EQ(l.u8NumberOfTargets, 1);
    EXPECT_EQ(l.target[0].u32DepthInSamples, 100u);
  }
  // The search ends at the last gap of eight zero samples above the bottom:
  // a fish just above it is found, one that touches the bottom echo is not.
  {
    const auto t = Ping({Fish(1480, 120), Fish(900, 100)});
    const FISH_TARGET_LIST l = Scan(*t);
    ASSERT_EQ(l.u8NumberOfTargets, 2);
    EXPECT_EQ(l.target[0].u32DepthInSamples, 1480u);
    EXPECT_EQ(l.target[1].u32DepthInSamples, 900u);
  }
  {
    auto t = Ping({Fish(900, 100), {1493, {30, 60, 90}}});  // within 8 samples of the bottom
    const FISH_TARGET_LIST l = Scan(*t);
    ASSERT_EQ(l.u8NumberOfTargets, 1);
    EXPECT_EQ(l.target[0].u32DepthInSamples, 900u);
  }
  // No depth: nothing is searched.
  {
    auto t = Ping({Fish(900, 100)});
    t->ping.fDepthMetres = 0.0f;
    EXPECT_EQ(Scan(*t).u8NumberOfTargets, 0);
  }
}

TEST_F(FishScan, SearchStopsAtThePingsOwnSamples) {
  // A depth beyond the ping's samples: the fish-shaped bytes past the last
  // sample are not the ping's and are never read as a fish.
  auto t = Ping({Fish(300, 100), Fish(2500, 120)});
  t->ping.u32NumberOfSamples = 1000;
  for (U32 i = BOTTOM; i < SAMPLES; ++i) t->tvg[i] = 0;
  t->ping.fDepthMetres = 100.0f;
  const FISH_TARGET_LIST l = Scan(*t);
  ASSERT_EQ(l.u8NumberOfTargets, 1);
  EXPECT_EQ(l.target[0].u32DepthInSamples, 300u);
}

TEST_F(FishScan, StrongestSixOfTheLastTwelve) {
  std::vector<ECHO> echoes;
  for (U32 k = 0; k < 14; ++k) echoes.push_back(Fish(100 + 90 * k, static_cast<U8>(60 + 5 * k)));
  const auto t = Ping(echoes);
  const FISH_TARGET_LIST l = Scan(*t);
  ASSERT_EQ(l.u8NumberOfTargets, 6);
  EXPECT_FALSE(l.bSimulatedFishList);
  // The two shallowest (oldest) fell off the potential list; of the rest the
  // six strongest, strongest first.
  for (U32 k = 0; k < 6; ++k) EXPECT_EQ(l.target[k].u32DepthInSamples, 100 + 90 * (13 - k)) << k;
}

TEST_F(FishScan, SizingTablesByBeamFrequencyTransducerAndWater) {
  struct CASE {
    BEAM beam;
    U32 u32Hz;
    U8 u8Transducer;
    WATER_TYPE eWater;
    const FISH_SIZING_TABLE* pTable;
  } const aCases[] = {
      {BEAM_LF, 50000, 1, WATER_FRESH, &FishThresholdTable50kHzFresh},
      {BEAM_LF, 50000, 11, WATER_SALT_SHALLOW, &FishThresholdTable50kHzSalt},
      {BEAM_LF, 83000, 11, WATER_FRESH, &FishThresholdTable83kHzFreshQVII},
      {BEAM_LF, 83000, 11, WATER_SALT_DEEP, &FishThresholdTable83kHzSaltQVII},
      {BEAM_LF, 83000, 1, WATER_FRESH, &FishThresholdTable83kHzFresh},
      {BEAM_LF, 83000, 1, WATER_SALT_DEEP, &FishThresholdTable83kHzSalt},
      {BEAM_200, 200000, 11, WATER_FRESH, &FishThresholdTable200kHzFreshQVII},
      {BEAM_200, 200000, 11, WATER_SALT_DEEP, &FishThresholdTable200kHzSaltQVII},
      {BEAM_200, 200000, 1, WATER_FRESH, &FishThresholdTable200kHzFresh},
      {BEAM_200, 200000, 1, WATER_SALT_SHALLOW, &FishThresholdTable200kHzSalt},
      {BEAM_IMAGING_LEFT, 455000, 3, WATER_FRESH, &FishThresholdTableSplaybeam455kHzFresh},
      {BEAM_IMAGING_RIGHT, 455000, 3, WATER_SALT_DEEP, &FishThresholdTableSplaybeam455kHzSalt},
      {BEAM_IMAGING_RIGHT, 455000, 15, WATER_FRESH, &FishThresholdTableQuadBeam455kHzFresh},
      {BEAM_IMAGING_LEFT, 455000, 2, WATER_SALT_DEEP, &FishThresholdTableQuadBeam455kHzSalt},
      {BEAM_COMPOSITE_DOWN, 200000, 1, WATER_FRESH, nullptr},
  };
  for (const CASE& c : aCases) {
    TEST_PING t(100, 26, c.u32Hz, c.beam);
    t.ping.u8Transducer = c.u8Transducer;
    EXPECT_EQ(S_FISHID_pGetSizingTable(&t.ping, c.eWater), c.pTable) << int(c.beam) << " " << c.u32Hz;
  }
  EXPECT_EQ(FishThresholdTable200kHzSaltQVII.Table[9].u8Small, 41);
  EXPECT_EQ(FishThresholdTable83kHzFreshQVII.Table[0].u8Medium, 79);
}

TEST_F(FishScan, DeepSaltWaterLowFrequencySearchStopsShort) {
  // Beyond 30 m the low-frequency beam in salt water searches 80 % of the
  // depth (at least 30 m).
  const U32 u32Depth = 40000;  // samples at 26 us: about 760 m
  auto t = std::make_unique<TEST_PING>(u32Depth + 100, 26, 83000, BEAM_LF);
  t->ping.u8Transducer = 1;
  t->ping.fDepthMetres = static_cast<float>(u32Depth * 26.0 * 1463.0 * 5e-7);
  for (const ECHO& e : {Fish(10000, 150), Fish(35000, 150)}) {
    for (size_t k = 0; k < e.values.size(); ++k) t->tvg[e.u32Start + k] = e.values[k];
  }
  t->ping.u8TransmitCycles = 4;
  EXPECT_EQ(Scan(*t, 10, WATER_FRESH).u8NumberOfTargets, 2);
  const FISH_TARGET_LIST l = Scan(*t, 10, WATER_SALT_DEEP);
  ASSERT_EQ(l.u8NumberOfTargets, 1);
  EXPECT_EQ(l.target[0].u32DepthInSamples, 10000u);
}

// ---- merge ----

FISH_TARGET Target(U32 u32Depth, U8 u8Size, BEAM beam = BEAM_200, BOOLEAN bIgnore = FALSE) {
  FISH_TARGET t{};
  t.u32DepthInSamples = u32Depth;
  t.u8Size = u8Size;
  t.u8Peak = 100;
  t.beam = beam;
  t.bIgnoreThisFish = bIgnore;
  t.criteria = {56, 175, FALSE, 100, 520, 130};
  return t;
}

FISH_TARGET_LIST List(std::initializer_list<FISH_TARGET> targets, BOOLEAN bSimulated = FALSE) {
  FISH_TARGET_LIST l{};
  for (const FISH_TARGET& t : targets) l.target[l.u8NumberOfTargets++] = t;
  l.bSimulatedFishList = bSimulated;
  return l;
}

TEST_F(FishScan, MergeJoinsTheSameFishWithinHalfAFoot) {
  // Half a foot of two-way time at 1,463 m/s is 8 samples of 26 us.
  FISH_TARGET_LIST acc = List({Target(100, 0, BEAM_LF), Target(300, 2)});
  const FISH_TARGET_LIST ping1 = List({Target(107, 1, BEAM_200), Target(208, 0), Target(308, 0)});
  S_FISHID_vMergeFishTargetLists(&acc, &ping1);
  ASSERT_EQ(acc.u8NumberOfTargets, 4);
  EXPECT_EQ(acc.target[0].u32DepthInSamples, 100u) << "the existing target stays where it was";
  EXPECT_EQ(acc.target[0].u8Size, 1) << "with the larger size";
  EXPECT_EQ(acc.target[0].beam, BEAM_200) << "and the larger beam";
  EXPECT_EQ(acc.target[2].u32DepthInSamples, 208u);
  EXPECT_EQ(acc.target[3].u32DepthInSamples, 308u) << "8 samples away is another fish";
  EXPECT_FALSE(acc.bSimulatedFishList);

  // Ignored targets are appended without matching; a full list takes no
  // more; a simulated list marks the accumulated one.
  const FISH_TARGET_LIST ping2 = List({Target(100, 0, BEAM_200, TRUE), Target(500, 0), Target(600, 0)}, TRUE);
  S_FISHID_vMergeFishTargetLists(&acc, &ping2);
  ASSERT_EQ(acc.u8NumberOfTargets, 6);
  EXPECT_TRUE(acc.target[4].bIgnoreThisFish);
  EXPECT_EQ(acc.target[5].u32DepthInSamples, 500u);
  EXPECT_TRUE(acc.bSimulatedFishList);

  FISH_TARGET_LIST copy{};
  S_FISHID_vCopyFishTargetList(&copy, &acc);
  EXPECT_EQ(copy.u8NumberOfTargets, 6);
  EXPECT_TRUE(copy.bSimulatedFishList);
  EXPECT_EQ(copy.target[5].u32DepthInSamples, 500u);
}

// ---- history ----

class FishHistory : public FishScan {
 protected:
  void SetUp() override {
    FishScan::SetUp();
    S_FISHID_vInitialiseHistory(m_p.get());
  }
  void Add(FISH_TARGET_LIST l) { S_FISHID_vAddFishTargetListToHistory(m_p.get(), &l); }
  const FISH_TARGET_LIST& Column(U32 u32Back = 0) const {
    const U32 u32Index = (m_p->u16IndexToMostRecentTargets + FISH_HISTORY_COLUMNS - u32Back) % FISH_HISTORY_COLUMNS;
    return m_p->Items[u32Index];
  }
  // The alarm semaphores signalled since the last call.
  static std::set<SEMA> Alarms() {
    std::set<SEMA> s;
    for (SEMA x : {SEMA_FISH_ALARM_LARGE, SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL}) {
      while (L_SEMA_WaitTicks(x, 0) == lsSUCCESS) s.insert(x);
    }
    return s;
  }
  std::unique_ptr<FISH_TARGET_HISTORY> m_p = std::make_unique<FISH_TARGET_HISTORY>();
};

TEST_F(FishHistory, OneFishOverConsecutiveColumnsIsOneFishAtItsNewestInstance) {
  Add(List({Target(100, 0)}));
  S_FISHID_vCheckAlarm(m_p.get(), FISH_SIZE_ALARM_SML);
  EXPECT_EQ(Alarms(), std::set<SEMA>{SEMA_FISH_ALARM_SMALL});
  Add(List({Target(104, 2)}));
  S_FISHID_vCheckAlarm(m_p.get(), FISH_SIZE_ALARM_SML);
  EXPECT_TRUE(Alarms().empty()) << "seen before: no second alarm";
  Add(List({Target(102, 1)}));
  S_FISHID_vCheckAlarm(m_p.get(), FISH_SIZE_ALARM_SML);
  EXPECT_TRUE(Alarms().empty());
  EXPECT_TRUE(Column(2).target[0].bIgnoreThisFish);
  EXPECT_TRUE(Column(1).target[0].bIgnoreThisFish);
  const FISH_TARGET& t = Column(0).target[0];
  EXPECT_FALSE(t.bIgnoreThisFish) << "drawn at its newest instance";
  EXPECT_EQ(t.u8Size, 2) << "with the largest size seen";
  EXPECT_EQ(t.pPreviousInstance, &Column(1).target[0]);
  EXPECT_EQ(m_p->u16IndexToMostRecentTargets, 3);
}

TEST_F(FishHistory, LookBackToleranceGrowsWithTheColumnsBetween) {
  // Step n tolerates min(n x 8, 24) samples: 15 apart links across one empty
  // column (16) but not next door (8).
  Add(List({Target(100, 0)}));
  Add(List({Target(115, 0)}));
  EXPECT_EQ(Column(0).target[0].pPreviousInstance, nullptr);
  S_FISHID_vInitialiseHistory(m_p.get());
  Add(List({Target(100, 0)}));
  S_FISHID_vAddEmptyFishTargetListToHistory(m_p.get());
  Add(List({Target(115, 0)}));
  EXPECT_EQ(Column(0).target[0].pPreviousInstance, &Column(2).target[0]);
  // More than 16 samples deeper than the earlier instance: the newer one is
  // dropped and the earlier one keeps the larger size.
  S_FISHID_vInitialiseHistory(m_p.get());
  Add(List({Target(100, 0)}));
  S_FISHID_vAddEmptyFishTargetListToHistory(m_p.get());
  S_FISHID_vAddEmptyFishTargetListToHistory(m_p.get());
  Add(List({Target(120, 2, BEAM_LF)}));
  EXPECT_TRUE(Column(0).target[0].bIgnoreThisFish);
  EXPECT_FALSE(Column(3).target[0].bIgnoreThisFish);
  EXPECT_EQ(Column(3).target[0].u8Size, 2);
  // Beyond twelve columns nothing links, whatever the depth.
  S_FISHID_vInitialiseHistory(m_p.get());
  Add(List({Target(100, 0)}));
  for (int i = 0; i < 12; ++i) S_FISHID_vAddEmptyFishTargetListToHistory(m_p.get());
  Add(List({Target(100, 0)}));
  EXPECT_EQ(Column(0).target[0].pPreviousInstance, nullptr);
  EXPECT_FALSE(Column(0).target[0].bIgnoreThisFish);
  // An earlier beam-1 instance makes the new target a beam-1 target.
  S_FISHID_vInitialiseHistory(m_p.get());
  Add(List({Target(100, 0, BEAM_200)}));
  Add(List({Target(101, 0, BEAM_LF)}));
  EXPECT_EQ(Column(0).target[0].beam, BEAM_200);
}

TEST_F(FishHistory, CriteriaRemoveALoneTargetThatFailsThem) {
  FISH_TARGET weak = Target(200, 0);
  weak.u8Peak = 56;  // not above its minimum
  FISH_TARGET longEcho = Target(300, 0);
  longEcho.criteria.u32ElongationUs = 546;  // beyond MaxE
  Add(List({weak, longEcho, Target(400, 0)}));
  const FISH_TARGET_LIST& c = Column(0);
  for (U32 k = 0; k < 2; ++k) {
    EXPECT_TRUE(c.target[k].bIgnoreThisFish) << k;
    EXPECT_TRUE(c.target[k].criteria.bRemovedFish) << k;
    EXPECT_EQ(c.target[k].pPreviousInstance, &c.target[k]) << "its own previous instance";
  }
  EXPECT_FALSE(c.target[2].bIgnoreThisFish);
  // A removed target is no earlier instance of anything.
  Add(List({Target(201, 0)}));
  EXPECT_EQ(Column(0).target[0].pPreviousInstance, nullptr);
  S_FISHID_vCheckAlarm(m_p.get(), FISH_SIZE_ALARM_SML);
  EXPECT_EQ(Alarms(), std::set<SEMA>{SEMA_FISH_ALARM_SMALL});
}

TEST_F(FishHistory, SimulatedListsAreStoredAsTheyCome) {
  Add(List({Target(100, 0)}));
  FISH_TARGET weak = Target(101, 0);
  weak.u8Peak = 0;
  Add(List({weak}, TRUE));
  EXPECT_EQ(Column(0).target[0].pPreviousInstance, nullptr);
  EXPECT_FALSE(Column(0).target[0].bIgnoreThisFish);
  EXPECT_FALSE(Column(1).target[0].bIgnoreThisFish);
  EXPECT_TRUE(Column(0).bSimulatedFishList);
}

TEST_F(FishHistory, EmptyAndDuplicateColumnsAndReverseScroll) {
  Add(List({Target(100, 1)}));
  S_FISHID_vDuplicateFishTargetListInHistory(m_p.get());
  ASSERT_EQ(Column(0).u8NumberOfTargets, 1);
  EXPECT_FALSE(Column(0).target[0].bIgnoreThisFish);
  EXPECT_EQ(Column(0).target[0].pPreviousInstance, &Column(1).target[0]);
  EXPECT_TRUE(Column(1).target[0].bIgnoreThisFish);
  S_FISHID_vAddEmptyFishTargetListToHistory(m_p.get());
  EXPECT_EQ(Column(0).u8NumberOfTargets, 0);
  EXPECT_EQ(m_p->u16IndexToMostRecentTargets, 3);

  // In reverse scroll the history fills toward lower indices, wrapping at 0,
  // and looks back toward higher ones.
  S_FISHID_vInitialiseHistory(m_p.get());
  S_FISHID_vSetReverseScroll(TRUE);
  Add(List({Target(100, 0)}));
  EXPECT_EQ(m_p->u16IndexToMostRecentTargets, FISH_HISTORY_COLUMNS - 1);
  Add(List({Target(101, 0)}));
  EXPECT_EQ(m_p->u16IndexToMostRecentTargets, FISH_HISTORY_COLUMNS - 2);
  EXPECT_EQ(m_p->Items[FISH_HISTORY_COLUMNS - 2].target[0].pPreviousInstance,
            &m_p->Items[FISH_HISTORY_COLUMNS - 1].target[0]);
}

TEST_F(FishHistory, AlarmSignalsTheLargestNewFishTheSettingAllows) {
  struct CASE {
    std::vector<U8> sizes;
    FISH_SIZE_ALARM eAlarm;
    std::set<SEMA> expected;
  } const aCases[] = {
      {{0, 1, 2}, FISH_SIZE_ALARM_SML, {SEMA_FISH_ALARM_LARGE}},
      {{0, 1, 2}, FISH_SIZE_ALARM_OFF, {}},
      {{0, 1}, FISH_SIZE_ALARM_SML, {SEMA_FISH_ALARM_MEDIUM}},
      {{0, 1}, FISH_SIZE_ALARM_ML, {SEMA_FISH_ALARM_MEDIUM}},
      {{0, 1}, FISH_SIZE_ALARM_L, {}},
      {{0}, FISH_SIZE_ALARM_SML, {SEMA_FISH_ALARM_SMALL}},
      {{0}, FISH_SIZE_ALARM_ML, {}},
      {{2}, FISH_SIZE_ALARM_L, {SEMA_FISH_ALARM_LARGE}},
      {{}, FISH_SIZE_ALARM_SML, {}},
  };
  for (const CASE& c : aCases) {
    S_FISHID_vInitialiseHistory(m_p.get());
    FISH_TARGET_LIST l{};
    for (U8 s : c.sizes) {
      l.target[l.u8NumberOfTargets] = Target(100 + 100 * l.u8NumberOfTargets, s);
      ++l.u8NumberOfTargets;
    }
    Add(l);
    S_FISHID_vCheckAlarm(m_p.get(), c.eAlarm);
    EXPECT_EQ(Alarms(), c.expected) << c.sizes.size() << " sizes, alarm " << c.eAlarm;
  }
}

// ---- drawing ----

class FishDrawing : public FishHistory {
 protected:
  static constexpr COLOR BACKGROUND = 0x0841;
  void SetUp() override {
    FishHistory::SetUp();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    m_pBmp = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
    ASSERT_NE(m_pBmp, nullptr);
    G_BMP_vSet(m_pBmp, BACKGROUND);
  }
  void TearDown() override {
    G_BUFFERS_vFreeBitmap(m_pBmp);
    FishHistory::TearDown();
  }
  U16 At(S32 x, S32 y) const {
    const auto* pu16 = reinterpret_cast<const U16*>(m_pBmp->pBuffer);
    return pu16[static_cast<size_t>(m_pBmp->pixels_high_full_screen - 1 - y) * m_pBmp->__u32PixelWidthOfBuffer + x];
  }
  // Columns and rows that were drawn on.
  std::set<S32> DrawnColumns() const {
    std::set<S32> s;
    for (S32 x = 0; x < 800; ++x)
      for (S32 y = 0; y < 480; ++y)
        if (At(x, y) != BACKGROUND) s.insert(x);
    return s;
  }
  std::set<S32> DrawnRows(S32 x0, S32 x1) const {
    std::set<S32> s;
    for (S32 x = x0; x <= x1; ++x)
      for (S32 y = 0; y < 480; ++y)
        if (At(x, y) != BACKGROUND) s.insert(y);
    return s;
  }
  BITMAP* m_pBmp = nullptr;
};

TEST_F(FishDrawing, StandardHistoryDrawsEachFishOnceAtItsNewestInstance) {
  // Samples 90 to 120 over rows 0 to 479: a fish moving by 3 samples a
  // column moves by 48 rows, so every instance would show apart.
  FISH_TARGET f = Target(100, 2);
  f.bPisceonThisFish = FALSE;
  for (U32 d : {100u, 103u, 106u}) {
    f.u32DepthInSamples = d;
    Add(List({f}));
  }
  S_FISHID_vDrawStandardFishHistory(m_pBmp, m_p.get(), 0, 700, 0, 479, 90, 120, U_METRES, 0xFFFF, FALSE);
  const std::set<S32> cols = DrawnColumns();
  ASSERT_FALSE(cols.empty());
  EXPECT_GE(*cols.begin(), 700 - 8);
  EXPECT_LE(*cols.rbegin(), 700 + 8) << "one icon, on the newest column";
  // y = 479 + 1 - (106 - 90) x 480 / 30 = 224; the icon's centre at 225.
  const std::set<S32> rows = DrawnRows(690, 710);
  EXPECT_GE(*rows.begin(), 225 - 8);
  EXPECT_LE(*rows.rbegin(), 225 + 8);
}

TEST_F(FishDrawing, StandardHistoryLabelsAndLimits) {
  // The label box (colour 128 at the label alpha) above the icon; a fish
  // outside the depth span is not drawn; the clip keeps to the window.
  const COLOR colorSaved = gCOLOR_pcolColorTable[128];
  gCOLOR_pcolColorTable[128] = 0xF800;
  FISH_TARGET f = Target(100, 2);
  f.bPisceonThisFish = TRUE;
  Add(List({f, Target(150, 1)}));
  S_FISHID_vDrawStandardFishHistory(m_pBmp, m_p.get(), 100, 400, 100, 399, 90, 120, U_METRES, 0xFFFF, FALSE);
  const std::set<S32> cols = DrawnColumns();
  ASSERT_FALSE(cols.empty());
  EXPECT_GE(*cols.begin(), 380);
  EXPECT_LE(*cols.rbegin(), 400) << "clipped to the window's columns";
  const std::set<S32> rows = DrawnRows(380, 400);
  // y = 399 + 1 - 10 x 300 / 30 = 300; icon to about 308, label box from
  // y + 16 + 1 to y + 32.
  EXPECT_GE(*rows.rbegin(), 300 + 16 + 8) << "a label above the icon";
  EXPECT_LE(*rows.rbegin(), 300 + 16 + 16);
  // Reverse scroll starts from the column before the newest.
  G_BMP_vSet(m_pBmp, BACKGROUND);
  S_FISHID_vSetReverseScroll(TRUE);
  S_FISHID_vDrawStandardFishHistory(m_pBmp, m_p.get(), 100, 400, 100, 399, 90, 120, U_METRES, 0xFFFF, FALSE);
  EXPECT_TRUE(DrawnColumns().empty());
  gCOLOR_pcolColorTable[128] = colorSaved;
}

TEST_F(FishDrawing, BottomLockedAndVerticalHistories) {
  auto pStore = std::make_unique<FULL_SCREEN_TSU>();
  *pStore = FULL_SCREEN_TSU{};
  pStore->u32NextFreeColumn = 1;
  pStore->aTsuStore[0].u32SmoothedDepthInSamples = 500;
  FISH_TARGET f = Target(480, 2);
  f.bPisceonThisFish = FALSE;
  Add(List({f}));  // history column 1, store column 0: 20 samples above the bottom
  // 40 samples above the bottom to 10 below over 300 rows from the top:
  // y = 480 - 300 x (480 + 40 - 500) / 50 = 360.
  S_FISHID_vDrawBottomLockFishHistory(m_pBmp, m_p.get(), pStore.get(), 0, 599, 300, 40, 10, U_METRES, 0xFFFF);
  std::set<S32> cols = DrawnColumns();
  ASSERT_FALSE(cols.empty());
  EXPECT_GE(*cols.begin(), 599 - 8);
  std::set<S32> rows = DrawnRows(580, 599);
  EXPECT_GE(*rows.begin(), 360 - 8);
  EXPECT_LE(*rows.rbegin(), 360 + 8);

  // Vertical: the newest column on the young row, the distance across the
  // width from the young side: 480 of 960 samples is half way.
  G_BMP_vSet(m_pBmp, BACKGROUND);
  const POINT old = {700, 100};
  const POINT young = {100, 400};
  S_FISHID_vDrawVerticalFishHistory(m_p.get(), m_pBmp, &old, &young, 960, U_METRES, FALSE);
  cols = DrawnColumns();
  ASSERT_FALSE(cols.empty());
  EXPECT_GE(*cols.begin(), 400 - 16);
  EXPECT_LE(*cols.rbegin(), 400 + 16);
  rows = DrawnRows(0, 799);
  EXPECT_GE(*rows.begin(), 400 - 8);
}

}  // namespace
