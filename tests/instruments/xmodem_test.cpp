// XMODEM-CRC sender and receiver against a scripted peer on channel 0's
// queues: the peer reads what the unit queues for sending and puts its own
// bytes into the receive queue, as the channel task would. The block CRC is
// checked with a bitwise CRC written here; the cases run as one table per
// direction. The lrzsz programs play the peer over a real line in the PC
// link's tests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_tasks.h"
#include "instruments/u_xmodem.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "serial_fixture.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<U8>;

// CRC-16/XMODEM bit by bit: polynomial 0x1021, register from 0, no reflection.
U16 u16Crc(const U8* p, size_t n) {
  U16 c = 0;
  for (size_t i = 0; i < n; ++i) {
    c = static_cast<U16>(c ^ (p[i] << 8));
    for (int k = 0; k < 8; ++k) c = static_cast<U16>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
  }
  return c;
}

Bytes Pattern(size_t n, U8 u8Seed) {
  Bytes v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<U8>(u8Seed + i * 7 + i / 251);
  return v;
}

// The PC end of channel 0, on the queues.
class Peer {
 public:
  // Set once the unit's operation has returned: a read then waits no longer
  // than what is already queued.
  static inline std::atomic<bool> s_bUnitDone{false};
  // One byte the unit sent, or -1 when none came in time.
  static int Read(int nMs = 3000) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;) {
      U8 b = 0;
      if (L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART0, &b, 20) == lsSUCCESS) return b;
      if (s_bUnitDone || std::chrono::steady_clock::now() > tEnd) return -1;
    }
  }
  static void Write(const Bytes& v) {
    for (U8 b : v) {
      const U16 u16 = b;
      ASSERT_EQ(L_QUEUE_PutWaitTicks(Q_RECEIVE_UART0, &u16, 3000), lsSUCCESS);
    }
  }
  static void Write(U8 b) { Write(Bytes{b}); }
  // A whole block as a sender puts it on the line.
  static Bytes Block(U8 u8Header, U8 u8Number, const Bytes& data, bool bBadCrc = false) {
    Bytes v{u8Header, u8Number, static_cast<U8>(~u8Number)};
    v.insert(v.end(), data.begin(), data.end());
    const U16 c = static_cast<U16>(u16Crc(data.data(), data.size()) ^ (bBadCrc ? 1 : 0));
    v.push_back(static_cast<U8>(c >> 8));
    v.push_back(static_cast<U8>(c));
    return v;
  }
};

// ---- the unit sends ----

// What the receiving peer saw.
struct RECEIVED {
  std::vector<U8> au8Numbers;  // block numbers in the order they came, retries included
  Bytes data;                  // the data of the acknowledged blocks, in order
  int nBadCrc = 0;
  int nCan = 0;
  int nEot = 0;
};

// How the receiving peer answers.
struct RECEIVER_SCRIPT {
  int nNaksPerBlock = 0;   // NAKs instead of the ACK (each is one of the sender's tries)
  int nCancelAtBlock = 0;  // CAN CAN instead of the ACK of this block (counted from 1)
  bool bNakFirstEot = false;
  bool bSendC = true;
};

RECEIVED Receive(const RECEIVER_SCRIPT& s) {
  RECEIVED r;
  if (s.bSendC) Peer::Write(XMODEM_BYTE_CRC);
  int nBlocks = 0;
  for (;;) {
    const int h = Peer::Read();
    if (h < 0) return r;
    if (h == XMODEM_BYTE_CAN) {
      ++r.nCan;
      continue;
    }
    if (h == XMODEM_BYTE_EOT) {
      ++r.nEot;
      Peer::Write(s.bNakFirstEot && r.nEot == 1 ? XMODEM_BYTE_NAK : XMODEM_BYTE_ACK);
      if (!(s.bNakFirstEot && r.nEot == 1)) return r;
      continue;
    }
    EXPECT_EQ(h, XMODEM_BYTE_STX) << "the unit sends 1024-byte blocks only";
    const int n = Peer::Read(), c = Peer::Read();
    EXPECT_EQ(static_cast<U8>(c), static_cast<U8>(~n));
    Bytes block(XMODEM_LONG_BLOCK);
    for (U8& b : block) b = static_cast<U8>(Peer::Read());
    const int hi = Peer::Read(), lo = Peer::Read();
    if (lo < 0) return r;
    r.au8Numbers.push_back(static_cast<U8>(n));
    if (((hi << 8) | lo) != u16Crc(block.data(), block.size())) ++r.nBadCrc;
    ++nBlocks;
    if (s.nCancelAtBlock == nBlocks) {
      Peer::Write(Bytes{XMODEM_BYTE_CAN, XMODEM_BYTE_CAN});
      continue;
    }
    if (s.nNaksPerBlock > 0) {
      Peer::Write(Bytes(static_cast<size_t>(s.nNaksPerBlock), XMODEM_BYTE_NAK));
      continue;
    }
    r.data.insert(r.data.end(), block.begin(), block.end());
    Peer::Write(XMODEM_BYTE_ACK);
  }
}

