// Depth alarms. The per-source states and the trigger times live under one
// module mutex, taken by the comparisons (processing task), the cancel
// callbacks (alarm task, which holds its alarm list meanwhile) and the remote
// cancels (link-box task). Under it the module only builds messages and puts
// them into mailboxes, which never waits for another task, so the alarm
// task's callbacks cannot deadlock against a comparison.
#include "s_depthalarm.h"

#include <mutex>

#include "generated/g_language.h"
#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_s_depthalarm.h"
#include "instruments/t_nmea_types.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/language.h"
#include "ui/t_alarm.h"

constinit const TONE_BURST g_tDepthAlarmTone = {1, 2, {{{3500.0f, 2500.0f, 1500.0f}, 400, 50}}, 0};
constinit const TONE_BURST g_tDepthAlarmReminderTone = {1, 1, {{{3500.0f, 2500.0f, 1500.0f}, 400, 1500}}, 0};

namespace {

constexpr PRIORITY ALARM_MSG_PRIORITY = 3;

std::mutex s_Lock;
DEPTH_ALARM_STATE s_bAlarmActive[DEPTH_SOURCE_COUNT] = {DEPTH_ALARM_CLEARED, DEPTH_ALARM_CLEARED};
TICKS s_tTriggerTime = 0;   // the one-set-point comparison, both sources
TICKS s_tTrigger2Time = 0;  // the two-set-point comparison
U32 (*s_pfClock)() = nullptr;
// Which part of the two-set-point comparison raised a source's alarm: each
// part clears only its own, so that deep water beyond the deep set point does
// not have the shallow part clear the deep alarm at every depth.
enum class RAISED_BY : U8 { ANY, SHALLOW, DEEP };
RAISED_BY s_eRaisedBy[DEPTH_SOURCE_COUNT] = {RAISED_BY::ANY, RAISED_BY::ANY};

U32 u32Now() { return s_pfClock != nullptr ? s_pfClock() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

ALARM_PRIORITY eSlotOf(DEPTH_SOURCE e) { return e == DEPTH_SOURCE_REMOTE_DEPTH ? REMOTE_DEPTH_ALARM : DEPTH_ALARM; }

// TRUE when the message went to the alarm task.
bool bPost(DEPTH_SOURCE eSource, DEPTH_ALARM_STATE eState, const char* const* pAlarmMsg) {
  U32 u32Mailbox = 0;
  if (!H_DATABASE_bFetchU32(KEY_TALR, &u32Mailbox)) return false;
  const MBOX mbox = static_cast<MBOX>(u32Mailbox);
  if (eState == DEPTH_ALARM_ACTIVE) {
    const char* const* pText = pAlarmMsg != nullptr                   ? pAlarmMsg
                               : eSource == DEPTH_SOURCE_REMOTE_DEPTH ? PHRASE_Remote_Depth_Alarm
                                                                      : PHRASE_Depth_Alarm;
    auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE)));
    *p = ALARM_SET_MESSAGE{};
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = eSlotOf(eSource);
    p->bExtended = FALSE;
    p->pMessageString = pText[nCurrentLanguage()];
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = &g_tDepthAlarmTone;
    p->ReminderToneID = TONE_USE_CUSTOM;
    p->pReminderCustomTone = &g_tDepthAlarmReminderTone;
    p->pFunctionAlarmCancel =
        eSource == DEPTH_SOURCE_REMOTE_DEPTH ? vRemoteAlarmCancelledCallback : vAlarmCancelledCallback;
    if (L_MBOX_Send(mbox, p, ALARM_MSG_PRIORITY, 0) == lsSUCCESS) return true;
    H_MEMORY_vFree(p);
    return false;
  }
  auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE)));
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = eSlotOf(eSource);
  if (L_MBOX_Send(mbox, p, ALARM_MSG_PRIORITY, 0) == lsSUCCESS) return true;
  H_MEMORY_vFree(p);
  return false;
}

