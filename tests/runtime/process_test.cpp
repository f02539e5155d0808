// The process as the launcher sees it: options, exit statuses and the log.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <set>
#include <sstream>

#include "test_support.h"

namespace {

std::vector<std::string> Env(const std::string& dir) {
  return {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + dir};
}

TEST(Process, BadCommandLinesExitWithStatusOne) {
  struct CASE {
    std::vector<std::string> args;
    std::string message;
  };
  const CASE cases[] = {
      {{"verbose"}, "invalid argument verbose"},
      {{"quit_sec"}, "specifier required for argument quit_sec"},
      {{"no_log", "task_add"}, "specifier required for argument task_add"},
      {{"task_add", "2,70"}, "task number 70 out of range"},
      {{"task_rem", "0"}, "task number 0 out of range"},
      {{"fake_key", "16"}, "key 16 out of range"},
      {{"quit_sec", "9223372036854775807"}, "value 9223372036854775807 out of range for quit_sec"},
  };
  const std::string dir = TEST_sTempDir();
  for (const auto& c : cases) {
    const CHILD_RESULT r = TEST_RunTolvex(c.args, Env(dir));
    EXPECT_EQ(r.nStatus, 1) << c.message;
    EXPECT_NE(r.sStdout.find(c.message), std::string::npos) << r.sStdout;
    EXPECT_NE(r.sStdout.find("status 1"), std::string::npos) << r.sStdout;
  }
}

TEST(Process, SignalsExitWithStatusTwoAndSigintDumpsObjects) {
  const std::string dir = TEST_sTempDir();
  const CHILD_RESULT term = TEST_RunTolvexUntil({}, Env(dir), "boot sequence starts", 300, SIGTERM);
  EXPECT_EQ(term.nStatus, 2);
  EXPECT_EQ(term.sStderr.find("task information"), std::string::npos);
  const CHILD_RESULT intr = TEST_RunTolvexUntil({}, Env(dir), "boot sequence starts", 300, SIGINT);
  EXPECT_EQ(intr.nStatus, 2);
  for (const char* pc : {"task information (69 total)", "timer information", "semaphore information (280 total)",
                         "queue information (12 total)", "mutex information (104 total)",
                         "mbox information (71 total)", "memory block information"}) {
    EXPECT_NE(intr.sStderr.find(pc), std::string::npos) << pc;
  }
}

TEST(Process, SilentDebugWatchdogExitsWithStatusThree) {
  // With every task disabled nothing logs after the start.
  const CHILD_RESULT r = TEST_RunTolvex({"task_flush", "debug_sec", "1"}, Env(TEST_sTempDir()));
  EXPECT_EQ(r.nStatus, 3);
  EXPECT_NE(r.sStderr.find("after sleep"), std::string::npos);
  EXPECT_NE(r.sStderr.find("task information"), std::string::npos);
}

TEST(Process, QuitSecondsExitWithStatusFourAfterTheDump) {
  // The quit time counts from the machine's start, which is long past here.
  const CHILD_RESULT r = TEST_RunTolvex({"quit_sec", "1"}, Env(TEST_sTempDir()));
  EXPECT_EQ(r.nStatus, 4);
  EXPECT_NE(r.sStderr.find("task information"), std::string::npos);
  EXPECT_NE(r.sStderr.find("quit seconds expired"), std::string::npos);
  EXPECT_NE(r.sStderr.find("status 4"), std::string::npos);
}

TEST(Process, NoLogSilencesTheLogButQuitStillWorks) {
  const CHILD_RESULT r = TEST_RunTolvex({"no_log", "quit_sec", "1"}, Env(TEST_sTempDir()));
  EXPECT_EQ(r.nStatus, 4);
  EXPECT_EQ(r.sStdout, "");
}

TEST(Process, TaskFlushThenTaskAddStartsOnlyTheListedTasks) {
  const CHILD_RESULT r =
      TEST_RunTolvexUntil({"task_flush", "task_add", "2,17"}, Env(TEST_sTempDir()), "STARTTASK waiting for the display task", 500,
                          SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  // Every line names its task; only tasks 2, 17 and the main thread log.
  std::regex line(R"( *\d+\.\d{3} +\d+\.\d{3} +(\d+) (\S+) .*)");
  std::istringstream in(r.sStdout);
  std::string s;
  std::set<int> tasks;
  while (std::getline(in, s)) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    std::smatch m;
    if (std::regex_match(s, m, line)) tasks.insert(std::stoi(m[1]));
  }
  EXPECT_EQ(tasks, (std::set<int>{2, 17, 70})) << r.sStdout;
  EXPECT_NE(r.sStdout.find("70 MAINTHREAD tolvex helm display start"), std::string::npos);
}

}  // namespace
