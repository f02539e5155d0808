// Serial ports against pseudo-terminals standing in the device nodes' place:
// reception into the ring with the owner woken, sending, speeds, raw mode,
// direction modes, a full ring, the read-only port and closing.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "platform/dd_uart.h"
#include "platform/h_uart.h"
#include "runtime/l_sema.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

// A pseudo-terminal whose slave end is linked at the port's device path under
// a fresh host root.
class UartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = TEST_sTempDir();
    ASSERT_EQ(mkdir((root + "/dev").c_str(), 0755), 0);
    setenv("TOLVEX_HOST_ROOT", root.c_str(), 1);
  }
  void TearDown() override {
    for (U8 p = 0; p < 4; ++p) DD_UART_vKill(p);
    for (int fd : fds) close(fd);
    unsetenv("TOLVEX_HOST_ROOT");
  }
  // Links a new pseudo-terminal at the board path; the master end.
  int Line(const char* pcBoardPath) {
    int nMaster = -1, nSlave = -1;
    char acName[64];
    EXPECT_EQ(openpty(&nMaster, &nSlave, acName, nullptr, nullptr), 0);
    EXPECT_EQ(symlink(acName, (root + pcBoardPath).c_str()), 0);
    fds.push_back(nMaster);
    fds.push_back(nSlave);  // kept open so that the line stays up while the port is closed
    slave = nSlave;
    return nMaster;
  }
  // Bytes that come out of the master within the time.
  static std::string ReadFor(int nFd, int nMs, size_t nWant) {
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (s.size() < nWant && std::chrono::steady_clock::now() < tEnd) {
      pollfd p{nFd, POLLIN, 0};
      if (poll(&p, 1, 20) == 1) {
        char ac[512];
        const ssize_t n = read(nFd, ac, sizeof ac);
        if (n > 0) s.append(ac, static_cast<size_t>(n));
      }
    }
    return s;
  }
  // Waits, at most nMs, until the condition holds.
  template <typename F>
  static bool WaitFor(F f, int nMs = 3000) {
    return test_wait::bUntil(f, nMs);
  }
  termios Settings() {
    termios t{};
    EXPECT_EQ(tcgetattr(slave, &t), 0);
    return t;
  }
  std::string root;
  std::vector<int> fds;
  int slave = -1;
};

TEST_F(UartTest, ReceivedBytesReachTheRingAndWakeTheOwner) {
  const int nMaster = Line("/dev/ttyS0");
  EXPECT_EQ(H_UART_u32Setup(0, 38400, FALSE), 260u);
  const std::string sSent = "$GPGLL,4916.45,N,12311.12,W,225444,A*1D\r\n";
  std::promise<std::string> got;
  // The owner sleeps on the port's receive semaphore and drains the ring at
  // every wake-up, as the UART task does.
  TEST_vRunAsTask(UARTTASK, [&] {
    std::string s;
    while (s.size() < sSent.size()) {
      if (L_SEMA_WaitTicks(SEMA_RECEIVE_RDY_UART0, 5000) != 0) break;
      while (DD_UART_bRxCharAvail(0)) s.push_back(static_cast<char>(H_UART_u16FetchRx(0)));
    }
    got.set_value(s);
  });
  EXPECT_EQ(write(nMaster, sSent.data(), sSent.size()), static_cast<ssize_t>(sSent.size()));
  auto f = got.get_future();
  test_wait::vAwaitEnd(f, 20000, "the owner's reads");
  EXPECT_EQ(f.get(), sSent);
}

TEST_F(UartTest, BytesSentComeOutAtTheOtherEndOnlyWhileTransmitIsOn) {
  const int nMaster = Line("/dev/ttySC0");
  (void)H_UART_u32Setup(2, 4800, FALSE);
  H_UART_vPutChar(2, 'x');  // set-up leaves transmit off
  H_UART_vSetMode(2, UART_FULL_DUPLEX);
  for (char c : std::string("hello\x00\xff", 7)) H_UART_vPutChar(2, static_cast<BYTE>(c));
  EXPECT_EQ(ReadFor(nMaster, 2000, 7), std::string("hello\x00\xff", 7));
  EXPECT_TRUE(WaitFor([] { return DD_UART_bTxComplete(2) != FALSE; }));
}