// The state changes only once its message is out. Lock held.
void vChange(DEPTH_SOURCE eSource, DEPTH_ALARM_STATE eState, const char* const* pAlarmMsg) {
  if (bPost(eSource, eState, pAlarmMsg)) s_bAlarmActive[eSource] = eState;
}

// Tells the other unit through the link box that the user cancelled here.
void vSendCancelToLinkBox(GATEWAY_DATA_IDS eDataPoint) {
  auto* p = static_cast<GATEWAY_DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GATEWAY_DATA_MESSAGE)));
  *p = GATEWAY_DATA_MESSAGE{};
  p->Generic.Cmd = CMD_ID_GATEWAY_DATA;
  p->datatype = eDataPoint;
  p->datasrc = ID_INVALID;  // 0: no GPS source
  auto* pu8Data = static_cast<U8*>(H_MEMORY_pvMalloc(1));
  pu8Data[0] = 1;
  p->gwdata = pu8Data;
  if (L_MBOX_Send(M_GATEWAY, p, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(p->gwdata);
    H_MEMORY_vFree(p);
  }
}

// An active alarm that this part may clear. Lock held.
bool bMayClear(DEPTH_SOURCE e, RAISED_BY ePart) {
  return s_bAlarmActive[e] == DEPTH_ALARM_ACTIVE && (ePart == RAISED_BY::ANY || s_eRaisedBy[e] == ePart);
}

void vRaise(DEPTH_SOURCE e, RAISED_BY ePart, const char* const* pText) {
  vChange(e, DEPTH_ALARM_ACTIVE, pText);
  if (s_bAlarmActive[e] == DEPTH_ALARM_ACTIVE) s_eRaisedBy[e] = ePart;
}

// The shallow comparison of both variants (ePart ANY for the one-set-point
// one); TRUE when it raised the alarm. Lock held.
bool bCompareShallow(DEPTH_SOURCE e, float fDepth, float fSetPoint, TICKS* ptTrigger, const char* const* pText,
                     RAISED_BY ePart) {
  DEPTH_ALARM_STATE& s = s_bAlarmActive[e];
  if (fSetPoint == 0.0f) {
    if (bMayClear(e, ePart)) vChange(e, DEPTH_ALARM_CLEARED, nullptr);
    return false;
  }
  const U32 u32Time = u32Now();
  if (fDepth <= fSetPoint) {
    *ptTrigger = u32Time;
    if (s != DEPTH_ALARM_CLEARED) return false;
    vRaise(e, ePart, pText);
    return s == DEPTH_ALARM_ACTIVE;
  }
  if (s == DEPTH_ALARM_MANUALLY_CANCELLED) {
    s = DEPTH_ALARM_CLEARED;  // deeper than the set point again: re-armed
    return false;
  }
  if (fDepth <= fSetPoint + DEPTH_ALARM_HYSTERESIS_M && u32Time - *ptTrigger <= DEPTH_ALARM_HOLD_MS) return false;
  if (bMayClear(e, ePart)) vChange(e, DEPTH_ALARM_CLEARED, nullptr);
  return false;
}

// The mirror image for the deep set point. Lock held.
void vCompareDeep(DEPTH_SOURCE e, float fDepth, float fSetPoint) {
  DEPTH_ALARM_STATE& s = s_bAlarmActive[e];
  if (fSetPoint == 0.0f) {
    if (bMayClear(e, RAISED_BY::DEEP)) vChange(e, DEPTH_ALARM_CLEARED, nullptr);
    return;
  }
  const U32 u32Time = u32Now();
  if (fDepth >= fSetPoint) {
    s_tTrigger2Time = u32Time;
    if (s == DEPTH_ALARM_CLEARED) vRaise(e, RAISED_BY::DEEP, PHRASE_Deep_Water);
    return;
  }
  if (s == DEPTH_ALARM_MANUALLY_CANCELLED) {
    s = DEPTH_ALARM_CLEARED;
    return;
  }
  if (fDepth >= fSetPoint - DEPTH_ALARM_HYSTERESIS_M && u32Time - s_tTrigger2Time <= DEPTH_ALARM_HOLD_MS) return;
  if (bMayClear(e, RAISED_BY::DEEP)) vChange(e, DEPTH_ALARM_CLEARED, nullptr);
}

