// A gateway on another unit updated over a real network: two processes in
// network namespaces on one bridge. The gateway announces its older version
// over SLP; the unit with the card finds it by a multicast search and
// announces its update; the gateway finds that announcement by SLP, connects
// to the address it names and receives the file byte-exact. Skipped where
// the namespaces cannot be made.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "netns_fixture.h"
#include "netupdate_peers.h"
#include "network/t_netupdate.h"
#include "network/t_netupdate_slp.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "test_support.h"

namespace {

constexpr const char* UNIT_FILTER = "NetUpdateUnit.DISABLED_Unit";
constexpr int FIND_MS = 15000;

U32 u32Fnv(const std::vector<U8>& a) {
  U32 h = 2166136261u;
  for (U8 u8 : a) h = (h ^ u8) * 16777619u;
  return h;
}

// ---- the gateway's side, in its own process ----

struct GATEWAY_RUN {
  std::string sUrl;
  netupdate_peers::GATEWAY_SEEN seen;
};

// Finds the update host's announcement ("service:ethhost.varnel:...://a.b.c.d,port")
// by SLP, connects to the address and port it names and plays one exchange.
GATEWAY_RUN RunGateway() {
  GATEWAY_RUN run;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(FIND_MS);
  while (run.sUrl.empty() && std::chrono::steady_clock::now() < tEnd) {
    (void)T_NETUPDATE_SLP_bFind("service:ethhost.varnel",
                                [](const char* pcUrl, void* pv) -> BOOLEAN {
                                  *static_cast<std::string*>(pv) = pcUrl;
                                  return FALSE;
                                },
                                &run.sUrl);
  }
  const size_t at = run.sUrl.find("://");
  const size_t comma = run.sUrl.find(',', at);
  if (at == std::string::npos || comma == std::string::npos) return run;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<U16>(std::stoul(run.sUrl.substr(comma + 1))));
  if (inet_pton(AF_INET, run.sUrl.substr(at + 3, comma - at - 3).c_str(), &a.sin_addr) != 1) return run;
  const int n = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (n >= 0 && connect(n, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    run.seen = netupdate_peers::sRunGateway(n, netupdate_peers::GATEWAY_PLAN{2048});
  }
  if (n >= 0) close(n);
  return run;
}

bool bUnitCommand(std::thread* pGateway, GATEWAY_RUN* pRun) {
  char acLine[512];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, s1;
  in >> sCmd >> s1;
  std::string sOut;
  if (sCmd == "ANNOUNCE") {
    sOut = " ok=" + std::to_string(T_NETUPDATE_SLP_bRegister(s1.c_str(), NETUPDATE_SLP_LIFETIME_S));
  } else if (sCmd == "SERVE") {
    *pGateway = std::thread([pRun] { *pRun = RunGateway(); });
  } else if (sCmd == "SEEN") {
    if (pGateway->joinable()) pGateway->join();
    sOut = " done=" + std::to_string(pRun->seen.bDone ? 1 : 0) + " bytes=" +
           std::to_string(pRun->seen.au8File.size()) + " fnv=" + std::to_string(u32Fnv(pRun->seen.au8File)) +
           " url=" + pRun->sUrl;
  } else if (sCmd == "CARD") {
    T_ETH_UPDATER_vReadCard(0);
    sOut = " version=" + std::to_string(T_ETH_UPDATER_sRow(NMEA2K).updateVersion);
  } else if (sCmd == "LOOK") {
    T_ETH_UPDATER_vLookForClients();
    sOut = " state=" + std::to_string(T_ETH_UPDATER_eState());
  }
  printf("UNIT %s%s\n", sCmd.c_str(), sOut.c_str());
  fflush(stdout);
  return true;
}

}  // namespace

TEST(NetUpdateUnit, DISABLED_Unit) {
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_MAIN_vSetupMailboxes();
  T_ETH_UPDATER_vTestReset();
  T_ETH_UPDATER_vSetLimits(FIND_MS, 3000, 0);
  printf("UNIT READY\n");
  fflush(stdout);
  std::thread gateway;
  GATEWAY_RUN run;
  while (bUnitCommand(&gateway, &run)) {
  }
  if (gateway.joinable()) gateway.join();
  fflush(stdout);
  _exit(0);
}

using namespace netns_fixture;

TEST(NetUpdateUnits, GatewayFoundAndServedBySlp) {
  NETWORK net(2, 6);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  const std::string sRoot = TEST_sTempDir();
  const std::string sFile = sRoot + "/mnt/mmc0/UPDATE.BIN";
  ASSERT_EQ(std::system(("mkdir -p " + sRoot + "/mnt/mmc0").c_str()), 0);
  ASSERT_EQ(std::system(("python3 " + std::string(TOLVEX_SOURCE_DIR) + "/tests/network/netupdate_files.py one " +
                         sFile + " " + std::to_string(NETUPDATE_MAGIC_NMEA2K) + " 2010 6000 >/dev/null")
                            .c_str()),
            0);
  std::ifstream f(sFile, std::ios::binary);
  const std::vector<U8> au8File((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());

  UNIT display(net.asUnit[0], "display", UNIT_FILTER, {"TOLVEX_HOST_ROOT=" + sRoot});
  UNIT gateway(net.asUnit[1], "gateway", UNIT_FILTER);
  for (UNIT* p : {&display, &gateway}) ASSERT_EQ(p->Line("UNIT READY"), "UNIT READY");
  EXPECT_EQ(U(gateway.Command("ANNOUNCE service:ethacc.varnel:2005:00000000://" + net.asAddress[1]), "ok"), 1u);
  EXPECT_EQ(U(display.Command("CARD"), "version"), 2010u);
  (void)gateway.Command("SERVE");
  // The display finds the older gateway and serves it before it answers.
  EXPECT_EQ(U(display.Command("LOOK"), "state"), static_cast<unsigned long>(FINISHED_UPDATING));
  FIELDS seen = gateway.Command("SEEN");
  const std::string sUrl = seen["url"];
  EXPECT_EQ(sUrl.rfind("service:ethhost.varnel:2010:", 0), 0u) << sUrl;
  EXPECT_NE(sUrl.find("://" + net.asAddress[0] + ",50001"), std::string::npos) << sUrl;
  EXPECT_EQ(U(seen, "done"), 1u);
  EXPECT_EQ(U(seen, "bytes"), au8File.size());
  EXPECT_EQ(U(seen, "fnv"), u32Fnv(au8File)) << "byte-exact";
}
