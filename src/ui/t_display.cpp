// Display task (task 4, mailbox 4, key TDSP): screen set-up, backlight,
// palette by system state, TV output and the power-key menu.
//
// Design: one thread waits on its mailbox semaphore (35), the registration
// retry timer (70) and the TV check timer (180). Start-up registers the
// mailbox, the POWER key and the CCST subscription; the two registrations
// that depend on other tasks (keyboard task, CCST entry) are retried every
// 100 ms until both succeed, then semaphore 182 tells the start-up task that
// the screen is ready. Each message is handled whole before the next; a key
// press answers with the good or bad click semaphore and a redraw request
// (106). The menu's draw function runs in the view task: it reads a copy of
// the menu state that this task publishes under a lock after each message.
#include "ui/t_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_autopilot.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/dd_lcd.h"
#include "platform/h_backlight.h"
#include "platform/h_display.h"
#include "platform/u_reset.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/runtime_error.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "ui/u_keyboard.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"
#include "ui/u_menu_controls.h"
#include "generated/phrases/g_phrases_t_display_phrases.h"
#include "runtime/language.h"

namespace {

constexpr U32 P_DEFAULT = 14;

constexpr U32 MENU_KEYS = 0xFFEE;      // all but POWER and CURSOR
constexpr U32 KEYS_BUT_POWER = 0xFFFE;
constexpr S32 ROW_HEIGHT = 62;
constexpr S32 MIN_MENU_WIDTH = 224;
constexpr S32 SELECTOR_WIDTH = 152;
constexpr S32 SELECTOR_HEIGHT = 24;

struct DISPLAY_STATE {
  BOOLEAN bContrastMenuDisplayed = FALSE;
  POWER_KEY_MENU_ITEMS eActiveMenuItem = PwrMnu_Sonar_Control;
  BOOLEAN bBacklightChanged = FALSE;
  BOOLEAN bPropMenuEnabled = FALSE;
  BOOLEAN bPropLockedOut = FALSE;
  BOOLEAN bPropMenuActive = FALSE;
  U32 eMotorState = NG_UNKNOWN;
  BOOLEAN bVideoOutConnected = FALSE;
  TIMER_INFO* pVideoCheckTimer = nullptr;
  TIMER_INFO* pRetryTimer = nullptr;
  BOOLEAN bKeysRegistered = FALSE;
  BOOLEAN bStateRegistered = FALSE;
};
DISPLAY_STATE s;

// What the draw function reads of the menu state, published by the task.
struct MENU_VIEW {
  POWER_KEY_MENU_ITEMS eActiveMenuItem = PwrMnu_Sonar_Control;
  BOOLEAN bPropMenuActive = FALSE;
  U32 eMotorState = NG_UNKNOWN;
};
std::mutex s_viewLock;
MENU_VIEW s_view;

void vPublishMenuView() {
  std::lock_guard<std::mutex> lock(s_viewLock);
  s_view = MENU_VIEW{s.eActiveMenuItem, s.bPropMenuActive, s.eMotorState};
}
MENU_VIEW sMenuView() {
  std::lock_guard<std::mutex> lock(s_viewLock);
  return s_view;
}

// The power menu's rows: icons here, titles in the phrase table by row.
const ICON* const s_apRowIcons[PwrMnu_Count] = {
    &pwrmenu_prop_icon,  &pwrmenu_prop_speed_icon, &pwrmenu_motor_icon, &pwrmenu_motor_icon,
    &pwrmenu_motor_icon, &pwrmenu_sonar_icon,      &pwrmenu_light_icon, &pwrmenu_background_icon,
};
static_assert(sizeof T_DISPLAY_PHRASES::PHRASE_POWER_ROWS / sizeof T_DISPLAY_PHRASES::PHRASE_POWER_ROWS[0] ==
              PwrMnu_Count);
const char* pcRowTitle(U32 e) { return LANGUAGE_pcText(T_DISPLAY_PHRASES::PHRASE_POWER_ROWS[e]); }
const char* pcOffOn(bool bOn) { return LANGUAGE_pcText(T_DISPLAY_PHRASES::PHRASE_POWER_OFF_ON[bOn ? 1 : 0]); }
// By SPAL - 1.
const char* pcPalette(U32 u32Index) {
  return LANGUAGE_pcText(T_DISPLAY_PHRASES::PHRASE_POWER_PALETTES[u32Index]);
}

void vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

[[noreturn]] void vFatal(U32 u32Line, const char* pc) {
  ERROR_error("t_display", u32Line, pc);
  U_RESET_vReset();
}

// A valid value read as the whole 32-bit word, or the fallback: for the keys
// the table leaves untyped and the switches whose stray values (above 1) the
// menu must see and mend.
U32 u32Fetch(FOURCHARID id, U32 u32Default) {
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  return (H_DATABASE_bFetchU32(id, &u, &bValid) && bValid) ? u : u32Default;
}

// The motor row for a motor state, or PwrMnu_Count for none.
POWER_KEY_MENU_ITEMS eMotorRow(U32 eState) {
  switch (eState) {
    case NG_DEPLOYING:
    case NG_STOWING:
    case NG_ERROR:
      return PwrMnu_Motor_Pause;
    case NG_DEPLOYED:
    case NG_PAUSED:
      return PwrMnu_Motor_Stow;
    case NG_STOWED:
      return PwrMnu_Motor_Deploy;
    default:
      return PwrMnu_Count;
  }
}

BOOLEAN bShownIn(const MENU_VIEW& v, POWER_KEY_MENU_ITEMS e) {
  switch (e) {
    case PwrMnu_Prop_Control:
      return v.bPropMenuActive;
    case PwrMnu_Prop_Thrust:
      return (v.bPropMenuActive && !u32Fetch(KEY_KVCA, FALSE)) ? TRUE : FALSE;
    case PwrMnu_Motor_Stow:
      return (v.eMotorState == NG_DEPLOYED || v.eMotorState == NG_PAUSED) ? TRUE : FALSE;
    case PwrMnu_Motor_Deploy:
      return (v.eMotorState == NG_STOWED || v.eMotorState == NG_PAUSED) ? TRUE : FALSE;
    case PwrMnu_Motor_Pause:
      return (v.eMotorState == NG_DEPLOYING || v.eMotorState == NG_STOWING || v.eMotorState == NG_ERROR) ? TRUE
                                                                                                         : FALSE;
    default:
      return e < PwrMnu_Count ? TRUE : FALSE;
  }
}

// In the task: from its own state.
BOOLEAN bShown(POWER_KEY_MENU_ITEMS e) {
  return bShownIn(MENU_VIEW{s.eActiveMenuItem, s.bPropMenuActive, s.eMotorState}, e);
}

POWER_KEY_MENU_ITEMS eFirstRow() {
  if (s.bPropMenuActive) return PwrMnu_Prop_Control;
  const POWER_KEY_MENU_ITEMS e = eMotorRow(s.eMotorState);
  return e != PwrMnu_Count ? e : PwrMnu_Sonar_Control;
}

void vUpdatePropActive() { s.bPropMenuActive = (s.bPropMenuEnabled && !s.bPropLockedOut) ? TRUE : FALSE; }

// ---- start-up --------------------------------------------------------------

void vTryRegistrations() {
  if (!s.bKeysRegistered) {
    s.bKeysRegistered = U_KEYBOARD_bRegisterKeys(M_DISPLAY, KEYMASK_POWER, KEY_DOWN, FALSE, FALSE, CURSOR_4,
                                                 REGISTER_CONTRAST);
  }
  if (!s.bStateRegistered) {
    U32 u32State = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid)) {
      s.bStateRegistered = H_DATABASE_bRegisterForDataWithConditions(KEY_CCST, M_DISPLAY, TRUE, FALSE, FALSE);
      if (s.bStateRegistered && bValid) T_DISPLAY_vHandleOperatingMode(u32State);
    }
  }
}

