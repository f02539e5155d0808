// The radar server task's reply handling, states, silence and tuning checks,
// model tables, settings reactions and transmission, driven through its
// handlers with the antenna unit's frames recorded and a stepped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_radar.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "radar_antenna.h"
#include "radar_data_mail.h"
#include "radar_share_record.h"
#include "radar_view_mail.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "test_settings.h"
#include "ui/u_view.h"

namespace {

using radar_antenna::Bytes;
using radar_antenna::DEFAULTS;
using radar_antenna::PRESETS;
using radar_antenna::SETUP;
using radar_antenna::FRAME;
using radar_antenna::RECORDER;
using namespace test_settings;

constexpr U8 D = RADAR_LEAD_DOLLAR, A = RADAR_LEAD_AMP, H = RADAR_LEAD_HASH;

std::vector<FRAME> Concat(std::initializer_list<std::vector<FRAME>> l) {
  std::vector<FRAME> v;
  for (const auto& p : l) v.insert(v.end(), p.begin(), p.end());
  return v;
}

U64 s_u64Now = 0;
U64 Now() { return s_u64Now; }

struct RadarServer : ::testing::Test {
  static constexpr U64 T0 = 5'000'000;

  void SetUp() override {
    RECORDER::Install();
    // One client unit, so that changes are mirrored.
    radar_share_record::RECORD::Install();
    const GMSG_ADDRESS client = radar_share_record::Address("10.0.0.9", RADAR_CLIENT_TCP_PORT);
    ASSERT_TRUE(T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &client, TRUE, 0x0A0009));
    s_u64Now = T0;
    T_RADAR_SERVER_vSetClock(Now);
    g_sRadarServer.u32SystemState = STATE_NORMAL_RUN;
    T_RADAR_SERVER_vSetDefaults(FALSE);
    RECORDER::Clear();
  }
  void TearDown() override {
    T_RADAR_SERVER_vResetState();
    U_RADAR_SERVER_vSetSendHook(nullptr);
    T_RADAR_SERVER_vSetClock(nullptr);
  }

  static void Feed(const std::vector<U8>& v) { T_RADAR_SERVER_vHandleDatagram(v); }
  static void Change(FOURCHARID id, U32 u32) {
    MESSAGE_NEW_DATA m{};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = id;
    m.dbValue.u32Val = u32;
    m.bValid = TRUE;
    T_RADAR_SERVER_vHandleNewData(&m);
  }
  static void ChangeF(FOURCHARID id, float f) {
    MESSAGE_NEW_DATA m{};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = id;
    m.dbValue.fVal = f;
    m.bValid = TRUE;
    T_RADAR_SERVER_vHandleNewData(&m);
  }
  static void Ready() {
    Feed(Bytes({H, 0x74, 0x00}));
    ASSERT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
    RECORDER::Clear();
  }
  static U32 Mirrored(FOURCHARID id) { return radar_share_record::RECORD::Last(id); }
  static U32 Bits(float f) {
    U32 u32 = 0;
    memcpy(&u32, &f, sizeof u32);
    return u32;
  }
};

