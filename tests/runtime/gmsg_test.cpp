// Message layer without tasks: the worked wire example, header coding,
// malformed input on a stream, datagrams, the packet-transport adapter,
// request bookkeeping and dispatch.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "runtime/gmsg.h"
#include "runtime/h_memory.h"
#include "test_support.h"

namespace {

struct NAV_REQUEST {
  U32 a;
  U32 b;
};
const G_DATA_TYPE* const NAV_REQUEST_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_NAV_REQUEST_DATA = DATATYPE_Struct("DT_NAV_REQUEST_DATA", sizeof(NAV_REQUEST), NAV_REQUEST_MEMBER_LIST);

U32 Ip(const char* pc) {
  in_addr a;
  inet_pton(AF_INET, pc, &a);
  return a.s_addr;
}

// A connected stream pair: [0] is read by the layer, [1] written by the test.
struct PAIR {
  int fd[2] = {-1, -1};
  GSOCKET s{};
  PAIR() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
    s.nSocket = fd[0];
  }
  ~PAIR() {
    if (fd[0] >= 0) close(fd[0]);
    if (fd[1] >= 0) close(fd[1]);
  }
  void Write(const std::vector<U8>& v) { ASSERT_EQ(write(fd[1], v.data(), v.size()), static_cast<ssize_t>(v.size())); }
  void ClosePeer() {
    close(fd[1]);
    fd[1] = -1;
  }
};

std::vector<U8> Header(U32 u32Id, U32 u32Flags, U32 u32Size, U64 u64Token = 9, U64 u64Serial = 4) {
  GMSG_HEADER h{};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = u32Id;
  h.u32MsgFlags = u32Flags;
  h.u32MsgSize = u32Size;
  h.u64Token = u64Token;
  h.__u64ReplyToken = u64Serial;
  std::vector<U8> v(GMSG_HEADER_SIZE);
  GMSG_vEncodeHeader(&h, v.data());
  return v;
}

}  // namespace

