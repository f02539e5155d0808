// Sonar simulator: replay of a recording in index order with wrap-around,
// the present position, records at and over the limits, missing and
// unreadable files, the course clock, and recordings from the generator.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_sim.h"
#include "platform/host/h_sonarecho.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/s_synthsim.h"
#include "sonar_test_base.h"

namespace {

struct RECORD {
  U8 u8Beam;
  U32 u32Frequency;
  S32 s32Lon, s32Lat;
  U8 u8Cycles, u8Power;
  U32 u32Samples;   // as the header says
  U32 u32Present;   // samples actually in the file
  U8 u8First;       // sample k holds u8First + k
};

void PutBe32(std::vector<U8>& v, U32 u32) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<U8>(u32 >> s));
}

// A record byte by byte as the recording format lays it out.
std::vector<U8> Bytes(const RECORD& r) {
  std::vector<U8> v{r.u8Beam};
  PutBe32(v, r.u32Frequency);
  PutBe32(v, static_cast<U32>(r.s32Lon));
  PutBe32(v, static_cast<U32>(r.s32Lat));
  v.push_back(r.u8Cycles);
  v.push_back(r.u8Power);
  PutBe32(v, r.u32Samples);
  PutBe32(v, 26);
  for (U32 k = 0; k < r.u32Present; ++k) v.push_back(static_cast<U8>(r.u8First + k));
  return v;
}

RECORD Record(U8 u8Beam, U32 u32Samples, U8 u8First) {
  return {u8Beam, 100000u * (u8Beam + 1), -1000 - u8Beam, 2000 + u8Beam, static_cast<U8>(5 + u8Beam), 1,
          u32Samples, u32Samples, u8First};
}

std::string Folder() { return SONAR_TEST_sBase() + "/SONARSIM"; }
std::string DataPath() { return Folder() + "/PKREV2.SON"; }
std::string IndexPath() { return Folder() + "/PKREV2.IDX"; }

void WriteFile(const std::string& sPath, const std::vector<U8>& v) {
  mkdir(Folder().c_str(), 0755);
  std::ofstream f(sPath, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// Writes the records one after the other and returns their offsets.
std::vector<U32> WriteData(const std::vector<RECORD>& records) {
  std::vector<U8> data;
  std::vector<U32> offsets;
  for (const RECORD& r : records) {
    offsets.push_back(static_cast<U32>(data.size()));
    const std::vector<U8> b = Bytes(r);
    data.insert(data.end(), b.begin(), b.end());
  }
  WriteFile(DataPath(), data);
  return offsets;
}

void WriteIndex(const std::vector<U32>& entries) {
  std::vector<U8> v;
  for (U32 u32 : entries) PutBe32(v, u32);
  WriteFile(IndexPath(), v);
}

struct PING {
  std::vector<U8> buffer = std::vector<U8>(MAX_SAMPLES_PER_PING, 0);
  PING_DESCRIPTOR d{};
  PING() {
    d.pu8RawSonarData = buffer.data();
    d.u8NoiseLevel = 77;
    d.u32PingIndex = 1234;
    d.bSimulated = TRUE;
  }
};

class SynthSim : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)SONAR_TEST_sBase();
    S_SYNTHSIM_vRestart();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    std::remove(DataPath().c_str());
    std::remove(IndexPath().c_str());
  }
  void TearDown() override {
    S_SYNTHSIM_vRestart();
    S_SYNTHSIM_vSetClock(nullptr);
    std::remove(DataPath().c_str());
    std::remove(IndexPath().c_str());
    H_DATABASE_vInit();
  }
  static void SetPosition() {
    ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 5000111, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, -800222, P_NORMAL));
  }
};

void ExpectRecord(const PING& p, const RECORD& r) {
  EXPECT_EQ(p.d.Beam, r.u8Beam);
  EXPECT_EQ(p.d.u32TransmitFrequencyHertz, r.u32Frequency);
  EXPECT_EQ(p.d.u8TransmitCycles, r.u8Cycles);
  EXPECT_EQ(p.d.u8TransmitPower, r.u8Power);
  EXPECT_EQ(p.d.u32NumberOfSamples, r.u32Samples);
  EXPECT_EQ(p.d.u32SamplePeriodMicroSeconds, 26u);
  if (r.u32Samples > 0) {
    EXPECT_EQ(p.buffer[0], r.u8First);
    EXPECT_EQ(p.buffer[r.u32Samples - 1], static_cast<U8>(r.u8First + r.u32Samples - 1));
  }
}

