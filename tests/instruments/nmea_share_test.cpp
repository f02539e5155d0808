// GPS sharing between units in one process, the handlers called as the NMEA
// task calls them and the GMSG task stood in for: the server forwards each
// sentence of a source to that source's subscribers only, keeps a subscriber
// through eleven consecutive failed forwards and drops it at the twelfth,
// and takes subscriptions, unsubscriptions and lost connections; the client
// subscribes to the server the service directory offers, reports connection
// and loss, gives a silent server up after 10 s, and asks for satellite
// detail by view; the source-priority menu offers the sources present.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_setup.h"
#include "network/t_ethernet_sources.h"
#include "nmea_frames.h"
#include "serial_fixture.h"
#include "share_fixture.h"
#include "instruments/t_nmea_supervise.h"
#include "test_settings.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

namespace {

using test_settings::Get;
using namespace share_fixture;

constexpr U32 A = Ip(10, 1, 0, 1), B = Ip(10, 1, 0, 2), C = Ip(10, 1, 0, 3);
constexpr U32 SERVER1 = Ip(10, 2, 0, 1), SERVER2 = Ip(10, 2, 0, 2);
constexpr FOURCHARID SGPP = MAKE_FCID("SGPP"), GPSC = MAKE_FCID("GPSC"), CVEW = MAKE_FCID("CVEW");
constexpr FOURCHARID ILAT = MAKE_FCID("ILAT"), CGPS = MAKE_FCID("CGPS"), TMNU = MAKE_FCID("TMNU");

// The stepped millisecond clock of the server monitors.
std::atomic<U32> s_u32Clock{0};

const std::string GGA = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string VDM = "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26";

// A sentence as the framing hands it to the dispatcher, which splits it in place.
void Parse(NMEA_PORT_INFO* p, const std::string& s) {
  std::string sCopy = s;
  T_NMEA_vParseSentence(sCopy.data(), p);
}

using ServerShare = ShareFixture;

TEST_F(ServerShare, EachSentenceGoesToTheSubscribersOfItsSource) {
  EXPECT_FALSE(T_NMEA_bSendToNetworkDestinations(GGA.c_str(), ID_EXTERNAL_GPS)) << "no subscriber yet";
  Subscribe(A, 1, ID_EXTERNAL_GPS);
  Subscribe(B, 1, ID_EXTERNAL_GPS);
  Subscribe(C, 1, ID_EXTERNAL_AIS);
  ASSERT_EQ(DestinationIps(), (std::vector<U32>{A, B, C}));

  Parse(external, GGA);
  std::vector<SENT> v = m_Gmsg.Take();
  ASSERT_EQ(v.size(), 2u);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].u32Id, GMSG_ID_NMEA_RECEIVE_DATA);
    EXPECT_EQ(v[i].u32Ip, i == 0 ? A : B);
    EXPECT_EQ(v[i].u32Port, NMEA_SERVICE_PORT);
    EXPECT_EQ(v[i].Text(), "$" + GGA + "\r\n");
  }
  // The AIS port's sentences go to its own subscriber alone, with their start byte.
  Parse(ais, VDM);
  v = m_Gmsg.Take();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32Ip, C);
  EXPECT_EQ(v[0].Text(), "!" + VDM + "\r\n");
  // What came from another unit is never sent on.
  Parse(network, GGA);
  EXPECT_TRUE(m_Gmsg.Take().empty());
  // A sentence that came without a checksum leaves with one.
  EXPECT_TRUE(T_NMEA_bSendToNetworkDestinations("GPHDT,5.0,T", ID_EXTERNAL_GPS));
  v = m_Gmsg.Take();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].Text(), nmea_frames::Sentence("GPHDT,5.0,T"));
  EXPECT_EQ(T_NMEA_sNetStats().u32Forwarded, 5u);
  EXPECT_EQ(T_NMEA_sNetStats().u32Subscribers, 3u);
}