TEST(Gmsg, WorkedExampleOnTheWire) {
  GMSG_ADDRESS src, dst;
  GMSG_vMakeSocketAddress(&src, Ip("192.168.1.10"), 50816);
  GMSG_vMakeSocketAddress(&dst, Ip("192.168.1.20"), 50816);
  NAV_REQUEST body{1, 2};
  GMSG_INFO info;
  ASSERT_TRUE(GMSG_bCompose(&info, &src, &dst, GMSG_ID_NAV_REQUEST_DATA, &DT_NAV_REQUEST_DATA, &body, 5, 0,
                            GMSG_FLAG_REQUEST, FALSE, 0));
  // The example is the first request of a run (serial 1); other tests of this
  // process may have taken serials before.
  const U64 u64Serial = info.Header.__u64ReplyToken;
  std::vector<U8> expected = {
      0x47, 0x4D, 0x53, 0x47, 0x01, 0x00, 0x1A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0xC0, 0xA8, 0x01, 0x0A, 0x80, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0xC0, 0xA8, 0x01, 0x14, 0x80, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
  for (int i = 0; i < 8; ++i) expected[64 + i] = static_cast<U8>(u64Serial >> (8 * i));
  ASSERT_EQ(GMSG_HEADER_SIZE + info.Header.u32MsgSize, expected.size());
  EXPECT_EQ(std::vector<U8>(info.pMsgHeader, info.pMsgHeader + expected.size()), expected);

  // It goes out as it was composed, and comes back in whole.
  PAIR p;
  GSOCKET out{};
  out.nSocket = p.fd[1];
  ASSERT_TRUE(GMSG_bSendSocket(&info, &out, FALSE));
  GMSG_INFO in;
  ASSERT_TRUE(GMSG_bReceiveSocket(&p.s, &in));
  EXPECT_EQ(in.Header.u32MsgId, GMSG_ID_NAV_REQUEST_DATA);
  EXPECT_EQ(in.Header.u64Token, 5u);
  EXPECT_EQ(in.Header.__u64ReplyToken, u64Serial);
  EXPECT_TRUE(GMSG_bAddressEqual(&in.Header.SrcAddress, &src));
  EXPECT_EQ(memcmp(in.pRawMsg, expected.data() + 72, 12), 0);
  (void)GMSG_bFree(&in);
  (void)GMSG_bFree(&info);

  // The next request takes the next serial; a plain message keeps the given one.
  ASSERT_TRUE(GMSG_bCompose(&info, &src, &dst, GMSG_ID_NAV_REQUEST_DATA, &DT_NAV_REQUEST_DATA, &body, 5, 0,
                            GMSG_FLAG_REQUEST, FALSE, 0));
  EXPECT_EQ(info.Header.__u64ReplyToken, u64Serial + 1);
  (void)GMSG_bFree(&info);
  ASSERT_TRUE(GMSG_bCompose(&info, &src, &dst, GMSG_ID_STATUS, nullptr, nullptr, 5, 77, 0, FALSE, 0));
  EXPECT_EQ(info.Header.__u64ReplyToken, 77u);
  EXPECT_EQ(info.Header.u32MsgSize, 0u);
  (void)GMSG_bFree(&info);
}

TEST(Gmsg, StatusBodyAndLargeBodies) {
  GMSG_STATUS s{3, 0x1A0001, 7};
  GMSG_INFO info;
  GMSG_ADDRESS dst;
  GMSG_vMakeSocketAddress(&dst, Ip("127.0.0.1"), 1);
  ASSERT_TRUE(GMSG_bCompose(&info, nullptr, &dst, GMSG_ID_STATUS, &DT_GMSG_STATUS, &s, 7, 1, GMSG_FLAG_REPLY, FALSE, 0));
  const std::vector<U8> body = {1, 0, 0, 0, 3, 0, 0, 0, 0x01, 0x00, 0x1A, 0x00, 7, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<U8>(info.pRawMsg, info.pRawMsg + info.Header.u32MsgSize), body);
  (void)GMSG_bFree(&info);

  // A 5,000-byte buffer grows the block once; one beyond the largest body fails.
  std::vector<U8> big(5000, 0xAB);
  C_BUFFER b{5000, big.data()};
  ASSERT_TRUE(GMSG_bCompose(&info, nullptr, &dst, 0x0D0005, &DT_BUFFER, &b, 0, 0, 0, FALSE, 0));
  EXPECT_EQ(info.Header.u32MsgSize, 5004u);
  EXPECT_EQ(H_MEMORY_u32UsableSize(info.pMsgHeader), 16384u);
  (void)GMSG_bFree(&info);
  std::vector<U8> huge(262072, 1);
  C_BUFFER h{262072, huge.data()};
  EXPECT_FALSE(GMSG_bCompose(&info, nullptr, &dst, 0x0D0005, &DT_BUFFER, &h, 0, 0, 0, FALSE, 0));
}

TEST(Gmsg, MalformedStreamInputIsDroppedAndCounted) {
  struct CASE {
    const char* pcName;
    std::vector<U8> bytes;
    bool bOversize;
  };
  std::vector<U8> wrongSig = Header(1, 0, 0);
  wrongSig[0] = 'X';
  std::vector<U8> cut = Header(0x0D0005, 0, 100);
  cut.resize(cut.size() + 10, 0);
  const CASE cases[] = {
      {"short header", std::vector<U8>(40, 0x47), false},
      {"wrong signature", wrongSig, false},
      {"size beyond the largest body", Header(1, 0, 0x7FFFFFF0u), true},
      {"size beyond what arrives", cut, false},
  };
  for (const CASE& c : cases) {
    GMSG_STATS before, after;
    GMSG_vGetStats(&before);
    PAIR p;
    p.Write(c.bytes);
    p.ClosePeer();
    GMSG_INFO info;
    EXPECT_FALSE(GMSG_bReceiveSocket(&p.s, &info)) << c.pcName;
    EXPECT_EQ(info.pMsgHeader, nullptr) << c.pcName;
    GMSG_vGetStats(&after);
    const U32 u32Before = before.u32BadHeader + before.u32Oversize + before.u32ShortBody;
    const U32 u32After = after.u32BadHeader + after.u32Oversize + after.u32ShortBody;
    EXPECT_EQ(u32After, u32Before + 1) << c.pcName;
    if (c.bOversize) {
      EXPECT_EQ(after.u32Oversize, before.u32Oversize + 1);
    }
  }
}

TEST(Gmsg, BodyInSeveralSegmentsAndBackToBack) {
  PAIR p;
  std::vector<U8> m1 = Header(0x0D0005, 0, 6);
  for (U8 x : {1, 2, 3, 4, 5, 6}) m1.push_back(x);
  const std::vector<U8> m2 = Header(0x0D0006, 0, 0);
  // The first message's body arrives in two pieces.
  p.Write(std::vector<U8>(m1.begin(), m1.begin() + 75));
  std::thread t([&] {
    usleep(20000);
    std::vector<U8> rest(m1.begin() + 75, m1.end());
    rest.insert(rest.end(), m2.begin(), m2.end());
    p.Write(rest);
  });
  GMSG_INFO a, b;
  ASSERT_TRUE(GMSG_bReceiveSocket(&p.s, &a));
  t.join();
  EXPECT_EQ(a.Header.u32MsgSize, 6u);
  EXPECT_EQ(a.pRawMsg[5], 6);
  ASSERT_TRUE(GMSG_bReceiveSocket(&p.s, &b));
  EXPECT_EQ(b.Header.u32MsgId, 0x0D0006u);
  EXPECT_EQ(b.pRawMsg, nullptr);
  (void)GMSG_bFree(&a);
  (void)GMSG_bFree(&b);
}

// A connection's message grows by whatever has arrived, without waiting:
// PARTIAL until its last byte, then COMPLETE; the next message's bytes stay
// for the next step.
TEST(Gmsg, StepwiseReceptionKeepsTheMessageInProgress) {
  std::vector<U8> m1 = Header(0x0D0005, GMSG_FLAG_REQUEST, 6, 7, 8);
  for (U8 x : {1, 2, 3, 4, 5, 6}) m1.push_back(x);
  const std::vector<U8> m2 = Header(0x0D0006, 0, 0);
  std::vector<size_t> byteByByte;
  for (size_t i = 1; i < m1.size(); ++i) byteByByte.push_back(i);
  struct CASE {
    const char* pcName;
    std::vector<size_t> cuts;  // where the pieces of the first message end
  };
  const CASE cases[] = {
      {"whole", {}},
      {"header in two", {30}},
      {"header whole, body later", {72}},
      {"body in two", {75}},
      {"one byte at a time", byteByByte},
  };
  for (const CASE& c : cases) {
    PAIR p;
    GMSG_RX rx{};
    GMSG_INFO info;
    size_t from = 0;
    for (size_t cut : c.cuts) {
      p.Write(std::vector<U8>(m1.begin() + static_cast<long>(from), m1.begin() + static_cast<long>(cut)));
      ASSERT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::PARTIAL) << c.pcName << " at " << cut;
      EXPECT_EQ(rx.u32Have, cut) << c.pcName;
      from = cut;
    }
    std::vector<U8> rest(m1.begin() + static_cast<long>(from), m1.end());
    rest.insert(rest.end(), m2.begin(), m2.end());
    p.Write(rest);
    ASSERT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::COMPLETE) << c.pcName;
    EXPECT_EQ(info.Header.u32MsgId, 0x0D0005u) << c.pcName;
    EXPECT_EQ(info.Header.u32MsgFlags, GMSG_FLAG_REQUEST) << c.pcName;
    EXPECT_EQ(info.Header.u64Token, 7u) << c.pcName;
    EXPECT_EQ(info.Header.__u64ReplyToken, 8u) << c.pcName;
    ASSERT_EQ(info.Header.u32MsgSize, 6u) << c.pcName;
    EXPECT_EQ(std::vector<U8>(info.pRawMsg, info.pRawMsg + 6), std::vector<U8>(m1.end() - 6, m1.end())) << c.pcName;
    EXPECT_TRUE(info.bReceived);
    (void)GMSG_bFree(&info);
    ASSERT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::COMPLETE) << c.pcName;
    EXPECT_EQ(info.Header.u32MsgId, 0x0D0006u) << c.pcName;
    EXPECT_EQ(info.pRawMsg, nullptr) << c.pcName;
    (void)GMSG_bFree(&info);
    EXPECT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::PARTIAL) << c.pcName;
    EXPECT_EQ(rx.u32Have, 0u) << c.pcName;
    EXPECT_EQ(rx.pu8Block, nullptr) << c.pcName;
  }
}

