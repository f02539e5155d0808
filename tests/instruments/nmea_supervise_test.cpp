// Port supervision and receiver set-up over a pseudo-terminal on channel 0,
// with the channel task running and the supervision tick stepped by hand in
// the NMEA task's slot: the baud scan and its dwell times, the release of a
// silent channel, a u-blox peer's hot initialisation checked byte for byte
// with this file's own Fletcher code, a SiRF peer moved to 38400, a legacy
// peer never configured, warm starts and the reset of a silent receiver, an
// AIS port that is never taken for a silent GPS, sentence rates by view, and
// the fix type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/t_nmea.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_nmea_supervise.h"
#include "runtime/system_state.h"
#include "serial_fixture.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;

constexpr FOURCHARID CVEW = MAKE_FCID("CVEW"), SNOE = MAKE_FCID("SNOE"), IGSM = MAKE_FCID("IGSM");
constexpr FOURCHARID IPFI = MAKE_FCID("IPFI");

void NoPause(TICKS) {}

// The UBX frame of class, id and payload, with its 8-bit Fletcher checksum.
std::string Ubx(U8 u8Class, U8 u8Id, const std::vector<U8>& payload) {
  std::vector<U8> v = {u8Class, u8Id, static_cast<U8>(payload.size()), static_cast<U8>(payload.size() >> 8)};
  v.insert(v.end(), payload.begin(), payload.end());
  U8 a = 0, b = 0;
  for (U8 u : v) {
    a = static_cast<U8>(a + u);
    b = static_cast<U8>(b + a);
  }
  std::string s = "\xB5\x62";
  s.append(v.begin(), v.end());
  s.push_back(static_cast<char>(a));
  s.push_back(static_cast<char>(b));
  return s;
}

// "$body*hh\r\n" with the checksum worked out here.
std::string Nmea(const std::string& sBody) {
  U8 u = 0;
  for (char c : sBody) u ^= static_cast<U8>(c);
  char ac[8];
  std::snprintf(ac, sizeof ac, "*%02X\r\n", u);
  return "$" + sBody + ac;
}

std::string UbloxSentenceSet(int rmc, int gga, int gsv, int gsa) {
  std::string s;
  const std::pair<const char*, int> a[] = {{"RMC", rmc}, {"GGA", gga}, {"GSV", gsv}, {"GSA", gsa}, {"VTG", 0}, {"GLL", 0}};
  for (const auto& [pc, n] : a) s += Nmea(std::string("PUBX,40,") + pc + ",0," + std::to_string(n) + ",0,0");
  s += Ubx(0x06, 0x01, {0x01, 0x02, 0, 0, 0, 0});  // NAV-POSLLH off
  s += Ubx(0x06, 0x01, {0x01, 0x12, 0, 0, 0, 0});  // NAV-VELNED off
  return s;
}

class NmeaSupervise : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshKernel();
    U_CONVERT_vInitialiseConversionUtility();
    T_NMEA_vResetState();
    T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
    T_NMEA_vSetPauseHook(NoPause);
    lines.Open();
    StartChannelTask();
    ASSERT_TRUE(Request(NMEATASK, Capture(0, 0, UART_TAKE_OUTRIGHT)));
    port = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    ASSERT_NE(port, nullptr);
  }
  void TearDown() override {
    StopChannelTask();
    lines.Close();
    T_NMEA_vSetPauseHook(nullptr);
    T_NMEA_vResetState();
  }

  // n ticks in the NMEA task's slot; after each the channel of a scanning
  // port has settled at the port's rate. The channel's rate is recorded.
  std::vector<int> Ticks(int n, SEMA* pWaitList = nullptr) {
    std::vector<int> v;
    RunAs(NMEATASK, [&] {
      for (int i = 0; i < n; ++i) {
        T_NMEA_vHandleTimer(pWaitList);
        const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS);
        const U32 u32Rate = static_cast<U32>(p->pSerialInfo->nBaudRate);
        if (p->eState == NMEA_STATE_SCAN) {
          EXPECT_TRUE(WaitFor([&] { return T_UART_u32BaudRate(0) == u32Rate || T_UART_s32Owner(0) == 0; }));
        }
        v.push_back(static_cast<int>(T_UART_u32BaudRate(0)));
      }
    });
    return v;
  }
  void Parse(const std::string& s) {
    std::string sCopy = s;
    T_NMEA_vParseSentence(sCopy.data(), port);
  }
  // What the peer has received, all of it that arrives within the time.
  std::string Heard(int nMs = 300) { return lines.Read(0, 1u << 20, nMs); }

  SerialLines lines;
  NMEA_PORT_INFO* port = nullptr;
};

