// View-key task. Thread: task 6 (VIEWKEYTASK), mailbox 6 (M_VIEWKEY, published
// under TVKY); it waits on its mailbox semaphore 56 alone. It registers VIEW
// and EXIT with REGISTER_EXCLUSIVE at the first run-system command and keeps
// them for the life of the process. A key reads the view task's layer list
// under RES_VIEW_LIST (16), then writes the new view through the view task,
// which abandons the frame in progress and draws the new view at once. A
// shutdown request is answered only after SVEW is written, so the settings
// file task, stopped after it, puts it on file.
//
// The review view's full-size picture is not touched here: it belongs to the
// view task, which lets it go between frames once the view has changed.
#include "t_viewkey.h"

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "n2k/gui_keys_standin.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"
#include "ui/t_view.h"
#include "ui/t_view_list.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"
#include "ui/u_viewkey_select.h"
#include "runtime/l_testreset.h"

namespace {

constexpr FOURCHARID CVEW = KEY_CVEW;

// System states (CCST) that decide what is saved and restored.
constexpr U32 STATE_NORMAL_RUN = 3;
constexpr U32 STATE_SIMULATION = 4;
constexpr U32 STATE_POINT_OF_SALE = 6;
constexpr U32 STATE_DIAGNOSTIC = 7;
constexpr U32 STATE_INLINE_TEST = 9;
constexpr U32 STATE_PLAYBACK = 11;

constexpr LAYER_ID DEFAULT_VIEW = CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY;

BOOLEAN s_bFirstRun = TRUE;

BOOLEAN bState(U32* pu32) { return H_DATABASE_bFetchU32(KEY_CCST, pu32); }

void vSetView(S32 s32View) { (void)H_DATABASE_bUpdateValueS32(CVEW, s32View, P_NORMAL); }

// CVEW with its validity; a missing or invalid entry means a broken settings
// database (the view task writes it at its start).
BOOLEAN bCurrentView(S32* ps32View, const char** ppcFault) {
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(CVEW, ps32View, &bValid)) {
    *ppcFault = "T_VIEW, no CVEW item";
    return FALSE;
  }
  if (!bValid) {
    *ppcFault = "T_VIEW, CVEW invalid";
    return FALSE;
  }
  return TRUE;
}

void vFatal(const char* pcText) {
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset();
}

void vShowChoice(LAYER_ID eChoice) {
  T_VIEW_vSetBackgroundLayer(eChoice);
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void vOnView() {
  LAYER_ID eChoice;
  {
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    eChoice = U_VIEWKEY_eNextView(T_VIEW_pLayerHead(), U_VIEW_eCurrentView());
  }
  vShowChoice(eChoice);
}

void vOnExit() {
  S32 s32Current = NO_VIEW_PRIORITY;
  const char* pcFault = nullptr;
  if (!bCurrentView(&s32Current, &pcFault)) vFatal(pcFault);
  LAYER_ID eChoice;
  {
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    eChoice = U_VIEWKEY_ePreviousView(T_VIEW_pLayerHead(), static_cast<LAYER_ID>(s32Current));
  }
  vShowChoice(eChoice);
}

void vOnKey(const MSG_KEY_CHANGE& m) {
  if (m.key == KEYMASK_VIEW) {
    vOnView();
  } else if (m.key == KEYMASK_EXIT) {
    vOnExit();
  } else {
    (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
}

// Saves the view on screen for the next start, in the states that have one.
// A broken CVEW is logged and the save skipped: the stop must go on so that
// every other setting still reaches the files.
void vOnShutdown() {
  U32 u32State = 0;
  if (bState(&u32State) &&
      (u32State == STATE_NORMAL_RUN || u32State == STATE_SIMULATION || u32State == STATE_PLAYBACK)) {
    S32 s32View = NO_VIEW_PRIORITY;
    const char* pcFault = nullptr;
    if (!bCurrentView(&s32View, &pcFault)) {
      log_me("view keys: %s, view not saved", pcFault);
    } else if (s32View != NO_VIEW_PRIORITY) {
      (void)H_DATABASE_bUpdateValueS32(KEY_SVEW, s32View, P_NORMAL);
    }
  }
  GUI_vSaveN2KViewsVisibility();
}

void vOnFirstRun() {
  s_bFirstRun = FALSE;
  U32 u32State = 0;
  if (!bState(&u32State)) {
    vSetView(DEFAULT_VIEW);
  } else if (u32State == STATE_DIAGNOSTIC || u32State == STATE_INLINE_TEST) {
    // The start-up task sets those screens itself.
  } else if (u32State == STATE_POINT_OF_SALE) {
    vSetView(DEFAULT_VIEW);
  } else {
    S32 s32Saved = DEFAULT_VIEW;
    vSetView(H_DATABASE_bFetchS32(KEY_SVEW, &s32Saved) ? s32Saved : DEFAULT_VIEW);
  }
  // The keyboard task may not have published its mailbox yet.
  while (!U_KEYBOARD_bRegisterKeys(M_VIEWKEY, KEYMASK_VIEW | KEYMASK_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                   REGISTER_EXCLUSIVE)) {
    L_CLOCK_Sleep(1);
  }
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      vOnShutdown();
      break;
    case CMD_ID_RESET_POS: {
      U32 u32State = 0;
      if (!bState(&u32State) || u32State != STATE_INLINE_TEST) vSetView(DEFAULT_VIEW);
      break;
    }
    case CMD_ID_KEY_CHANGE:
      vOnKey(*reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
      break;
    case CMD_ID_RUN_SYSTEM:
      if (s_bFirstRun) vOnFirstRun();
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

}  // namespace

void T_VIEWKEY_vMain() {
  (void)H_DATABASE_bUpdateEverythingU32(KEY_TVKY, M_VIEWKEY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT);
  U32 u32Mbox = 0;
  if (!H_DATABASE_bFetchU32(KEY_TVKY, &u32Mbox) || u32Mbox != static_cast<U32>(M_VIEWKEY))
    vFatal("Somebody else registered the View Key Task Maibox");
  const SEMA aWait[] = {SEMA_MBOX_VIEWKEY, 0};
  for (;;) {
    if (L_SEMA_WaitMultiple(aWait) != SEMA_MBOX_VIEWKEY) {
      L_TASK_vExitIfTerminated();
      continue;
    }
    while (void* pv = L_MBOX_Receive(M_VIEWKEY)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
  }
}

// Test support: the view-key task not run yet.
void T_VIEWKEY_vTestReset() { s_bFirstRun = TRUE; }
TEST_RESET(TEST_RESET_UI + 8, T_VIEWKEY_vTestReset);