// The stream ending inside a message is counted by where it ended; a message
// in progress past the deadline is given up and counted (the clock is passed
// in, so no test waits for it).
TEST(Gmsg, CutShortAndStalledMessages) {
  std::vector<U8> m = Header(0x0D0005, 0, 6);
  m.resize(m.size() + 6, 0x11);
  struct CASE {
    const char* pcName;
    size_t nSent;
    U32 GMSG_STATS::*pCounter;
  };
  const CASE cases[] = {
      {"ends between messages", 0, nullptr},
      {"ends in the header", 40, &GMSG_STATS::u32BadHeader},
      {"ends in the body", 75, &GMSG_STATS::u32ShortBody},
  };
  for (const CASE& c : cases) {
    GMSG_STATS before, after;
    GMSG_vGetStats(&before);
    PAIR p;
    p.Write(std::vector<U8>(m.begin(), m.begin() + static_cast<long>(c.nSent)));
    p.ClosePeer();
    GMSG_RX rx{};
    GMSG_INFO info;
    if (c.nSent > 0) {
      EXPECT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::PARTIAL) << c.pcName;
    }
    EXPECT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::CLOSED) << c.pcName;
    EXPECT_EQ(info.pMsgHeader, nullptr) << c.pcName;
    GMSG_vClearRx(&rx);
    GMSG_vGetStats(&after);
    const U32 u32Counted = (after.u32BadHeader + after.u32ShortBody) - (before.u32BadHeader + before.u32ShortBody);
    EXPECT_EQ(u32Counted, c.pCounter ? 1u : 0u) << c.pcName;
    if (c.pCounter) {
      EXPECT_EQ(after.*c.pCounter, before.*c.pCounter + 1) << c.pcName;
    }
  }

  PAIR p;
  p.Write(std::vector<U8>(m.begin(), m.begin() + 75));
  GMSG_RX rx{};
  GMSG_INFO info;
  ASSERT_EQ(GMSG_eReceiveStep(&p.s, &rx, &info), GMSG_RX_RESULT::PARTIAL);
  const U64 t0 = rx.u64StartMs;
  GMSG_STATS before, after;
  GMSG_vGetStats(&before);
  EXPECT_FALSE(GMSG_bRxExpired(&rx, t0 + GMSG_RX_DEADLINE_MS - 1));
  EXPECT_TRUE(GMSG_bRxExpired(&rx, t0 + GMSG_RX_DEADLINE_MS));
  GMSG_vGetStats(&after);
  EXPECT_EQ(after.u32Stalled, before.u32Stalled + 1);
  GMSG_vClearRx(&rx);
  EXPECT_EQ(rx.pu8Block, nullptr);
  // Nothing in progress never expires.
  EXPECT_FALSE(GMSG_bRxExpired(&rx, t0 + 100u * GMSG_RX_DEADLINE_MS));
}

