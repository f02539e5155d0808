// Store demonstration: the point-of-sale state (CCST 6) and its tours, in the
// keyboard task. A tour plays a script (POSDemo.txt on a card, slot 0 first,
// else the built-in one of the language) or, without one, the fixed cycle of
// four views. The one-shot demonstration timer on semaphore 75 steps it; every
// step re-arms the timer. A shopper's key hands the unit over: the fixed cycle
// gives way to any key, a script tour to EXIT; three quiet minutes later a new
// tour begins after every task was told to put its settings back. Everything
// runs in the keyboard task's thread; the state the tour's layer draws changes
// only under mutex 40, which every step, restart and chapter step holds.
#include "ui/t_keyboard_pos.h"

#include <cstdio>
#include <cstdlib>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/host/h_hostpath.h"
#include "platform/u_file.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "ui/t_keyboard_int.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_keyboard_pos_phrases.h"

T_KEYBOARD_POS g_sPOS;

namespace {

// Timer delays, ms.
constexpr U32 WAITING_MS = 100;
constexpr U32 STATE_ENTERED_MS = 2;
constexpr U32 QUIET_MS = 180000;

// Every key but power, while a script tour runs.
constexpr U32 TOUR_KEYS = 0xFFFE;
constexpr U32 PREAMBLE_AT_POWER_UP = 6;
constexpr U32 PREAMBLE_AFTER_RESTART = 7;
constexpr PRIORITY FIXED_CYCLE_KEY_PRIORITY = 3;

constexpr const char* SCRIPT_FILES[] = {"/mnt/mmc0/POSDemo.txt", "/mnt/mmc1/POSDemo.txt"};

constexpr POS_SCRIPT_ITEM s_scriptItems[POS_FIXED_CYCLE_ITEMS] = {
    {CHART_PLUS_2D_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, 5000},
    {CHART_PLUS_2D_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, 25000},
    {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, 15000},
    {SONAR_VIEW_PRIORITY, 0, 0, 0, KEY_DOWN, CURSOR_ILLEGAL, 0, 0, 15000},
};

using namespace T_KEYBOARD_POS_PHRASES;

const MENU_NAME s_apBalloonChoices[] = {&Hidden, &Visible};
constexpr U32 s_au32BalloonValues[] = {0, 1};

std::atomic<U32> s_u32ClockScale{1};
std::atomic<U32> s_u32LastDelay{0};
std::atomic<U32> s_u32TimerStarts{0};
std::atomic<U32> s_u32Steps{0};

bool bStoreState() {
  U32 u32State = 0;
  return H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State == static_cast<U32>(STATE_POINT_OF_SALE);
}

void vSetBoolean(FOURCHARID id, BOOLEAN b) { (void)H_DATABASE_bUpdateValueBoolean(id, b, P_NORMAL); }

void vSetBannerHidden(BOOLEAN b) {
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CDSM, b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// The timer on semaphore 75, allocated once per stay in the store state.
void vEnsureTimer() {
  L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
  if (g_sPOS.pPOSTimer != nullptr) return;
  g_sPOS.pPOSTimer = L_TIMER_Allocate();
  if (g_sPOS.pPOSTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No POS timer");
    U_RESET_vReset();
  }
}

void vReleaseTimer() {
  L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
  if (g_sPOS.pPOSTimer == nullptr) return;
  (void)L_TIMER_Release(g_sPOS.pPOSTimer);
  g_sPOS.pPOSTimer = nullptr;
}

void vRegisterTourKeys(BOOLEAN bRegister) {
  if (bRegister) {
    g_sPOS.bKeysRegistered =
        U_KEYBOARD_bRegisterKeys(M_KEYB, TOUR_KEYS, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_POS_TUTORIAL);
  } else if (g_sPOS.bKeysRegistered) {
    (void)U_KEYBOARD_bUnregisterKeys(M_KEYB, TOUR_KEYS);
    g_sPOS.bKeysRegistered = FALSE;
  }
}

// The script on a card: the first POSDemo.txt that opens decides. A script
// the pools cannot hold gives no text, so the tour falls back to the cycle.
enum class CARD_SCRIPT { NONE, LOADED, UNUSABLE };
CARD_SCRIPT eLoadCardScript(U32* pu32Slot) {
  for (U32 u = 0; u < 2; ++u) {
    char acPath[FS_NAME_SIZE];
    if (H_HOSTPATH_pcResolve(SCRIPT_FILES[u], acPath, sizeof acPath) == nullptr) continue;
    FS_FILE* pf = U_FILE_pOpen(acPath, "rb");
    if (pf == nullptr) continue;
    *pu32Slot = u;
    const U32 u32Size = FS_GetFileSize(pf);
    char* pc = nullptr;
    if (u32Size != 0 && u32Size <= H_MEMORY_MAX_REQUEST) pc = static_cast<char*>(H_MEMORY_pvMallocNoWait(u32Size));
    if (pc != nullptr && fread(pc, 1, u32Size, pf) != u32Size) {
      H_MEMORY_vFree(pc);
      pc = nullptr;
    }
    (void)LS_fclose(pf);
    if (pc == nullptr) {
      log_me("store demonstration: %s (%u bytes) cannot be held", SCRIPT_FILES[u], static_cast<unsigned>(u32Size));
      return CARD_SCRIPT::UNUSABLE;
    }
    g_sPOS.pPOS_FileData = pc;
    g_sPOS.POS_FileSize = u32Size;
    g_sPOS.bUsingExtScript = TRUE;
    return CARD_SCRIPT::LOADED;
  }
  return CARD_SCRIPT::NONE;
}

// Ends the tour and forgets its script, photo and keys; the timer stays.
void vEndTour() {
  T_KEYBOARD_vResetScriptState();
  g_sPOS.bTutorialStarted = FALSE;
  g_sPOS.bInTutorial = FALSE;
  g_sPOS.bPOSKeyPressDetected = FALSE;
  g_sPOS.exitBoxAnchor = POINT{-1, -1};
  g_sPOS.u32PreambleCount = PREAMBLE_AFTER_RESTART;
  if (g_sPOS.bUsingExtScript) H_MEMORY_vFree(const_cast<char*>(g_sPOS.pPOS_FileData));
  g_sPOS.bUsingExtScript = FALSE;
  g_sPOS.pPOS_FileData = nullptr;
  g_sPOS.POS_FileSize = 0;
  T_KEYBOARD_vFreePhoto();
  vRegisterTourKeys(FALSE);
  vSetBannerHidden(FALSE);
  // What the tour showed goes from the screen at once.
  vRedraw();
}

void vFixedCycleStep() {
  T_KEYBOARD_POS& s = g_sPOS;
  if (!bStoreState()) {
    vReleaseTimer();
    s.bPOSMode = FALSE;
    T_KEYBOARD_vPOSShowLayer(FALSE);
    return;
  }
  if (s.bPOSKeyPressDetected) {
    T_KEYBOARD_vPOSRestartTimer(STATE_ENTERED_MS);
    s.bPOSKeyPressDetected = FALSE;
    vSetBoolean(KEY_CKCK, FALSE);
    T_KEYBOARD_vSendResetMessages();
    s.u32POSScriptIndex = 0;
    T_KEYBOARD_vPOSShowLayer(TRUE);
    return;
  }
  const POS_SCRIPT_ITEM& item = s_scriptItems[s.u32POSScriptIndex];
  if (item.changeView != NO_VIEW_PRIORITY) (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, item.changeView, P_NORMAL);
  if (item.changeDatabaseItem != 0) {
    (void)H_DATABASE_bUpdateValueU32(item.changeDatabaseItem, item.changeDatabaseItemTo, P_NORMAL);
  }
  U32 u32Mbox = 0;
  if (item.issueKeyStroke != 0 && H_DATABASE_bFetchU32(item.sendKeyTo, &u32Mbox)) {
    if (auto* pMsg = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)))) {
      pMsg->header.Cmd = CMD_ID_KEY_CHANGE;
      pMsg->key = item.issueKeyStroke;
      pMsg->state = item.changeKeyState;
      pMsg->count = item.repeatCount;
      pMsg->cursor = item.changeCursorPosition;
      pMsg->flag = 0;
      if (L_MBOX_Send(static_cast<MBOX>(u32Mbox), pMsg, FIXED_CYCLE_KEY_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
    }
  }
  T_KEYBOARD_vPOSRestartTimer(item.delayToNextState);
  s.u32POSScriptIndex = (s.u32POSScriptIndex + 1) % POS_FIXED_CYCLE_ITEMS;
}

void vStateEntered() {
  g_sPOS.bPOSMode = TRUE;
  vSetBoolean(KEY_CKCK, FALSE);
  vEnsureTimer();
  T_KEYBOARD_vPOSRestartTimer(STATE_ENTERED_MS);
  T_KEYBOARD_vPOSShowLayer(TRUE);
  T_KEYBOARD_vSendResetMessages();
}

// Leaving the store state ends a running tour outright: its keys go back to
// their owners and nothing of it stays on screen.
void vStateLeft() {
  g_sPOS.bPOSMode = FALSE;
  vSetBoolean(KEY_CKCK, TRUE);
  T_KEYBOARD_vPOSShowLayer(FALSE);
  vReleaseTimer();
  L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
  vEndTour();
  g_sPOS.u32PreambleCount = PREAMBLE_AT_POWER_UP;
}

// A card came or went: a card that holds a script restarts the tour, so the
// next step reads it.
void vCardChanged(U32 u32Slot) {
  if (!g_sPOS.bPOSMode) return;
  L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
  char acPath[FS_NAME_SIZE];
  if (H_HOSTPATH_pcResolve(SCRIPT_FILES[u32Slot], acPath, sizeof acPath) == nullptr) return;
  if (FS_FILE* pf = U_FILE_pOpen(acPath, "rb")) {
    T_KEYBOARD_vRestartTutorial();
    (void)LS_fclose(pf);
  }
}

}  // namespace

