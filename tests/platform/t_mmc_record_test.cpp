// Sonar recorder: the files of a recording byte for byte and played back,
// folder numbering, the start's refusals, statistics, a card running full,
// write errors, the size limit and refused pings.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "platform/t_mmc_record.h"
#include "platform/t_mmc_thumbnail.h"
#include "recording_fixture.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"

using namespace card_fixture;
using namespace recording_fixture;

namespace {


U32 Clock() { return 1000; }

// The record of the format's sample: beam 1, simulated, 4 samples.
const std::vector<U8> kBeam1Record = {
    0xC0, 0xDE, 0xAB, 0x20, 0x80, 0x00, 0x00, 0x00, 0x01, 0x81, 0x00, 0x00, 0x00, 0x64, 0x82, 0xFF, 0x0D, 0x1A,
    0x40, 0x83, 0x00, 0x5B, 0x8D, 0x80, 0x84, 0x00, 0x01, 0x04, 0xD2, 0x85, 0x00, 0x01, 0x00, 0x2A, 0x87, 0x00,
    0x00, 0x00, 0x7B, 0x50, 0x01, 0x51, 0x02, 0x92, 0x00, 0x03, 0x0D, 0x40, 0x53, 0x10, 0x54, 0x03, 0x95, 0x00,
    0x00, 0x00, 0x1A, 0x56, 0x05, 0x57, 0x09, 0xA0, 0x00, 0x00, 0x00, 0x04, 0x21, 0x11, 0x22, 0x33, 0x44};

}  // namespace

class Recorder : public CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    H_SDCARD_vSetFreeBytes(0, -1);
    T_MMC_vSetRecordFileLimit(0);
    T_MMC_vSetPlaybackClock(Clock);
    T_N_HISTORY_vResetColumnStores();
    T_N_HISTORY_vResetPlaybackPreparations();
    m_sCard = Card();
    Insert(0, m_sCard);
    StartTask();
    ASSERT_TRUE(WaitFor([] { return T_MMC_bIsCardWriteable(0) == TRUE; }));
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSRE, TRUE, P_NORMAL);
  }
  void TearDown() override {
    T_MMC_vCloseSonarMMCFiles(FALSE);
    (void)T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    H_SDCARD_vSetFreeBytes(0, -1);
    T_MMC_vSetRecordFileLimit(0);
    T_MMC_vSetPlaybackClock(nullptr);
    CardTask::TearDown();
  }

  // A ping of the beam at a time (ms of the ping clock) with samples of the
  // test pattern.
  void Save(U32 u32Beam, U32 u32Time, U32 u32Samples = 8, BOOLEAN bSimulated = FALSE) {
    PING p;
    p.d.Beam = static_cast<BEAM>(u32Beam);
    p.d.u32TimeStampMilliSeconds = u32Time;
    p.d.u32NumberOfSamples = u32Samples;
    p.d.bSimulated = bSimulated;
    p.d.u8Transducer = 4;
    p.d.u32TransmitFrequencyHertz = 50000 + u32Beam;
    p.d.u8TransmitCycles = 12;
    p.d.u8TransmitPower = 1;
    p.d.u32SamplePeriodMicroSeconds = 26;
    p.d.u8NoiseLevel = 3;
    p.d.u8PeakNoiseLevel = 8;
    p.d.Location = {TRUE, 123456, -654321};
    const std::vector<U8> s = Samples(u32Beam, u32Time, std::min<U32>(u32Samples, MAX_SAMPLES_PER_PING));
    std::copy(s.begin(), s.end(), p.au8.begin());
    T_MMC_vSaveRawDataToMMC(&p.d);
  }

  std::string Record() const { return m_sCard + "/RECORD"; }
  static BOOLEAN Csre() {
    BOOLEAN b = FALSE;
    return H_DATABASE_bFetchBoolean(KEY_CSRE, &b) ? b : FALSE;
  }
  static std::set<std::string> Names(const std::string& sFolder) {
    std::set<std::string> s;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(sFolder, ec)) s.insert(e.path().filename().string());
    return s;
  }
  SONAR_RECORD_THUMB_HEADER Summary(const std::string& sName = "R00001") const {
    const std::vector<U8> v = ReadFile(Record() + "/" + sName + ".DAT");
    SONAR_RECORD_THUMB_HEADER h{};
    if (v.size() == SONAR_RECORD_THUMB_HEADER_SIZE) T_MMC_vDecodeRecordSummary(v.data(), &h);
    return h;
  }

  std::string m_sCard;
};

