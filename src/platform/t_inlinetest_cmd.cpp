// The commands of the factory-test protocol: one handler per letter, each
// given the line buffer with the line's data and leaving its reply there.
// They run in the factory-test task's thread, one line at a time.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_init.h"
#include "platform/dd_uart.h"
#include "platform/h_inlinetest.h"
#include "platform/host/h_shell.h"
#include "platform/t_inlinetest_int.h"
#include "platform/u_file.h"
#include "platform/u_reset.h"
#include "platform/u_shutdown.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/t_nvram.h"
#include "runtime/version.h"

namespace {

constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr const char* MAP_CHECKSUM_LIST = "VUVEDADI/CHARTS/dapplex.md5";
constexpr const char* GRAPHICS_CHECK = "dmesg | grep sgx";
constexpr TICKS ERASE_PAUSE_MS = 10;
constexpr TICKS EXIT_DRAIN_MS = 1000;
// Tasks that stay when the settings are erased: this one and the screen.
constexpr FOURCHARID ERASE_KEEPS[] = {KEY_TTST, KEY_TVUE, KEY_TDSP, 0};

void vReply(char* pcLine, const char* pcText) {
  strncpy(pcLine, pcText, INLINETEST_MAX_DATA);
  pcLine[INLINETEST_MAX_DATA] = '\0';
}

void vSetStatusText(const char* pcText) {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  strncpy(g_sInlineTest.strStartingTest, pcText, INLINETEST_TEXT_SIZE);
  g_sInlineTest.strStartingTest[INLINETEST_TEXT_SIZE] = '\0';
}

BOOLEAN bMailboxOf(FOURCHARID fcid, MBOX* pMbox) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(fcid, &u32, &bValid) || !bValid) return FALSE;
  *pMbox = static_cast<MBOX>(u32);
  return TRUE;
}

// Entries a test PC must not overwrite: mailbox numbers (every key that
// begins with T is one) and pointers, which only live as long as the process.
bool bWritable(FOURCHARID fcid) {
  if (H_DATABASE_cFirstChar(fcid) == 'T') return false;
  DB_DATA_TYPE d;
  DB_ATTRIBUTES attr;
  if (!H_DATABASE_bFetch(fcid, &d, nullptr, &attr)) return true;
  return attr.DataType != D_POINTER && attr.DataType != D_MAILBOX && d.RawData <= 0xFFFFFFFFu;
}

