// Sonar recording playback over hand-made recordings: beams merged in time
// order, the speeds and directions, blank pings, records the player skips,
// seeks, the modes without pings, published settings and statistics.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_platform.h"
#include "platform/t_mmc_message.h"
#include "recording_fixture.h"
#include "runtime/h_memory.h"
#include "sonar_view/s_tsu.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "test_support.h"

using namespace recording_fixture;

namespace {

std::atomic<U32> s_u32Clock{5000};
U32 Clock() { return s_u32Clock.load(); }

using STEP = std::tuple<U32, U32, U32>;  // result, beam, time stamp (pings)

std::vector<RECORD> Beam(U32 u32Beam, U32 u32First, U32 u32Step, U32 u32Count, U32 u32Samples = 8) {
  std::vector<RECORD> v;
  for (U32 n = 0; n < u32Count; ++n) v.push_back({u32Beam, u32First + n * u32Step, u32Samples});
  return v;
}

std::vector<RECORD> Join(std::vector<RECORD> a, const std::vector<RECORD>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A record given field by field: tags and payloads, then the samples.
std::vector<U8> Raw(U32 u32Start, const std::vector<U8>& fields, U32 u32Samples) {
  std::vector<U8> v(4);
  T_MMC_vPutBigEndian32(v.data(), u32Start);
  v.insert(v.end(), fields.begin(), fields.end());
  v.push_back(0x21);
  for (U32 i = 0; i < u32Samples; ++i) v.push_back(static_cast<U8>(0xA0 + i));
  return v;
}

}  // namespace

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sDir = TEST_sTempDir();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_MMC_vResetMessage();
    s_u32Clock = 5000;
    T_MMC_vSetPlaybackClock(Clock);
    T_N_HISTORY_vResetColumnStores();
    T_N_HISTORY_vResetPlaybackPreparations();
  }
  void TearDown() override {
    EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
    T_MMC_vSetPlaybackClock(nullptr);
    T_MMC_vResetMessage();
    std::error_code ec;
    fs::remove_all(m_sDir, ec);
  }

  void Open(const std::vector<RECORD>& records) {
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, Write(m_sDir, records).c_str()));
  }
  // The calls' results until n pings were read (or n calls were made).
  std::vector<STEP> Play(PLAYBACK_MODE_TYPE eMode, size_t nCalls) {
    std::vector<STEP> v;
    for (size_t n = 0; n < nCalls; ++n) {
      const READ r = Read(m_ping, eMode);
      v.emplace_back(r.u32Result, r.u32Result == MMC_PING_NOTHING_READ ? 99 : r.u32Beam,
                     r.u32Result == MMC_PING_READ ? r.u32Time : 0);
    }
    return v;
  }

  std::string m_sDir;
  PING m_ping;
};

// Beams merge in time order (ties to the lower beam); a beam with a later
// first ping starts after its delay; each beam ends before its last record.
TEST_F(Playback, ForwardMergesBeamsAndEndsBeforeEachLastRecord) {
  Open(Join(Beam(0, 0, 100, 10), Beam(1, 500, 100, 3)));
  std::vector<STEP> steps;
  std::vector<S32> delays;
  for (int n = 0; n < 14; ++n) {
    const READ r = Read(m_ping, PLAYBACK_MODE_FORWARD);
    steps.emplace_back(r.u32Result, r.u32Beam, r.u32Result == MMC_PING_READ ? r.u32Time : 0);
    delays.push_back(r.s32Delay);
  }
  const std::vector<STEP> want = {{1, 0, 0},   {1, 0, 100}, {1, 0, 200}, {1, 0, 300}, {1, 0, 400},
                                  {1, 0, 500}, {1, 1, 500}, {1, 0, 600}, {1, 1, 600}, {1, 0, 700},
                                  {2, 1, 0},   {1, 0, 800}, {2, 0, 0}};
  EXPECT_EQ(std::vector<STEP>(steps.begin(), steps.begin() + 13), want);
  EXPECT_EQ(std::vector<S32>(delays.begin(), delays.begin() + 13),
            (std::vector<S32>{0, 100, 100, 100, 100, 100, 0, 100, 0, 100, 10, 100, 10}));
  // Past the end of every beam: the playback pauses.
  EXPECT_EQ(std::get<0>(steps[13]), MMC_PING_NOTHING_READ);
  EXPECT_EQ(delays[13], 300);
  EXPECT_EQ(test_settings::GetValid(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED));
}