// Beams 0 and 1 recorded and played forward: the files hold the records
// byte for byte, the summary the totals, and playback gives every ping but
// each beam's last back in time order with its fields and samples.
TEST_F(Recorder, RecordingRoundTripsThroughItsFiles) {
  test_settings::SetF(KEY_IHDG, 123.4f);
  test_settings::SetF(KEY_ISPD, 4.2f);
  test_settings::SetF(KEY_IDEP, 12.3f);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  EXPECT_EQ(test_settings::GetValid(KEY_SFSR), 1u);
  Save(0, 5000, 300 + 5000 % 7);
  {
    // The format's sample record, as the recording's second ping.
    PING p;
    p.d.Beam = 1;
    p.d.u32TimeStampMilliSeconds = 5100;
    p.d.bSimulated = TRUE;
    p.d.Location = {TRUE, -15918528, 6000000};
    p.d.u8Transducer = 2;
    p.d.u32TransmitFrequencyHertz = 200000;
    p.d.u8TransmitCycles = 16;
    p.d.u8TransmitPower = 3;
    p.d.u32SamplePeriodMicroSeconds = 26;
    p.d.u8NoiseLevel = 5;
    p.d.u8PeakNoiseLevel = 9;
    p.d.u32NumberOfSamples = 4;
    p.au8[0] = 0x11, p.au8[1] = 0x22, p.au8[2] = 0x33, p.au8[3] = 0x44;
    T_MMC_vSaveRawDataToMMC(&p.d);
  }
  for (U32 t : {5200u, 5300u, 5400u}) Save(0, t, 300 + t % 7);
  for (U32 t : {5250u, 5350u, 5450u}) Save(1, t, 2000);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_FALSE(T_MMC_bIsRecording());

  const std::string sRec = Record() + "/R00001";
  EXPECT_EQ(Names(sRec), (std::set<std::string>{"B000.SON", "B000.IDX", "B001.SON", "B001.IDX"}));
  const std::vector<U8> b1 = ReadFile(sRec + "/B001.SON");
  ASSERT_GE(b1.size(), kBeam1Record.size());
  EXPECT_EQ(std::vector<U8>(b1.begin(), b1.begin() + kBeam1Record.size()), kBeam1Record);
  EXPECT_EQ(b1.size(), kBeam1Record.size() + 3 * (SON_HEADER_SIZE + 2000));
  const std::vector<U8> b0 = ReadFile(sRec + "/B000.SON");
  ASSERT_GE(b0.size(), 4u);
  EXPECT_EQ(std::vector<U8>(b0.begin(), b0.begin() + 14),
            (std::vector<U8>{0xC0, 0xDE, 0xAB, 0x21, 0x80, 0, 0, 0, 0, 0x81, 0, 0, 0, 0}));
  // Index of beam 1: time stamps and offsets of its four records.
  const std::vector<U8> i1 = ReadFile(sRec + "/B001.IDX");
  ASSERT_EQ(i1.size(), 4 * SON_INDEX_RECORD_SIZE);
  const U32 au32Time[] = {100, 250, 350, 450};
  U32 u32Offset = 0;
  for (U32 n = 0; n < 4; ++n) {
    EXPECT_EQ(T_MMC_u32GetBigEndian32(&i1[8 * n]), au32Time[n]);
    EXPECT_EQ(T_MMC_u32GetBigEndian32(&i1[8 * n + 4]), u32Offset);
    u32Offset += n == 0 ? static_cast<U32>(kBeam1Record.size()) : static_cast<U32>(SON_HEADER_SIZE + 2000);
  }
  const SONAR_RECORD_THUMB_HEADER h = Summary();
  EXPECT_EQ(h.u8Version, 0xC1);
  EXPECT_EQ(h.u32NumberOfPings, 8u);
  EXPECT_EQ(h.u32TotalTimeMs, 450u);
  EXPECT_EQ(h.u32PingSizeBytes, SON_HEADER_SIZE + 2000);
  EXPECT_EQ(h.u32FirstPingPeriodMs, 100u);
  EXPECT_EQ(h.u32BeamMask, 3u);
  EXPECT_STREQ(h.RecordingStartWaypoint.sName, "R00001.SON");
  EXPECT_EQ(TakeViewMarks().eLatest, THUMBNAIL_RECORDING_TYPE);

  // Played forward.
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, (Record() + "/R00001.DAT").c_str()));
  PING p;
  std::vector<READ> got;
  std::vector<U32> indices;
  std::set<U32> ended;
  for (int n = 0; n < 40 && ended.size() < 2; ++n) {
    const READ r = Read(p, PLAYBACK_MODE_FORWARD);
    if (r.u32Result == MMC_PING_BEAM_ENDED) ended.insert(r.u32Beam);
    if (r.u32Result != MMC_PING_READ) continue;
    got.push_back(r);
    indices.push_back(p.d.u32PingIndex);
    const U32 u32Count = p.d.Beam == 1 && r.u32Time == 100 ? 4 : (p.d.Beam == 1 ? 2000 : 300 + (r.u32Time + 5000) % 7);
    ASSERT_EQ(p.d.u32NumberOfSamples, u32Count) << r.u32Time;
    if (r.u32Time != 100) {
      const std::vector<U8> want = Samples(p.d.Beam, r.u32Time + 5000, u32Count);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), p.au8.begin())) << r.u32Time;
      EXPECT_EQ(p.d.u8Transducer, 4);
      EXPECT_EQ(p.d.u32TransmitFrequencyHertz, 50000u + p.d.Beam);
      EXPECT_EQ(p.d.u8TransmitCycles, 12);
      EXPECT_EQ(p.d.u8NoiseLevel, 3);
      EXPECT_EQ(p.d.u8PeakNoiseLevel, 8);
      EXPECT_TRUE(p.d.Location.bPositionValid);
      EXPECT_EQ(p.d.Location.s32LongitudeMM, 123456);
      EXPECT_EQ(p.d.Location.s32LatitudeMM, -654321);
    } else {
      EXPECT_EQ(p.au8[3], 0x44);
      EXPECT_EQ(p.d.u32TransmitFrequencyHertz, 200000u);
      EXPECT_EQ(p.d.Location.s32LongitudeMM, -15918528);
    }
    EXPECT_FALSE(p.d.bReversePing);
    EXPECT_NEAR(test_settings::GetValidF(KEY_IHDG), 123.4f, 1e-4);
  }
  EXPECT_EQ(ended, (std::set<U32>{0, 1}));
  // Every ping but the last of each beam, in time-stamp order.
  std::vector<std::pair<U32, U32>> order;
  for (const READ& r : got) order.emplace_back(r.u32Time, r.u32Beam);
  const std::vector<std::pair<U32, U32>> want = {{0, 0}, {100, 1}, {200, 0}, {250, 1}, {300, 0}, {350, 1}};
  EXPECT_EQ(order, want);
  EXPECT_EQ(indices, (std::vector<U32>{0, 1, 2, 5, 3, 6}));
  // Each waits the time since the one before.
  std::vector<S32> delays;
  for (const READ& r : got) delays.push_back(r.s32Delay);
  EXPECT_EQ(delays, (std::vector<S32>{0, 100, 100, 50, 50, 50}));
}

