// GPS shared between units over a real network: three processes, each in a
// network namespace of its own on one bridge. Unit A has a u-blox receiver
// on channel 0 (a pseudo-terminal whose far end this file plays: it sends a
// fix five times a second and answers the identification query); unit B has
// none and, once its discovery lists A's external receiver, chooses it on
// the network source screen.
// B publishes A's fix at the network port's priority; B showing the GPS
// diagnostics view switches A's receiver to the DIAG rates and back; a third
// unit, C, that names B in its messages changes nothing of B's: its request
// to end B's subscription ends its own, and a sentence it forwards to B, as
// itself or as A, moves no fix of B's; and ten seconds after A's receiver
// falls silent B gives A up, reported as a time-out.
//
// Each unit is this test binary started again (GpsUnit.DISABLED_Unit) under
// "ip netns exec" and driven by one-line commands (netns_fixture.h).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_net.h"
#include "netns_fixture.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netsrc.h"
#include "network/t_slp_client.h"
#include "nmea_frames.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/t_gmsg.h"
#include "serial_fixture.h"
#include "source_screen.h"
#include "test_support.h"
#include "ui/u_convert.h"
#include "ui/u_view.h"

namespace {

using namespace netns_fixture;
using nmea_frames::Sentence;

constexpr int SUBNET = 2;
constexpr FOURCHARID ILAT = MAKE_FCID("ILAT"), CGPS = MAKE_FCID("CGPS"), CCST = MAKE_FCID("CCST");
constexpr FOURCHARID CVEW = MAKE_FCID("CVEW");

U32 u32Ip(const std::string& s) {
  in_addr a{};
  (void)inet_pton(AF_INET, s.c_str(), &a);
  return a.s_addr;
}

// ---- the far end of the server's GPS line ----

// Sends a fix five times a second unless quiet, answers the u-blox
// identification query, and keeps the GSV and GSA rates it was last told.
class GpsPeer {
 public:
  explicit GpsPeer(serial_fixture::SerialLines* pLines) : m_pLines(pLines) {}
  void Start() {
    m_Thread = std::thread([this] { Run(); });
  }
  void Stop() {
    m_bStop = true;
    if (m_Thread.joinable()) m_Thread.join();
  }
  std::atomic<bool> bQuiet{false};
  std::atomic<int> nGsvRate{-1}, nGsaRate{-1};

 private:
  void Run() {
    const std::string sFix = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                             Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,150724,003.1,W");
    std::string sHeard;
    while (!m_bStop.load()) {
      if (!bQuiet.load()) m_pLines->Write(0, sFix);
      sHeard += m_pLines->Read(0, 1u << 16, 200);
      for (size_t at; (at = sHeard.find("$PUBX,04*")) != std::string::npos;) {
        sHeard.erase(0, at + 9);
        m_pLines->Write(0, Sentence("PUBX,04,073731.00,091202,113851.00,1196,15D,1930035,-2660.664,43"));
      }
      Rate("GSV", &nGsvRate, sHeard);
      Rate("GSA", &nGsaRate, sHeard);
      if (sHeard.size() > 4096) sHeard.erase(0, sHeard.size() - 1024);
    }
  }
  // The rate of the last "$PUBX,40,<name>,0,<rate>,..." heard.
  static void Rate(const char* pcName, std::atomic<int>* pn, const std::string& s) {
    const std::string sKey = std::string("$PUBX,40,") + pcName + ",0,";
    const size_t at = s.rfind(sKey);
    if (at == std::string::npos || s.find('*', at) == std::string::npos) return;
    *pn = std::atoi(s.c_str() + at + sKey.size());
  }
  serial_fixture::SerialLines* m_pLines;
  std::atomic<bool> m_bStop{false};
  std::thread m_Thread;
};

// ---- one unit, in its own process ----

// A peer that speaks the message layer by hand: one connection to the
// unit at sTo, carrying messages whose headers name the addresses given
// (each at the service's port). The connection stays open.
struct SEND {
  std::string sNamed;
  U32 u32Id;
  const G_DATA_TYPE* pType;
  void* pData;
};
int nConnectAndSend(const std::string& sTo, const std::vector<SEND>& vSends) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(NMEA_SERVICE_PORT);
  sa.sin_addr.s_addr = u32Ip(sTo);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return -1;
  GMSG_ADDRESS dst;
  GMSG_vMakeSocketAddress(&dst, u32Ip(sTo), NMEA_SERVICE_PORT);
  for (const SEND& s : vSends) {
    GMSG_ADDRESS named;
    GMSG_vMakeSocketAddress(&named, u32Ip(s.sNamed), NMEA_SERVICE_PORT);
    GMSG_INFO info{};
    if (!GMSG_bCompose(&info, &named, &dst, s.u32Id, s.pType, s.pData, 0, GMSG_NO_TOKEN, 0, FALSE, 0)) {
      return -1;
    }
    const size_t n = GMSG_HEADER_SIZE + info.Header.u32MsgSize;
    const bool bSent = send(fd, info.pMsgHeader, n, 0) == static_cast<ssize_t>(n);
    (void)GMSG_bFree(&info);
    if (!bSent) return -1;
  }
  return fd;
}

