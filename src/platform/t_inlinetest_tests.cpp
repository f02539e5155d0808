// The "t" command: one test per line, picked by the line's first field. The
// checks of measured values, files, cards, the serial loop-back and the
// network run here in the factory-test task's thread and answer at once;
// the keypad, display, backlight, buzzer and sonar tests start the test
// timer and answer later from its ticks or from the operator's keys.
#include <arpa/inet.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "platform/dd_sd.h"
#include "platform/host/h_hostpath.h"
#include "platform/host/h_shell.h"
#include "platform/t_inlinetest_int.h"
#include "platform/u_file.h"
#include "runtime/h_nvram.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/t_nvram.h"

namespace {

constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr TICKS CHECK_STEP_MS = 10;
constexpr TICKS OPERATOR_TICK_MS = 500;
constexpr TICKS KEYPAD_DEFAULT_MS = 2000;
constexpr S32 DISPLAY_COUNT_START = 5;
constexpr S32 BACKLIGHT_COUNT_START = 3;
constexpr U32 BACKLIGHT_LEVELS[] = {3, 6, 10};
constexpr U32 PASSED_ALL_BIT = 30;
constexpr const char* LOOPBACK_TEXT = "%TEST PASSED\n";
constexpr U32 LOOPBACK_COMPARE = 14;
constexpr TICKS LOOPBACK_WAIT_MS = 250;
constexpr U8 LOOPBACK_PORTS[] = {2, 3};
constexpr size_t INTERFACE_LINE = 255;
constexpr const char* NO_INTERFACE = "grep Failed!";

U32 s_u32BacklightLevel = 0;

// A check's outcome and the whole number it reports.
struct CHECK {
  TEST_RESULT eResult;
  S32 s32Display;
};

const char* pcPassFail(TEST_RESULT e) { return e == PASS ? "Pass " : "Fail "; }

void vSetDisplayValue(S32 s32Value) {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  g_sInlineTest.s32DisplayValue = s32Value;
}

// A measured value against its limits; the report rounds, the comparison
// does not.
CHECK sCheckValue(FOURCHARID fcid, S32 s32Min, S32 s32Max, bool bNeedValid) {
  float f = 0.0f;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchFloat(fcid, &f, &bValid) || (bNeedValid && !bValid)) {
    return CHECK{PENDING, g_sInlineTest.s32DisplayValue};
  }
  const CHECK c{(static_cast<float>(s32Min) <= f && f <= static_cast<float>(s32Max)) ? PASS : FAIL,
                static_cast<S32>(f + 0.5f)};
  vSetDisplayValue(c.s32Display);
  return c;
}

CHECK sCheckAccessory() {
  BOOLEAN bPresent = FALSE, bValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_AC01, &bPresent, &bValid) || !bValid) {
    return CHECK{PENDING, g_sInlineTest.s32DisplayValue};
  }
  return CHECK{bPresent ? PASS : FAIL, g_sInlineTest.s32DisplayValue};
}

// Runs the check until it passes or the time-out (rounded down to 10 ms)
// has gone; once when the time-out is 0.
template <typename F>
CHECK sRepeat(F fnCheck, S32 s32TimeoutMs) {
  const U64 u64Limit = s32TimeoutMs > 0 ? static_cast<U64>(s32TimeoutMs / 10 * 10) : 0;
  const U64 u64Start = L_CLOCK_qwGetTimeInMillis();
  CHECK c = fnCheck();
  while (c.eResult != PASS && L_CLOCK_qwGetTimeInMillis() - u64Start < u64Limit) {
    L_CLOCK_Sleep(CHECK_STEP_MS);
    c = fnCheck();
  }
  T_INLINETEST_vSetResult(c.eResult);
  return c;
}

// A path of the test PC: a board path (absolute) lies under the host root.
// Only a plain file counts, and a FIFO does not hold the test up.
bool bOpensForReading(const char* pcPath) {
  if (pcPath == nullptr || *pcPath == '\0') return false;
  char acReal[512];
  const char* pcReal = pcPath[0] == '/' ? H_HOSTPATH_pcResolve(pcPath, acReal, sizeof acReal) : pcPath;
  if (pcReal == nullptr) return false;
  FILE* pf = U_FILE_pOpen(pcReal, "r");
  if (pf == nullptr) return false;
  fclose(pf);
  return true;
}

