// Forwarding one GGA sentence to 20 subscribing units over loopback TCP,
// beside plain send() calls of the same bytes (the 72-byte message header
// and the sentence) on 20 connections in the same binary. The forward is the
// GPS server's whole path: the walk of the destination list, one message
// composed and written per subscriber on its open connection. A thread
// drains every receiving end. Goal: within 3x of the plain sends.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_net.h"
#include "network/u_networkdest.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "ui/u_convert.h"

namespace {

constexpr int SUBSCRIBERS = 20;
const std::string GGA = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
constexpr GMSG_MAP_INFO s_aNoHandlers[] = {{0, nullptr, nullptr, nullptr, nullptr}};

// Twenty listening sockets on loopback, each accepting one connection, and
// a thread that reads and drops whatever arrives on any of them.
class Sinks {
 public:
  Sinks() {
    for (int i = 0; i < SUBSCRIBERS; ++i) {
      m_anListen[i] = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in sa{};
      sa.sin_family = AF_INET;
      sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t n = sizeof sa;
      (void)bind(m_anListen[i], reinterpret_cast<sockaddr*>(&sa), sizeof sa);
      (void)listen(m_anListen[i], 4);
      (void)getsockname(m_anListen[i], reinterpret_cast<sockaddr*>(&sa), &n);
      m_au16Port[i] = ntohs(sa.sin_port);
    }
    m_Thread = std::thread([this] { Drain(); });
  }
  ~Sinks() {
    m_bStop = true;
    m_Thread.join();
    for (int fd : m_anListen) close(fd);
    for (int fd : m_vnAccepted) close(fd);
  }
  U16 Port(int i) const { return m_au16Port[i]; }

 private:
  void Drain() {
    std::vector<char> buf(1 << 16);
    while (!m_bStop.load()) {
      std::vector<pollfd> v;
      for (int fd : m_anListen) v.push_back({fd, POLLIN, 0});
      for (int fd : m_vnAccepted) v.push_back({fd, POLLIN, 0});
      if (poll(v.data(), v.size(), 20) <= 0) continue;
      for (size_t i = 0; i < v.size(); ++i) {
        if ((v[i].revents & POLLIN) == 0) continue;
        if (i < SUBSCRIBERS) {
          const int fd = accept(v[i].fd, nullptr, nullptr);
          if (fd >= 0) m_vnAccepted.push_back(fd);
        } else {
          (void)!read(v[i].fd, buf.data(), buf.size());
        }
      }
    }
  }
  std::array<int, SUBSCRIBERS> m_anListen{};
  std::array<U16, SUBSCRIBERS> m_au16Port{};
  std::vector<int> m_vnAccepted;
  std::atomic<bool> m_bStop{false};
  std::thread m_Thread;
};

int nConnect(U16 u16Port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(u16Port);
  (void)connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  const int nOne = 1;
  (void)setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof nOne);
  return fd;
}

// The unit as a GPS server with its NMEA service on a loopback address of
// its own, the twenty subscribers' connections open.
void vServe(const Sinks& sinks) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_MAIN_vSetupMailboxes();
  T_NMEA_vResetState();
  T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
  const unsigned u = static_cast<unsigned>(getpid());
  const std::string s = "127.77." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF);
  setenv("TOLVEX_NET_ADDR", s.c_str(), 1);
  GMSG_REG_MAILBOX_NODE* pNode =
      U_GMSG_pAddNewMailboxNode(s_aNoHandlers, NMEA_SERVICE_PORT, M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, FALSE);
  T_NMEA_vCreateNetworkState();
  for (int i = 0; i < SUBSCRIBERS; ++i) {
    NMEA_REQUEST_DATA_TYPE body{1, ID_EXTERNAL_GPS};
    GMSG_INFO info{};
    GMSG_vMakeSocketAddress(&info.Header.SrcAddress, htonl(INADDR_LOOPBACK), sinks.Port(i));
    info.pStructMsg = &body;
    (void)T_NMEA_bHandleNewDataRequest(M_NMEA, &info, nullptr, nullptr);
    if (pNode != nullptr) (void)U_GMSG_pAddNewSocketNode(pNode, &info.Header.SrcAddress, FALSE, FALSE);
  }
}

// Each made once: the benchmark functions run several times.
const std::array<int, SUBSCRIBERS>& PlainConnections() {
  static Sinks s_Sinks;
  static const std::array<int, SUBSCRIBERS> s_an = [] {
    std::array<int, SUBSCRIBERS> an{};
    for (int i = 0; i < SUBSCRIBERS; ++i) an[i] = nConnect(s_Sinks.Port(i));
    return an;
  }();
  return s_an;
}
void vServerOnce() {
  static Sinks s_Sinks;
  static const bool s_bServing = (vServe(s_Sinks), true);
  (void)s_bServing;
}

void BM_PlainSendsToTwenty(benchmark::State& state) {
  const std::array<int, SUBSCRIBERS>& an = PlainConnections();
  const std::string sBody = "$" + GGA + "\r\n";
  std::vector<char> message(GMSG_HEADER_SIZE + sBody.size() + 1, 'x');
  std::memcpy(message.data() + GMSG_HEADER_SIZE, sBody.c_str(), sBody.size() + 1);
  for (auto _ : state) {
    for (int fd : an) benchmark::DoNotOptimize(send(fd, message.data(), message.size(), MSG_NOSIGNAL));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PlainSendsToTwenty);

void BM_ForwardToTwentySubscribers(benchmark::State& state) {
  vServerOnce();
  if (T_NMEA_sNetStats().u32Subscribers != SUBSCRIBERS) state.SkipWithError("the subscribers were not taken");
  const U32 u32Before = T_NMEA_sNetStats().u32Forwarded;
  for (auto _ : state) benchmark::DoNotOptimize(T_NMEA_bSendToNetworkDestinations(GGA.c_str(), ID_EXTERNAL_GPS));
  const NMEA_NET_STATS s = T_NMEA_sNetStats();
  if (s.u32Forwarded - u32Before != state.iterations() * SUBSCRIBERS || s.u32ForwardFailures != 0) {
    state.SkipWithError("a forward did not reach its subscriber's connection");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ForwardToTwentySubscribers);

}  // namespace

BENCHMARK_MAIN();