void T_KEYBOARD_vPOSInit() {
  if (const char* pc = std::getenv("TOLVEX_POS_CLOCK_SCALE")) {
    const long l = std::strtol(pc, nullptr, 10);
    if (l >= 1 && l <= 1000) T_KEYBOARD_vSetTourClockScale(static_cast<U32>(l));
  }
}

void T_KEYBOARD_vPOSRestartTimer(U32 u32Millis) {
  s_u32LastDelay = u32Millis;
  s_u32TimerStarts.fetch_add(1);
  const U32 u32Scale = s_u32ClockScale.load();
  if (g_sPOS.pPOSTimer == nullptr || u32Scale == 0) return;
  U32 u32Scaled = u32Millis / u32Scale;
  if (u32Scaled == 0 && u32Millis != 0) u32Scaled = 1;
  (void)L_TIMER_Start(g_sPOS.pPOSTimer, u32Scaled, 0, SEMA_TIMER_POS);
}

void T_KEYBOARD_vPOSShowLayer(BOOLEAN bShow) {
  if (bShow) {
    (void)U_VIEW_bRegisterLayer(T_KEYBOARD_vDrawPOSMessage, POS_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                                nullptr, nullptr);
  } else {
    (void)U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
  }
  vRedraw();
}

void T_KEYBOARD_vPOSRunSystem() {
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CCST, M_KEYB, TRUE, FALSE, FALSE);
  if (!bStoreState()) return;
  T_KEYBOARD_POS& s = g_sPOS;
  s.bPOSMode = TRUE;
  vSetBoolean(KEY_CKCK, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSD0, M_KEYB, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSD1, M_KEYB, TRUE, FALSE, FALSE);
  if (!s.bTutorialStarted) {
    {
      L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
      s.exitBoxAnchor = POINT{-1, -1};
    }
    if (s.pPOSTimer == nullptr) {
      vEnsureTimer();
      T_KEYBOARD_vPOSRestartTimer(WAITING_MS);
    }
  }
  if (!s.bInTutorial || s.bUseDefaultPOS.load()) T_KEYBOARD_vPOSShowLayer(TRUE);
  T_KEYBOARD_vSendResetMessages();
}