void vNothing(char* pcLine) { pcLine[0] = '\0'; }

// 1: the keypad; the keys drive it (t_inlinetest_keys.cpp).
void vKeypad(char* pcLine, const INLINETEST_FIELDS* pFields) {
  T_INLINETEST_vStartKeypad(T_INLINETEST_s32Field(pFields, 1));
  vNothing(pcLine);
  T_INLINETEST_vRedraw();
}

// 2: the colours of the screen change every 500 ms.
void vDisplay(char* pcLine, const INLINETEST_FIELDS* pFields) {
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.s32Counter = T_INLINETEST_s32Field(pFields, 1) == 0 ? DISPLAY_COUNT_START : 0;
  }
  T_INLINETEST_vStartTimer(OPERATOR_TICK_MS, OPERATOR_TICK_MS);
  vNothing(pcLine);
  T_INLINETEST_vRedraw();
}

void vContrast(char* pcLine, const INLINETEST_FIELDS*) {
  vNothing(pcLine);
  T_INLINETEST_vRedraw();
}

// 5: the backlight steps through its levels every 500 ms.
void vBacklight(char*, const INLINETEST_FIELDS* pFields) {
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.s32Counter = T_INLINETEST_s32Field(pFields, 1) != 0 ? BACKLIGHT_COUNT_START : 0;
  }
  s_u32BacklightLevel = 0;
  T_INLINETEST_vStartTimer(OPERATOR_TICK_MS, OPERATOR_TICK_MS);
}

// 6: the large-fish alarm sounds every 500 ms.
void vBuzzer(char*, const INLINETEST_FIELDS*) { T_INLINETEST_vStartTimer(OPERATOR_TICK_MS, OPERATOR_TICK_MS); }

void vSpeed(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const S32 s32Max = T_INLINETEST_s32Field(pFields, 1), s32Min = T_INLINETEST_s32Field(pFields, 2);
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.testParams.s16MaxSpeed = static_cast<S16>(s32Max);
    g_sInlineTest.testParams.s16MinSpeed = static_cast<S16>(s32Min);
  }
  const CHECK c =
      sRepeat([&] { return sCheckValue(KEY_ISTW, s32Min, s32Max, false); }, T_INLINETEST_s32Field(pFields, 3));
  if (c.eResult == PENDING) {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "Paddle Wheel Test --No speed detected\n\r");
  } else {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "Paddle Wheel Test %s, %d\n\r", pcPassFail(c.eResult), c.s32Display);
  }
  if (c.eResult == PASS) T_INLINETEST_vTestPassed(TESTING_SPEED);
  T_INLINETEST_vRedraw();
}

// 9 and 10: a water temperature; the limits are kept only when it passes.
void vWaterTemperature(char* pcLine, const INLINETEST_FIELDS* pFields, TEST_TYPE eTest) {
  const bool bTransducer = eTest == TESTING_TRANSDUCER_WATER_TEMPERATURE;
  const S32 s32Max = T_INLINETEST_s32Field(pFields, 1), s32Min = T_INLINETEST_s32Field(pFields, 2);
  const CHECK c = sRepeat([&] { return sCheckValue(bTransducer ? KEY_ITMT : KEY_ITMS, s32Min, s32Max, !bTransducer); },
                          T_INLINETEST_s32Field(pFields, 3));
  if (c.eResult == PENDING) {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "%s", INLINETEST_NAK);
  } else {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "%s%s, %d\n\r", bTransducer ? "Transducer Water Test " : "Speed Water Test ",
             pcPassFail(c.eResult), c.s32Display);
  }
  if (c.eResult == PASS) {
    {
      L_MUTEX_GUARD guard(RES_INLINETEST);
      V3_TEST_PARAMETERS& p = g_sInlineTest.testParams;
      (bTransducer ? p.s16MaxTransducerTemp : p.s16MaxPaddleWheelTemp) = static_cast<S16>(s32Max);
      (bTransducer ? p.s16MinTransducerTemp : p.s16MinPaddleWheelTemp) = static_cast<S16>(s32Min);
    }
    T_INLINETEST_vTestPassed(eTest);
  }
  T_INLINETEST_vRedraw();
}