// A source that hands out a fixed stream in chunks of at most 1024 bytes.
struct SOURCE {
  Bytes stream;
  size_t nAt = 0;
  size_t nChunk = XMODEM_LONG_BLOCK;
  int nCalls = 0;
};
U32 u32Source(char* pc, const void* pv) {
  auto* p = static_cast<SOURCE*>(const_cast<void*>(pv));
  ++p->nCalls;
  const size_t n = std::min(p->nChunk, p->stream.size() - p->nAt);
  std::copy_n(p->stream.begin() + static_cast<std::ptrdiff_t>(p->nAt), n, pc);
  p->nAt += n;
  return static_cast<U32>(n);
}

class XmodemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    (void)L_QUEUE_Purge(Q_TRANSMIT_UART0);
    (void)L_QUEUE_Purge(Q_RECEIVE_UART0);
  }
  // Runs the unit's side as the PC link task while the peer runs here.
  template <typename UNIT, typename PEER>
  static auto Run(UNIT fnUnit, PEER fnPeer) {
    std::promise<BOOLEAN> result;
    Peer::s_bUnitDone = false;
    TEST_vRunAsTask(PCCTASK, [&] {
      const BOOLEAN b = fnUnit();
      Peer::s_bUnitDone = true;
      result.set_value(b);
    });
    auto peer = fnPeer();
    auto f = result.get_future();
    EXPECT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(serial_fixture::WaitFor([] { return !L_TASK_bIsRunning(PCCTASK); }));
    return std::make_pair(f.get(), peer);
  }
};

TEST(XmodemCrc, MatchesTheBitwiseCrcAndTheKnownCheckValue) {
  const std::string s = "123456789";
  EXPECT_EQ(U_XMODEM_u16Crc(reinterpret_cast<const U8*>(s.data()), 9), 0x31C3);
  const Bytes v = Pattern(1024, 3);
  EXPECT_EQ(U_XMODEM_u16Crc(v.data(), 1024), u16Crc(v.data(), 1024));
}

struct SEND_CASE {
  const char* pcName;
  size_t nBytes;       // the stream the source hands out
  size_t nChunk;       // the source's chunks
  RECEIVER_SCRIPT script;
  U32 u32PerMille;     // time limits scaled, where the case waits them out
  BOOLEAN bResult;
  size_t nBlocksSeen;  // blocks on the line, retries included
  int nCan;            // CAN bytes the unit sent
};

void PrintTo(const SEND_CASE& c, std::ostream* os) { *os << c.pcName; }

class XmodemSend : public XmodemTest, public ::testing::WithParamInterface<SEND_CASE> {};

