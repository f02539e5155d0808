// Three units find each other over a real network: processes in network
// namespaces on one bridge, each running the discovery task on a shortened
// clock (a tick of 250 ms, renewal after 3 s). A has a transducer with the
// 2D and down-looking streams and a temperature sensor; C a four-beam
// transducer, both GPS receivers and the radar master's address alias; B
// has neither and watches. B's directory and source lists show A's and C's
// services, A's unplugged transducer is withdrawn once and greyed on B, and
// B finds C as radar master. Skipped where the namespaces cannot be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "netns_fixture.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "network/u_service_directory.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "sonar_view/s_transducer.h"
#include "test_settings.h"

namespace {

constexpr const char* UNIT_FILTER = "SlpClientUnit.DISABLED_Unit";
constexpr U32 TICK_MS = 250, RENEW_MS = 3000;
constexpr int REFRESH_S = 9 * TICK_MS / 1000 + 1;  // a refresh: nine searches and the finish

using test_settings::Set;

// Items of the global directory holding the text.
U32 u32Items(const char* pcText) {
  ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (pGlobal == nullptr) return 0;
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(pGlobal, pcText);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
  const U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(p);
  U_SERVICE_DIRECTORY_vFree(p);
  return n;
}

std::string List(U8 u8Tab) {
  std::string s;
  NETSOURCE_ITEM it{};
  for (U32 i = 0; T_ETHERNET_bSourceAt(u8Tab, i, &it); ++i) {
    char ac[96];
    (void)snprintf(ac, sizeof ac, "%s%s/%x/%u/%u/%u/%d", s.empty() ? "" : "|", it.sourceName, it.id, it.eCol3Val,
                   it.eCol4Val, it.eType, it.bGrayed ? 1 : 0);
    s += ac;
  }
  return s.empty() ? "-" : s;
}

bool bUnitCommand() {
  char acLine[256];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, s1, s2;
  in >> sCmd >> s1 >> s2;
  std::string sOut;
  if (sCmd == "STATUS") {
    const SLP_CLIENT_STATUS s = T_SLP_CLIENT_sStatus();
    char acServer[16], acGroup[16];
    U32 u32State = 0;
    const BOOLEAN bRadar = T_SLP_CLIENT_bFindRadarMasterService(acServer, acGroup, &u32State);
    sOut = " refreshes=" + std::to_string(s.u32Refreshes) + " registrations=" + std::to_string(s.u32Registrations) +
           " withdrawn2d=" + std::to_string(s.au32Withdrawn[SERVICE_SONAR_2D]) +
           " withdrawnpk=" + std::to_string(s.au32Withdrawn[SERVICE_SONAR_PK]) +
           " itemsa=" + std::to_string(u32Items("(macaddress=02:54:56:00:00:0a)")) +
           " itemsc=" + std::to_string(u32Items("(macaddress=02:54:56:00:00:0c)")) +
           " radar=" + std::to_string(bRadar) + " radarstate=" + std::to_string(u32State) + " radarserver=" + acServer;
  } else if (sCmd == "LIST") {
    sOut = " rows=" + List(static_cast<U8>(std::stoul(s1)));
  } else if (sCmd == "SET") {
    FOURCHARID id = 0;
    for (size_t i = 0; i < 4 && i < s1.size(); ++i) id |= static_cast<U32>(static_cast<U8>(s1[i])) << (8 * i);
    Set(id, static_cast<U32>(std::stoul(s2)));
  }
  printf("UNIT %s%s\n", sCmd.c_str(), sOut.c_str());
  fflush(stdout);
  return true;
}

}  // namespace

TEST(SlpClientUnit, DISABLED_Unit) {
  const std::string sRole = getenv("TOLVEX_UNIT_ROLE");
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_MAIN_vSetupMailboxes();
  Set(KEY_CCST, STATE_NORMAL_RUN);
  if (sRole == "a") {
    Set(KEY_SMAC, 0x00000A);
    for (const FOURCHARID k : std::initializer_list<FOURCHARID>{KEY_SSEN, KEY_ITXD, KEY_IFTS}) Set(k, 1);
    Set(KEY_SSTS, 17);
    T_ETHERNET_vSetUnitName("Helm", THIS_UNIT_NAME, P_NORMAL);
  } else if (sRole == "c") {
    Set(KEY_SMAC, 0x00000C);
    for (const FOURCHARID k : std::initializer_list<FOURCHARID>{KEY_SSEN, KEY_ITXD, KEY_GPSE, KEY_GPSI}) Set(k, 1);
    Set(KEY_SSTS, 2);
    T_ETHERNET_vSetUnitName("Bow", THIS_UNIT_NAME, P_NORMAL);
  } else {
    Set(KEY_SMAC, 0x00000B);
    T_ETHERNET_vSetUnitName("Watch", THIS_UNIT_NAME, P_NORMAL);
  }
  T_ETHERNET_vSetAddressReady(TRUE);
  T_SLP_CLIENT_vSetPeriods(TICK_MS, RENEW_MS);
  ASSERT_EQ(L_TASK_Start(SLPCLIENTTASK), lsSUCCESS);
  printf("UNIT READY\n");
  fflush(stdout);
  while (bUnitCommand()) {
  }
  fflush(stdout);
  _exit(0);
}