TEST_F(NmeaSupervise, SilentChannelIsScannedThroughTheThreeRates) {
  const std::vector<int> v = Ticks(38);
  EXPECT_EQ(port->eState, NMEA_STATE_SCAN);
  // Runs of one rate each: 38400, 9600, 4800, 38400, … held 3 to 12 ticks.
  std::vector<std::pair<int, int>> runs;
  for (int r : v) {
    if (runs.empty() || runs.back().first != r) runs.push_back({r, 0});
    ++runs.back().second;
  }
  ASSERT_GE(runs.size(), 3u);
  constexpr int anOrder[] = {38400, 9600, 4800};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, anOrder[i % 3]) << i;
    EXPECT_LE(runs[i].second, 12) << i;
    if (i + 1 < runs.size()) {
      EXPECT_GE(runs[i].second, 3) << i;  // the last run may be cut by the end
    }
  }
  EXPECT_EQ(lines.Speed(0), runs.back().first == 4800 ? static_cast<speed_t>(B4800)
                            : runs.back().first == 9600 ? static_cast<speed_t>(B9600)
                                                        : static_cast<speed_t>(B38400));
}

TEST_F(NmeaSupervise, AcquisitionEndLocksTheScanAndTheSilentChannelIsReleased) {
  T_NMEA_vStartAcquisition();
  SEMA aWait[] = {SEMA_MBOX_NMEA, SEMA_NMEA_DETECTED, SEMA_TIMER_NMEA, SEMA_QUEUE_RX0, SEMA_QUEUE_RX2, 0};
  (void)Ticks(39, aWait);
  const int nRate = port->pSerialInfo->nBaudRate;
  EXPECT_FALSE(T_NMEA_bChannelLocked(0));
  EXPECT_EQ(T_UART_s32Owner(0), NMEATASK);
  // The 40th tick is 20 s after the run command: channel 0, silent, is given
  // back at 4800 and its receive queue leaves the wait list (the AIS ones
  // stay); the acquisition period ends and locks every channel's scan.
  (void)Ticks(1, aWait);
  EXPECT_TRUE(T_NMEA_bChannelLocked(0));
  EXPECT_TRUE(T_NMEA_bChannelLocked(2));
  EXPECT_EQ(port->pSerialInfo->nBaudRate, nRate);
  ASSERT_TRUE(WaitFor([] { return T_UART_s32Owner(0) == 0; }));
  EXPECT_TRUE(WaitFor([] { return T_UART_u32BaudRate(0) == 4800u; }));
  const std::vector<SEMA> vWait(aWait, aWait + 5);
  EXPECT_EQ(vWait, (std::vector<SEMA>{SEMA_MBOX_NMEA, SEMA_NMEA_DETECTED, SEMA_TIMER_NMEA, SEMA_QUEUE_RX2, 0}));
  (void)Ticks(12, aWait);
  EXPECT_EQ(port->pSerialInfo->nBaudRate, nRate);  // no scan step once locked
}

