// Factory-test task (task 26, mailbox 26, key TTST).
//
// Design: one thread waits on its mailbox semaphore (39), the test-connect
// semaphore (110) that the channel task signals when "?" claims port 0, the
// test timer's semaphore (86), two semaphores that only wake it (115, 257)
// and, once a test run is active, port 0's receive semaphore (16). The start
// of a test run stops the sonar, card and chart tasks so that the tests own
// the coprocessor, the cards and the serial ports 2 and 3, and ends with
// "#ACK" to the test PC. From then on received bytes run through the line
// state machine; each finished line runs its command in this thread and its
// reply goes to port 0's transmit queue before the next byte is looked at,
// so replies keep the order of the commands. Key changes and timer ticks
// drive the running test. The draw function runs in the view task and reads
// the state under RES_INLINETEST (mutex 37), which every writer of the fields
// it shows takes too. The test run is never ended: the test PC ends the
// program ("x") or the unit is powered off.
#include "platform/t_inlinetest.h"

#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "platform/h_coproc.h"
#include "platform/t_inlinetest_int.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "runtime/l_testreset.h"

INLINETEST_STATE g_sInlineTest;
TIMER_INFO* g_pInlineTestTimer = nullptr;

namespace {

constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr TICKS COPROC_POLL_MS = 100;
constexpr TICKS HISTORY_POLL_MS = 1;
constexpr TICKS BATTERY_POLL_MS = 5;
constexpr TICKS STOP_ACK_MS = 1000;
constexpr PRIORITY UART_TEST_PRIORITY = 1;
constexpr U8 PORT_TEST_PC = 0;
constexpr U8 LOOPBACK_PORTS[] = {2, 3};
// Mailboxes of the tasks a test run stops: ping, processing, history, card.
constexpr MBOX STOPPED_MAILBOXES[] = {M_PING, M_PROCESS, M_HISTORY, M_MMC};
// Taken in this order around the chart task's end, released in reverse.
constexpr MUTEX CHART_END_MUTEXES[] = {RES_CHART_CACHE, RES_FS_FOP,       RES_NAND_HDWR,
                                       RES_MMC_HDWR,    RES_CHART_IMAGES, RES_DATABASE};
constexpr size_t RX_SLOT = 5;  // the wait list's slot of port 0's receive semaphore

SEMA s_wait_list[7] = {SEMA_MBOX_INLINETEST, SEMA_TEST_CONNECT, SEMA_USER_TEST, SEMA_TIMER_SONAR_TEST,
                       SEMA_QUEUE_MSSBCAST_RX, 0, 0};
INLINETEST_RX s_sRx;
std::atomic<BOOLEAN> s_bRunning{FALSE};

// The thread's resources, given back however the thread ends (a task ended
// from outside unwinds its frame). A thread that has already left the task
// table may not release the timer: the task's next start takes it over.
struct TASK_RESOURCES {
  TASK_RESOURCES() { s_bRunning = TRUE; }
  ~TASK_RESOURCES() {
    T_INLINETEST_vResetReceiver(&s_sRx);
    if (g_pInlineTestTimer != nullptr) {
      (void)L_TIMER_Stop(g_pInlineTestTimer);
      if (L_TIMER_Release(g_pInlineTestTimer) == lsSUCCESS) g_pInlineTestTimer = nullptr;
    }
    s_bRunning = FALSE;
  }
  TASK_RESOURCES(const TASK_RESOURCES&) = delete;
  TASK_RESOURCES& operator=(const TASK_RESOURCES&) = delete;
};

[[noreturn]] void vFatal(U32 u32Line, const char* pcText) {
  ERROR_error("t_inlinetest", u32Line, pcText);
  U_RESET_vReset();
}

void vResetState() {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  g_sInlineTest = INLINETEST_STATE{};
  g_sInlineTest.eCurrentTest = WAITING_FOR_TEST;
  g_sInlineTest.eTestResult = PENDING;
  g_sInlineTest.eTestControl = USER_TEST;
  g_sInlineTest.testParams.u32Version_X10 = V3_TEST_PARAMETERS_VERSION_X10;
  strcpy(g_sInlineTest.strStartingTest, INLINETEST_WAITING_TEXT);
  s_wait_list[RX_SLOT] = 0;
}

// Polls until the condition holds; the task may be ended meanwhile.
template <typename F>
void vPollUntil(F fnReady, TICKS tPollMs) {
  while (!fnReady()) {
    L_TASK_vExitIfTerminated();
    L_CLOCK_Sleep(tPollMs);
  }
}

BOOLEAN bKeyExists(FOURCHARID fcid) {
  DB_DATA_TYPE d;
  return H_DATABASE_bFetch(fcid, &d, nullptr, nullptr);
}

// Sends a command and waits up to the limit for the acknowledgement. A
// message left unanswered stays with its receiver, which frees it.
void vSendAndWait(MBOX mbox, CMD_ID eCmd) {
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  *pMsg = GENERIC_MESSAGE{};
  pMsg->Cmd = eCmd;
  const ERC erc = L_MBOX_SendWaitTicks(mbox, pMsg, MESSAGE_PRIORITY, SEMA_SONAR_SHUTDOWN, STOP_ACK_MS);
  if (erc == lsSUCCESS || erc == -lsMBOX_INVALID || L_MBOX_bReclaimAfterTimeout(pMsg, SEMA_SONAR_SHUTDOWN)) {
    H_MEMORY_vFree(pMsg);
  } else {
    log_me("factory test: no answer from mailbox %d", static_cast<int>(mbox));
  }
}

void vEndChartTask() {
  for (MUTEX m : CHART_END_MUTEXES) (void)L_MUTEX_LockWait(m);
  (void)L_TASK_Terminate(CHARTTASK);
  for (size_t i = std::size(CHART_END_MUTEXES); i > 0; --i) (void)L_MUTEX_Unlock(CHART_END_MUTEXES[i - 1]);
}

// The test PC's "?" claimed port 0: the unit becomes a test fixture.
void vStartTestRun() {
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.bTestRunActive = TRUE;
  }
  (void)H_DATABASE_bUpdateValueS32(KEY_CCST, STATE_INLINE_TEST, P_TESTMODE);
  log_me("factory test run starts");
  vPollUntil([] { return H_COPROC_bCoprocessorReady(); }, COPROC_POLL_MS);

