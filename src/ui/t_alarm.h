// Alarm manager: every subsystem raises an alarm by sending ALARM_SET_MESSAGE
// to the alarm task (mailbox under TALR) and clears it with
// ALARM_CLEAR_MESSAGE. The task keeps one alarm per slot, shows the most
// urgent one as a pop-up over every view with the keys while any is stored,
// sounds its initial tone once and its reminder tone back to back, and shares
// clears with the other units. Beside it: the countdown timer with its set-up
// screen and expiry dialog, and the alarm menus.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/t_tone.h"
#include "ui/u_view.h"

// One slot per alarm; a lower value is more urgent.
typedef enum tag_ALARM_PRIORITY : S32 {
  MOST_SERIOUS_ALARM = 0,
  HARDWARE_FAULT_ALARM = 1,
  SOFTWARE_FAULT_ALARM = 2,
  DEPTH_ALARM = 3,
  REMOTE_DEPTH_ALARM = 4,
  LOW_BATTERY_ALARM = 5,
  SHALLOW_WATER_DEPTH_ALARM = 6,
  DEEP_WATER_DEPTH_ALARM = 7,
  SHALLOW_WATER_DEPTH2_ALARM = 8,
  DEEP_WATER_DEPTH2_ALARM = 9,
  DOWNRIGGER_DEPTH_ALARM = 10,
  FTC_MINDEPTH_ALARM = 11,
  STARTUP_UI_ALARM = 12,
  DHCP_ERROR_ALARM = 13,
  IP_ADDRESS_CONFLICT_ALARM = 14,
  MAC_ADDRESS_CONFLICT_ALARM = 15,
  IP_SETUP_ERROR_ALARM = 16,
  ETHERNET_CONNECTION_FAULT_ALARM = 17,
  FATAL_ETHERNET_ERROR_ALARM = 18,
  NAV_OFF_COURSE_ALARM = 19,
  NAV_KV_OFFCOURSE_ALARM = 20,
  NAV_PAST_WAYPOINT_ALARM = 21,
  NAV_ARRIVAL_ALARM = 22,
  NAV_KV_ARRIVAL_ALARM = 23,
  NAV_DRIFT_ALARM = 24,
  NAV_UI_ALARM = 25,
  GATEWAY_UI_ALARM = 26,
  DATASOURCE_ALARM_ENGINE = 27,
  DATASOURCE_ALARM_TANK = 28,
  DATASOURCE_ALARM_SPEED = 29,
  DATASOURCE_ALARM_DEPTH = 30,
  DATASOURCE_ALARM_ATTITUDE = 31,
  DATASOURCE_ALARM_HEADING = 32,
  DATASOURCE_ALARM_TEMP_AIR = 33,
  DATASOURCE_ALARM_TEMP_WATER = 34,
  DATASOURCE_ALARM_HUMIDITY = 35,
  DATASOURCE_ALARM_PRESSURE = 36,
  DATASOURCE_ALARM_WIND = 37,
  DATASOURCE_ALARM_ENGINE2 = 38,
  DATASOURCE_ALARM_TANK2 = 39,
  AIS_CPA_ALARM = 40,
  SEA_TEMPERATURE_HIGH_ALARM = 41,
  SEA_TEMPERATURE_LOW_ALARM = 42,
  AIR_TEMPERATURE_HIGH_ALARM = 43,
  AIR_TEMPERATURE_LOW_ALARM = 44,
  BAROMETER_FAILURE_ALARM = 45,
  ATMOSPHERIC_PRESSURE_RISING_ALARM = 46,
  ATMOSPHERIC_PRESSURE_FALLING_ALARM = 47,
  TOTAL_FUEL_ALARM = 48,
  CHECK_ENGINE_ALARM = 49,
  ENGINE_OVER_TEMP_ALARM = 50,
  ENGINE_LOW_OIL_PRESSURE_ALARM = 51,
  ENGINE_LOW_OIL_VALUE_ALARM = 52,
  ENGINE_LOW_FUEL_PRESSURE_ALARM = 53,
  ENGINE_LOW_SYSTEM_VOLTAGE_ALARM = 54,
  ENGINE_LOW_COOLANT_LEVEL_ALARM = 55,
  ENGINE_WATER_FLOW_ALARM = 56,
  ENGINE_CHARGE_INDICATOR_ALARM = 57,
  WEATHER_LINK_ALARM_HARDWARE_FAILURE = 58,
  WEATHER_LINK_ALARM_CHECK_ANTENNA = 59,
  WEATHER_LINK_ALARM_NVN_CLEAR_SUCCESS = 60,
  WEATHER_LINK_ALARM_NVN_CLEAR_FAILURE = 61,
  BAROMETER_BATTERY_LOW_ALARM = 62,
  AUX_WATER_TEMPERATURE_ALARM = 63,
  WATER_TEMPERATURE_ALARM = 64,
  REMOTE_AUX_WATER_TEMPERATURE_ALARM = 65,
  REMOTE_WATER_TEMPERATURE_ALARM = 66,
  HEADING_LOST_ALARM = 67,
  WATER_TEMP_LOST = 68,
  ACCESSORY_LOST_ALARM = 69,
  TIMER_ALARM = 70,
  VOLTAGE_LOW_WARNING = 71,
  VOLTAGE_HIGH_WARNING = 72,
  LEAST_IMPORTANT_ALARM = 73,
  NUMBER_OF_SUPPORTED_ALARMS = 74
} ALARM_PRIORITY;