// w: the key, a separator and a decimal value; written at test priority and
// read back.
BOOLEAN bWriteSetting(char* pcLine) {
  FOURCHARID fcid = 0;
  U32 u32Value = 0;
  if (!T_INLINETEST_bParseSetting(pcLine, &fcid, &u32Value) || !bWritable(fcid)) {
    vReply(pcLine, INLINETEST_NAK);
    return TRUE;
  }
  DB_DATA_TYPE d;
  d.u32Val = u32Value;
  (void)H_DATABASE_bUpdateValue(fcid, d, P_TESTMODE);
  DB_DATA_TYPE back;
  if (H_DATABASE_bFetch(fcid, &back, nullptr, nullptr) && back.RawData == d.RawData) {
    vReply(pcLine, INLINETEST_ACK);
    (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  } else {
    vReply(pcLine, INLINETEST_NAK);
  }
  return TRUE;
}

// r: the stored value in decimal, whether valid or not.
BOOLEAN bReadSetting(char* pcLine) {
  FOURCHARID fcid = 0;
  DB_DATA_TYPE d;
  if (!T_INLINETEST_bParseKey(pcLine, &fcid) || !H_DATABASE_bFetch(fcid, &d, nullptr, nullptr)) {
    vReply(pcLine, INLINETEST_NAK);
    return TRUE;
  }
  (void)snprintf(pcLine, INLINETEST_LINE_SIZE, "%d\n\r", static_cast<int>(d.s32Val));
  return TRUE;
}

// c: the owner's personal data and every navigation item.
BOOLEAN bClearUserData(char* pcLine) {
  MBOX mbox = 0;
  if (bMailboxOf(KEY_TNVR, &mbox)) {
    static PERSONALIZATION_DATA_BLOCK s_sBlank;
    s_sBlank = PERSONALIZATION_DATA_BLOCK{};
    MSG_WRITE_PERSONALIZED msg{};
    msg.Header.Cmd = CMD_ID_WRITE_PERSONALIZED;
    msg.pPersonData = &s_sBlank;
    (void)L_MBOX_SendWait(mbox, &msg, MESSAGE_PRIORITY, SEMA_TEST_CONNECT);
  }
  T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
  vReply(pcLine, INLINETEST_ACK);
  return TRUE;
}

BOOLEAN bVersion(char* pcLine) {
  (void)snprintf(pcLine, INLINETEST_LINE_SIZE, "%s\n\r", VERSION_pversion_infoGetCurrentVersion()->version);
  return TRUE;
}

BOOLEAN bResetGps(char* pcLine) {
  vReply(pcLine, "GPS Reset\n\r");
  return TRUE;
}

// e: every task but this one and the screen's is stopped (the settings-file
// task last, so every setting is on file), then the settings files and the
// navigation files start afresh.
BOOLEAN bErase(char* pcLine) {
  pcLine[0] = '\0';
  if (!g_sInlineTest.bTestRunActive) return TRUE;
  vSetStatusText("Erasing NVR");
  T_INLINETEST_vSetTest(WAITING_FOR_TEST, g_sInlineTest.eTestResult);
  L_CLOCK_Sleep(ERASE_PAUSE_MS);
  U_SHUTDOWN_vShutdown(ERASE_KEEPS);
  (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NVRAM_vInitHardware();
  H_NVRAM_vFlashWriteBack();
  vSetStatusText("NVR Erased");
  T_INLINETEST_vRedraw();
  log_me("factory test: settings erased");
  return TRUE;
}

BOOLEAN bStopTimer(char* pcLine) {
  T_INLINETEST_vStartTimer(0, 0);
  pcLine[0] = '\0';
  return TRUE;
}

// x: the acknowledgement leaves the port before the program ends.
BOOLEAN bExit(char* pcLine) {
  T_INLINETEST_vSend(INLINETEST_ACK);
  for (TICKS t = 0; t < EXIT_DRAIN_MS; ++t) {
    if (L_QUEUE_Inquire(Q_TRANSMIT_UART0) <= 0 && DD_UART_bIsTxShifterEmpty(0)) break;
    L_CLOCK_Sleep(1);
  }
  log_me("factory test: program ends");
  pcLine[0] = '\0';
  H_SHUTDOWN_vShutdown();
}

// d: the data (or the waiting text when there is none) becomes the status
// text; the data goes back as it came.
BOOLEAN bDisplayMessage(char* pcLine) {
  vSetStatusText(pcLine[0] != '\0' ? pcLine : INLINETEST_WAITING_TEXT);
  T_INLINETEST_vRedraw();
  return TRUE;
}

BOOLEAN bMapChecksum(char* pcLine) {
  (void)T_INLINETEST_bCheckMaps();
  vReply(pcLine, "\n\r");
  return TRUE;
}

// l: a shell command of the test PC, only when the factory_shell option
// enabled it at start.
BOOLEAN bShellCommand(char* pcLine) {
  if (!opt_factory_shell) {
    log_me("factory test: shell command refused (no factory_shell option)");
    vReply(pcLine, "Error in system command!\n\r");
    return TRUE;
  }
  printf("Trying system command %s\n", pcLine);
  fflush(stdout);
  errno = 0;
  if (H_SHELL_nSystem(pcLine) == 0) {
    vReply(pcLine, "Command Completed Successfully!\n\r");
  } else {
    printf("syscmd failed! %s\n", strerror(errno));
    fflush(stdout);
    vReply(pcLine, "Error in system command!\n\r");
  }
  return TRUE;
}

BOOLEAN bGraphicsCheck(char* pcLine) {
  printf("Trying %s\n", GRAPHICS_CHECK);
  fflush(stdout);
  vReply(pcLine, H_SHELL_nSystem(GRAPHICS_CHECK) == 0 ? "GPU present\n\r" : "No GPU\n\r");
  return TRUE;
}

// i and f: accepted and echoed.
BOOLEAN bEcho(char*) { return TRUE; }

}  // namespace

const INLINETEST_COMMAND s_tLookupCommand[15] = {
    {bWriteSetting, 'w', TRUE},   {bReadSetting, 'r', TRUE},    {bClearUserData, 'c', FALSE},
    {bVersion, 'v', FALSE},       {bResetGps, 'g', FALSE},      {bErase, 'e', FALSE},
    {bStopTimer, 'S', FALSE},     {bExit, 'x', FALSE},          {bDisplayMessage, 'd', TRUE},
    {T_INLINETEST_bRunTest, 't', TRUE}, {bMapChecksum, 'm', FALSE}, {bShellCommand, 'l', TRUE},
    {bGraphicsCheck, 'p', FALSE}, {bEcho, 'i', TRUE},           {bEcho, 'f', TRUE},
};

BOOLEAN T_INLINETEST_bCheckMaps() {
  char* pcDir = U_FILE_psCreateDeviceName("mvn", 0);
  char* pcList = U_FILE_psComposeFileName(pcDir, MAP_CHECKSUM_LIST);
  const BOOLEAN bOk = pcList != nullptr ? H_INLINETEST_bVerifyMapChecksums(pcList) : FALSE;
  if (pcList != nullptr) H_MEMORY_vFree(pcList);
  if (pcDir != nullptr) H_MEMORY_vFree(pcDir);
  return bOk;
}