TEST_F(RadarServer, WarmUpCountsDownThenSendsTheSetUpInOrderAndEndsReady) {
  Feed(Bytes({D, 0x61, 45}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_WARMING_UP);
  Feed(Bytes({D, 0x61, 0xA5}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_WARMING_UP);
  EXPECT_TRUE(RECORDER::Take().empty());
  Feed(Bytes({A, 0x61, 0x11}));
  EXPECT_EQ(RECORDER::Take(), Concat({{{H, 0x61, 0x11}}, DEFAULTS, PRESETS, SETUP}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
  EXPECT_EQ(Get(KEY_CRSE), static_cast<U32>(RADAR_STATE_READY));
  EXPECT_EQ(Get(KEY_IRDR), static_cast<U32>(RADAR_STATE_READY));
  EXPECT_EQ(Mirrored(KEY_CRSE), static_cast<U32>(RADAR_STATE_READY));
}

TEST_F(RadarServer, SilenceOverThirtySecondsGivesNotPresentOnceAndAReplyBringsReadyBack) {
  Ready();
  struct TICK {
    U64 u64After;
    RADAR_STATE eState;
    U32 u32Losses;
  };
  // The last reply came at T0; the heartbeat ticks every 10 s.
  constexpr TICK TICKS[] = {{10'000, RADAR_STATE_READY, 0},
                            {30'000, RADAR_STATE_READY, 0},
                            {30'001, RADAR_STATE_NOT_PRESENT, 1},
                            {40'001, RADAR_STATE_NOT_PRESENT, 1},
                            {90'001, RADAR_STATE_NOT_PRESENT, 1}};
  for (const TICK& t : TICKS) {
    s_u64Now = T0 + t.u64After;
    T_RADAR_SERVER_vOnHeartbeatTimer();
    EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0xAB, 0x11}})) << t.u64After;
    EXPECT_EQ(T_RADAR_SERVER_eState(), t.eState) << t.u64After;
    EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, t.u32Losses) << t.u64After;
  }
  Feed(Bytes({H, 0xAB}));
  EXPECT_EQ(RECORDER::Take(), Concat({DEFAULTS, PRESETS, SETUP}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
  // The reply counts as a response: the next loss needs 30 s of silence again.
  s_u64Now += 29'000;
  T_RADAR_SERVER_vOnHeartbeatTimer();
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
}

TEST_F(RadarServer, SilenceWhileTransmittingStopsTransmissionFirst) {
  Ready();
  Change(KEY_CRXM, 1);
  Feed(Bytes({H, 0x74, 0x11}));
  ASSERT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
  s_u64Now += 30'001;
  T_RADAR_SERVER_vOnHeartbeatTimer();
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_NOT_PRESENT);
  EXPECT_EQ(Get(KEY_CRXM), 0u);
}

TEST_F(RadarServer, ReportsDoNotCountAsResponses) {
  Ready();
  s_u64Now += 25'000;
  Feed(Bytes({D, 0x61, 20}));
  Feed(Bytes({A, 0x65, 'R'}));
  s_u64Now += 6'000;
  T_RADAR_SERVER_vOnHeartbeatTimer();
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_NOT_PRESENT);
}

TEST_F(RadarServer, WithoutAnyReplyYetSilenceIsNotALoss) {
  s_u64Now += 100'000;
  T_RADAR_SERVER_vOnHeartbeatTimer();
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, 0u);
}

TEST_F(RadarServer, ShortRepliesAreDroppedAndCounted) {
  const std::vector<U8> STATUS = radar_antenna::Status(RADAR_STATUS_STANDBY);
  const std::vector<std::vector<U8>> SHORT = {
      Bytes({H}),
      Bytes({H, 0x72}),
      Bytes({H, 0x74}),
      Bytes({H, 0x41}),
      std::vector<U8>(STATUS.begin(), STATUS.end() - 1),
      Bytes({H, 0x9C, 0, 1, 0}),
      Bytes({H, 0xA9, 10, 0, 0}),
      Bytes({H, 0xFD, 255, 255, 255}),
      Bytes({D, 0x61}),
      Bytes({A, 0x65}),
      Bytes({D}),
      radar_antenna::Sweep(0, 4, 512, 1024, -1025),  // 43 bytes: less than the header
  };
  U32 u32Count = 0;
  for (const auto& v : SHORT) {
    Feed(v);
    EXPECT_EQ(T_RADAR_SERVER_sStats().u32ShortReplies, ++u32Count) << v.size();
  }
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_NOT_PRESENT);
  EXPECT_TRUE(RECORDER::Take().empty());
  // None of them counted as a response.
  s_u64Now += 100'000;
  T_RADAR_SERVER_vOnHeartbeatTimer();
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32NotPresent, 0u);
  // Other leads and codes are ignored, not counted.
  for (const auto& v : {Bytes({'X', 0x72, 10}), Bytes({H, 0x55, 1}), Bytes({D, 0x41, 0x22}), Bytes({A, 0x65, 'x'})}) {
    Feed(v);
  }
  EXPECT_EQ(T_RADAR_SERVER_sStats().u32ShortReplies, u32Count);
  EXPECT_EQ(g_sRadarServer.nSystemErrorMask | g_sRadarServer.nImageErrorMask, 0);
}

TEST_F(RadarServer, StatusReplyAndErrorReportsSetTheMasks) {
  Feed(radar_antenna::Status(0x00, 0x02, 0x04));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_NOT_PRESENT);  // warming up: no set-up yet
  EXPECT_EQ(g_sRadarServer.nSystemErrorMask, 0x02);
  EXPECT_EQ(g_sRadarServer.nImageErrorMask, 0x04);
  Feed(radar_antenna::Status(RADAR_STATUS_STANDBY));
  EXPECT_EQ(RECORDER::Take(), Concat({DEFAULTS, PRESETS, SETUP}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
  struct ERROR_CASE {
    char c;
    int nSystem, nImage;
  };
  constexpr ERROR_CASE ERRORS[] = {{'r', 0x01, 0}, {'R', 0x03, 0}, {'D', 0x13, 0}, {'A', 0x13, 0x01},
                                   {'S', 0x13, 0x03}, {'T', 0x13, 0x07}, {'s', 0x13, 0x0F}, {'q', 0x13, 0x0F}};
  for (const ERROR_CASE& e : ERRORS) {
    Feed(Bytes({D, 0x65, static_cast<U8>(e.c)}));
    EXPECT_EQ(g_sRadarServer.nSystemErrorMask, e.nSystem) << e.c;
    EXPECT_EQ(g_sRadarServer.nImageErrorMask, e.nImage) << e.c;
  }
}

TEST_F(RadarServer, SweepsMakeItActiveAndAreForwardedOnlyWhenTheyFit) {
  Ready();
  const GMSG_ADDRESS client = radar_share_record::Address("10.0.0.9", RADAR_CLIENT_TCP_PORT);
  ASSERT_TRUE(T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &client, FALSE, 0));
  g_sRadarServer.s32CurrentView = RADAR_VIEW_PRIORITY;
  struct SWEEP_CASE {
    const char* pcWhat;
    std::vector<U8> v;
    U32 u32Forwarded;  // packets handed to the data task so far
    U32 u32Bad;        // dropped as not fitting so far
  };
  const SWEEP_CASE CASES[] = {
      {"first packet", radar_antenna::Sweep(0), 1, 0},
      {"same first sweep again", radar_antenna::Sweep(0), 1, 0},
      {"next packet", radar_antenna::Sweep(4), 2, 0},
      {"first sweep beyond the turn", radar_antenna::Sweep(1024), 2, 0},
      {"one byte short of its sweeps", radar_antenna::Sweep(8, 4, 512, 1024, -1), 2, 1},
      {"longer datagram than its sweeps", radar_antenna::Sweep(8, 4, 512, 1024, 100), 3, 1},
      {"largest that fits the data message", radar_antenna::Sweep(12, 8, 1024, 1024), 4, 1},
      {"beyond the data message", radar_antenna::Sweep(16, 9, 1024, 1024), 4, 2},
  };
  radar_data_mail::TAKEN r;
  for (const SWEEP_CASE& c : CASES) {
    Feed(c.v);
    radar_data_mail::Take(&r);
    EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE) << c.pcWhat;
    EXPECT_EQ(r.u32Packets, c.u32Forwarded) << c.pcWhat;
    EXPECT_EQ(T_RADAR_SERVER_sStats().u32BadSweeps, c.u32Bad) << c.pcWhat;
  }
  EXPECT_EQ(r.u32LastLength, 44u + 8u * 512u);
  EXPECT_EQ(r.u32LastPosition, 12u);
  EXPECT_EQ(r.u32LastStep, 4u);
  // The client left before: nothing was multicast.
  EXPECT_TRUE(radar_share_record::RECORD::TakeDatagrams().empty());
}

TEST_F(RadarServer, SweepsRefreshTheResponseAndReachClientsOutsideTheRadarView) {
  Ready();
  g_sRadarServer.s32CurrentView = 1;
  s_u64Now += 25'000;
  Feed(radar_antenna::Sweep(0));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
  EXPECT_EQ(radar_data_mail::Take().u32Packets, 0u);
  const auto datagrams = radar_share_record::RECORD::TakeDatagrams();
  ASSERT_EQ(datagrams.size(), 1u);
  EXPECT_EQ(datagrams[0].bytes, radar_antenna::Sweep(0)) << "the antenna's datagram unchanged";
  EXPECT_EQ(datagrams[0].u32Port, RADAR_MULTICAST_PORT);
  s_u64Now += 10'000;
  T_RADAR_SERVER_vOnHeartbeatTimer();
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
}

// With the antenna link registered and a client, a sweep shown in the radar
// view goes to the data task and, from the same block, to the UDP transport
// (the datagram whole, bytes past its sweeps included); the block goes back
// to its pool once both have given it back, in either order.
TEST_F(RadarServer, OneCopyServesTheDataTaskAndTheMulticastUntilBothGiveItBack) {
  Ready();
  T_RADAR_SERVER_vSetShareHooks(nullptr, nullptr);
  g_sRadarServer.s32CurrentView = RADAR_VIEW_PRIORITY;
  g_sRadarServer.u32RadarMulticastIpAddress = 0x0A0101EF;
  static const GMSG_MAP_INFO NONE[1] = {{0, nullptr, nullptr, nullptr, nullptr}};
  GMSG_REG_MAILBOX_NODE* pLink =
      U_GMSG_pAddNewMailboxNode(NONE, 0, M_RADAR_SERVER, RES_RADAR_SERVER, SEMA_GMSG_RADAR_SERVER, TRUE);
  ASSERT_NE(pLink, nullptr);
  for (const bool bDataTaskFirst : {true, false}) {
    const std::vector<U8> v = radar_antenna::Sweep(bDataTaskFirst ? 0 : 4, 4, 512, 1024, 100);
    Feed(v);
    auto* pData = static_cast<MSG_RADAR_DATA*>(L_MBOX_Receive(M_RADAR_DATA));
    auto* pSend = static_cast<MSG_SUDP_OUT_SEND*>(L_MBOX_Receive(M_SUDPOUT));
    ASSERT_NE(pData, nullptr);
    ASSERT_NE(pSend, nullptr);
    EXPECT_EQ(pData->u32DataLen, 44u + 4u * 256u);
    EXPECT_EQ(memcmp(U_RADAR_DATA_pu8Packet(pData), v.data(), pData->u32DataLen), 0);
    EXPECT_EQ(std::vector<U8>(pSend->ucpMessage, pSend->ucpMessage + pSend->u32MessageLength), v);
    EXPECT_EQ(pSend->u32Port, RADAR_MULTICAST_PORT);
    EXPECT_EQ(pSend->u32Address, 0x0A0101EFu);
    ASSERT_EQ(H_MEMORY_u32UsableSize(pData), 8796u) << "a block of the fifth pool";
    const MAP m = H_MEMORY_sPoolMap(5);
    const S32 s32Held = L_MEM_s32Available(m);
    const auto vFreeData = [pData] { H_MEMORY_vDumpMail(&pData->header.msghdr); };
    const auto vFreeSend = [pSend] { H_MEMORY_vFree(pSend->ucpMessage); };
    if (bDataTaskFirst) vFreeData(); else vFreeSend();
    EXPECT_EQ(L_MEM_s32Available(m), s32Held) << "the other still holds it";
    if (bDataTaskFirst) vFreeSend(); else vFreeData();
    EXPECT_EQ(L_MEM_s32Available(m), s32Held + 1);
    H_MEMORY_vDumpMail(&pSend->Generic.msghdr);
  }
  (void)U_GMSG_bDeleteMailboxNode(pLink);
}

TEST_F(RadarServer, TransmissionRepliesAndHeartbeatReplyWhileActive) {
  Ready();
  Feed(Bytes({H, 0x74, 0x11}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
  Feed(Bytes({H, 0x74, 0x55}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
  // Timed transmission on: a heartbeat answer only is logged.
  H_KEY_vSetAt(KEY_CRXT, TRUE, P_NORMAL);
  Feed(Bytes({H, 0xAB}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
  // Otherwise the unit answering heartbeats stands by: transmission off.
  H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL);
  H_KEY_vSetAt(KEY_CRXT, FALSE, P_NORMAL);
  Feed(Bytes({H, 0xAB}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
  EXPECT_EQ(Get(KEY_CRXM), 0u);
}

TEST_F(RadarServer, ModelCodeLoadsItsTablesOnceAndBoundsTheRange) {
  struct MODEL_CASE {
    U8 u8Code;
    U32 u32Gain;
    U32 u32MaxIdx;
  };
  constexpr MODEL_CASE MODELS[] = {{10, 200, 16}, {14, 128, 15}, {7, 128, 13}, {10, 200, 16}};
  for (const MODEL_CASE& m : MODELS) {
    Feed(Bytes({H, 0x72, m.u8Code}));
    EXPECT_EQ(Get(KEY_SRMC), m.u8Code);
    for (U32 i = 0; i < 17; ++i) {
      EXPECT_EQ(Get(T_RADAR_SERVER_idGainKey(i)), m.u32Gain) << int{m.u8Code} << " " << i;
    }
    EXPECT_EQ(Get(KEY_SS02), 160u);
    EXPECT_EQ(Get(KEY_SS16), 175u);
    EXPECT_EQ(Get(KEY_CRGN), m.u32Gain);
    EXPECT_EQ(Get(KEY_CRSC), 170u);
    ChangeF(KEY_CRRG, 48.0f);
    EXPECT_EQ(Get(KEY_SRRI), m.u32MaxIdx) << int{m.u8Code};
    ChangeF(KEY_CRRG, 0.125f);
  }
  // The same code again changes nothing stored.
  H_KEY_vSetAt(KEY_SG03, 99u, P_NORMAL);
  Feed(Bytes({H, 0x72, 10}));
  EXPECT_EQ(Get(KEY_SG03), 99u);
}

TEST_F(RadarServer, AutomaticTuningThatDoesNotFinishInTwentySecondsFails) {
  struct TUNE_CASE {
    const char* pcWhat;
    void (*pfCheck)();
  };
  const TUNE_CASE CASES[] = {
      {"heartbeat tick", [] { T_RADAR_SERVER_vOnHeartbeatTimer(); }},
      {"heartbeat reply", [] { Feed(Bytes({H, 0xAB})); }},
  };
  for (const TUNE_CASE& c : CASES) {
    Ready();
    Change(KEY_CRAT, 1);
    EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0x4D, 0}})) << c.pcWhat;
    ASSERT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_AUTO_TUNE) << c.pcWhat;
    Feed(Bytes({H, 0x9C, 0, 0, 0, 0}));  // a reply keeps the unit present
    s_u64Now += 20'000;
    c.pfCheck();
    EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_AUTO_TUNE) << c.pcWhat;
    s_u64Now += 1;
    c.pfCheck();
    EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_TUNE_FAIL) << c.pcWhat;
    s_u64Now = T0;
  }
}

TEST_F(RadarServer, AutomaticTuningDoneIsAcknowledgedAndEndsReady) {
  Ready();
  Change(KEY_CRAT, 1);
  RECORDER::Clear();
  Feed(Bytes({D, 0x41, 0x33}));
  EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{H, 0x41, 0x33}}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
  s_u64Now += 60'000;
  Feed(Bytes({H, 0xAB}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
}

TEST_F(RadarServer, TuningRequestedWhileActiveWaitsForStandby) {
  struct CASE {
    FOURCHARID id;
    RADAR_STATE eStart, eAfterStandby;
  };
  const CASE CASES[] = {{KEY_CRAT, RADAR_STATE_AUTO_TUNING_START, RADAR_STATE_AUTO_TUNE},
                        {KEY_CRMT, RADAR_STATE_MANUAL_TUNING_START, RADAR_STATE_MANUAL_TUNE}};
  for (const CASE& c : CASES) {
    Ready();
    Feed(Bytes({H, 0x74, 0x11}));
    H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL);
    Change(c.id, 1);
    EXPECT_EQ(T_RADAR_SERVER_eState(), c.eStart);
    EXPECT_EQ(Get(KEY_CRXM), 0u);
    EXPECT_EQ(Mirrored(c.id), 1u);
    Feed(Bytes({H, 0x74, 0x00}));
    EXPECT_EQ(T_RADAR_SERVER_eState(), c.eAfterStandby);
    g_sRadarServer.bAutoTunePending = FALSE;
  }
}

TEST_F(RadarServer, SectorReplyIsTurnedByTheHeadingLine) {
  struct CASE {
    U32 u32Heading;
    U16 u16Start, u16End;
    U32 u32Start, u32End;
  };
  constexpr CASE CASES[] = {{0, 10, 1000, 10, 1000}, {100, 10, 1000, 210, 176}, {600, 0, 1023, 176, 175}};
  for (const CASE& c : CASES) {
    g_sRadarServer.u32HeadingLineAdjustment = c.u32Heading;
    Feed(Bytes({H, 0x9C, static_cast<U8>(c.u16Start >> 8), static_cast<U8>(c.u16Start),
                static_cast<U8>(c.u16End >> 8), static_cast<U8>(c.u16End)}));
    const radar_data_mail::TAKEN t = radar_data_mail::Take();
    EXPECT_EQ(t.u32LastBlankStart, c.u32Start) << c.u32Heading;
    EXPECT_EQ(t.u32LastBlankEnd, c.u32End) << c.u32Heading;
  }
}

// ---- settings ----

TEST_F(RadarServer, RangeIsClampedToTheModelAndPicksItsGainAndSTC) {
  g_sRadarServer.GainTable.Data[13] = 77;
  g_sRadarServer.STCTable.Data[13] = 66;
  struct CASE {
    float fRange;
    U32 u32Idx;
    U32 u32Metres;
  };
  constexpr CASE CASES[] = {{48.0f, 13, 44448}, {5.0f, 13, 44448}, {1.0f, 4, 1852}, {0.125f, 0, 231}};
  for (const CASE& c : CASES) {
    ChangeF(KEY_CRRG, c.fRange);
    EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0x20, c.u32Metres}})) << c.fRange;
    EXPECT_EQ(Get(KEY_SRRI), c.u32Idx) << c.fRange;
    EXPECT_EQ(Mirrored(KEY_SRRI), c.u32Idx) << c.fRange;
    EXPECT_EQ(Mirrored(KEY_CRRG), Bits(c.fRange)) << c.fRange;
    EXPECT_EQ(Get(KEY_CRGN), c.u32Idx == 13 ? 77u : 0u) << c.fRange;
    EXPECT_EQ(Get(KEY_CRSC), c.u32Idx == 13 ? 66u : 0u) << c.fRange;
  }
  for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    ChangeF(KEY_CRRG, f);
    EXPECT_TRUE(RECORDER::Take().empty());
    EXPECT_EQ(Get(KEY_SRRI), 0u);
  }
}