void vTransducerTemperature(char* pcLine, const INLINETEST_FIELDS* pFields) {
  vWaterTemperature(pcLine, pFields, TESTING_TRANSDUCER_WATER_TEMPERATURE);
}
void vSpeedTemperature(char* pcLine, const INLINETEST_FIELDS* pFields) {
  vWaterTemperature(pcLine, pFields, TESTING_SPEED_WATER_TEMPERATURE);
}

void vAccessory(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const CHECK c = sRepeat(sCheckAccessory, T_INLINETEST_s32Field(pFields, 1));
  snprintf(pcLine, INLINETEST_LINE_SIZE, "Accessory Port Test %s, %d\n\r", pcPassFail(c.eResult), c.s32Display);
  if (c.eResult == PASS) T_INLINETEST_vTestPassed(TESTING_ACCESSORY_PORT);
  T_INLINETEST_vRedraw();
}

void vBattery(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const S32 s32Max = T_INLINETEST_s32Field(pFields, 1), s32Min = T_INLINETEST_s32Field(pFields, 2);
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.testParams.s16MaxVoltage = static_cast<S16>(s32Max);
    g_sInlineTest.testParams.s16MinVoltage = static_cast<S16>(s32Min);
  }
  const CHECK c = sRepeat([&] { return sCheckValue(KEY_IVLT, s32Min, s32Max, true); }, T_INLINETEST_s32Field(pFields, 3));
  snprintf(pcLine, INLINETEST_LINE_SIZE, "Battery Test %s, %d\n\r", pcPassFail(c.eResult), c.s32Display);
  if (c.eResult == PASS) T_INLINETEST_vTestPassed(TESTING_BATTERY_VOLTAGE);
  T_INLINETEST_vRedraw();
}

// 13 and 14: files of the internal storage, both or either.
void vFiles(char* pcLine, const INLINETEST_FIELDS* pFields, TEST_TYPE eTest) {
  const bool b1 = bOpensForReading(T_INLINETEST_pcField(pFields, 1));
  const bool b2 = bOpensForReading(T_INLINETEST_pcField(pFields, 2));
  const bool bBoth = strcmp(T_INLINETEST_pcField(pFields, 3), "1") == 0;
  const TEST_RESULT e = (bBoth ? (b1 && b2) : (b1 || b2)) ? PASS : FAIL;
  T_INLINETEST_vSetResult(e);
  snprintf(pcLine, INLINETEST_LINE_SIZE, "%s%s\n\r", eTest == TESTING_NAND_MAP ? "NAND Map Test " : "NAND Simulator Test ",
           pcPassFail(e));
  if (e == PASS) T_INLINETEST_vTestPassed(eTest);
  T_INLINETEST_vRedraw();
}
void vMapFiles(char* pcLine, const INLINETEST_FIELDS* pFields) { vFiles(pcLine, pFields, TESTING_NAND_MAP); }
void vSimulatorFiles(char* pcLine, const INLINETEST_FIELDS* pFields) { vFiles(pcLine, pFields, TESTING_NAND_SIM); }

const char* pcSlotName(U32 u32Slot) { return u32Slot == 0 ? "Left " : "Right "; }

// 16: a card with TEST.TXT in the slot. The card is unmounted again, so the
// test can run as often as the operator swaps cards.
void vCard(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const U32 u32Slot = static_cast<U32>(T_INLINETEST_s32Field(pFields, 1));
  TEST_RESULT e = PENDING;
  if (DD_SD_bInitCard(u32Slot)) {
    char acBoard[32];
    snprintf(acBoard, sizeof acBoard, "/mnt/mmc%d/TEST.TXT", static_cast<int>(u32Slot));
    e = bOpensForReading(acBoard) ? PASS : FAIL;
    DD_SD_vUmount(u32Slot);
  }
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.eTestResult = e;
    g_sInlineTest.u32CardSlot = u32Slot;
    if (e == PASS) ++g_sInlineTest.testParams.u8NumberMMC_Slots;
  }
  const char* pcResult = e == PASS ? "MMC Test Pass" : e == PENDING ? "MMC Test Fail Card not Found" : "MMC Test Fail";
  snprintf(pcLine, INLINETEST_LINE_SIZE, "%s in %sslot\n\r", pcResult, pcSlotName(u32Slot));
  if (e == PASS) T_INLINETEST_vTestPassed(TESTING_MMC);
  T_INLINETEST_vRedraw();
}

