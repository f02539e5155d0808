// Channel task over pseudo-terminals: claims by match byte and outright, the
// refusals and releases as one table of scenarios, the discarding period
// after start, transmission through a full queue, and the request functions'
// refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial_fixture.h"

namespace {

using namespace serial_fixture;

constexpr TASK A = NMEATASK, B = PCCTASK, C = INLINETESTTASK;
constexpr SEMA SEMA_A = 200, SEMA_B = 201, SEMA_C = 202;

class ChannelTask : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshKernel();
    lines.Open();
  }
  void TearDown() override {
    StopChannelTask();
    lines.Close();
  }
  SerialLines lines;
};

// One step of a scenario.
enum OP_KIND { REGISTER, OUTRIGHT, FORCE, RELEASE, RELEASE_4800, BAUD, LINE, OWNER, RATE, READS, NOTIFIED };
struct OP {
  OP_KIND e;
  TASK t;             // who asks, or the owner expected
  U8 c;               // channel
  U32 u;              // match byte, rate; the flag expected of a request
  BOOLEAN bFlag;      // the request's expected result
  const char* pcText; // a line written, or the text the owner reads
};
OP Register(TASK t, U8 c, char b, BOOLEAN f) { return {REGISTER, t, c, static_cast<U8>(b), f, nullptr}; }
OP Outright(TASK t, U8 c, BOOLEAN f) { return {OUTRIGHT, t, c, 0, f, nullptr}; }
OP Force(TASK t, U8 c) { return {FORCE, t, c, 0, TRUE, nullptr}; }
OP Rel(TASK t, U8 c) { return {RELEASE, t, c, 0, TRUE, nullptr}; }
OP Rel4800(TASK t, U8 c) { return {RELEASE_4800, t, c, 0, TRUE, nullptr}; }
OP SetBaud(TASK t, U8 c, U32 u, BOOLEAN f) { return {BAUD, t, c, u, f, nullptr}; }
OP Line(U8 c, const char* pc) { return {LINE, 0, c, 0, TRUE, pc}; }
OP Owner(U8 c, TASK t) { return {OWNER, t, c, 0, TRUE, nullptr}; }
OP Rate(U8 c, U32 u) { return {RATE, 0, c, u, TRUE, nullptr}; }
OP Reads(U8 c, const char* pc) { return {READS, 0, c, 0, TRUE, pc}; }
OP Notified(TASK t) { return {NOTIFIED, t, 0, 0, TRUE, nullptr}; }

SEMA SemaOf(TASK t) { return t == A ? SEMA_A : (t == B ? SEMA_B : SEMA_C); }

struct SCENARIO {
  const char* pcName;
  std::vector<OP> ops;
};

const SCENARIO s_aScenarios[] = {
    {"a line without a line start before it is skipped; the next $ line claims, $ first",
     {Register(A, 0, '$', TRUE), Line(0, "$GPGGA,1,2*00\r\n$GPRMC,x*00\r\n"), Owner(0, A), Notified(A),
      Reads(0, "$GPRMC,x*00\r\n")}},
    {"a match byte inside a line claims nothing",
     {Register(A, 0, '$', TRUE), Register(B, 0, '#', TRUE), Line(0, "\r\nab$cd\r\n#ACK\r\n"), Owner(0, B),
      Notified(B), Reads(0, "#ACK\r\n")}},
    {"the newer of two registrations of one byte wins",
     {Register(A, 2, '!', TRUE), Register(B, 2, '!', TRUE), Line(2, "\n!AIVDM,1\n"), Owner(2, B), Notified(B),
      Reads(2, "!AIVDM,1\n")}},
    {"an owned channel without registrations refuses one; once one exists others are taken",
     {Outright(A, 3, TRUE), Register(B, 3, '$', FALSE), Force(C, 3), Owner(3, C), Register(B, 3, '$', FALSE),
      Rel(C, 3), Register(B, 3, '$', TRUE), Line(3, "\r$X\r"), Owner(3, B), Register(C, 3, '#', TRUE),
      Owner(3, B)}},
    {"an owner asking outright again is refused while registrations exist",
     {Outright(A, 2, TRUE), Outright(A, 2, TRUE), Outright(B, 2, FALSE), Rel(A, 2), Register(B, 2, '$', TRUE),
      Outright(A, 2, TRUE), Outright(A, 2, FALSE), Owner(2, A)}},
    {"taking by force always succeeds and skips the wait for a line start",
     {Outright(A, 0, TRUE), Force(B, 0), Owner(0, B), Line(0, "no line start before this\n"),
      Reads(0, "no line start before this\n")}},
    {"rate changes: unowned granted, owner's granted, another's refused",
     {SetBaud(A, 2, 9600, TRUE), Rate(2, 9600), Outright(B, 2, TRUE), SetBaud(A, 2, 4800, FALSE), Rate(2, 9600),
      SetBaud(B, 2, 38400, TRUE), Rate(2, 38400)}},
    {"releases: forced gives 4800, ordinary the start rate; a non-owner's release does nothing",
     {Outright(A, 0, TRUE), SetBaud(A, 0, 9600, TRUE), Rel(B, 0), Owner(0, A), Rate(0, 9600), Rel(A, 0),
      Owner(0, 0), Rate(0, 38400), Outright(A, 1, TRUE), Rel4800(A, 1), Rate(1, 4800), Outright(A, 1, TRUE),
      Rel(A, 1), Rate(1, 115200), Outright(B, 3, TRUE), Rel4800(B, 3), Rate(3, 4800)}},
    {"a release keeps the registrations: the next matching line claims again",
     {Register(A, 0, '$', TRUE), Line(0, "\n$ONE\n"), Owner(0, A), Reads(0, "$ONE\n"), Rel(A, 0), Owner(0, 0),
      Line(0, "partial\n$TWO\n"), Owner(0, A), Reads(0, "$TWO\n")}},
    {"channel numbers above 3 are refused",
     {Register(A, 4, '$', FALSE), Outright(A, 7, FALSE), SetBaud(A, 4, 4800, FALSE), Rel(A, 4)}},
};

