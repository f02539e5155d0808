// PC link task (task 21, mailbox 21, key TPCC).
//
// Design: one thread waits on its mailbox semaphore (46), on SEMA_PC_CONNECT
// (109), which the channel task signals when a "#" line claims channel 0,
// and, while in PC-connect mode, on channel 0's receive semaphore (16). A
// claim, or the run-system command in the PC-connect state, enters the mode:
// CCST becomes STATE_PC_CONNECT, every key but power comes here (and is
// answered with the bad click), and the "PC Connect" page is shown. Received
// bytes run through the line state machine; each command runs to its end in
// this thread, its replies queued on channel 0 before the next byte is
// looked at, so replies keep the order of the commands. Requests to the
// channel task and the settings-file task wait on SEMA_PC_CONNECT: while the
// link owns channel 0 no claim can signal it. When the queue is empty after
// a connection-ending command (Q, G) the mode ends and channel 0 is given
// back; "#" stays registered for the next connection. The page's draw
// function runs in the view task and reads the mode through atomics.
#include "instruments/t_pcc.h"

#include <atomic>
#include <iterator>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_pcc_int.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "instruments/u_xmodem.h"
#include "platform/h_backlight.h"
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
#include "ui/u_keyboard.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 PCC_KEYS = 0xFFFE;  // every key but power
constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr TICKS BAUD_ACK_MS = 2000;
constexpr TICKS BAUD_SETTLE_MS = 2;
constexpr size_t RX_SLOT = 2;  // the wait list's slot of channel 0's receive semaphore

// Searched in this order; the letter's case matters.
constexpr PCC_COMMAND s_tLookupCommand[] = {
    {T_PCC_bSendAccessories, 'A', FALSE},   {T_PCC_bStartReFlash, 'B', FALSE},
    {T_PCC_bFetchNavNVRAMVer, 'C', FALSE},  {T_PCC_bReadFeatures, 'F', FALSE},
    {T_PCC_bGetGPSData, 'G', FALSE},        {T_PCC_bGetNavDataSpace, 'I', FALSE},
    {T_PCC_bSendModel, 'M', FALSE},         {T_PCC_bPersonalize, 'P', TRUE},
    {T_PCC_bQuit, 'Q', FALSE},              {T_PCC_bSendSItems, 'R', TRUE},
    {T_PCC_bSendSerialNum, 'S', FALSE},     {T_PCC_bSendTest, 'T', FALSE},
    {T_PCC_bSendVersion, 'V', FALSE},       {T_PCC_bWipeFlash, 'W', TRUE},
    {T_PCC_bSetFastBaudRate, 'b', FALSE},   {T_PCC_bFetchNavVersions, 'c', FALSE},
    {T_PCC_bStartReFlash, 'd', FALSE},      {T_PCC_bWriteFeatures, 'f', TRUE},
    {T_PCC_bSendGPSData, 'g', TRUE},        {T_PCC_bSetNormalBaudRate, 'n', FALSE},
    {T_PCC_bWriteSettings, 's', TRUE},      {T_PCC_bGetExGPSData, 'E', FALSE},
    {T_PCC_bSendExGPSData, 'e', TRUE},
};
static_assert(std::size(s_tLookupCommand) == PCC_COMMANDS);

SEMA s_aWaitList[4] = {SEMA_MBOX_PCC, SEMA_PC_CONNECT, 0, 0};
PCC_RX s_sRx;

// Mode state; written by the task only, read by the page and the status.
BOOLEAN s_bFirstOn = TRUE;
std::atomic<U32> s_u32PreviousSystemState{STATE_STARTUP};
std::atomic<BOOLEAN> s_bConnected{FALSE};
std::atomic<U32> s_u32Connections{0};
std::atomic<U32> s_u32Commands{0};

// The thread's resources, given back however the thread ends (a task ended
// from outside unwinds its frame).
struct TASK_RESOURCES {
  TASK_RESOURCES() = default;
  ~TASK_RESOURCES() { T_PCC_vResetReceiver(&s_sRx); }
  TASK_RESOURCES(const TASK_RESOURCES&) = delete;
  TASK_RESOURCES& operator=(const TASK_RESOURCES&) = delete;
};

void vSetPCConnectMode() {
  if (s_bFirstOn) {
    U32 u32State = STATE_STARTUP;
    (void)H_DATABASE_bFetchU32(KEY_CCST, &u32State);
    s_u32PreviousSystemState = u32State;
    s_bFirstOn = FALSE;
  }
  (void)H_DATABASE_bUpdateValueU32(KEY_CCST, STATE_PC_CONNECT, P_NORMAL);
  if (!U_KEYBOARD_bRegisterKeys(M_PCCOM, PCC_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_PC_CONNECT)) {
    log_me("PC link: keys not taken (no keyboard task)");
  }
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SVPC, TRUE, P_NORMAL, D_UNKNOWN, T_PCC_ppcConnectPhrase(),
                                            DB_NEVER_TIMES_OUT);
  H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_LOW);
  if (!U_VIEW_bRegisterLayer(T_PCC_vDrawScreen, PC_CONNECT_VIEW, USED_BY_NONE, 0, KEY_SVPC, TRUE, nullptr,
                             nullptr, nullptr)) {
    log_me("PC link: page not registered (no view task)");
  }
  const U32 u32Priority = s_u32PreviousSystemState == STATE_PC_CONNECT ? P_TESTMODE : P_NORMAL;
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, PC_CONNECT_VIEW, u32Priority);
  U32 u32 = 0;
  if (!H_DATABASE_bFetchU32(KEY_CGRP, &u32)) (void)H_DATABASE_bUpdateValueU32(KEY_CGRP, 0, P_NORMAL);
  T_PCC_vHideWarning();
  (void)L_SEMA_Signal(SEMA_CLEAR_ALARMS);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_aWaitList[RX_SLOT] = SEMA_QUEUE_RX0;
  s_bConnected = TRUE;
  ++s_u32Connections;
}

