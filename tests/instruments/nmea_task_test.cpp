// The NMEA task with the channel task and the link box's stand-in, over
// pseudo-terminals: a GPS on channel 0 at 38400 and 4800 baud publishes its
// fix at the port's priority until it falls silent; the external receiver
// and a unit forwarding sentences compete item by item; the user's source
// override, the NMEA 2000 synthesis, point of sale, AIS on its own channel,
// and the task's defaults, commands and shutdown.
#include <gtest/gtest.h>

#include <string>

#include "ais/ais_encoder.h"
#include "chartlib/nv_conv.h"
#include "fake_gmsg.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_nmea_phrases.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_net.h"
#include "linkbox/t_gateway_standin.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "menu_mail.h"
#include "nav/t_nav_ais_menu.h"
#include "network/t_ethbcast.h"
#include "n2k_datagram.h"
#include "nmea_frames.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "serial_fixture.h"
#include "test_settings.h"
#include "ui/u_convert.h"

namespace {

using test_settings::Get;
using test_settings::GetF;
using test_settings::GetS;
using test_settings::IsValid;
using test_settings::Refuses;
using namespace serial_fixture;
using nmea_frames::Sentence;

constexpr FOURCHARID ILAT = MAKE_FCID("ILAT"), ILON = MAKE_FCID("ILON"), ISOG = MAKE_FCID("ISOG");
constexpr FOURCHARID IHDG = MAKE_FCID("IHDG"), IDTM = MAKE_FCID("IDTM"), IPFI = MAKE_FCID("IPFI");
constexpr FOURCHARID ISAN = MAKE_FCID("ISAN"), IHDP = MAKE_FCID("IHDP"), IALT = MAKE_FCID("IALT");
constexpr FOURCHARID CCST = MAKE_FCID("CCST"), SDTM = MAKE_FCID("SDTM"), TNME = MAKE_FCID("TNME");
constexpr FOURCHARID SNOE = MAKE_FCID("SNOE"), SGPP = MAKE_FCID("SGPP"), CGPS = MAKE_FCID("CGPS");
constexpr FOURCHARID STCL = MAKE_FCID("STCL"), GPSE = MAKE_FCID("GPSE"), SCCG = MAKE_FCID("SCCG");
constexpr FOURCHARID SVGD = MAKE_FCID("SVGD"), SAIS = MAKE_FCID("SAIS"), ILTD = MAKE_FCID("ILTD");
constexpr FOURCHARID IHDP_ = MAKE_FCID("IHDP");

constexpr TASK SENDER = PCCTASK;  // the task the tests send their commands from
constexpr double KNOT = 1852.0 / 3600.0;

S32 NorthingOf(double dLat) {
  POINT m{};
  const POSITION p = {dLat, 10.0};
  EXPECT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
  return m.y;
}

// A GGA and an RMC at a latitude given in whole degrees and 30 minutes, 10
// degrees east.
std::string Gga(int nLatDeg, int nSats = 7) {
  char ac[128];
  std::snprintf(ac, sizeof ac, "GPGGA,123519,%02d30.000,N,01000.000,E,1,%02d,1.4,12.5,M,46.9,M,,", nLatDeg, nSats);
  return Sentence(ac);
}
std::string Rmc(int nLatDeg, double dKnots, double dCourse, const char* pcTime = "123519") {
  char ac[128];
  std::snprintf(ac, sizeof ac, "GPRMC,%s,A,%02d30.000,N,01000.000,E,%.2f,%.1f,150724,,", pcTime, nLatDeg, dKnots,
                dCourse);
  return Sentence(ac);
}

class NmeaTask : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshKernel();
    while (L_MBOX_Receive(M_NMEA) != nullptr) {
    }
    while (L_MBOX_Receive(M_GATEWAY) != nullptr) {
    }
    (void)L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
    U_CONVERT_vInitialiseConversionUtility();
    T_GATEWAY_vStandInReset();
    T_ETHBCAST_vTestReset();
    lines.Open();
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(SDTM, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  }
  void TearDown() override {
    StopTask(NMEATASK, SEMA_MBOX_NMEA, T_NMEA_bRunning);
    if (m_bServer) {
      m_Gmsg.Stop();
      (void)U_GMSG_bDeleteMailboxNodeById(M_NMEA);
      while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT))) H_MEMORY_vDumpMail(&p->msghdr);
      unsetenv("TOLVEX_NET_ADDR");
    }
    StopTask(GATEWAYTASK, SEMA_MBOX_GATEWAY, T_GATEWAY_bStandInRunning);
    StopChannelTask();
    lines.Close();
    T_ETHBCAST_vTestReset();
  }

  // The three tasks, and the run command in the given state.
  void Start(SYSTEM_STATE eState = STATE_NORMAL_RUN) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(CCST, eState, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
    StartChannelTask();
    ASSERT_EQ(L_TASK_Start(GATEWAYTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_GATEWAY_bStandInRunning() != FALSE; }));
    ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_NMEA_bRunning() != FALSE; }));
    Send(CMD_ID_RUN_SYSTEM);
  }
  // Sent from a test task; returns once the NMEA task has handled it and
  // everything queued before it.
  static void Send(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    SendMessage(&m);
  }
  static void SendMessage(void* pMsg) {
    RunAs(SENDER, [&] { EXPECT_EQ(L_MBOX_SendWaitTicks(M_NMEA, pMsg, 3, SEMA_REQUEST_ACK, 20000), lsSUCCESS); });
  }
  static void Sync() { Send(CMD_ID_INVALID_ID); }
  // The service directory offers a GPS server and the task subscribes to it
  // (through a stand-in GMSG task, on a loopback address of this process).
  void UseServer() {
    const unsigned u = static_cast<unsigned>(getpid());
    const std::string sOwn = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + ".61";
    setenv("TOLVEX_NET_ADDR", sOwn.c_str(), 1);
    static constexpr GMSG_MAP_INFO s_aNoHandlers[] = {{0, nullptr, nullptr, nullptr, nullptr}};
    ASSERT_NE(U_GMSG_pAddNewMailboxNode(s_aNoHandlers, NMEA_SERVICE_PORT, M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, FALSE),
              nullptr);
    m_Gmsg.Start();
    m_bServer = true;
    NETWORK_REGISTER_4DATA_MESSAGE m{};
    m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
    m.bRegister = TRUE;
    m.ip = SERVER_IP;
    m.port = NMEA_SERVICE_PORT;
    SendMessage(&m);
    ASSERT_TRUE(T_NMEA_bUsingNetworkServer());
  }
  // A sentence forwarded to this unit, as its GMSG handler gets it: from the
  // server in use, or from another unit.
  static void Forward(const std::string& s, U32 u32FromIp = SERVER_IP) {
    GMSG_INFO info{};
    GMSG_vMakeSocketAddress(&info.Header.SrcAddress, u32FromIp, NMEA_SERVICE_PORT);
    info.pStructMsg = const_cast<char*>(s.c_str());
    EXPECT_TRUE(T_NMEA_bHandleDataRecieve(M_NMEA, &info, nullptr, nullptr));
  }
  static void Nmea2k(FOURCHARID id, DB_DATA_TYPE v) {
    NMEA2K_MESSAGE m{};
    m.Generic.Cmd = CMD_ID_NMEA2K_MESSAGE;
    m.fcid = id;
    m.dbdata = v;
    SendMessage(&m);
  }
  static U32 GgaRecords(GPS_SOURCE_ID e) {
    GGA_GPS_DATA g{};
    GPS_SOURCE_ID eSource = ID_INVALID;
    return T_GATEWAY_bStandInLast(GW_GGA_Data, &g, sizeof g, &eSource) && eSource == e
               ? T_GATEWAY_u32StandInCount(GW_GGA_Data)
               : 0;
  }

  static constexpr U32 SERVER_IP = fake_gmsg::Ip(127, 0, 0, 2);
  SerialLines lines;
  fake_gmsg::FakeGmsg m_Gmsg;
  bool m_bServer = false;
};

