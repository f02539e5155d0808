// Alarm task. Thread: ALARMTASK (task 20), mailbox 20 (M_ALARM, published
// under TALR). It waits on its mailbox semaphore 26, the reminder-tone
// timer's semaphore 66 and the clear-all semaphore 119 that any task may
// signal; between two waits it registers with the GMSG client once the unit's
// address is ready. Each message is handled whole before the next. Raisers
// never wait and hear nothing back: their cancel function runs when their
// alarm is acknowledged or replaced. The slot list, the count and the
// displayed slot change only in this thread, under RES_ALARMLIST, which the
// pop-up's draw function in the view task takes as well; the countdown timer
// shares the same lock. Tones go to the tone task by message, redraws by
// semaphore 106, clicks by 102 and 103: nothing here waits for another task
// except the GMSG sends of clears to peers, made without the lock.
#include "ui/t_alarm.h"

#include <array>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "ui/t_alarm_int.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

namespace {

constexpr U32 STATE_INLINE_TEST = 9;
constexpr PRIORITY ALARM_MSG_PRIORITY = 3;
constexpr TICKS FIRST_REMINDER_DELAY_MS = 1000;

struct ALARM_LIST {
  std::array<ALARM_SET_MESSAGE*, NUMBER_OF_SUPPORTED_ALARMS> apSlot{};
  S32 s32Count = 0;
  S32 s32Displayed = -1;
  BOOLEAN bPopupRegistered = FALSE;  // layer 314 and the pop-up keys
};
ALARM_LIST s_List;

struct ALARM_TASK {
  TIMER_INFO* pReminderTimer = nullptr;
  MBOX mboxTone = 0;
  BOOLEAN bRunning = TRUE;
};
ALARM_TASK s_Task;

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_ALARM, SEMA_TIMER_ALARM, SEMA_CLEAR_ALARMS, 0};

[[noreturn]] void vFatal(U32 u32Line, const char* pc) {
  ERROR_error("t_alarm", u32Line, pc);
  U_RESET_vReset();
}

constexpr bool bValidSlot(S32 s32Slot) { return s32Slot >= 0 && s32Slot < NUMBER_OF_SUPPORTED_ALARMS; }

constexpr bool bHasTone(TONE_SEQUENCE eId, const TONE_BURST* pBurst) {
  return eId != TONE_USE_CUSTOM || pBurst != nullptr;
}

// ---- tones -----------------------------------------------------------------

