#include "test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/l_task.h"

namespace {

struct TASK_BODY {
  std::function<void()> fn;
};

// The body is freed however the task ends: by returning, or cancelled at
// the end of a test.
void vRunBody(void* pv) {
  const std::unique_ptr<TASK_BODY> pBody(static_cast<TASK_BODY*>(pv));
  pBody->fn();
}

}  // namespace

void TEST_vRunAsTask(TASK sTask, std::function<void()> fn) {
  auto* pBody = new TASK_BODY{std::move(fn)};
  if (L_TASK_StartEntry(sTask, vRunBody, pBody) != 0) {
    delete pBody;
    abort();
  }
}

int TEST_nTimeScale() {
  const char* pc = getenv("TOLVEX_TEST_TIME_SCALE");
  const long n = pc != nullptr ? strtol(pc, nullptr, 10) : 1;
  return n >= 1 && n <= 10 ? static_cast<int>(n) : 1;
}

std::string TEST_sTempDir() {
  char acTemplate[] = "/tmp/tolvex-test-XXXXXX";
  const char* pc = mkdtemp(acTemplate);
  return pc != nullptr ? pc : "/tmp";
}

std::string TEST_sMemoryTempDir() {
  char acTemplate[] = "/dev/shm/tolvex-test-XXXXXX";
  const char* pc = mkdtemp(acTemplate);
  return pc != nullptr ? pc : TEST_sTempDir();
}

CHILD_RESULT TEST_RunTolvex(const std::vector<std::string>& args, const std::vector<std::string>& env,
                            int nTimeoutMs, int nSignalAfterMs, int nSignal) {
  return TEST_RunTolvexUntil(args, env, "", nSignalAfterMs, nSignal, nTimeoutMs);
}

CHILD_RESULT TEST_RunTolvexUntil(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                 const std::string& sWaitFor, int nSignalAfterMs, int nSignal, int nTimeoutMs,
                                 const std::atomic<bool>* pbSignalNow) {
  int out[2], err[2];
  CHILD_RESULT r;
  if (pipe(out) != 0 || pipe(err) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    const int fdNull = open("/dev/null", O_RDONLY);
    dup2(fdNull, 0);
    // The unit sees no network unless the test gives it one: its start must
    // not depend on the interfaces of the PC the tests run on.
    if (getenv("TOLVEX_NET_IF") == nullptr) setenv("TOLVEX_NET_IF", "tvnone0", 1);
    for (const auto& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TOLVEX_BIN));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TOLVEX_BIN, argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  nTimeoutMs *= TEST_nTimeScale();
  const auto tStart = std::chrono::steady_clock::now();
  bool bSignalled = false;
  int nFirstOutput = -1;
  bool bOutOpen = true, bErrOpen = true;
  char acBuf[4096];
  while (bOutOpen || bErrOpen) {
    const int nElapsed = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tStart).count());
    // The signal delay counts from the child's first log line, so that a
    // slow start under load is not mistaken for a running unit.
    const bool bNow = pbSignalNow != nullptr && pbSignalNow->load();
    if (!bSignalled &&
        (bNow || (nSignalAfterMs >= 0 && nFirstOutput >= 0 && nElapsed - nFirstOutput >= nSignalAfterMs))) {
      kill(pid, nSignal);
      bSignalled = true;
    }
    if (nElapsed >= nTimeoutMs) {
      kill(pid, SIGKILL);
      break;
    }
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    (void)poll(fds, 2, 20);
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, acBuf, sizeof acBuf);
      if (n <= 0) {
        (i == 0 ? bOutOpen : bErrOpen) = false;
      } else {
        (i == 0 ? r.sStdout : r.sStderr).append(acBuf, static_cast<size_t>(n));
        if (i == 0 && nFirstOutput < 0 && r.sStdout.find(sWaitFor) != std::string::npos) nFirstOutput = nElapsed;
      }
    }
  }
  int nWait = 0;
  waitpid(pid, &nWait, 0);
  close(out[0]);
  close(err[0]);
  r.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : 128 + WTERMSIG(nWait);
  return r;
}

void TEST_vInsertChildCard(const std::string& sHostRoot, U32 u32Slot, const std::string& sCard) {
  const std::string sHost = "mmc" + std::to_string(u32Slot + 1), sBlock = "mmcblk" + std::to_string(u32Slot + 1);
  const std::string sNode = sHostRoot + "/sys/class/mmc_host/" + sHost + "/" + sHost + ":0001";
  std::filesystem::create_directories(sNode + "/block/" + sBlock);
  std::filesystem::create_directories(sHostRoot + "/dev");
  std::ofstream(sNode + "/cid") << "0123456789abcdef0123456789abcdef\n";
  std::ofstream(sNode + "/type") << "SD\n";
  std::ofstream(sHostRoot + "/dev/" + sBlock) << sCard << "\n";
  std::ofstream(sHostRoot + "/dev/" + sBlock + "p1") << sCard << "\n";
}
