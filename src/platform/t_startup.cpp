// Start-up task (task 17, mailbox 17 M_STARTUP, key TTAR).
//
// Design: one thread. During its initialisation it starts the display, view,
// view-key, settings-file, keyboard and menu tasks one at a time at priority 2
// and waits until each has come up (a semaphore or its mailbox key), repairs
// the settings header and reads the model, then sets bStartupTaskInitialized
// so that Main starts the remaining tasks. Its loop waits on its mailbox (52),
// the poll timer (69), the splash/menu timer (77) and the personalisation
// reply (120). The splash ends on the 8 s timer or a key; the start-up menu
// closes 5 s after its last key; the disclaimer waits for a key. Starting the
// system writes CCST and sends CMD_ID_RUN_SYSTEM once to 43 mailboxes without
// waiting; from then on the one timer polls the settings database every 2 s.
// Layer requests that must be in place before the next step are sent with an
// acknowledgement on 77 and waited for.
#include "t_startup.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>

#include "generated/g_language.h"
#include "runtime/language.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/dd_board.h"
#include "platform/host/h_inputdev.h"
#include "platform/t_main.h"
#include "platform/t_startup_edit.h"
#include "platform/t_startup_phrases.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/runtime_error.h"
#include "runtime/t_nvram.h"
#include "runtime/version.h"
#include "sonar/s_detect.h"
#include "ui/g_truetype.h"
#include "ui/t_info.h"
#include "ui/t_keyboard.h"
#include "ui/t_menu.h"
#include "ui/t_view_list.h"
#include "ui/u_convert.h"
#include "ui/u_fonts.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"
#include "runtime/l_testreset.h"

using namespace T_STARTUP_PHRASES;