// The GPS on channel 0: at 38400 baud after the run command (which sends the
// SiRF switch back to sentences down the line, then the rate commands of
// both receiver families), then at 4800 with NMEA output
// on. Every item of the fix comes at the external port's priority and is
// gone 4 s after the sentences stop.
TEST_F(NmeaTask, GpsOnChannelZeroAtBothRates) {
  Start();
  EXPECT_EQ(T_UART_s32Owner(0), NMEATASK);
  EXPECT_EQ(T_UART_u32BaudRate(0), 38400u);
  EXPECT_EQ(lines.Speed(0), static_cast<speed_t>(B38400));
  const std::string sSwitch = lines.Read(0, 32);
  ASSERT_GE(sSwitch.size(), 32u);
  EXPECT_EQ(static_cast<U8>(sSwitch[0]), 0xA0);
  EXPECT_EQ(static_cast<U8>(sSwitch[3]), 24);
  EXPECT_EQ(static_cast<U8>(sSwitch[28]), 0x01);  // payload sum 295
  EXPECT_EQ(static_cast<U8>(sSwitch[29]), 0x27);

  struct RATE {
    BOOLEAN bOutput;  // SNOE: NMEA output moves the receiver to 4800
    U32 u32Baud;
    speed_t speed;
    int nLat;
  };
  int nRmcs = 0;
  for (const RATE& r : {RATE{FALSE, 38400, B38400, 45}, RATE{TRUE, 4800, B4800, 52}}) {
    SCOPED_TRACE(r.u32Baud);
    ASSERT_FALSE(H_DATABASE_bUpdateValueBoolean(SNOE, r.bOutput, P_NORMAL));
    Sync();
    ASSERT_TRUE(WaitFor([&] { return T_UART_u32BaudRate(0) == r.u32Baud; }));
    EXPECT_EQ(lines.Speed(0), r.speed);
    // The current source's speed is written on every second RMC, as the
    // average of the last ten (slots not yet filled count as 0).
    lines.Write(0, Gga(r.nLat) + Rmc(r.nLat, 10.0, 45.0, "123518") + Rmc(r.nLat, 10.0, 45.0));
    nRmcs += 2;
    ASSERT_TRUE(WaitFor([&] { return GetS(ILAT) == NorthingOf(r.nLat + 0.5) && IsValid(IDTM) && IsValid(ISOG); }));
    EXPECT_EQ(GetS(ILON), 1113239);
    EXPECT_NEAR(GetF(ISOG), 10.0 * KNOT * nRmcs / 10, 0.01);
    EXPECT_FLOAT_EQ(GetF(IHDG), 45.0f);
    EXPECT_EQ(Get(IDTM), 1721046919u);  // 2024-07-15 12:35:19 UTC
    EXPECT_EQ(Get(IPFI), 1u);
    EXPECT_EQ(Get(ISAN), 7u);
    EXPECT_FLOAT_EQ(GetF(IHDP), 1.4f);
    EXPECT_FLOAT_EQ(GetF(IALT), 12.5f);
    for (FOURCHARID id : {ILAT, ILON, ISOG, IHDG, IDTM, IPFI, ISAN, IHDP, IALT}) {
      EXPECT_TRUE(IsValid(id)) << id;
      EXPECT_TRUE(Refuses(id, P_EXTERNAL_GPS + 1)) << id;
    }
    // Silence: still there 2 s on, gone at 4 s.
    H_DATABASE_vTestAdvanceClock(2);
    for (FOURCHARID id : {ILAT, ILON, ISOG, IHDG, IDTM, IPFI, ISAN, IHDP, IALT}) EXPECT_TRUE(IsValid(id)) << id;
    H_DATABASE_vTestAdvanceClock(2);
    for (FOURCHARID id : {ILAT, ILON, ISOG, IHDG, IDTM, IPFI, ISAN, IHDP, IALT}) EXPECT_FALSE(IsValid(id)) << id;
    H_DATABASE_vTestAdvanceClock(-4);
    H_DATABASE_vTestAdvanceClock(5);  // the next round writes on expired items
  }
  H_DATABASE_vTestAdvanceClock(-10);
  // The link box heard of the sentences, as the external port's.
  EXPECT_TRUE(WaitFor([] { return GgaRecords(ID_EXTERNAL_GPS) >= 2 && T_GATEWAY_u32StandInCount(GW_RMC_Data) >= 4; }));
}