// Folder numbers follow SFSR and wrap to 1 after 99,999; 21 numbers in use
// make the start fail with SFSR at the first one tried.
TEST_F(Recorder, FoldersAreNumberedFromTheLastOne) {
  struct Case {
    const char* pcWhat;
    S64 s64Sfsr;  // -1: not set
    std::vector<U32> taken;
    const char* pcWant;
  };
  const Case aCases[] = {
      {"first recording", -1, {}, "R00001"},
      {"after SFSR", 41, {}, "R00042"},
      {"taken numbers skipped", 41, {42, 43}, "R00044"},
      {"SFSR at the end", 99999, {}, "R00001"},
      {"wrap keeps five digits", 99997, {99998, 99999}, "R00001"},
  };
  for (const Case& c : aCases) {
    std::error_code ec;
    fs::remove_all(Record(), ec);
    fs::create_directories(Record());
    for (U32 n : c.taken) fs::create_directories(Record() + "/R" + std::string(5 - std::to_string(n).size(), '0') + std::to_string(n));
    if (c.s64Sfsr < 0) H_DATABASE_vDeleteEntry(KEY_SFSR);
    else test_settings::Set(KEY_SFSR, static_cast<U32>(c.s64Sfsr));
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles()) << c.pcWhat;
    Save(0, 10);
    T_MMC_vCloseSonarMMCFiles(FALSE);
    EXPECT_TRUE(fs::exists(Record() + "/" + c.pcWant + "/B000.SON")) << c.pcWhat;
    EXPECT_EQ(test_settings::GetValid(KEY_SFSR), static_cast<U32>(std::stoul(c.pcWant + 1))) << c.pcWhat;
  }
  std::error_code ec;
  fs::remove_all(Record(), ec);
  for (U32 n = 5; n <= 25; ++n) fs::create_directories(Record() + "/R000" + (n < 10 ? "0" : "") + std::to_string(n));
  test_settings::Set(KEY_SFSR, 4);
  const std::set<std::string> before = Names(Record());
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
  EXPECT_EQ(test_settings::GetValid(KEY_SFSR), 5u);
  EXPECT_EQ(Names(Record()), before);
  EXPECT_FALSE(T_MMC_bIsRecording());
}