// Subscriptions and unsubscriptions: each request adds an entry, an
// unsubscription takes the first of the sender's, one from an address with
// none changes nothing, and a full list of twenty refuses the next.
TEST_F(ServerShare, SubscriptionsComeAndGo) {
  Subscribe(A, 1, ID_EXTERNAL_GPS);
  Subscribe(A, 1, ID_INTERNAL_GPS);
  Subscribe(B, 1, ID_EXTERNAL_GPS);
  EXPECT_EQ(DestinationIps(), (std::vector<U32>{A, A, B}));
  Subscribe(C, 0, 0);
  EXPECT_EQ(DestinationIps(), (std::vector<U32>{A, A, B})) << "C held nothing";
  Subscribe(A, 0, 0);
  EXPECT_EQ(DestinationIps(), (std::vector<U32>{A, B}));
  // The entry left is the one that takes the internal receiver.
  EXPECT_TRUE(T_NMEA_bSendToNetworkDestinations(GGA.c_str(), ID_INTERNAL_GPS));
  std::vector<SENT> v = m_Gmsg.Take();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32Ip, A);

  for (U8 u = 10; DestinationIps().size() < NETWORK_DESTINATIONS_MAX; ++u) Subscribe(Ip(10, 3, 0, u), 1, 6);
  Subscribe(C, 1, ID_EXTERNAL_GPS);
  EXPECT_EQ(DestinationIps().size(), NETWORK_DESTINATIONS_MAX);
  EXPECT_EQ(T_NMEA_sNetStats().u32Refused, 1u);
  // A slot given back takes the next subscriber, with a record of its own.
  Subscribe(B, 0, 0);
  Subscribe(C, 1, ID_EXTERNAL_AIS);
  EXPECT_EQ(DestinationIps().size(), NETWORK_DESTINATIONS_MAX);
  EXPECT_TRUE(T_NMEA_bSendToNetworkDestinations(VDM.c_str(), ID_EXTERNAL_AIS));
  v = m_Gmsg.Take();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32Ip, C);
}

// Consecutive failed forwards of one subscriber: eleven keep it, the twelfth
// removes it; a forward that gets through starts the count again.
TEST_F(ServerShare, TwelfthConsecutiveFailedForwardRemovesTheSubscriber) {
  struct CASE {
    const char* pcOutcomes;  // one forward each: 'x' fails, 'o' gets through
    bool bKept;
  };
  const CASE aCases[] = {
      {"xxxxxxxxxxx", true},
      {"xxxxxxxxxxxx", false},
      {"xxxxxxxxxxoxxxxxxxxxxx", true},
      {"xxxxxxxxxxoxxxxxxxxxxxx", false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcOutcomes);
    Subscribe(A, 1, ID_EXTERNAL_GPS);
    const std::string s(c.pcOutcomes);
    for (size_t i = 0; i < s.size(); ++i) {
      m_Gmsg.FailTo(A, s[i] == 'x');
      EXPECT_TRUE(T_NMEA_bSendToNetworkDestinations(GGA.c_str(), ID_EXTERNAL_GPS));
      if (i + 1 < s.size()) {
        ASSERT_EQ(DestinationIps(), std::vector<U32>{A}) << "after forward " << i + 1;
      }
    }
    EXPECT_EQ(DestinationIps().size(), c.bKept ? 1u : 0u);
    EXPECT_EQ(m_Gmsg.Take().size(), s.size());
    m_Gmsg.FailTo(A, false);
    Subscribe(A, 0, 0);
  }
  EXPECT_EQ(T_NMEA_sNetStats().u32Dropped, 2u);
}

// Each subscriber counts its own failures: one that has gone is dropped at
// its twelfth beside a healthy one, and the healthy one is not taken with it
// by a single failure after.
TEST_F(ServerShare, AGoneSubscriberDoesNotTakeAHealthyOneWithIt) {
  Subscribe(A, 1, ID_EXTERNAL_GPS);
  Subscribe(B, 1, ID_EXTERNAL_GPS);
  m_Gmsg.FailTo(A, true);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(T_NMEA_bSendToNetworkDestinations(GGA.c_str(), ID_EXTERNAL_GPS));
  EXPECT_EQ(DestinationIps(), std::vector<U32>{B});
  m_Gmsg.FailTo(B, true);
  EXPECT_TRUE(T_NMEA_bSendToNetworkDestinations(GGA.c_str(), ID_EXTERNAL_GPS));
  EXPECT_EQ(DestinationIps(), std::vector<U32>{B});
  const NMEA_NET_STATS s = T_NMEA_sNetStats();
  EXPECT_EQ(s.u32ForwardFailures, 13u);
  EXPECT_EQ(s.u32Forwarded, 12u);
  EXPECT_EQ(s.u32Dropped, 1u);
}

