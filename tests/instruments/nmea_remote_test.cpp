// Heading-sensor and remote-control sentences: incoming remote sentences as
// a table of the messages they give the remote-control task (malformed ones
// give none), acknowledgements and requests read at the far end of channel
// 0, compass commands with their ranges, and the heading sensor's test and
// attitude reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_remote.h"
#include "runtime/system_state.h"
#include "serial_fixture.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;

std::string Nmea(const std::string& sBody) {
  U8 u = 0;
  for (char c : sBody) u ^= static_cast<U8>(c);
  char ac[8];
  std::snprintf(ac, sizeof ac, "*%02X\r\n", u);
  return "$" + sBody + ac;
}

// A message the remote-control task got, copied out.
struct REMOTE {
  REMOTE_MSG_TYPE eType;
  S32 s32Key;
  U32 u32State;
  U32 u32StatusType;
  std::string sStatus;
  U8 u8Value;
};

std::vector<REMOTE> ToRemoteTask() {
  std::vector<REMOTE> v;
  while (void* pv = L_MBOX_Receive(M_BT_REMOTE)) {
    const auto* g = static_cast<const MSG_BLUETOOTH_REMOTE_GENERIC*>(pv);
    REMOTE r{g->eMsgtype, 0, 0, 0, "", 0};
    EXPECT_EQ(g->Generic.Cmd, CMD_ID_BLUETOOTH_REMOTE_RX);
    if (g->eMsgtype == BLUETOOTH_TYPE_BUTTON) {
      const auto* b = static_cast<const MSG_BLUETOOTH_REMOTE_BUTTON*>(pv);
      r.s32Key = b->eRemoteKey;
      r.u32State = b->eRemoteKeyState;
    } else if (g->eMsgtype == BLUETOOTH_TYPE_STATUS) {
      const auto* s = static_cast<const MSG_BLUETOOTH_REMOTE_STATUS*>(pv);
      r.u32StatusType = s->eStatusType;
      r.sStatus.assign(reinterpret_cast<const char*>(s->au8Status), strnlen(reinterpret_cast<const char*>(s->au8Status), 8));
    } else {
      r.u8Value = g->u8Value;
    }
    v.push_back(r);
    H_MEMORY_vFree(pv);
  }
  return v;
}

class NmeaRemote : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshKernel();
    while (L_MBOX_Receive(M_BT_REMOTE) != nullptr) {
    }
    U_CONVERT_vInitialiseConversionUtility();
    T_NMEA_vResetState();
    T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
    lines.Open();
    StartChannelTask();
    port = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    // The remote-control task listens.
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TBTR"), M_BT_REMOTE, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
  }
  void TearDown() override {
    (void)ToRemoteTask();
    StopChannelTask();
    lines.Close();
    T_NMEA_vResetState();
  }
  void Parse(const std::string& s) {
    std::string sCopy = s;
    T_NMEA_vParseSentence(sCopy.data(), port);
  }
  std::string Heard(int nMs = 200) { return lines.Read(0, 1u << 20, nMs); }
  static COMPASS_MSG Compass(CMD_ID e, S32 v) {
    COMPASS_MSG m{};
    m.Generic.Cmd = e;
    m.s32CompassCmd = v;
    return m;
  }

  SerialLines lines;
  NMEA_PORT_INFO* port = nullptr;
};