// 2x plays every second and 4x every fourth ping of a beam; the others
// return at once with 5 ms. Pings without transmit cycles are never skipped.
TEST_F(Playback, FastModesPlayEverySecondOrFourthPing) {
  std::vector<RECORD> r = Beam(0, 0, 100, 13);
  for (RECORD& x : Beam(1, 50, 1000, 2)) {
    x.u8Cycles = 0;
    r.push_back(x);
  }
  Open(r);
  std::vector<STEP> got = Play(PLAYBACK_MODE_4XFORWARD, 10);
  const std::vector<STEP> want4 = {{1, 0, 0}, {1, 1, 50}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0},
                                   {1, 0, 400}, {0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {1, 0, 800}};
  EXPECT_EQ(got, want4);
  const READ r5 = Read(m_ping, PLAYBACK_MODE_2XFORWARD);  // a new mode starts its count anew
  EXPECT_EQ(r5.u32Result, MMC_PING_READ);
  EXPECT_EQ(r5.u32Time, 900u);
  EXPECT_EQ(r5.s32Delay, 50) << "half the 100 ms between the pings";
  const READ r6 = Read(m_ping, PLAYBACK_MODE_2XFORWARD);
  EXPECT_EQ(r6.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(r6.s32Delay, 5);
  EXPECT_EQ(Play(PLAYBACK_MODE_2XFORWARD, 2), (std::vector<STEP>{{2, 1, 0}, {1, 0, 1100}}));
}

// Delays follow the recording, capped at 2 s, scaled by the speed, less the
// time the call took.
TEST_F(Playback, DelaysFollowTheRecordingAndTheSpeed) {
  Open({{0, 0}, {0, 100}, {0, 5100}, {0, 5300}, {0, 5500}, {0, 5700}, {0, 5900}, {0, 6100}, {0, 6300}});
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).s32Delay, 0);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).s32Delay, 100);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).s32Delay, 2000);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD_SLOW).s32Delay, 400);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_2XFORWARD).s32Delay, 100);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_4XFORWARD).s32Delay, 50);
  // A reader whose call took 30 ms asks for 30 ms less.
  T_MMC_vSetPlaybackClock([] { return s_u32Clock.fetch_add(30); });
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).s32Delay, 170);
}