namespace {


constexpr PRIORITY MSG_PRIORITY = 3;
constexpr U32 ALL_KEYS_BUT_POWER = 0xFBFE;
constexpr U32 EVERY_KEY_BUT_POWER = 0xFFFE;

// Settings header: key, default.
struct HEADER_ITEM {
  FOURCHARID fcid;
  U32 u32Default;
};
constexpr HEADER_ITEM s_sMyItems[] = {
    {KEY_SMDL, MODEL_DEFAULT}, {KEY_CREV, 0},         {KEY_SEDB, 0xFFFFFFFFu},
    {KEY_SEDU, 0xFFFFFFFFu}, {KEY_SEIB, 0xFFFFFFFFu}, {KEY_SEIU, 0xFFFFFFFFu},
    {KEY_SENB, 0xFFFFFFFFu}, {KEY_SENU, 0xFFFFFFFFu},              {KEY_SETB, 0xFFFFFFFFu},
};

constexpr LAYER_ID layerSequence[3] = {DIAGNOSTIC_SELF_TEST, DIAGNOSTIC_ACCESSORY_CATALOG,
                                       DIAGNOSTIC_GPS_CARTOGRAPHY};

constexpr MBOX mboxTaskMailboxes[43] = {
    M_DISPLAY,     M_KEYB,      M_MENU,         M_NVRAM,       M_VIEWKEY,     M_VIEW,         M_COM1A,
    M_INLINETEST,  M_TONE,      M_INFO,         M_ACCESSORY,   M_ACC_COMM,    M_BAROMETER,    M_DOWNRIGGER,
    M_GATEWAY,     M_GATEWAY_NAV, M_SPEED,      M_MMC,         M_CHART,       M_CHART3D,      M_HTML,
    M_NAV,         M_CHART_INFO, M_NMEA,        M_ALARM,       M_PCCOM,       M_WTEMP,        M_BATTERY,
    M_BUTTON,      M_PING,      M_PROCESS,      M_HISTORY,     M_NETPING,     M_XMWEATHER,    M_XMWEATHER_DATA,
    M_RADAR,       M_RADAR_DATA, M_RADAR_SERVER, M_RADAR_SERVER_TCP, M_RADAR_CLIENT, M_PIVORA, M_SYSTIME_EDIT,
    M_BT_REMOTE,
};

// Positions of this task's menu rows in the global menu order.
constexpr MENU_PRIORITY MENU_SET_LANGUAGE = static_cast<MENU_PRIORITY>(300);
constexpr MENU_PRIORITY MENU_SONAR_ENABLED = static_cast<MENU_PRIORITY>(301);
constexpr MENU_PRIORITY MENU_DEMO_ENABLED = static_cast<MENU_PRIORITY>(302);
constexpr MENU_PRIORITY MENU_WATER_TYPE = static_cast<MENU_PRIORITY>(303);
constexpr MENU_PRIORITY MENU_MAX_DEPTH_TO_PING = static_cast<MENU_PRIORITY>(304);

// Language names by LANGUAGE.
constexpr MENU_NAME s_apLanguageNames[NUMBER_OF_LANGUAGES] = {
    &PHRASE_LANGUAGE_ENGLISH,   &PHRASE_LANGUAGE_DANISH,     &PHRASE_LANGUAGE_DUTCH,    &PHRASE_LANGUAGE_FINNISH,
    &PHRASE_LANGUAGE_FRENCH,    &PHRASE_LANGUAGE_GERMAN,     &PHRASE_LANGUAGE_GREEK,    &PHRASE_LANGUAGE_HUNGARIAN,
    &PHRASE_LANGUAGE_ITALIAN,   &PHRASE_LANGUAGE_NORWEGIAN,  &PHRASE_LANGUAGE_POLISH,   &PHRASE_LANGUAGE_PORTUGUESE,
    &PHRASE_LANGUAGE_SPANISH,   &PHRASE_LANGUAGE_SWEDISH,    &PHRASE_LANGUAGE_CZECH,    &PHRASE_LANGUAGE_CROATIAN,
    &PHRASE_LANGUAGE_RUSSIAN,   &PHRASE_LANGUAGE_BULGARIAN,  &PHRASE_LANGUAGE_ESTONIAN, &PHRASE_LANGUAGE_LATVIAN,
    &PHRASE_LANGUAGE_LITHUANIAN, &PHRASE_LANGUAGE_TURKISH,
};
// The language menus' values in menu order: 22 for the first international
// group, 3 for the second.
constexpr U32 s_pLanguageNums1[22] = {0, 17, 15, 14, 1, 2, 18, 3, 4, 5, 6, 7, 8, 19, 20, 9, 10, 11, 16, 12, 13, 21};
constexpr U32 s_pLanguageNums2[3] = {0, 15, 16};
consteval std::array<MENU_NAME, 22> LanguageList1() {
  std::array<MENU_NAME, 22> a{};
  for (size_t i = 0; i < a.size(); ++i) a[i] = s_apLanguageNames[s_pLanguageNums1[i]];
  return a;
}
constexpr std::array<MENU_NAME, 22> s_apLanguageList1 = LanguageList1();
constexpr MENU_NAME s_apLanguageList2[3] = {&PHRASE_LANGUAGE_ENGLISH, &PHRASE_LANGUAGE_CROATIAN, &PHRASE_LANGUAGE_RUSSIAN};

constexpr MENU_NAME s_apOffOn[2] = {&PHRASE_Off, &PHRASE_On};
constexpr MENU_NAME s_apOffVisible[2] = {&PHRASE_Off, &PHRASE_Visible};
constexpr U32 s_au32ZeroOne[2] = {0, 1};
constexpr MENU_NAME s_apWaterTypes[3] = {&PHRASE_Fresh, &PHRASE_Salt_Shallow, &PHRASE_Salt_Deep};
constexpr U32 s_au32WaterTypes[3] = {0, 2, 1};

// Maximum depth to ping, with the maxima the quick configuration offers.
constexpr MENU_LIMITS s_sMaxDepthLimits[] = {
    {U_FEET, 1.0f, 1500.0f, 1.0f},
    {U_METRES, 0.0f, 500.0f, 1.0f},
    {U_FATHOMS, 0.0f, 250.0f, 1.0f},
    {U_NONE, 1.0f, 10.0f, 1.0f},
};
constexpr MENU_STEP_LEVELS s_sMaxDepthLevels[] = {
    {U_FEET, 50.0f, 150.0f},
    {U_METRES, 15.0f, 45.0f},
    {U_FATHOMS, 10.0f, 25.0f},
    {U_NONE, 15.0f, 45.0f},
};

// The two hidden six-press cursor sequences of System Status.
constexpr CURSOR_POSITION s_aeSuperUserOn[6] = {CURSOR_NORTH, CURSOR_NORTH, CURSOR_SOUTH,
                                                CURSOR_SOUTH, CURSOR_WEST,  CURSOR_EAST};
constexpr CURSOR_POSITION s_aeSuperUserOff[6] = {CURSOR_SOUTH, CURSOR_SOUTH, CURSOR_NORTH,
                                                 CURSOR_NORTH, CURSOR_EAST,  CURSOR_WEST};

STARTUP_TIMES s_sTimes;
TIMER_INFO* s_pTimer = nullptr;
BOOLEAN s_bInMenu = FALSE;
BOOLEAN s_bQuickConfigMenuDisplayed = FALSE;
BOOLEAN s_bDiagnosticMode = FALSE;
BOOLEAN s_bInitialState = FALSE;
BOOLEAN s_bShutDown = FALSE;
std::atomic<BOOLEAN> s_bPollTimerRunning{FALSE};  // read by other threads
S32 s_s32TransducerConnectedTimer = 2000;
int numSequence = 0;
BOOLEAN viewKeyDown = FALSE;
U32 u32AgeCountdown = 300;
U32 s_u32InitialisedMs = 0;  // process time at the end of the initialisation
int s_nSuperUserOn = 0;   // presses of the on sequence so far
int s_nSuperUserOff = 0;  // presses of the off sequence so far
PERSONALIZATION_DATA_BLOCK s_sPersonalBlock;

[[noreturn]] void vFatal(U32 u32Line, const char* pcText) {
  ERROR_error(__FILE__, u32Line, pcText);
  U_RESET_vReset();
  for (;;) pause();
}

void vClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

BOOLEAN bFetchValidNonZero(FOURCHARID fcid, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(fcid, pu32, &bValid) && bValid && *pu32 != 0 ? TRUE : FALSE;
}

void vSetU32(FOURCHARID fcid, U32 u32, U32 u32Priority = P_NORMAL) {
  (void)H_DATABASE_bUpdateValueU32(fcid, u32, u32Priority);
}

// Is the boolean key set and equal to the value?
bool bIsSetTo(FOURCHARID fcid, BOOLEAN bValue) {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(fcid, &b) && (b != 0) == (bValue != 0);
}

void vWaitForKey(FOURCHARID fcid) {
  U32 u32 = 0;
  while (!bFetchValidNonZero(fcid, &u32)) usleep(100);
}

// Starts an early task at priority 2 so that it initialises ahead of this
// task; returns its own priority for the caller to put back.
S32 s32ExecWithHighPriority(TASK sTask) {
  const S32 s32Old = L_TASK_GetPriority(sTask);
  (void)L_TASK_SetPriority(sTask, 2);
  (void)L_TASK_Start(sTask);
  usleep(100);
  return s32Old;
}

void T_STARTUP_vExecWithHighPriority(TASK sTask) {
  const S32 s32Old = s32ExecWithHighPriority(sTask);
  if (s32Old > 0) (void)L_TASK_SetPriority(sTask, static_cast<PRIORITY>(s32Old));
}

void vSendToNvram(CMD_ID eCmd, FOURCHARID fcid) {
  U32 u32Mbox = 0;
  if (!bFetchValidNonZero(KEY_TNVR, &u32Mbox)) return;
  auto* pMsg = static_cast<MSG_NVRAM_WRITE_TO_HEADER*>(H_MEMORY_pvCalloc(1, sizeof(MSG_NVRAM_WRITE_TO_HEADER)));
  if (pMsg == nullptr) return;
  pMsg->Header.Cmd = eCmd;
  pMsg->id = fcid;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mbox), pMsg, MSG_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

void T_STARTUP_vNVRVirginSetup() {
  for (const HEADER_ITEM& item : s_sMyItems) {
    U32 u32 = 0;
    if (!H_DATABASE_bFetchU32(item.fcid, &u32)) {
      DB_DATA_TYPE db{};
      db.u32Val = item.u32Default;
      const DB_ATTRIBUTES attr{D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT};
      H_DATABASE_vReadOrSetDefault(item.fcid, &db, P_NORMAL, &attr);
      vSendToNvram(CMD_ID_WRITE_TO_HEADER, item.fcid);
    } else if (item.fcid == KEY_SMDL && u32 == 0) {
      (void)H_DATABASE_bUpdateEverythingU32(KEY_SMDL, MODEL_DEFAULT, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
      vSendToNvram(CMD_ID_WRITE_TO_HEADER, KEY_SMDL);
    }
  }
}

void T_STARTUP_bReadPersonalizationData() {
  T_STARTUP_vSetPersonalString("");
  U32 u32Mbox = 0;
  if (!bFetchValidNonZero(KEY_TNVR, &u32Mbox)) return;
  auto* pMsg = static_cast<MSG_READ_PERSONALIZED*>(H_MEMORY_pvCalloc(1, sizeof(MSG_READ_PERSONALIZED)));
  if (pMsg == nullptr) return;
  pMsg->Header.Cmd = CMD_ID_READ_PERSONALIZED;
  pMsg->pPersonData = &s_sPersonalBlock;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mbox), pMsg, MSG_PRIORITY, SEMA_PERSONAL_DATA) == 0) {
    (void)L_SEMA_Wait(SEMA_PERSONAL_DATA);
    if (pMsg->bSuccess) {
      // The block holds the file's bytes in pairs, the first of each pair low.
      char acText[STARTUP_PERSONAL_BYTES + 1];
      for (U32 i = 0; i < STARTUP_PERSONAL_BYTES / 2; ++i) {
        acText[2 * i] = static_cast<char>(s_sPersonalBlock.au16Data[i] & 0xFF);
        acText[2 * i + 1] = static_cast<char>(s_sPersonalBlock.au16Data[i] >> 8);
      }
      acText[STARTUP_PERSONAL_BYTES] = '\0';
      T_STARTUP_vSetPersonalString(acText);
      vRedraw();
    }
  }
  H_MEMORY_vFree(pMsg);
}