// The index gives the order; the recording starts over after its last entry.
// The middle record holds the most samples a record may hold.
TEST_F(SynthSim, ReplaysInIndexOrderAndWraps) {
  SetPosition();
  const std::vector<RECORD> records = {Record(0, 100, 10), Record(1, 55000, 20), Record(3, 7, 30)};
  const std::vector<U32> offsets = WriteData(records);
  WriteIndex({offsets[1], offsets[0], offsets[2]});
  const int anOrder[] = {1, 0, 2, 1, 0, 2, 1};
  for (int i : anOrder) {
    PING p;
    EXPECT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), 0.0f);
    ExpectRecord(p, records[i]);
    EXPECT_TRUE(p.d.Location.bPositionValid);
    EXPECT_EQ(p.d.Location.s32LatitudeMM, 5000111) << "the present position replaces the recorded one";
    EXPECT_EQ(p.d.Location.s32LongitudeMM, -800222);
    EXPECT_FALSE(p.d.bSimulated);
    EXPECT_EQ(p.d.u8NoiseLevel, 77) << "fields the caller set are kept";
    EXPECT_EQ(p.d.u32PingIndex, 1234u);
  }
}

// An index whose first entry is the last record of the data file still plays
// every record in its order.
TEST_F(SynthSim, IndexStartingWithTheLastRecord) {
  const std::vector<RECORD> records = {Record(0, 10, 1), Record(1, 10, 2), Record(2, 10, 3)};
  const std::vector<U32> offsets = WriteData(records);
  WriteIndex({offsets[2], offsets[0], offsets[1]});
  for (int i : {2, 0, 1, 2, 0}) {
    PING p;
    ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
    EXPECT_EQ(p.d.Beam, records[i].u8Beam);
  }
}

TEST_F(SynthSim, PositionIsValidOnlyWhenBothAre) {
  WriteIndex(WriteData({Record(1, 10, 0)}));
  PING p;
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 42, P_NORMAL));
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_FALSE(p.d.Location.bPositionValid) << "ILON never set";
  EXPECT_EQ(p.d.Location.s32LatitudeMM, 42);

  ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(KEY_ILON, 7, P_NORMAL, D_POSITION_LON_MM, nullptr, 4));
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_TRUE(p.d.Location.bPositionValid);
  H_DATABASE_vTestAdvanceClock(10);
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_FALSE(p.d.Location.bPositionValid) << "ILON timed out";
  H_DATABASE_vTestAdvanceClock(-10);
}

// A record outside the format (a beam above 3, more samples than a ping
// holds) is skipped like an unreadable one: a damaged recording leaves pings
// unfilled, it never ends the unit. The good record after it is played.
TEST_F(SynthSim, RecordsOutsideTheFormatAreSkipped) {
  struct CASE {
    const char* pcWhat;
    RECORD record;
  };
  const CASE cases[] = {{"more samples than a ping holds", Record(1, 55001, 0)},
                        {"a beam above 3", Record(4, 10, 0)},
                        {"beam 255", Record(255, 10, 0)}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcWhat);
    S_SYNTHSIM_vRestart();
    const std::vector<U32> offsets = WriteData({c.record, Record(2, 30, 7)});
    WriteIndex({offsets[0], offsets[1]});
    PING p;
    ASSERT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), 0.0f);
    ExpectRecord(p, Record(2, 30, 7));
    WriteIndex(std::vector<U32>(20, offsets[0]));
    S_SYNTHSIM_vRestart();
    EXPECT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), SYNTHSIM_NOT_FILLED);
    EXPECT_EQ(p.d.Beam, BEAM_NONE);
    EXPECT_EQ(p.d.u32NumberOfSamples, 0u);
  }
}

// Without a data file nothing is filled and the next ping tries again;
// without an index file nothing is ever filled.
TEST_F(SynthSim, MissingFilesFillNothing) {
  PING p;
  EXPECT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), SYNTHSIM_NOT_FILLED);
  EXPECT_EQ(p.d.Beam, BEAM_NONE);
  const std::vector<U32> offsets = WriteData({Record(2, 10, 5)});
  WriteIndex(offsets);
  EXPECT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), 0.0f) << "the data file is tried again";
  EXPECT_EQ(p.d.Beam, 2);

  S_SYNTHSIM_vRestart();
  std::remove(IndexPath().c_str());
  EXPECT_FALSE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_EQ(p.d.Beam, BEAM_NONE);
  WriteIndex(offsets);
  EXPECT_FALSE(S_SYNTHSIM_bReplayPing(&p.d)) << "an index missing at the first ping stays missing";
}

