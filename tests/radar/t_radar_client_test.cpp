// The radar client task's handling of the master's multicast and of
// settings, driven through its handlers in one process: sweeps reach the
// data task only in a radar view and only when they fit the store, sector
// reports turn by the heading line, settings come only from a master.
#include "radar/t_radar_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/t_radar_share.h"
#include "radar_antenna.h"
#include "radar_data_mail.h"
#include "radar_share_record.h"
#include "runtime/h_memory.h"
#include "test_settings.h"
#include "ui/u_view.h"

namespace {

using namespace test_settings;

U64 s_u64Now = 0;
U64 Now() { return s_u64Now; }

struct RadarClient : ::testing::Test {
  void SetUp() override {
    s_u64Now = 1'000'000;
    T_RADAR_CLIENT_vSetClock(Now);
    T_RADAR_CLIENT_vSetDefaults(FALSE);
  }
  void TearDown() override {
    T_RADAR_CLIENT_vResetState();
    T_RADAR_CLIENT_vSetClock(nullptr);
    (void)radar_data_mail::Take();
  }
  // A change of this unit's setting as the database reports it.
  static void NewData(FOURCHARID id, U32 u32) {
    auto* p = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
    *p = MESSAGE_NEW_DATA{};
    p->Header.Cmd = CMD_ID_NEW_DATA;
    p->FourCharId = id;
    p->dbValue.u32Val = u32;
    p->bValid = TRUE;
    T_RADAR_CLIENT_vHandleMessage(&p->Header);
  }
  static BOOLEAN Receive(const std::vector<U8>& v) {
    return T_RADAR_CLIENT_bHandleReceiveSUDP(v.data(), static_cast<U32>(v.size()));
  }
};

TEST_F(RadarClient, SweepsReachTheDataTaskOnlyInARadarViewAndWhenTheyFit) {
  // Another view: nothing handed on.
  NewData(KEY_CVEW, 1);
  EXPECT_TRUE(Receive(radar_antenna::Sweep(0)));
  EXPECT_EQ(radar_data_mail::Take().u32Packets, 0u);
  NewData(KEY_CVEW, RADAR_PLUS_CHART_VIEW_PRIORITY);
  struct CASE {
    const char* pcWhat;
    std::vector<U8> v;
    U32 u32Forwarded;  // so far
    U32 u32Bad;        // so far
  };
  const CASE CASES[] = {
      {"first packet", radar_antenna::Sweep(0), 1, 0},
      {"the same first sweep again", radar_antenna::Sweep(0), 1, 0},
      {"next packet", radar_antenna::Sweep(4), 2, 0},
      {"first sweep beyond the turn", radar_antenna::Sweep(1024), 2, 0},
      {"a turn of 2048 sweeps: positions past the store", radar_antenna::Sweep(1100, 4, 512, 2048), 2, 1},
      {"one byte short of its sweeps", radar_antenna::Sweep(8, 4, 512, 1024, -1), 2, 2},
      {"7 sweeps of 1,024 samples", radar_antenna::Sweep(12, 7, 1024, 1024), 3, 2},
      {"longer than any datagram the master takes", radar_antenna::Sweep(16, 8, 1024, 1024), 3, 3},
  };
  radar_data_mail::TAKEN r;
  for (const CASE& c : CASES) {
    EXPECT_TRUE(Receive(c.v)) << c.pcWhat;
    radar_data_mail::Take(&r);
    EXPECT_EQ(r.u32Packets, c.u32Forwarded) << c.pcWhat;
    EXPECT_EQ(T_RADAR_CLIENT_sStatus().u32BadSweeps, c.u32Bad) << c.pcWhat;
  }
  EXPECT_EQ(r.u32LastLength, 44u + 7u * 512u);
  EXPECT_EQ(r.u32LastPosition, 12u);
  EXPECT_EQ(r.u32LastStep, 4u);
  EXPECT_EQ(r.u32LastGain, Get(KEY_CRGN)) << "this unit's gain";
}

TEST_F(RadarClient, SectorReportsTurnByTheHeadingLineAndOtherLeadsAreLeft) {
  struct CASE {
    U32 u32Heading;
    U16 u16Start, u16End;
    U32 u32Start, u32End;
  };
  // start + 2 x heading - 2048, within ten bits.
  const CASE CASES[] = {{0, 2048, 2100, 0, 52}, {1024, 100, 200, 100, 200}, {34, 2000, 2030, 20, 50},
                        {1024, 1000, 1023, 1000, 1023}};
  for (const CASE& c : CASES) {
    Set(KEY_SRHA, c.u32Heading);
    T_RADAR_CLIENT_vSetDefaults(FALSE);
    EXPECT_TRUE(Receive({RADAR_LEAD_HASH, 0x9C, static_cast<U8>(c.u16Start >> 8), static_cast<U8>(c.u16Start),
                         static_cast<U8>(c.u16End >> 8), static_cast<U8>(c.u16End)}));
    const radar_data_mail::TAKEN t = radar_data_mail::Take();
    ASSERT_EQ(t.u32Blanks, 1u) << c.u32Heading;
    EXPECT_EQ(t.u32LastBlankStart, c.u32Start) << c.u32Heading;
    EXPECT_EQ(t.u32LastBlankEnd, c.u32End) << c.u32Heading;
  }
  // A short sector report, another report, "&" and an unknown lead: nothing handed on.
  EXPECT_TRUE(Receive({RADAR_LEAD_HASH, 0x9C, 1}));
  EXPECT_TRUE(Receive({RADAR_LEAD_HASH, 0x74, 0x11}));
  EXPECT_TRUE(Receive({RADAR_LEAD_AMP, 0x74, 0x11}));
  EXPECT_FALSE(Receive({0x41, 0x42}));
  EXPECT_FALSE(T_RADAR_CLIENT_bHandleReceiveSUDP(nullptr, 0));
  const radar_data_mail::TAKEN t = radar_data_mail::Take();
  EXPECT_EQ(t.u32Blanks + t.u32Packets, 0u);
}

TEST_F(RadarClient, WithoutAMasterSettingsAreRefusedAndChangesGoNowhere) {
  RADAR_SETTING_CHANGE c{};
  c.Cmd = CMD_ID_RADAR_SETTING_CHANGE;
  c.FourCharId = KEY_CRGN;
  c.dbValue.u32Val = 99;
  c.bValid = TRUE;
  GMSG_INFO info{};
  info.Header.SrcAddress = radar_share_record::Address("10.0.0.1", RADAR_CLIENT_TCP_PORT);
  info.pStructMsg = &c;
  const U32 u32Gain = Get(KEY_CRGN);
  EXPECT_TRUE(T_RADAR_CLIENT_bHandleSettingChange(M_RADAR_CLIENT, &info, nullptr, nullptr));
  EXPECT_EQ(T_RADAR_CLIENT_sStatus().u32Refused, 1u);
  EXPECT_EQ(T_RADAR_CLIENT_sStatus().u32Settings, 0u);
  EXPECT_EQ(Get(KEY_CRGN), u32Gain);
  // The user's change has no master to go to; the local gain stays the master's.
  NewData(KEY_CRGN, 170);
  EXPECT_EQ(T_RADAR_CLIENT_sStatus().u32Sent, 0u);
}

}  // namespace