TEST_F(UartTest, SetUpPutsThePortInRawModeAtTheSpeedGiven) {
  (void)Line("/dev/ttyS0");
  termios t = Settings();
  t.c_lflag |= ICANON | ECHO;
  t.c_iflag |= ICRNL;
  t.c_oflag |= OPOST;
  t.c_cflag |= PARENB | CSTOPB;
  cfsetospeed(&t, B9600);
  cfsetispeed(&t, B9600);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &t), 0);

  EXPECT_EQ(H_UART_u32Setup(0, 0, FALSE), 0u) << "no speed: the port keeps its own";
  t = Settings();
  EXPECT_EQ(t.c_lflag, 0u);
  EXPECT_EQ(t.c_iflag, 0u);
  EXPECT_EQ(t.c_oflag, 0u);
  EXPECT_EQ(t.c_cflag & (CSIZE | CREAD | CLOCAL | PARENB | CSTOPB | CRTSCTS),
            static_cast<tcflag_t>(CS8 | CREAD | CLOCAL));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));

  struct CASE {
    U32 u32Baud;
    speed_t want;
    U32 u32CharMicros;
  };
  const CASE cases[] = {{300, B300, 33333},     {1200, B1200, 8333},   {2400, B2400, 4166},
                        {4800, B4800, 2083},    {9600, B9600, 1041},   {19200, B19200, 520},
                        {38400, B38400, 260},   {57600, B57600, 173},  {115200, B115200, 86},
                        {14400, B115200, 694}};  // not in the table: the speed stays
  for (const CASE& c : cases) {
    EXPECT_EQ(H_UART_u32SetBaudRate(0, c.u32Baud), c.u32CharMicros) << c.u32Baud;
    t = Settings();
    EXPECT_EQ(cfgetospeed(&t), c.want) << c.u32Baud;
    EXPECT_EQ(cfgetispeed(&t), c.want) << c.u32Baud;
  }
  EXPECT_EQ(H_UART_u32SetBaudRate(0, 0), 0u);
}

TEST_F(UartTest, DirectionModesSwitchTransmitAndReceive) {
  const int nMaster = Line("/dev/ttyS0");
  (void)H_UART_u32Setup(0, 38400, FALSE);
  struct CASE {
    UART_MODE eMode;
    bool bTx;
    bool bRx;
  };
  for (const CASE& c : {CASE{UART_HALF_DUPLEX_TRANSMIT, true, false}, CASE{UART_HALF_DUPLEX_RECEIVE, false, true},
                        CASE{UART_OFF, false, false}, CASE{UART_FULL_DUPLEX, true, true}}) {
    H_UART_vSetMode(0, c.eMode);
    // A pseudo-terminal keeps its receiver on whatever it is asked: only the
    // switching on can be seen here.
    if (c.bRx) {
      EXPECT_NE(Settings().c_cflag & CREAD, 0u) << c.eMode;
    }
    DD_UART_vSendByte(0, 'k');
    EXPECT_EQ(ReadFor(nMaster, c.bTx ? 2000 : 100, 1), c.bTx ? "k" : "") << c.eMode;
  }
  H_UART_vSetMode(0, static_cast<UART_MODE>(7));  // unknown: nothing changes
  EXPECT_NE(Settings().c_cflag & CREAD, 0u);
}

TEST_F(UartTest, FullRingHoldsBytesBackWithoutLosingAny) {
  const int nMaster = Line("/dev/ttyS0");
  (void)H_UART_u32Setup(0, 115200, FALSE);
  std::string sSent;
  for (int i = 0; i < 400; ++i) sSent.push_back(static_cast<char>(i * 7));
  ASSERT_EQ(write(nMaster, sSent.data(), sSent.size()), 400);
  ASSERT_TRUE(WaitFor([] { return DD_UART_u32RxCount(0) == 255; })) << "the ring holds 255 bytes";
  std::string sGot;
  ASSERT_TRUE(WaitFor([&] {
    while (DD_UART_bRxCharAvail(0)) sGot.push_back(static_cast<char>(DD_UART_u8Getch(0)));
    return sGot.size() >= sSent.size();
  }));
  EXPECT_EQ(sGot, sSent);
}

TEST_F(UartTest, ClosingAPortWithAFullRingKeepsTheRing) {
  const int nMaster = Line("/dev/ttyS0");
  (void)H_UART_u32Setup(0, 115200, FALSE);
  std::string sSent;
  for (int i = 0; i < 300; ++i) sSent.push_back(static_cast<char>(i * 3 + 1));
  ASSERT_EQ(write(nMaster, sSent.data(), sSent.size()), 300);
  ASSERT_TRUE(WaitFor([] { return DD_UART_u32RxCount(0) == 255; }));
  H_UART_vShutdown(0);
  EXPECT_EQ(DD_UART_u32RxCount(0), 255u) << "a full ring must not turn empty when the port closes";
  (void)H_UART_u32Setup(0, 115200, FALSE);
  std::string sGot;
  while (sGot.size() < 255 && DD_UART_bRxCharAvail(0)) sGot.push_back(static_cast<char>(DD_UART_u8Getch(0)));
  EXPECT_EQ(sGot, sSent.substr(0, 255));
}