void vStopVideoOutCheck() {
  if (s.pVideoCheckTimer == nullptr) return;
  (void)L_TIMER_Stop(s.pVideoCheckTimer);
  (void)L_TIMER_Release(s.pVideoCheckTimer);
  s.pVideoCheckTimer = nullptr;
}

void vStartVideoOutCheck() {
  if (s.pVideoCheckTimer != nullptr) return;
  H_DISPLAY_vChangeVideoOutMode(M_VIDEO_MODE_NTSC);  // the detection needs a signal out
  s.pVideoCheckTimer = L_TIMER_Allocate();
  if (s.pVideoCheckTimer != nullptr) {
    (void)L_TIMER_Start(s.pVideoCheckTimer, 1000, 1000, SEMA_TIMER_CHECK_VIDEO_OUT);
  }
}

// ---- the power-key menu ------------------------------------------------------

void vOpenMenu() {
  (void)U_KEYBOARD_bRegisterKeys(M_DISPLAY, MENU_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  (void)U_KEYBOARD_bRegisterKeys(M_DISPLAY, KEYMASK_CURSOR, KEY_DOWN, TRUE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  (void)U_VIEW_bRegisterLayer(T_DISPLAY_vDrawLayer, CONTRAST_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
  s.bContrastMenuDisplayed = TRUE;
  vRedraw();
}

void vCloseMenu() {
  (void)U_KEYBOARD_bUnregisterKeys(M_DISPLAY, KEYS_BUT_POWER);
  (void)U_VIEW_bUnRegisterLayer(CONTRAST_LAYER);
  s.bContrastMenuDisplayed = FALSE;
  vRedraw();
}

void vMoveUp() {
  const POWER_KEY_MENU_ITEMS eFirst = eFirstRow();
  if (s.eActiveMenuItem == eFirst) {
    s.eActiveMenuItem = PwrMnu_Contrast_Adj;
    return;
  }
  for (S32 i = static_cast<S32>(s.eActiveMenuItem) - 1; i >= 0; --i) {
    if (bShown(static_cast<POWER_KEY_MENU_ITEMS>(i))) {
      s.eActiveMenuItem = static_cast<POWER_KEY_MENU_ITEMS>(i);
      return;
    }
  }
  s.eActiveMenuItem = PwrMnu_Contrast_Adj;
}

void vMoveDown() {
  for (U32 i = static_cast<U32>(s.eActiveMenuItem) + 1; i < PwrMnu_Count; ++i) {
    if (bShown(static_cast<POWER_KEY_MENU_ITEMS>(i))) {
      s.eActiveMenuItem = static_cast<POWER_KEY_MENU_ITEMS>(i);
      return;
    }
  }
  s.eActiveMenuItem = eFirstRow();
}

// Steps a choice setting within [first, last]; FALSE at a limit.
BOOLEAN bStepChoice(FOURCHARID id, U32 u32First, U32 u32Last, U32 u32Default, S32 s32Dir) {
  const U32 u = std::clamp(u32Fetch(id, u32Default), u32First, u32Last);
  if ((s32Dir > 0 && u >= u32Last) || (s32Dir < 0 && u <= u32First)) return FALSE;
  (void)H_DATABASE_bUpdateValueU32(id, s32Dir > 0 ? u + 1 : u - 1, P_NORMAL);
  return TRUE;
}

BOOLEAN bStepPropSpeed(S32 s32Dir) {
  const float f = H_KEY_tGet(KEY_KVPT, 0.0f);
  const float fSteps = std::round(f / 0.5f);
  float fNew = (fSteps + static_cast<float>(s32Dir)) * 0.5f;
  fNew = std::clamp(fNew, 0.0f, 10.0f);
  if (fNew == f) return FALSE;
  (void)H_DATABASE_bUpdateValueFloat(KEY_KVPT, fNew, P_NORMAL);
  return TRUE;
}

BOOLEAN bChange(S32 s32Dir) {
  switch (s.eActiveMenuItem) {
    case PwrMnu_Prop_Control:
      return bStepChoice(KEY_KVRP, 0, 1, 0, s32Dir);
    case PwrMnu_Prop_Thrust:
      return bStepPropSpeed(s32Dir);
    case PwrMnu_Motor_Stow:
    case PwrMnu_Motor_Deploy:
    case PwrMnu_Motor_Pause:
      if (s32Dir < 0) return FALSE;
      if (s.eActiveMenuItem == PwrMnu_Motor_Stow) U_PIVORA_vStowMotor();
      if (s.eActiveMenuItem == PwrMnu_Motor_Deploy) U_PIVORA_vDeployMotor();
      if (s.eActiveMenuItem == PwrMnu_Motor_Pause) U_PIVORA_vPauseMotor();
      return TRUE;
    case PwrMnu_Sonar_Control:
      return bStepChoice(KEY_SSEN, 0, 1, 1, s32Dir);
    case PwrMnu_Backlight_Adj:
      if (!H_BACKLIGHT_bChange(s32Dir)) return FALSE;
      s.bBacklightChanged = TRUE;
      return TRUE;
    case PwrMnu_Contrast_Adj:
      return bStepChoice(KEY_SPAL, 1, 3, 1, s32Dir);
    default:
      return FALSE;
  }
}

void vHandleKeyChange(const MSG_KEY_CHANGE* pKey) {
  if (pKey->state != KEY_DOWN) return;
  if (!s.bContrastMenuDisplayed) {
    if (pKey->key != KEYMASK_POWER) return;
    vGoodClick();
    H_BACKLIGHT_vSave();
    s.eActiveMenuItem = eFirstRow();
    // Before the quick configuration is done the press only clicks.
    if (u32Fetch(KEY_SQCD, FALSE)) vOpenMenu();
    s.bBacklightChanged = FALSE;
    return;
  }
  if (pKey->key == KEYMASK_EXIT || pKey->key == KEYMASK_POWER) {
    vGoodClick();
    vCloseMenu();
    if (!s.bBacklightChanged) H_BACKLIGHT_vRestore();
    return;
  }
  if (pKey->key != KEYMASK_CURSOR) {
    vBadClick();
    return;
  }
  BOOLEAN bDone = FALSE;
  switch (pKey->cursor) {
    case CURSOR_NORTH:
      vMoveUp();
      bDone = TRUE;
      break;
    case CURSOR_SOUTH:
      vMoveDown();
      bDone = TRUE;
      break;
    case CURSOR_EAST:
      bDone = bChange(1);
      break;
    case CURSOR_WEST:
      bDone = bChange(-1);
      break;
    default:
      break;
  }
  if (bDone) {
    vGoodClick();
    vRedraw();
  } else {
    vBadClick();
  }
}

void vHandleNewData(const MESSAGE_NEW_DATA* pData) {
  const U32 u = pData->dbValue.u32Val;
  switch (pData->FourCharId) {
    case KEY_CBAK:
      H_BACKLIGHT_vChangeIntensity(static_cast<DISPLAY_BACKLIGHT>(u));
      break;
    case KEY_CREV:
      H_BACKLIGHT_vProcessRevisionBits(u);
      H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_MAX);
      break;
    case KEY_CCST:
      T_DISPLAY_vHandleOperatingMode(u);
      break;
    case KEY_SVOM:
      if (!s.bVideoOutConnected) {
        vStartVideoOutCheck();
      } else {
        H_DISPLAY_vChangeVideoOutMode(static_cast<VIDEO_MODE>(u));
        if (u == 0) s.bVideoOutConnected = FALSE;
      }
      break;
    case KEY_KVNE:
      s.bPropMenuEnabled = (pData->bValid && u != 0) ? TRUE : FALSE;
      vUpdatePropActive();
      if (s.eActiveMenuItem <= PwrMnu_Prop_Thrust) s.eActiveMenuItem = PwrMnu_Motor_Stow;
      break;
    case KEY_KVPL:
      s.bPropLockedOut = (pData->bValid && u != 0) ? TRUE : FALSE;
      vUpdatePropActive();
      if (s.bPropLockedOut && s.eActiveMenuItem <= PwrMnu_Prop_Thrust) {
        const POWER_KEY_MENU_ITEMS e = eMotorRow(s.eMotorState);
        s.eActiveMenuItem = e != PwrMnu_Count ? e : PwrMnu_Motor_Stow;
      }
      break;
    case KEY_KVMS:
      s.eMotorState = pData->bValid ? u : NG_UNKNOWN;
      if (s.eActiveMenuItem >= PwrMnu_Motor_Stow && s.eActiveMenuItem <= PwrMnu_Motor_Pause) {
        const POWER_KEY_MENU_ITEMS e = eMotorRow(s.eMotorState);
        if (e != PwrMnu_Count) s.eActiveMenuItem = e;
      }
      break;
    default:
      break;
  }
}

BOOLEAN bReadOrDefaultU32(FOURCHARID id, U32 u32Default) {
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(id, &u, &bValid) && bValid) return u != 0 ? TRUE : FALSE;
  (void)H_DATABASE_bUpdateValueU32(id, u32Default, P_NORMAL);
  return u32Default != 0 ? TRUE : FALSE;
}

using namespace T_DISPLAY_PHRASES;

// The video-out choices of this model group: Off always, the TV systems of
// the group after it (PAL-N is never offered).
void vRegisterVideoOut() {
  static MENU_NAME s_apNames[5];
  static U32 s_au32Values[5];
  U32 n = 0;
  auto add = [&](U32 u32Mode) {
    s_apNames[n] = &PHRASE_VIDEO_MODES[u32Mode];
    s_au32Values[n] = u32Mode;
    ++n;
  };
  const BOOLEAN bG1 = MODEL_bInternationalModel1(), bG2 = MODEL_bInternationalModel2();
  const BOOLEAN bG3 = MODEL_bInternationalModel3(), bG4 = MODEL_bInternationalModel4();
  add(M_VIDEO_MODE_LCD);
  if (MODEL_bDomesticModel() || bG1 || bG2 || bG4) add(M_VIDEO_MODE_NTSC);
  if (bG3) add(M_VIDEO_MODE_NTSC_J);
  if (bG1 || bG2 || bG4) add(M_VIDEO_MODE_PAL);
  if (bG1 || bG2) add(4);  // PAL-M
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_VIDEO_OUT, &PHRASE_MENU_SETUP, NO_PRIORITY, KEY_SVOM, n, s_apNames,
                                         s_au32Values, M_ADVANCED);
}

