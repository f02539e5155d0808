// Command-line options as main parses them, through the checking entry: what
// each accepted line sets, and the text of each refusal. Options go back to
// their defaults after every case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/l_options.h"
#include "runtime/l_task.h"

namespace {

struct PARSED {
  BOOLEAN bOk;
  std::string sError;
};

PARSED Parse(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("tolvex")};
  for (auto& w : words) argv.push_back(w.data());
  char acError[256] = "";
  const BOOLEAN bOk = L_OPTIONS_bParse(static_cast<int>(argv.size()), argv.data(), acError, sizeof acError);
  return {bOk, acError};
}

class Options : public ::testing::Test {
 protected:
  void TearDown() override { L_OPTIONS_vReset(); }
};

TEST_F(Options, AcceptedLinesSetTheirOptions) {
  ASSERT_TRUE(Parse({"task_flush", "task_add", "2,17", "quit_sec", "30", "sleeper", "5", "fake_key", "3",
                     "debug_sec", "7", "no_log", "notone"})
                  .bOk);
  for (TASK t = 1; t <= ntasks; ++t) EXPECT_EQ(task_disabled[t - 1], (t == 2 || t == 17) ? 0 : 1) << t;
  EXPECT_EQ(quit_seconds, 30000);
  EXPECT_EQ(opt_sleeper, 5000);
  EXPECT_EQ(opt_fakekey, 3);
  EXPECT_EQ(debug_seconds, 7);
  EXPECT_TRUE(opt_nolog);
  EXPECT_TRUE(opt_notone);
  EXPECT_FALSE(opt_fsync);

  L_OPTIONS_vReset();
  EXPECT_EQ(task_disabled[0], 0);
  EXPECT_EQ(quit_seconds, 0);
  EXPECT_EQ(opt_sleeper, 1000);
  EXPECT_EQ(opt_fakekey, -1);
  EXPECT_FALSE(opt_nolog);
  // Text that is not a number reads as 0, as atoi reads it.
  ASSERT_TRUE(Parse({"quit_sec", "soon"}).bOk);
  EXPECT_EQ(quit_seconds, 0);
}

TEST_F(Options, RefusedLinesSayWhy) {
  struct CASE {
    std::vector<std::string> words;
    const char* pcError;
  };
  const CASE cases[] = {
      {{"verbose"}, "invalid argument verbose"},
      {{"no_log", "quit_sec"}, "specifier required for argument quit_sec"},
      {{"task_add", "2,70,3"}, "task number 70 out of range 1..69 in task_add 2,70,3"},
      {{"task_rem", ""}, "task number  out of range"},
      {{"fake_key", "-2"}, "key -2 out of range -1..15 in fake_key"},
      // Numbers that would overflow their option once scaled to milliseconds
      // or microseconds, or not fit at all.
      {{"quit_sec", "9223372036854775807"}, "value 9223372036854775807 out of range for quit_sec"},
      {{"sleeper", "99999999999999999999"}, "value 99999999999999999999 out of range for sleeper"},
      {{"debug_sec", "4294967297"}, "value 4294967297 out of range for debug_sec"},
      {{"task_add", "18446744073709551617"}, "task number 18446744073709551617 out of range"},
  };
  for (const CASE& c : cases) {
    const PARSED p = Parse(c.words);
    EXPECT_FALSE(p.bOk) << c.pcError;
    EXPECT_EQ(p.sError.rfind(c.pcError, 0), 0u) << p.sError;
    L_OPTIONS_vReset();
  }
}

}  // namespace