TEST_F(UartTest, EmptyRingAndBadPortGiveAllOnes) {
  (void)Line("/dev/ttyS0");
  (void)H_UART_u32Setup(0, 38400, FALSE);
  EXPECT_FALSE(DD_UART_bRxCharAvail(0));
  EXPECT_EQ(DD_UART_u8Getch(0), 0xFF);
  EXPECT_EQ(DD_UART_u8Getch(4), 0xFF);
  EXPECT_FALSE(DD_UART_bRxCharAvail(4));
  EXPECT_EQ(DD_UART_u32FetchTxCount(4), 0u);
  DD_UART_vInit(4);  // ignored
  DD_UART_vKill(4);
  EXPECT_EQ(DD_UART_u8GetRxStatus(0), 0);
  EXPECT_EQ(DD_UART_u32ReadReceiveError(0), 0u);
  EXPECT_TRUE(DD_UART_bTxBufferEmpty(0));
  EXPECT_TRUE(DD_UART_bIsRxIntEnabled(0));
}

TEST_F(UartTest, AccessoryPortIsReadOnly) {
  const int nMaster = Line("/dev/ttyS1");
  (void)H_UART_u32Setup(1, 115200, TRUE);
  H_UART_vSetMode(1, UART_FULL_DUPLEX);
  DD_UART_vSendByte(1, 'z');
  EXPECT_EQ(ReadFor(nMaster, 200, 1), "");
  ASSERT_EQ(write(nMaster, "r", 1), 1);
  EXPECT_TRUE(WaitFor([] { return DD_UART_bRxCharAvail(1) != FALSE; }));
  EXPECT_EQ(DD_UART_u8Getch(1), 'r');
}

TEST_F(UartTest, ClosedPortCanBeSetUpAgainAndItsOldReaderEnds) {
  const int nMaster = Line("/dev/ttyS0");
  (void)H_UART_u32Setup(0, 38400, FALSE);
  EXPECT_GT(DD_UART_nHandle(0), 0);
  H_UART_vShutdown(0);
  EXPECT_EQ(DD_UART_nHandle(0), 0);
  EXPECT_FALSE(DD_UART_bRxCharAvail(0));
  (void)H_UART_u32Setup(0, 38400, FALSE);
  ASSERT_TRUE(DD_UART_bReaderRunning(0));
  ASSERT_EQ(write(nMaster, "abc", 3), 3);
  std::string s;
  ASSERT_TRUE(WaitFor([&] {
    while (DD_UART_bRxCharAvail(0)) s.push_back(static_cast<char>(DD_UART_u8Getch(0)));
    return s.size() >= 3;
  }));
  EXPECT_EQ(s, "abc") << "each byte once: only the new reader reads";
  // The line going away ends the reader.
  for (int& fd : fds) close(fd), fd = -1;
  fds.clear();
  EXPECT_TRUE(WaitFor([] { return DD_UART_bReaderRunning(0) == FALSE; }));
}

TEST_F(UartTest, MissingDeviceLeavesThePortClosed) {
  (void)H_UART_u32Setup(3, 4800, FALSE);
  EXPECT_LE(DD_UART_nHandle(3), 0);
  H_UART_vSetMode(3, UART_FULL_DUPLEX);
  DD_UART_vSendByte(3, 'q');
  EXPECT_FALSE(DD_UART_bRxCharAvail(3));
  EXPECT_TRUE(DD_UART_bTxComplete(3));
  // Set-up tries the open again.
  (void)Line("/dev/ttySC1");
  (void)H_UART_u32Setup(3, 4800, FALSE);
  EXPECT_GT(DD_UART_nHandle(3), 0);
}

// Other tasks ask whether a port's reader runs while it ends by itself (the
// line went away) and while the port is set up again.
TEST_F(UartTest, ReaderStateIsReadWhileTheReaderComesAndGoes) {
  std::atomic<bool> bStop{false};
  std::atomic<int> nReads{0};
  std::thread watcher([&] {
    while (!bStop.load() || nReads.load() < 100) {
      (void)DD_UART_bReaderRunning(0);
      ++nReads;
    }
  });
  for (int i = 0; i < 5; ++i) {
    (void)unlink((root + "/dev/ttyS0").c_str());
    (void)Line("/dev/ttyS0");
    (void)H_UART_u32Setup(0, 9600, FALSE);
    ASSERT_TRUE(DD_UART_bReaderRunning(0));
    for (int& fd : fds) close(fd), fd = -1;  // the line goes away: the reader ends itself
    fds.clear();
    EXPECT_TRUE(WaitFor([] { return DD_UART_bReaderRunning(0) == FALSE; }));
    H_UART_vShutdown(0);
  }
  bStop = true;
  watcher.join();
}

}  // namespace