// 17: the card has been taken out.
void vCardRemoved(char* pcLine, const INLINETEST_FIELDS* pFields) {
  const U32 u32Slot = static_cast<U32>(T_INLINETEST_s32Field(pFields, 1));
  const TEST_RESULT e = DD_SD_bIsCardPresent(u32Slot) ? PENDING : PASS;
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.eTestResult = e;
    g_sInlineTest.u32CardSlot = u32Slot;
    if (e == PASS) g_sInlineTest.eCurrentTest = WAITING_FOR_TEST;
  }
  snprintf(pcLine, INLINETEST_LINE_SIZE, "%s in %sslot\n\r",
           e == PASS ? "MMC Test Pass" : "MMC Test Fail Card Still in Unit", pcSlotName(u32Slot));
  T_INLINETEST_vRedraw();
}

// One port's loop-back: what is sent must come back the same. Bytes left
// from before are dropped first; each byte is waited for at most 250 ms.
bool bLoopBack(U8 u8Port, char* pcReceived, size_t nReceived) {
  const QUEUE q = T_UART_nGetQueue(u8Port, FALSE);
  (void)L_QUEUE_Purge(q);
  (void)U_UART_bTransmitData(u8Port, LOOPBACK_TEXT, static_cast<int>(strlen(LOOPBACK_TEXT)));
  size_t n = 0;
  U16 u16 = 0;
  while (n < LOOPBACK_COMPARE && n + 1 < nReceived && L_QUEUE_GetWaitTicks(q, &u16, LOOPBACK_WAIT_MS) == lsSUCCESS) {
    pcReceived[n++] = static_cast<char>(u16 & 0xFF);
    if ((u16 & 0xFF) == '\n') break;
  }
  pcReceived[n] = '\0';
  return strncmp(pcReceived, LOOPBACK_TEXT, LOOPBACK_COMPARE) == 0;
}

// 18: ports 2 and 3 each wired back to themselves.
void vSerialLoopBack(char* pcLine, const INLINETEST_FIELDS*) {
  char acReceived[LOOPBACK_COMPARE + 1] = "";
  bool bPass = false;
  for (U8 u8Port : LOOPBACK_PORTS) {
    bPass = bLoopBack(u8Port, acReceived, sizeof acReceived);
    if (!bPass) break;
  }
  acReceived[strcspn(acReceived, "\r\n")] = '\0';
  const TEST_RESULT e = bPass ? PASS : FAIL;
  T_INLINETEST_vSetResult(e);
  snprintf(pcLine, INLINETEST_LINE_SIZE, "External NMEA Test %s%s\n\r", bPass ? "Pass " : "Fail", acReceived);
  if (bPass) T_INLINETEST_vTestPassed(TESTING_EXTERNAL_NMEA);
  T_INLINETEST_vRedraw();
}

// The broadcast line of the network interface, through a temporary file of
// our own that is gone afterwards.
void vInterfaceLine(char* pcOut, size_t nOut) {
  snprintf(pcOut, nOut, "%s", NO_INTERFACE);
  char acPath[] = "/tmp/tolvex-ipadd-XXXXXX";
  const int fd = mkstemp(acPath);
  if (fd < 0) return;
  close(fd);
  char acCommand[96];
  snprintf(acCommand, sizeof acCommand, "ifconfig | grep Bcast > %s", acPath);
  (void)H_SHELL_nSystem(acCommand);
  if (FILE* pf = fopen(acPath, "r")) {
    if (fgets(pcOut, static_cast<int>(nOut), pf) == nullptr) snprintf(pcOut, nOut, "%s", NO_INTERFACE);
    fclose(pf);
  }
  (void)unlink(acPath);
  pcOut[strcspn(pcOut, "\r\n")] = '\0';
  printf("%s\n", pcOut);
  fflush(stdout);
}