// The external receiver (priority 6) and sentences forwarded by another unit
// (the network port, 4): the more urgent owns each item; 4 s after it falls
// silent the other takes over, and it takes back at once when it returns.
TEST_F(NmeaTask, ExternalAndForwardedSourcesCompete) {
  Start();
  UseServer();
  auto fnExternal = [&](int nLat) {
    const U32 u32Before = GgaRecords(ID_EXTERNAL_GPS);
    lines.Write(0, Gga(nLat, 5));
    ASSERT_TRUE(WaitFor([&] { return GgaRecords(ID_EXTERNAL_GPS) > u32Before; }));
    Sync();
  };
  auto fnNetwork = [&](int nLat) {
    const U32 u32Before = GgaRecords(ID_NETWORK_GPS);
    Forward(Gga(nLat, 9));
    ASSERT_TRUE(WaitFor([&] { return GgaRecords(ID_NETWORK_GPS) > u32Before; }));
    Sync();
  };
  fnExternal(10);
  EXPECT_EQ(GetS(ILAT), NorthingOf(10.5));
  EXPECT_EQ(Get(ISAN), 5u);
  fnNetwork(20);
  EXPECT_EQ(GetS(ILAT), NorthingOf(20.5));
  EXPECT_EQ(Get(ISAN), 9u);
  fnExternal(11);
  EXPECT_EQ(GetS(ILAT), NorthingOf(20.5)) << "the less urgent source is refused";
  EXPECT_EQ(Get(ISAN), 9u);
  POSITION p{};
  ASSERT_TRUE(T_NMEA_bFetchCurrentPosition(&p));
  EXPECT_NEAR(p.lat, 20.5, 1e-9);

  H_DATABASE_vTestAdvanceClock(4);  // the network source is silent for 4 s
  fnExternal(12);
  EXPECT_EQ(GetS(ILAT), NorthingOf(12.5));
  EXPECT_EQ(Get(ISAN), 5u);
  ASSERT_TRUE(T_NMEA_bFetchCurrentPosition(&p));
  EXPECT_NEAR(p.lat, 12.5, 1e-9);
  fnNetwork(21);
  EXPECT_EQ(GetS(ILAT), NorthingOf(21.5));
  EXPECT_TRUE(Refuses(ILAT, P_EXTERNAL_GPS));
  H_DATABASE_vTestAdvanceClock(-4);
}