void T_STARTUP_vResetLanguage() {
  U32 u32Lang = 0;
  const bool bHave = H_DATABASE_bFetchU32(KEY_SLNG, &u32Lang);
  if (!bHave || (MODEL_bDomesticModel() && u32Lang != 0)) {
    (void)H_DATABASE_bUpdateEverythingU32(KEY_SLNG, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    vSendToNvram(CMD_ID_WRITE_TO_NVR, KEY_SLNG);
  } else if (MODEL_bInternationalModel2()) {
    if (u32Lang == 1) vSetU32(KEY_SLNG, 15);
    if (u32Lang == 2) vSetU32(KEY_SLNG, 16);
  }
}

// Sends a layer request and waits until the view task has taken it.
void vRegisterLayerAndWait(DRAW_FUNCTION* pfnDraw, LAYER_ID eLayer) {
  U32 u32Mbox = 0;
  if (!bFetchValidNonZero(KEY_TVUE, &u32Mbox)) return;
  auto* pMsg = static_cast<MSG_REGISTER_LAYER*>(H_MEMORY_pvMalloc(sizeof(MSG_REGISTER_LAYER)));
  if (pMsg == nullptr) return;
  *pMsg = MSG_REGISTER_LAYER{};
  pMsg->header.Cmd = CMD_ID_REGISTER_LAYER;
  pMsg->layer = eLayer;
  pMsg->where_used = USED_BY_NONE;
  pMsg->pDrawFunction = pfnDraw;
  pMsg->bDisplay = TRUE;
  pMsg->eLocation = SPLIT_FULL_WINDOW;
  // Taken and acknowledged, or refused: either way the message is ours again.
  (void)L_MBOX_SendWait(static_cast<MBOX>(u32Mbox), pMsg, MSG_PRIORITY, SEMA_TIMER_STARTUP);
  H_MEMORY_vFree(pMsg);
  (void)L_SEMA_SetPending(SEMA_TIMER_STARTUP);
}

void vStopTimer() {
  if (s_pTimer != nullptr) (void)L_TIMER_Stop(s_pTimer);
  s_bPollTimerRunning = FALSE;
}

void vRestartTimeout(TICKS tMillis) {
  vStopTimer();
  (void)L_SEMA_SetPending(SEMA_TIMER_STARTUP);
  if (s_pTimer != nullptr) (void)L_TIMER_Start(s_pTimer, tMillis, 0, SEMA_TIMER_STARTUP);
}

void vSetView(LAYER_ID eView) { vSetU32(KEY_CVEW, static_cast<U32>(eView)); }

void vUnregister(LAYER_ID eLayer) { (void)U_VIEW_bUnRegisterLayer(eLayer); }

// The interface fonts follow the language setting.
void vSelectFontsForLanguage() {
  U_FONTS_vSelectFontSet(static_cast<LANGUAGE>(nCurrentLanguage()));
}

void T_STARTUP_vSetupMenuTabs() {
  // The menu task finds a tab by its title object, so the tabs take the title
  // objects the other tasks name when they put rows on them.
  (void)U_MENU_bRegisterTab(T_VIEW_pViewsTabName(), SELECT_VIEWS_TAB_PRIORITY, nullptr, M_BASIC);
  (void)U_MENU_bRegisterTab(&Alarms, ALARM_TAB_PRIORITY, nullptr, M_BASIC);
  (void)U_MENU_bRegisterTab(&PHRASE_MENU_SETUP, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
  (void)U_MENU_bRegisterTab(&PHRASE_Accessories, ACCESSORY_TAB_PRIORITY, nullptr, M_BASIC);
}

void vRegisterLanguageMenu(bool bQuick) {
  const MENU_NAME* pNames = nullptr;
  const U32* pValues = nullptr;
  U32 u32Count = 0;
  if (MODEL_bInternationalModel1()) {
    pNames = s_apLanguageList1.data();
    pValues = s_pLanguageNums1;
    u32Count = 22;
  } else if (MODEL_bInternationalModel2()) {
    pNames = s_apLanguageList2;
    pValues = s_pLanguageNums2;
    u32Count = 3;
  } else {
    return;  // the domestic model has no language menu
  }
  if (bQuick) {
    (void)U_MENU_bRegisterQuickSelectorMenu(&PHRASE_Language, MENU_SET_LANGUAGE, KEY_SLNG, u32Count, pNames,
                                            pValues, M_BASIC);
  } else {
    (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_Language, &PHRASE_MENU_SETUP, MENU_SET_LANGUAGE, KEY_SLNG, u32Count,
                                           pNames, pValues, M_BASIC);
  }
}

void T_STARTUP_vCheckDiagnosticMode() {
  U32 u32State = 0;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State) || u32State != static_cast<U32>(STATE_DIAGNOSTIC)) return;
  BOOLEAN b = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SVST, &b)) b = FALSE;
  s_bInitialState = b;
  s_bDiagnosticMode = TRUE;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SVST, TRUE, P_NORMAL);
  // A factory reset that follows (first start, card update) puts the view
  // defaults back, SVST among them, and the current view with them: watch
  // both so System Status stays shown.
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SVST, M_STARTUP, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CVEW, M_STARTUP, TRUE, FALSE, FALSE);
}