// 20: a ping to the test PC's address, which must be a dotted IPv4 address:
// the text goes to a shell.
void vEthernet(char* pcLine, const INLINETEST_FIELDS* pFields) {
  char acInterface[INTERFACE_LINE];
  vInterfaceLine(acInterface, sizeof acInterface);
  char acAddress[64];
  snprintf(acAddress, sizeof acAddress, "%s", T_INLINETEST_pcField(pFields, 1));
  char acError[64];
  snprintf(acError, sizeof acError, "%s", acAddress);
  TEST_RESULT e = FAIL;
  in_addr sAddr{};
  if (acAddress[0] != '\0') {
    log_me("address:  %s", acAddress);
    if (inet_pton(AF_INET, acAddress, &sAddr) == 1) {
      char acCommand[96];
      snprintf(acCommand, sizeof acCommand, "ping -c 1 %s > /dev/null", acAddress);
      errno = 0;
      const int nStatus = H_SHELL_nSystem(acCommand);
      const int nErr = errno;
      log_me("system \"%s\" result %d %d %s", acCommand, nStatus, nErr, strerror(nErr));
      if (nStatus == 0) e = PASS;
      else snprintf(acError, sizeof acError, "%d", nStatus);
    } else {
      log_me("factory test: not an IPv4 address, no ping");
    }
  }
  T_INLINETEST_vSetResult(e);
  if (e == PASS) {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "Ethernet Test Pass ping address %s%s\n\r", acAddress, acInterface);
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.eCurrentTest = WAITING_FOR_TEST;
  } else {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "Ethernet Test Fail--Error No.%saddress pinged %s%s\n\r", acError,
             acAddress, acInterface);
  }
  T_INLINETEST_vRedraw();
}

// 31 and 32: the record of the run goes into the sonar settings block.
void vFinalRecord(char* pcLine, TEST_TYPE eTest) {
  if (eTest == TESTING_FINISHED_PASS) T_INLINETEST_vRecordPassed(PASSED_ALL_BIT);
  (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_TNVR, &u32Mbox, &bValid) && bValid) {
    V3_TEST_PARAMETERS sParams;
    T_INLINETEST_vGetTestParameters(&sParams);
    U8 au8Block[SONAR_DATA_BYTES] = {};
    T_INLINETEST_vEncodeTestParameters(&sParams, std::span<U8, V3_TEST_PARAMETERS_SIZE>(au8Block, V3_TEST_PARAMETERS_SIZE));
    SONAR_DATA_BLOCK sBlock;
    for (U32 i = 0; i < SONAR_DATA_BYTES / 2; ++i) {
      sBlock.au16Data[i] = static_cast<U16>(au8Block[2 * i] | (au8Block[2 * i + 1] << 8));
    }
    MSG_WRITE_SONAR_DATA msg{};
    msg.Header.Cmd = CMD_ID_WRITE_SONAR_DATA;
    msg.pSonarData = &sBlock;
    (void)L_MBOX_SendWait(static_cast<MBOX>(u32Mbox), &msg, MESSAGE_PRIORITY, SEMA_TEST_PARAMS);
  }
  T_INLINETEST_vSetTest(eTest, eTest == TESTING_FINISHED_PASS ? PASS : FAIL);
  snprintf(pcLine, INLINETEST_LINE_SIZE, "%s", eTest == TESTING_FINISHED_PASS ? INLINETEST_ACK : INLINETEST_NAK);
  T_INLINETEST_vRedraw();
}
void vAllPassed(char* pcLine, const INLINETEST_FIELDS*) { vFinalRecord(pcLine, TESTING_FINISHED_PASS); }
void vFailed(char* pcLine, const INLINETEST_FIELDS*) { vFinalRecord(pcLine, TESTING_FINISHED_FAIL); }

void vSonar(char* pcLine, const INLINETEST_FIELDS* pFields) { T_INLINETEST_vStartSonarTest(pcLine, pFields); }
void vSonarTuning(char* pcLine, const INLINETEST_FIELDS* pFields) { T_INLINETEST_vSonarTuning(pcLine, pFields); }

// Commands whose data must make sense before anything changes: a beam of
// the table, a whole tuning window, a card slot of the unit.
bool bBeamValid(const INLINETEST_FIELDS* pFields) {
  const S32 s = T_INLINETEST_s32Field(pFields, 1);
  return s >= 0 && s < static_cast<S32>(INLINETEST_SONAR_BEAMS);
}
bool bTuningValid(const INLINETEST_FIELDS* pFields) {
  if (!bBeamValid(pFields)) return false;
  if (T_INLINETEST_s32Field(pFields, 6) <= 99) return true;
  const S64 s64Index = static_cast<S64>(T_INLINETEST_s32Field(pFields, 5)) * 416 / 26;
  return s64Index - 9 >= 0 && s64Index + 9 < 4096;
}
bool bSlotValid(const INLINETEST_FIELDS* pFields) {
  const S32 s = T_INLINETEST_s32Field(pFields, 1);
  return s == 0 || s == 1;
}