// The start sends CMD_ID_PING_START and marks the place; the summary takes
// the settings of that moment.
TEST_F(Recorder, StartAnnouncesAndMarksTheRecording) {
  test_settings::Set(KEY_YSWA, 1);
  test_settings::SetF(KEY_IVLT, 12.46f);
  test_settings::Set(KEY_SMDL, 4021);
  test_settings::SetF(KEY_ITMP, 17.6f);
  test_settings::SetF(KEY_IBAR, 1013.2f);
  test_settings::Set(KEY_IDTM, 777000);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 6000000, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, -3000, P_NORMAL));
  DrainView();
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  bool bStart = false;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MB_VIEW))) {
    if (pMsg->Cmd == CMD_ID_PING_START) {
      const auto* p = reinterpret_cast<const MSG_PING_VIEW_START*>(pMsg);
      bStart = true;
      EXPECT_EQ(p->u32StartDateTime, 777000u);
      EXPECT_EQ(p->u8DeviceNumber, 0);
      EXPECT_STREQ(p->sFileName, "R00001");
      EXPECT_GT(p->u32CardSizeKB, 0u);
      EXPECT_GT(p->u32CardAvailableKB, 0u);
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  EXPECT_TRUE(bStart);
  ASSERT_EQ(Marks().size(), 1u);
  const WAYPOINT w = Marks()[0];
  EXPECT_STREQ(w.sName, "R00001");
  EXPECT_EQ(w.u8Icon, T_MMC_RECORDING_MARK_ICON);
  Save(0, 1);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  const SONAR_RECORD_THUMB_HEADER h = Summary();
  EXPECT_EQ(h.u8WaterType, 1);
  EXPECT_EQ(h.u8BatteryVoltage, 125);
  EXPECT_TRUE(h.bWaypointValid);
  EXPECT_EQ(h.u32ModelNumber, 4021u);
  EXPECT_EQ(h.u32Temperature, 18u);
  EXPECT_EQ(h.u32Pressure, 1013u);
  EXPECT_EQ(h.RecordingStartWaypoint.u32DateTime, 777000u);
  EXPECT_EQ(h.RecordingStartWaypoint.pt.x, -3000);
  EXPECT_EQ(h.RecordingStartWaypoint.pt.y, 6000000);
  EXPECT_EQ(h.u32NumberOfPings, 1u);
  EXPECT_EQ(h.u32FirstPingPeriodMs, 0u);

  // Settings that are not there give the summary's "none" values.
  for (const char* pc : {"YSWA", "IVLT", "ITMP", "IBAR", "IDTM", "ILAT"}) H_DATABASE_vDeleteEntry(H_DATABASE_fcidFromText(pc));
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Save(0, 1);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  const SONAR_RECORD_THUMB_HEADER none = Summary("R00002");
  EXPECT_EQ(none.u8WaterType, 255);
  EXPECT_EQ(none.u8BatteryVoltage, 0);
  EXPECT_FALSE(none.bWaypointValid);
  EXPECT_EQ(none.u32Temperature, 0u);
  EXPECT_EQ(none.u32Pressure, 0u);
  EXPECT_EQ(none.RecordingStartWaypoint.u32DateTime, 0u);
}

// No start with 200 KB or less free, nor without a card; a removal after a
// failed start leaves nothing, and a removal of a recording removes it all.
TEST_F(Recorder, FailedStartAndRemovalLeaveNothing) {
  H_SDCARD_vSetFreeBytes(0, 200 * 1024);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
  T_MMC_vCloseSonarMMCFiles(TRUE);
  EXPECT_TRUE(Names(Record()).empty());
  EXPECT_TRUE(Marks().empty());

  H_SDCARD_vSetFreeBytes(0, 300 * 1024);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Save(0, 1);
  Save(1, 2);
  T_MMC_vCloseSonarMMCFiles(TRUE);
  EXPECT_TRUE(Names(Record()).empty());
  EXPECT_EQ(TakeViewMarks().eLatest, THUMBNAIL_NONE);

  // A recording without pings leaves its empty summary and folder.
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  const std::string sName = "R0000" + std::to_string(test_settings::GetValid(KEY_SFSR));
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_EQ(Names(Record()), (std::set<std::string>{sName, sName + ".DAT"}));
  EXPECT_EQ(fs::file_size(Record() + "/" + sName + ".DAT"), 0u);

  ASSERT_TRUE(H_SDCARD_bRemove(0));
  CheckCards();
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
}

// CRCP, CRAV and CRPB follow the reference beam, the lowest that pinged
// lately; other beams move only CRBS.
TEST_F(Recorder, StatisticsFollowTheReferenceBeam) {
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  const U32 u32Size = SON_HEADER_SIZE + 8;
  Save(1, 1000);
  EXPECT_EQ(test_settings::GetValid(KEY_CRCP), 0u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRAV), 0u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 0u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRPB), u32Size);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), u32Size);
  Save(0, 1040);  // beam 1 pinged lately: it is the reference
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 0u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), 2 * u32Size);
  Save(1, 1100);  // beam 0 is now the lowest that pinged lately
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), 3 * u32Size);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 0u);
  Save(0, 1240);
  EXPECT_EQ(test_settings::GetValid(KEY_CRCP), 240u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRAV), 240u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRTS), 240u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRPB), 3 * u32Size);
  Save(0, 1300);
  EXPECT_EQ(test_settings::GetValid(KEY_CRCP), 60u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRAV), 150u);
  EXPECT_EQ(test_settings::GetValid(KEY_CRPB), u32Size);
  EXPECT_EQ(test_settings::GetValid(KEY_CRBS), 5 * u32Size);
}