void T_STARTUP_vStartQuickConfig() {
  U32 u32 = 0;
  if (!H_DATABASE_bFetchU32(KEY_SQCD, &u32)) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SSRD, TRUE, P_NORMAL);
    T_KEYBOARD_vRestoreFactoryDefaults();
  }
  if (bIsSetTo(KEY_SRDF, TRUE)) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SQCD, FALSE, P_NORMAL);
    L_CLOCK_Sleep(s_sTimes.tQuickConfig);
    T_MENU_vActivateQuickMenu();
    s_bQuickConfigMenuDisplayed = TRUE;
    vRedraw();
  }
}

void T_STARTUP_vResetDefaultConfigAfterMMCUpdate() {
  if (!bIsSetTo(KEY_SSRD, TRUE)) return;
  T_KEYBOARD_vRestoreFactoryDefaults();
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SSRD, FALSE, P_NORMAL);
}

void T_STARTUP_vSendMailboxAllItemsBeginningWith() {
  for (const MBOX m : mboxTaskMailboxes) {
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    if (pMsg == nullptr) continue;
    pMsg->Cmd = CMD_ID_RUN_SYSTEM;
    if (L_MBOX_Send(m, pMsg, MSG_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
  }
}

void T_STARTUP_vSendVideoOutCheck() {
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
  if (pMsg == nullptr) return;
  pMsg->Cmd = CMD_ID_START_VIDEO_OUT_CHECK;
  if (L_MBOX_Send(M_DISPLAY, pMsg, MSG_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

SYSTEM_STATE eHighlightedState() { return s_structStartupMenu[g_sStartupScreen.s32MenuLine].eState; }

}  // namespace

STARTUP_TIMES& T_STARTUP_sTimes() { return s_sTimes; }

void T_STARTUP_vStartSystem() {
  STARTUP_SCREEN_STATE& s = g_sStartupScreen;
  if (s.eDisclaimerState == DISCLAIMER_INACTIVE) {
    if (s_bInMenu) s.eState = eHighlightedState();
    if (!opt_nodisclaimer && (s.eState == STATE_NORMAL_RUN || s.eState == STATE_SIMULATION ||
                              s.eState == STATE_PRE_POINT_OF_SALE)) {
      vStopTimer();
      (void)L_SEMA_SetPending(SEMA_TIMER_STARTUP);
      vRegisterLayerAndWait(T_STARTUP_vDisplayDisclaimer, STARTUP_CHART_DISCLAIMER);
      vSetView(STARTUP_CHART_DISCLAIMER);
      s.eDisclaimerState = DISCLAIMER_ACTIVE;
      log_me("disclaimer shown");
    }
  }
  if (!s.bSystemStarted && s.eDisclaimerState != DISCLAIMER_ACTIVE) {
    const U32 u32StartMs = T_MAIN_u32MillisSinceStart();
    s.bSystemStarted = TRUE;
    vStopTimer();
    const SYSTEM_STATE eState = s_bInMenu ? eHighlightedState() : s.eState.load();
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, static_cast<U32>(eState), P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
    T_STARTUP_vCheckDiagnosticMode();
    if (eState == STATE_DIAGNOSTIC) {
      (void)U_KEYBOARD_bUnregisterKeys(M_STARTUP, EVERY_KEY_BUT_POWER);
      (void)U_KEYBOARD_bRegisterKeys(M_STARTUP, ALL_KEYS_BUT_POWER, KEY_CHANGE, FALSE, FALSE, CURSOR_4,
                                     REGISTER_SYSTEM_STATUS);
      vSetView(DIAGNOSTIC_SELF_TEST);
    } else {
      (void)U_KEYBOARD_bUnregisterKeys(M_STARTUP, EVERY_KEY_BUT_POWER);
    }
    if (eState == STATE_NORMAL_RUN || eState == STATE_SIMULATION) T_STARTUP_vStartQuickConfig();
    T_STARTUP_vResetDefaultConfigAfterMMCUpdate();
    T_STARTUP_vSendMailboxAllItemsBeginningWith();
    // Everything between the end of the initialisation and this call was the
    // start-up screens waiting for their time or a key.
    const U32 u32Now = T_MAIN_u32MillisSinceStart();
    log_me("system started in state %d: run system sent %u ms after the process start, %u ms without the start-up "
           "screens",
           static_cast<int>(eState), static_cast<unsigned>(u32Now),
           static_cast<unsigned>(s_u32InitialisedMs + (u32Now - u32StartMs)));
    H_INPUTDEV_vSystemStarted();
    if (s_pTimer == nullptr || L_TIMER_Start(s_pTimer, s_sTimes.tPoll, s_sTimes.tPoll, SEMA_TIMER_DBPOLL) == nullptr) {
      vFatal(__LINE__, "Timer Problems");
    }
    s_bPollTimerRunning = TRUE;
    vUnregister(STARTUP_SPLASH_VIEW_PRIORITY);
    vUnregister(STARTUP_MENU_VIEW_PRIORITY);
    vUnregister(STARTUP_CHART_DISCLAIMER);
    if (eState == STATE_NORMAL_RUN || eState == STATE_SIMULATION) {
      (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_Demonstration, &PHRASE_MENU_SETUP, MENU_DEMO_ENABLED, KEY_SDEN, 2,
                                             s_apOffVisible, s_au32ZeroOne, M_BASIC);
    }
  }
  T_STARTUP_vSendVideoOutCheck();
  (void)L_TASK_SetPriority(L_TASK_GetMyID(), 100);
}

void T_STARTUP_vInit() {
  STARTUP_SCREEN_STATE& s = g_sStartupScreen;
  if (H_DATABASE_bUpdateEverythingU32(KEY_TTAR, M_STARTUP, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the Startup Task Mailbox");
  }
  s.bTransducerConnected = FALSE;
  vSetU32(KEY_ITXD, 0xFFFFFFFFu);
  vSetU32(KEY_ECPM, 0);
  vSetU32(KEY_ELPM, 0);
  vSetU32(KEY_ENPM, 0);
  DD_PWM_vInitPrescalers();
  (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_STARTUP, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CCST, M_STARTUP, TRUE, FALSE, FALSE);
  if (!G_TRUETYPE_bInit()) log_me("TrueType font not available");
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  s_pTimer = L_TIMER_Allocate();
  if (s_pTimer == nullptr) vFatal(__LINE__, "NO TIMER");
  (void)L_SEMA_SetPending(SEMA_TIMER_STARTUP);
  (void)L_TIMER_Start(s_pTimer, s_sTimes.tSplash, 0, SEMA_TIMER_STARTUP);

  const S32 s32DisplayPriority = s32ExecWithHighPriority(DISPTASK);
  log_me("waiting for the display task");  // without limit: a missing display task stops the boot here
  (void)L_SEMA_Wait(SEMA_DISPINIT_COMPLETE);
  const S32 s32ViewPriority = s32ExecWithHighPriority(VIEWTASK);
  vWaitForKey(KEY_TVUE);
  (void)U_VIEW_bRegisterLayer(T_STARTUP_vDisplaySplashScreen, STARTUP_SPLASH_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                              TRUE, nullptr, nullptr, nullptr);
  vSetView(STARTUP_SPLASH_VIEW_PRIORITY);
  vRedraw();
  T_STARTUP_vExecWithHighPriority(VIEWKEYTASK);
  T_STARTUP_vExecWithHighPriority(NVRTASK);

  U32 u32Mbox = 0;
  int nTries = 0;
  while (!bFetchValidNonZero(KEY_TNVR, &u32Mbox)) {
    if (++nTries >= 50) vFatal(__LINE__, "STARTUP: Where's tNVRAM");
    L_CLOCK_Sleep(s_sTimes.tNvramTry);
  }
  T_STARTUP_vNVRVirginSetup();
  T_STARTUP_bReadPersonalizationData();

  T_STARTUP_vExecWithHighPriority(KBDTASK);
  vWaitForKey(KEY_TKBD);
  (void)U_KEYBOARD_bRegisterKeys(M_STARTUP, ALL_KEYS_BUT_POWER, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_STARTUP);

  U32 u32Model = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_SMDL, &u32Model, &bValid) || !bValid) vFatal(__LINE__, "Registering for SMDL");
  (void)MODEL_bRegisterModel(u32Model);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SMDL, M_STARTUP, TRUE, FALSE, FALSE);
  vRedraw();
  (void)VERSION_bDetectVersionChange();

  DB_DATA_TYPE dbAge{};
  const DB_ATTRIBUTES ageAttr{D_TIME, PHRASE_Time_Of_Operation, 18000};
  H_DATABASE_vReadOrSetDefault(KEY_SAGE, &dbAge, P_NORMAL, &ageAttr);
  (void)H_DATABASE_bUpdateValueU32(KEY_SAGS, dbAge.u32Val, P_NORMAL);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SDEN, TRUE, P_UNOWNED);

  T_STARTUP_vExecWithHighPriority(MENUTASK);
  vWaitForKey(KEY_TMNU);
  T_STARTUP_vSetupMenuTabs();
  vRegisterLanguageMenu(false);
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_Sonar, &PHRASE_MENU_SETUP, MENU_SONAR_ENABLED, KEY_SSEN, 2, s_apOffOn,
                                         s_au32ZeroOne, M_BASIC);
  DB_DATA_TYPE dbSelfTest{};
  const DB_ATTRIBUTES selfTestAttr{D_UNKNOWN, PHRASE_Self_Test, DB_NEVER_TIMES_OUT};
  H_DATABASE_vReadOrSetDefault(KEY_SVST, &dbSelfTest, P_NORMAL, &selfTestAttr);
  (void)U_VIEW_bRegisterLayer(T_STARTUP_vDrawSelfTestView, DIAGNOSTIC_SELF_TEST, USED_BY_NONE, 0, KEY_SVST, FALSE,
                              nullptr, nullptr, nullptr);
  // The readouts beside the status column, in the self-test view only.
  (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, INFO_SELF_TEST_LAYER,
                              DIAGNOSTIC_SELF_TEST, 0, 0, TRUE, nullptr, nullptr, nullptr);

  T_STARTUP_vResetLanguage();
  vSelectFontsForLanguage();
  U32 u32 = 0;
  if (!H_DATABASE_bFetchU32(KEY_SQCD, &u32)) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SQCD, FALSE, P_NORMAL);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SSRD, TRUE, P_NORMAL);
    T_KEYBOARD_vRestoreFactoryDefaults();
  }
  if (bIsSetTo(KEY_SRDF, TRUE)) {
    (void)H_DATABASE_bUpdateEverythingU32(KEY_SSMD, 0, P_DEFAULT_SETTING, D_DEPTH, PHRASE_Max_Depth,
                                          DB_NEVER_TIMES_OUT);
    vRegisterLanguageMenu(true);
    (void)H_DATABASE_bUpdateEverythingU32(KEY_SSWA, 0, P_GATEWAY_ATTACHED_GPS, D_UNKNOWN, PHRASE_Water_Type,
                                          DB_NEVER_TIMES_OUT);
    (void)U_MENU_bRegisterQuickSelectorMenu(&PHRASE_Water_Type, MENU_WATER_TYPE, KEY_SSWA, 3, s_apWaterTypes,
                                            s_au32WaterTypes, M_BASIC);
    (void)U_MENU_bRegisterQuickVarStepSliderMenu(&PHRASE_Max_Depth, MENU_MAX_DEPTH_TO_PING, KEY_SSMD, s_sMaxDepthLimits,
                                                 s_sMaxDepthLevels, &PHRASE_Auto, nullptr, nullptr, M_BASIC);
  }

  s.bTransducerConnected = S_DETECT_bTransducerConnected();
  if (bIsSetTo(KEY_SDEN, FALSE)) s.bTransducerConnected = TRUE;
  vSetU32(KEY_ITXD, s.bTransducerConnected);
  if (bIsSetTo(KEY_SSEN, FALSE) || bIsSetTo(KEY_SDEN, FALSE)) {
    s.eState = STATE_NORMAL_RUN;
    s_s32TransducerConnectedTimer = 0;
  } else if (s.bTransducerConnected || bIsSetTo(KEY_SFEF, TRUE)) {
    s.eState = STATE_NORMAL_RUN;
    s_s32TransducerConnectedTimer = 0;
  } else {
    s.bTransducerConnected = FALSE;
    (void)U_VIEW_bRegisterLayer(T_STARTUP_vDrawTransducerNotDetected, TRANSDUCER_NOT_DETECTED_LAYER, USED_BY_ALL, 0,
                                0, TRUE, nullptr, nullptr, nullptr);
    U32 u32Senu = 0;
    s.eState = H_DATABASE_bFetchU32(KEY_SENU, &u32Senu) && u32Senu == 0xFFFFFFFFu ? STATE_BURN_IN : STATE_POINT_OF_SALE;
  }
  if (s32DisplayPriority > 0) (void)L_TASK_SetPriority(DISPTASK, static_cast<PRIORITY>(s32DisplayPriority));
  if (s32ViewPriority > 0) (void)L_TASK_SetPriority(VIEWTASK, static_cast<PRIORITY>(s32ViewPriority));
  vRedraw();
  s.eDisclaimerState = DISCLAIMER_INACTIVE;
}