BOOLEAN T_KEYBOARD_bPOSNewData(const MESSAGE_NEW_DATA& m) {
  if (m.FourCharId == KEY_CCST) {
    if (m.bValid && m.dbValue.u32Val == static_cast<U32>(STATE_POINT_OF_SALE)) {
      vStateEntered();
    } else if (g_sPOS.bPOSMode) {
      vStateLeft();
    }
  } else if (m.FourCharId == KEY_CSD0 || m.FourCharId == KEY_CSD1) {
    vCardChanged(m.FourCharId == KEY_CSD0 ? 0 : 1);
  } else if (m.FourCharId == KEY_SDBV) {
    if (m.bValid && (m.dbValue.u32Val & 0xFFu) == FALSE) vSetBannerHidden(FALSE);
  } else {
    return FALSE;
  }
  return TRUE;
}

void T_KEYBOARD_vPOSTimerStep() {
  // A signal left from before the store state ended starts nothing.
  if (!g_sPOS.bPOSMode && g_sPOS.pPOSTimer == nullptr) {
    s_u32Steps.fetch_add(1);
    return;
  }
  {
    L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
    if (!g_sPOS.bTutorialStarted) {
      g_sPOS.bTutorialStarted = TRUE;
      T_KEYBOARD_vSendResetMessages();
      T_KEYBOARD_vHandleTutorialStart();
    } else if (g_sPOS.bUseDefaultPOS.load()) {
      vFixedCycleStep();
    } else {
      T_KEYBOARD_vProcessPOSScript();
    }
  }
  vSetBoolean(KEY_CKCK, FALSE);
  s_u32Steps.fetch_add(1);
}