void vHandleRunSystem() {
  U_PALETTE_vRegisterMenuItem();
  (void)H_DATABASE_bUpdateValueU32(KEY_SVOM, 0, P_DEFAULT);
  vRegisterVideoOut();
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SVOM, M_DISPLAY, TRUE, FALSE, FALSE);
  BOOLEAN bValid = FALSE;
  float f = 0;
  if (!H_DATABASE_bFetchFloat(KEY_KVPT, &f, &bValid) || !bValid) {
    (void)H_DATABASE_bUpdateValueFloat(KEY_KVPT, 0.0f, P_NORMAL);
  }
  s.bPropMenuEnabled = bReadOrDefaultU32(KEY_KVNE, FALSE);
  s.bPropLockedOut = bReadOrDefaultU32(KEY_KVPL, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVNE, M_DISPLAY, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVPL, M_DISPLAY, TRUE, FALSE, FALSE);
  U32 u32Motor = 0;
  bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_KVMS, &u32Motor, &bValid) && bValid) {
    s.eMotorState = u32Motor;
  } else {
    (void)H_DATABASE_bUpdateValueU32(KEY_KVMS, 0, P_NORMAL);
    s.eMotorState = NG_UNKNOWN;
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVMS, M_DISPLAY, TRUE, FALSE, FALSE);
  vUpdatePropActive();
}