// The PC ended the connection: everything the mode took is given back. A
// unit started in the PC-connect state stays in it.
void vEndConnection() {
  if (s_u32PreviousSystemState == STATE_PC_CONNECT) return;
  (void)H_DATABASE_bUpdateValueU32(KEY_CCST, s_u32PreviousSystemState, P_NORMAL);
  s_bFirstOn = TRUE;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SVPC, FALSE, P_NORMAL);
  (void)U_VIEW_bUnRegisterLayer(PC_CONNECT_VIEW);
  (void)U_KEYBOARD_bUnregisterKeys(M_PCCOM, PCC_KEYS);
  (void)U_UART_bReleaseChannel(PCC_PORT, FALSE);
  (void)L_SEMA_Signal(SEMA_CLEAR_ALARMS);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_aWaitList[RX_SLOT] = 0;
  s_bConnected = FALSE;
  log_me("PC link: connection ended");
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_KEY_CHANGE:
      (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
      break;
    case CMD_ID_RUN_SYSTEM: {
      U32 u32State = 0;
      if (H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State == STATE_PC_CONNECT) vSetPCConnectMode();
      break;
    }
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vRefuse() { T_PCC_vSendNak(); }

// Channel 0's bytes through the line state machine until the queue is
// empty; then a connection-ending command ends the mode.
void vReceive() {
  U16 u16Element = 0;
  while (L_QUEUE_Get(Q_RECEIVE_UART0, &u16Element) == lsSUCCESS) {
    T_PCC_vReceiveByte(&s_sRx, s_tLookupCommand, static_cast<BYTE>(u16Element & 0xFF), vRefuse);
    s_u32Commands = s_sRx.u32Commands;
  }
  if (!s_sRx.bLastResult) {
    s_sRx.bLastResult = TRUE;
    vEndConnection();
  }
}

void vStart() {
  T_PCC_vHideWarning();
  T_PCC_vResetReceiver(&s_sRx);
  s_aWaitList[RX_SLOT] = 0;
  // Main binds the mailbox; a task started alone (tests) binds it here.
  if (L_MBOX_GetSema(M_PCCOM) == 0) (void)L_MBOX_DefineSema(M_PCCOM, SEMA_MBOX_PCC);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TPCC, M_PCCOM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_pcc", __LINE__, "Somebody else registered the PC Connect Task Maibox");
    U_RESET_vReset();
  }
  if (!U_UART_bRegisterForChannel(PCC_PORT, '#', SEMA_PC_CONNECT)) {
    log_me("PC link: channel 0 cannot be watched (no channel task)");
  }
}

void vServe(SEMA s) {
  switch (s) {
    case SEMA_MBOX_PCC:
      while (void* pv = L_MBOX_Receive(M_PCCOM)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
      break;
    case SEMA_PC_CONNECT:
      vSetPCConnectMode();
      break;
    case SEMA_QUEUE_RX0:
      vReceive();
      break;
    default:
      break;
  }
}

}  // namespace

void T_PCC_vSend(const char* pcText) {
  (void)U_UART_bTransmitData(PCC_PORT, pcText, static_cast<int>(strlen(pcText)));
}
void T_PCC_vSendAck() { T_PCC_vSend(PCC_ACK); }
void T_PCC_vSendNak() { T_PCC_vSend(PCC_NAK); }

// The channel task answers on SEMA_PC_CONNECT; a request it never answers is
// left with it (it frees it) after the limit.
void T_PCC_vShiftBaudrate(U32 u32Baud) {
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TURT, &u32Mbox, &bValid) || !bValid) return;
  auto* pMsg = static_cast<MSG_CHANGE_BAUD_RATE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_CHANGE_BAUD_RATE)));
  pMsg->Generic.Cmd = CMD_ID_CHANGE_BAUD_RATE;
  pMsg->baud_rate = u32Baud;
  pMsg->uart = PCC_PORT;
  const ERC erc =
      L_MBOX_SendWaitTicks(static_cast<MBOX>(u32Mbox), pMsg, MESSAGE_PRIORITY, SEMA_PC_CONNECT, BAUD_ACK_MS);
  if (erc == lsSUCCESS || erc == -lsMBOX_INVALID || L_MBOX_bReclaimAfterTimeout(pMsg, SEMA_PC_CONNECT)) {
    H_MEMORY_vFree(pMsg);
  } else {
    log_me("PC link: no answer to the rate change");
  }
  L_CLOCK_Sleep(BAUD_SETTLE_MS);
}

PCC_STATUS T_PCC_sStatus() {
  return PCC_STATUS{s_bConnected.load(), T_PCC_bWarningShown(), s_u32PreviousSystemState.load(),
                    s_u32Connections.load(), s_u32Commands.load()};
}


void T_PCC_vMain() {
  const TASK_RESOURCES resources;
  vStart();
  for (;;) {
    L_TASK_vExitIfTerminated();
    vServe(L_SEMA_WaitMultiple(s_aWaitList));
  }
}

void T_PCC_vTestReset() {
  U_XMODEM_vTestScaleTimes(1000);
  s_bFirstOn = TRUE;
  s_u32PreviousSystemState = STATE_STARTUP;
  s_bConnected = FALSE;
  s_u32Connections = 0;
  s_u32Commands = 0;
  s_aWaitList[RX_SLOT] = 0;
  T_PCC_vHideWarning();
}
TEST_RESET(TEST_RESET_INSTRUMENTS + 2, T_PCC_vTestReset);