struct TEST_ROW {
  TEST_TYPE eTest;
  void (*pfRun)(char* pcLine, const INLINETEST_FIELDS* pFields);
  bool (*pfValid)(const INLINETEST_FIELDS* pFields);  // null: any data
};

constexpr TEST_ROW s_aTests[] = {
    {TESTING_KEYPAD, vKeypad, nullptr},
    {TESTING_DISPLAY, vDisplay, nullptr},
    {TESTING_CONTRAST, vContrast, nullptr},
    {TESTING_BACK_LIGHT, vBacklight, nullptr},
    {TESTING_BUZZER, vBuzzer, nullptr},
    {TESTING_SONAR, vSonar, bBeamValid},
    {TESTING_SPEED, vSpeed, nullptr},
    {TESTING_TRANSDUCER_WATER_TEMPERATURE, vTransducerTemperature, nullptr},
    {TESTING_SPEED_WATER_TEMPERATURE, vSpeedTemperature, nullptr},
    {TESTING_ACCESSORY_PORT, vAccessory, nullptr},
    {TESTING_BATTERY_VOLTAGE, vBattery, nullptr},
    {TESTING_NAND_MAP, vMapFiles, nullptr},
    {TESTING_NAND_SIM, vSimulatorFiles, nullptr},
    {TESTING_MMC, vCard, bSlotValid},
    {TESTING_IF_MMC_CARD_PRESENT, vCardRemoved, bSlotValid},
    {TESTING_EXTERNAL_NMEA, vSerialLoopBack, nullptr},
    {TESTING_ETHERNET, vEthernet, nullptr},
    {TEST_SONAR_TUNING, vSonarTuning, bTuningValid},
    {TESTING_FINISHED_PASS, vAllPassed, nullptr},
    {TESTING_FINISHED_FAIL, vFailed, nullptr},
};

const TEST_ROW* pFindTest(S32 s32Test) {
  for (const TEST_ROW& r : s_aTests) {
    if (r.eTest == s32Test) return &r;
  }
  return nullptr;
}

void vBacklightTick() {
  (void)H_DATABASE_bUpdateValueU32(KEY_CBAK, BACKLIGHT_LEVELS[s_u32BacklightLevel], P_TESTMODE);
  s_u32BacklightLevel = (s_u32BacklightLevel + 1) % std::size(BACKLIGHT_LEVELS);
  L_MUTEX_GUARD guard(RES_INLINETEST);
  --g_sInlineTest.s32Counter;
}

}  // namespace

BOOLEAN T_INLINETEST_bRunTest(char* pcLine) {
  INLINETEST_FIELDS sFields;
  T_INLINETEST_vSplitFields(pcLine, &sFields);
  const S32 s32Test = sFields.as32Value[0];
  const TEST_ROW* pRow = pFindTest(s32Test);
  if (pRow != nullptr && pRow->pfValid != nullptr && !pRow->pfValid(&sFields)) {
    snprintf(pcLine, INLINETEST_LINE_SIZE, "%s", INLINETEST_NAK);
    return TRUE;
  }
  T_INLINETEST_vSetTest(static_cast<TEST_TYPE>(s32Test), PENDING);
  // Any other test: the line, as far as the split left it, goes back.
  if (pRow != nullptr) pRow->pfRun(pcLine, &sFields);
  return TRUE;
}

void T_INLINETEST_vTimerTick() {
  switch (g_sInlineTest.eCurrentTest) {
    case TESTING_KEYPAD:
      T_INLINETEST_vSetResult(FAIL);
      T_INLINETEST_vSend("Fail--Timeout occured");
      break;
    case TESTING_DISPLAY: {
      L_MUTEX_GUARD guard(RES_INLINETEST);
      ++g_sInlineTest.s32Counter;
      break;
    }
    case TESTING_BACK_LIGHT:
      vBacklightTick();
      break;
    case TESTING_BUZZER:
      (void)L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
      break;
    case TESTING_SONAR:
      T_INLINETEST_vSonarTick();
      break;
    default:
      return;
  }
  T_INLINETEST_vRedraw();
}