// Unreadable records are skipped, a run of them ends the ping unfilled, and
// an entry past the data's end starts the recording over.
TEST_F(SynthSim, UnreadableRecords) {
  RECORD truncated = Record(3, 500, 0);
  truncated.u32Present = 10;
  const std::vector<U32> offsets = WriteData({Record(1, 20, 9), truncated});
  const U32 bad = offsets[1];
  WriteIndex({bad, bad, offsets[0], 0x7FFFFF00u, bad});
  PING p;
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_EQ(p.d.Beam, 1) << "two unreadable records skipped";
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_EQ(p.d.Beam, 1) << "the entry past the end started the recording over";

  WriteIndex(std::vector<U32>(100, bad));
  S_SYNTHSIM_vRestart();
  EXPECT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), SYNTHSIM_NOT_FILLED) << "bounded retries";
  EXPECT_EQ(p.d.Beam, BEAM_NONE);
  EXPECT_EQ(p.d.u32NumberOfSamples, 0u);

  WriteIndex({});
  S_SYNTHSIM_vRestart();
  EXPECT_FALSE(S_SYNTHSIM_bReplayPing(&p.d)) << "an empty index";
}

U32 s_u32Clock = 0;
U32 u32Clock() { return s_u32Clock; }

TEST_F(SynthSim, CourseClockAndDepth) {
  s_u32Clock = 0;
  S_SYNTHSIM_vSetClock(u32Clock);
  struct STEP {
    U32 u32AdvanceMs;
    U32 u32Count;
    float fDepth;  // < 0: not checked
  };
  const STEP steps[] = {
      {0, 0, 4.8f},          {25000, 1250, 8.5f},     {26000, 2550, 4.25f}, {20, 2551, -1.0f},
      {1, 2551, -1.0f},      {19, 2552, -1.0f},       {92980, 1, 4.8f},
      {287980, 7200, 4.8f},  {144020, 1, -1.0f},
  };
  for (const STEP& s : steps) {
    s_u32Clock += s.u32AdvanceMs;
    const float fDepth = S_SYNTHSIM_fSynthesizeReturn(nullptr);
    EXPECT_EQ(S_SYNTHSIM_u32CourseCount(), s.u32Count) << "after " << s.u32AdvanceMs << " ms";
    if (s.fDepth >= 0.0f) {
      EXPECT_NEAR(fDepth, s.fDepth, 1e-4) << "at " << s.u32Count;
    }
  }
}

TEST_F(SynthSim, CourseByBeam) {
  U8 u8Hardness = 0;
  float fSlope = 0.0f;
  // Halfway between rows 6 and 7: 3.5 m, hard bottom; left 4.5 to 5.5 m,
  // right 2.5 to 5.5 m.
  EXPECT_NEAR(S_SYNTHSIM_fCourseDepth(3275, 1, &u8Hardness, &fSlope), 3.5f, 1e-4);
  EXPECT_EQ(u8Hardness, 180);
  EXPECT_NEAR(fSlope, 0.0f, 1e-4);
  EXPECT_NEAR(S_SYNTHSIM_fCourseDepth(3275, 2, nullptr, nullptr), 5.0f, 1e-4);
  EXPECT_NEAR(S_SYNTHSIM_fCourseDepth(3275, 3, nullptr, nullptr), 4.0f, 1e-4);
  // Halfway down from 5.5 m to 3.0 m the slope is 2.5.
  EXPECT_NEAR(S_SYNTHSIM_fCourseDepth(2550, 1, nullptr, &fSlope), 4.25f, 1e-4);
  EXPECT_NEAR(fSlope, 2.5f, 1e-4);
  // The coprocessor stand-in pings into the same course.
  const H_SONARECHO_SIDE aeSide[4] = {H_SONARECHO_SIDE::Down, H_SONARECHO_SIDE::Down, H_SONARECHO_SIDE::Left,
                                      H_SONARECHO_SIDE::Right};
  for (U32 u32Count = 0; u32Count <= 7200; u32Count += 25) {
    for (BEAM b = 1; b <= 3; ++b) {
      U8 u8Sim = 0, u8Host = 0;
      ASSERT_NEAR(S_SYNTHSIM_fCourseDepth(u32Count, b, &u8Sim, nullptr),
                  H_SONARECHO_fCourseDepth(u32Count, aeSide[b], &u8Host), 1e-4)
          << u32Count << " beam " << int(b);
      ASSERT_EQ(u8Sim, u8Host) << u32Count;
    }
  }
}