void vHandlePOSReset() {
  if (H_KEY_tGet(KEY_CCST, 0) == DISPLAY_STATE_POINT_OF_SALE) (void)H_DATABASE_bUpdateValueU32(KEY_CBAK, 10, P_NORMAL);
  if (s.bContrastMenuDisplayed) vCloseMenu();
  (void)H_DATABASE_bUpdateValueU32(KEY_SPAL, 1, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_SVOM, 0, P_NORMAL);
}

// ---- drawing -----------------------------------------------------------------

COLOR colour(U32 u) { return COLOR_colEntry(u); }

// The current value of a row as text ("" for the motor actions).
void vValueText(POWER_KEY_MENU_ITEMS e, char* pc, size_t n) {
  switch (e) {
    case PwrMnu_Prop_Control:
      std::snprintf(pc, n, "%s", pcOffOn(u32Fetch(KEY_KVRP, 0) != 0));
      break;
    case PwrMnu_Prop_Thrust:
      std::snprintf(pc, n, "%.1f", static_cast<double>(H_KEY_tGet(KEY_KVPT, 0.0f)));
      break;
    case PwrMnu_Sonar_Control:
      std::snprintf(pc, n, "%s", pcOffOn(H_KEY_tGet(KEY_SSEN, 1) != 0));
      break;
    case PwrMnu_Backlight_Adj:
      std::snprintf(pc, n, "%2d", static_cast<int>(H_KEY_tGet(KEY_CBAK, 10)));
      break;
    case PwrMnu_Contrast_Adj:
      std::snprintf(pc, n, "%s", pcPalette(std::clamp<U32>(H_KEY_tGet(KEY_SPAL, 1), 1, 3) - 1));
      break;
    default:
      pc[0] = '\0';
      break;
  }
}