void T_INLINETEST_vStartKeypad(S32 s32TimeoutMs) {
  {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    g_sInlineTest.u32KeyStep = 0;
    g_sInlineTest.strLastKeyAction[0] = '\0';
    g_sInlineTest.strPrevKeyAction[0] = '\0';
  }
  const TICKS tTimeout = s32TimeoutMs >= 10 ? static_cast<TICKS>(s32TimeoutMs / 10 * 10) : KEYPAD_DEFAULT_MS;
  T_INLINETEST_vStartTimer(tTimeout, 0);
}

void T_INLINETEST_vEncodeTestParameters(const V3_TEST_PARAMETERS* pParams,
                                        std::span<U8, V3_TEST_PARAMETERS_SIZE> au8Out) {
  size_t n = 0;
  auto put16 = [&](U16 u) {
    au8Out[n++] = static_cast<U8>(u);
    au8Out[n++] = static_cast<U8>(u >> 8);
  };
  const V3_TEST_PARAMETERS& p = *pParams;
  put16(static_cast<U16>(p.u32Version_X10));
  put16(static_cast<U16>(p.u32Version_X10 >> 16));
  for (S16 s : {p.s16MaxSpeed, p.s16MinSpeed, p.s16MaxTransducerTemp, p.s16MinTransducerTemp, p.s16MaxPaddleWheelTemp,
                p.s16MinPaddleWheelTemp, p.s16MaxVoltage, p.s16MinVoltage, p.s16SatelliteNo, p.s16MinCNOvalue,
                p.s16MaxCNOvalue}) {
    put16(static_cast<U16>(s));
  }
  au8Out[n++] = p.u8NumberMMC_Slots;
  au8Out[n++] = p.u8NumberSonarBeams;
  for (S16 s : p.as16Reserve) put16(static_cast<U16>(s));
  for (const V3_BEAM_DATA& b : p.aBeamData) {
    for (S16 s : {b.s16TransmitFrequency, b.s16RecieverNumber, b.s16Bandwidth, b.s16MinSignalLevel,
                  b.s16MaxSignalLevel, b.s16MinDepth, b.s16MaxDepth, b.s16NoiseFloor}) {
      put16(static_cast<U16>(s));
    }
    for (S16 s : b.as16BeamReserve) put16(static_cast<U16>(s));
  }
}

void T_INLINETEST_vDecodeTestParameters(std::span<const U8, V3_TEST_PARAMETERS_SIZE> au8In,
                                        V3_TEST_PARAMETERS* pParams) {
  size_t n = 0;
  auto get16 = [&]() {
    const U16 u = static_cast<U16>(au8In[n] | (au8In[n + 1] << 8));
    n += 2;
    return static_cast<S16>(u);
  };
  V3_TEST_PARAMETERS& p = *pParams;
  const U16 u16Low = static_cast<U16>(get16());
  p.u32Version_X10 = u16Low | (static_cast<U32>(static_cast<U16>(get16())) << 16);
  for (S16* ps : {&p.s16MaxSpeed, &p.s16MinSpeed, &p.s16MaxTransducerTemp, &p.s16MinTransducerTemp,
                  &p.s16MaxPaddleWheelTemp, &p.s16MinPaddleWheelTemp, &p.s16MaxVoltage, &p.s16MinVoltage,
                  &p.s16SatelliteNo, &p.s16MinCNOvalue, &p.s16MaxCNOvalue}) {
    *ps = get16();
  }
  p.u8NumberMMC_Slots = au8In[n++];
  p.u8NumberSonarBeams = au8In[n++];
  for (S16& s : p.as16Reserve) s = get16();
  for (V3_BEAM_DATA& b : p.aBeamData) {
    for (S16* ps : {&b.s16TransmitFrequency, &b.s16RecieverNumber, &b.s16Bandwidth, &b.s16MinSignalLevel,
                    &b.s16MaxSignalLevel, &b.s16MinDepth, &b.s16MaxDepth, &b.s16NoiseFloor}) {
      *ps = get16();
    }
    for (S16& s : b.as16BeamReserve) s = get16();
  }
}
