// Inside the alarm manager: what its modules (task and slots, pop-up,
// countdown timer, network clears, menus) share. The alarm list and the
// countdown are guarded by RES_ALARMLIST; functions marked "lock held" expect
// the caller to hold it (the lock nests, so holding it twice is harmless).
#pragma once

#include "generated/g_language.h"
#include "runtime/language.h"
#include "runtime/u_gmsg.h"
#include "ui/t_alarm.h"
#include "ui/u_alarm.h"
#include "ui/u_keyboard.h"
#include "generated/phrases/g_phrases_t_alarm_phrases.h"

// ---- task and slots (t_alarm.cpp) ----

// The displayed slot (-1 none) and its alarm (null none). Lock held.
[[nodiscard]] S32 T_ALARM_s32Displayed();
[[nodiscard]] const ALARM_SET_MESSAGE* T_ALARM_pDisplayedAlarm();
// Removes the slot's alarm as every clear does; an empty slot or a number
// outside 0 to 73 changes nothing. Takes the lock.
void T_ALARM_vRemoveSlot(S32 s32Slot);
// After one of the alarm screens gave keys 0x3FE back: mailbox 20 takes again
// the keys of what is still shown (set-up screen, expiry dialog, pop-up of an
// alarm other than the timer's). Lock held.
void T_ALARM_vReclaimKeys();
// Sends a message to the alarm task's mailbox (priority 3, no wait); the
// message is freed when the task cannot be reached.
void T_ALARM_vSendToAlarmTask(GENERIC_MESSAGE* pMsg);
void T_ALARM_vGoodClick();
void T_ALARM_vBadClick();
void T_ALARM_vRedraw();
// The pop-up keys of mailbox 20 (mask 0x3FE, key down, no repeat).
void T_ALARM_vRegisterPopupKeys();

// ---- countdown timer (t_alarm_timer.cpp) ----

// Loads the value from STAW at the task's start.
void T_ALARM_vTimerStart();
// A key for the set-up screen or the expiry dialog (ignored when neither is
// shown). Lock held.
void T_ALARM_vTimerKey(const MSG_KEY_CHANGE* pKey);
// TRUE while the set-up screen or the expiry dialog is shown. Lock held.
[[nodiscard]] BOOLEAN T_ALARM_bSetupShown();
[[nodiscard]] BOOLEAN T_ALARM_bExpiryShown();
// Re-registers the set-up screen's keys (ends a held key: its release may
// have gone to the pop-up). Lock held.
void T_ALARM_vRegisterSetupKeys();

// ---- network clears (t_alarm_net.cpp) ----

// The peer set exists from the task's start; GMSG registration waits for the
// unit's address.
void T_ALARM_vNetStart();
void T_ALARM_vNetTryRegister();
void T_ALARM_vNetPeer(const ALARM_NETWORK_PEER_ADD_MSG* pMsg);
void T_ALARM_vNetDisconnect(const MSG_GMSG_DISCONNECT* pMsg);
// Tells every peer to clear the slot. Call without the lock: sends wait for
// the GMSG task.
void T_ALARM_vNetSendClear(S32 s32Slot);

// ---- menus and settings (t_alarm_menu.cpp) ----

// The two timer rows of the Alarms tab.
void T_ALARM_vRegisterTimerMenus();
// The timer's second row: "Stop Timer" while it runs, else "Start Timer".
void T_ALARM_vShowStopTimer(BOOLEAN bStop);
// CMD_ID_RESET_POS: the alarm settings to their defaults, then the menus.
void T_ALARM_vResetDefaults();