void T_KEYBOARD_vHandleTutorialStart() {
  T_KEYBOARD_POS& s = g_sPOS;
  U32 u32Slot = 0;
  const CARD_SCRIPT eCard = eLoadCardScript(&u32Slot);
  const char* pcSource = "the script on the card in slot ";
  if (eCard == CARD_SCRIPT::NONE) {
    if (const TUTORIAL_DATA* p = T_KEYBOARD_pInternalScript(nCurrentLanguage())) {
      s.pPOS_FileData = reinterpret_cast<const char*>(p->data);
      s.POS_FileSize = p->dataSize;
      s.bUsingExtScript = FALSE;
      pcSource = "the built-in script";
    }
  }
  const bool bScript = eCard != CARD_SCRIPT::UNUSABLE && s.pPOS_FileData != nullptr;
  if (bScript) {
    s.bUseDefaultPOS = FALSE;
    vRegisterTourKeys(TRUE);
    vSetBoolean(KEY_CKCK, FALSE);
    (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SDBV, TRUE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                              DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SDBV, M_KEYB, TRUE, FALSE, FALSE);
    (void)U_MENU_bRegisterMainSelectorMenu(&Demo_Balloons, &PHRASE_MENU_SETUP, MENU_PRIORITY_0, KEY_SDBV, 2,
                                           s_apBalloonChoices, s_au32BalloonValues, M_ADVANCED);
    s.exitBoxAnchor = T_KEYBOARD_sDefaultExitBoxAnchor();
  } else {
    s.bUseDefaultPOS = TRUE;
    pcSource = "the fixed cycle";
  }
  T_KEYBOARD_vPOSShowLayer(TRUE);
  T_KEYBOARD_vPOSRestartTimer(WAITING_MS);
  s.bInTutorial = TRUE;
  ++s.u32ToursStarted;
  if (eCard == CARD_SCRIPT::LOADED) {
    log_me("store demonstration: tour %u starts with %s%u", static_cast<unsigned>(s.u32ToursStarted), pcSource,
           static_cast<unsigned>(u32Slot));
  } else {
    log_me("store demonstration: tour %u starts with %s", static_cast<unsigned>(s.u32ToursStarted), pcSource);
  }
}