void T_STARTUP_vHandleDBPOLLTimer() {
  H_DATABASE_vSendAllInvalidData();
  U32 u32Age = 0;
  if (H_DATABASE_bFetchU32(KEY_SAGE, &u32Age)) {
    if (--u32AgeCountdown == 0) {
      u32AgeCountdown = 300;
      u32Age += 600;
      (void)H_DATABASE_bUpdateValueU32(KEY_SAGE, u32Age, P_NORMAL);
      (void)H_DATABASE_bUpdateValueU32(KEY_SAGS, u32Age, P_NORMAL);
    }
  }
  if (!g_sStartupScreen.bTransducerConnected) {
    U32 u32State = 0;
    if (H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State == static_cast<U32>(STATE_BURN_IN)) {
      s_s32TransducerConnectedTimer = 4000;
    }
    if (s_s32TransducerConnectedTimer >= 0) {
      s_s32TransducerConnectedTimer -= 2000;
      if (s_s32TransducerConnectedTimer <= 0) {
        vUnregister(TRANSDUCER_NOT_DETECTED_LAYER);
        vRedraw();
      }
    }
  }
}

void T_STARTUP_vHandleShutdown() {
  if (s_pTimer != nullptr) {
    (void)L_TIMER_Stop(s_pTimer);
    (void)L_TIMER_Release(s_pTimer);
    s_pTimer = nullptr;
  }
  vUnregister(TRANSDUCER_NOT_DETECTED_LAYER);
  vUnregister(STARTUP_SPLASH_VIEW_PRIORITY);
  vUnregister(STARTUP_MENU_VIEW_PRIORITY);
  vUnregister(STARTUP_CHART_DISCLAIMER);
  if (s_bDiagnosticMode) (void)H_DATABASE_bUpdateValueBoolean(KEY_SVST, s_bInitialState, P_NORMAL);
  s_bShutDown = TRUE;
}

