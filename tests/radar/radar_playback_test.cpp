// Playback of a radar recording on the master in simulation: one record a
// step, looping, paused while transmission is off, stray bytes skipped four
// at a time, range and gain following the recording, and a recording the
// data task wrote played back unchanged.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/t_radar_data.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_server_playback.h"
#include "radar/u_radar.h"
#include "radar_data_mail.h"
#include "radar_data_records.h"
#include "generated/g_mailboxes.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_utils.h"
#include "test_mail.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/u_view.h"

namespace {

using test_settings::Get;

struct RadarPlayback : ::testing::Test {
  std::string sDir;

  void SetUp() override {
    sDir = TEST_sMemoryTempDir();
    setenv("TOLVEX_CWD", sDir.c_str(), 1);
    L_UTILS_vTestReset();
    g_sRadarServer.bTransmissionOn = TRUE;
  }
  void TearDown() override { T_RADAR_SERVER_vResetState(); }

  // Record n of the test file: position 4n, range index n + 1, gain 10n.
  static std::vector<U8> Record(U32 n) {
    auto m = radar_data_records::Message(4 * n, std::vector<std::vector<U8>>(4, std::vector<U8>(256, U8(n))), n + 1);
    m->u32Gain = 10 * n;
    std::vector<U8> v(RADAR_RECORD_BYTES);
    memcpy(v.data(), RADAR_RECORD_MARK, RADAR_RECORD_MARK_BYTES);
    U_RADAR_DATA_vEncodeBody(*m, std::span<U8, RADAR_RECORD_BODY_BYTES>(v.data() + 4, RADAR_RECORD_BODY_BYTES));
    return v;
  }
  void Write(const std::vector<U8>& bytes, const char* pcName = "RadarRecording") const {
    FILE* f = fopen((sDir + "/" + pcName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
  }
  // One playback step: the position handed to the data task, or -1 for none.
  static int Step() {
    T_RADAR_SERVER_vSimulateRadar();
    const radar_data_mail::TAKEN t = radar_data_mail::Take();
    if (t.u32Packets == 0) return -1;
    EXPECT_EQ(t.u32Packets, 1u);
    return static_cast<int>(t.u32LastPosition);
  }
  static int OpenFds() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d) != nullptr) ++n;
    closedir(d);
    return n;
  }
};

std::vector<U8> Join(std::initializer_list<std::vector<U8>> l) {
  std::vector<U8> v;
  for (const auto& p : l) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST_F(RadarPlayback, ThreeRecordsPlayInTurnAndLoopWithRangeAndGainFollowing) {
  Write(Join({Record(0), Record(1), Record(2)}));
  T_RADAR_SERVER_vOpenPlayback();
  ASSERT_TRUE(T_RADAR_SERVER_bPlaybackOpen());
  struct EXPECTED {
    int nPosition;
    U32 u32RangeIdx, u32Gain;
  };
  // The end of the file costs one step: the read there rewinds.
  const EXPECTED STEPS[] = {{0, 1, 0}, {4, 2, 10}, {8, 3, 20}, {-1, 3, 20}, {0, 1, 0}};
  for (const EXPECTED& e : STEPS) {
    EXPECT_EQ(Step(), e.nPosition);
    EXPECT_EQ(Get(KEY_CRGN), e.u32Gain);
    float f = 0;
    ASSERT_TRUE(H_KEY_bRead(KEY_CRRG, &f));
    EXPECT_EQ(f, U_RADAR_fConvertIdxToRange(e.u32RangeIdx));
  }
}

TEST_F(RadarPlayback, PausesWhileTransmissionIsOffAndResumesInPlace) {
  Write(Join({Record(0), Record(1), Record(2)}));
  T_RADAR_SERVER_vOpenPlayback();
  EXPECT_EQ(Step(), 0);
  g_sRadarServer.bTransmissionOn = FALSE;
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(Step(), -1);
  g_sRadarServer.bTransmissionOn = TRUE;
  EXPECT_EQ(Step(), 4);
}

TEST_F(RadarPlayback, StrayBytesCostOneStepPerFourAndMalformedRecordsAreSkipped) {
  std::vector<U8> bad = Record(1);
  bad[4 + 20 + 4 * 5] = 17;  // range index 17
  Write(Join({{'x', 'y', 'z', 'w'}, Record(0), bad, Record(2)}));
  T_RADAR_SERVER_vOpenPlayback();
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(T_RADAR_SERVER_u32SkippedRecords(), 1u);
  EXPECT_EQ(Step(), 8);
}

TEST_F(RadarPlayback, NoFileNoPlaybackAndReopeningClosesTheEarlierHandle) {
  T_RADAR_SERVER_vOpenPlayback();
  EXPECT_FALSE(T_RADAR_SERVER_bPlaybackOpen());
  EXPECT_EQ(Step(), -1);
  Write(Record(0));
  T_RADAR_SERVER_vOpenPlayback();
  const int nOpen = OpenFds();
  T_RADAR_SERVER_vOpenPlayback();
  T_RADAR_SERVER_vOpenPlayback();
  EXPECT_EQ(OpenFds(), nOpen);
  EXPECT_EQ(Step(), 0);
}

TEST_F(RadarPlayback, ARecordingOfTheDataTaskPlaysBackUnchanged) {
  // The data task records three packets as they arrive in the radar view.
  T_RADAR_DATA_vStart();
  auto vChange = [](FOURCHARID id, U32 u32) {
    auto* m = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
    *m = {};
    m->Header.Cmd = CMD_ID_NEW_DATA;
    m->FourCharId = id;
    m->dbValue.u32Val = u32;
    T_RADAR_DATA_vHandleMessage(&m->Header);
  };
  vChange(KEY_CVEW, RADAR_VIEW_PRIORITY);
  vChange(KEY_CRRD, 1);
  std::vector<std::unique_ptr<MSG_RADAR_DATA>> sent;
  for (U32 n = 0; n < 3; ++n) {
    sent.push_back(radar_data_records::Message(100 + 4 * n, std::vector<std::vector<U8>>(4, std::vector<U8>(256, U8(7 * n + 1))), n));
    auto* m = static_cast<MSG_RADAR_DATA*>(H_MEMORY_pvMalloc(sizeof(MSG_RADAR_DATA)));
    memcpy(m, sent.back().get(), sizeof *m);
    T_RADAR_DATA_vHandleMessage(&m->header);
  }
  vChange(KEY_CRRD, 0);
  test_mail::Drain(M_RADAR_DATA);  // the data task's own settings news
  ASSERT_EQ(rename((sDir + "/RadarRecording1").c_str(), (sDir + "/RadarRecording").c_str()), 0);
  T_RADAR_SERVER_vOpenPlayback();
  for (U32 n = 0; n < 3; ++n) {
    T_RADAR_SERVER_vSimulateRadar();
    auto* p = static_cast<MSG_RADAR_DATA*>(L_MBOX_Receive(M_RADAR_DATA));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->u32SweepPosition, 100 + 4 * n);
    EXPECT_EQ(p->u32DataLen, sent[n]->u32DataLen);
    EXPECT_EQ(0, memcmp(p->u32Data, sent[n]->u32Data, p->u32DataLen));
    float f = 0;
    ASSERT_TRUE(H_KEY_bRead(KEY_CRRG, &f));
    EXPECT_EQ(f, U_RADAR_fConvertIdxToRange(n));
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
}

}  // namespace