// A subscriber's lost connection takes its first entry and its alarm
// sharing; a monitor time-out of an address this unit does not use as its
// server changes nothing.
TEST_F(ServerShare, LostSubscriberLeaves) {
  Subscribe(A, 1, ID_EXTERNAL_GPS);
  Subscribe(B, 1, ID_EXTERNAL_GPS);
  MSG_GMSG_DISCONNECT m{};
  m.Generic.Cmd = CMD_ID_SERVER_MONITOR_TIMEOUT;
  m.Address = Peer(A);
  EXPECT_TRUE(T_NMEA_bHandlePeerDisconnect(&m, TRUE));
  EXPECT_EQ(DestinationIps(), (std::vector<U32>{A, B}));
  EXPECT_TRUE(AlarmPeers().empty());
  m.Generic.Cmd = CMD_ID_GMSG_DISCONNECT;
  EXPECT_TRUE(T_NMEA_bHandlePeerDisconnect(&m, FALSE));
  EXPECT_EQ(DestinationIps(), std::vector<U32>{B});
  EXPECT_EQ(AlarmPeers(), (std::vector<std::pair<bool, U32>>{{false, A}}));
  EXPECT_TRUE(Reports().empty()) << "no server was in use";
}

// A subscriber's wish for satellite detail moves the receiver of its source
// to the DIAG rates (GSV and GSA every two seconds) though this unit shows a
// chart, and its withdrawal moves it back; a wish from an address without a
// subscription changes nothing.
class ServerDetail : public ShareFixture {
 protected:
  void SetUp() override {
    ShareFixture::SetUp();
    (void)L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A);
    for (QUEUE q = Q_TRANSMIT_UART0; q <= Q_RECEIVE_UART3; ++q) (void)L_QUEUE_Purge(q);
    T_NMEA_vSetPauseHook(+[](TICKS) {});
    m_Lines.Open();
    serial_fixture::StartChannelTask();
    ASSERT_TRUE(serial_fixture::Request(NMEATASK, serial_fixture::Capture(0, 0, UART_TAKE_OUTRIGHT)));
    external = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    external->eGPSType = GPS_TYPE_UBLOX;
    external->eState = NMEA_STATE_ONLINE;
    external->eSentenceRate = NMEA_SENTENCE_RATE_CHART;
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(CVEW, 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  }
  void TearDown() override {
    serial_fixture::StopChannelTask();
    m_Lines.Close();
    T_NMEA_vSetPauseHook(nullptr);
    ShareFixture::TearDown();
  }
  // In the NMEA task's slot, as its mailbox handling runs.
  static void AsNmeaTask(const std::function<void()>& fn) { serial_fixture::RunAs(NMEATASK, fn); }
  std::string Heard(int nMs = 300) { return m_Lines.Read(0, 1u << 20, nMs); }

  serial_fixture::SerialLines m_Lines;
};

TEST_F(ServerDetail, SubscribersWishMovesItsReceiverToTheDiagRates) {
  using nmea_frames::UbloxSentenceSet;
  Subscribe(A, 1, ID_EXTERNAL_GPS);
  Subscribe(B, 1, ID_EXTERNAL_AIS);
  struct CASE {
    U32 u32From;
    bool bDiag;
    NMEA_SENTENCE_RATE eRate;
    std::string sHeard;
  };
  const CASE aCases[] = {
      {C, true, NMEA_SENTENCE_RATE_CHART, ""},  // no subscription
      {B, true, NMEA_SENTENCE_RATE_CHART, ""},  // another source's subscriber
      {A, true, NMEA_SENTENCE_RATE_DIAG, UbloxSentenceSet(4, 4, 8, 8)},
      {A, true, NMEA_SENTENCE_RATE_DIAG, ""},  // the rate already holds
      {A, false, NMEA_SENTENCE_RATE_CHART, UbloxSentenceSet(1, 4, 0, 0)},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.u32From << " " << c.bDiag);
    AsNmeaTask([&] { Detail(c.u32From, c.bDiag); });
    EXPECT_EQ(external->eSentenceRate, c.eRate);
    EXPECT_EQ(Heard(), c.sHeard);
  }
  EXPECT_FALSE(T_NMEA_bDestinationWantsDiag(ID_EXTERNAL_GPS));
  AsNmeaTask([] { Detail(B, true); });
  EXPECT_TRUE(T_NMEA_bDestinationWantsDiag(ID_EXTERNAL_AIS));
}