// END places every beam at its last record; reverse then starts with the
// newest ping of any beam and ends each beam in blank pings at its mean
// period (300 ms with fewer than six records).
TEST_F(Playback, EndThenReversePlaysBackToBlankPings) {
  Open(Join(Beam(0, 0, 100, 6), Beam(1, 50, 200, 3)));
  const READ rEnd = Read(m_ping, PLAYBACK_MODE_END);
  EXPECT_EQ(rEnd.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(rEnd.s32Delay, 50);
  EXPECT_EQ(test_settings::GetValid(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_END_FILL));
  EXPECT_EQ(T_MMC_eGetStatus(), BUSY_ENDFILL);
  const std::vector<STEP> got = Play(PLAYBACK_MODE_REVERSE, 10);
  EXPECT_TRUE(m_ping.d.bReversePing);
  const std::vector<STEP> want = {{1, 0, 500}, {1, 1, 450}, {1, 0, 400}, {1, 0, 300}, {1, 1, 250},
                                  {1, 0, 200}, {1, 0, 100}, {1, 1, 50},  {1, 0, 0},   {238, 0, 0}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(T_MMC_eGetStatus(), BUSY_ENDFILL_DONE) << "another mode ends the fill";
  // Blank pings at each beam's mean period, (500 - 0) / 5 for beam 0 and
  // 300 ms for beam 1 with its three records; twice as far apart slowly.
  for (PLAYBACK_MODE_TYPE e : {PLAYBACK_MODE_REVERSE, PLAYBACK_MODE_REVERSE_SLOW}) {
    const S32 s32Scale = e == PLAYBACK_MODE_REVERSE_SLOW ? 2 : 1;
    S32 s32Now = 0;
    std::vector<S32> at[2];
    for (int n = 0; n < 12; ++n) {
      const READ r = Read(m_ping, e);
      ASSERT_EQ(r.u32Result, MMC_PING_GAP);
      EXPECT_EQ(m_ping.d.u32NumberOfSamples, 0u);
      s32Now += r.s32Delay;
      at[r.u32Beam].push_back(s32Now);
    }
    for (U32 b = 0; b < 2; ++b) {
      ASSERT_GE(at[b].size(), 2u);
      for (size_t i = 1; i < at[b].size(); ++i) EXPECT_EQ(at[b][i] - at[b][i - 1], (b == 0 ? 100 : 300) * s32Scale);
    }
  }
  // A pause holds still: no blank pings.
  for (PLAYBACK_MODE_TYPE e : {PLAYBACK_MODE_PAUSED, PLAYBACK_MODE_PAUSED_BEGIN, PLAYBACK_MODE_PAUSED_END}) {
    const READ r = Read(m_ping, e);
    EXPECT_EQ(r.u32Result, MMC_PING_NOTHING_READ);
    EXPECT_EQ(r.s32Delay, 300);
  }
  // Forward again from the start, without a seek.
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 0u);
}

// The end fill returns pings at once and publishes nothing.
TEST_F(Playback, EndFillReturnsPingsAtOnce) {
  Open(Beam(0, 0, 100, 4));
  (void)Read(m_ping, PLAYBACK_MODE_END);
  const READ r = Read(m_ping, PLAYBACK_MODE_END_FILL);
  EXPECT_EQ(r.u32Result, MMC_PING_READ);
  EXPECT_EQ(r.s32Delay, 5);
  EXPECT_EQ(r.u32Time, 300u);
  EXPECT_EQ(test_settings::GetValid(KEY_ILAT), 0xDEADBEEFu);
  EXPECT_EQ(T_MMC_eGetStatus(), BUSY_ENDFILL);
  T_MMC_vSetEndFillDone();
  EXPECT_EQ(T_MMC_eGetStatus(), BUSY_ENDFILL_DONE);
}

// A record with an old start code plays; unknown fields are skipped; the
// beam is the file's; a record that ends early is skipped, never delivered
// with what it read; samples beyond a ping's room are left, and a ping holds
// the samples that were there.
TEST_F(Playback, RecordsAreReadWhateverTheyHold) {
  const std::vector<U8> unknown = {0x81, 0, 0, 0, 100, 0x50, 3, 0x06, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8,
                                   0x68, 9, 0xA0, 0, 0, 0, 5};
  const std::vector<U8> big = {0x81, 0, 0, 1, 44, 0xA0, 0, 0, 0xEA, 0x60};  // 300 ms, 60,000 samples
  Open({{0, 0, 8, 16, SON_START_CODE_OLD_SIMULATED},
        {0, 100, 0, 16, 0, Raw(SON_START_CODE, unknown, 5)},
        {0, 200, 0, 16, 0, Raw(SON_START_CODE, {0x81, 0, 0, 0, 200}, 0)},
        {0, 300, 0, 16, 0, Raw(SON_START_CODE, big, 60000)},
        {0, 350, 0, 16, 0, Raw(SON_START_CODE, {0x81, 0, 0, 1, 94, 0xA0, 0, 0, 0, 100}, 10), true},
        {0, 400}});
  READ r = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.u32Result, MMC_PING_READ);
  EXPECT_EQ(m_ping.d.u32NumberOfSamples, 8u);
  EXPECT_FALSE(m_ping.d.bSimulated);
  r = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.u32Result, MMC_PING_READ);
  EXPECT_EQ(r.u32Time, 100u);
  EXPECT_EQ(m_ping.d.Beam, 0) << "the record says beam 3, its file beam 0";
  EXPECT_EQ(m_ping.d.u32NumberOfSamples, 5u);
  EXPECT_EQ(m_ping.au8[4], 0xA4);
  EXPECT_FALSE(m_ping.d.Location.bPositionValid);
  EXPECT_EQ(m_ping.d.u32TransmitFrequencyHertz, 0u) << "nothing left of the ping before";
  // The record at 200 names no sample count: it plays with none.
  r = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.u32Time, 200u);
  EXPECT_EQ(m_ping.d.u32NumberOfSamples, 0u);
  r = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.u32Time, 300u);
  EXPECT_EQ(m_ping.d.u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  EXPECT_EQ(m_ping.au8[MAX_SAMPLES_PER_PING - 1], static_cast<U8>(0xA0 + MAX_SAMPLES_PER_PING - 1));
  // 100 samples promised, 10 before the end of the file: 10 played.
  r = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.u32Time, 350u);
  EXPECT_EQ(m_ping.d.u32NumberOfSamples, 10u);
  EXPECT_EQ(m_ping.au8[9], 0xA9);
}