void vStatus(GpsPeer* pPeer) {
  const NMEA_NET_STATS net = T_NMEA_sNetStats();
  const SLP_CLIENT_CONSUMER_REPORTS slp = T_SLP_CLIENT_sConsumerReports();
  S32 s32Lat = 0;
  BOOLEAN bLatValid = FALSE;
  (void)H_DATABASE_bFetchS32(ILAT, &s32Lat, &bLatValid);
  U32 u32Source = 0;
  (void)H_DATABASE_bFetchU32(CGPS, &u32Source);
  GMSG_STATS gmsg{};
  GMSG_vGetStats(&gmsg);
  printf("UNIT STATUS subscribers=%u forwarded=%u failures=%u dropped=%u gpstype=%u gsv=%d gsa=%d connected=%u "
         "lost=%u lostreason=%u lostsource=%u lostip=%08X ilat=%d ilatvalid=%d cgps=%u refused=%u forged=%u "
         "dialog8=%s\n",
         net.u32Subscribers, net.u32Forwarded, net.u32ForwardFailures, net.u32Dropped, T_NMEA_u32GetGPSType(TRUE),
         pPeer != nullptr ? pPeer->nGsvRate.load() : -1, pPeer != nullptr ? pPeer->nGsaRate.load() : -1,
         slp.u32Connected, slp.u32Lost, slp.lastLost.eConnectionLostReason, slp.lastLost.u32SourceEnum,
         slp.lastLost.sServerAddress.u.Socket.u32Address, s32Lat, bLatValid, u32Source,
         T_NMEA_GetStats().u32ForwardedRefused, gmsg.u32ForgedSender, source_screen::DialogWords(ETH_TAB_GPS).c_str());
}

// Whether the position is held at the network port's priority: a write one
// step less urgent is refused (and, refused, changes nothing).
void vHeld() {
  DB_DATA_TYPE d{};
  BOOLEAN bValid = FALSE, bRefused = FALSE;
  if (H_DATABASE_bFetch(ILAT, &d, &bValid, nullptr) && bValid) {
    d.s32Val ^= 1;
    bRefused = H_DATABASE_bUpdateValue(ILAT, d, P_NETWORK_GPS + 1);
  }
  printf("UNIT HELD refused=%d\n", bRefused);
}