TEST_F(RadarServer, GainIsRememberedPerRange) {
  ChangeF(KEY_CRRG, 1.0f);  // index 4
  RECORDER::Clear();
  Change(KEY_CRGN, 150);
  EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{D, 0x47, 150}}));
  EXPECT_EQ(Get(KEY_SG04), 150u);
  EXPECT_EQ(Mirrored(KEY_SG04), 150u);
  EXPECT_EQ(Mirrored(KEY_CRGN), 150u);
  Change(KEY_CRSC, 140);
  EXPECT_EQ(Get(KEY_SS04), 140u);
  ChangeF(KEY_CRRG, 2.0f);
  EXPECT_EQ(Get(KEY_CRGN), 0u);
  ChangeF(KEY_CRRG, 1.0f);
  EXPECT_EQ(Get(KEY_CRGN), 150u);
  EXPECT_EQ(Get(KEY_CRSC), 140u);
}

TEST_F(RadarServer, ParkPositionInDegreesAndRefusedAngles) {
  struct CASE {
    float fDegrees;
    bool bSent;
    U32 u32Position;
    float fMirrored;
  };
  const CASE CASES[] = {{360.0f, true, 0, 0.0f},   {90.0f, true, 256, 90.0f}, {359.9f, true, 1023, 359.9f},
                        {0.0f, true, 0, 0.0f},     {-1.0f, false, 0, 0.0f},   {400.0f, false, 0, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), false, 0, 0.0f},
                        {std::numeric_limits<float>::infinity(), false, 0, 0.0f}};
  for (const CASE& c : CASES) {
    radar_share_record::RECORD::Clear();
    ChangeF(KEY_SRPP, c.fDegrees);
    const std::vector<FRAME> f = RECORDER::Take();
    if (c.bSent) {
      EXPECT_EQ(f, std::vector<FRAME>({{A, 0xAA, c.u32Position}})) << c.fDegrees;
      EXPECT_EQ(Mirrored(KEY_SRPP), Bits(c.fMirrored)) << c.fDegrees;
    } else {
      EXPECT_TRUE(f.empty()) << c.fDegrees;
      EXPECT_EQ(Mirrored(KEY_SRPP), 0xDEADBEEF) << c.fDegrees;
    }
  }
}