// The heading word prefers the compass; missing values are written as 0.
TEST_F(Recorder, HeadingSpeedAndDepthComeFromTheSettings) {
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  test_settings::SetF(KEY_IHDG, 10.0f);
  test_settings::SetF(KEY_IHDC, 270.5f);
  test_settings::SetF(KEY_ISPD, 70000.0f);  // beyond 16 bits: held at the largest
  test_settings::SetF(KEY_IDEP, 3.45f);
  Save(0, 0);
  for (const char* pc : {"IHDG", "IHDC", "ISPD", "IDEP"}) H_DATABASE_vDeleteEntry(H_DATABASE_fcidFromText(pc));
  Save(0, 10);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  const std::vector<U8> v = ReadFile(Record() + "/R00001/B000.SON");
  ASSERT_EQ(v.size(), 2 * (SON_HEADER_SIZE + 8));
  EXPECT_EQ(T_MMC_u32GetBigEndian32(&v[25]), 0x10000u | 2705);
  EXPECT_EQ(T_MMC_u32GetBigEndian32(&v[30]), 0x1FFFFu);
  EXPECT_EQ(T_MMC_u32GetBigEndian32(&v[35]), 34u);
  const U8* p2 = &v[SON_HEADER_SIZE + 8];
  EXPECT_EQ(T_MMC_u32GetBigEndian32(p2 + 25), 0u);
  EXPECT_EQ(T_MMC_u32GetBigEndian32(p2 + 30), 0u);
  EXPECT_EQ(T_MMC_u32GetBigEndian32(p2 + 35), 0u);
}