TEST_F(NmeaRemote, RemoteSentencesAsTable) {
  struct CASE {
    const char* pcSentence;
    std::vector<REMOTE> expected;
    std::string sAck;  // what goes back on channel 0
  };
  const CASE aCases[] = {
      {"PVNL100,3C,01,00*11", {{BLUETOOTH_TYPE_BUTTON, REMOTE_KEY_MENU, REMOTE_KEY_PRESS, 0, "", 0}}, ""},
      {"PVNL100,39,00,00*11", {{BLUETOOTH_TYPE_BUTTON, REMOTE_KEY_MARK, REMOTE_KEY_RELEASE, 0, "", 0}}, ""},
      {"PVNL100,3F,01,00*11", {{BLUETOOTH_TYPE_BUTTON, REMOTE_KEY_VIEW2, REMOTE_KEY_PRESS, 0, "", 0}}, ""},
      {"PVNL100,3C,01*11", {}, ""},     // a field short
      {"PVNL100,3c,01,00*11", {}, ""},  // lower-case digits
      {"PVNL100,3C,01,00", {}, ""},     // no "*"
      {"PVNL101,02,87*3A", {{BLUETOOTH_TYPE_STATUS, 0, 0, 2, "87", 0}}, Nmea("PVNL125,3A")},
      {"PVNL101,07,SN12345678901*5B", {{BLUETOOTH_TYPE_STATUS, 0, 0, 7, "SN123456", 0}}, Nmea("PVNL125,5B")},
      {"PVNL101,07*5B", {}, ""},
      {"PVNL102,*4F", {{BLUETOOTH_TYPE_HELLO, 0, 0, 0, "", 0}}, Nmea("PVNL125,4F")},
      {"PVNL103,1A*00", {{BLUETOOTH_TYPE_HB, 0, 0, 0, "", 0x1A}}, ""},
      {"PVNL125,FF*00", {{BLUETOOTH_TYPE_ACK, 0, 0, 0, "", 0xFF}}, ""},
      {"PVNL125,G0*00", {}, ""},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcSentence);
    Parse(c.pcSentence);
    const std::vector<REMOTE> v = ToRemoteTask();
    ASSERT_EQ(v.size(), c.expected.size());
    for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].eType, c.expected[i].eType);
      EXPECT_EQ(v[i].s32Key, c.expected[i].s32Key);
      EXPECT_EQ(v[i].u32State, c.expected[i].u32State);
      EXPECT_EQ(v[i].u32StatusType, c.expected[i].u32StatusType);
      EXPECT_EQ(v[i].sStatus, c.expected[i].sStatus);
      EXPECT_EQ(v[i].u8Value, c.expected[i].u8Value);
    }
    EXPECT_EQ(Heard(c.sAck.empty() ? 50 : 200), c.sAck);
  }
}

TEST_F(NmeaRemote, NothingGoesToARemoteTaskThatIsNotThere) {
  H_DATABASE_vDeleteEntry(MAKE_FCID("TBTR"));
  for (int i = 0; i < 5000; ++i) Parse("PVNL103,1A*00");  // more than the pools hold
  EXPECT_TRUE(ToRemoteTask().empty());
}

TEST_F(NmeaRemote, RequestsAreSentAndTheirChecksumReported) {
  struct CASE {
    REMOTE_MSG_TYPE eType;
    U8 u8Value;
    std::string sBody;  // empty: nothing sent, nothing reported
  };
  const CASE aCases[] = {
      {BLUETOOTH_TYPE_STATUS, 0x01, "PVNL127,01"},   {BLUETOOTH_TYPE_SET_MODE, 10, "PVNL126,0a"},
      {BLUETOOTH_TYPE_BAUDRATE, 0xFE, "PVNL128,fe"}, {BLUETOOTH_TYPE_POLLINGRATE, 5, "PVNL129,05"},
      {BLUETOOTH_TYPE_HELLO, 5, ""},
  };
  for (const CASE& c : aCases) {
    MSG_BLUETOOTH_REMOTE_GENERIC m{};
    m.Generic.Cmd = CMD_ID_BLUETOOTH_REMOTE_TX;
    m.eMsgtype = c.eType;
    m.u8Value = c.u8Value;
    T_NMEA_vHandleRemoteTransmit(&m.Generic);
    const std::vector<REMOTE> v = ToRemoteTask();
    if (c.sBody.empty()) {
      EXPECT_TRUE(v.empty());
      EXPECT_EQ(Heard(50), "");
      continue;
    }
    EXPECT_EQ(Heard(), Nmea(c.sBody));
    U8 u8 = 0;
    for (char ch : c.sBody) u8 ^= static_cast<U8>(ch);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].eType, BLUETOOTH_TYPE_CHECKSUM);
    EXPECT_EQ(v[0].u8Value, u8);
  }
}