int Generate(const std::string& sArgs) {
  const std::string sCommand = std::string(TOLVEX_GEN_SONARSIM) + " " + SONAR_TEST_sBase() + " " + sArgs +
                               " 2>/dev/null";
  const int n = std::system(sCommand.c_str());
  return WIFEXITED(n) ? WEXITSTATUS(n) : -1;
}

// A generated recording: a flat bottom at 10 m and fish at 4 m and 6 m, known
// exactly after the gain correction, on beams 0 and 1 in turn.
TEST_F(SynthSim, GeneratedRecording) {
  ASSERT_EQ(Generate("--pings 4 --beams 0,1 --depth 10 --fish 4:100 --fish 6:90 --seed 3"), 0);
  const U32 b = H_SONARECHO_u32DepthToSample(10.0f, 1463), f = H_SONARECHO_u32DepthToSample(4.0f, 1463);
  for (int i = 0; i < 6; ++i) {
    PING p;
    ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d)) << i;
    EXPECT_EQ(p.d.Beam, i % 2);
    EXPECT_EQ(p.d.u32TransmitFrequencyHertz, i % 2 ? 200000u : 83000u);
    ASSERT_EQ(p.d.u32NumberOfSamples, 1052u) << "20 m of range";
    auto corrected = [&](U32 k) {
      return p.buffer[k] - H_SONARECHO_u8Attenuation(p.d.u32TransmitFrequencyHertz, k * 26);
    };
    EXPECT_EQ(corrected(b + H_SONARECHO_BOTTOM_RISE_SAMPLES), 128) << "the bottom's peak, just past its depth";
    EXPECT_EQ(corrected(f), 100) << "fish";
    EXPECT_EQ(corrected(H_SONARECHO_u32DepthToSample(6.0f, 1463)), 90) << "fish";
  }
  // The pings were taken where a new user's boat simulator starts.
  std::ifstream son(SONAR_TEST_sBase() + "/" + SYNTHSIM_FOLDER + "/" + SYNTHSIM_DATA_FILE, std::ios::binary);
  U8 au8Header[SYNTHSIM_RECORD_HEADER_SIZE] = {};
  ASSERT_TRUE(son.read(reinterpret_cast<char*>(au8Header), sizeof au8Header));
  SYNTHSIM_RECORD_HEADER header{};
  S_SYNTHSIM_vDecodeRecordHeader(au8Header, &header);
  POINT start{};
  ASSERT_EQ(nv_DegrToMeter(&T_NAV_SIM_START, &start), NV_OK);
  EXPECT_EQ(header.s32LongitudeMM, start.x);
  EXPECT_EQ(header.s32LatitudeMM, start.y);
  // 55,000 samples are accepted.
  ASSERT_EQ(Generate("--pings 1 --samples 55000"), 0);
  S_SYNTHSIM_vRestart();
  PING p;
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  EXPECT_EQ(p.d.u32NumberOfSamples, 55000u);
}

