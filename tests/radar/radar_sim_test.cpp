// The stand-in antenna unit in a network namespace of its own, driven from a
// second namespace with the system's own senders and read with its reply
// readers: warm-up, model and address, status, transmission with sweeps of
// the commanded format, and the faults it makes on request.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "netns_fixture.h"
#include "radar/u_radar_server.h"

namespace {

int s_fdMaster = -1;

// The senders' way out here: a broadcast from the master's namespace.
BOOLEAN bBroadcast(const U8* pu8, U32 u32Length) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  to.sin_port = htons(RADAR_ANTENNA_PORT);
  return sendto(s_fdMaster, pu8, u32Length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                 static_cast<ssize_t>(u32Length)
             ? TRUE
             : FALSE;
}

struct MASTER_LINK {
  U32 u32SimAddress = 0;
  std::vector<U8> last;

  // The next datagram of the stand-in that fn accepts, within nMs; the others are passed over.
  bool bNext(const std::function<bool(RADAR_REPLY, const RADAR_REPLY_FIELDS&)>& fn, RADAR_REPLY_FIELDS* pFields,
             int nMs = 5000) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;) {
      const auto nLeft =
          std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
      if (nLeft <= 0) return false;
      pollfd p{s_fdMaster, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(nLeft)) <= 0) continue;
      U8 buf[RADAR_MAX_DATAGRAM];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = recvfrom(s_fdMaster, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0 || from.sin_addr.s_addr != u32SimAddress) continue;
      last.assign(buf, buf + n);
      const RADAR_REPLY e = U_RADAR_SERVER_eReadReply(last, pFields);
      if (fn(e, *pFields)) return true;
    }
  }
  bool bNextKind(RADAR_REPLY eKind, RADAR_REPLY_FIELDS* pFields, int nMs = 5000) {
    return bNext([eKind](RADAR_REPLY e, const RADAR_REPLY_FIELDS&) { return e == eKind; }, pFields, nMs);
  }
};

class RadarSim : public ::testing::Test {
 protected:
  void TearDown() override {
    U_RADAR_SERVER_vSetSendHook(nullptr);
    if (s_fdMaster >= 0) close(s_fdMaster);
    s_fdMaster = -1;
  }
};

TEST_F(RadarSim, AnswersTheCommandSetAndSendsTheCommandedSweeps) {
  netns_fixture::NETWORK net(2, 73);
  if (!net.bUp) GTEST_SKIP() << "no network namespaces on this machine";
  netns_fixture::UNIT sim(net.asUnit[0], {TOLVEX_RADAR_SIM, "--warmup", "2", "--model", "14"});
  ASSERT_NE(sim.Line("UNIT READY"), "") << "the stand-in did not start";
  s_fdMaster = netns_fixture::nUdpSocketIn(net.asUnit[1], RADAR_ANTENNA_PORT);
  ASSERT_GE(s_fdMaster, 0);
  U_RADAR_SERVER_vSetSendHook(bBroadcast);
  MASTER_LINK link;
  ASSERT_EQ(inet_pton(AF_INET, net.asAddress[0].c_str(), &link.u32SimAddress), 1);
  RADAR_REPLY_FIELDS f{};

  // Warm-up: a countdown, then "complete" until acknowledged.
  ASSERT_TRUE(link.bNext([](RADAR_REPLY e, auto& r) { return e == RADAR_REPLY::WARMUP && r.u8Value == 0x11; }, &f))
      << "no warm-up complete report";
  EXPECT_EQ(link.last[0], RADAR_LEAD_DOLLAR);
  U_RADAR_SERVER_vWarmupACK();

  U_RADAR_SERVER_vPresetValuesRequest();
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::IP_ADDRESS, &f));
  U32 u32Reported = 0;
  memcpy(&u32Reported, f.au8Octets, 4);
  EXPECT_EQ(u32Reported, link.u32SimAddress);
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::MODEL, &f));
  EXPECT_EQ(f.u8Value, 14);

  // Standby once the acknowledgement is in: the status says so.
  U_RADAR_SERVER_vSendReadStatusMessage();
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::STATUS, &f));
  EXPECT_EQ(link.last.size(), RADAR_STATUS_REPLY_SIZE);
  EXPECT_EQ(f.Status.u8Flags & RADAR_STATUS_STANDBY, RADAR_STATUS_STANDBY);

  // Transmission: sweeps of 512 samples, 4 a packet, 1,024 a turn, in order.
  U_RADAR_SERVER_vOnSetOpRange(4);
  U_RADAR_SERVER_vOnRadarData(512, 1024, 4, 4);
  U_RADAR_SERVER_vStartTransmission();
  ASSERT_TRUE(link.bNext([](RADAR_REPLY e, auto& r) { return e == RADAR_REPLY::TRANSMISSION && r.u8Value == 0x11; },
                         &f));
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::SWEEP, &f));
  EXPECT_EQ(link.last.size(), 1068u);
  EXPECT_EQ(f.Sweep.u16Samples, 512);
  EXPECT_EQ(f.Sweep.u8Sweeps, 4);
  EXPECT_EQ(f.Sweep.u16SweepsPerRotation, 1024);
  const U16 u16First = f.Sweep.u16FirstSweep;
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::SWEEP, &f));
  EXPECT_EQ(f.Sweep.u16FirstSweep, (u16First + 4) % 1024);

  // Another format on command; packets may go out between its four frames.
  U_RADAR_SERVER_vOnRadarData(256, 2048, 4, 8);
  ASSERT_TRUE(link.bNext(
      [](RADAR_REPLY e, auto& r) {
        return e == RADAR_REPLY::SWEEP && r.Sweep.u16Samples == 256 && r.Sweep.u8Sweeps == 8 &&
               r.Sweep.u16SweepsPerRotation == 2048;
      },
      &f));
  EXPECT_EQ(link.last.size(), 44u + 8 * 128);

  ASSERT_TRUE(U_RADAR_SERVER_bStopTransmission());
  ASSERT_TRUE(link.bNext([](RADAR_REPLY e, auto& r) { return e == RADAR_REPLY::TRANSMISSION && r.u8Value == 0x00; },
                         &f));

  // Faults on request: an error report, a status reply cut short, silence.
  EXPECT_EQ(sim.Command("ERROR R")["state"], "standby");
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::ERROR, &f));
  EXPECT_EQ(f.u8Value, 'R');
  (void)sim.Command("BAD short");
  ASSERT_TRUE(link.bNextKind(RADAR_REPLY::TOO_SHORT, &f));
  EXPECT_EQ(link.last[1], RADAR_CMD_STATUS);
  (void)sim.Command("SILENCE 1");
  U_RADAR_SERVER_vSendHeartBeat();
  EXPECT_FALSE(link.bNextKind(RADAR_REPLY::HEARTBEAT, &f, 1000)) << "a silent unit answered";
  (void)sim.Command("SILENCE 0");
  U_RADAR_SERVER_vSendHeartBeat();
  EXPECT_TRUE(link.bNextKind(RADAR_REPLY::HEARTBEAT, &f));

  // It logged what it received.
  const netns_fixture::FIELDS st = sim.Command("STATUS");
  EXPECT_GE(netns_fixture::U(st, "frames"), 20u);
  EXPECT_EQ(netns_fixture::U(st, "model"), 14u);
  EXPECT_EQ(netns_fixture::U(st, "range"), 1852u);
  (void)sim.Command("QUIT");
}

}  // namespace