TEST_P(XmodemSend, Case) {
  const SEND_CASE& c = GetParam();
  U_XMODEM_vTestScaleTimes(c.u32PerMille);
  SOURCE source{Pattern(c.nBytes, 11), 0, c.nChunk, 0};
  static char s_acBuffer[XMODEM_LONG_BLOCK];
  auto [bResult, r] = Run([&] { return U_XMODEM_bTransmit(0, s_acBuffer, sizeof s_acBuffer, u32Source, &source); },
                          [&] { return Receive(c.script); });
  EXPECT_EQ(bResult, c.bResult);
  EXPECT_EQ(r.au8Numbers.size(), c.nBlocksSeen);
  EXPECT_EQ(r.nCan, c.nCan);
  EXPECT_EQ(r.nBadCrc, 0);
  if (c.bResult) {
    // Every byte arrived in order, each chunk of the source padded with 0x1A
    // to a whole block.
    Bytes expected;
    for (size_t n = 0; n < source.stream.size(); n += c.nChunk) {
      const auto it = source.stream.begin() + static_cast<std::ptrdiff_t>(n);
      expected.insert(expected.end(), it, it + static_cast<std::ptrdiff_t>(std::min(c.nChunk, source.stream.size() - n)));
      expected.resize((expected.size() + XMODEM_LONG_BLOCK - 1) / XMODEM_LONG_BLOCK * XMODEM_LONG_BLOCK,
                      XMODEM_BYTE_PAD);
    }
    EXPECT_EQ(r.data, expected);
    for (size_t i = 0; i < r.au8Numbers.size(); ++i) EXPECT_EQ(r.au8Numbers[i], static_cast<U8>(i + 1)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, XmodemSend,
    ::testing::Values(
        // A source with nothing goes straight to EOT after the "C".
        SEND_CASE{"Empty", 0, 1024, {}, 1000, TRUE, 0, 0},
        // 100 bytes: one block of 100 data bytes and 924 bytes 0x1A.
        SEND_CASE{"HundredBytes", 100, 1024, {}, 1000, TRUE, 1, 0},
        // 300 blocks: after 255 the number is 0.
        SEND_CASE{"NumbersPast255", 300 * 1024, 1024, {}, 1000, TRUE, 300, 0},
        SEND_CASE{"ShortChunksPadded", 2500, 500, {}, 1000, TRUE, 5, 0},
        // The first EOT refused with NAK: a second EOT, acknowledged.
        SEND_CASE{"EotNakedOnce", 2048, 1024, {0, 0, true, true}, 1000, TRUE, 2, 0},
        // Each block answered with NAK only: ten tries, then a failure; the
        // sender sends no CAN.
        SEND_CASE{"TenNakedTries", 4096, 1024, {10, 0, false, true}, 1000, FALSE, 10, 0},
        // Two CAN bytes from the receiver end the transfer.
        SEND_CASE{"TwoCans", 4096, 1024, {0, 2, false, true}, 1000, FALSE, 2, 0},
        // No "C": the wait of 120 s runs out.
        SEND_CASE{"NoReceiver", 1024, 1024, {0, 0, false, false}, 1, FALSE, 0, 0}),
    [](const auto& info) { return std::string(info.param.pcName); });

// Without a source the buffer itself goes out in 1024-byte slices.
TEST_F(XmodemTest, SendsTheBufferWithoutASource) {
  Bytes data = Pattern(1500, 5);
  auto [bResult, r] = Run(
      [&] {
        return U_XMODEM_bTransmit(0, reinterpret_cast<char*>(data.data()), static_cast<S32>(data.size()), nullptr,
                                  nullptr);
      },
      [] { return Receive({}); });
  EXPECT_TRUE(bResult);
  ASSERT_EQ(r.data.size(), 2048u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), r.data.begin()));
  EXPECT_EQ(r.data[1500], XMODEM_BYTE_PAD);
}

// ---- the unit receives ----

// What the receiving unit handed on.
struct SINK {
  Bytes data;
  std::vector<U32> au32Counts;  // every call, the final 0 included
};
void vSink(U32 u32Count, const char* pc, const void* pv) {
  auto* p = static_cast<SINK*>(const_cast<void*>(pv));
  p->au32Counts.push_back(u32Count);
  if (pc != nullptr) p->data.insert(p->data.end(), pc, pc + u32Count);
}

// The sending peer's side: waits for the unit's "C", then runs the steps; the
// bytes the unit answered are returned.
using SENDER_SCRIPT = std::function<void(Bytes* pAnswers)>;

Bytes WaitForC() {
  const int b = Peer::Read();
  return Bytes{static_cast<U8>(b)};
}
// Sends the bytes and collects the unit's one-byte answer.
void Step(Bytes* pAnswers, const Bytes& v, int nWaitMs = 3000) {
  Peer::Write(v);
  const int b = Peer::Read(nWaitMs);
  pAnswers->push_back(b < 0 ? 0 : static_cast<U8>(b));
}

struct RECEIVE_CASE {
  const char* pcName;
  S32 s32Buffer;
  bool bSink;
  SENDER_SCRIPT script;  // sets short time limits itself where it waits them out
  BOOLEAN bResult;
  Bytes answers;  // the unit's answers to the steps, in order
  Bytes data;     // what it stored or handed on
  S32 s32Size;    // *ps32SizeOfBufferBytes afterwards
};

const Bytes A = Pattern(1024, 1), B = Pattern(1024, 2), S1 = Pattern(128, 3), S2 = Pattern(128, 4);
constexpr U8 ACK = XMODEM_BYTE_ACK, NAK = XMODEM_BYTE_NAK, CAN = XMODEM_BYTE_CAN, EOT = XMODEM_BYTE_EOT;
constexpr U8 STX = XMODEM_BYTE_STX, SOH = XMODEM_BYTE_SOH;