S32 s32TextWidth(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vDrawHighlightControl(BITMAP* pBitmap, POWER_KEY_MENU_ITEMS e, S32 x, S32 y, S32 w) {
  const FONT_DEF* pSmall = std_11x14_font_def_ptr;
  const S32 h = static_cast<S32>(G_FONTS_u32GetHeight(pSmall));
  const S32 cy = y + 15 - h / 2;
  switch (e) {
    case PwrMnu_Prop_Control:
    case PwrMnu_Sonar_Control:
    case PwrMnu_Contrast_Adj: {
      U32 u32Sel = 0, u32Count = 2;
      const char* pc = nullptr;
      if (e == PwrMnu_Contrast_Adj) {
        u32Sel = std::clamp<U32>(H_KEY_tGet(KEY_SPAL, 1), 1, 3) - 1;
        u32Count = 3;
        pc = pcPalette(u32Sel);
      } else {
        u32Sel =
            u32Fetch(e == PwrMnu_Prop_Control ? KEY_KVRP : KEY_SSEN, e == PwrMnu_Prop_Control ? 0 : 1) != 0 ? 1 : 0;
        pc = pcOffOn(u32Sel != 0);
      }
      const POINT a{x + (w - SELECTOR_WIDTH) / 2, y + 15 - SELECTOR_HEIGHT / 2};
      U_MENU_vDrawSelectionBox(pBitmap, a, static_cast<U8>(u32Sel), u32Count, pc, nullptr, SELECTOR_WIDTH,
                               SELECTOR_HEIGHT, colour(65));
      break;
    }
    case PwrMnu_Prop_Thrust: {
      U_MENU_RANGE r{};
      r.minValue.fVal = 0.0f;
      r.maxValue.fVal = 10.0f;
      r.dataFormat = DF_FLOAT;
      r.pcCtrlTextLeft = "0";
      r.pcCtrlTextRight = "10";
      r.u8precision = 1;
      DB_DATA_TYPE v;
      v.fVal = H_KEY_tGet(KEY_KVPT, 0.0f);
      const S32 sw = w - 60;
      U_MENU_vDrawSlider(pBitmap, POINT{x + (w - sw) / 2, cy}, v, &r, static_cast<U32>(sw), static_cast<U32>(h));
      break;
    }
    case PwrMnu_Motor_Stow:
    case PwrMnu_Motor_Deploy:
    case PwrMnu_Motor_Pause:
      U_MENU_vDrawControlAction(pBitmap, POINT{x, y}, 0, static_cast<U32>(w), ROW_HEIGHT);
      break;
    case PwrMnu_Backlight_Adj: {
      U_MENU_RANGE r{};
      r.minValue.u32Val = 0;
      r.maxValue.u32Val = 10;
      r.dataFormat = DF_UNSIGNED32;
      r.pcMinString = "0";
      r.pcMaxString = "10";
      DB_DATA_TYPE v;
      v.u32Val = H_KEY_tGet(KEY_CBAK, 10);
      const S32 bw = w - 60;
      U_MENU_vDrawProgressBar(pBitmap, POINT{x + (w - bw) / 2, cy}, v, &r, static_cast<U32>(bw),
                              static_cast<U32>(h));
      break;
    }
    default:
      break;
  }
}

}  // namespace

