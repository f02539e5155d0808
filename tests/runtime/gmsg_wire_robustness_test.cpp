// A registered service facing raw TCP peers: garbage, oversize headers,
// headers split across segments, bursts of messages, peers that trickle their
// bytes, floods of idle connections and descriptors beyond 1024; and the
// socket layer's peeks, non-blocking reads, accepted addresses and refused
// connects.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "gmsg_net_util.h"
#include "runtime/gsocket.h"
#include "test_support.h"

namespace {

constexpr U16 PORT = 50816;

// A plain TCP connection to the service, written byte for byte by the test;
// it comes from the address its messages name (sFrom, by default the
// service's own).
struct RAW {
  int fd = -1;
  explicit RAW(const std::string& sAddr, const std::string& sFrom = "") {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = NET_u32Ip(sFrom.empty() ? sAddr : sFrom);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    sa.sin_port = htons(PORT);
    sa.sin_addr.s_addr = NET_u32Ip(sAddr);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  }
  ~RAW() {
    if (fd >= 0) close(fd);
  }
  void Send(const std::vector<U8>& v) { ASSERT_EQ(send(fd, v.data(), v.size(), MSG_NOSIGNAL), static_cast<ssize_t>(v.size())); }
  // Reads exactly n bytes within nMs.
  bool bReceive(std::vector<U8>& out, size_t n, int nMs) {
    out.assign(n, 0);
    size_t nHave = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (nHave < n) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      const ssize_t k = recv(fd, out.data() + nHave, n - nHave, 0);
      if (k <= 0) return false;
      nHave += static_cast<size_t>(k);
    }
    return true;
  }
  // TRUE when the service closed the connection within nMs.
  bool bClosedWithin(int nMs) {
    timeval tv{nMs / 1000, (nMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    U8 b[256];
    for (;;) {
      const ssize_t n = recv(fd, b, sizeof b, 0);
      if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
      if (n < 0) return false;
    }
  }
};

std::vector<U8> Message(U32 u32Id, U32 u32Flags, const std::vector<U8>& body, const std::string& sFrom, U64 u64Token) {
  GMSG_HEADER h{};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = u32Id;
  h.u32MsgFlags = u32Flags;
  h.u32MsgSize = static_cast<U32>(body.size());
  GMSG_vMakeSocketAddress(&h.SrcAddress, NET_u32Ip(sFrom), 40000);
  h.u64Token = u64Token;
  h.__u64ReplyToken = 99;
  std::vector<U8> v(GMSG_HEADER_SIZE);
  GMSG_vEncodeHeader(&h, v.data());
  v.insert(v.end(), body.begin(), body.end());
  return v;
}

const std::vector<U8> s_navBody = {1, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0};  // version 1, {7, 8}

class ServiceTest : public NetTest {
 protected:
  std::string sAddr;
  void SetUp() override {
    sAddr = NET_sLoopbackAddress(0);
    NET_vStartGmsg(sAddr);
    ASSERT_TRUE(server.Start(NAVTASK, M_NAV, RES_NAV, SEMA_GMSG_NAV, PORT));
  }
  size_t Seen(U32 u32A) {
    return NET_Log().Count([=](const NET_EVENT& e) { return e.u32Id == GMSG_ID_NAV_REQUEST_DATA && e.body.a == u32A; });
  }
};

}  // namespace

TEST_F(ServiceTest, MalformedInputClosesTheConnectionAndIsCounted) {
  struct CASE {
    const char* pcName;
    std::vector<U8> bytes;
  };
  std::vector<U8> wrongSig = Message(GMSG_ID_NAV_REQUEST_DATA, 0, s_navBody, sAddr, 1);
  wrongSig[3] = 'X';
  std::vector<U8> oversize = Message(GMSG_ID_NAV_REQUEST_DATA, 0, {}, sAddr, 1);
  oversize[12] = 0xFF;
  oversize[13] = 0xFF;
  oversize[14] = 0xFF;
  oversize[15] = 0x7F;
  std::vector<U8> shortBody = Message(GMSG_ID_NAV_REQUEST_DATA, 0, s_navBody, sAddr, 1);
  shortBody[12] = 40;  // the size says 40, 12 bytes follow, then the peer goes
  std::vector<U8> justOver = Message(GMSG_ID_NAV_REQUEST_DATA, 0, {}, sAddr, 1);
  const U32 u32Over = GMSG_MAX_BODY + 1;
  for (int i = 0; i < 4; ++i) justOver[12 + i] = static_cast<U8>(u32Over >> (8 * i));
  const CASE cases[] = {
      {"size beyond the bytes sent", shortBody},
      {"wrong signature", wrongSig},
      {"size beyond the largest body", oversize},
      {"size one past the largest body", justOver},
  };
  for (const CASE& c : cases) {
    GMSG_STATS before, after;
    GMSG_vGetStats(&before);
    RAW raw(sAddr);
    raw.Send(c.bytes);
    if (&c == &cases[0]) shutdown(raw.fd, SHUT_WR);
    EXPECT_TRUE(raw.bClosedWithin(8000)) << c.pcName;
    GMSG_vGetStats(&after);
    EXPECT_GT(after.u32BadHeader + after.u32Oversize + after.u32ShortBody,
              before.u32BadHeader + before.u32Oversize + before.u32ShortBody)
        << c.pcName;
  }
  // A body that does not decode is dropped without reaching the handler.
  RAW raw(sAddr);
  raw.Send(Message(GMSG_ID_NAV_REQUEST_DATA, GMSG_FLAG_REQUEST, {1, 0, 0, 0, 9, 0, 0}, sAddr, 5));
  // The service keeps working for well-formed messages.
  RAW good(sAddr);
  std::vector<U8> ok = s_navBody;
  ok[4] = 21;
  good.Send(Message(GMSG_ID_NAV_REQUEST_DATA, 0, ok, sAddr, 2));
  EXPECT_TRUE(NET_Log().WaitFor([](const std::vector<NET_EVENT>& ev) {
    for (const auto& e : ev) {
      if (e.body.a == 21) return true;
    }
    return false;
  }, 5000));
  EXPECT_EQ(Seen(9), 0u);
}

// A handler learns the far end of the connection a message came in on: the
// sending host's own address and port.
TEST_F(ServiceTest, MessageCarriesTheFarEndOfItsConnection) {
  const std::string sStranger = NET_sLoopbackAddress(1);
  RAW raw(sAddr, sStranger);
  sockaddr_in local{};
  socklen_t nLen = sizeof local;
  ASSERT_EQ(getsockname(raw.fd, reinterpret_cast<sockaddr*>(&local), &nLen), 0);
  std::vector<U8> m = s_navBody;
  m[4] = 51;
  raw.Send(Message(GMSG_ID_NAV_REQUEST_DATA, 0, m, sStranger, 4));
  NET_EVENT seen;
  ASSERT_TRUE(NET_Log().WaitFor([&](const std::vector<NET_EVENT>& ev) {
    for (const auto& e : ev) {
      if (e.body.a == 51) seen = e;
    }
    return seen.body.a == 51;
  }, 5000));
  EXPECT_EQ(seen.connection.u32Address, NET_u32Ip(sStranger));
  EXPECT_EQ(seen.connection.u32Port, ntohs(local.sin_port));
}

TEST_F(ServiceTest, HeaderSplitAcrossSegmentsWaitsForTheRest) {
  RAW raw(sAddr);
  std::vector<U8> m = s_navBody;
  m[4] = 31;
  const std::vector<U8> whole = Message(GMSG_ID_NAV_REQUEST_DATA, 0, m, sAddr, 3);
  raw.Send(std::vector<U8>(whole.begin(), whole.begin() + 30));
  // The rest follows later; the connection must still be open then.
  EXPECT_FALSE(raw.bClosedWithin(200));
  raw.Send(std::vector<U8>(whole.begin() + 30, whole.end()));
  EXPECT_TRUE(NET_Log().WaitFor([](const std::vector<NET_EVENT>& ev) {
    for (const auto& e : ev) {
      if (e.body.a == 31) return true;
    }
    return false;
  }, 5000));
}

TEST_F(ServiceTest, PeerClosingAfterPartOfAHeaderIsClosedPromptly) {
  RAW raw(sAddr);
  const std::vector<U8> whole = Message(GMSG_ID_NAV_REQUEST_DATA, 0, s_navBody, sAddr, 3);
  raw.Send(std::vector<U8>(whole.begin(), whole.begin() + 30));
  shutdown(raw.fd, SHUT_WR);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(raw.bClosedWithin(4000));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}

// A peer is known by its connection: the first message of a connection it
// opens must name the address it comes from, else the connection is closed
// and counted and nothing is delivered; every later message is taken as the
// connection's, whatever its header names.
TEST_F(ServiceTest, APeerIsKnownByItsConnection) {
  const std::string sPeer = NET_sLoopbackAddress(1), sOther = NET_sLoopbackAddress(2);
  auto fnBody = [](U8 u8A) {
    std::vector<U8> m = s_navBody;
    m[4] = u8A;
    return m;
  };
  GMSG_STATS before{}, after{};
  GMSG_vGetStats(&before);
  {
    RAW raw(sAddr, sPeer);
    raw.Send(Message(GMSG_ID_NAV_REQUEST_DATA, 0, fnBody(50), sOther, 1));
    EXPECT_TRUE(raw.bClosedWithin(4000)) << "a name it does not come from";
  }
  GMSG_vGetStats(&after);
  EXPECT_EQ(after.u32ForgedSender, before.u32ForgedSender + 1);

  RAW raw(sAddr, sPeer);
  raw.Send(Message(GMSG_ID_NAV_REQUEST_DATA, 0, fnBody(51), sPeer, 2));
  raw.Send(Message(GMSG_ID_NAV_REQUEST_DATA, 0, fnBody(52), sOther, 3));
  ASSERT_TRUE(NET_Log().WaitFor([](const std::vector<NET_EVENT>& ev) {
    int n = 0;
    for (const auto& e : ev) n += (e.body.a == 51 || e.body.a == 52) ? 1 : 0;
    return n == 2;
  }, 5000));
  GMSG_ADDRESS peer;
  GMSG_vMakeSocketAddress(&peer, NET_u32Ip(sPeer), 40000);
  EXPECT_EQ(NET_Log().Count([&](const NET_EVENT& e) {
    return (e.body.a == 51 || e.body.a == 52) && GMSG_bAddressEqual(&e.peer, &peer);
  }), 2u) << "both taken as the connection's";
  EXPECT_EQ(Seen(50), 0u);
}

TEST_F(ServiceTest, BurstOfSixMessagesIsDeliveredWhole) {
  RAW raw(sAddr);
  std::vector<U8> burst;
  for (U8 i = 0; i < 6; ++i) {
    std::vector<U8> m = s_navBody;
    m[4] = static_cast<U8>(40 + i);
    const std::vector<U8> one = Message(GMSG_ID_NAV_REQUEST_DATA, 0, m, sAddr, i);
    burst.insert(burst.end(), one.begin(), one.end());
  }
  raw.Send(burst);
  EXPECT_TRUE(NET_Log().WaitFor([](const std::vector<NET_EVENT>& ev) {
    int n = 0;
    for (const auto& e : ev) n += (e.body.a >= 40 && e.body.a < 46) ? 1 : 0;
    return n == 6;
  }, 5000));
  for (U32 a = 40; a < 46; ++a) EXPECT_EQ(Seen(a), 1u) << a;
}

// Peers that stop part-way through a message (one byte every 4 s) hold up
// nobody: another peer's requests are answered at once meanwhile, and each
// stalled connection is closed once its message is GMSG_RX_DEADLINE_MS old.
TEST_F(ServiceTest, TricklingPeersHoldUpNobodyAndAreClosedAtTheDeadline) {
  GMSG_STATS before, after;
  GMSG_vGetStats(&before);
  const std::vector<U8> slow = Message(GMSG_ID_NAV_REQUEST_DATA, GMSG_FLAG_REQUEST, s_navBody, sAddr, 8);
  RAW inHeader(sAddr), inBody(sAddr);
  const auto t0 = std::chrono::steady_clock::now();
  inHeader.Send(std::vector<U8>(slow.begin(), slow.begin() + 30));
  inBody.Send(std::vector<U8>(slow.begin(), slow.begin() + 73));

  RAW good(sAddr);
  for (U8 i = 0; i < 5; ++i) {
    std::vector<U8> ask = s_navBody;
    ask[4] = 1;  // answered with a + 10
    ask[8] = i;
    const auto tAsk = std::chrono::steady_clock::now();
    good.Send(Message(GMSG_ID_NAV_REQUEST_DATA, GMSG_FLAG_REQUEST, ask, sAddr, 100 + i));
    std::vector<U8> reply;
    ASSERT_TRUE(good.bReceive(reply, GMSG_HEADER_SIZE + 12, 2000)) << i;
    EXPECT_LT(std::chrono::steady_clock::now() - tAsk, std::chrono::milliseconds(500)) << i;
    GMSG_HEADER h;
    GMSG_vDecodeHeader(reply.data(), &h);
    EXPECT_EQ(h.u32MsgFlags, GMSG_FLAG_REPLY);
    EXPECT_EQ(h.u64Token, 100u + i);
    EXPECT_EQ(reply[GMSG_HEADER_SIZE + 4], 11);
    EXPECT_EQ(reply[GMSG_HEADER_SIZE + 8], i + 10);
  }

  // The next byte of each, 4 s after the first: still within the deadline.
  const auto tByte = t0 + std::chrono::seconds(4);
  const auto msUntil = [](std::chrono::steady_clock::time_point t) {
    return static_cast<int>(std::max<long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count()));
  };
  EXPECT_FALSE(inHeader.bClosedWithin(msUntil(tByte)));
  inHeader.Send({slow[30]});
  inBody.Send({slow[73]});
  EXPECT_TRUE(inHeader.bClosedWithin(msUntil(t0 + std::chrono::milliseconds(GMSG_RX_DEADLINE_MS + 3000))));
  EXPECT_TRUE(inBody.bClosedWithin(msUntil(t0 + std::chrono::milliseconds(GMSG_RX_DEADLINE_MS + 3000))));
  // The service times a message from its first byte on its own millisecond
  // clock; a tick of that clock is within the deadline.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(GMSG_RX_DEADLINE_MS - 10));
  GMSG_vGetStats(&after);
  EXPECT_EQ(after.u32Stalled, before.u32Stalled + 2);
  EXPECT_EQ(Seen(7), 0u);  // neither stalled message was delivered
}