// ---- the client ----

class ClientShare : public ShareFixture {
 protected:
  static void Use(BOOLEAN bRegister, U32 u32Server, U32 u32UserData = 0) {
    NETWORK_REGISTER_4DATA_MESSAGE m{};
    m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
    m.bRegister = bRegister;
    m.ip = u32Server;
    m.port = NMEA_SERVICE_PORT;
    m.userData = u32UserData;
    EXPECT_TRUE(T_NMEA_bHandleServerConnection(&m));
  }
  static void Lost(U32 u32Ip, CMD_ID eCmd) {
    MSG_GMSG_DISCONNECT m{};
    m.Generic.Cmd = eCmd;
    m.Address = Peer(u32Ip);
    EXPECT_TRUE(T_NMEA_bHandlePeerDisconnect(&m, eCmd == CMD_ID_SERVER_MONITOR_TIMEOUT ? TRUE : FALSE));
  }
  // Messages sent, as (id, address, text or request) lines.
  std::vector<std::string> Sent() {
    std::vector<std::string> v;
    for (const SENT& s : m_Gmsg.Take()) {
      char ac[96];
      if (s.u32Id == GMSG_ID_NMEA_REQUEST_DATA) {
        const auto r = s.Decoded<NMEA_REQUEST_DATA_TYPE>(DT_NMEA_REQUEST_DATA);
        std::snprintf(ac, sizeof ac, "%06X %08X:%u {%u,%u}", s.u32Id, s.u32Ip, s.u32Port, r.registerFlag, r.source);
      } else {
        std::snprintf(ac, sizeof ac, "%06X %08X:%u \"%s\"", s.u32Id, s.u32Ip, s.u32Port, s.Text().c_str());
      }
      v.emplace_back(ac);
    }
    return v;
  }
  static std::string Line(U32 u32Id, U32 u32Ip, const char* pcRest) {
    char ac[96];
    std::snprintf(ac, sizeof ac, "%06X %08X:%u %s", u32Id, u32Ip, NMEA_SERVICE_PORT, pcRest);
    return ac;
  }
};

// A server offered: the subscription to its external receiver, the monitor
// on, the service directory told, and the detail the view wants; a second
// server takes the first one's place; a withdrawal unsubscribes. Each time
// the source choice goes back to Auto and the network port's receiver and
// heading sensor count as gone, their menus with them.
TEST_F(ClientShare, UsesTheServerItIsOffered) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(TMNU, M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(SGPP, ID_EXTERNAL_GPS, P_NORMAL));
  network->eGPSType = GPS_TYPE_COMPASS;
  Use(TRUE, SERVER1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{Line(GMSG_ID_NMEA_REQUEST_DATA, SERVER1, "{1,6}"),
                                              Line(GMSG_ID_NMEA_SEND_CHART_GPS_DATA, SERVER1, "\"\"")}));
  EXPECT_TRUE(T_NMEA_bUsingNetworkServer());
  EXPECT_EQ(T_NMEA_sServerAddress().u.Socket.u32Address, SERVER1);
  std::vector<REPORT> r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].u32Cmd, static_cast<U32>(CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE));
  EXPECT_EQ(r[0].u32Ip, SERVER1);
  EXPECT_EQ(r[0].u32SourceOrService, static_cast<U32>(SERVICE_SEL_GPS));
  EXPECT_EQ(Get(SGPP), static_cast<U32>(ID_AUTO_SELECT));
  EXPECT_EQ(Get(GPSC), 0u);
  EXPECT_EQ(network->eGPSType, GPS_TYPE_DISCONNECTED);
  std::vector<std::string> asRemoved;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
    if (p->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const auto* m = reinterpret_cast<MSG_REMOVE_MENU*>(p);
      if (m->pTabName == T_NMEA_pNavTabName()) asRemoved.emplace_back((*m->pMenuName)[0]);
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  EXPECT_EQ(asRemoved, (std::vector<std::string>{"Heading Offset", "Heading Line"}));

  // The diagnostics view is showing when the next server comes, which is to
  // serve its internal receiver: the old one is left first.
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(CVEW, DIAGNOSTIC_GPS_CARTOGRAPHY, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  Use(TRUE, SERVER2, 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{Line(GMSG_ID_NMEA_REQUEST_DATA, SERVER1, "{0,0}"),
                                              Line(GMSG_ID_NMEA_REQUEST_DATA, SERVER2, "{1,7}"),
                                              Line(GMSG_ID_NMEA_SEND_DIAG_GPS_DATA, SERVER2, "\"\"")}));
  EXPECT_EQ(T_NMEA_sServerAddress().u.Socket.u32Address, SERVER2);
  Use(FALSE, SERVER2);
  EXPECT_EQ(Sent(), std::vector<std::string>{Line(GMSG_ID_NMEA_REQUEST_DATA, SERVER2, "{0,0}")});
  EXPECT_FALSE(T_NMEA_bUsingNetworkServer());
  EXPECT_EQ(T_NMEA_sServerAddress().u.Socket.u32Address, 0u);
  Use(FALSE, SERVER2);
  EXPECT_TRUE(Sent().empty()) << "nothing to leave";
}

