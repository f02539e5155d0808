// Helpers shared by the tests: running a body as a table task, and running
// tolvex as a child process.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/l_types.h"

// Runs fn in table task sTask and returns at once; the task ends when fn returns.
void TEST_vRunAsTask(TASK sTask, std::function<void()> fn);

struct CHILD_RESULT {
  int nStatus = -1;  // exit status, or 128 + signal
  std::string sStdout;
  std::string sStderr;
};

// Runs tolvex with the arguments and extra environment ("NAME=value"); sends
// nSignal nSignalAfterMs after its first line of output, kills it after
// nTimeoutMs.
CHILD_RESULT TEST_RunTolvex(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                            int nTimeoutMs = 20000, int nSignalAfterMs = -1, int nSignal = 0);

// The same, but the signal delay counts from the first log line that holds
// sWaitFor, so a slow start under load does not cut the run short.
CHILD_RESULT TEST_RunTolvexUntil(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                 const std::string& sWaitFor, int nSignalAfterMs, int nSignal, int nTimeoutMs = 30000);

// A fresh temporary folder.
std::string TEST_sTempDir();