class ChannelScenarios : public ChannelTask, public ::testing::WithParamInterface<SCENARIO> {};

TEST_P(ChannelScenarios, Run) {
  StartChannelTask();
  int nStep = 0;
  for (const OP& op : GetParam().ops) {
    SCOPED_TRACE("step " + std::to_string(nStep++));
    switch (op.e) {
      case REGISTER:
        EXPECT_EQ(Request(op.t, Capture(op.c, static_cast<BYTE>(op.u), SemaOf(op.t))), op.bFlag);
        break;
      case OUTRIGHT:
        EXPECT_EQ(Request(op.t, Capture(op.c, 0, UART_TAKE_OUTRIGHT)), op.bFlag);
        break;
      case FORCE:
        EXPECT_EQ(Request(op.t, Capture(op.c, 0, UART_TAKE_BY_FORCE)), TRUE);
        break;
      case RELEASE:
      case RELEASE_4800:
        (void)Request(op.t, Release(op.c, op.e == RELEASE_4800 ? TRUE : FALSE));
        break;
      case BAUD:
        EXPECT_EQ(Request(op.t, Baud(op.c, op.u)), op.bFlag);
        break;
      case LINE:
        lines.Write(op.c, op.pcText);
        break;
      case OWNER:
        EXPECT_TRUE(WaitFor([&] { return T_UART_s32Owner(op.c) == op.t; })) << "owner " << T_UART_s32Owner(op.c);
        break;
      case RATE:
        EXPECT_EQ(T_UART_u32BaudRate(op.c), op.u);
        break;
      case READS:
        EXPECT_EQ(ReadLine(T_UART_nGetQueue(op.c, FALSE)), op.pcText);
        break;
      case NOTIFIED:
        EXPECT_EQ(L_SEMA_WaitTicks(SemaOf(op.t), 5000), lsSUCCESS);
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Claims, ChannelScenarios, ::testing::ValuesIn(s_aScenarios),
                         [](const ::testing::TestParamInfo<SCENARIO>& i) { return "case" + std::to_string(i.index); });

// Bytes that arrive while the task is starting are dropped on every channel,
// even on one that is taken outright at once.
TEST_F(ChannelTask, BytesOfTheFirstPeriodAreLost) {
  lines.Write(0, "\r\n$EARLY\r\n");
  lines.Write(2, "\r\n!EARLY\r\n");
  T_UART_vSetInitialPeriod(400);
  ASSERT_EQ(L_TASK_Start(UARTTASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_UART_bRunning(); }));
  EXPECT_EQ(Request(A, Capture(0, 0, UART_TAKE_OUTRIGHT)), TRUE);
  EXPECT_EQ(Request(B, Capture(2, '!', SEMA_B)), TRUE);
  ASSERT_TRUE(WaitFor([] { return !T_UART_bInitialPeriod(); }));
  lines.Write(0, "$LATE\r\n");
  lines.Write(2, "!LATE\r\n");
  // Taken outright: no wait for a line start, and nothing of the early lines.
  EXPECT_EQ(ReadLine(T_UART_nGetQueue(0, FALSE)), "$LATE\r\n");
  // By match byte: the early line end does not count as a line start.
  EXPECT_TRUE(WaitFor([] { return T_UART_s32Owner(2) == 0; }));
  lines.Write(2, "!AGAIN\r\n");
  EXPECT_TRUE(WaitFor([] { return T_UART_s32Owner(2) == B; }));
  EXPECT_EQ(ReadLine(T_UART_nGetQueue(2, FALSE)), "!AGAIN\r\n");
}

// More bytes than the transmit queue holds: the writer returns once all are
// queued, and they leave the line in order.
TEST_F(ChannelTask, TransmitThroughAFullQueue) {
  StartChannelTask();
  std::string s;
  for (int i = 0; i < 1000; ++i) s.push_back(static_cast<char>('A' + i % 26));
  BOOLEAN bResult = FALSE;
  RunAs(A, [&] { bResult = U_UART_bTransmitData(2, s.data(), static_cast<int>(s.size())); });
  EXPECT_EQ(bResult, TRUE);
  EXPECT_EQ(lines.Read(2, s.size()), s);
  EXPECT_EQ(U_UART_bTransmitData(4, "x", 1), FALSE);
  EXPECT_EQ(U_UART_bTransmitData(2, "x", 0), TRUE);
}

// The request functions go through the published mailbox: before the task
// publishes it, and for channels above 3, they refuse; afterwards they act.
TEST_F(ChannelTask, RequestFunctions) {
  EXPECT_EQ(U_UART_bAllocateChannel(0), FALSE);
  EXPECT_EQ(U_UART_bChangeBaudRate(0, 9600), FALSE);
  StartChannelTask();
  EXPECT_EQ(U_UART_bAllocateChannel(4), FALSE);
  EXPECT_EQ(U_UART_bReleaseChannel(5, FALSE), FALSE);
  EXPECT_EQ(U_UART_bRegisterForChannel(4, '$', SEMA_A), FALSE);
  EXPECT_EQ(T_UART_nGetQueue(4, TRUE), -1);
  EXPECT_EQ(T_UART_nGetQueue(0, FALSE), Q_RECEIVE_UART0);
  EXPECT_EQ(T_UART_nGetQueue(3, TRUE), Q_TRANSMIT_UART3);
  RunAs(A, [] {
    EXPECT_EQ(U_UART_bAllocateChannel(3), TRUE);
    EXPECT_EQ(U_UART_bChangeBaudRate(3, 9600), TRUE);
  });
  EXPECT_TRUE(WaitFor([] { return T_UART_s32Owner(3) == A && T_UART_u32BaudRate(3) == 9600; }));
  EXPECT_TRUE(T_UART_bChannelIsOwned(3));
  RunAs(A, [] { EXPECT_EQ(U_UART_bReleaseChannel(3, TRUE), TRUE); });
  EXPECT_TRUE(WaitFor([] { return T_UART_s32Owner(3) == 0 && T_UART_u32BaudRate(3) == 4800; }));
}

// A receive queue that is not read fills up; further bytes are counted as
// lost and the channel goes on.
TEST_F(ChannelTask, AFullReceiveQueueDropsAndCounts) {
  StartChannelTask();
  EXPECT_EQ(Request(A, Capture(3, 0, UART_TAKE_OUTRIGHT)), TRUE);
  std::string s(200, 'x');  // the queue holds 128
  lines.Write(3, s);
  EXPECT_TRUE(WaitFor([] { return T_UART_u32DroppedBytes(3) == 72; }));
  EXPECT_EQ(L_QUEUE_Inquire(Q_RECEIVE_UART3), 128);
}

// After a shutdown the devices are closed and the owners gone; queued bytes
// are thrown away instead of sent.
TEST_F(ChannelTask, ShutdownClosesTheChannels) {
  StartChannelTask();
  EXPECT_EQ(Request(A, Capture(0, 0, UART_TAKE_OUTRIGHT)), TRUE);
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_SHUTDOWN;
  RunAs(B, [&] { EXPECT_EQ(L_MBOX_SendWaitTicks(M_COM1A, &m, 3, SEMA_REQUEST_ACK, 10000), lsSUCCESS); });
  EXPECT_EQ(T_UART_s32Owner(0), 0);
  EXPECT_LE(DD_UART_nHandle(0), 0);
  RunAs(A, [] { EXPECT_EQ(U_UART_bTransmitData(0, "lost", 4), TRUE); });
  EXPECT_TRUE(WaitFor([] { return L_QUEUE_Inquire(Q_TRANSMIT_UART0) == 0; }));
}

}  // namespace