// The default recording, written without options as the run script does
// when the simulator has none: the course's bottom under two fish in every
// record, so the simulator shows both at once.
TEST_F(SynthSim, DefaultRecordingHasTheCourseUnderTwoFish) {
  ASSERT_EQ(Generate(""), 0);
  const U32 au32Fish[2] = {H_SONARECHO_u32DepthToSample(2.0f, 1463), H_SONARECHO_u32DepthToSample(3.0f, 1463)};
  std::error_code ec;
  const auto nIndex = std::filesystem::file_size(SONAR_TEST_sBase() + "/SONARSIM/PKREV2.IDX", ec);
  ASSERT_FALSE(ec);
  const U32 u32Records = static_cast<U32>(nIndex / SYNTHSIM_INDEX_ENTRY_SIZE);
  EXPECT_GE(u32Records, 1000u);
  float fShallowest = 1e9f, fDeepest = 0.0f;
  PING p;
  for (U32 u32Record = 0; u32Record < u32Records; ++u32Record) {
    ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
    std::vector<int> v(p.d.u32NumberOfSamples);
    for (U32 k = 0; k < p.d.u32NumberOfSamples; ++k)
      v[k] = p.buffer[k] - H_SONARECHO_u8Attenuation(p.d.u32TransmitFrequencyHertz, k * 26);
    ASSERT_EQ(v[au32Fish[0]], 90) << "record " << u32Record;
    ASSERT_EQ(v[au32Fish[1]], 100) << "record " << u32Record;
    // The bottom: the first strong echo below the fish.
    const auto it = std::find_if(v.begin() + au32Fish[1] + 10, v.end(), [](int n) { return n > 60; });
    ASSERT_NE(it, v.end()) << "record " << u32Record;
    const float fBottom = static_cast<float>((it - v.begin()) * 26.0 * 1463.0 * 5e-7);
    fShallowest = std::min(fShallowest, fBottom);
    fDeepest = std::max(fDeepest, fBottom);
  }
  EXPECT_GT(fShallowest, 4.0f) << "clear of the fish";
  EXPECT_GT(fDeepest - fShallowest, 2.0f) << "the bottom follows the course";
}

// Marks: each record's own target at the depth its line of the file gives,
// the lines cycling and 0 leaving a record without one.
TEST_F(SynthSim, MarksTellRecordsApart) {
  const std::string sMarks = SONAR_TEST_sBase() + "/marks.txt";
  {
    std::ofstream f(sMarks);
    f << "15\n0\n16.5\n";
  }
  ASSERT_EQ(Generate("--pings 4 --depth 10 --marks " + sMarks + " --mark-peak 150"), 0);
  const float afMark[4] = {15.0f, 0.0f, 16.5f, 15.0f};
  for (int i = 0; i < 4; ++i) {
    PING p;
    ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d)) << i;
    std::vector<int> v(p.d.u32NumberOfSamples);
    for (U32 k = 0; k < p.d.u32NumberOfSamples; ++k)
      v[k] = p.buffer[k] - H_SONARECHO_u8Attenuation(p.d.u32TransmitFrequencyHertz, k * 26);
    for (float fDepth : {15.0f, 16.5f}) {
      const int n = v[H_SONARECHO_u32DepthToSample(fDepth, 1463)];
      if (fDepth == afMark[i]) {
        EXPECT_EQ(n, 150) << "record " << i << " at " << fDepth;
      } else {
        EXPECT_LE(n, H_SONARECHO_BACKGROUND_MAX) << "record " << i << " at " << fDepth;
      }
    }
  }
}

// Quiet water: nothing between the ring-down and the echoes of the fish and
// the bottom.
TEST_F(SynthSim, QuietWaterHasNothingBetweenTheEchoes) {
  ASSERT_EQ(Generate("--pings 1 --depth 10 --fish 4:100 --background 0"), 0);
  PING p;
  ASSERT_TRUE(S_SYNTHSIM_bReplayPing(&p.d));
  const U32 f = H_SONARECHO_u32DepthToSample(4.0f, 1463), b = H_SONARECHO_u32DepthToSample(10.0f, 1463);
  const U32 u32RingDown = H_SONARECHO_RINGDOWN_US / 26;
  for (U32 k = u32RingDown; k < b; ++k) {
    if (k + 5 >= f && k <= f + 5) continue;  // the fish
    ASSERT_EQ(p.buffer[k], 0) << "sample " << k;
  }
  EXPECT_GT(p.buffer[f], 100);
}

TEST_F(SynthSim, GeneratorRejectsBadUsage) {
  const std::string sEmpty = SONAR_TEST_sBase() + "/empty.txt", sBad = SONAR_TEST_sBase() + "/bad.txt";
  std::ofstream(sEmpty).close();
  std::ofstream(sBad) << "15\nfish\n";
  for (const std::string& s :
       {"--marks " + sEmpty, "--marks " + sBad, "--marks " + SONAR_TEST_sBase() + "/none.txt",
        std::string("--mark-peak 0"), std::string("--mark-peak 256"), std::string("--background 256")}) {
    EXPECT_EQ(Generate(s), 1) << s;
  }
  for (const char* pc : {"--beams 4", "--fish 4", "--pings", "--depth -3", "--colour 2"}) {
    EXPECT_EQ(Generate(pc), 1) << pc;
  }
}

}  // namespace