// Descriptors of 1024 and above (beyond what an fd_set holds) are served like
// any other: a registration whose listening socket and connections all lie
// there exchanges a request and its reply with the service.
TEST_F(ServiceTest, DescriptorsFrom1024OnAreServed) {
  NET_DESCRIPTOR_LIMIT limit(4096);
  if (!limit.bOk()) GTEST_SKIP() << "cannot raise the descriptor limit";
  std::vector<int> fill;
  for (int n = NET_nOpenDescriptors(); n < 1100; ++n) fill.push_back(open("/dev/null", O_RDONLY));
  ASSERT_GE(fill.back(), 1024);
  GMSG_ADDRESS service;
  GMSG_vMakeSocketAddress(&service, NET_u32Ip(sAddr), PORT);
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, 50560));
    const GMSG_REG_MAILBOX_NODE* pNode = U_GMSG_pFindMailboxNodeById(M_NMEA);
    ASSERT_NE(pNode, nullptr);
    EXPECT_GE(pNode->Mailbox.MsgObject.Socket.nSocket, 1024);
    NAV_BODY ask{1, 5};
    ASSERT_TRUE(U_GMSG_bRequest(M_NMEA, &service, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &ask, 0x1024));
    NET_vServe(M_NMEA, 5000, [] {
      return NET_Log().Count([](const NET_EVENT& e) { return e.u32Flags == GMSG_FLAG_REPLY; }) > 0;
    });
  });
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) {
              return e.u32Flags == GMSG_FLAG_REPLY && e.u32Id == GMSG_ID_NAV_REQUEST_DATA && e.u64Token == 0x1024 &&
                     e.body.a == 11 && e.body.b == 15;
            }),
            1u);
  for (int fd : fill) close(fd);
}

