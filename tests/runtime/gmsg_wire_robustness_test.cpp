// A registered service facing a raw TCP peer: garbage, oversize headers,
// headers split across segments, bursts of messages; and the socket layer's
// peeks, non-blocking reads, accepted addresses and refused connects.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A plain TCP connection to the service, written byte for byte by the test.
struct RAW {
  int fd = -1;
  explicit RAW(const std::string& sAddr) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(PORT);
    sa.sin_addr.s_addr = NET_u32Ip(sAddr);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  }
  ~RAW() {
    if (fd >= 0) close(fd);
  }
  void Send(const std::vector<U8>& v) { ASSERT_EQ(send(fd, v.data(), v.size(), MSG_NOSIGNAL), static_cast<ssize_t>(v.size())); }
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
  const CASE cases[] = {
      {"wrong signature", wrongSig},
      {"size beyond the largest body", oversize},
      {"size beyond the bytes sent", shortBody},
  };
  for (const CASE& c : cases) {
    GMSG_STATS before, after;
    GMSG_vGetStats(&before);
    RAW raw(sAddr);
    raw.Send(c.bytes);
    if (&c == &cases[2]) shutdown(raw.fd, SHUT_WR);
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
