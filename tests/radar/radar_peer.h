// A test peer that answers as the radar antenna unit would, enough for the
// master's tests: a UDP socket on port 10001 in a network namespace of its
// own (the thread that serves it enters the namespace), recording every
// command frame the master broadcasts and answering status, heartbeat,
// model and transmission commands; while transmitting it sends a few sweep
// packets. Silent, it answers nothing.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "radar_antenna.h"

namespace radar_peer {

using radar_antenna::FRAME;

class PEER {
 public:
  std::atomic<U8> u8Model{10};
  std::atomic<bool> bSilent{false};

  // Serves from the namespace at the path, answering the master's address.
  bool Start(const std::string& sNamespacePath, const std::string& sMaster) {
    master_.sin_family = AF_INET;
    master_.sin_port = htons(RADAR_ANTENNA_PORT);
    if (inet_pton(AF_INET, sMaster.c_str(), &master_.sin_addr) != 1) return false;
    std::promise<bool> ready;
    std::future<bool> f = ready.get_future();
    thread_ = std::thread([this, sNamespacePath, &ready] { Serve(sNamespacePath, ready); });
    const bool b = f.get();
    if (!b) Stop();
    return b;
  }
  void Stop() {
    bStop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  ~PEER() { Stop(); }

  // A datagram of the unit's own, to the master.
  void Send(const std::vector<U8>& v) {
    (void)sendto(fd_, v.data(), v.size(), 0, reinterpret_cast<const sockaddr*>(&master_), sizeof master_);
  }
  std::vector<FRAME> Frames() {
    std::lock_guard<std::mutex> g(lock_);
    return frames_;
  }
  size_t Count(const FRAME& f) {
    std::lock_guard<std::mutex> g(lock_);
    size_t n = 0;
    for (const FRAME& x : frames_) n += x == f ? 1 : 0;
    return n;
  }
  void Clear() {
    std::lock_guard<std::mutex> g(lock_);
    frames_.clear();
  }

 private:
  void Serve(const std::string& sNamespacePath, std::promise<bool>& ready) {
    const int fdNs = open(sNamespacePath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool bIn = fdNs >= 0 && setns(fdNs, CLONE_NEWNET) == 0;
    if (fdNs >= 0) close(fdNs);
    int fd = bIn ? socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0) : -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(RADAR_ANTENNA_PORT);
    const int nOne = 1;
    if (fd >= 0 && (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &nOne, sizeof nOne) != 0 ||
                    bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)) {
      close(fd);
      fd = -1;
    }
    fd_ = fd;
    ready.set_value(fd >= 0);
    if (fd < 0) return;
    U8 au8[4096];
    while (!bStop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = recv(fd, au8, sizeof au8, 0);
      RADAR_COMMAND c{};
      if (n <= 0 || !U_RADAR_SERVER_bReadCommand({au8, static_cast<size_t>(n)}, &c)) continue;
      {
        std::lock_guard<std::mutex> g(lock_);
        frames_.push_back({c.u8Lead, c.u8Code, c.u32Value});
      }
      if (c.u8Lead == RADAR_LEAD_AMP && c.u8Code == RADAR_CMD_TRANSMIT) bTransmitting_ = c.u32Value == RADAR_ON;
      if (!bSilent) Answer(c);
    }
  }

  void Answer(const RADAR_COMMAND& c) {
    constexpr U8 H = RADAR_LEAD_HASH;
    if (c.u8Lead != RADAR_LEAD_AMP) return;
    switch (c.u8Code) {
      case RADAR_CMD_STATUS: Send(radar_antenna::Status(RADAR_STATUS_STANDBY)); break;
      case RADAR_CMD_HEARTBEAT:
        if (!bTransmitting_) Send({H, RADAR_CMD_HEARTBEAT});
        break;
      case RADAR_CMD_MODEL_CODE: Send({H, RADAR_CMD_MODEL_CODE, u8Model}); break;
      case RADAR_CMD_TRANSMIT:
        Send({H, RADAR_CMD_TRANSMIT, static_cast<U8>(c.u32Value)});
        for (U16 i = 0; bTransmitting_ && i < 4; ++i) Send(radar_antenna::Sweep(static_cast<U16>(4 * i)));
        break;
      default: break;
    }
  }

  sockaddr_in master_{};
  std::thread thread_;
  std::atomic<bool> bStop_{false};
  std::atomic<int> fd_{-1};
  bool bTransmitting_ = false;
  std::mutex lock_;
  std::vector<FRAME> frames_;
};

}  // namespace radar_peer