// A subscription that cannot be written is reported lost with its reason,
// and no monitor watches a server not in use.
TEST_F(ClientShare, FailedRegistrationIsReported) {
  const U32 u32Now = 1000;
  U_SERVER_MONITOR_vSetClock(+[] { return s_u32Clock.load(); });
  s_u32Clock = u32Now;
  m_Gmsg.FailTo(SERVER1, true);
  Use(TRUE, SERVER1);
  EXPECT_FALSE(T_NMEA_bUsingNetworkServer());
  const std::vector<REPORT> r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].u32Cmd, static_cast<U32>(CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE));
  EXPECT_EQ(r[0].u32Ip, SERVER1);
  EXPECT_EQ(r[0].u32SourceOrService, DIA_GPS_SOURCE_LOST);
  EXPECT_EQ(r[0].u32Reason, static_cast<U32>(CONNECTION_LOST_REG_FAILED));
  s_u32Clock = u32Now + 60000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(L_MBOX_Receive(M_NMEA), nullptr);
}

// The server's forwarded sentences publish the fix at the network port's
// priority and keep the monitor quiet; ten seconds without one end the use
// of the server, reported as a time-out.
TEST_F(ClientShare, TenSilentSecondsEndTheServer) {
  U_SERVER_MONITOR_vSetClock(+[] { return s_u32Clock.load(); });
  s_u32Clock = 5000;
  Use(TRUE, SERVER1);
  (void)Reports();
  auto fnForward = [] {
    std::string s = "$" + GGA + "\r\n";
    GMSG_INFO info = Inbound(SERVER1, s.data());
    EXPECT_TRUE(T_NMEA_bHandleDataRecieve(M_NMEA, &info, nullptr, nullptr));
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NMEA));
    ASSERT_NE(pMsg, nullptr);
    ASSERT_EQ(pMsg->Cmd, CMD_ID_NETWORK_NMEA_MESSAGE);
    T_NMEA_vOnNetworkSentence(reinterpret_cast<NMEA_NETWORK_MESSAGE*>(pMsg));
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  };
  s_u32Clock += 9000;
  fnForward();
  EXPECT_EQ(Get(CGPS), static_cast<U32>(ID_NETWORK_GPS));
  // Held at the network priority: the external receiver's priority is refused.
  DB_DATA_TYPE d{};
  ASSERT_TRUE(H_DATABASE_bFetch(ILAT, &d, nullptr, nullptr));
  d.s32Val += 1000;
  EXPECT_TRUE(H_DATABASE_bUpdateValue(ILAT, d, P_EXTERNAL_GPS));
  EXPECT_FALSE(H_DATABASE_bUpdateValue(ILAT, d, P_NETWORK_GPS));

  s_u32Clock += 10000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(L_MBOX_Receive(M_NMEA), nullptr) << "ten seconds since the last sentence are not yet more";
  s_u32Clock += 1;
  U_SERVER_MONITOR_vCheckForTimeouts();
  auto* pMsg = static_cast<MSG_GMSG_DISCONNECT*>(L_MBOX_Receive(M_NMEA));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->Generic.Cmd, CMD_ID_SERVER_MONITOR_TIMEOUT);
  EXPECT_EQ(pMsg->Address.u.Socket.u32Address, SERVER1);
  EXPECT_TRUE(T_NMEA_bHandlePeerDisconnect(pMsg, TRUE));
  H_MEMORY_vDumpMail(&pMsg->Generic.msghdr);
  EXPECT_FALSE(T_NMEA_bUsingNetworkServer());
  const std::vector<REPORT> r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].u32Cmd, static_cast<U32>(CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE));
  EXPECT_EQ(r[0].u32Reason, static_cast<U32>(CONNECTION_LOST_TIMEOUT));
  EXPECT_TRUE(AlarmPeers().empty()) << "a time-out is not a subscriber's loss";
  // Gone quiet: no second time-out.
  s_u32Clock += 60000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(L_MBOX_Receive(M_NMEA), nullptr);
}