TEST_F(NmeaSupervise, UbloxPeerGetsTheHotInitialisation) {
  Parse("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
  (void)Ticks(1);
  EXPECT_EQ(port->eState, NMEA_STATE_IDENT);
  // Identification: the u-blox sentence set at the unknown rate, then the
  // u-blox and SiRF queries.
  EXPECT_EQ(Heard(), UbloxSentenceSet(1, 4, 0, 0) + Nmea("PUBX,04") + Nmea("PSRF101,0,0,0,0,0,0,12,1"));

  Parse("PUBX,04,073731.00,091202,113851.00,1196,15D,1930035,-2660.664,43*3C");
  EXPECT_EQ(port->eGPSType, GPS_TYPE_UBLOX);
  (void)Ticks(1);
  EXPECT_EQ(port->eState, NMEA_STATE_ONLINE);
  EXPECT_EQ(port->eSentenceRate, NMEA_SENTENCE_RATE_CHART);
  const std::string sExpected = UbloxSentenceSet(1, 4, 0, 0) +                    // chart rates
                                Ubx(0x06, 0x08, {0xFA, 0x00, 0x01, 0x00, 0x00, 0x00}) +  // CFG-RATE 250 ms
                                Ubx(0x06, 0x16, {0x03, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}) +  // CFG-SBAS
                                Ubx(0x06, 0x02, {0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00});   // CFG-INF
  EXPECT_EQ(Heard(), sExpected);
  // A cold reset starts with CFG-RST; a factory reset adds nothing to the hot one.
  RunAs(NMEATASK, [&] { T_NMEA_vTransmitUBloxInitialization(NMEA_RESET_COLD, port); });
  const std::string sRst = Ubx(0x06, 0x04, {0xFF, 0xFF, 0x02, 0x00});
  EXPECT_EQ(Heard().substr(0, sRst.size()), sRst);
  RunAs(NMEATASK, [&] { T_NMEA_vTransmitUBloxInitialization(NMEA_RESET_FACTORY, port); });
  EXPECT_EQ(Heard(), sExpected.substr(UbloxSentenceSet(1, 4, 0, 0).size()));  // same rate: no sentence set
}

TEST_F(NmeaSupervise, SentenceRatesFollowTheView) {
  port->eGPSType = GPS_TYPE_UBLOX;
  struct CASE {
    S32 s32View;
    BOOLEAN bNmeaOut;
    std::string sHeard;
  };
  const CASE aCases[] = {
      {DIAGNOSTIC_GPS_CARTOGRAPHY, FALSE, UbloxSentenceSet(4, 4, 8, 8)},
      {DIAGNOSTIC_GPS_CARTOGRAPHY, FALSE, ""},  // unchanged: nothing sent
      {IN_LINE_TEST_LAYER, FALSE, UbloxSentenceSet(4, 4, 4, 8)},
      {1, FALSE, UbloxSentenceSet(1, 4, 0, 0)},
      {1, TRUE, UbloxSentenceSet(4, 4, 8, 8)},  // output on channel 0 keeps the DIAG rate
  };
  for (const CASE& c : aCases) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(CVEW, c.s32View, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SNOE, c.bNmeaOut, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
    RunAs(NMEATASK, [&] { T_NMEA_vSetupSentences(port, UNKNOWN_VIEW); });
    EXPECT_EQ(Heard(), c.sHeard) << c.s32View;
  }
}

TEST_F(NmeaSupervise, SirfPeerIsMovedTo38400) {
  RunAs(NMEATASK, [&] { (void)U_UART_bChangeBaudRate(0, 4800); });
  ASSERT_TRUE(WaitFor([] { return T_UART_u32BaudRate(0) == 4800u; }));
  port->pSerialInfo->nBaudRate = port->pSerialInfo->nNewBaudRate = 4800;
  Parse("PSRF150,1*3E");
  EXPECT_EQ(port->eGPSType, GPS_TYPE_NAVMAN);
  EXPECT_EQ(port->pSerialInfo->nNewBaudRate, 38400);
  (void)Ticks(2);  // identified, then initialised
  EXPECT_EQ(port->eState, NMEA_STATE_ONLINE);
  const std::string sInit = Heard();
  EXPECT_NE(sInit.find(Nmea("PSRF103,00,6,00,0")), std::string::npos);
  EXPECT_NE(sInit.find(Nmea("PSRF103,04,00,01,01")), std::string::npos);  // RMC every second
  // The next online tick sends the rate command at all three rates and
  // leaves the channel at 38400.
  (void)Ticks(1);
  EXPECT_EQ(port->eState, NMEA_STATE_BAUDRATE);
  EXPECT_EQ(Heard(), Nmea("PSRF100,1,38400,8,1,0") + Nmea("PSRF100,1,38400,8,1,0") + Nmea("PSRF100,1,38400,8,1,0"));
  EXPECT_EQ(T_UART_u32BaudRate(0), 38400u);
  EXPECT_EQ(lines.Speed(0), static_cast<speed_t>(B38400));
  // Sentences at the new rate: online, and the SBAS detour starts.
  Parse("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
  (void)Ticks(2);
  EXPECT_EQ(port->pSerialInfo->nBaudRate, 38400);
  EXPECT_EQ(port->eState, NMEA_STATE_NAVMAN_SBAS_1);
  EXPECT_EQ(Heard(), Nmea("PSRF100,0,38400,8,1,0"));
}

TEST_F(NmeaSupervise, LegacyPeerIsNeverConfigured) {
  std::string sHeard;
  for (int i = 0; i < 30; ++i) {
    Parse("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
    (void)Ticks(1);
    sHeard += Heard(20);
  }
  EXPECT_EQ(port->eGPSType, GPS_TYPE_LEGACY);
  EXPECT_EQ(port->eState, NMEA_STATE_IDENT);
  // Asked to identify itself on the first tick and every 11 ticks after;
  // never initialised or moved to another rate.
  const std::string sIdent = UbloxSentenceSet(1, 4, 0, 0) + Nmea("PUBX,04") + Nmea("PSRF101,0,0,0,0,0,0,12,1");
  EXPECT_EQ(sHeard, sIdent + sIdent + sIdent);
  EXPECT_EQ(port->pSerialInfo->nBaudRate, 38400);
}

TEST_F(NmeaSupervise, SilentReceiverGetsTwoWarmStartsThenAReset) {
  port->eGPSType = GPS_TYPE_UBLOX;
  port->eState = NMEA_STATE_ONLINE;
  port->eSentenceRate = NMEA_SENTENCE_RATE_CHART;
  T_NMEA_vLockChannel(0);
  (void)Ticks(10);
  EXPECT_EQ(Heard(50), "");
  (void)Ticks(1);  // 11th silent tick
  EXPECT_EQ(port->nWarmStarts, 1);
  EXPECT_NE(Heard().find(Ubx(0x06, 0x16, {0x03, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00})), std::string::npos);
  (void)Ticks(1);
  EXPECT_EQ(port->nWarmStarts, 2);
  (void)Ticks(1);  // the third: the port starts over and scans again
  EXPECT_EQ(port->eState, NMEA_STATE_OFFLINE);
  EXPECT_EQ(port->eGPSType, GPS_TYPE_DISCONNECTED);
  EXPECT_FALSE(T_NMEA_bChannelLocked(0));
  (void)Ticks(1);
  EXPECT_EQ(port->eState, NMEA_STATE_SCAN);
}

TEST_F(NmeaSupervise, AisPortIsNeverTakenForASilentGps) {
  NMEA_PORT_INFO* ais = T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
  T_NMEA_vLockChannel(0);
  std::string s = "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26";
  T_NMEA_vParseSentence(s.data(), ais);
  ASSERT_TRUE(ais->bChannelIsAIS);
  (void)Ticks(30);
  EXPECT_EQ(ais->eState, NMEA_STATE_ONLINE);
  EXPECT_TRUE(ais->bChannelIsAIS);
  EXPECT_EQ(ais->nWarmStarts, 0);
}

TEST_F(NmeaSupervise, PointOfSaleNeitherScansNorLeaves4800) {
  T_NMEA_vSetSystemState(STATE_POINT_OF_SALE);
  (void)Ticks(20);
  EXPECT_EQ(port->pSerialInfo->u8BaudShiftCounter, 0);
  EXPECT_EQ(port->pSerialInfo->nBaudRate, 38400);  // untouched
  port->eGPSType = GPS_TYPE_UBLOX;
  RunAs(NMEATASK, [&] { T_NMEA_vChangeBaudRate(38400, port); });
  EXPECT_EQ(Heard(), Nmea("PUBX,41,1,0007,0003,4800,0") + Nmea("PUBX,41,1,0007,0003,4800,0") +
                         Nmea("PUBX,41,1,0007,0003,4800,0"));
  EXPECT_EQ(T_UART_u32BaudRate(0), 4800u);
}

TEST(NmeaFixType, FromSolutionModeAndFixIndicator) {
  struct CASE {
    int nMode;  // -1: missing
    int nFix;
    GPSFixType e;
    const char* pcText;
  };
  const CASE aCases[] = {
      {-1, 1, GPS_FIXTYPE_NONE, "No Fix"},   {1, 2, GPS_FIXTYPE_NONE, "No Fix"},
      {3, 0, GPS_FIXTYPE_NONE, "No Fix"},    {3, -1, GPS_FIXTYPE_NONE, "No Fix"},
      {2, 1, GPS_FIXTYPE_2D, "2D Fix"},      {3, 1, GPS_FIXTYPE_3D, "3D Fix"},
      {4, 1, GPS_FIXTYPE_UNKNOWN, "Unknown"}, {3, 2, GPS_FIXTYPE_ENHANCED, "Enhanced"},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    if (c.nMode >= 0) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(IGSM, static_cast<U32>(c.nMode), P_NORMAL, D_UNKNOWN, nullptr, 4));
    }
    if (c.nFix >= 0) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(IPFI, static_cast<U32>(c.nFix), P_NORMAL, D_UNKNOWN, nullptr, 4));
    }
    EXPECT_EQ(T_NMEA_pFixTypeEnum(), c.e) << c.nMode << " " << c.nFix;
    EXPECT_STREQ(T_NMEA_pFixTypeFromEnum(c.e)[0], c.pcText);
  }
  EXPECT_STREQ(T_NMEA_pFixTypeFromEnum(GPS_FIXTYPE_FIX)[0], "Fix");
  H_DATABASE_vInit();
}

}  // namespace