void vPlayTone(TONE_SEQUENCE eId, const TONE_BURST* pBurst) {
  auto* p = static_cast<MSG_PLAY_TONE*>(H_MEMORY_pvMalloc(sizeof(MSG_PLAY_TONE)));
  if (p == nullptr) return;
  p->header.Cmd = CMD_ID_PLAY_TONE;
  p->u32Priority = 0;
  p->StandardToneID = eId;
  p->pCustomTone = pBurst;
  p->bAlarmTone = TRUE;
  if (L_MBOX_Send(s_Task.mboxTone, p, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(p);
}

// A reminder of no length sounds nothing: it is not repeated, rather than
// firing the timer without pause.
void vStartReminder(TICKS tDelay) {
  if (s_Task.pReminderTimer != nullptr && tDelay != 0) {
    (void)L_TIMER_Start(s_Task.pReminderTimer, tDelay, 0, SEMA_TIMER_ALARM);
  }
}

void vStopReminder() {
  if (s_Task.pReminderTimer != nullptr) (void)L_TIMER_Stop(s_Task.pReminderTimer);
}

// ---- the pop-up --------------------------------------------------------------

void vRegisterPopup() {
  (void)U_VIEW_bRegisterLayer(vDrawCurrentAlarm, ALARM_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  T_ALARM_vRegisterPopupKeys();
  s_List.bPopupRegistered = TRUE;
}

void vWithdrawPopup() {
  (void)U_VIEW_bUnRegisterLayer(ALARM_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_POPUP_KEYS);
  s_List.bPopupRegistered = FALSE;
  T_ALARM_vRedraw();
  T_ALARM_vReclaimKeys();
}

BOOLEAN bOtherThanTimerStored() {
  for (S32 i = 0; i < NUMBER_OF_SUPPORTED_ALARMS; ++i) {
    if (i != TIMER_ALARM && s_List.apSlot[i] != nullptr) return TRUE;
  }
  return FALSE;
}

// ---- the slots (lock held) -----------------------------------------------------

// The most urgent alarm becomes the displayed one; a newly displayed alarm
// sounds its initial tone, which is then forgotten so it never sounds twice.
void vChooseDisplayed() {
  S32 s32Lowest = -1;
  for (S32 i = 0; i < NUMBER_OF_SUPPORTED_ALARMS; ++i) {
    if (s_List.apSlot[i] != nullptr) {
      s32Lowest = i;
      break;
    }
  }
  if (s32Lowest < 0) {
    s_List.s32Count = 0;
    s_List.s32Displayed = -1;
    vWithdrawPopup();
    vStopReminder();
    return;
  }
  if (s32Lowest == s_List.s32Displayed) return;
  s_List.s32Displayed = s32Lowest;
  vStopReminder();
  ALARM_SET_MESSAGE* p = s_List.apSlot[s32Lowest];
  const bool bReminder = bHasTone(p->ReminderToneID, p->pReminderCustomTone);
  if (bHasTone(p->InitialToneID, p->pInitialCustomTone)) {
    vPlayTone(p->InitialToneID, p->pInitialCustomTone);
    if (bReminder) {
      vStartReminder(s32Lowest == TIMER_ALARM
                         ? T_TONE_u32CalculateToneLength(p->ReminderToneID, p->pReminderCustomTone)
                         : T_TONE_u32CalculateToneLength(p->InitialToneID, p->pInitialCustomTone) +
                               FIRST_REMINDER_DELAY_MS);
    }
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = nullptr;
  } else if (bReminder) {
    vStartReminder(FIRST_REMINDER_DELAY_MS);
  }
  T_ALARM_vRedraw();
}

// Empties an occupied slot; only a removed alarm lowers the count. FALSE for
// an empty slot.
BOOLEAN bReleaseSlot(S32 s32Slot) {
  ALARM_SET_MESSAGE* p = s_List.apSlot[s32Slot];
  if (p == nullptr) return FALSE;
  s_List.apSlot[s32Slot] = nullptr;
  if (s32Slot == s_List.s32Displayed) {
    vStopReminder();
    s_List.s32Displayed = -1;
  }
  --s_List.s32Count;
  H_MEMORY_vDumpMail(&p->header.msghdr);
  return TRUE;
}

void vAfterRemoval() {
  if (s_List.s32Count <= 0) {
    s_List.s32Count = 0;
    s_List.s32Displayed = -1;
    vWithdrawPopup();
  } else {
    vChooseDisplayed();
  }
}

// ---- commands ----------------------------------------------------------------

// TRUE when the alarm was stored (the message then stays in its slot).
BOOLEAN bSetAlarm(ALARM_SET_MESSAGE* pMsg, BOOLEAN bExtended) {
  if (!bValidSlot(pMsg->Priority)) return FALSE;
  U32 u32State = 0;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State)) return FALSE;
  if (u32State == STATE_INLINE_TEST) {
    if (pMsg->pFunctionAlarmCancel != nullptr) pMsg->pFunctionAlarmCancel();
    return FALSE;
  }
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  const S32 s32Slot = pMsg->Priority;
  if (ALARM_SET_MESSAGE* pOld = s_List.apSlot[s32Slot]; pOld != nullptr) {
    if (pOld->pFunctionAlarmCancel != nullptr) pOld->pFunctionAlarmCancel();
    (void)bReleaseSlot(s32Slot);
  }
  pMsg->bExtended = bExtended;
  if (!bExtended) {
    pMsg->pLeftChoice = nullptr;
    pMsg->pRightChoice = nullptr;
    pMsg->pFunctionCbLeftKeyAction = nullptr;
    pMsg->pFunctionCbRightKeyAction = nullptr;
  }
  s_List.apSlot[s32Slot] = pMsg;
  // Any alarm gets the pop-up and the keys while they are not held, also
  // one that comes while the timer alarm is stored.
  if (!s_List.bPopupRegistered) vRegisterPopup();
  ++s_List.s32Count;
  vChooseDisplayed();
  return TRUE;
}

void vClearAll() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  // Emptied together, so no alarm on its way out is shown or sounded.
  BOOLEAN bAny = FALSE;
  for (S32 i = 0; i < NUMBER_OF_SUPPORTED_ALARMS; ++i) bAny = bReleaseSlot(i) || bAny;
  if (bAny) vAfterRemoval();
  T_ALARM_vRedraw();
}

