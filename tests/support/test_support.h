// Helpers shared by the tests: running a body as a table task, and running
// tolvex as a child process.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "runtime/l_types.h"

// Puts the unit back to the state of a fresh process: ends every table task,
// then resets the kernel tables, pools, settings database, options and host
// devices. Runs by itself after every test; FALSE when a task would not end.
BOOLEAN TEST_bResetUnit();

// Ends every table task now (the first step of the reset): for a fixture or
// helper whose members a task uses, in its TearDown or destructor, since the
// reset itself runs only after the fixture is gone. FALSE when one would not end.
BOOLEAN TEST_bEndTasks();

// Adds fn to every later reset, run after the unit's own state is reset: for
// a test file's own statics (event logs, fakes) that must not leak into the
// next test. Register once, for example where the static is made.
void TEST_vAtReset(std::function<void()> fn);

// Runs fn in table task sTask and returns at once; the task ends when fn returns.
void TEST_vRunAsTask(TASK sTask, std::function<void()> fn);

struct CHILD_RESULT {
  int nStatus = -1;  // exit status, or 128 + signal
  std::string sStdout;
  std::string sStderr;
};

// Runs tolvex with the arguments and extra environment ("NAME=value"); sends
// nSignal nSignalAfterMs after its first line of output, kills it after
// nTimeoutMs. Without TOLVEX_NET_IF in the environment the unit gets an
// interface the PC lacks, so it starts without a network.
CHILD_RESULT TEST_RunTolvex(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                            int nTimeoutMs = 20000, int nSignalAfterMs = -1, int nSignal = 0);

// The same, but the signal delay counts from the first log line that holds
// sWaitFor, so a slow start under load does not cut the run short. A caller
// that watches the unit from another thread can send the signal sooner by
// setting *pbSignalNow. The time-out stretches by TEST_nTimeScale().
CHILD_RESULT TEST_RunTolvexUntil(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                 const std::string& sWaitFor, int nSignalAfterMs, int nSignal, int nTimeoutMs = 30000,
                                 const std::atomic<bool>* pbSignalNow = nullptr);

// How many times longer a child unit's scripted waits should be: a unit
// built with a sanitizer runs several times slower (TOLVEX_TEST_TIME_SCALE,
// set by tools/sanitize; 1 when unset or out of 1-10).
int TEST_nTimeScale();

// A fresh temporary folder.
std::string TEST_sTempDir();
// A fresh temporary folder in memory (/dev/shm) where the machine has one,
// else as TEST_sTempDir: for tests whose subject is not the disk that save
// many records, each of which the unit flushes to the disk.
std::string TEST_sMemoryTempDir();

// A card in slot u32Slot (0 or 1) of a child unit whose TOLVEX_HOST_ROOT is
// sHostRoot, as the kernel announces it: its node files, its contents the
// folder sCard.
void TEST_vInsertChildCard(const std::string& sHostRoot, U32 u32Slot, const std::string& sCard);
