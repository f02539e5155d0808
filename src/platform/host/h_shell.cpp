// Shell-command hook: a log of every command the unit asked to run, kept for
// tests, and the switch that lets commands really run.
#include "h_shell.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

namespace {
std::mutex s_Lock;
std::vector<std::string> s_History;
int s_nRun = -1;  // -1: not decided yet (TOLVEX_SHELL read at the first command)
}  // namespace

int H_SHELL_nSystem(const char* pcCommand) {
  if (pcCommand == nullptr) return -1;
  bool bRun;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    if (s_nRun < 0) {
      const char* pc = std::getenv("TOLVEX_SHELL");
      s_nRun = (pc != nullptr && std::strcmp(pc, "run") == 0) ? 1 : 0;
    }
    bRun = s_nRun == 1;
    s_History.emplace_back(pcCommand);
  }
  log_me("shell%s: %s", bRun ? "" : " (not run)", pcCommand);
  return bRun ? std::system(pcCommand) : 0;
}

void H_SHELL_vEnable(BOOLEAN bRun) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_nRun = bRun ? 1 : 0;
}

U32 H_SHELL_u32Count() {
  std::lock_guard<std::mutex> g(s_Lock);
  return static_cast<U32>(s_History.size());
}

BOOLEAN H_SHELL_bGet(U32 u32Index, char* pcOut, size_t nOut) {
  if (pcOut == nullptr || nOut == 0) return FALSE;
  std::lock_guard<std::mutex> g(s_Lock);
  pcOut[0] = '\0';
  if (u32Index >= s_History.size()) return FALSE;
  std::strncpy(pcOut, s_History[u32Index].c_str(), nOut - 1);
  pcOut[nOut - 1] = '\0';
  return TRUE;
}

// Test support: no command seen, TOLVEX_SHELL read again at the next one.
void H_SHELL_vTestReset() {
  std::lock_guard<std::mutex> g(s_Lock);
  s_History.clear();
  s_nRun = -1;
}
TEST_RESET(TEST_RESET_PLATFORM + 13, H_SHELL_vTestReset);