// The space left is reckoned after every ping whatever its beam; the
// recording stops with the full-card message while the card still has
// room, and keeps what it holds.
TEST_F(Recorder, CardRunningFullStopsTheRecording) {
  const U32 u32Samples = 20000;
  const U32 u32Size = SON_HEADER_SIZE + u32Samples;
  H_SDCARD_vSetFreeBytes(0, 400 * 1024);  // about ten pings above the reserve
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  U32 u32Written = 0;
  for (U32 n = 0; n < 40 && T_MMC_bIsRecording(); ++n) {
    Save(n % 2 == 0 ? 1 : 0, 100 * n, u32Samples);
    ++u32Written;
  }
  EXPECT_FALSE(T_MMC_bIsRecording());
  // The first ping after which no more than 200 KB were left.
  const U32 u32Expected = (200 * 1024 + u32Size - 1) / u32Size;
  EXPECT_EQ(u32Written, u32Expected);
  EXPECT_EQ(T_MMC_eGetStatus(), MMC_FULL);
  EXPECT_EQ(MessageText(), "Memory Card Full.  Recording has stopped.");
  EXPECT_FALSE(Csre());
  EXPECT_EQ(ReviewStatesAsked(), std::vector<SR_VIEW_STATE>{SR_VIEW_THUMBNAILS});
  EXPECT_EQ(Summary().u32NumberOfPings, u32Written);
  Save(0, 99999);
  EXPECT_EQ(Summary().u32NumberOfPings, u32Written);
}