void T_STARTUP_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  if (pMsg->FourCharId == KEY_SMDL) {
    (void)MODEL_bRegisterModel(pMsg->dbValue.u32Val);
    vSetU32(KEY_SLNG, 0);
    vSendToNvram(CMD_ID_WRITE_TO_NVR, KEY_SLNG);
    vSelectFontsForLanguage();
  } else if (pMsg->FourCharId == KEY_SVST) {
    if (s_bDiagnosticMode && pMsg->dbValue.u32Val == FALSE) {
      (void)H_DATABASE_bUpdateValueBoolean(KEY_SVST, TRUE, P_NORMAL);
    }
  } else if (pMsg->FourCharId == KEY_CVEW) {
    const auto eView = static_cast<LAYER_ID>(pMsg->dbValue.s32Val);
    const bool bStatusPage = std::find(std::begin(layerSequence), std::end(layerSequence), eView) !=
                             std::end(layerSequence);
    if (s_bDiagnosticMode && !bStatusPage) vSetView(layerSequence[numSequence]);
  } else if (pMsg->FourCharId == KEY_CCST) {
    g_sStartupScreen.eState = static_cast<SYSTEM_STATE>(pMsg->dbValue.s32Val);
    s_bInMenu = FALSE;
    if (g_sStartupScreen.eState == STATE_INLINE_TEST) {
      vUnregister(TRANSDUCER_NOT_DETECTED_LAYER);
      vRedraw();
    }
    if (!g_sStartupScreen.bSystemStarted) T_STARTUP_vStartSystem();
  }
}

