// The unit as the README's run command starts it, headless, taken into the
// simulator through the start-up menu and left pinging for 15 s with the
// coprocessor listening four times faster than real time (some 2,000 pings):
// it ends on SIGINT with the object dump, in which every ping descriptor is
// free in Q_PING or held by the tasks that ping and process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "test_support.h"

namespace {

constexpr int KEY_MENU = 50, KEY_SOUTH = 108, KEY_EAST = 49;

TEST(PingRun, SimulatorRunsTwoThousandPingsAndKeepsEveryDescriptor) {
  const std::string sDir = TEST_sTempDir();
  ASSERT_EQ(std::system((std::string(TOLVEX_GEN_SONARSIM) + " " + sDir + " >/dev/null 2>&1").c_str()), 0);
  const std::string sKeys = sDir + "/keys.txt";
  {
    std::ofstream f(sKeys);
    for (const auto& [nMs, nCode] : {std::pair{500, KEY_MENU}, {1500, KEY_SOUTH}, {2500, KEY_EAST}})
      f << nMs << ' ' << nCode << " 1\n" << nMs + 80 << ' ' << nCode << " 0\n";
  }
  const std::vector<std::string> env = {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir,
                                        "TOLVEX_DISPLAY=png:" + sDir, "TOLVEX_KEY_SCRIPT=" + sKeys,
                                        "TOLVEX_SONAR_LISTEN_NS=6500"};
  const CHILD_RESULT r = TEST_RunTolvexUntil({"nodisclaimer"}, env, "system started", 15000, SIGINT, 100000);
  EXPECT_EQ(r.nStatus, 2);
  EXPECT_NE(r.sStdout.find("system started in state 4"), std::string::npos) << "the simulator was taken";
  EXPECT_EQ(r.sStdout.find("error:"), std::string::npos);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.sStderr, m, std::regex("Q_PING: width (\\d+) depth (\\d+) count (\\d+)")))
      << r.sStderr.substr(0, 2000);
  EXPECT_EQ(std::stoi(m[1]), static_cast<int>(sizeof(void*)));
  EXPECT_EQ(std::stoi(m[2]), 21);
  // The ping task holds at most the descriptors of the cycle it is in (three
  // in an imaging cycle), the processing task the pings on their way through
  // it (one, or two on a loaded machine). Some 2,000 pings went through, so a
  // leak of one descriptor in 400 pings would have shown.
  EXPECT_GE(std::stoi(m[3]), 16);
}

}  // namespace