  (void)U_KEYBOARD_bRegisterKeys(M_INLINETEST, 0xFFFE, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_DIAGNOSTIC);
  (void)U_KEYBOARD_bRegisterKeys(M_INLINETEST, KEYMASK_POWER, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIAGNOSTIC);
  if (!U_VIEW_bRegisterLayer(T_INLINETEST_vDrawTestLayer, IN_LINE_TEST_LAYER, USED_BY_NONE, 0, 0, TRUE, nullptr,
                             nullptr, nullptr)) {
    vFatal(__LINE__, "Unable to register IN_LINE_TEST_LAYER");
  }
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, IN_LINE_TEST_LAYER, P_TESTMODE);
  (void)L_SEMA_Signal(SEMA_CLEAR_ALARMS);

  vPollUntil([] { return bKeyExists(KEY_TSMG); }, HISTORY_POLL_MS);
  for (MBOX m : STOPPED_MAILBOXES) vSendAndWait(m, CMD_ID_SHUTDOWN);
  vEndChartTask();
  vSendAndWait(M_ACCESSORY, CMD_ID_RUN_SYSTEM);
  vPollUntil([] { return bKeyExists(KEY_TBAT); }, BATTERY_POLL_MS);

  (void)L_TASK_SetPriority(UARTTASK, UART_TEST_PRIORITY);
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.eTestControl = PC_DRIVEN_TEST;
  }
  for (U8 u8Port : LOOPBACK_PORTS) (void)U_UART_bRegisterForChannel(u8Port, 0, UART_TAKE_BY_FORCE);
  T_INLINETEST_vRedraw();
  s_wait_list[RX_SLOT] = SEMA_QUEUE_RX0;
  T_INLINETEST_vSend(INLINETEST_ACK);
  log_me("factory test run ready");
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_KEY_CHANGE: {
      {
        L_MUTEX_GUARD guard(RES_INLINETEST);
        T_INLINETEST_vHandleKey(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
      }
      T_INLINETEST_vRedraw();
      break;
    }
    case CMD_ID_RUN_SYSTEM: {
      S32 s32State = 0;
      if (H_DATABASE_bFetchS32(KEY_CCST, &s32State) && s32State == STATE_BURN_IN) (void)T_INLINETEST_bCheckMaps();
      break;
    }
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

// Port 0's bytes through the line state machine until the queue is empty. A
// byte the device marks as damaged drops the line it falls in.
void vReceive() {
  U16 u16Element = 0;
  while (L_QUEUE_Get(Q_RECEIVE_UART0, &u16Element) == lsSUCCESS) {
    if ((u16Element & UART_RX_STATUS_MASK) != 0) {
      T_INLINETEST_vResetReceiver(&s_sRx);
      continue;
    }
    T_INLINETEST_vReceiveByte(&s_sRx, s_tLookupCommand, static_cast<BYTE>(u16Element & 0xFF), T_INLINETEST_vSend);
  }
}

void vStart() {
  vResetState();
  T_INLINETEST_vResetReceiver(&s_sRx);
  // Main binds the mailbox; a task started alone (tests) binds it here.
  if (L_MBOX_GetSema(M_INLINETEST) == 0) (void)L_MBOX_DefineSema(M_INLINETEST, SEMA_MBOX_INLINETEST);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TTST, M_INLINETEST, P_TESTMODE, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the Inline Test Task Maibox");
  }
  if (!U_UART_bRegisterForChannel(PORT_TEST_PC, '?', SEMA_TEST_CONNECT)) {
    log_me("factory test: port 0 cannot be watched (no channel task)");
  }
  if (g_pInlineTestTimer != nullptr) {
    (void)L_TIMER_Stop(g_pInlineTestTimer);
  } else {
    g_pInlineTestTimer = L_TIMER_Allocate();
  }
  if (g_pInlineTestTimer == nullptr) vFatal(__LINE__, "NO TIMERS");
  DB_DATA_TYPE d;
  d.u32Val = 0;
  const DB_ATTRIBUTES attr{D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT};
  H_DATABASE_vReadOrSetDefault(KEY_STTP, &d, P_DEFAULT_SETTING, &attr);
}