// 1,100 idle connections: the service keeps GMSG_MAX_CONNECTIONS of them,
// closes the rest at once and says so once; when the peers go, every
// descriptor goes with them.
TEST_F(ServiceTest, FloodOfIdleConnectionsIsBoundedAndLeavesNoDescriptor) {
  constexpr int CONNECTIONS = 1100;
  NET_DESCRIPTOR_LIMIT limit(4096);
  if (!limit.bOk()) GTEST_SKIP() << "cannot raise the descriptor limit";
  const int nBefore = NET_nOpenDescriptors();
  testing::internal::CaptureStdout();
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(PORT);
  sa.sin_addr.s_addr = NET_u32Ip(sAddr);
  // In steps of 8, each once the service has taken the ones before from its
  // backlog of 16: a full backlog makes the kernel drop connections, and each
  // then waits a second for its retry.
  const GMSG_REG_MAILBOX_NODE* pService = U_GMSG_pFindMailboxNodeById(M_NAV);
  ASSERT_NE(pService, nullptr);
  const int fdListen = pService->Mailbox.MsgObject.Socket.nSocket;
  const auto nBacklog = [fdListen] {
    tcp_info info{};
    socklen_t n = sizeof info;
    return getsockopt(fdListen, IPPROTO_TCP, TCP_INFO, &info, &n) == 0 ? static_cast<int>(info.tcpi_unacked) : -1;
  };
  std::vector<int> peers;
  for (int i = 0; i < CONNECTIONS; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    peers.push_back(fd);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0) << i;
    for (int nWait = 0; i % 8 == 7 && nBacklog() != 0 && nWait < 2500; ++nWait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // A peer is closed when the service's end has gone (end of stream or reset).
  const auto nClosed = [&] {
    int n = 0;
    for (int fd : peers) {
      U8 b;
      const ssize_t k = recv(fd, &b, 1, MSG_PEEK | MSG_DONTWAIT);
      n += (k == 0 || (k < 0 && errno == ECONNRESET)) ? 1 : 0;
    }
    return n;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (nClosed() < CONNECTIONS - GMSG_MAX_CONNECTIONS && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int nClosedByService = nClosed();
  for (int fd : peers) close(fd);
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (NET_nOpenDescriptors() > nBefore + 1 && std::chrono::steady_clock::now() < gone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // (The capture holds a descriptor of its own until here.)
  const std::string sLog = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nClosedByService, CONNECTIONS - GMSG_MAX_CONNECTIONS);
  EXPECT_EQ(NET_nOpenDescriptors(), nBefore);
  size_t nBoundLines = 0;
  for (size_t at = sLog.find("connections accepted, closing new ones"); at != std::string::npos;
       at = sLog.find("connections accepted, closing new ones", at + 1))
    ++nBoundLines;
  EXPECT_EQ(nBoundLines, 1u);
  // The service is still there for a peer that comes once the flood is over.
  RAW late(sAddr);
  std::vector<U8> m = s_navBody;
  m[4] = 51;
  late.Send(Message(GMSG_ID_NAV_REQUEST_DATA, 0, m, sAddr, 51));
  EXPECT_TRUE(NET_Log().WaitFor([](const std::vector<NET_EVENT>& ev) {
    for (const auto& e : ev) {
      if (e.body.a == 51) return true;
    }
    return false;
  }, 5000));
}

TEST(Gsocket, PeekReceiveAcceptAndConnect) {
  const std::string sAddr = NET_sLoopbackAddress(3);
  GSOCKET listener{};
  ASSERT_TRUE(GSOCKET_bCreate(&listener, NET_u32Ip(sAddr), 50816, TRUE, 4, TRUE));
  GSOCKET client{};
  ASSERT_TRUE(GSOCKET_bCreate(&client, NET_u32Ip(sAddr), 50816, FALSE, 0, TRUE));
  ASSERT_TRUE(GSOCKET_bConnect(&client));
  GSOCKET accepted{};
  bool bAccepted = false;
  for (int i = 0; i < 100 && !bAccepted; ++i) {
    fd_set r;
    FD_ZERO(&r);
    FD_SET(listener.nSocket, &r);
    timeval tv{0, 50000};
    if (select(listener.nSocket + 1, &r, nullptr, nullptr, &tv) > 0) bAccepted = GSOCKET_bAccept(&listener, &accepted, TRUE);
  }
  ASSERT_TRUE(bAccepted);
  // The peer's port in host order, as the client's socket has it.
  sockaddr_in local{};
  socklen_t n = sizeof local;
  getsockname(client.nSocket, reinterpret_cast<sockaddr*>(&local), &n);
  EXPECT_EQ(accepted.Address.u32Port, ntohs(local.sin_port));
  EXPECT_EQ(accepted.Address.u32Address, local.sin_addr.s_addr);

  U8 buf[64];
  EXPECT_EQ(GSOCKET_nReceive(&accepted, buf, sizeof buf), 0);  // nothing waiting: 0, not -1
  std::vector<U8> forty(40, 0x33);
  ASSERT_EQ(GSOCKET_nSend(&client, forty.data(), 40), 40);
  int nPeek = -1;
  for (int i = 0; i < 100 && nPeek != 40; ++i) {
    nPeek = GSOCKET_nDataAvailable(&accepted, buf, sizeof buf);
    if (nPeek != 40) usleep(1000);
  }
  EXPECT_EQ(nPeek, 40);
  EXPECT_EQ(GSOCKET_nDataAvailable(&accepted, buf, sizeof buf), 40);  // still there
  EXPECT_EQ(GSOCKET_nReceive(&accepted, buf, sizeof buf), 40);
  (void)GSOCKET_bClose(&client);
  (void)GSOCKET_bClose(&accepted);
  (void)GSOCKET_bClose(&listener);

  // A refused connection is a failure, and leaves no descriptor open.
  GSOCKET refused{};
  ASSERT_TRUE(GSOCKET_bCreate(&refused, NET_u32Ip(sAddr), 50999, FALSE, 0, TRUE));
  EXPECT_FALSE(GSOCKET_bConnect(&refused));
  EXPECT_EQ(refused.nSocket, -1);

  // Interface lookups: loopback has its address; an unknown name gives FALSE.
  U32 u32 = 0;
  EXPECT_TRUE(GSOCKET_bGetLocalAddress(&u32, "lo"));
  EXPECT_EQ(u32, htonl(INADDR_LOOPBACK));
  EXPECT_FALSE(GSOCKET_bGetLocalAddress(&u32, "no-such-interface-with-a-long-name"));
}