// Records the index points at but that cannot be used: a record cut short
// at the end of the data file is skipped; so are unknown start codes; more
// than 9 points of them end the call, and a good record found at 9 waits.
TEST_F(Playback, UnusableRecordsAreSkippedAndCounted) {
  const std::vector<U8> bad = {0xDE, 0xAD, 0xBE, 0xEF};
  std::vector<U8> endless = {0xC0, 0xDE, 0xAB, 0x21};
  endless.insert(endless.end(), SON_MAX_FIELDS + 1, 0x06);
  const std::vector<U8> cut = {0xC0, 0xDE, 0xAB, 0x21, 0x81, 0, 0, 0, 99, 0x92, 0, 1};
  std::vector<RECORD> r = {{0, 0}};
  for (int n = 0; n < 4; ++n) r.push_back({0, 10, 0, 16, 0, bad});
  r.push_back({0, 20, 0, 16, 0, endless});
  r.push_back({0, 30});
  for (int n = 0; n < 5; ++n) r.push_back({0, 40, 0, 16, 0, bad});
  r.push_back({0, 50});
  r.push_back({0, 60, 0, 16, 0, cut, true});  // the last bytes of B000.SON
  r.push_back({0, 70});
  r.push_back({0, 80});
  const std::string sSummary = Write(m_sDir, r);
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, sSummary.c_str()));
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 0u);
  READ x = Read(m_ping, PLAYBACK_MODE_FORWARD);  // 4 x 2 + 1: the good one at 30 waits
  EXPECT_EQ(x.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(x.s32Delay, 100);
  x = Read(m_ping, PLAYBACK_MODE_FORWARD);  // 5 x 2 > 9
  EXPECT_EQ(x.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(x.s32Delay, 100);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 50u);
  x = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(x.u32Result, MMC_PING_READ);
  EXPECT_EQ(x.u32Time, 70u) << "the cut record is skipped, not delivered";
  EXPECT_EQ(m_ping.d.u32TransmitFrequencyHertz, 83000u);
}

// An index record that points beyond the data file ends the playback.
TEST_F(Playback, OffsetBeyondTheDataEndsPlayback) {
  const std::string sSummary = Write(m_sDir, Beam(0, 0, 100, 3));
  std::vector<U8> idx(SON_INDEX_RECORD_SIZE);
  T_MMC_vEncodeIndexRecord(300, 1u << 20, idx.data());
  Append(m_sDir + "/R00001/B000.IDX", idx);
  Append(m_sDir + "/R00001/B000.IDX", idx);
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, sSummary.c_str()));
  EXPECT_EQ(Play(PLAYBACK_MODE_FORWARD, 4),
            (std::vector<STEP>{{1, 0, 0}, {1, 0, 100}, {1, 0, 200}, {0, 99, 0}}));
  EXPECT_EQ(test_settings::GetValid(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED));
}

