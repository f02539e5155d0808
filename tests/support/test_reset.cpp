// The reset that runs after every test of every test binary: it ends the
// tasks and threads the test started and puts the kernel, the settings
// database, the host devices and the modules' own state back to what a fresh
// process has, so a binary run whole behaves as one process per test.
//
// A module whose state outlives a test registers its reset beside its code
// (TEST_RESET, runtime/l_testreset.h); this walks the registry in its order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/l_utils.h"
#include "runtime/l_testreset.h"
#include "test_support.h"

namespace {

// The unit's and SDL's environment variables as the process started with
// them; a reset puts them back.
bool bOurVariable(const char* pc) { return strncmp(pc, "TOLVEX_", 7) == 0 || strncmp(pc, "SDL_", 4) == 0; }

std::vector<std::string> vsOurEnvironment() {
  std::vector<std::string> v;
  for (char** pp = environ; *pp != nullptr; ++pp) {
    if (bOurVariable(*pp)) v.emplace_back(*pp);
  }
  return v;
}

const std::vector<std::string> s_vsStartEnvironment = vsOurEnvironment();

void vRestoreEnvironment() {
  for (const std::string& s : vsOurEnvironment()) (void)unsetenv(s.substr(0, s.find('=')).c_str());
  for (const std::string& s : s_vsStartEnvironment) {
    const size_t n = s.find('=');
    (void)setenv(s.substr(0, n).c_str(), s.substr(n + 1).c_str(), 1);
  }
}
TEST_RESET(TEST_RESET_ENVIRONMENT, vRestoreEnvironment);

std::vector<std::function<void()>>& vAtReset() {
  static std::vector<std::function<void()>> s_v;
  return s_v;
}

// After every test: the unit back to the state of a fresh process. A unit
// that cannot be put back ends the binary, since the tests after would run
// on an unknown state.
class UNIT_RESET_LISTENER : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!TEST_bResetUnit()) {
      fprintf(stderr, "[  RESET   ] after %s.%s: stopping\n", info.test_suite_name(), info.name());
      fflush(stderr);
      _exit(1);
    }
  }
};

// Registered before main runs, so every test binary gets it.
const bool s_bListenerAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new UNIT_RESET_LISTENER);
  return true;
}();

}  // namespace

BOOLEAN TEST_bEndTasks() {
  TASK sStuck = 0;
  if (L_TASK_bTestEndAll(5000, &sStuck)) return TRUE;
  fprintf(stderr, "[  RESET   ] task %d (%s) did not end\n", sStuck, get_task_name(sStuck));
  return FALSE;
}

BOOLEAN TEST_bResetUnit() {
  if (!TEST_bEndTasks()) return FALSE;
  const char* pcFailed = nullptr;
  if (!L_TESTRESET_bRunAll(&pcFailed)) {
    fprintf(stderr, "[  RESET   ] %s did not end\n", pcFailed);
    return FALSE;
  }
  for (const auto& fn : vAtReset()) fn();
  return TRUE;
}

void TEST_vAtReset(std::function<void()> fn) { vAtReset().push_back(std::move(fn)); }