void T_KEYBOARD_vRestartTutorial() {
  vEndTour();
  T_KEYBOARD_vPOSRestartTimer(WAITING_MS);
}

void T_KEYBOARD_vPOSKeyTouch() {
  T_KEYBOARD_POS& s = g_sPOS;
  if (!s.bPOSMode || (s.bInTutorial && !s.bUseDefaultPOS.load())) return;
  if (!s.bPOSKeyPressDetected) {
    s.bPOSKeyPressDetected = TRUE;
    vSetBoolean(KEY_CKCK, TRUE);
    (void)H_DATABASE_bUpdateValueU32(KEY_SCPP, 0, P_NORMAL);
    log_me("store demonstration: a key was touched, the unit is the shopper's");
  }
  T_KEYBOARD_vPOSRestartTimer(QUIET_MS);
  T_KEYBOARD_vPOSShowLayer(FALSE);
}

void T_KEYBOARD_vPOSKeyChange(const MSG_KEY_CHANGE& m) {
  if (!g_sPOS.bInTutorial) return;
  const bool bDown = m.state == KEY_DOWN;
  if (m.key == KEYMASK_EXIT) {
    vSetBoolean(KEY_CKCK, TRUE);
    if (!bDown) return;
    {
      L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
      T_KEYBOARD_vRestartTutorial();
      T_KEYBOARD_vPOSRestartTimer(QUIET_MS);
    }
    (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    log_me("store demonstration: EXIT, the unit is the shopper's");
    return;
  }
  if (!bDown) {
    vSetBoolean(KEY_CKCK, FALSE);
    return;
  }
  vSetBoolean(KEY_CKCK, TRUE);
  BOOLEAN bGood = FALSE;
  if (m.key == KEYMASK_CURSOR && m.cursor == CURSOR_EAST) {
    L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
    bGood = T_KEYBOARD_bEnterOfferedChapter();
  }
  (void)L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}

void T_KEYBOARD_vSetTourClockScale(U32 u32Scale) { s_u32ClockScale = u32Scale; }

U32 T_KEYBOARD_u32LastTourDelay() { return s_u32LastDelay.load(); }

U32 T_KEYBOARD_u32TourTimerStarts() { return s_u32TimerStarts.load(); }

U32 T_KEYBOARD_u32TourSteps() { return s_u32Steps.load(); }

// Test support: the store state off, as at power-up; the timer went with the
// kernel's reset and a card script with the pools.
void T_KEYBOARD_vTestResetPOS() {
  T_KEYBOARD_POS& s = g_sPOS;
  s.bPOSMode = s.bTutorialStarted = s.bInTutorial = s.bPOSKeyPressDetected = FALSE;
  s.bUseDefaultPOS = FALSE;
  s.pPOSTimer = nullptr;
  s.u32POSScriptIndex = 0;
  s.bKeysRegistered = FALSE;
  s.u32ToursStarted = 0;
  s.u32PreambleCount = PREAMBLE_AT_POWER_UP;
  s.pPOS_FileData = nullptr;
  s.POS_FileSize = 0;
  s.bUsingExtScript = FALSE;
  s.aTextLine[0] = '\0';
  s.curBalloon = D_BALLOON{};
  T_KEYBOARD_vResetScriptState();
  s.bShowImage = FALSE;
  s.pPhotoImage = nullptr;
  s.exitBoxAnchor = POINT{-1, -1};
  s_u32ClockScale = 1;
  s_u32LastDelay = 0;
  s_u32TimerStarts = 0;
  s_u32Steps = 0;
  T_KEYBOARD_vTestResetPhoto();
}
