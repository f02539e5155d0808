// Column decisions: columns per ping by scroll speed, depth and playback
// speed, the duplication for uneven ping sequences, which beams may add
// columns, the pings swallowed after a playback seek, the beam selection and
// the playback direction changes.
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "process_fixture.h"
#include "runtime/system_state.h"
#include "sonar/t_n_process_depth.h"

namespace process_test {
namespace {

class Columns_ : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    StartDirect();
  }
  // Columns beam b gets for each of n pings.
  static std::vector<U32> PerPing(BEAM b, int n) {
    std::vector<U32> v;
    for (int i = 0; i < n; ++i) {
      const U32 u32Before = Columns(b);
      vAddNewColumns(0, b, 1);
      v.push_back(Columns(b) - u32Before);
    }
    return v;
  }
  static void Playback(U32 u32Mode) {
    auto* p = static_cast<MSG_NEW_PLAYBACK_STATE*>(H_MEMORY_pvMalloc(sizeof(MSG_NEW_PLAYBACK_STATE)));
    p->header.Cmd = CMD_ID_NEW_PLAYBACK_STATE;
    p->u32PlaybackMode = u32Mode;
    ASSERT_EQ(L_MBOX_Send(M_PROCESS, p, 3, 0), lsSUCCESS);
    Handle();
  }
};

TEST_F(Columns_, ColumnsPerPingByScrollSpeed) {
  Set(KEY_SSSP, 5);
  EXPECT_EQ(PerPing(BEAM_200, 5), (std::vector<U32>{1, 1, 1, 1, 1}));
  Set(KEY_SSSP, 3);
  EXPECT_EQ(PerPing(BEAM_200, 10), (std::vector<U32>{0, 1, 0, 1, 1, 0, 1, 0, 1, 1}));
  Set(KEY_SSSP, 7);
  EXPECT_EQ(PerPing(BEAM_200, 5), (std::vector<U32>{1, 1, 2, 1, 2}));
  // Beyond 50 m the rate doubles.
  Set(KEY_SSSP, 5);
  T_N_PROCESS_vUpdateDepthInDatabase(60.0f);
  EXPECT_EQ(PerPing(BEAM_200, 3), (std::vector<U32>{2, 2, 2}));
  g_u32Clock += 300;
  T_N_PROCESS_vUpdateDepthInDatabase(20.0f);
  EXPECT_EQ(PerPing(BEAM_200, 2), (std::vector<U32>{1, 1}));
  // Fast playback multiplies it.
  Change(KEY_CCST, STATE_PLAYBACK);
  Playback(PLAYBACK_MODE_4XFORWARD);
  EXPECT_EQ(PerPing(BEAM_200, 2), (std::vector<U32>{4, 4}));
  Playback(PLAYBACK_MODE_2XREVERSE);
  EXPECT_EQ(PerPing(BEAM_200, 2), (std::vector<U32>{2, 2}));
}

TEST_F(Columns_, UnevenSequencesAreEvenedOut) {
  Set(KEY_SSSP, 5);
  // Cycles 0,1 | 0,1,2 | 0: beam 2 pinged in one cycle only and gets its
  // columns again; beams 0 and 1 do not.
  for (BEAM b : {0, 1, 0, 1, 2, 0}) vAddNewColumns(0, b, 1);
  EXPECT_EQ(Columns(BEAM_LF), 3u);
  EXPECT_EQ(Columns(BEAM_200), 2u);
  EXPECT_EQ(Columns(BEAM_IMAGING_LEFT), 2u);
  // Regular cycles add nothing.
  ResetColumns();
  for (int i = 0; i < 4; ++i)
    for (BEAM b : {0, 1}) vAddNewColumns(0, b, 1);
  EXPECT_EQ(Columns(BEAM_LF), 4u);
  EXPECT_EQ(Columns(BEAM_200), 4u);
  // In jigging mode nothing is duplicated.
  T_N_PROCESS_vResetState();
  StartDirect();
  Set(KEY_SSSP, 5);
  Change(KEY_YJIG, TRUE);
  ResetColumns();
  for (BEAM b : {0, 1, 0, 1, 2, 0}) vAddNewColumns(0, b, 1);
  EXPECT_EQ(Columns(BEAM_IMAGING_LEFT), 1u);
}