// A seek places each beam at its first record not before the time asked;
// a beam given no time stays finished; the caller's flag is cleared. A
// caller waiting for a seek that was not asked for gets nothing.
TEST_F(Playback, SeekGoesToTheHistorysTimes) {
  Open(Join(Beam(0, 0, 100, 10), Beam(1, 50, 100, 10)));
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 0u);
  BOOLEAN bSeek = TRUE;
  READ r = Read(m_ping, PLAYBACK_MODE_FORWARD, &bSeek);
  EXPECT_EQ(r.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(r.s32Delay, 100);
  EXPECT_TRUE(bSeek);
  const U32 au32[4] = {620, 0xFFFFFFFFu, 0, 0};
  T_MMC_vSeekPingsInPlaybackFile(au32);
  EXPECT_EQ(Play(PLAYBACK_MODE_FORWARD, 3), (std::vector<STEP>{{1, 0, 700}, {1, 0, 800}, {2, 0, 0}}));
  T_MMC_vSeekPingsInPlaybackFile(au32);
  bSeek = TRUE;
  r = Read(m_ping, PLAYBACK_MODE_FORWARD, &bSeek);
  EXPECT_EQ(r.u32Time, 700u);
  EXPECT_FALSE(bSeek);
  // In reverse, a time of 0 starts the beam in blank pings.
  const U32 au32Zero[4] = {0, 250, 0, 0};
  T_MMC_vSeekPingsInPlaybackFile(au32Zero);
  EXPECT_EQ(Play(PLAYBACK_MODE_REVERSE, 2), (std::vector<STEP>{{238, 0, 0}, {1, 1, 250}}));
}

// BEGIN and the modes that play nothing, and what they write.
TEST_F(Playback, ModesWithoutPings) {
  Open(Beam(1, 0, 100, 4));
  READ r = Read(m_ping, PLAYBACK_MODE_BEGIN);
  EXPECT_EQ(r.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(r.s32Delay, 300);
  EXPECT_EQ(test_settings::GetValid(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED_BEGIN));
  EXPECT_EQ(T_N_HISTORY_u32PlaybackPreparations(), 1u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 0u);
  for (PLAYBACK_MODE_TYPE e : {PLAYBACK_MODE_STOP, PLAYBACK_MODE_RECORD, PLAYBACK_MODE_PAUSED}) {
    r = Read(m_ping, e);
    EXPECT_EQ(r.u32Result, MMC_PING_NOTHING_READ) << e;
    EXPECT_EQ(r.s32Delay, e == PLAYBACK_MODE_PAUSED ? 100 : 300) << e << ": nothing played yet";
  }
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 0u);
  r = Read(m_ping, PLAYBACK_MODE_PAUSED);
  EXPECT_EQ(r.s32Delay, 300);
  // Closing ends a fill that was still going.
  T_MMC_vSetStatus(BUSY_ENDFILL);
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
  EXPECT_EQ(T_MMC_eGetStatus(), BUSY_ENDFILL_DONE);
  r = Read(m_ping, PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.u32Result, MMC_PING_NOTHING_READ);
  EXPECT_EQ(r.s32Delay, 100);
}