// A forwarded sentence is checked before it is parsed: too long, not
// printable, a wrong checksum or two sentences in one are refused and counted.
TEST_F(NmeaTask, ForwardedSentencesAreChecked) {
  Start();
  UseServer();
  const std::string sGood = Gga(33);
  std::string sBadSum = sGood;
  sBadSum[sBadSum.size() - 3] = sBadSum[sBadSum.size() - 3] == '0' ? '1' : '0';
  const std::string sLong = Sentence("GPGGA,123519,3330.000,N,01000.000,E,1,05,1.4,12.5,M,46.9,M,," + std::string(100, '0'));
  const std::string cases[] = {sBadSum, sLong, "$GPGGA,123519,3330.000,N,\x01" "01000.000,E,1,05*00\r\n",
                               sGood + sGood, "", "$*00\r\n", "GPGGA,1*0"};
  const U32 u32Before = T_NMEA_GetStats().u32ForwardedRefused;
  for (const std::string& s : cases) Forward(s);
  Sync();
  EXPECT_EQ(T_NMEA_GetStats().u32ForwardedRefused, u32Before + std::size(cases));
  EXPECT_FALSE(IsValid(ILAT));
  // Without the start byte and line end, or with them: both are taken.
  Forward(sGood.substr(1, sGood.size() - 3));
  Sync();
  EXPECT_EQ(GetS(ILAT), NorthingOf(33.5));
  char acCheck[NMEA_FRAME_SIZE];
  EXPECT_TRUE(T_NMEA_bCheckForwardedSentence(sGood.c_str(), acCheck, sizeof acCheck));
  EXPECT_EQ(std::string(acCheck), sGood.substr(1, sGood.size() - 3));
  EXPECT_TRUE(T_NMEA_bCheckForwardedSentence("GPHDT,5.0,T", acCheck, sizeof acCheck)) << "no checksum to check";
  EXPECT_FALSE(T_NMEA_bCheckForwardedSentence(sGood.c_str(), acCheck, 10)) << "no room";
}