TEST_F(Columns_, WhichBeamsMayAddColumns) {
  struct CASE {
    BEAM beam;
    U32 yst1, yst2, yst3;
    BOOLEAN bSonar;
    U32 u32Network;  // ENPM
    bool bAdds;
  } const aCases[] = {
      {BEAM_200, 1, 0, 0, TRUE, 0, true},
      {BEAM_LF, 0, 0, 0, TRUE, 0, false},
      {BEAM_200, 1, 0, 0, FALSE, 0, false},
      {BEAM_200, 1, 0, 0, FALSE, 1u << SONAR_SOURCE_2D, true},
      {BEAM_IMAGING_LEFT, 15, 0, 0, TRUE, 0, true},  // the 455 kHz down beam of transducer 15
      {BEAM_IMAGING_LEFT, 1, 0, 5, TRUE, 0, true},
      {BEAM_IMAGING_LEFT, 1, 0, 5, FALSE, 1u << SONAR_SOURCE_FK, true},
      {BEAM_IMAGING_LEFT, 1, 0, 0, TRUE, 0, false},
      {BEAM_IMAGING_RIGHT, 1, 17, 0, FALSE, 1u << SONAR_SOURCE_PK, true},
      {BEAM_IMAGING_RIGHT, 1, 0, 5, TRUE, 0, true},
      {BEAM_IMAGING_RIGHT, 1, 0, 0, TRUE, 0, false},
      {BEAM_COMPOSITE_DOWN, 1, 1, 1, TRUE, 0xF, false},
  };
  for (const CASE& c : aCases) {
    Set(KEY_YST1, c.yst1);
    Set(KEY_YST2, c.yst2);
    Set(KEY_YST3, c.yst3);
    Change(KEY_ISEN, c.bSonar);
    Change(KEY_ENPM, c.u32Network);
    EXPECT_EQ(bCheckAddColumns(c.beam, 0, 0) != FALSE, c.bAdds)
        << int(c.beam) << " YST " << c.yst1 << "/" << c.yst2 << "/" << c.yst3 << " sonar " << int(c.bSonar);
  }
}

TEST_F(Columns_, SideBeamsInJiggingModeWaitForThe200kHzBeam) {
  Set(KEY_YST3, 5);
  Change(KEY_YJIG, TRUE);
  SYNTH side;
  side.beam = BEAM_IMAGING_LEFT;
  side.u8Transducer = 5;
  side.u32Frequency = 455000;
  SYNTH lf;
  lf.beam = BEAM_LF;
  lf.u32Frequency = 83000;
  Process(lf);
  Process(side);
  EXPECT_EQ(Columns(BEAM_IMAGING_LEFT), 0u) << "after a low-frequency ping";
  Process(SYNTH{});
  Process(side);
  EXPECT_EQ(Columns(BEAM_IMAGING_LEFT), 1u) << "after a 200 kHz ping";
}

TEST_F(Columns_, BeamSelection) {
  struct CASE {
    U32 u32Transducer;  // YST1
    U32 u32Selected;    // YSSV
    U32 u32Taken;
  } const aCases[] = {
      {1, 3, 4},  {1, 5, 4},  {1, 4, 4}, {1, 0, 0}, {1, 1, 1}, {15, 0, 1},  // no low-frequency beam
      {15, 5, 1}, {1, 2, 1},                                                // no 455 kHz down beam
      {15, 4, 1}, {15, 2, 2},
  };
  for (const CASE& c : aCases) {
    Set(KEY_YST1, c.u32Transducer);
    Change(KEY_YSSV, c.u32Selected);
    EXPECT_EQ(g_sProcess.u32BeamSelected, c.u32Taken) << c.u32Transducer << "/" << c.u32Selected;
  }
  // Choosing the low-frequency beam takes its depth at once.
  T_N_PROCESS_vInitDepthHistory();
  Set(KEY_YST1, 1);
  Change(KEY_YSSV, 1);
  Change(KEY_YSSV, 0);
  BEAM_DEPTH_HISTORY h{};
  T_N_PROCESS_vGetDepthHistory(&h);
  EXPECT_EQ(h.u32LFBeamValidCnt, 6u);
  EXPECT_EQ(h.u32HFBeamValidCnt, 0u);
}