// ---- public ------------------------------------------------------------------

T_DISPLAY_MENU_STATE T_DISPLAY_sMenuState() {
  return {s.bContrastMenuDisplayed, s.eActiveMenuItem, s.bBacklightChanged, s.bPropMenuActive, s.eMotorState,
          s.bVideoOutConnected};
}

BOOLEAN T_DISPLAY_bRowShown(POWER_KEY_MENU_ITEMS eRow) { return bShown(eRow); }

void T_DISPLAY_vHandleOperatingMode(U32 eSystemState) {
  switch (eSystemState) {
    case DISPLAY_STATE_BURN_IN:
    case DISPLAY_STATE_INLINE_TEST:
      (void)H_DATABASE_bUpdateValueU32(KEY_CBAK, 10, P_NORMAL);
      COLOR_vSetStandardPalette();
      (void)H_DATABASE_bUpdateValueU32(KEY_SPAL, 1, P_NORMAL);
      break;
    case DISPLAY_STATE_POINT_OF_SALE:
      (void)H_DATABASE_bUpdateValueU32(KEY_CBAK, 10, P_NORMAL);
      (void)H_DATABASE_bUpdateValueU32(KEY_SPAL, 1, P_NORMAL);
      COLOR_vSetPOSPalette();
      break;
    default:
      COLOR_vSetStandardPalette();
      break;
  }
}