namespace {

// Time left of the early phase, in which a start waits for the splash.
void vWaitOutEarlyPhase() {
  const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (u32Now >= s_sTimes.tEarly) return;
  U32 u32Left = s_sTimes.tEarly - u32Now;
  if (u32Left > s_sTimes.tEarlyMax) u32Left = s_sTimes.tEarlyMax;
  L_CLOCK_Sleep(u32Left);
}

void vResetSuperUser() { s_nSuperUserOn = s_nSuperUserOff = 0; }

void vSuperUser(CURSOR_POSITION eCursor) {
  auto step = [eCursor](int& n, const CURSOR_POSITION* pSeq) {
    if (n >= 6) n = 0;  // a completed sequence starts again unless the press repeats its last step
    if (pSeq[n] == eCursor) {
      ++n;
    } else {
      n = pSeq[0] == eCursor ? 1 : 0;
    }
  };
  // A completed sequence stays complete: its completing press alone repeats it.
  const bool bOnComplete = s_nSuperUserOn == 6 && eCursor == s_aeSuperUserOn[5];
  const bool bOffComplete = s_nSuperUserOff == 6 && eCursor == s_aeSuperUserOff[5];
  if (!bOnComplete) step(s_nSuperUserOn, s_aeSuperUserOn);
  if (!bOffComplete) step(s_nSuperUserOff, s_aeSuperUserOff);
  const bool bOn = s_nSuperUserOn == 6, bOff = s_nSuperUserOff == 6;
  if (!bOn && !bOff) {
    vBadClick();
    return;
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SMSU, bOn ? TRUE : FALSE, P_NORMAL);
  (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  L_CLOCK_Sleep(s_sTimes.tSuperUser);
  (void)L_SEMA_Signal(bOn ? SEMA_FISH_ALARM_LARGE : SEMA_FISH_ALARM_SMALL);
}

int nNextPage(int n, int nStep) {
  BOOLEAN bGps = FALSE;
  const bool bSkipGps = !H_DATABASE_bFetchBoolean(KEY_IPFI, &bGps) || !bGps;
  do {
    n = (n + nStep + 3) % 3;
  } while (bSkipGps && layerSequence[n] == DIAGNOSTIC_GPS_CARTOGRAPHY);
  return n;
}

void T_STARTUP_vHandleDiagnosticModeKeys(const MSG_KEY_CHANGE* pMsg) {
  const bool bDown = pMsg->state == KEY_DOWN;
  switch (pMsg->key) {
    case KEYMASK_VIEW:
      vResetSuperUser();
      if (bDown) {
        viewKeyDown = TRUE;
        numSequence = nNextPage(numSequence, 1);
        vSetView(layerSequence[numSequence]);
        vClick();
      } else {
        viewKeyDown = FALSE;
      }
      break;
    case KEYMASK_EXIT:
      vResetSuperUser();
      viewKeyDown = FALSE;
      if (bDown) {
        numSequence = nNextPage(numSequence, -1);
        vSetView(layerSequence[numSequence]);
        vClick();
      }
      break;
    case KEYMASK_MENU:
      vResetSuperUser();
      if (bDown) vClick();
      break;
    case KEYMASK_CURSOR:
      if (bDown) vSuperUser(pMsg->cursor);
      break;
    default:
      if (bDown) vBadClick();
      break;
  }
}

void T_STARTUP_vOpenMenu() {
  STARTUP_SCREEN_STATE& s = g_sStartupScreen;
  if (s_bInMenu) {
    vBadClick();
  } else {
    vClick();
    S32 s32Line = 0;
    for (S32 i = 0; i < STARTUP_MENU_ROWS_OFFERED; ++i) {
      const STARTUP_MENU_ROW& r = s_structStartupMenu[i];
      if (s.bTransducerConnected ? r.bDefaultConnected : r.bDefaultNotConnected) s32Line = i;
    }
    s.s32MenuLine = s32Line;
    vUnregister(TRANSDUCER_NOT_DETECTED_LAYER);
    vStopTimer();
    (void)L_SEMA_SetPending(SEMA_TIMER_STARTUP);
    vRegisterLayerAndWait(T_STARTUP_vDisplayStartupMenu, STARTUP_MENU_VIEW_PRIORITY);
    vSetView(STARTUP_MENU_VIEW_PRIORITY);
    s_bInMenu = TRUE;
    log_me("start-up menu shown");
  }
  vRestartTimeout(s_sTimes.tMenu);
}

}  // namespace

void T_STARTUP_vHandleKey(const MSG_KEY_CHANGE* pMsg) {
  STARTUP_SCREEN_STATE& s = g_sStartupScreen;
  if (T_STARTUP_EDIT_bHandleConfKeys(pMsg) || T_STARTUP_EDIT_bHandleKeys(pMsg)) return;
  if (s.eState == STATE_DIAGNOSTIC) {
    T_STARTUP_vHandleDiagnosticModeKeys(pMsg);
    return;
  }
  if (pMsg->state != KEY_DOWN) return;
  if (s.eDisclaimerState == DISCLAIMER_ACTIVE) {
    if (s.eState == STATE_PRE_POINT_OF_SALE) {
      s.eState = STATE_NORMAL_RUN;
    } else if (s.eState != STATE_NORMAL_RUN) {
      vWaitOutEarlyPhase();
    }
    s.eDisclaimerState = DISCLAIMER_FINISHED;
    vClick();
    vRedraw();
    T_STARTUP_vStartSystem();
    return;
  }
  switch (pMsg->key) {
    case KEYMASK_EXIT:
      vClick();
      if (s.eState != STATE_NORMAL_RUN) vWaitOutEarlyPhase();
      T_STARTUP_vStartSystem();
      break;
    case KEYMASK_CURSOR:
      if (!s_bInMenu) break;
      vRestartTimeout(s_sTimes.tMenu);
      if (pMsg->cursor == CURSOR_EAST) {
        vClick();
        T_STARTUP_vStartSystem();
      } else if (pMsg->cursor == CURSOR_SOUTH && s.s32MenuLine < STARTUP_MENU_ROWS_OFFERED - 1) {
        ++s.s32MenuLine;
        vClick();
        vRedraw();
      } else if (pMsg->cursor == CURSOR_NORTH && s.s32MenuLine > 0) {
        --s.s32MenuLine;
        vClick();
        vRedraw();
      } else {
        vBadClick();
      }
      break;
    case KEYMASK_MENU:
      T_STARTUP_vOpenMenu();
      break;
    default:
      vBadClick();
      break;
  }
}

void T_STARTUP_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  if (!s_bShutDown) {
    switch (pMsg->Cmd) {
      case CMD_ID_SHUTDOWN: T_STARTUP_vHandleShutdown(); break;
      case CMD_ID_NEW_DATA: T_STARTUP_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg)); break;
      case CMD_ID_RESET_POS: T_STARTUP_EDIT_vResetState(); break;
      case CMD_ID_KEY_CHANGE: T_STARTUP_vHandleKey(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg)); break;
      default: break;
    }
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_STARTUP_vMainLoopOnce() {
  static constexpr SEMA s_aWait[] = {SEMA_MBOX_STARTUP, SEMA_TIMER_DBPOLL, SEMA_TIMER_STARTUP, SEMA_PERSONAL_DATA, 0};
  const SEMA sFired = L_SEMA_WaitMultiple(s_aWait);
  if (sFired == SEMA_TIMER_STARTUP) {
    if (s_bShutDown) {
      vStopTimer();
      (void)L_SEMA_SetPending(SEMA_TIMER_STARTUP);
    } else {
      T_STARTUP_vStartSystem();
    }
  } else if (sFired == SEMA_TIMER_DBPOLL) {
    if (s_bShutDown) {
      vStopTimer();
      (void)L_SEMA_SetPending(SEMA_TIMER_DBPOLL);
    } else {
      T_STARTUP_vHandleDBPOLLTimer();
    }
  } else if (sFired == SEMA_MBOX_STARTUP) {
    while (void* pv = L_MBOX_Receive(M_STARTUP)) T_STARTUP_vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
  }
}