TEST_F(Columns_, PlaybackDirectionSeeksAndSwallowsSixPings) {
  Set(KEY_SSSP, 5);
  Change(KEY_CCST, STATE_PLAYBACK);
  Playback(PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(g_sHistory.u32ScrollDirectionSets.load(), 0u);
  // Turning to reverse: the recording seeks to the columns on screen and the
  // next six pings add no columns.
  Playback(PLAYBACK_MODE_REVERSE);
  const HISTORY_MODULE_STATE& h = g_sHistory;
  EXPECT_EQ(h.u32ScrollDirectionSets.load(), 1u);
  EXPECT_TRUE(h.s_bReverseScroll.load());
  EXPECT_FALSE(h.s_bEndFill.load());
  for (int i = 0; i < 6; ++i) Process(SYNTH{});
  EXPECT_EQ(Columns(BEAM_200), 0u);
  Process(SYNTH{});
  EXPECT_EQ(Columns(BEAM_200), 1u);
  // The same mode again changes nothing; a reverse mode to another reverse
  // mode neither.
  Playback(PLAYBACK_MODE_REVERSE);
  Playback(PLAYBACK_MODE_2XREVERSE);
  EXPECT_EQ(g_sHistory.u32ScrollDirectionSets.load(), 1u);
  // End fill: reverse with end fill, no seek; leaving it: forward, no fill.
  Playback(PLAYBACK_MODE_FORWARD);
  Playback(PLAYBACK_MODE_END_FILL);
  EXPECT_EQ(h.u32ScrollDirectionSets.load(), 3u);
  EXPECT_TRUE(h.s_bReverseScroll.load());
  EXPECT_TRUE(h.s_bEndFill.load());
  Playback(PLAYBACK_MODE_FORWARD);
  EXPECT_FALSE(h.s_bReverseScroll.load());
  EXPECT_FALSE(h.s_bEndFill.load());
  // Out of playback a reverse scroll is ended.
  Playback(PLAYBACK_MODE_REVERSE);
  Change(KEY_CCST, STATE_NORMAL_RUN);
  Playback(PLAYBACK_MODE_STOP);
  EXPECT_FALSE(h.s_bReverseScroll.load());
  EXPECT_FALSE(g_sProcess.bReverseScroll);
}

TEST_F(Columns_, PlaybackPreparationAndDepthInReverse) {
  Change(KEY_CCST, STATE_PLAYBACK);
  SYNTH s;
  s.u32BottomSample = SampleOfMetres(10.0f);
  s.u32Samples = s.u32BottomSample + 300;
  Process(s);
  EXPECT_EQ(T_N_HISTORY_u32PlaybackPreparations(), 0u) << "a ping without an index";
  PING_DESCRIPTOR* p = Take();
  Fill(p, s);
  p->u32PingIndex = 7;
  T_N_PROCESS_vProcessPing(p);
  EXPECT_EQ(T_N_HISTORY_u32PlaybackPreparations(), 1u);
  Process(s);
  EXPECT_EQ(T_N_HISTORY_u32PlaybackPreparations(), 1u) << "once";
  // Playing backwards, the depth is not published.
  Playback(PLAYBACK_MODE_REVERSE);
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_IDE2, M_CBUG, TRUE, FALSE, TRUE));
  g_u32Clock += 1000;
  Process(s);
  EXPECT_EQ(L_MBOX_Receive(M_CBUG), nullptr);
}

TEST_F(Columns_, RecordingWithoutACardIsRefused) {
  // No card: the bad click, CSRE back to 0, and pings go on unrecorded.
  Change(KEY_CSRE, 1);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0), lsSUCCESS);
  EXPECT_EQ(Get(KEY_CSRE), 0u);
  Handle();
  EXPECT_FALSE(T_MMC_bIsRecording());
  EXPECT_FALSE(g_sProcess.bRecordSonarActive);
  Process(SYNTH{});
  EXPECT_EQ(Columns(BEAM_200), 1u);
}

}  // namespace
}  // namespace process_test
