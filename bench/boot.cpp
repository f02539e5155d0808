// Boot speed: tolvex started as a child in a fresh folder, timed from the
// fork to its log lines. Counters: first_frame_ms (the splash, the first frame
// the view task composes) and initialised_ms are the unit's own figures
// (milliseconds after its process start); run_system_ms is
// the splash-free figure the start-up task logs when the system starts, which
// needs the 8 s splash and is only measured with BOOT_BENCH_FULL=1.
// Goal: the first frame within 300 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string sTolvexPath() {
  char ac[4096];
  const ssize_t n = readlink("/proc/self/exe", ac, sizeof ac - 1);
  if (n <= 0) return "tolvex";
  ac[n] = '\0';
  std::string s(ac);
  return s.substr(0, s.rfind('/') + 1) + "tolvex";
}

// The number after the text in the line, or -1.
double dFigure(const std::string& sLine, const char* pcAfter) {
  const size_t n = sLine.find(pcAfter);
  if (n == std::string::npos) return -1;
  return atof(sLine.c_str() + n + strlen(pcAfter));
}

struct BOOT_FIGURES {
  double dFirstFrame = -1, dInitialised = -1, dRunSystem = -1;
};

// Runs one boot until the last figure asked for has been logged.
BOOT_FIGURES sBoot(bool bFull) {
  BOOT_FIGURES r;
  char acDir[] = "/tmp/tolvex-bench-XXXXXX";
  if (mkdtemp(acDir) == nullptr) return r;
  int fd[2];
  if (pipe(fd) != 0) return r;
  const std::string sBin = sTolvexPath();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    close(fd[0]);
    setenv("TOLVEX_CWD", acDir, 1);
    setenv("TOLVEX_HOST_ROOT", acDir, 1);
    unsetenv("TOLVEX_DISPLAY");
    execl(sBin.c_str(), sBin.c_str(), "nodisclaimer", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fd[1]);
  std::string sBuf;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(bFull ? 20 : 5);
  while (std::chrono::steady_clock::now() < tEnd) {
    pollfd p{fd[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char ac[4096];
    const ssize_t n = read(fd[0], ac, sizeof ac);
    if (n <= 0) break;
    sBuf.append(ac, static_cast<size_t>(n));
    size_t nl;
    while ((nl = sBuf.find('\n')) != std::string::npos) {
      const std::string sLine = sBuf.substr(0, nl);
      sBuf.erase(0, nl + 1);
      if (r.dFirstFrame < 0) r.dFirstFrame = dFigure(sLine, "splash composed ");
      if (r.dInitialised < 0) r.dInitialised = dFigure(sLine, "start-up task initialised ");
      if (r.dRunSystem < 0) r.dRunSystem = dFigure(sLine, "ms after the process start, ");
    }
    if (r.dInitialised >= 0 && r.dFirstFrame >= 0 && (!bFull || r.dRunSystem >= 0)) break;
  }
  kill(pid, SIGTERM);
  int nStatus = 0;
  (void)waitpid(pid, &nStatus, 0);
  close(fd[0]);
  (void)system((std::string("rm -rf ") + acDir).c_str());
  return r;
}

void BM_Boot(benchmark::State& state) {
  const char* pcFull = getenv("BOOT_BENCH_FULL");
  const bool bFull = pcFull != nullptr && pcFull[0] == '1';
  BOOT_FIGURES sum{0, 0, 0};
  int n = 0;
  for (auto _ : state) {
    const BOOT_FIGURES f = sBoot(bFull);
    sum.dFirstFrame += f.dFirstFrame;
    sum.dInitialised += f.dInitialised;
    sum.dRunSystem += f.dRunSystem;
    ++n;
  }
  if (n > 0) {
    state.counters["first_frame_ms"] = sum.dFirstFrame / n;
    state.counters["initialised_ms"] = sum.dInitialised / n;
    if (bFull) state.counters["run_system_ms"] = sum.dRunSystem / n;
  }
}
BENCHMARK(BM_Boot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