// The user's choice of source: SGPP 6 makes the external port the most
// urgent GPS source and names it current for 4 s; 13 gives every port its
// rank back. A source without a port changes nothing.
TEST_F(NmeaTask, SourceOverride) {
  Start();
  UseServer();
  NMEA_PORT_INFO* pExternal = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS);
  ASSERT_NE(pExternal, nullptr);
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(SGPP, ID_EXTERNAL_GPS, P_NORMAL));
  Sync();
  EXPECT_EQ(pExternal->GPSWritePriority, P_SELECTED_GPS_OVERRIDE);
  EXPECT_EQ(Get(CGPS), static_cast<U32>(ID_EXTERNAL_GPS));
  EXPECT_TRUE(Refuses(CGPS, P_NETWORK_GPS));
  lines.Write(0, Gga(40));
  ASSERT_TRUE(WaitFor([] { return GetS(ILAT) == NorthingOf(40.5); }));
  Forward(Gga(41));
  Sync();
  EXPECT_EQ(GetS(ILAT), NorthingOf(40.5)) << "the chosen source wins over the network";
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(SGPP, ID_AUTO_SELECT, P_NORMAL));
  Sync();
  EXPECT_EQ(pExternal->GPSWritePriority, P_EXTERNAL_GPS);
  EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_NMEA2K_GPS)->GPSWritePriority, P_NMEA2K_GPS);
  EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS)->GPSWritePriority, P_HIGHEST);
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(SGPP, ID_INTERNAL_GPS, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(SGPP, ID_EXTERNAL_AIS, P_NORMAL));
  Sync();
  EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS)->GPSWritePriority, P_HIGHEST);
}