typedef void (*ALARM_FUNCTION)();
typedef void (*ALARM_CHOICE_FUNCTION)(ALARM_PRIORITY eSlot);

// CMD_ID_SET_ALARM (a simple pop-up) or CMD_ID_SET_EXT_ALARM (a pop-up with
// two choices). One pool block that the alarm task keeps until the alarm
// ends; texts, icons and bursts are the raiser's static data. The functions
// run in the alarm task with the alarm list locked: they must not wait for it.
struct ALARM_SET_MESSAGE {
  GENERIC_MESSAGE header;
  ALARM_PRIORITY Priority;
  BOOLEAN bExtended;  // set by the alarm task from the command
  const ICON* pLeftIcon;
  const ICON* pRightIcon;
  const char* pMessageString;  // null: stored and sounding, no pop-up
  const char* pLeftChoice;
  const char* pRightChoice;
  ALARM_FUNCTION pFunctionCbLeftKeyAction;
  ALARM_CHOICE_FUNCTION pFunctionCbRightKeyAction;
  TONE_SEQUENCE InitialToneID;  // with pInitialCustomTone: played once, both 0 for none
  const TONE_BURST* pInitialCustomTone;
  TONE_SEQUENCE ReminderToneID;  // with pReminderCustomTone: repeated while shown
  const TONE_BURST* pReminderCustomTone;
  ALARM_FUNCTION pFunctionAlarmCancel;  // acknowledged by a key, or replaced in its slot
};

// CMD_ID_CLEAR_ALARM.
struct ALARM_CLEAR_MESSAGE {
  GENERIC_MESSAGE header;
  ALARM_PRIORITY Priority;
};

// Body of GMSG_ID_ALARM_RECEIVE_DATA between units (port 50752).
struct NETWORK_ALARM_MESSAGE {
  U32 activate;  // always 0 when sent: a clear
  U32 priority;  // the slot
};
static_assert(sizeof(NETWORK_ALARM_MESSAGE) == 8, "two words, serialised in order after the version");
extern const G_DATA_TYPE DT_NETWORK_ALARM_MESSAGE;

constexpr U16 ALARM_NETWORK_PORT = 50752;
// The keys of a pop-up: view, menu, exit, cursor, zoom, mark, go-to and info.
constexpr U32 ALARM_POPUP_KEYS = 0x3FE;

// Task entry (task ALARMTASK, mailbox 20); never returns.
void T_ALARM_vMain();

// Draw function of layer 314: the displayed alarm's pop-up.
void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Countdown timer. The menu actions run in the menu task, the keys in the
// alarm task, the check in the info task and the draw functions in the view
// task; all of them change the countdown under the alarm list's lock.
void T_ALARM_vInitTimer();   // "Timer Setup": opens the set-up screen
void T_ALARM_vStartTimer();  // "Start Timer", "Save and Start", "Repeat"
void T_ALARM_vClearTimer();  // "Stop Timer", "Clear"
void T_ALARM_vCheckTimer();  // once a second
void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);         // layer 312
void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);  // layer 313
// TRUE raises the timer alarm (slot 70), FALSE clears it.
void T_ALARM_vPostTimerAlarm(BOOLEAN bSet);

// GMSG handler of a received NETWORK_ALARM_MESSAGE; always TRUE.
BOOLEAN T_ALARM_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// The alarm service's GMSG table (message, handler, body type), ended by a
// row of 0, which the alarm task registers on the alarm port.
[[nodiscard]] const GMSG_MAP_INFO* T_ALARM_pServiceMap();

// Registers or withdraws the NMEA 2000 alarm menus after SNID and CCST.
void T_ALARM_vRegisterMenu();

// ---- for tests and diagnostics ----

// The alarm list as it stands.
struct T_ALARM_STATE {
  S32 s32Count;
  S32 s32Displayed;  // -1 none
  BOOLEAN bPopupRegistered;
  U32 u32Stored;  // alarms in the slots
};
[[nodiscard]] T_ALARM_STATE T_ALARM_sState();
[[nodiscard]] BOOLEAN T_ALARM_bSlotHolds(S32 s32Slot);

// The countdown as it stands.
struct T_ALARM_TIMER_STATE {
  U32 u32Value;
  U32 u32Hours, u32Minutes, u32Seconds;
  U32 u32Item;  // 0 Save and Close, 1 Save and Start, 2 title, 3 to 5 the fields
  BOOLEAN bScreenShown, bExitWarning, bRunning, bExpiryShown, bHeld;
  U32 u32Confirmations;
};
[[nodiscard]] T_ALARM_TIMER_STATE T_ALARM_sTimerState();

// The network side since the task started: registered with the GMSG client,
// clears sent to peers (one per peer), alarm messages received from peers,
// and the peers known now.
struct T_ALARM_NET_STATS {
  BOOLEAN bRegistered;
  U32 u32ClearsSent;
  U32 u32Received;
  U32 u32Peers;
};
[[nodiscard]] T_ALARM_NET_STATS T_ALARM_sNetStats();

// The countdown's millisecond clock (default: the free-running timer) and the
// unit's address check (default: the Ethernet task's), replaceable by tests.
void T_ALARM_vSetClock(U32 (*pfMillis)());
void T_ALARM_vSetAddressReadyCheck(BOOLEAN (*pfReady)());

// Tests only: the network side as at process start; the alarm task has ended.
void T_ALARM_vTestResetNet();