TEST(Gmsg, DatagramsAndAdapter) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, fds), 0);
  std::vector<U8> d(4024);
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<U8>(i);
  ASSERT_EQ(write(fds[1], d.data(), d.size()), 4024);
  GSOCKET s{};
  s.nSocket = fds[0];
  EXPECT_TRUE(GMSG_bMsgAvailableAll(&s, nullptr, TRUE));
  GMSG_INFO info;
  ASSERT_TRUE(GMSG_bReceiveUDPSocket(&s, &info));
  EXPECT_EQ(info.Header.u32MsgId, GMSG_ID_RADAR_RECEIVE_DATA);
  EXPECT_EQ(info.Header.u32MsgSize, 4024u);
  EXPECT_EQ(memcmp(info.pRawMsg, d.data(), 4024), 0);
  (void)GMSG_bFree(&info);
  close(fds[0]);
  close(fds[1]);

  // Packet transport: a whole message, a bad signature, a size beyond the bytes.
  auto Block = [](const std::vector<U8>& v) {
    U8* p = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(v.size())));
    memcpy(p, v.data(), v.size());
    return p;
  };
  std::vector<U8> ok = Header(0x0D0005, 0, 2);
  ok.push_back(7);
  ok.push_back(8);
  ASSERT_TRUE(GMSG_bReceiveSocketAdapter(Block(ok), static_cast<U32>(ok.size()), &info));
  EXPECT_EQ(info.pRawMsg[1], 8);
  (void)GMSG_bFree(&info);
  std::vector<U8> bad = ok;
  bad[1] = 0;
  EXPECT_FALSE(GMSG_bReceiveSocketAdapter(Block(bad), static_cast<U32>(bad.size()), &info));
  std::vector<U8> lying = Header(0x0D0005, 0, 500);
  EXPECT_FALSE(GMSG_bReceiveSocketAdapter(Block(lying), static_cast<U32>(lying.size()), &info));
  EXPECT_FALSE(GMSG_bReceiveSocketAdapter(Block({1, 2, 3}), 3, &info));
}