void vShutdown() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  for (S32 i = 0; i < NUMBER_OF_SUPPORTED_ALARMS; ++i) (void)bReleaseSlot(i);
  s_List.s32Count = 0;
  s_List.s32Displayed = -1;
  vStopReminder();
  s_Task.bRunning = FALSE;
}

void vOnReminder() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  if (s_List.s32Displayed < 0) return;
  const ALARM_SET_MESSAGE* p = s_List.apSlot[s_List.s32Displayed];
  if (p == nullptr || !bHasTone(p->ReminderToneID, p->pReminderCustomTone)) return;
  vPlayTone(p->ReminderToneID, p->pReminderCustomTone);
  vStartReminder(T_TONE_u32CalculateToneLength(p->ReminderToneID, p->pReminderCustomTone));
}

// A key for the displayed pop-up; the slot it acknowledged, or -1. Lock held.
S32 s32PopupKey(const MSG_KEY_CHANGE* pKey) {
  if (pKey->state != KEY_DOWN) return -1;
  const S32 s32Slot = s_List.s32Displayed;
  const ALARM_SET_MESSAGE* p = s_List.apSlot[s32Slot];
  if (p == nullptr) return -1;
  const bool bCursor = pKey->key == KEYMASK_CURSOR;
  const bool bWest = bCursor && pKey->cursor == CURSOR_WEST;
  const bool bEast = bCursor && pKey->cursor == CURSOR_EAST;
  if (p->bExtended && !bWest && !bEast) {
    T_ALARM_vBadClick();
    return -1;
  }
  T_ALARM_vGoodClick();
  if (p->bExtended) {
    if (bWest && p->pFunctionCbLeftKeyAction != nullptr) p->pFunctionCbLeftKeyAction();
    if (bEast && p->pFunctionCbRightKeyAction != nullptr) p->pFunctionCbRightKeyAction(p->Priority);
  } else if (p->pFunctionAlarmCancel != nullptr) {
    p->pFunctionAlarmCancel();
  }
  if (s_List.s32Displayed >= 0 && bReleaseSlot(s_List.s32Displayed)) vAfterRemoval();
  return s32Slot;
}

void vHandleKey(const MSG_KEY_CHANGE* pKey) {
  S32 s32Acknowledged = -1;
  {
    L_MUTEX_GUARD guard(RES_ALARMLIST);
    const S32 s32Displayed = s_List.s32Displayed;
    if (s32Displayed >= 0 && s32Displayed != TIMER_ALARM) {
      s32Acknowledged = s32PopupKey(pKey);
    } else {
      T_ALARM_vTimerKey(pKey);
    }
  }
  if (s32Acknowledged >= 0) T_ALARM_vNetSendClear(s32Acknowledged);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  BOOLEAN bKept = FALSE;
  if (pMsg->Cmd == CMD_ID_SHUTDOWN) {
    vShutdown();
  } else if (s_Task.bRunning) {
    switch (pMsg->Cmd) {
      case CMD_ID_NEW_DATA: {
        const FOURCHARID id = reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg)->FourCharId;
        if (id == KEY_SNID || id == KEY_CCST) T_ALARM_vRegisterMenu();
        break;
      }
      case CMD_ID_RESET_POS:
        T_ALARM_vResetDefaults();
        break;
      case CMD_ID_KEY_CHANGE:
        vHandleKey(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
        break;
      case CMD_ID_RUN_SYSTEM:
        T_ALARM_vRegisterMenu();
        break;
      case CMD_ID_SET_ALARM:
      case CMD_ID_SET_EXT_ALARM:
        bKept = bSetAlarm(reinterpret_cast<ALARM_SET_MESSAGE*>(pMsg), pMsg->Cmd == CMD_ID_SET_EXT_ALARM);
        break;
      case CMD_ID_CLEAR_ALARM: {
        const S32 s32Slot = reinterpret_cast<ALARM_CLEAR_MESSAGE*>(pMsg)->Priority;
        if (bValidSlot(s32Slot)) {
          T_ALARM_vRemoveSlot(s32Slot);
          T_ALARM_vNetSendClear(s32Slot);
        }
        break;
      }
      case CMD_ID_GMSG_RECEIVE:
        (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
        break;
      case CMD_ID_GMSG_DISCONNECT:
        T_ALARM_vNetDisconnect(reinterpret_cast<MSG_GMSG_DISCONNECT*>(pMsg));
        break;
      case CMD_ID_ALARM_ADD_PEER:
        T_ALARM_vNetPeer(reinterpret_cast<ALARM_NETWORK_PEER_ADD_MSG*>(pMsg));
        break;
      default:
        break;
    }
  }
  if (!bKept) H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vStart() {
  if (L_MBOX_GetSema(M_ALARM) == 0) (void)L_MBOX_DefineSema(M_ALARM, SEMA_MBOX_ALARM);
  // A task started again in the same process (tests) gives back what its
  // earlier run still held: the timer and the stored alarms.
  if (s_Task.pReminderTimer != nullptr) (void)L_TIMER_Release(s_Task.pReminderTimer);
  {
    L_MUTEX_GUARD guard(RES_ALARMLIST);
    for (ALARM_SET_MESSAGE* p : s_List.apSlot) {
      if (p != nullptr) H_MEMORY_vDumpMail(&p->header.msghdr);
    }
    s_List = ALARM_LIST{};
  }
  s_Task = ALARM_TASK{};
  if (H_DATABASE_bUpdateEverythingU32(KEY_TALR, M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the Alarm Task Maibox");
  }
  for (;;) {
    U32 u32Tone = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(KEY_TTON, &u32Tone, &bValid) && bValid) {
      s_Task.mboxTone = static_cast<MBOX>(u32Tone);
      break;
    }
    L_CLOCK_Sleep(1);
  }
  T_ALARM_vRegisterTimerMenus();
  s_Task.pReminderTimer = L_TIMER_Allocate();
  if (s_Task.pReminderTimer == nullptr) vFatal(__LINE__, "Unable to allocate an Alarm Timer");
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SNID, M_ALARM, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CCST, M_ALARM, TRUE, FALSE, FALSE);
  (void)L_SEMA_SetPending(SEMA_CLEAR_ALARMS);
  T_ALARM_vTimerStart();
  T_ALARM_vNetStart();
}

}  // namespace

