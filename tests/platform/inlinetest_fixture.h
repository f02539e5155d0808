// Shared pieces of the factory-test tests: the unit's four serial ports on
// pseudo-terminals under a host root of the test's own, the channel task,
// the tasks a test run stops stood in by placeholder loops (each marks when
// its thread has gone), a view task mailbox the test reads, and the
// factory-test task itself. A test talks to the task as the test PC does,
// through the far end of port 0.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_platform.h"
#include "instruments/t_uart.h"
#include "platform/dd_uart.h"
#include "platform/h_coproc.h"
#include "platform/host/h_shell.h"
#include "platform/host/h_sonardev.h"
#include "platform/t_inlinetest.h"
#include "platform/t_main.h"
#include "runtime/color.h"
#include "generated/g_keys.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/u_fonts.h"
#include "ui/u_keyboard.h"
#include "test_wait.h"

namespace inlinetest {

namespace fs = std::filesystem;

using test_wait::WaitFor;

constexpr std::array<const char*, 4> s_apcPorts = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttySC0", "/dev/ttySC1"};
// A line whose answer (its data echoed) no other line gives.
constexpr const char* SYNC_LINE = "#i<sync>\r";
constexpr const char* SYNC_REPLY = "<sync>";

// The far ends of the four ports.
class Lines {
 public:
  void Open(const std::string& sRoot) {
    ASSERT_TRUE(fs::create_directories(sRoot + "/dev"));
    for (size_t c = 0; c < s_apcPorts.size(); ++c) {
      char acName[64];
      ASSERT_EQ(openpty(&m_anMaster[c], &m_anSlave[c], acName, nullptr, nullptr), 0);
      ASSERT_EQ(symlink(acName, (sRoot + s_apcPorts[c]).c_str()), 0);
    }
  }
  void Close() {
    for (size_t c = 0; c < s_apcPorts.size(); ++c) {
      for (int* pn : {&m_anMaster[c], &m_anSlave[c]}) {
        if (*pn >= 0) close(*pn);
        *pn = -1;
      }
    }
  }
  void Write(size_t c, const std::string& s) const {
    ASSERT_EQ(write(m_anMaster[c], s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  // What arrives at the far end: nWant bytes, or what came within the time.
  std::string Read(size_t c, size_t nWant, int nMs = 10000) const {
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (s.size() < nWant && std::chrono::steady_clock::now() < tEnd) {
      pollfd p{m_anMaster[c], POLLIN, 0};
      if (poll(&p, 1, 10) == 1) {
        char ac[1024];
        const size_t nRoom = std::min(sizeof ac, nWant - s.size());
        const ssize_t n = read(m_anMaster[c], ac, nRoom);
        if (n > 0) s.append(ac, static_cast<size_t>(n));
      }
    }
    return s;
  }
  int Master(size_t c) const { return m_anMaster[c]; }

 private:
  std::array<int, 4> m_anMaster = {-1, -1, -1, -1};
  std::array<int, 4> m_anSlave = {-1, -1, -1, -1};
};

// Placeholder loops in the slots of the tasks a test run stops or sends to.
inline std::array<std::atomic<bool>, ntasks + 1>& Alive() {
  static std::array<std::atomic<bool>, ntasks + 1> s_ab{};
  return s_ab;
}
inline void vPlaceholder(void* pv) {
  const TASK t = static_cast<TASK>(reinterpret_cast<intptr_t>(pv));
  struct MARK {
    TASK t;
    ~MARK() { Alive()[t] = false; }
  } mark{t};
  Alive()[t] = true;
  L_TASK_vPlaceholderMain(t);
}
constexpr TASK PLACEHOLDER_TASKS[] = {PINGTASK, PROCESSTASK, HISTORYTASK, MMCTASK, ACCTASK};
// Mailboxes a test may leave mail in (a shutdown sent to a task that had
// already ended stays there): emptied before and after each test.
constexpr MBOX FIXTURE_MAILBOXES[] = {M_INLINETEST, M_CBUG,      M_COM1A,   M_PING, M_PROCESS,
                                      M_HISTORY,    M_MMC,       M_ACCESSORY, M_BATTERY, M_DUMMY};

// Ends a task whose liveness the caller can read; a task that is not in a
// wait when asked is nudged through one of its semaphores.
template <typename ALIVE>
void StopTask(TASK t, SEMA sNudge, ALIVE fnAlive) {
  (void)L_TASK_Terminate(t);
  for (int i = 0; i < 400 && fnAlive(); ++i) {
    if (WaitFor([&] { return !fnAlive(); }, 25)) break;
    (void)L_SEMA_Signal(sNudge);
  }
  EXPECT_FALSE(fnAlive()) << "task " << t << " still runs";
}

inline void DrainMailbox(MBOX m) {
  while (void* pv = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(&static_cast<GENERIC_MESSAGE*>(pv)->msghdr);
}

class InlineTest : public ::testing::Test {
 protected:
  // Set-up of devices and options that the tasks read: runs before they start.
  virtual void BeforeTasks() {}

  void SetUp() override {
    // The base folder is fixed at its first use in the process.
    setenv("TOLVEX_CWD", (TEST_sTempDir() + "/base").c_str(), 0);
    m_sRoot = TEST_sTempDir();
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    m_lines.Open(m_sRoot);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_MAIN_vSetupMailboxes();
    for (MBOX m : FIXTURE_MAILBOXES) DrainMailbox(m);
    for (QUEUE q = Q_TRANSMIT_UART0; q <= Q_RECEIVE_UART3; ++q) (void)L_QUEUE_Purge(q);
    for (SEMA s : {SEMA_KEYCLICK_GOOD, SEMA_KEYCLICK_BAD, SEMA_FISH_ALARM_LARGE, SEMA_NVRAM_UPDATE, SEMA_TEST_CONNECT,
                   SEMA_TIMER_SONAR_TEST})
      (void)L_SEMA_SetPending(s);
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    H_SHELL_vEnable(FALSE);
    H_SONARDEV_vReset();
    H_SONARDEV_vSetListenNanosPerSample(0);
    H_COPROC_vSetMaxBackoff(5);
    H_COPROC_vInitialize();
    m_s32UartPriority = L_TASK_GetPriority(UARTTASK);
    (void)H_DATABASE_bUpdateEverythingU32(KEY_TVUE, M_CBUG, P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingU32(KEY_TBAT, M_BATTERY, P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
    BeforeTasks();
    T_UART_vSetInitialPeriod(20);
    ASSERT_EQ(L_TASK_Start(UARTTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_UART_bRunning() && !T_UART_bInitialPeriod(); }));
    for (TASK t : PLACEHOLDER_TASKS) {
      ASSERT_EQ(L_TASK_StartEntry(t, vPlaceholder, reinterpret_cast<void*>(static_cast<intptr_t>(t))), lsSUCCESS);
    }
    ASSERT_EQ(L_TASK_Start(INLINETESTTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] {
      U32 u = 0;
      return H_DATABASE_bFetchU32(KEY_TTST, &u) && u == M_INLINETEST;
    }));
  }

  void TearDown() override {
    StopTask(INLINETESTTASK, SEMA_MBOX_INLINETEST, [] { return T_INLINETEST_bRunning() != FALSE; });
    for (TASK t : PLACEHOLDER_TASKS) {
      if (Alive()[t]) StopTask(t, L_MBOX_GetSema(g_s32TaskMailbox[t]), [t] { return Alive()[t].load(); });
    }
    StopTask(UARTTASK, SEMA_MBOX_COM1A, [] { return T_UART_bRunning() != FALSE; });
    T_UART_vSetInitialPeriod(800);
    (void)L_TASK_SetPriority(UARTTASK, static_cast<PRIORITY>(m_s32UartPriority));
    for (U8 c = 0; c < 4; ++c) DD_UART_vKill(c);
    m_lines.Close();
    for (MBOX m : FIXTURE_MAILBOXES) DrainMailbox(m);
    H_SHELL_vEnable(FALSE);
    H_SONARDEV_vReset();
    unsetenv("TOLVEX_HOST_ROOT");
    std::error_code ec;
    fs::remove_all(m_sRoot, ec);
  }

  // The test PC's "?" (after a line end, as the channel task wants) and the
  // task's answer once the run is set up. The port's claim reaches the
  // channel task by message, after the task published its mailbox, so the
  // test PC repeats "?" until the run answers; a "?" during the run is
  // ignored.
  void StartRun() {
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (s.size() < 6 && std::chrono::steady_clock::now() < tEnd) {
      m_lines.Write(0, "\r?");
      s += m_lines.Read(0, 6 - s.size(), 300);
    }
    ASSERT_EQ(s, "#ACK\n\r");
  }
  // Sends a line and the sync line after it, and returns what came back
  // before the reset's answer; so a reply of nothing reads as "".
  std::string Ask(const std::string& sLine, int nMs = 10000) {
    m_lines.Write(0, sLine + SYNC_LINE);
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (std::chrono::steady_clock::now() < tEnd) {
      s += m_lines.Read(0, 1, 20);
      const size_t n = s.find(SYNC_REPLY);
      if (n != std::string::npos && n + strlen(SYNC_REPLY) == s.size()) return s.substr(0, n);
    }
    ADD_FAILURE() << "no answer to " << sLine << ", got \"" << s << "\"";
    return s;
  }
  // A key change as the keyboard task sends it.
  static void Key(U32 u32Mask, KEY_STATE eState, CURSOR_POSITION eCursor = CURSOR_UP) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Mask;
    p->state = eState;
    p->count = 1;
    p->cursor = eCursor;
    ASSERT_EQ(L_MBOX_Send(M_INLINETEST, p, 1, 0), lsSUCCESS);
  }
  static bool Signalled(SEMA s, int nMs = 2000) { return L_SEMA_WaitTicks(s, static_cast<TICKS>(nMs)) == lsSUCCESS; }

  Lines m_lines;
  std::string m_sRoot;
  S32 m_s32UartPriority = 0;
};

}  // namespace inlinetest