void T_DISPLAY_vRetryRegistrations() {
  vTryRegistrations();
  if (s.bKeysRegistered && s.bStateRegistered && s.pRetryTimer != nullptr) {
    (void)L_TIMER_Stop(s.pRetryTimer);
    (void)L_TIMER_Release(s.pRetryTimer);
    s.pRetryTimer = nullptr;
    (void)U_VIEW_bUnRegisterLayer(PRESS_POWER_LAYER);
  }
}

void T_DISPLAY_vInit() {
  s = DISPLAY_STATE{};
  H_DISPLAY_vInitScreen(M_DISPLAY);
  H_BACKLIGHT_vSetup(M_DISPLAY);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TDSP, M_DISPLAY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the Display Task Maibox");
  }
  vTryRegistrations();
  if (!s.bKeysRegistered || !s.bStateRegistered) {
    s.pRetryTimer = L_TIMER_Allocate();
    if (s.pRetryTimer != nullptr) (void)L_TIMER_Start(s.pRetryTimer, 100, 100, SEMA_TIMER_DISPLAY1);
  } else {
    (void)U_VIEW_bUnRegisterLayer(PRESS_POWER_LAYER);  // POWER works from now on
  }
  if (H_DATABASE_bUpdateEverythingVoidPointer(KEY_DSFB, H_DISPLAY_psbGetFrameBufferPointer(), P_NORMAL, D_POINTER,
                                              nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the Screen Frame Buffer Pointer");
  }
  vPublishMenuView();
  (void)H_DATABASE_bUpdateEverythingU32(KEY_SPAL, 1, P_DEFAULT, D_UNKNOWN, T_DISPLAY_PHRASES::PHRASE_COLOR_PALETTE,
                                        DB_NEVER_TIMES_OUT);
  (void)L_SEMA_Signal(SEMA_DISPINIT_COMPLETE);
}

void T_DISPLAY_vHandleCheckVideoOutPort() {
  U32 u32Mode = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_SVOM, &u32Mode, &bValid) || !bValid || u32Mode == 0) {
    H_DISPLAY_vChangeVideoOutMode(M_VIDEO_MODE_LCD);
    s.bVideoOutConnected = FALSE;
    vStopVideoOutCheck();
    return;
  }
  if (s.bVideoOutConnected) {
    vStopVideoOutCheck();
    return;
  }
  if (H_DISPLAY_bCheckVideoOutPort()) {
    H_DISPLAY_vChangeVideoOutMode(static_cast<VIDEO_MODE>(u32Mode));
    vStopVideoOutCheck();
    s.bVideoOutConnected = TRUE;
  }
}

void T_DISPLAY_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      H_DISPLAY_vPowerDown();
      break;
    case CMD_ID_NEW_DATA:
      vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_RESET_POS:
      vHandlePOSReset();
      break;
    case CMD_ID_DISPLAY_SCREEN: {
      // The message carries a full-screen bitmap header after its command.
      struct MSG_DISPLAY_SCREEN {
        GENERIC_MESSAGE header;
        BITMAP* pBitmap;
      };
      BITMAP* pBitmap = reinterpret_cast<MSG_DISPLAY_SCREEN*>(pMsg)->pBitmap;
      if (pBitmap != nullptr) {
        H_DISPLAY_vDisplayBitmap(pBitmap);
        G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
      }
      break;
    }
    case CMD_ID_START_VIDEO_OUT_CHECK:
      vStartVideoOutCheck();
      break;
    case CMD_ID_KEY_CHANGE:
      vHandleKeyChange(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
      break;
    case CMD_ID_RUN_SYSTEM:
      vHandleRunSystem();
      break;
    default:
      break;
  }
  vPublishMenuView();
}

void T_DISPLAY_vMain() {
  if (L_MBOX_GetSema(M_DISPLAY) == 0) (void)L_MBOX_DefineSema(M_DISPLAY, SEMA_MBOX_DISPLAY);
  T_DISPLAY_vInit();
  static constexpr SEMA s_aWaitList[] = {SEMA_MBOX_DISPLAY, SEMA_TIMER_DISPLAY1, SEMA_TIMER_DISPLAY2,
                                         SEMA_TIMER_CHECK_VIDEO_OUT, 0};
  for (;;) {
    const SEMA sFired = L_SEMA_WaitMultiple(s_aWaitList);
    if (sFired < 0) L_TASK_vExitIfTerminated();
    if (sFired == SEMA_TIMER_DISPLAY1) T_DISPLAY_vRetryRegistrations();
    if (sFired == SEMA_TIMER_CHECK_VIDEO_OUT) T_DISPLAY_vHandleCheckVideoOutPort();
    if (sFired != SEMA_MBOX_DISPLAY) continue;
    for (;;) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_DISPLAY));
      if (pMsg == nullptr) break;
      T_DISPLAY_vHandleMessage(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  }
}