TEST_F(RadarServer, SectorGoesOutOnceBothEndsCame) {
  Change(KEY_SRSB, 100);
  EXPECT_TRUE(RECORDER::Take().empty());
  EXPECT_EQ(Mirrored(KEY_SRSB), 100u);
  Change(KEY_SRSE, 200);
  EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0x9C, 100u << 16 | 200u}}));
  EXPECT_EQ(radar_data_mail::Take().u32Blanks, 1u);
  // The same start again still counts as set.
  Change(KEY_SRSB, 100);
  EXPECT_TRUE(RECORDER::Take().empty());
  Change(KEY_SRSE, 300);
  EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0x9C, 100u << 16 | 300u}}));
  // A heading line adjustment resends the sector turned by it.
  Change(KEY_SRHA, 24);
  EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0x30, 24}, {A, 0x9C, 52u << 16 | 252u}}));
}

TEST_F(RadarServer, PlainSettingsAreSentAndMirrored) {
  struct CASE {
    FOURCHARID id;
    U32 u32Value;
    std::vector<FRAME> frames;
  };
  const CASE CASES[] = {
      {KEY_SRMB, 200, {{A, 0x86, 200}}},
      {KEY_SRTD, 150, {{A, 0x44, 150}}},
      {KEY_SRIR, 2, {{A, 0x49, 2}}},
      {KEY_SRFC, 3, {{A, 0x46, 0x33}}},
      {KEY_SRFC, 9, {{A, 0x46, 0x00}}},
      {KEY_SRTR, 45, {}},
      {KEY_SRTP, 90, {}},
      {KEY_SRCT, 12, {{D, 0x41, 0x00}, {D, 0x55, 12}, {D, 0x41, 0x22}}},
      {KEY_SRFT, 34, {{D, 0x41, 0x00}, {D, 0x54, 34}, {D, 0x41, 0x22}}},
  };
  for (const CASE& c : CASES) {
    Change(c.id, c.u32Value);
    EXPECT_EQ(RECORDER::Take(), c.frames) << c.u32Value;
    EXPECT_EQ(Mirrored(c.id), c.u32Value) << c.u32Value;
  }
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_TUNING_DONE);
  Feed(Bytes({H, 0x41, 0x22}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);
}

