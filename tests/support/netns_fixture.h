// Units on a real network for the tests of several units: network namespaces
// on one bridge, each unit this test binary started again under "ip netns
// exec" and driven through its standard input by one-line commands, answering
// each with a line "UNIT <command> key=value ...". The namespaces are made and
// removed by the test; where they cannot be made the test is skipped.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace netns_fixture {

inline bool bRun(const std::string& s) { return std::system((s + " >/dev/null 2>&1").c_str()) == 0; }

// The namespaces of one run: a bridge and the units' ends on it, unit i at
// 10.9.<nSubnet>.<i + 1>/24 with its default route through its eth0.
struct NETWORK {
  std::string sBridge;
  std::vector<std::string> asUnit;
  std::vector<std::string> asAddress;
  bool bUp = false;

  NETWORK(int nUnits, int nSubnet) {
    const std::string sStem = "tvg" + std::to_string(getpid());
    sBridge = sStem + "br";
    for (int i = 0; i < nUnits; ++i) {
      asUnit.push_back(sStem + static_cast<char>('a' + i));
      asAddress.push_back("10.9." + std::to_string(nSubnet) + "." + std::to_string(i + 1));
    }
    RemoveStale();
    Remove();
    if (!bRun("ip netns add " + sBridge)) return;
    // Made, but a process may not enter it (no mount rights): no network here.
    if (!bRun("ip netns exec " + sBridge + " true")) {
      Remove();
      return;
    }
    bool bOk = bRun("ip -n " + sBridge + " link add br0 type bridge mcast_snooping 0") &&
               bRun("ip -n " + sBridge + " link set br0 up");
    for (int i = 0; i < nUnits && bOk; ++i) {
      const std::string& u = asUnit[i];
      const std::string sPort = "p" + std::to_string(i);
      bOk = bRun("ip netns add " + u) &&
            bRun("ip link add eth0 netns " + u + " type veth peer name " + sPort + " netns " + sBridge) &&
            bRun("ip -n " + u + " addr add " + asAddress[i] + "/24 dev eth0") &&
            bRun("ip -n " + u + " link set eth0 up") && bRun("ip -n " + u + " link set lo up") &&
            // Without a default route a send to 255.255.255.255 is unreachable.
            bRun("ip -n " + u + " route add default dev eth0") &&
            bRun("ip -n " + sBridge + " link set " + sPort + " master br0") &&
            bRun("ip -n " + sBridge + " link set " + sPort + " up");
    }
    bUp = bOk;
  }
  ~NETWORK() { Remove(); }
  NETWORK(const NETWORK&) = delete;
  NETWORK& operator=(const NETWORK&) = delete;

  // Namespaces left by a run that was killed: "tvg<pid>..." of a process that is gone.
  static void RemoveStale() {
    FILE* p = popen("ip netns list 2>/dev/null", "r");
    if (p == nullptr) return;
    char ac[256];
    while (fgets(ac, sizeof ac, p) != nullptr) {
      const std::string s(ac, strcspn(ac, " \n"));
      if (s.rfind("tvg", 0) != 0) continue;
      const long lPid = strtol(s.c_str() + 3, nullptr, 10);
      if (lPid > 0 && kill(static_cast<pid_t>(lPid), 0) != 0 && errno == ESRCH) (void)bRun("ip netns del " + s);
    }
    (void)pclose(p);
  }
  void Remove() {
    for (const std::string& u : asUnit) (void)bRun("ip netns del " + u);
    (void)bRun("ip netns del " + sBridge);
  }
};