TEST_F(NmeaRemote, CompassCommandsWithinTheirRanges) {
  struct CASE {
    CMD_ID eCmd;
    S32 v;
    std::string sSent;  // "" for nothing
  };
  const CASE aCases[] = {
      {CMD_ID_COMPASS_MODE_CMD, 3, Nmea("PVNL150,3")}, {CMD_ID_COMPASS_MODE_CMD, 5, ""},
      {CMD_ID_COMPASS_MODE_CMD, 0, ""},                {CMD_ID_COMPASS_TEST_CMD, 5, Nmea("PVNL151,5")},
      {CMD_ID_COMPASS_TEST_CMD, 6, ""},                {CMD_ID_COMPASS_HDG_RATE, 10, Nmea("PVNL153,10")},
      {CMD_ID_COMPASS_HDG_RATE, 11, ""},               {CMD_ID_COMPASS_PNR_RATE, 1, Nmea("PVNL154,1")},
      {CMD_ID_COMPASS_PNR_RATE, 0, ""},                {CMD_ID_COMPASS_BAUD_RATE, 19200, ""},
  };
  for (const CASE& c : aCases) {
    const COMPASS_MSG m = Compass(c.eCmd, c.v);
    T_NMEA_vHandleCompassCommand(&m);
    EXPECT_EQ(Heard(c.sSent.empty() ? 50 : 200), c.sSent) << c.eCmd << " " << c.v;
  }
  EXPECT_EQ(port->pSerialInfo->nBaudRate, 38400);  // 19200 changed nothing
  DB_DATA_TYPE d{};
  d.s32Val = 4;
  T_NMEA_vCompassHeadingRate(d);
  EXPECT_EQ(Heard(), Nmea("PVNL153,4"));
}

TEST_F(NmeaRemote, CompassBaudRateMovesTheChannel) {
  RunAs(NMEATASK, [&] {
    const COMPASS_MSG m = Compass(CMD_ID_COMPASS_BAUD_RATE, 9600);
    T_NMEA_vHandleCompassCommand(&m);
  });
  EXPECT_EQ(Heard(), Nmea("PVNL152,9600"));
  EXPECT_EQ(port->pSerialInfo->nBaudRate, 9600);
  EXPECT_EQ(port->pSerialInfo->nNewBaudRate, 9600);
  EXPECT_TRUE(WaitFor([] { return T_UART_u32BaudRate(0) == 9600u; }));
}

TEST_F(NmeaRemote, HeadingSensorReports) {
  const FOURCHARID JCSV = MAKE_FCID("JCSV"), JCHV = MAKE_FCID("JCHV"), JCCB = MAKE_FCID("JCCB");
  const FOURCHARID JCZX = MAKE_FCID("JCZX"), JCSY = MAKE_FCID("JCSY"), IPTH = MAKE_FCID("IPTH");
  const FOURCHARID IROL = MAKE_FCID("IROL");
  auto fnHas = [](FOURCHARID id) {
    DB_DATA_TYPE d;
    return H_DATABASE_bFetch(id, &d, nullptr, nullptr) != FALSE;
  };
  // A version report whose last value ends at the "*": that value is not taken.
  Parse("PVNL151,1,12,3,4567*00");
  EXPECT_EQ(port->eGPSType, GPS_TYPE_COMPASS);
  EXPECT_TRUE(T_NMEA_bChannelLocked(0));
  S32 s = 0;
  ASSERT_TRUE(H_DATABASE_bFetchS32(JCSV, &s));
  EXPECT_EQ(s, 12);
  ASSERT_TRUE(H_DATABASE_bFetchS32(JCHV, &s));
  EXPECT_EQ(s, 3);
  EXPECT_FALSE(fnHas(JCCB));
  Parse("PVNL151,5,-10,20,30,40,50,1.25,-0.5,*00");
  ASSERT_TRUE(H_DATABASE_bFetchS32(JCZX, &s));
  EXPECT_EQ(s, -10);
  float f = 0.0f;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(JCSY, &f));
  EXPECT_FLOAT_EQ(f, -0.5f);
  Parse("PVNL160,-3,12,*00");
  ASSERT_TRUE(H_DATABASE_bFetchS32(IPTH, &s));
  EXPECT_EQ(s, -3);
  ASSERT_TRUE(H_DATABASE_bFetchS32(IROL, &s));
  EXPECT_EQ(s, 12);
  // Attitude at the port's priority.
  EXPECT_NE(H_DATABASE_bUpdateValueS32(IPTH, 0, P_EXTERNAL_GPS + 1), FALSE);
}

}  // namespace