// NMEA 2000 items make a GGA and an RMC only once position, heading, speed
// and time have each come; from then on every one of them makes a new pair.
TEST_F(NmeaTask, Nmea2kSynthesis) {
  Start();
  // The gateway's GPS, heard first, becomes the NMEA 2000 GPS and its
  // position the one the task formats.
  const std::string sGps = n2k_datagram::Source("GPS", 7);
  for (const auto& d : {n2k_datagram::Position(129, 48.5f, sGps), n2k_datagram::Position(130, 11.25f, sGps)}) {
    ASSERT_EQ(T_ETHBCAST_eHandleDatagram(d.data(), static_cast<U32>(d.size())), ETH_ITEM_OK);
  }
  DB_DATA_TYPE v;
  v.RawData = 0;
  Nmea2k(ILTD, v);
  v.fVal = 90.0f;
  Nmea2k(IHDG, v);
  v.RawData = 0;
  v.fVal = static_cast<float>(4.0 * KNOT);
  Nmea2k(ISOG, v);
  EXPECT_FALSE(IsValid(ILAT));
  v.RawData = 0;
  v.u32Val = 1721046919u;
  Nmea2k(IDTM, v);
  ASSERT_TRUE(IsValid(ILAT));
  POINT m{};
  const POSITION pos = {48.5, 11.25};
  ASSERT_EQ(nv_DegrToMeter(&pos, &m), NV_OK);
  EXPECT_EQ(GetS(ILAT), m.y);
  EXPECT_EQ(GetS(ILON), m.x);
  EXPECT_EQ(Get(IDTM), 1721046919u);
  EXPECT_NEAR(GetF(ISOG), 4.0 * KNOT, 0.03);
  EXPECT_FLOAT_EQ(GetF(IHDG), 90.0f);
  EXPECT_EQ(Get(ISAN), 0u);  // no fix type yet: fix 0 and "00" satellites
  EXPECT_TRUE(Refuses(ILAT, P_NMEA2K_GPS + 1));
  EXPECT_FALSE(Refuses(ILAT, P_NMEA2K_GPS));
  ASSERT_TRUE(WaitFor([] { return GgaRecords(ID_NMEA2K_GPS) >= 1; }));  // the link box takes them in its own time
  const U32 u32Pairs = GgaRecords(ID_NMEA2K_GPS);
  v.RawData = 0;
  v.fVal = 0.8f;
  Nmea2k(IHDP_, v);  // HDOP: a differential fix from then on
  EXPECT_EQ(Get(IPFI), 2u);
  EXPECT_EQ(Get(ISAN), 12u);
  EXPECT_FLOAT_EQ(GetF(IHDP), 0.8f);
  EXPECT_TRUE(WaitFor([&] { return GgaRecords(ID_NMEA2K_GPS) > u32Pairs; }));
}

// At point of sale every channel runs at 4800 and input is discarded.
TEST_F(NmeaTask, PointOfSale) {
  Start(STATE_POINT_OF_SALE);
  for (U8 c : {0, 2, 3}) EXPECT_TRUE(WaitFor([c] { return T_UART_u32BaudRate(c) == 4800; })) << int(c);
  lines.Write(0, "\r\n" + Gga(30) + Rmc(30, 1.0, 10.0));
  ASSERT_TRUE(WaitFor([] { return T_UART_s32Owner(0) == NMEATASK; }));
  ASSERT_TRUE(WaitFor([] { return L_QUEUE_Inquire(Q_RECEIVE_UART0) == 0; }));
  Sync();
  EXPECT_FALSE(IsValid(ILAT));
  EXPECT_FALSE(IsValid(IDTM));
}

// In simulation sentences are framed and checked but not parsed; the
// diagnostic mode shows the GPS diagnostics view until shutdown.
TEST_F(NmeaTask, SimulationAndDiagnosticModes) {
  Start(STATE_SIMULATION);
  lines.Write(0, Gga(30));
  ASSERT_TRUE(WaitFor([] { return T_NMEA_GetStats().u32Sentences >= 1; }));
  Sync();
  EXPECT_FALSE(IsValid(ILAT));
  TearDown();
  SetUp();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SVGD, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  Start(STATE_DIAGNOSTIC);
  EXPECT_EQ(Get(SVGD), 1u);
  lines.Write(0, Gga(31));
  EXPECT_TRUE(WaitFor([] { return GetS(ILAT) == NorthingOf(31.5); }));
  Send(CMD_ID_SHUTDOWN);
  EXPECT_EQ(Get(SVGD), 0u);
}