void T_STARTUP_vMain() {
  T_STARTUP_vInit();
  s_u32InitialisedMs = T_MAIN_u32MillisSinceStart();
  log_me("start-up task initialised %u ms after the process start", static_cast<unsigned>(s_u32InitialisedMs));
  bStartupTaskInitialized = TRUE;
  for (;;) {
    T_STARTUP_vMainLoopOnce();
    L_TASK_vExitIfTerminated();
  }
}

BOOLEAN T_STARTUP_bIsSonarTransducerDetected() { return g_sStartupScreen.bTransducerConnected; }

void T_STARTUP_vRemoveQuickConfigMenu() {
  if (!s_bQuickConfigMenuDisplayed) return;
  (void)U_KEYBOARD_bUnregisterKeys(M_MENU, EVERY_KEY_BUT_POWER);
  vUnregister(QUICK_CONFIGURE_LAYER);
  s_bQuickConfigMenuDisplayed = FALSE;
  vRedraw();
  (void)U_MENU_bUnregisterQuickMenuItem(&PHRASE_Language);
  (void)U_MENU_bUnregisterQuickMenuItem(&PHRASE_Water_Type);
  (void)U_MENU_bUnregisterQuickMenuItem(&PHRASE_Max_Depth);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SRDF, FALSE, P_NORMAL);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SQCD, TRUE, P_NORMAL);
}

BOOLEAN T_STARTUP_bInMenu() { return s_bInMenu; }
BOOLEAN T_STARTUP_bPollTimerRunning() { return s_bPollTimerRunning; }
U32 T_STARTUP_u32AgeCountdown() { return u32AgeCountdown; }

// Test support: the task's state, its screens' state and its waits as at
// process start; the task itself has ended.
void T_STARTUP_vTestReset() {
  s_sTimes = STARTUP_TIMES{};
  s_pTimer = nullptr;
  s_bInMenu = FALSE;
  s_bQuickConfigMenuDisplayed = FALSE;
  s_bDiagnosticMode = FALSE;
  s_bInitialState = FALSE;
  s_bShutDown = FALSE;
  s_bPollTimerRunning = FALSE;
  s_s32TransducerConnectedTimer = 2000;
  numSequence = 0;
  viewKeyDown = FALSE;
  u32AgeCountdown = 300;
  s_u32InitialisedMs = 0;
  s_nSuperUserOn = 0;
  s_nSuperUserOff = 0;
  s_sPersonalBlock = PERSONALIZATION_DATA_BLOCK{};
  T_STARTUP_vSetPersonalString("");
  g_sStartupScreen.eState = STATE_NORMAL_RUN;
  g_sStartupScreen.bTransducerConnected = TRUE;
  g_sStartupScreen.s32MenuLine = 0;
  g_sStartupScreen.eDisclaimerState = DISCLAIMER_INACTIVE;
  g_sStartupScreen.bSystemStarted = FALSE;
  bStartupTaskInitialized = FALSE;
  T_STARTUP_EDIT_vTestReset();
}
TEST_RESET(TEST_RESET_PLATFORM, T_STARTUP_vTestReset);
