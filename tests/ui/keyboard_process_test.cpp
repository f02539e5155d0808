// The whole program: POWER held through the countdown, fed through the host
// key queue from a key script, ends in the ordered shutdown with status 10.
// The key clock runs ten times faster, so the 3 s hold takes 0.3 s.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_support.h"

namespace {

TEST(KeyboardProcess, PowerHeldShutsTheUnitDownWithStatusTen) {
  const std::string dir = TEST_sTempDir();
  const std::string script = dir + "/keys.txt";
  {
    std::ofstream f(script);
    f << "# power (KEY_C) pressed, let go long after the countdown\n"
         "1000 46 1\n"
         "2500 46 0\n";
  }
  const CHILD_RESULT r = TEST_RunTolvex(
      {}, {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + dir, "TOLVEX_KEY_SCRIPT=" + script, "TOLVEX_KEY_CLOCK_SCALE=10"},
      30000);
  EXPECT_EQ(r.nStatus, 10) << r.sStdout.substr(r.sStdout.size() > 4000 ? r.sStdout.size() - 4000 : 0);
  const size_t nSeq = r.sStdout.find("shutdown sequence (power down)");
  ASSERT_NE(nSeq, std::string::npos);
  EXPECT_NE(r.sStdout.find("status 10", nSeq), std::string::npos);
  // The settings-file task was stopped, and so it had put the settings on file.
  std::ifstream f(dir + "/nvr_entries.dat", std::ios::binary);
  EXPECT_TRUE(f.good());
}

}  // namespace