// An AIS receiver on channel 2 claims it with its first "!" line.
TEST_F(NmeaTask, AisReceiverClaimsItsChannel) {
  Start();
  test_menu::REGISTRATIONS menus;
  ASSERT_TRUE(menus.Install());
  lines.Write(2, "garbage\r\n" + Sentence("AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0", false, '!'));
  ASSERT_TRUE(WaitFor([] { return T_UART_s32Owner(2) == NMEATASK; }));
  ASSERT_TRUE(WaitFor([&] { return menus.Count(&NAV_TEXT::Nearest_Target_Vessel) == 1; }));
  Sync();
  EXPECT_TRUE(T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS)->bChannelIsAIS);
}

// A line of an AIS sentence cut short, or one without a checksum, on the
// GPS's channel leaves the channel to the GPS: its fixes before and after
// are published, and the first whole AIS sentence later marks its own port.
TEST_F(NmeaTask, BrokenAisLinesOnTheGpsChannelKeepTheGps) {
  Start();
  lines.Write(0, Gga(44) + "!AIVDM,1,1,,A,13aEOK?P00PD2wV\r\n" + "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0\r\n");
  ASSERT_TRUE(WaitFor([] { return GetS(ILAT) == NorthingOf(44.5); }));
  lines.Write(0, Gga(45));
  ASSERT_TRUE(WaitFor([] { return GetS(ILAT) == NorthingOf(45.5); })) << "GPS reception ended";
  Sync();
  EXPECT_FALSE(T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS)->bChannelIsAIS);
  test_menu::REGISTRATIONS menus;
  ASSERT_TRUE(menus.Install());
  // The channel listens from the first line end on.
  lines.Write(2, "\r\n" + Sentence("AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0", false, '!'));
  ASSERT_TRUE(WaitFor([&] { return menus.Count(&NAV_TEXT::Nearest_Target_Vessel) == 1; }));
  Sync();
  EXPECT_TRUE(T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS)->bChannelIsAIS);
  EXPECT_FALSE(T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS)->bChannelIsAIS);
}