Bytes Join(std::initializer_list<Bytes> l) {
  Bytes v;
  for (const Bytes& b : l) v.insert(v.end(), b.begin(), b.end());
  return v;
}

void PrintTo(const RECEIVE_CASE& c, std::ostream* os) { *os << c.pcName; }

class XmodemReceive : public XmodemTest, public ::testing::WithParamInterface<RECEIVE_CASE> {};

TEST_P(XmodemReceive, Case) {
  const RECEIVE_CASE& c = GetParam();
  std::vector<char> buffer(static_cast<size_t>(std::max<S32>(c.s32Buffer, 1)));
  S32 s32Size = c.s32Buffer;
  SINK sink;
  auto [bResult, answers] = Run(
      [&] { return U_XMODEM_bReceive(0, buffer.data(), &s32Size, c.bSink ? vSink : nullptr, &sink); },
      [&] {
        Bytes v;
        EXPECT_EQ(WaitForC(), Bytes{XMODEM_BYTE_CRC});
        c.script(&v);
        return v;
      });
  EXPECT_EQ(bResult, c.bResult);
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(s32Size, c.s32Size);
  if (c.bSink) {
    EXPECT_EQ(sink.data, c.data);
    ASSERT_FALSE(sink.au32Counts.empty());
    EXPECT_EQ(sink.au32Counts.back(), 0u) << "the sink hears the end";
  } else {
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + s32Size), c.data);
  }
}

const Bytes CANS8(8, CAN);