// One command line; FALSE at the end of the input.
bool bCommand(GpsPeer* pPeer) {
  char acLine[256];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, sArg1, sArg2, sArg3;
  in >> sCmd >> sArg1 >> sArg2 >> sArg3;
  if (sCmd == "CHOOSE") {
    // The user picks a tab's source by name on the source screen.
    printf("UNIT CHOOSE ok=%d\n", source_screen::bChoose(static_cast<U8>(std::stoul(sArg1)), sArg2) ? 1 : 0);
    fflush(stdout);
    return true;
  } else if (sCmd == "VIEW") {
    (void)H_DATABASE_bUpdateEverythingS32(CVEW, std::stoi(sArg1), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  } else if (sCmd == "QUIET" && pPeer != nullptr) {
    pPeer->bQuiet = sArg1 == "1";
  } else if (sCmd == "UNSUBSCRIBE_AS") {
    // SERVER VICTIM: subscribes as itself, then asks as the victim to stop.
    NMEA_REQUEST_DATA_TYPE on{1, ID_EXTERNAL_GPS}, off{0, 0};
    const int fd = nConnectAndSend(sArg1, {{sArg3, GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA, &on},
                                           {sArg2, GMSG_ID_NMEA_REQUEST_DATA, &DT_NMEA_REQUEST_DATA, &off}});
    printf("UNIT UNSUBSCRIBE_AS ok=%d\n", fd >= 0 ? 1 : 0);
    fflush(stdout);
    return true;
  } else if (sCmd == "FORWARD_AS") {
    // CLIENT NAMED: a fix far from the server's, forwarded in the named unit's name.
    char acGga[] = "$GPGGA,123519,1000.000,N,02000.000,E,1,08,0.9,545.4,M,46.9,M,,*46\r\n";
    const int fd = nConnectAndSend(sArg1, {{sArg2, GMSG_ID_NMEA_RECEIVE_DATA, &DT_DATASTR, acGga}});
    printf("UNIT FORWARD_AS ok=%d\n", fd >= 0 ? 1 : 0);
    fflush(stdout);
    return true;
  } else if (sCmd == "HELD") {
    vHeld();
    fflush(stdout);
    return true;
  } else if (sCmd == "STATUS") {
    vStatus(pPeer);
    fflush(stdout);
    return true;
  }
  printf("UNIT %s\n", sCmd.c_str());
  fflush(stdout);
  return true;
}

TEST(GpsUnit, DISABLED_Unit) {
  const char* pcRole = getenv("TOLVEX_UNIT_ROLE");
  ASSERT_NE(pcRole, nullptr);
  const std::string sRole = pcRole;
  setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  if (sRole == "peer") {
    // Speaks the message layer by hand; needs only the pools.
    H_MEMORY_vInit();
    printf("UNIT READY\n");
    fflush(stdout);
    while (bCommand(nullptr)) {
    }
    _exit(0);
  }
  serial_fixture::FreshKernel();
  U_CONVERT_vInitialiseConversionUtility();
  // As Main does: every mailbox bound to its semaphore before any task runs.
  T_MAIN_vSetupMailboxes();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(CCST, STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  const U32 u32Mac = static_cast<U32>(std::stoul(getenv("TOLVEX_UNIT_MAC"), nullptr, 16));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("SMAC"), u32Mac, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  T_ETHERNET_vSetUnitName(getenv("TOLVEX_UNIT_NAME"), THIS_UNIT_NAME, P_NORMAL);
  T_ETHERNET_vSetLocalUniqueId(u32Mac);
  serial_fixture::SerialLines lines;
  lines.Open();
  T_ETHERNET_vSetAddressReady(TRUE);
  // The discovery task's clock, shortened: a tick of 250 ms, renewal after 3 s.
  T_SLP_CLIENT_vSetPeriods(250, 3000);
  TEST_vRunAsTask(GMSGTASK, [] { T_GMSG_vRun(); });
  for (TASK t : {GMSGSOCKETTASK, SLPCLIENTTASK}) ASSERT_EQ(L_TASK_Start(t), lsSUCCESS) << t;
  serial_fixture::StartChannelTask();
  ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
  ASSERT_TRUE(serial_fixture::WaitFor([] { return T_NMEA_bRunning() != FALSE; }, 20000));
  auto* pRun = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pRun->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_NMEA, pRun, 3, 0), lsSUCCESS);
  GpsPeer peer(&lines);
  GpsPeer* pPeer = nullptr;
  if (sRole == "server") {
    pPeer = &peer;
    peer.Start();
  }
  printf("UNIT READY\n");
  fflush(stdout);
  while (bCommand(pPeer)) {
  }
  fflush(stdout);
  _exit(0);
}

// ---- the harness ----

constexpr const char* UNIT_FILTER = "GpsUnit.DISABLED_Unit";