using namespace netns_fixture;

namespace {

// B's list of a tab once it holds the text (at most nSeconds); the last list.
std::string WaitList(UNIT& u, int nTab, const std::string& sText, int nSeconds) {
  std::string s;
  (void)u.WaitStatus(
      [&](const FIELDS&) {
        s = u.Command("LIST " + std::to_string(nTab))["rows"];
        return s.find(sText) != std::string::npos;
      },
      nSeconds);
  return s;
}

}  // namespace

TEST(SlpClientUnits, DirectoryListsWithdrawalAndRadarMaster) {
  NETWORK net(3, 7);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  // C holds the radar master's alias.
  ASSERT_TRUE(bRun("ip -n " + net.asUnit[2] + " addr add 10.9.7.103/24 dev eth0 label eth0:serv"));
  UNIT a(net.asUnit[0], "a", UNIT_FILTER), b(net.asUnit[1], "b", UNIT_FILTER), c(net.asUnit[2], "c", UNIT_FILTER);
  for (UNIT* p : {&a, &b, &c}) ASSERT_EQ(p->Line("UNIT READY"), "UNIT READY");

  // Within two refreshes B holds A's and C's items.
  FIELDS f = b.WaitStatus([](const FIELDS& x) { return U(x, "itemsa") >= 4 && U(x, "itemsc") >= 6; },
                          3 * REFRESH_S + 10);
  EXPECT_GE(U(f, "itemsa"), 4u) << "client, 2D, down-looking, temperature";
  EXPECT_GE(U(f, "itemsc"), 6u) << "client, 2D, down- and side-looking, internal GPS, radar master";
  EXPECT_LE(U(f, "refreshes"), 2u);

  // B's lists: A's and C's streams with their transducers and the beams this model shows.
  const U32 u32Model = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  const auto Row = [](const char* pcName, U32 u32Id, U32 u32Col3, U32 u32Col4, U32 u32Type, int nGrey) {
    char ac[96];
    (void)snprintf(ac, sizeof ac, "%s/%x/%u/%u/%u/%d", pcName, u32Id, u32Col3, u32Col4, u32Type, nGrey);
    return std::string(ac);
  };
  const std::string s2DA = Row("Helm", 0x0A, 17, S_TRANSDUCER_u32GetBeamsForTransducerAndSource(17, 0) & u32Model, 0, 0);
  const std::string s2DC = Row("Bow", 0x0C, 2, S_TRANSDUCER_u32GetBeamsForTransducerAndSource(2, 0) & u32Model, 0, 0);
  const std::string s2D = b.Command("LIST 0")["rows"];
  EXPECT_NE(s2D.find(s2DA), std::string::npos) << s2D;
  EXPECT_NE(s2D.find(s2DC), std::string::npos) << s2D;
  // C's side-looking stream (four-beam transducer 2) is listed as down-looking: no entry typed side-looking.
  const std::string sAdvanced = b.Command("LIST 1")["rows"];
  EXPECT_NE(sAdvanced.find("Helm/a/17/"), std::string::npos) << sAdvanced;
  EXPECT_NE(sAdvanced.find("Bow/c/2/"), std::string::npos) << sAdvanced;
  EXPECT_EQ((sAdvanced + "|").find("/2/0|"), std::string::npos) << sAdvanced;
  EXPECT_NE(b.Command("LIST 4")["rows"].find("Helm/a/0/0/4/0"), std::string::npos) << "A's transducer sensor";
  EXPECT_NE(b.Command("LIST 8")["rows"].find("Bow/100000c/1/"), std::string::npos) << "C's internal receiver";

  // B finds C as radar master, in normal operation.
  EXPECT_EQ(U(f, "radar"), 1u);
  EXPECT_EQ(U(f, "radarstate"), 3u);
  EXPECT_EQ(f["radarserver"], net.asAddress[2]);

  // A's transducer unplugged: both its streams withdrawn once, and greyed on B.
  (void)a.Command("SET ITXD 0");
  f = a.WaitStatus([](const FIELDS& x) { return U(x, "withdrawn2d") == 1 && U(x, "withdrawnpk") == 1; });
  const unsigned long ulRegistrations = U(f, "registrations");
  f = a.WaitStatus([&](const FIELDS& x) { return U(x, "registrations") >= ulRegistrations + 2; }, 20);
  EXPECT_EQ(U(f, "withdrawn2d"), 1u) << "once, and never again while unplugged";
  EXPECT_EQ(U(f, "withdrawnpk"), 1u);
  const std::string sGreyA = Row("Helm", 0x0A, 17, S_TRANSDUCER_u32GetBeamsForTransducerAndSource(17, 0) & u32Model, 0, 1);
  const std::string sList = WaitList(b, 0, sGreyA, 2 * REFRESH_S + 10);
  EXPECT_NE(sList.find(sGreyA), std::string::npos) << sList;
  EXPECT_NE(sList.find(s2DC), std::string::npos) << "C's stream untouched: " << sList;
}