TEST_F(RadarServer, TransmissionOnSendsTheSetUpThenTransmitAndOffStandsBy) {
  Ready();
  Change(KEY_CRXM, 1);
  EXPECT_EQ(RECORDER::Take(), Concat({SETUP, {{A, 0x74, 0x11}}}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_READY);  // until the unit answers
  EXPECT_EQ(Mirrored(KEY_CRXM), 1u);
  Feed(Bytes({H, 0x74, 0x11}));
  EXPECT_EQ(T_RADAR_SERVER_eState(), RADAR_STATE_ACTIVE);
  Change(KEY_CRXM, 0);
  EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({{A, 0x74, 0x00}}));
  EXPECT_EQ(Mirrored(KEY_CRXM), 0u);
  EXPECT_FALSE(radar_view_mail::bStandbyWanted(false));
}

TEST_F(RadarServer, TimedTransmissionCyclesOnTimeAndPause) {
  Ready();
  // No pause: plain transmission, no timer.
  Change(KEY_SRTP, 0);
  Change(KEY_CRXT, 1);
  EXPECT_FALSE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT));
  EXPECT_EQ(Get(KEY_CRXM), 1u);
  EXPECT_EQ(Mirrored(KEY_CRXT), 0u);
  Change(KEY_CRXT, 0);
  H_KEY_vSetAt(KEY_CRXM, FALSE, P_NORMAL);

  Change(KEY_SRTR, 30);
  Change(KEY_SRTP, 60);
  RECORDER::Clear();
  Change(KEY_CRXT, 1);
  EXPECT_EQ(RECORDER::Take(), SETUP);
  EXPECT_EQ(Mirrored(KEY_CRXT), 1u);
  EXPECT_EQ(Get(KEY_CRXM), 1u);  // through the menus' toggle
  ASSERT_TRUE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT));
  struct PHASE {
    U32 u32Ms;     // the one-shot running
    FRAME sent;    // at its expiry
    bool bStandby;
  };
  const PHASE PHASES[] = {{30'000, {A, 0x74, 0x00}, true}, {60'000, {A, 0x74, 0x11}, false},
                          {30'000, {A, 0x74, 0x00}, true}, {60'000, {A, 0x74, 0x11}, false}};
  bool bStandby = false;  // as the radar view was last asked to show it
  for (const PHASE& p : PHASES) {
    const U32 u32Left = T_RADAR_SERVER_u32TimerRemainingMs(SEMA_TIMER_RADAR_XMIT);
    EXPECT_LE(u32Left, p.u32Ms);
    EXPECT_GT(u32Left, p.u32Ms - 5'000);
    T_RADAR_SERVER_vOnTimedTransmissionTimer();
    EXPECT_EQ(RECORDER::Take(), std::vector<FRAME>({p.sent}));
    bStandby = radar_view_mail::bStandbyWanted(bStandby);
    EXPECT_EQ(bStandby, p.bStandby);
  }
  Change(KEY_CRXT, 0);
  EXPECT_FALSE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT));
  T_RADAR_SERVER_vOnTimedTransmissionTimer();
  EXPECT_TRUE(RECORDER::Take().empty());
}