TEST(GpsTwoUnits, ClientTakesTheServersReceiver) {
  NETWORK net(3, SUBNET);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  UNIT a(net.asUnit[0], "server", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001", "TOLVEX_UNIT_NAME=HELM"});
  UNIT b(net.asUnit[1], "client", UNIT_FILTER, {"TOLVEX_UNIT_MAC=B00002", "TOLVEX_UNIT_NAME=BOW"});
  UNIT c(net.asUnit[2], "peer", UNIT_FILTER);
  for (UNIT* u : {&a, &b, &c}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;
  const U32 u32ServerIp = u32Ip(net.asAddress[0]);

  // A's receiver answers as a u-blox one and is set to the chart rates.
  FIELDS fa = a.WaitStatus(
      [](const FIELDS& f) { return U(f, "gpstype") == GPS_TYPE_UBLOX && U(f, "gsv") == 0 && U(f, "gsa") == 0; });
  ASSERT_EQ(U(fa, "gpstype"), static_cast<unsigned long>(GPS_TYPE_UBLOX)) << a.sSeen;
  EXPECT_EQ(U(fa, "gsa"), 0u);

  // B, once its discovery lists A's external receiver, chooses it on the
  // source screen and publishes its fix as the network GPS.
  ASSERT_TRUE(source_screen::bChooseOn(b, ETH_TAB_GPS, "HELM"));
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "subscribers") == 1 && U(f, "forwarded") >= 4; });
  EXPECT_EQ(U(fa, "subscribers"), 1u);
  FIELDS fb = b.WaitStatus([&](const FIELDS& f) {
    return U(f, "connected") == 1 && S(f, "ilatvalid") == 1 && S(f, "ilat") == S(fa, "ilat");
  });
  EXPECT_EQ(U(fb, "connected"), 1u);
  EXPECT_EQ(S(fb, "ilat"), S(fa, "ilat")) << "A's fix";
  EXPECT_EQ(U(fb, "cgps"), static_cast<unsigned long>(ID_NETWORK_GPS));
  EXPECT_EQ(U(b.Command("HELD"), "refused"), 1u) << "held at the network port's priority";

  // B shows the GPS diagnostics view: A's receiver sends satellites every
  // two seconds though A shows no such view; back to a chart, and it stops.
  (void)b.Command("VIEW " + std::to_string(DIAGNOSTIC_GPS_CARTOGRAPHY));
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "gsv") == 8 && U(f, "gsa") == 8; });
  EXPECT_EQ(U(fa, "gsv"), 8u);
  EXPECT_EQ(U(fa, "gsa"), 8u);
  (void)b.Command("VIEW 1");
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "gsv") == 0 && U(f, "gsa") == 0; });
  EXPECT_EQ(U(fa, "gsv"), 0u);

  // C, naming B in a message on its own connection, asks A to stop serving
  // B: A takes it as C's own request, and B is served on.
  const unsigned long ulForwarded = U(fa, "forwarded");
  ASSERT_EQ(U(c.Command("UNSUBSCRIBE_AS " + net.asAddress[0] + " " + net.asAddress[1] + " " + net.asAddress[2]),
              "ok"),
            1u);
  // Six seconds of forwards, more than a fix lives without them.
  fa = a.WaitStatus([&](const FIELDS& f) { return U(f, "forwarded") >= ulForwarded + 60; });
  EXPECT_EQ(U(fa, "subscribers"), 1u);
  fb = b.Command("STATUS");
  EXPECT_EQ(S(fb, "ilatvalid"), 1) << "B no longer served";
  EXPECT_EQ(S(fb, "ilat"), S(fa, "ilat"));
  EXPECT_EQ(U(fa, "failures"), 0u);

  // C forwards a fix of its own to B, once as itself and once naming A: B
  // refuses the first (not its server) and closes the connection of the
  // second (a name it does not come from); B's fix stays A's.
  ASSERT_EQ(U(c.Command("FORWARD_AS " + net.asAddress[1] + " " + net.asAddress[2]), "ok"), 1u);
  ASSERT_EQ(U(c.Command("FORWARD_AS " + net.asAddress[1] + " " + net.asAddress[0]), "ok"), 1u);
  fb = b.WaitStatus([](const FIELDS& f) { return U(f, "refused") >= 1 && U(f, "forged") >= 1; });
  EXPECT_EQ(U(fb, "refused"), 1u);
  EXPECT_EQ(U(fb, "forged"), 1u);
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "connected") == 1 && S(f, "ilatvalid") == 1; });
  EXPECT_EQ(S(fb, "ilat"), S(fa, "ilat")) << "a stranger moved B's fix";

  // A's receiver falls silent: ten seconds on, B gives A up.
  const auto tQuiet = std::chrono::steady_clock::now();
  (void)a.Command("QUIET 1");
  fb = b.WaitStatus([](const FIELDS& f) { return U(f, "lost") >= 1; }, 30);
  const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tQuiet).count();
  ASSERT_EQ(U(fb, "lost"), 1u);
  EXPECT_GE(dSeconds, 9.5) << "not before ten silent seconds";
  EXPECT_EQ(U(fb, "lostreason"), static_cast<unsigned long>(CONNECTION_LOST_TIMEOUT));
  EXPECT_EQ(U(fb, "lostsource"), static_cast<unsigned long>(DIA_GPS_SOURCE_LOST));
  EXPECT_EQ(static_cast<U32>(std::stoul(fb["lostip"], nullptr, 16)), u32ServerIp);
  // B told of the loss with no other GPS to offer; A still offers its
  // receiver, so when B's list shows it present again after that (its fix
  // changed), the waiting tab's not-found dialog offers it.
  const std::string sDialog = b.Command("STATUS")["dialog8"];
  EXPECT_TRUE(sDialog == "GPS_Source_lost./Turn_Off" || sDialog == "GPS_Source_not_found./Switch_to_HELM?")
      << sDialog;
}

}  // namespace
