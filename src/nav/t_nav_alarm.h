// Navigation notes, errors and alarms, all shown by the alarm task (mailbox
// under TALR): short notes that clear themselves, one error at a time, and
// the off-course, drift, past-waypoint and arrival alarms with those of the
// trolling-motor autopilot. Notes and errors may be posted from any task; the
// once-a-second updates run in the navigation task.
#pragma once

#include <cstddef>

#include "generated/g_language.h"
#include "runtime/l_types.h"
#include "ui/t_alarm.h"

// Longest note text kept, without its terminator.
constexpr U32 NAV_NOTE_MAX_CHARS = 254;

// A note of the phrase in the current language, its first "{...}" replaced by
// sParam (dropped when sParam is null or empty); cleared after 5 seconds or
// nUINoteCountdown seconds. The BOOLEAN is not used.
void T_NAV_vSetNavUINote(const PHRASE* pMessageText, const char* sParam, BOOLEAN bParamWyptName);
void T_NAV_vSetNavUINoteWithTimeout(const PHRASE* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN bParamWyptName);
// A note of a ready text.
void T_NAV_ALARM_vSetNavUIRawNote(const char* pcText);
void T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(const char* pcText, S32 nUINoteCountdown);
// An error of the phrase, replacing one shown; and its clear.
void T_NAV_vSetNavUIError(const PHRASE* pMessageText);
void T_NAV_vClearNavUIError();

// Raises the navigation alarm of the priority (pcText only for AIS_CPA_ALARM);
// other priorities post nothing. The clear is posted for any priority.
void T_NAV_vSetAlarm(ALARM_PRIORITY ePriority, const char* pcText);
void T_NAV_vClearAlarm(ALARM_PRIORITY ePriority);

// The arrival function of the navigation update: called once the past-waypoint
// or arrival alarm has shown for 5 s or was cancelled, with the completion it
// calls when the alarm may be raised again.
typedef void (*NAV_ALARM_COMPLETE)();
typedef void (*NAV_ARRIVAL_FUNCTION)(NAV_ALARM_COMPLETE pfComplete);

// Once a second from the navigation update.
void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival,
                         NAV_ARRIVAL_FUNCTION pfArrival);
void T_NAV_vUpdatePivoraAlarms(BOOLEAN bArrival, BOOLEAN bOffCourse);
void T_NAV_ALARM_vInit();

// Cancel callbacks, run by the alarm task when the user cancels, and the
// completions handed to the arrival function.
void T_NAV_vUINoteCancelled();
void T_NAV_vUIErrorCancelled();
void T_NAV_vOffCourseAlarmCancelled();
void T_NAV_vKvOffCourseAlarmCancelled();
void T_NAV_vPastWaypointAlarmCancelled();
void T_NAV_vArrivalAlarmCancelled();
void T_NAV_vKvArrivalAlarmCancelled();
void T_NAV_vDriftAlarmCancelled();
void T_NAV_vAisAlarmCancelled();  // with the AIS target pool
void T_NAV_vPastWaypointAlarmCancelledComplete();
void T_NAV_vArrivalAlarmCancelledComplete();

// ---- for tests and diagnostics ----

// The last phrase noted and the seconds asked for it; a copy of the last
// note text ("" when none since the reset); notes outstanding, the countdown
// and whether an error shows.
[[nodiscard]] const PHRASE* T_NAV_pLastNote();
// The phrase of the last error, null when none since the reset.
[[nodiscard]] const PHRASE* T_NAV_pLastError();
[[nodiscard]] S32 T_NAV_s32LastNoteSeconds();
void T_NAV_vLastRawNote(char* pcText, size_t nText);
struct T_NAV_ALARM_STATE {
  S32 nUINoteCount;
  S32 nUINoteCountdown;
  BOOLEAN bUIErrorActive;
  U32 u32Tick;
};
[[nodiscard]] T_NAV_ALARM_STATE T_NAV_ALARM_sState();
// Back to the state of a fresh start.
void T_NAV_ALARM_vReset();