bool bValidSource(DEPTH_SOURCE e) { return e < DEPTH_SOURCE_COUNT; }

void vUserCancelled(DEPTH_SOURCE eSource, GATEWAY_DATA_IDS eDataPoint) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_bAlarmActive[eSource] = DEPTH_ALARM_MANUALLY_CANCELLED;
  vSendCancelToLinkBox(eDataPoint);
}

void vRemotelyCancelled(DEPTH_SOURCE eSource) {
  std::lock_guard<std::mutex> guard(s_Lock);
  (void)bPost(eSource, DEPTH_ALARM_CLEARED, nullptr);
  s_bAlarmActive[eSource] = DEPTH_ALARM_MANUALLY_CANCELLED;
}

}  // namespace

void S_DEPTHALARM_vInitDepthAlarms() {}

void S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                       float fAlarmSetPoint) {
  if (!bValidSource(eDepthSource)) return;
  const char* const* pText = eDepthSource == DEPTH_SOURCE_REMOTE_DEPTH ? PHRASE_Remote_Depth_Alarm : PHRASE_Depth_Alarm;
  std::lock_guard<std::mutex> guard(s_Lock);
  (void)bCompareShallow(eDepthSource, fCurrentDepth, fAlarmSetPoint, &s_tTriggerTime, pText, RAISED_BY::ANY);
}

void S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                        float fShallowAlarmSetPoint, float fDeepAlarmSetPoint) {
  if (!bValidSource(eDepthSource)) return;
  std::lock_guard<std::mutex> guard(s_Lock);
  if (bCompareShallow(eDepthSource, fCurrentDepth, fShallowAlarmSetPoint, &s_tTrigger2Time, PHRASE_ShallowWater2,
                      RAISED_BY::SHALLOW)) {
    return;
  }
  vCompareDeep(eDepthSource, fCurrentDepth, fDeepAlarmSetPoint);
}

void S_DEPTHALARM_vRemotelyCancelledDepthAlarm() { vRemotelyCancelled(DEPTH_SOURCE_LOCAL_DEPTH); }
void S_DEPTHALARM_vRemotelyCancelledRemoteDepthAlarm() { vRemotelyCancelled(DEPTH_SOURCE_REMOTE_DEPTH); }

void vPostDepthAlarmMessage(DEPTH_SOURCE eDepthSource, DEPTH_ALARM_STATE AlarmState, const char* const* pAlarmMsg) {
  if (bValidSource(eDepthSource)) (void)bPost(eDepthSource, AlarmState, pAlarmMsg);
}

void vAlarmCancelledCallback() { vUserCancelled(DEPTH_SOURCE_LOCAL_DEPTH, GW_DP_Cancel_Depth_Alarm); }
void vRemoteAlarmCancelledCallback() { vUserCancelled(DEPTH_SOURCE_REMOTE_DEPTH, GW_DP_Cancel_Remote_Depth_Alarm); }

DEPTH_ALARM_STATE S_DEPTHALARM_eGetState(DEPTH_SOURCE eDepthSource) {
  std::lock_guard<std::mutex> guard(s_Lock);
  return bValidSource(eDepthSource) ? s_bAlarmActive[eDepthSource] : DEPTH_ALARM_CLEARED;
}

void S_DEPTHALARM_vSetClock(U32 (*pfMillis)()) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_pfClock = pfMillis;
}

void S_DEPTHALARM_vReset() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_bAlarmActive[DEPTH_SOURCE_LOCAL_DEPTH] = DEPTH_ALARM_CLEARED;
  s_bAlarmActive[DEPTH_SOURCE_REMOTE_DEPTH] = DEPTH_ALARM_CLEARED;
  s_tTriggerTime = 0;
  s_tTrigger2Time = 0;
  s_eRaisedBy[DEPTH_SOURCE_LOCAL_DEPTH] = RAISED_BY::ANY;
  s_eRaisedBy[DEPTH_SOURCE_REMOTE_DEPTH] = RAISED_BY::ANY;
}
