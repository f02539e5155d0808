// The manager's two note windows and their tick.
#include "navscreens/t_nav_group_note.h"

#include <cstdio>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"

namespace {
constexpr U32 NOTE_BOX_WIDTH = 426;
constexpr U16 NOTE_LINE_GAP = 2;
constexpr U32 NOTE_TICK_WRAP = 65535;

POPUP_ALARMWINDOW s_CenterNote{};
POPUP_ALARMWINDOW s_LeftNote{};
POPUP_ALARMWINDOW* s_pPopupAlarmWindow = nullptr;
U32 s_u32NavTimerCount = 0;
BOOLEAN s_bRestartCount = TRUE;

void vSetNote(POPUP_ALARMWINDOW* pWindow, POPUP_DRAW_FUNC pfDraw, const char* pcText, U32 u32Ticks) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  snprintf(pWindow->acMessage, sizeof pWindow->acMessage, "%s", pcText != nullptr ? pcText : "");
  pWindow->base.pDrawFunc = pfDraw;
  pWindow->nUINoteCountdown = u32Ticks;
  pWindow->pExitHandleFunc = T_NAV_GROUP_vExitAlarmMessage;
  pWindow->base.bActive = TRUE;
  s_pPopupAlarmWindow = pWindow;
  s_bRestartCount = TRUE;
}

void vDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap, JUSTIFICATION eText) {
  if (pWindow == nullptr || pBitmap == nullptr) return;
  // The base is the first member: the window is a note window.
  const auto* pNote = reinterpret_cast<const POPUP_ALARMWINDOW*>(pWindow);
  U_DIALOG_vDrawDialog(pBitmap, pNote->acMessage, std_11x14_font_def_ptr.load(), NOTE_LINE_GAP, NOTE_BOX_WIDTH,
                       nullptr, nullptr, eText, JUSTIFICATION_CENTER);
}
}  // namespace

void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pString, U32 nUINoteCountdown) {
  vSetNote(&s_CenterNote, T_NAV_GROUP_vDrawAlarmMessage, pString, nUINoteCountdown);
}

void T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(const char* pString, U32 nUINoteCountdown) {
  vSetNote(&s_LeftNote, T_NAV_GROUP_vDrawAlarmMessageLeft, pString, nUINoteCountdown);
}

BOOLEAN T_NAV_GROUP_vExitAlarmMessage() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (s_pPopupAlarmWindow != nullptr && s_pPopupAlarmWindow->base.bActive) {
    s_pPopupAlarmWindow = nullptr;
    s_bRestartCount = TRUE;
  }
  return TRUE;
}

void T_NAV_GROUP_vDismissNoteOnKey() {
  BOOLEAN (*pfExit)() = nullptr;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    if (s_pPopupAlarmWindow != nullptr && s_pPopupAlarmWindow->base.bActive) {
      pfExit = s_pPopupAlarmWindow->pExitHandleFunc;
    }
  }
  if (pfExit != nullptr) (void)pfExit();
}

void T_NAV_vHandleUpdateNAVUITimer() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_u32NavTimerCount = s_u32NavTimerCount >= NOTE_TICK_WRAP ? 0 : s_u32NavTimerCount + 1;
  POPUP_ALARMWINDOW* p = s_pPopupAlarmWindow;
  if (p == nullptr || !p->base.bActive) return;
  if (p->nUINoteCountdown == 0 || p->nUINoteCountdown >= NOTE_TICK_WRAP) return;
  if (s_bRestartCount) {
    s_u32NavTimerCount = 0;
    s_bRestartCount = FALSE;
  }
  if (s_u32NavTimerCount == p->nUINoteCountdown) {
    s_bRestartCount = TRUE;
    s_pPopupAlarmWindow = nullptr;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);  // the screen beneath is drawn again
  }
}

void T_NAV_GROUP_vDrawAlarmMessage(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
  vDraw(pWindow, pBitmap, JUSTIFICATION_CENTER);
}

void T_NAV_GROUP_vDrawAlarmMessageLeft(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
  vDraw(pWindow, pBitmap, JUSTIFICATION_LEFT);
}

void T_NAV_GROUP_vDrawNote(BITMAP* pBitmap) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  POPUP_ALARMWINDOW* p = s_pPopupAlarmWindow;
  if (p != nullptr && p->base.bActive && p->base.pDrawFunc != nullptr) p->base.pDrawFunc(&p->base, pBitmap);
}

BOOLEAN T_NAV_GROUP_bGetNote(char* pcText, size_t nText, U32* pu32Countdown) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const POPUP_ALARMWINDOW* p = s_pPopupAlarmWindow;
  if (p == nullptr || !p->base.bActive) return FALSE;
  if (pcText != nullptr && nText > 0) snprintf(pcText, nText, "%s", p->acMessage);
  if (pu32Countdown != nullptr) *pu32Countdown = p->nUINoteCountdown;
  return TRUE;
}

U32 T_NAV_GROUP_u32NoteTimerCount() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_u32NavTimerCount;
}

void T_NAV_GROUP_vNoteTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_CenterNote = POPUP_ALARMWINDOW{};
  s_LeftNote = POPUP_ALARMWINDOW{};
  s_pPopupAlarmWindow = nullptr;
  s_u32NavTimerCount = 0;
  s_bRestartCount = TRUE;
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vNoteTestReset);