// A forwarded sentence is taken only from the server in use, on its own
// address: before any server, from another unit, from the server's address
// at another port, or after the server was left, it is refused and counted,
// publishes nothing and does not keep the server monitor quiet.
TEST_F(ClientShare, OnlyTheServerInUseForwards) {
  U_SERVER_MONITOR_vSetClock(+[] { return s_u32Clock.load(); });
  s_u32Clock = 5000;
  // TRUE when the sentence reached the task and published the fix.
  auto fnForward = [](U32 u32Ip, U32 u32Port) {
    H_DATABASE_vDeleteEntry(ILAT);
    std::string s = "$" + GGA + "\r\n";
    GMSG_INFO info = Inbound(u32Ip, s.data(), u32Port);
    EXPECT_TRUE(T_NMEA_bHandleDataRecieve(M_NMEA, &info, nullptr, nullptr));
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NMEA));
    if (pMsg == nullptr) return false;
    EXPECT_EQ(pMsg->Cmd, CMD_ID_NETWORK_NMEA_MESSAGE);
    T_NMEA_vOnNetworkSentence(reinterpret_cast<NMEA_NETWORK_MESSAGE*>(pMsg));
    H_MEMORY_vDumpMail(&pMsg->msghdr);
    DB_DATA_TYPE d{};
    return H_DATABASE_bFetch(ILAT, &d, nullptr, nullptr) != FALSE;
  };
  struct CASE {
    const char* pcName;
    int nServer;  // before it: 0 nothing, 1 use SERVER1, -1 leave it
    U32 u32Ip, u32Port;
    bool bTaken;
  };
  const CASE aCases[] = {
      {"no server yet", 0, SERVER1, NMEA_SERVICE_PORT, false},
      {"the server in use", 1, SERVER1, NMEA_SERVICE_PORT, true},
      {"another unit", 0, SERVER2, NMEA_SERVICE_PORT, false},
      {"the server's address, another port", 0, SERVER1, NMEA_SERVICE_PORT + 1, false},
      {"a server left", -1, SERVER1, NMEA_SERVICE_PORT, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    if (c.nServer != 0) Use(c.nServer > 0 ? TRUE : FALSE, SERVER1);
    const U32 u32Refused = T_NMEA_GetStats().u32ForwardedRefused;
    EXPECT_EQ(fnForward(c.u32Ip, c.u32Port), c.bTaken);
    EXPECT_EQ(T_NMEA_GetStats().u32ForwardedRefused, u32Refused + (c.bTaken ? 0u : 1u));
  }
  // A stranger's sentences do not stand for the server's: ten seconds after
  // the server's last one it is given up all the same.
  Use(TRUE, SERVER1);
  (void)Reports();
  ASSERT_TRUE(fnForward(SERVER1, NMEA_SERVICE_PORT));
  for (int i = 0; i < 10; ++i) {
    s_u32Clock += 1000;
    EXPECT_FALSE(fnForward(SERVER2, NMEA_SERVICE_PORT));
  }
  s_u32Clock += 1;
  U_SERVER_MONITOR_vCheckForTimeouts();
  auto* pMsg = static_cast<MSG_GMSG_DISCONNECT*>(L_MBOX_Receive(M_NMEA));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->Generic.Cmd, CMD_ID_SERVER_MONITOR_TIMEOUT);
  H_MEMORY_vDumpMail(&pMsg->Generic.msghdr);
}

// The server's connection closed: reported as a disconnect; the peer also
// leaves the alarm sharing.
TEST_F(ClientShare, ClosedServerConnectionIsADisconnect) {
  Use(TRUE, SERVER1);
  (void)Reports();
  Lost(SERVER2, CMD_ID_GMSG_DISCONNECT);
  EXPECT_TRUE(T_NMEA_bUsingNetworkServer()) << "another peer";
  EXPECT_TRUE(Reports().empty());
  Lost(SERVER1, CMD_ID_CLIENT_MONITOR_TIMEOUT);
  EXPECT_FALSE(T_NMEA_bUsingNetworkServer());
  const std::vector<REPORT> r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].u32Reason, static_cast<U32>(CONNECTION_LOST_DISCONNECT));
  EXPECT_EQ(AlarmPeers(), (std::vector<std::pair<bool, U32>>{{false, SERVER2}, {false, SERVER1}}));
}

