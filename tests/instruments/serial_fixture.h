// Shared pieces of the serial tests: pseudo-terminals linked at the four
// channels' device paths under a fresh host root, a bounded wait, requests to
// the channel task sent from a chosen task, and starting and stopping a task
// whose liveness mark tells when its thread has gone.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "platform/dd_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "test_wait.h"

namespace serial_fixture {

using test_wait::WaitFor;

constexpr std::array<const char*, 4> s_apcDevices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttySC0", "/dev/ttySC1"};

// The semaphore on which requests sent from a test task wait for their
// acknowledgement (one request at a time).
constexpr SEMA SEMA_REQUEST_ACK = CBUGSEMA;

class SerialLines {
 public:
  void Open() {
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(mkdir((m_sRoot + "/dev").c_str(), 0755), 0);
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    for (size_t c = 0; c < s_apcDevices.size(); ++c) {
      int nMaster = -1, nSlave = -1;
      char acName[64];
      ASSERT_EQ(openpty(&nMaster, &nSlave, acName, nullptr, nullptr), 0);
      ASSERT_EQ(symlink(acName, (m_sRoot + s_apcDevices[c]).c_str()), 0);
      m_anMaster[c] = nMaster;
      m_anSlave[c] = nSlave;  // kept open so the line stays up while the port is closed
    }
  }
  void Close() {
    for (U8 c = 0; c < 4; ++c) DD_UART_vKill(c);
    for (size_t c = 0; c < 4; ++c) {
      if (m_anMaster[c] >= 0) close(m_anMaster[c]);
      if (m_anSlave[c] >= 0) close(m_anSlave[c]);
      m_anMaster[c] = m_anSlave[c] = -1;
    }
    unsetenv("TOLVEX_HOST_ROOT");
  }
  // Writes to the far end of the channel's line.
  void Write(U8 c, const std::string& s) const {
    ASSERT_EQ(write(m_anMaster[c], s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  // The far end's descriptor, for a program that plays the other side.
  int Master(U8 c) const { return m_anMaster[c]; }
  // The line speed the device set.
  speed_t Speed(U8 c) const {
    termios t{};
    if (tcgetattr(m_anSlave[c], &t) != 0) return 0;
    return cfgetospeed(&t);
  }
  // What comes out at the far end within the time.
  std::string Read(U8 c, size_t nWant, int nMs = 5000) const {
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (s.size() < nWant && std::chrono::steady_clock::now() < tEnd) {
      pollfd p{m_anMaster[c], POLLIN, 0};
      if (poll(&p, 1, 20) == 1) {
        char ac[1024];
        const ssize_t n = read(m_anMaster[c], ac, sizeof ac);
        if (n > 0) s.append(ac, static_cast<size_t>(n));
      }
    }
    return s;
  }

 private:
  std::string m_sRoot;
  std::array<int, 4> m_anMaster = {-1, -1, -1, -1};
  std::array<int, 4> m_anSlave = {-1, -1, -1, -1};
};

// Runs fn as table task t and waits until it has returned and the slot is free.
inline void RunAs(TASK t, const std::function<void()>& fn) {
  std::promise<void> done;
  TEST_vRunAsTask(t, [&] {
    fn();
    done.set_value();
  });
  std::future<void> f = done.get_future();
  test_wait::vAwaitEnd(f, 20000, "the task's body");
  ASSERT_TRUE(WaitFor([t] { return !L_TASK_bIsRunning(t); }));
}

// Sends a request to the channel task from task t, waits for its release and
// returns the flag the channel task wrote.
template <typename MSG>
BOOLEAN Request(TASK t, MSG m) {
  ERC erc = -1;
  RunAs(t, [&] { erc = L_MBOX_SendWaitTicks(M_COM1A, &m, 3, SEMA_REQUEST_ACK, 10000); });
  EXPECT_EQ(erc, lsSUCCESS);
  return m.flag;
}

inline MSG_CAPTURE_CHANNEL Capture(U8 c, BYTE b, SEMA s) {
  MSG_CAPTURE_CHANNEL m{};
  m.Generic.Cmd = CMD_ID_CAPTURE_CHANNEL;
  m.uart = c;
  m.byteMatchCharacter = b;
  m.semaphore = s;
  return m;
}
inline MSG_DISCONNECT Release(U8 c, BOOLEAN bForce4800) {
  MSG_DISCONNECT m{};
  m.Generic.Cmd = CMD_ID_DISCONNECT;
  m.channel = c;
  m.flag = bForce4800;
  return m;
}
inline MSG_CHANGE_BAUD_RATE Baud(U8 c, U32 u32Rate) {
  MSG_CHANGE_BAUD_RATE m{};
  m.Generic.Cmd = CMD_ID_CHANGE_BAUD_RATE;
  m.uart = c;
  m.baud_rate = u32Rate;
  return m;
}

// The kernel objects a serial test uses, emptied: a fresh database and
// pools, the channel task's mailbox bound and the eight channel queues empty.
inline void FreshKernel() {
  while (L_MBOX_Receive(M_COM1A) != nullptr) {
  }
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  (void)L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A);
  for (QUEUE q = Q_TRANSMIT_UART0; q <= Q_RECEIVE_UART3; ++q) (void)L_QUEUE_Purge(q);
}

// Starts the channel task with a short discarding period and waits until it
// is over.
inline void StartChannelTask(TICKS tInitialMs = 20) {
  T_UART_vSetInitialPeriod(tInitialMs);
  ASSERT_EQ(L_TASK_Start(UARTTASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_UART_bRunning() && !T_UART_bInitialPeriod(); }));
}

// Ends a task and waits until its thread has gone. A task asked to end just
// before it enters its wait can miss the request there; a signal of one of
// its semaphores wakes it to see it.
inline void StopTask(TASK t, SEMA sNudge, BOOLEAN (*pfRunning)()) {
  (void)L_TASK_Terminate(t);
  for (int i = 0; i < 200 && pfRunning(); ++i) {
    if (WaitFor([pfRunning] { return !pfRunning(); }, 50)) break;
    (void)L_SEMA_Signal(sNudge);
  }
  EXPECT_FALSE(pfRunning());
}

inline void StopChannelTask() {
  StopTask(UARTTASK, SEMA_MBOX_COM1A, T_UART_bRunning);
  T_UART_vSetInitialPeriod(800);
}

// Elements of a receive queue up to and including the first LF, as text.
inline std::string ReadLine(QUEUE q, int nMs = 5000) {
  std::string s;
  U16 u16 = 0;
  while (L_QUEUE_GetWaitTicks(q, &u16, static_cast<TICKS>(nMs)) == lsSUCCESS) {
    s.push_back(static_cast<char>(u16 & 0xFF));
    if ((u16 & 0xFF) == '\n') break;
  }
  return s;
}

}  // namespace serial_fixture