// A beam's data file the card refuses ends the recording with its message;
// what was written before stays, summary and all. The refusal comes at the
// open (a link where the file goes) or in the write (a file that may grow
// no further: the process's file-size limit, the signal of a write past it
// ignored so that the write fails instead).
TEST_F(Recorder, WriteErrorKeepsWhatWasRecorded) {
  struct SIZE_LIMIT {
    explicit SIZE_LIMIT(rlim_t nBytes) {
      EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
      pfOld = signal(SIGXFSZ, SIG_IGN);
      rlimit r = old;
      r.rlim_cur = nBytes;
      EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
    }
    ~SIZE_LIMIT() {
      EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
      signal(SIGXFSZ, pfOld);
    }
    rlimit old{};
    sighandler_t pfOld;
  };
  const struct {
    const char* pcWhat;
    bool bLink;
  } aCases[] = {{"a link where the data file goes", true}, {"a write the file cannot take", false}};
  int n = 0;
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    const std::string sName = "R0000" + std::to_string(++n);
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
    Save(0, 0);
    Save(0, 100);
    Save(0, 200);
    if (c.bLink) {
      ASSERT_EQ(symlink("/dev/full", (Record() + "/" + sName + "/B001.SON").c_str()), 0);
      Save(1, 250, 5000);
    } else {
      const SIZE_LIMIT limit(1000);
      Save(1, 250, 5000);
    }
    EXPECT_FALSE(T_MMC_bIsRecording());
    EXPECT_EQ(T_MMC_eGetStatus(), MMC_WRITE_ERROR);
    EXPECT_EQ(MessageText(), "Error writing to MMC card.  Recording has stopped.");
    EXPECT_FALSE(Csre());
    const SONAR_RECORD_THUMB_HEADER h = Summary(sName);
    EXPECT_EQ(h.u32NumberOfPings, 3u);
    EXPECT_EQ(h.u32BeamMask, 1u);
    EXPECT_EQ(ReadFile(Record() + "/" + sName + "/B000.SON").size(), 3 * (SON_HEADER_SIZE + 8));
    EXPECT_EQ(ReadFile(Record() + "/" + sName + "/B000.IDX").size(), 3 * SON_INDEX_RECORD_SIZE);
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, (Record() + "/" + sName + ".DAT").c_str()));
    PING p;
    EXPECT_EQ(Read(p, PLAYBACK_MODE_FORWARD).u32Result, MMC_PING_READ);
    EXPECT_EQ(Read(p, PLAYBACK_MODE_FORWARD).u32Result, MMC_PING_READ);
    EXPECT_EQ(Read(p, PLAYBACK_MODE_FORWARD).u32Result, MMC_PING_BEAM_ENDED);
    (void)T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSRE, TRUE, P_NORMAL);
  }
}

// A data file that would grow past its largest size ends the recording with
// the "maximum length" dialog, which waits for EXIT.
TEST_F(Recorder, DataFileAtItsLargestEndsTheRecording) {
  const U32 u32Size = SON_HEADER_SIZE + 8;
  T_MMC_vSetRecordFileLimit(3 * u32Size + 10);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  for (U32 n = 0; n < 4; ++n) Save(1, 10 * n);
  EXPECT_FALSE(T_MMC_bIsRecording());
  EXPECT_EQ(T_MMC_eGetStatus(), MMC_FILE_TOO_BIG);
  EXPECT_FALSE(Csre());
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0), lsSUCCESS);
  EXPECT_EQ(Summary().u32NumberOfPings, 3u);
  EXPECT_EQ(ReadFile(Record() + "/R00001/B001.SON").size(), 3 * u32Size);
}

// A ping with more samples than a ping holds is refused and counted, the
// recording goes on; a beam beyond 4 ends it as a write error.
TEST_F(Recorder, ImpossiblePingsAreRefused) {
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  const U32 u32Before = T_MMC_u32RefusedPings();
  Save(0, 0, MAX_SAMPLES_PER_PING + 1);
  PING p;
  p.d.Beam = 0;
  p.d.u32NumberOfSamples = 10;
  p.d.pu8RawSonarData = nullptr;
  T_MMC_vSaveRawDataToMMC(&p.d);
  EXPECT_EQ(T_MMC_u32RefusedPings(), u32Before + 2);
  EXPECT_TRUE(T_MMC_bIsRecording());
  Save(0, 10, MAX_SAMPLES_PER_PING);
  Save(5, 20);
  EXPECT_FALSE(T_MMC_bIsRecording());
  EXPECT_EQ(T_MMC_eGetStatus(), MMC_WRITE_ERROR);
  EXPECT_EQ(Summary().u32NumberOfPings, 1u);
  EXPECT_EQ(ReadFile(Record() + "/R00001/B000.SON").size(), SON_HEADER_SIZE + MAX_SAMPLES_PER_PING);
}

// The processing task's message after a failed start.
TEST_F(Recorder, ErrorMessageOnlyWhenNoneIsUp) {
  T_MMC_vDrawErrorMessage();
  EXPECT_EQ(MessageText(), "Error creating file.  Recording has stopped.");
  T_MMC_vShowMessageWith(SUCCESS, "x");
  T_MMC_vDrawErrorMessage();
  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);
}