inline std::string SelfPath() {
  char ac[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", ac, sizeof ac - 1);
  return n > 0 ? std::string(ac, static_cast<size_t>(n)) : std::string();
}

using FIELDS = std::map<std::string, std::string>;

inline unsigned long U(const FIELDS& f, const char* pc) {
  auto it = f.find(pc);
  return it == f.end() ? 0xFFFFFFFFul : std::stoul(it->second);
}
inline long S(const FIELDS& f, const char* pc) {
  auto it = f.find(pc);
  return it == f.end() ? LONG_MIN : std::stol(it->second);
}

// A unit started as a process of its own in its namespace: the test binary
// running pcFilter, with TOLVEX_UNIT_ROLE set to the role and the extra
// environment ("NAME=value") given.
struct UNIT {
  pid_t pid = -1;
  int fdIn = -1, fdOut = -1;
  std::string sSeen;

  UNIT(const std::string& sNamespace, const char* pcRole, const char* pcFilter,
       const std::vector<std::string>& asEnv = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    const std::string sExe = SelfPath();
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      // A unit never outlives the test, even one stopped or killed.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // The unit takes its address from its own interface.
      unsetenv("TOLVEX_NET_ADDR");
      unsetenv("TOLVEX_NET_IF");
      setenv("TOLVEX_UNIT_ROLE", pcRole, 1);
      for (const std::string& e : asEnv) {
        const size_t eq = e.find('=');
        if (eq != std::string::npos) setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
      }
      const std::string sFilter = std::string("--gtest_filter=") + pcFilter;
      execlp("ip", "ip", "netns", "exec", sNamespace.c_str(), sExe.c_str(), "--gtest_also_run_disabled_tests",
             sFilter.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    fdIn = in[1];
    fdOut = out[0];
  }
  // A program of the project's own (a device's stand-in) in the namespace:
  // asProgram is its path and arguments. It answers one-line commands the same way.
  UNIT(const std::string& sNamespace, const std::vector<std::string>& asProgram) {
    int in[2], out[2];
    if (asProgram.empty() || pipe(in) != 0 || pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      std::vector<char*> argv = {const_cast<char*>("ip"), const_cast<char*>("netns"), const_cast<char*>("exec"),
                                 const_cast<char*>(sNamespace.c_str())};
      for (const std::string& a : asProgram) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp("ip", argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    fdIn = in[1];
    fdOut = out[0];
  }
  ~UNIT() {
    if (pid > 0) {
      kill(pid, SIGCONT);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (fdIn >= 0) close(fdIn);
    if (fdOut >= 0) close(fdOut);
  }
  UNIT(const UNIT&) = delete;
  UNIT& operator=(const UNIT&) = delete;

  // The next line beginning with the text (at most nSeconds), with what came before it consumed.
  std::string Line(const std::string& sText, int nSeconds = 20) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    for (;;) {
      const size_t at = sSeen.find(sText);
      if (at != std::string::npos) {
        const size_t end = sSeen.find('\n', at);
        if (end != std::string::npos) {
          const std::string s = sSeen.substr(at, end - at);
          sSeen.erase(0, end + 1);
          return s;
        }
      }
      if (std::chrono::steady_clock::now() > tEnd) return "";
      pollfd p{fdOut, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(fdOut, buf, sizeof buf);
      if (n <= 0) return "";
      sSeen.append(buf, static_cast<size_t>(n));
    }
  }
  FIELDS Command(const std::string& sCommand) {
    if (getenv("TOLVEX_UNIT_TRACE") != nullptr) fprintf(stderr, "> %s\n", sCommand.c_str());
    const std::string s = sCommand + "\n";
    if (write(fdIn, s.data(), s.size()) != static_cast<ssize_t>(s.size())) return {};
    const std::string sWord = sCommand.substr(0, sCommand.find(' '));
    const std::string sLine = Line("UNIT " + sWord);
    if (getenv("TOLVEX_UNIT_TRACE") != nullptr) fprintf(stderr, "< %s\n", sLine.c_str());
    std::istringstream in(sLine);
    FIELDS f;
    std::string sItem;
    while (in >> sItem) {
      const size_t eq = sItem.find('=');
      if (eq != std::string::npos) f[sItem.substr(0, eq)] = sItem.substr(eq + 1);
    }
    return f;
  }
  // Status until the predicate holds (at most nSeconds); the last status.
  FIELDS WaitStatus(const std::function<bool(const FIELDS&)>& fn, int nSeconds = 20) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    FIELDS f;
    do {
      f = Command("STATUS");
      if (fn(f)) return f;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < tEnd);
    return f;
  }
};

// A UDP socket of the namespace, bound to the port on every address, with
// broadcast allowed: made by a thread that enters the namespace for it, so the
// test itself stays where it is. -1 when it cannot be made.
inline int nUdpSocketIn(const std::string& sNamespace, unsigned short u16Port) {
  int fd = -1;
  std::thread t([&] {
    const int nNs = open(("/var/run/netns/" + sNamespace).c_str(), O_RDONLY | O_CLOEXEC);
    if (nNs < 0) return;
    if (setns(nNs, CLONE_NEWNET) == 0) {
      fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      const int nOne = 1;
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(u16Port);
      if (fd >= 0 && (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &nOne, sizeof nOne) != 0 ||
                      bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)) {
        close(fd);
        fd = -1;
      }
    }
    close(nNs);
  });
  t.join();
  return fd;
}

}  // namespace netns_fixture