namespace {
int s_nHandled = 0;
NAV_REQUEST s_last{};
BOOLEAN bNavHandler(MBOX, GMSG_INFO* pInfo, void* pv1, void*) {
  ++s_nHandled;
  s_last = *static_cast<NAV_REQUEST*>(pInfo->pStructMsg);
  return pv1 != nullptr ? TRUE : FALSE;
}
int s_nMarker = 1;
const GMSG_MAP_INFO s_Table[] = {
    {GMSG_ID_NAV_REQUEST_DATA, bNavHandler, &DT_NAV_REQUEST_DATA, &s_nMarker, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

TEST(Gmsg, DispatchDecodesAndRefusesBadBodies) {
  s_nHandled = 0;
  GMSG_MAILBOX mb{};
  mb.RtxcMailbox = 16;
  mb.pMsgMapInfoArray = s_Table;
  auto Received = [](const std::vector<U8>& v, GMSG_INFO* p) {
    U8* pu8 = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(v.size())));
    memcpy(pu8, v.data(), v.size());
    return GMSG_bReceiveSocketAdapter(pu8, static_cast<U32>(v.size()), p);
  };
  std::vector<U8> good = Header(GMSG_ID_NAV_REQUEST_DATA, 0, 12);
  for (U8 x : {1, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0}) good.push_back(x);
  GMSG_INFO info;
  ASSERT_TRUE(Received(good, &info));
  EXPECT_TRUE(GMSG_bHandleMsg(&mb, &info));
  EXPECT_EQ(s_nHandled, 1);
  EXPECT_EQ(s_last.a, 5u);
  EXPECT_EQ(s_last.b, 6u);
  (void)GMSG_bFree(&info);

  // A body one byte short is not dispatched, and is counted.
  GMSG_STATS before, after;
  GMSG_vGetStats(&before);
  std::vector<U8> shortBody = Header(GMSG_ID_NAV_REQUEST_DATA, 0, 11);
  for (U8 x : {1, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0}) shortBody.push_back(x);
  ASSERT_TRUE(Received(shortBody, &info));
  EXPECT_TRUE(GMSG_bHandleMsg(&mb, &info));
  EXPECT_EQ(s_nHandled, 1);
  EXPECT_EQ(info.pStructMsg, nullptr);
  (void)GMSG_bFree(&info);
  GMSG_vGetStats(&after);
  EXPECT_EQ(after.u32BadBody, before.u32BadBody + 1);

  // An identifier missing from the table goes to the default handler.
  ASSERT_TRUE(Received(Header(0x0D0005, 0, 0), &info));
  EXPECT_TRUE(GMSG_bHandleMsg(&mb, &info));
  EXPECT_EQ(s_nHandled, 1);
  (void)GMSG_bFree(&info);
  EXPECT_STREQ(GMSG_pcServiceClass(0x0D), "Nav");
  EXPECT_STREQ(GMSG_pcServiceClass(40), "Unknown");
}

TEST(Gmsg, RequestsExpireOnceAndSerialsAreUnique) {
  GMSG_MAILBOX mb{};
  mb.MsgRequestInfo.RequestMutex = 86;
  GMSG_ADDRESS dst;
  GMSG_vMakeSocketAddress(&dst, Ip("127.0.0.1"), 1);
  NAV_REQUEST body{1, 2};
  GMSG_INFO info;
  ASSERT_TRUE(GMSG_bCompose(&info, nullptr, &dst, GMSG_ID_NAV_REQUEST_DATA, &DT_NAV_REQUEST_DATA, &body, 3, 0,
                            GMSG_FLAG_REQUEST, FALSE, 0));
  ASSERT_TRUE(GMSG_bHandleRequests(&mb.MsgRequestInfo, &info));
  EXPECT_FALSE(GMSG_bHandleRequests(&mb.MsgRequestInfo, &info));  // same serial again
  ASSERT_NE(mb.MsgRequestInfo.pHead, nullptr);
  const NAV_REQUEST* pCopy = static_cast<NAV_REQUEST*>(mb.MsgRequestInfo.pHead->MsgRequest.pData);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->b, 2u);
  for (int i = 0; i < GMSG_REQUEST_TICKS - 1; ++i) {
    (void)GMSG_bMessageTimeout(&mb);
    EXPECT_EQ(GMSG_pFindExpiredRequest(&mb.MsgRequestInfo), nullptr);
  }
  (void)GMSG_bMessageTimeout(&mb);
  GMSG_REQUEST_NODE* pExpired = GMSG_pFindExpiredRequest(&mb.MsgRequestInfo);
  ASSERT_NE(pExpired, nullptr);
  EXPECT_EQ(pExpired->MsgRequest.u64Token, 3u);
  for (int i = 0; i < 5; ++i) {
    (void)GMSG_bMessageTimeout(&mb);
    EXPECT_EQ(GMSG_pFindExpiredRequest(&mb.MsgRequestInfo), nullptr);
  }
  EXPECT_TRUE(GMSG_bDeleteRequestByToken(&mb.MsgRequestInfo, info.Header.__u64ReplyToken));
  EXPECT_EQ(mb.MsgRequestInfo.pHead, nullptr);
  (void)GMSG_bFree(&info);
}