// The task's tick follows the own boat for every AIS target: values it has
// not touched since a sentence are brought up to date within a tick or two.
TEST_F(NmeaTask, TickUpdatesEveryAisTarget) {
  Start();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SAIS, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  // The own boat at 30° N 10° E going north at 10 knots; a target 2 NM north
  // coming south at 10 knots: closest in 6 minutes.
  POINT m{};
  const POSITION own{30.0, 10.0};
  ASSERT_EQ(nv_DegrToMeter(&own, &m), NV_OK);
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(ILAT, m.y, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(ILON, m.x, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(ISOG, static_cast<float>(10.0 * KNOT), P_NORMAL, D_SPEED, nullptr,
                                                 DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(IHDG, 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  lines.Write(2, "\r\n" + Sentence(ais_encoder::PositionReport(244000001, 30.0 + 2.0 / 60.0, 10.0, 10, 180), false, '!'));
  ASSERT_TRUE(WaitFor([] { return T_NMEA_u32GetAisNumOfTargets() == 1; }));
  auto fnTcpa = [] {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    ais_DeviceInfo* p = nullptr;
    return T_NMEA_bScanAisPoints(0, &p) ? p->aisInfo.TCPA : -2.0;
  };
  for (int i = 0; i < 2; ++i) {
    {
      const L_MUTEX_GUARD lock(RES_AIS_DATA);
      ais_DeviceInfo* p = nullptr;
      ASSERT_TRUE(T_NMEA_bScanAisPoints(0, &p));
      p->aisInfo.TCPA = -1.0;
    }
    EXPECT_TRUE(WaitFor([&] { return fnTcpa() > 5.7 && fnTcpa() < 6.3; }, 3000)) << fnTcpa();
  }
}

// Start-up publishes the mailbox and the defaults (priority 14, taken over by
// any setting); a reset to defaults writes them at priority 2.
TEST_F(NmeaTask, DefaultsAndCommands) {
  Start();
  EXPECT_EQ(Get(TNME), static_cast<U32>(M_NMEA));
  struct DEF {
    FOURCHARID id;
    U32 u32Value;
  };
  for (const DEF& d : {DEF{SNOE, 0}, DEF{SGPP, ID_AUTO_SELECT}, DEF{STCL, 300}, DEF{SCCG, 1}, DEF{SVGD, 0},
                       DEF{SAIS, 0}, DEF{GPSE, 0}}) {
    EXPECT_EQ(Get(d.id), d.u32Value) << d.id;
  }
  // Every factory value with the data type and text it is written with, at
  // start and again by a reset to defaults.
  struct FACTORY {
    FOURCHARID id;
    U32 u32Value;
    DATA_TYPE eType;
    const char* const* ppcText;
  };
  const FACTORY aFactory[] = {
      {KEY_SNOE, FALSE, D_UNKNOWN, nullptr},          {KEY_SNGE, TRUE, D_UNKNOWN, nullptr},
      {KEY_SNNE, TRUE, D_UNKNOWN, nullptr},           {KEY_SGPP, ID_AUTO_SELECT, D_UNKNOWN, nullptr},
      {KEY_SVGD, FALSE, D_UNKNOWN, T_NMEA_PHRASES::PHRASE_GPS_DIAGNOSTIC_VIEW},
      {KEY_SLBL, TRUE, D_UNKNOWN, nullptr},
      {KEY_SAIS, FALSE, D_UNKNOWN, nullptr},          {KEY_STCL, 300, D_TIME, nullptr},
      {KEY_SCHO, 0, D_SIGNED32, nullptr},             {KEY_SNHL, FALSE, D_UNKNOWN, nullptr},
      {KEY_GPSC, 6, D_UNKNOWN, nullptr},
  };
  auto fnCheckFactory = [&](const char* pcWhen) {
    for (const FACTORY& f : aFactory) {
      EXPECT_EQ(Get(f.id), f.u32Value) << f.id << " " << pcWhen;
      const DB_ATTRIBUTES a = test_settings::Attributes(f.id);
      EXPECT_EQ(a.DataType, f.eType) << f.id << " " << pcWhen;
      EXPECT_EQ(a.ppcText, f.ppcText) << f.id << " " << pcWhen;
      EXPECT_EQ(a.u32TimeOut, DB_NEVER_TIMES_OUT) << f.id << " " << pcWhen;
    }
  };
  fnCheckFactory("at start");
  // Each changed at priority 2 (taken: the defaults were written at 14), but
  // for those the task acts on.
  for (const FACTORY& f : aFactory) {
    if (f.id == KEY_SNOE || f.id == KEY_SGPP || f.id == KEY_GPSC) continue;
    EXPECT_FALSE(Refuses(f.id, P_NORMAL)) << f.id;
  }
  Send(CMD_ID_RESET_POS);
  fnCheckFactory("after a reset");
  EXPECT_TRUE(Refuses(STCL, P_DEFAULT_SETTING));

  // Detection on request: none for a source without a port.
  GPS_DETECT_MSG detect{};
  detect.Generic.Cmd = CMD_ID_NMEA_GPS_DETECT;
  detect.eSourceID = ID_INTERNAL_GPS;
  SendMessage(&detect);
  EXPECT_FALSE(IsValid(CGPS));
  detect.eSourceID = ID_REMOTE_EXTERNAL_GPS;
  SendMessage(&detect);
  EXPECT_EQ(Get(CGPS), static_cast<U32>(ID_REMOTE_EXTERNAL_GPS));
  EXPECT_TRUE(T_NMEA_pGetPortInfo(PORT_REMOTE_EXTERNAL_GPS)->bSentenceReceived);

  // After a shutdown the task goes on serving its mailbox and its ports.
  Send(CMD_ID_SHUTDOWN);
  lines.Write(0, Gga(15));
  EXPECT_TRUE(WaitFor([] { return GetS(ILAT) == NorthingOf(15.5); }));
}

}  // namespace