// ---- shared inside the alarm manager -------------------------------------------

S32 T_ALARM_s32Displayed() { return s_List.s32Displayed; }

const ALARM_SET_MESSAGE* T_ALARM_pDisplayedAlarm() {
  return s_List.s32Displayed >= 0 ? s_List.apSlot[s_List.s32Displayed] : nullptr;
}

void T_ALARM_vRemoveSlot(S32 s32Slot) {
  if (!bValidSlot(s32Slot)) return;
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  if (bReleaseSlot(s32Slot)) vAfterRemoval();
}

void T_ALARM_vReclaimKeys() {
  if (T_ALARM_bSetupShown()) T_ALARM_vRegisterSetupKeys();
  if (T_ALARM_bExpiryShown() || bOtherThanTimerStored()) T_ALARM_vRegisterPopupKeys();
}

void T_ALARM_vRegisterPopupKeys() {
  (void)U_KEYBOARD_bRegisterKeys(M_ALARM, ALARM_POPUP_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
}

void T_ALARM_vSendToAlarmTask(GENERIC_MESSAGE* pMsg) {
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TALR, &u32Mailbox, &bValid) || !bValid ||
      L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pMsg);
  }
}

void T_ALARM_vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void T_ALARM_vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void T_ALARM_vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// ---- public --------------------------------------------------------------------

T_ALARM_STATE T_ALARM_sState() {
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  T_ALARM_STATE s{s_List.s32Count, s_List.s32Displayed, s_List.bPopupRegistered, 0};
  for (const ALARM_SET_MESSAGE* p : s_List.apSlot) s.u32Stored += p != nullptr ? 1 : 0;
  return s;
}

BOOLEAN T_ALARM_bSlotHolds(S32 s32Slot) {
  if (!bValidSlot(s32Slot)) return FALSE;
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  return s_List.apSlot[s32Slot] != nullptr ? TRUE : FALSE;
}

void T_ALARM_vMain() {
  vStart();
  for (;;) {
    T_ALARM_vNetTryRegister();
    const SEMA sFired = L_SEMA_WaitMultiple(s_aWaitList);
    switch (sFired) {
      case SEMA_MBOX_ALARM:
        while (void* pv = L_MBOX_Receive(M_ALARM)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
        break;
      case SEMA_TIMER_ALARM:
        if (s_Task.bRunning) vOnReminder();
        break;
      case SEMA_CLEAR_ALARMS:
        vClearAll();
        break;
      default:
        L_TASK_vExitIfTerminated();
        vFatal(__LINE__, "Invalid event");
    }
  }
}