TEST_F(RadarServer, TransmissionOffEndsATimedCycle) {
  Ready();
  Change(KEY_SRTP, 60);
  Change(KEY_CRXT, 1);
  ASSERT_TRUE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT));
  Change(KEY_CRXM, 0);
  EXPECT_FALSE(T_RADAR_SERVER_bTimerRunning(SEMA_TIMER_RADAR_XMIT));
  RECORDER::Clear();
  T_RADAR_SERVER_vOnTimedTransmissionTimer();
  EXPECT_TRUE(RECORDER::Take().empty());
}

TEST_F(RadarServer, ReloadBringsAStoredRangeIndexWithinTheModel) {
  struct CASE {
    U32 u32Model, u32StoredIdx, u32Idx;
    float fRange;
  };
  constexpr CASE CASES[] = {{10, 40, 16, 48.0f}, {0, 40, 13, 24.0f}, {14, 0xFFFFFFFF, 15, 36.0f}, {0, 5, 5, 1.5f}};
  for (const CASE& c : CASES) {
    H_KEY_vSetAt(KEY_SRMC, c.u32Model, P_NORMAL);
    H_KEY_vSetAt(KEY_SRRI, c.u32StoredIdx, P_NORMAL);
    T_RADAR_SERVER_vResetLocalItems();
    EXPECT_EQ(g_sRadarServer.u32RangeIdx, c.u32Idx) << c.u32Model;
    EXPECT_EQ(GetF(KEY_CRRG), c.fRange) << c.u32Model;
  }
}

TEST_F(RadarServer, DefaultsAreWrittenAtDefaultPriorityAndFactoryOverwrites) {
  H_KEY_vSetAt(KEY_SRTD, 100u, P_NORMAL);
  T_RADAR_SERVER_vSetDefaults(FALSE);
  EXPECT_EQ(Get(KEY_SRTD), 100u);
  EXPECT_EQ(g_sRadarServer.u32TriggerDelay, 100u);
  T_RADAR_SERVER_vSetDefaults(TRUE);
  EXPECT_EQ(Get(KEY_SRTD), 166u);
  EXPECT_EQ(Get(KEY_SRMB), 221u);
  EXPECT_EQ(Get(KEY_SRTR), 30u);
  EXPECT_EQ(GetF(KEY_CRRG), 0.125f);
  EXPECT_EQ(g_sRadarServer.u32TriggerDelay, 166u);
}

}  // namespace
