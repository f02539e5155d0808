// The stand-in antenna's recording as the unit in Simulator plays it: the
// simulator run with --record into the unit's base folder, its file read
// back by the project's record reader and by the master's playback, the
// still scene's targets found where the radar view draws them, and the
// simulator's refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generated/keys/g_keys_radar.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_server_playback.h"
#include "radar/u_radar.h"
#include "radar/u_radar_data.h"
#include "radar/u_radar_server.h"
#include "radar_data_mail.h"
#include "radar_data_records.h"
#include "runtime/h_key.h"
#include "runtime/l_utils.h"
#include "test_settings.h"
#include "test_support.h"

extern char** environ;

namespace {

using test_settings::Get;

constexpr U32 RECORDS_A_TURN = 1024 / 4;
constexpr U32 RANGE_IDX = 9;        // 6 NM
constexpr double RANGE_METRES = 11112.0;
constexpr double RANGE_SAMPLES = 240.0;  // the view's 240 pixels of range
constexpr double PI = 3.14159265358979323846;

struct SIM_RUN {
  int nStatus = -1;  // exit status, or 128 + signal
  std::string sOut;
};

// Runs the simulator with the arguments, TOLVEX_CWD set to pcBase (unset
// when null), and waits for its end within 30 s; killed past that.
SIM_RUN RunSim(const std::vector<std::string>& args, const char* pcBase) {
  std::vector<std::string> env;
  for (char** pp = environ; *pp != nullptr; ++pp)
    if (strncmp(*pp, "TOLVEX_CWD=", 11) != 0) env.emplace_back(*pp);
  if (pcBase != nullptr) env.push_back(std::string("TOLVEX_CWD=") + pcBase);
  std::vector<char*> argv{const_cast<char*>(TOLVEX_RADAR_SIM)}, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  SIM_RUN r;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    execve(TOLVEX_RADAR_SIM, argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const auto nLeft =
        std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
    pollfd p{out[0], POLLIN, 0};
    if (nLeft <= 0 || poll(&p, 1, static_cast<int>(nLeft)) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    char ac[512];
    const ssize_t n = read(out[0], ac, sizeof ac);
    if (n <= 0) break;
    r.sOut.append(ac, static_cast<size_t>(n));
  }
  close(out[0]);
  int nWait = 0;
  if (waitpid(pid, &nWait, 0) == pid)
    r.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : 128 + WTERMSIG(nWait);
  return r;
}

struct RadarSimRecord : ::testing::Test {
  std::string sDir;

  void SetUp() override {
    sDir = TEST_sMemoryTempDir();
    setenv("TOLVEX_CWD", sDir.c_str(), 1);
    L_UTILS_vTestReset();
    g_sRadarServer.bTransmissionOn = TRUE;
  }
  void TearDown() override {
    T_RADAR_SERVER_vResetState();
    std::error_code ec;
    std::filesystem::remove_all(sDir, ec);
  }
  std::string Path() const { return sDir + "/RadarRecording"; }
};

// Bearing position (0..1023, clockwise from ahead) and sample index of a
// point east and north of the antenna, as the recording's range spans them.
struct POLAR {
  U32 u32Position, u32Sample;
};
POLAR Polar(double dEast, double dNorth) {
  double dBearing = std::atan2(dEast, dNorth);
  if (dBearing < 0) dBearing += 2 * PI;
  return {static_cast<U32>(dBearing / (2 * PI) * 1024) % 1024,
          static_cast<U32>(std::hypot(dEast, dNorth) / (RANGE_METRES / RANGE_SAMPLES))};
}

// The strongest sample within one position and one sample of p.
U8 Strongest(const RADAR_RAW_DATA_STRUCT& raw, POLAR p) {
  U8 u8 = 0;
  for (int dp = -1; dp <= 1; ++dp)
    for (int ds = -1; ds <= 1; ++ds)
      u8 = std::max(u8, raw.u8Data[(p.u32Position + 1024 + dp) % 1024][p.u32Sample + ds]);
  return u8;
}

TEST_F(RadarSimRecord, OneTurnInTheBaseFolderReadsBackAndPlaysWithTheTargetsWhereTheViewDrawsThem) {
  // The unit's base folder from TOLVEX_CWD, as the unit itself takes it.
  const SIM_RUN run = RunSim({"--record", "--turns", "1", "--still"}, sDir.c_str());
  ASSERT_EQ(run.nStatus, 0) << run.sOut;
  EXPECT_NE(run.sOut.find("RECORDED " + Path() + " records=256"), std::string::npos) << run.sOut;
  EXPECT_FALSE(std::filesystem::exists(Path() + ".part"));

  // The file, read from its layout alone: one turn of whole records as the
  // master hands packets to its data task.
  bool bWhole = false;
  const std::vector<radar_data_records::RECORD> records = radar_data_records::ReadFile(Path(), &bWhole);
  ASSERT_TRUE(bWhole);
  ASSERT_EQ(records.size(), RECORDS_A_TURN);
  std::set<U32> positions;
  auto raw = std::make_unique<RADAR_RAW_DATA_STRUCT>();
  *raw = {};
  for (const radar_data_records::RECORD& r : records) {
    EXPECT_TRUE(r.bHeadZero);
    EXPECT_EQ(r.u32Cmd, static_cast<U32>(CMD_ID_RADAR_DATA));
    EXPECT_EQ(r.u32Step, 4u);
    EXPECT_EQ(r.u32DataLen, 44u + 4 * 256);
    EXPECT_EQ(r.u32PerRevolution, 1024u);
    EXPECT_EQ(r.u32PerPacket, 4u);
    EXPECT_EQ(r.u32RangeIdx, RANGE_IDX);
    EXPECT_EQ(r.u32Gain, 128u);
    positions.insert(r.u32Position);
    // The antenna head the master reads agrees with the record's numbers.
    RADAR_REPLY_FIELDS f{};
    ASSERT_EQ(U_RADAR_SERVER_eReadReply({r.data.data(), r.u32DataLen}, &f), RADAR_REPLY::SWEEP);
    EXPECT_EQ(f.Sweep.u16FirstSweep, r.u32Position);
    EXPECT_EQ(f.Sweep.u8Sweeps, 4u);
    EXPECT_EQ(f.Sweep.u16Samples, 512u);
    EXPECT_EQ(f.Sweep.u16SweepsPerRotation, 1024u);
    // Into the data task's store, as its tick unpacks them.
    auto m = std::make_unique<MSG_RADAR_DATA>();
    *m = {};
    m->u32SweepPosition = r.u32Position;
    m->u32DataLen = r.u32DataLen;
    m->u32SweepsPerRevolution = r.u32PerRevolution;
    m->u32SweepsPerPacket = r.u32PerPacket;
    memcpy(U_RADAR_DATA_pu8Packet(m.get()), r.data.data(), r.data.size());
    ASSERT_EQ(U_RADAR_DATA_eCheck(*m), RADAR_DATA_CHECK::OK);
    const RADAR_STORE_RESULT s = U_RADAR_DATA_sStoreSweeps(raw.get(), *m);
    EXPECT_EQ(s.u32Stored, 4u);
    U_RADAR_DATA_vUnpack(raw.get());
  }
  EXPECT_EQ(positions.size(), RECORDS_A_TURN) << "each packet of the turn once";
  EXPECT_EQ(*positions.rbegin(), 1020u);

  // The still targets (metres east, north) at the view's 240 samples of range,
  // in open water: their strongest echo, with no echo halfway out to them.
  struct TARGET {
    double dEast, dNorth;
  };
  for (const TARGET t : {TARGET{1500, 2500}, TARGET{-3000, 800}, TARGET{600, -1800}, TARGET{-900, -900}}) {
    const POLAR p = Polar(t.dEast, t.dNorth);
    EXPECT_EQ(Strongest(*raw, p), 15) << t.dEast << ", " << t.dNorth << ": position " << p.u32Position << " sample "
                                      << p.u32Sample;
    const POLAR half = Polar(t.dEast * 0.6, t.dNorth * 0.6);
    EXPECT_LT(Strongest(*raw, half), 9) << t.dEast << ", " << t.dNorth;
  }
  // The island's middle, 4.7 km out: land, at least 9 on every sample.
  EXPECT_GE(Strongest(*raw, Polar(2500, 4000)), 9);
  // Beyond the last target nothing is out at sea until the shore.
  EXPECT_EQ(Strongest(*raw, Polar(0, -8000)), 0);

  // The master's playback in simulation takes the file from the base folder:
  // every record played, range and gain following, and the turn looping.
  T_RADAR_SERVER_vOpenPlayback();
  ASSERT_TRUE(T_RADAR_SERVER_bPlaybackOpen());
  for (U32 i = 0; i < RECORDS_A_TURN; ++i) {
    T_RADAR_SERVER_vSimulateRadar();
    const radar_data_mail::TAKEN t = radar_data_mail::Take();
    ASSERT_EQ(t.u32Packets, 1u) << "record " << i;
    EXPECT_EQ(t.u32LastPosition, records[i].u32Position);
    EXPECT_EQ(t.u32LastLength, records[i].u32DataLen);
  }
  EXPECT_EQ(T_RADAR_SERVER_u32PlayedRecords(), RECORDS_A_TURN);
  EXPECT_EQ(T_RADAR_SERVER_u32SkippedRecords(), 0u);
  float fRange = 0;
  ASSERT_TRUE(H_KEY_bRead(KEY_CRRG, &fRange));
  EXPECT_EQ(fRange, 6.0f);
  EXPECT_EQ(fRange, U_RADAR_fConvertIdxToRange(RANGE_IDX));
  EXPECT_EQ(Get(KEY_CRGN), 128u);
  T_RADAR_SERVER_vSimulateRadar();  // the end of the file: back to its start
  EXPECT_EQ(radar_data_mail::Take().u32Packets, 0u);
  T_RADAR_SERVER_vSimulateRadar();
  const radar_data_mail::TAKEN again = radar_data_mail::Take();
  EXPECT_EQ(again.u32Packets, 1u);
  EXPECT_EQ(again.u32LastPosition, 0u);
}

TEST_F(RadarSimRecord, TheTurnsOfALiveSceneDifferAndANewRecordingReplacesTheOldWhole) {
  ASSERT_EQ(RunSim({"--record", sDir, "--turns", "3"}, nullptr).nStatus, 0);
  bool bWhole = false;
  std::vector<radar_data_records::RECORD> records = radar_data_records::ReadFile(Path(), &bWhole);
  ASSERT_TRUE(bWhole);
  ASSERT_EQ(records.size(), 3 * RECORDS_A_TURN);
  // The same packet of two turns differs: the clutter and the moving targets.
  U32 u32Differ = 0;
  for (U32 i = 0; i < RECORDS_A_TURN; ++i) {
    EXPECT_EQ(records[i].u32Position, records[i + 2 * RECORDS_A_TURN].u32Position);
    if (records[i].data != records[i + 2 * RECORDS_A_TURN].data) ++u32Differ;
  }
  EXPECT_GT(u32Differ, RECORDS_A_TURN / 2);
  // A shorter recording over it leaves no tail of the longer one.
  ASSERT_EQ(RunSim({"--record", sDir, "--turns", "1"}, nullptr).nStatus, 0);
  records = radar_data_records::ReadFile(Path(), &bWhole);
  EXPECT_TRUE(bWhole);
  EXPECT_EQ(records.size(), RECORDS_A_TURN);
}

TEST_F(RadarSimRecord, RefusesWhatItCannotWriteAndLeavesNoFile) {
  const std::string sMissing = sDir + "/missing";
  struct CASE {
    std::vector<std::string> args;
    int nStatus;
  };
  // TOLVEX_CWD unset throughout.
  const CASE CASES[] = {
      {{"--record", sMissing}, 1},  // no such folder
      {{"--record"}, 2},            // no base folder at all
      {{"--record", sDir, "--turns", "0"}, 2},
      {{"--record", sDir, "--turns", "1001"}, 2},
      {{"--record", sDir, "--turns", "x"}, 2},
      {{"--record", sDir, "--range"}, 2},  // an option it does not know
  };
  for (const CASE& c : CASES) {
    const SIM_RUN r = RunSim(c.args, nullptr);
    std::string sArgs;
    for (const std::string& a : c.args) sArgs += a + " ";
    EXPECT_EQ(r.nStatus, c.nStatus) << sArgs;
    EXPECT_EQ(r.sOut.find("RECORDED"), std::string::npos) << sArgs;
  }
  EXPECT_FALSE(std::filesystem::exists(Path()));
  EXPECT_FALSE(std::filesystem::exists(sMissing));
  EXPECT_TRUE(std::filesystem::is_empty(sDir));
}

}  // namespace