void vServe(SEMA s) {
  switch (s) {
    case SEMA_MBOX_INLINETEST:
      while (void* pv = L_MBOX_Receive(M_INLINETEST)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
      break;
    case SEMA_TEST_CONNECT:
      if (!g_sInlineTest.bTestRunActive) vStartTestRun();
      break;
    case SEMA_TIMER_SONAR_TEST:
      T_INLINETEST_vTimerTick();
      break;
    case SEMA_QUEUE_RX0:
      vReceive();
      break;
    default:
      break;
  }
}

}  // namespace

void T_INLINETEST_vSend(const char* pcText) {
  (void)U_UART_bTransmitData(PORT_TEST_PC, pcText, static_cast<int>(strlen(pcText)));
}

void T_INLINETEST_vRecordPassed(U32 u32Bit) {
  U32 u32Passed = 0;
  (void)H_DATABASE_bFetchU32(KEY_STTP, &u32Passed);
  u32Passed |= 1u << u32Bit;
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STTP, u32Passed, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
}

void T_INLINETEST_vTestPassed(TEST_TYPE eTest) {
  if (g_sInlineTest.eTestControl != PC_DRIVEN_TEST) return;
  if (eTest >= TESTING_KEYPAD && eTest <= RESERVED_10) T_INLINETEST_vRecordPassed(static_cast<U32>(eTest) - 1);
  L_MUTEX_GUARD guard(RES_INLINETEST);
  g_sInlineTest.eCurrentTest = WAITING_FOR_TEST;
}

void T_INLINETEST_vSetTest(TEST_TYPE eTest, TEST_RESULT eResult) {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  g_sInlineTest.eCurrentTest = eTest;
  g_sInlineTest.eTestResult = eResult;
}

void T_INLINETEST_vSetResult(TEST_RESULT eResult) {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  g_sInlineTest.eTestResult = eResult;
}

void T_INLINETEST_vStartTimer(TICKS tFirst, TICKS tRecur) {
  if (g_pInlineTestTimer == nullptr) return;
  (void)L_TIMER_Stop(g_pInlineTestTimer);
  if (tFirst != 0) (void)L_TIMER_Start(g_pInlineTestTimer, tFirst, tRecur, SEMA_TIMER_SONAR_TEST);
}

void T_INLINETEST_vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

INLINETEST_STATUS T_INLINETEST_sStatus() {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  return INLINETEST_STATUS{g_sInlineTest.bTestRunActive, g_sInlineTest.eCurrentTest, g_sInlineTest.eTestResult,
                           g_sInlineTest.u32KeyStep};
}

void T_INLINETEST_vGetTestParameters(V3_TEST_PARAMETERS* pParams) {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  *pParams = g_sInlineTest.testParams;
}

BOOLEAN T_INLINETEST_bRunning() { return s_bRunning.load(); }

void T_INLINETEST_vMain() {
  const TASK_RESOURCES resources;
  vStart();
  for (;;) {
    L_TASK_vExitIfTerminated();
    vServe(L_SEMA_WaitMultiple(s_wait_list));
  }
}

void T_INLINETEST_vTestReset() { g_pInlineTestTimer = nullptr; }
TEST_RESET(TEST_RESET_PLATFORM + 1, T_INLINETEST_vTestReset);