// The view's wish for satellite detail goes to the server in use, and
// nowhere without one.
TEST_F(ClientShare, DetailRequestsFollowTheView) {
  T_NMEA_vRequestGPSMessageDetail(TRUE);
  EXPECT_TRUE(Sent().empty());
  Use(TRUE, SERVER1);
  (void)Sent();
  T_NMEA_vRequestGPSMessageDetail(TRUE);
  T_NMEA_vRequestGPSMessageDetail(FALSE);
  EXPECT_EQ(Sent(), (std::vector<std::string>{Line(GMSG_ID_NMEA_SEND_DIAG_GPS_DATA, SERVER1, "\"\""),
                                              Line(GMSG_ID_NMEA_SEND_CHART_GPS_DATA, SERVER1, "\"\"")}));
}

// ---- the source-priority menu ----

TEST_F(ClientShare, SourcePriorityMenuOffersTheSourcesPresent) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(TMNU, M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  struct CASE {
    U32 u32Link;  // SFEF: an Ethernet link was found
    bool bAddress;
    U32 au32Present[4];  // GPSG, GPSE, GPSX, GPSR
    std::vector<U32> values;  // offered; empty: not offered
    std::vector<std::string> texts;
  };
  const CASE aCases[] = {
      {0, false, {0, 0, 0, 0}, {13}, {"Auto"}},
      {0, false, {1, 0, 0, 0}, {13, 5}, {"Auto", "Vellicor GPS"}},
      {0, false, {1, 2, 0, 5}, {13, 5, 6, 9}, {"Auto", "Vellicor GPS", "External GPS", "Remote Internal GPS"}},
      {0, false, {0, 0, 1, 0}, {13, 8}, {"Auto", "Remote External GPS"}},
      {1, false, {1, 1, 1, 1}, {}, {}},
      {0, true, {1, 1, 1, 1}, {}, {}},
  };
  const FOURCHARID afcid[4] = {MAKE_FCID("GPSG"), MAKE_FCID("GPSE"), MAKE_FCID("GPSX"), MAKE_FCID("GPSR")};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.values.size());
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("SFEF"), c.u32Link, P_NORMAL, D_UNKNOWN, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    T_ETHERNET_vSetAddressReady(c.bAddress ? TRUE : FALSE);
    for (int i = 0; i < 4; ++i) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(afcid[i], c.au32Present[i], P_NORMAL, D_UNKNOWN, nullptr,
                                                   DB_NEVER_TIMES_OUT));
    }
    T_NMEA_vRegenerateGPSSourcePriorityMenu();
    std::vector<U32> cmds, values;
    std::vector<std::string> texts;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      cmds.push_back(p->Cmd);
      if (p->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<MSG_REMOVE_MENU*>(p);
        EXPECT_EQ(m->pMenuName, T_NMEA_pGPSReceiverOverrideName());
        EXPECT_EQ(m->pTabName, T_NMEA_pNavTabName());
      } else if (p->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<MSG_ADD_MENU_ITEM*>(p);
        EXPECT_EQ(m->pTabName, T_NMEA_pNavTabName());
        EXPECT_EQ(m->descriptor.pMenuName, T_NMEA_pGPSReceiverOverrideName());
        const M_SELECTION_BOX_PARAMETERS& s = m->descriptor.parameters.selectionBox;
        EXPECT_EQ(s.FourCharId, SGPP);
        for (U32 i = 0; i < s.numberSelections; ++i) {
          values.push_back(s.pSelectionValueArray[i]);
          texts.emplace_back((*s.pSelectionList[i])[0]);
        }
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    std::vector<U32> expectCmds = {CMD_ID_UNREGISTER_MENU_ITEM};
    if (!c.values.empty()) expectCmds.push_back(CMD_ID_REGISTER_MENU_ITEM);
    EXPECT_EQ(cmds, expectCmds);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(texts, c.texts);
  }
  T_ETHERNET_vSetAddressReady(FALSE);
}

}  // namespace