// Position, heading, speed and time of a played ping as live settings, the
// transducer report, and their removal after playback.
TEST_F(Playback, PlayedPingsRepublishTheirPlace) {
  const std::vector<U8> full = {0x81, 0, 0, 0x0B, 0xB8, 0x82, 0x00, 0x10, 0x00, 0x00, 0x83, 0x00, 0x5B, 0x8D,
                                0x80, 0x84, 0x00, 0x01, 0x04, 0xD2, 0x85, 0x00, 0x01, 0x00, 0x2A, 0x51, 0x09,
                                0x92, 0x00, 0x03, 0x0D, 0x40, 0xA0, 0, 0, 0, 2};
  const std::vector<U8> bare = {0x81, 0, 0, 0x0F, 0xA0, 0x51, 0x09, 0x92, 0x00, 0x03, 0x0D, 0x40, 0xA0, 0, 0, 0, 2};
  Open({{1, 3000, 0, 16, 0, Raw(SON_START_CODE, full, 2)},
        {1, 4000, 0, 16, 0, Raw(SON_START_CODE, bare, 2)},
        {0, 4500},
        {0, 4600},
        {1, 5000}});
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CRST, 1000000, P_NORMAL));
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 3000u);
  EXPECT_EQ(test_settings::GetValid(KEY_ILAT), 6000000u);
  EXPECT_EQ(test_settings::GetValid(KEY_ILON), 0x00100000u);
  const POINT pt{0x00100000, 6000000};
  POSITION deg{};
  ASSERT_EQ(nv_MeterToDegr(&pt, &deg), NV_OK);
  EXPECT_FLOAT_EQ(test_settings::GetValidF(KEY_ILTD), static_cast<float>(deg.lat));
  EXPECT_FLOAT_EQ(test_settings::GetValidF(KEY_ILND), static_cast<float>(deg.lon));
  EXPECT_NEAR(test_settings::GetValidF(KEY_IHDG), 123.4f, 1e-4);
  EXPECT_NEAR(test_settings::GetValidF(KEY_ISPD), 4.2f, 1e-5);
  EXPECT_NEAR(test_settings::GetValidF(KEY_ISOG), 4.2f, 1e-5);
  EXPECT_EQ(test_settings::GetValid(KEY_IDTM), 1000003u);
  EXPECT_EQ(test_settings::GetValid(KEY_CPTS), 9u);
  EXPECT_EQ(test_settings::GetValid(KEY_CPF2), 200000u);
  // Without position, heading or speed the settings keep their values.
  (void)H_DATABASE_bUpdateValueU32(KEY_CPTS, 77, P_NORMAL);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 4000u);
  EXPECT_FALSE(m_ping.d.Location.bPositionValid);
  EXPECT_EQ(test_settings::GetValid(KEY_ILAT), 6000000u);
  EXPECT_NEAR(test_settings::GetValidF(KEY_IHDG), 123.4f, 1e-4);
  EXPECT_EQ(test_settings::GetValid(KEY_IDTM), 1000004u);
  EXPECT_EQ(test_settings::GetValid(KEY_CPTS), 77u) << "the same transducer is not reported again";
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 4500u);
  EXPECT_EQ(test_settings::GetValid(KEY_CPTS), 7u);
  EXPECT_EQ(test_settings::GetValid(KEY_CPFL), 83000u);
  T_MMC_vCleanupDatabaseAfterPlayback();
  for (const char* pc : {"ILAT", "ILON", "ILTD", "ILND", "IHDG", "IDTM", "ISOG", "ISPD"}) {
    U32 u = 0;
    EXPECT_FALSE(H_DATABASE_bFetchU32(H_DATABASE_fcidFromText(pc), &u)) << pc;
  }
}

// Playback statistics: periods of the reference beam (the lowest in CSBP),
// record offsets in CRBS.
TEST_F(Playback, StatisticsFollowTheLowestBeamStillPlaying) {
  Open(Join(Beam(0, 0, 100, 5, 10), Beam(1, 50, 100, 5, 20)));
  (void)H_DATABASE_bUpdateValueU32(KEY_CSBP, 3, P_NORMAL);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 0u);  // the first after positioning resets
  EXPECT_EQ(test_settings::GetValid(KEY_CRCP), 0u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), 0u);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 50u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 0u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), 0u);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 100u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRCP), 100u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 100u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), SON_HEADER_SIZE + 10);
  EXPECT_EQ(test_settings::GetValid(KEY_CRPB), SON_HEADER_SIZE + 10);
  (void)H_DATABASE_bUpdateValueU32(KEY_CSBP, 2, P_NORMAL);
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Time, 150u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 150u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRCP), 50u) << "since the last ping of the reference beam before";
  EXPECT_EQ(test_settings::GetValid(KEY_CRAV), 75u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), SON_HEADER_SIZE + 20);
}

// The folder is the summary's path without the extension of its file name;
// a beam needs both its files; a recording without any does not open.
TEST_F(Playback, OpenFindsTheBeamsOfTheFolder) {
  const std::string sDotted = m_sDir + "/card.v2/RECORD";
  fs::create_directories(sDotted);
  const std::string sSummary = Write(sDotted, Beam(0, 0, 10, 3));
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, sSummary.c_str()));
  EXPECT_EQ(Read(m_ping, PLAYBACK_MODE_FORWARD).u32Result, MMC_PING_READ);
  Append(sDotted + "/R00001/B002.SON", Encode({2, 0}, 0));
  fs::remove(sDotted + "/R00001/B000.IDX");
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, sSummary.c_str()));
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, (m_sDir + "/nothing/R00009.DAT").c_str()));
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, nullptr));
}