INSTANTIATE_TEST_SUITE_P(
    Table, XmodemReceive,
    ::testing::Values(
        RECEIVE_CASE{"TwoLongBlocks", 1024, true,
                     [](Bytes* p) {
                       Step(p, Peer::Block(STX, 1, A));
                       Step(p, Peer::Block(STX, 2, B));
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, {ACK, ACK, NAK, ACK}, Join({A, B}), 1024},
        // A sender that opens with SOH is received in 128-byte blocks.
        RECEIVE_CASE{"ShortBlocks", 1024, true,
                     [](Bytes* p) {
                       Step(p, Peer::Block(SOH, 1, S1));
                       Step(p, Peer::Block(SOH, 2, S2));
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, {ACK, ACK, NAK, ACK}, Join({S1, S2}), 128},
        // 1,000 bytes without a sink: a 128-byte block fits, a 1024-byte one
        // is aborted with eight CAN.
        RECEIVE_CASE{"ThousandByteBuffer", 1000, false,
                     [](Bytes* p) {
                       Step(p, Peer::Block(SOH, 1, S1));
                       Peer::Write(Peer::Block(STX, 2, A));
                       for (int i = 0; i < 8; ++i) p->push_back(static_cast<U8>(Peer::Read()));
                     },
                     FALSE, Join({{ACK}, CANS8}), S1, 128},
        // A block sent again after a lost ACK is acknowledged and dropped.
        RECEIVE_CASE{"RepeatedBlock", 4096, false,
                     [](Bytes* p) {
                       Step(p, Peer::Block(STX, 1, A));
                       Step(p, Peer::Block(STX, 1, A));
                       Step(p, Peer::Block(STX, 2, B));
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, {ACK, ACK, ACK, NAK, ACK}, Join({A, B}), 2048},
        // A bad CRC is refused and the block taken when it comes again.
        RECEIVE_CASE{"BadCrcResent", 4096, false,
                     [](Bytes* p) {
                       Step(p, Peer::Block(STX, 1, A, true));
                       Step(p, Peer::Block(STX, 1, A));
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, {NAK, ACK, NAK, ACK}, A, 1024},
        // A wrong complement or a number out of order is a bad block.
        RECEIVE_CASE{"BadNumbers", 4096, false,
                     [](Bytes* p) {
                       Bytes v = Peer::Block(STX, 1, A);
                       v[2] = 0;
                       Step(p, v);
                       Step(p, Peer::Block(STX, 3, A));
                       Step(p, Peer::Block(STX, 1, A));
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, {NAK, NAK, ACK, NAK, ACK}, A, 1024},
        // Eleven bad blocks in a row: the receiver gives up with eight CAN.
        RECEIVE_CASE{"ElevenErrors", 4096, false,
                     [](Bytes* p) {
                       for (int i = 0; i < 11; ++i) Step(p, Peer::Block(STX, 1, A, true));
                       for (int i = 0; i < 8; ++i) p->push_back(static_cast<U8>(Peer::Read()));
                     },
                     FALSE, Join({Bytes(11, NAK), CANS8}), {}, 0},
        // 256 blocks and more: the number after 255 is 0.
        RECEIVE_CASE{"NumbersPast255", 1024, true,
                     [](Bytes* p) {
                       for (int i = 1; i <= 258; ++i) Step(p, Peer::Block(SOH, static_cast<U8>(i), S1));
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, Join({Bytes(258, ACK), {NAK, ACK}}),
                     [] {
                       Bytes v;
                       for (int i = 0; i < 258; ++i) v.insert(v.end(), S1.begin(), S1.end());
                       return v;
                     }(),
                     128},
        // Two CAN bytes from the sender end the transfer as failed, at the
        // start and between blocks.
        RECEIVE_CASE{"TwoCansAtStart", 1024, true, [](Bytes*) { Peer::Write(Bytes{CAN, CAN}); }, FALSE, {}, {}, 0},
        RECEIVE_CASE{"TwoCansBetweenBlocks", 1024, true,
                     [](Bytes* p) {
                       Step(p, Peer::Block(STX, 1, A));
                       Peer::Write(Bytes{CAN, CAN});
                     },
                     FALSE, {ACK}, A, 1024},
        // A cancel after the first EOT is a failure too, not a success.
        RECEIVE_CASE{"CancelAfterEot", 1024, true,
                     [](Bytes* p) {
                       Step(p, Peer::Block(STX, 1, A));
                       Step(p, {EOT});
                       Peer::Write(Bytes{CAN, CAN});
                     },
                     FALSE, {ACK, NAK}, A, 1024},
        // An EOT the sender never confirms ends the transfer as failed.
        RECEIVE_CASE{"EotNotConfirmed", 1024, true,
                     [](Bytes* p) {
                       Step(p, Peer::Block(STX, 1, A));
                       U_XMODEM_vTestScaleTimes(10);
                       Step(p, {EOT});
                     },
                     FALSE, {ACK, NAK}, A, 1024},
        // An empty transfer: EOT at once, confirmed.
        RECEIVE_CASE{"Empty", 1024, true,
                     [](Bytes* p) {
                       Step(p, {EOT});
                       Step(p, {EOT});
                     },
                     TRUE, {NAK, ACK}, {}, 0},
        // A sender that stops in the middle of a block.
        RECEIVE_CASE{"SilentSender", 1024, true,
                     [](Bytes* p) {
                       Peer::Write(Bytes{STX, 1, 0xFE, 0, 0, 0});
                       U_XMODEM_vTestScaleTimes(10);
                       const int b = Peer::Read(5000);
                       p->push_back(static_cast<U8>(b));
                     },
                     FALSE, {NAK}, {}, 0}),
    [](const auto& info) { return std::string(info.param.pcName); });

// No sender at all: the start phase gives up after its 120 s.
TEST_F(XmodemTest, ReceiveGivesUpWithoutASender) {
  U_XMODEM_vTestScaleTimes(1);
  static char s_ac[1024];
  S32 s32Size = sizeof s_ac;
  auto [bResult, nCs] = Run([&] { return U_XMODEM_bReceive(0, s_ac, &s32Size, nullptr, nullptr); },
                            [] {
                              int n = 0;
                              while (Peer::Read(1000) == XMODEM_BYTE_CRC) ++n;
                              return n;
                            });
  EXPECT_FALSE(bResult);
  EXPECT_EQ(s32Size, 0);
  EXPECT_GE(nCs, 2) << "the request is repeated";
}

// One transfer at a time: a second caller waits for RES_XMODEM.
TEST_F(XmodemTest, TransfersHoldTheirMutex) {
  U_XMODEM_vTestScaleTimes(1);  // the lone transfer ends within 120 ms
  std::promise<void> holding, release;
  std::thread holder([&] {
    ASSERT_EQ(L_MUTEX_LockWait(RES_XMODEM), lsSUCCESS);
    holding.set_value();
    release.get_future().wait();
    (void)L_MUTEX_Unlock(RES_XMODEM);
  });
  holding.get_future().wait();
  std::promise<BOOLEAN> done;
  static char s_ac[1024];
  TEST_vRunAsTask(PCCTASK, [&] { done.set_value(U_XMODEM_bTransmit(0, s_ac, 10, nullptr, nullptr)); });
  auto f = done.get_future();
  EXPECT_EQ(f.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "ran beside the holder";
  release.set_value();
  holder.join();
  test_wait::vAwaitEnd(f, 10000, "the transfer");
  EXPECT_FALSE(f.get());
  EXPECT_TRUE(serial_fixture::WaitFor([] { return !L_TASK_bIsRunning(PCCTASK); }));
}

}  // namespace