void T_DISPLAY_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  if (u32Fetch(KEY_KVRP, 0) > 1) (void)H_DATABASE_bUpdateValueU32(KEY_KVRP, FALSE, P_NORMAL);
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const MENU_VIEW view = sMenuView();
  POWER_KEY_MENU_ITEMS aeShown[PwrMnu_Count];
  S32 n = 0;
  S32 w = MIN_MENU_WIDTH;
  for (U32 i = 0; i < PwrMnu_Count; ++i) {
    const auto e = static_cast<POWER_KEY_MENU_ITEMS>(i);
    if (!bShownIn(view, e)) continue;
    aeShown[n++] = e;
    char acValue[32];
    vValueText(e, acValue, sizeof acValue);
    const S32 need = static_cast<S32>(G_ICON_u32GetWidth(s_apRowIcons[e])) + 12 +
                     s32TextWidth(pFont, pcRowTitle(e)) + 16 + s32TextWidth(pFont, acValue) + 10;
    w = std::max(w, need);
  }
  w = std::max(w, SELECTOR_WIDTH + 60);
  const S32 s32BodyHeight = n * ROW_HEIGHT;
  const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
  S32 x = (W - w - 16) / 2 + 80;
  S32 s32FrameWidth = w + 10;
  if (W < w + 16 + 80) {
    x = 80;
    s32FrameWidth = W - 6;
  }
  const S32 y = H - s32BodyHeight - 18;
  const POINT frame{x, y};
  const POINT body{x + 1, y + 1};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(64), &frame, static_cast<U32>(s32FrameWidth),
                           static_cast<U32>(s32BodyHeight + 12), 6);
  G_BOX_vDrawRoundedFilled(pBitmap, colour(67), &body, static_cast<U32>(s32FrameWidth - 2),
                           static_cast<U32>(s32BodyHeight + 10), 6);
  const S32 rx = x + 5;
  const S32 rw = s32FrameWidth - 10;
  for (S32 i = 0; i < n; ++i) {
    const POWER_KEY_MENU_ITEMS e = aeShown[i];
    const S32 ry = y + 6 + (n - 1 - i) * ROW_HEIGHT;
    const BOOLEAN bActive = e == view.eActiveMenuItem ? TRUE : FALSE;
    const POINT row{rx, ry};
    G_BOX_vDrawFilled(pBitmap, colour(bActive ? 64 : 65), &row, static_cast<U32>(rw), ROW_HEIGHT);
    // Rows are separated by a line along their top edge.
    POINT l0{rx, ry + ROW_HEIGHT - 1}, l1{rx + rw - 1, ry + ROW_HEIGHT - 1};
    if (i > 0) G_LINE_vDraw(pBitmap, colour(67), &l0, &l1);
    const ICON* pIcon = s_apRowIcons[e];
    const S32 iw = static_cast<S32>(G_ICON_u32GetWidth(pIcon));
    const POINT ia{rx + 6, ry + (ROW_HEIGHT - static_cast<S32>(G_ICON_u32GetHeight(pIcon))) / 2};
    G_ICON_vPut(pBitmap, pIcon, &ia);
    if (bActive) {
      POINT t{rx + iw + 12, ry + 37};
      G_STRING_vPut(pBitmap, colour(68), &t, pFont, pcRowTitle(e));
      vDrawHighlightControl(pBitmap, e, rx + iw + 6, ry, rw - iw - 12);
    } else {
      POINT t{rx + iw + 12, ry + 22};
      G_STRING_vPut(pBitmap, colour(69), &t, pFont, pcRowTitle(e));
      char acValue[32];
      vValueText(e, acValue, sizeof acValue);
      POINT v{rx + rw - 8 - s32TextWidth(pFont, acValue), ry + 22};
      G_STRING_vPut(pBitmap, colour(69), &v, pFont, acValue);
    }
  }
  POINT footer{0, 0};
  (void)U_DIALOG_u32DrawMessageBlock(pBitmap, LANGUAGE_pcText(T_DISPLAY_PHRASES::PHRASE_POWER_FOOTER),
                                     std_11x14_font_def_ptr, 0, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, &footer,
                                     static_cast<U32>(W), colour(64), colour(68));
}
