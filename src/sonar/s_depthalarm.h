// Depth alarms: the shallow-water alarm of this unit's depth (set point YSDA)
// and of the depth of a unit joined through the link box (IDER against
// CRDA). Every new depth is compared with its source's set point; reaching it
// raises the alarm through the alarm task (TALR), leaving the danger zone
// clears it, and a user's cancel, here or on the other unit, keeps the alarm
// quiet until the water is deep again. The comparisons run in the processing
// task, the cancel callbacks in the alarm task and the remote cancels in the
// link-box task; every state change happens under one lock of this module,
// and a state whose message could not be posted stays as it was, so that the
// next depth posts it again.
#pragma once

#include "generated/g_language.h"
#include "runtime/l_types.h"
#include "ui/t_tone.h"
#include "generated/phrases/g_phrases_s_depthalarm.h"

enum DEPTH_SOURCE : U32 {
  DEPTH_SOURCE_LOCAL_DEPTH = 0,
  DEPTH_SOURCE_REMOTE_DEPTH = 1,
  DEPTH_SOURCE_COUNT = 2,
};

enum DEPTH_ALARM_STATE : U32 {
  DEPTH_ALARM_ACTIVE = 0,
  DEPTH_ALARM_MANUALLY_CANCELLED = 1,
  DEPTH_ALARM_CLEARED = 2,
};

// Within this distance past the set point (10 ft) an alarm is held while its
// source triggered less than DEPTH_ALARM_HOLD_MS ago.
constexpr float DEPTH_ALARM_HYSTERESIS_M = 3.048f;
constexpr U32 DEPTH_ALARM_HOLD_MS = 5000;

extern const TONE_BURST g_tDepthAlarmTone;
extern const TONE_BURST g_tDepthAlarmReminderTone;

// The states start cleared; nothing to do at the processing task's start.
void S_DEPTHALARM_vInitDepthAlarms();
// A new depth of the source against its set point (0: alarm off), both in
// internal depth units.
void S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                       float fAlarmSetPoint);
// The same with a shallow and a deep set point.
void S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                        float fShallowAlarmSetPoint, float fDeepAlarmSetPoint);
// The other unit cancelled its copy of this unit's (local) or its own
// (remote) depth alarm: clear it here and keep it quiet.
void S_DEPTHALARM_vRemotelyCancelledDepthAlarm();
void S_DEPTHALARM_vRemotelyCancelledRemoteDepthAlarm();

// Sends the set message (ACTIVE, with pAlarmMsg or the source's own text when
// null) or the clear message of the source to the alarm task; nothing when
// TALR is not registered.
void vPostDepthAlarmMessage(DEPTH_SOURCE eDepthSource, DEPTH_ALARM_STATE AlarmState, const char* const* pAlarmMsg);
// The alarm task's calls when the user cancels the local or the remote alarm.
void vAlarmCancelledCallback();
void vRemoteAlarmCancelledCallback();

// ---- for tests ----
[[nodiscard]] DEPTH_ALARM_STATE S_DEPTHALARM_eGetState(DEPTH_SOURCE eDepthSource);
// The millisecond clock of the trigger times (null: the free-running timer).
void S_DEPTHALARM_vSetClock(U32 (*pfMillis)());
// Both sources cleared, trigger times zero.
void S_DEPTHALARM_vReset();
