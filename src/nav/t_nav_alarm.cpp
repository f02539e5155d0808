// Notes, errors and navigation alarms. The state is a few words under one
// module lock, taken by the posting tasks, the navigation task's updates and
// the alarm task's cancel callbacks. Under it the module only builds messages
// and puts them into the alarm task's mailbox, which never waits for that
// task; the arrival function is called after the lock is released.
// Note and error texts travel inside their message, so a later note cannot
// change the text of one still waiting to be shown.
#include "nav/t_nav_alarm.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/keys/g_keys_nav.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "runtime/l_mbox.h"

namespace {

constexpr PRIORITY ALARM_MSG_PRIORITY = 3;
constexpr S32 DEFAULT_NOTE_SECONDS = 5;
constexpr U32 ALARM_SHOW_TICKS = 5;  // the arrival alarms show for 5 s

// The two off-course bursts: a short and a long pulse, then the reminder.
constexpr TONE_FREQUENCY OFF_COURSE_FREQ = {3600.0f, 2600.0f, 1600.0f};
constinit const TONE_BURST s_tOffCourseTone = {2, 1, {{OFF_COURSE_FREQ, 150, 50}, {OFF_COURSE_FREQ, 400, 150}}, 0};
constinit const TONE_BURST s_tOffCourseReminder = {
    2, 1, {{OFF_COURSE_FREQ, 400, 150}, {OFF_COURSE_FREQ, 400, 1500}}, 0};

// A note or error and the room for its text.
struct NAV_TEXT_ALARM {
  ALARM_SET_MESSAGE msg;
  char acText[NAV_NOTE_MAX_CHARS + 1];
};

struct ALARM_FLAGS {
  bool bActive;
  bool bCleared;  // cancelled by the user
};

struct STATE {
  char sResult[NAV_NOTE_MAX_CHARS + 1];
  const PHRASE* pLastPhrase;
  const PHRASE* pLastError;
  S32 s32LastSeconds;
  S32 nUINoteCount;
  S32 nUINoteCountdown;
  bool bUIErrorActive;
  U32 nTick;
  ALARM_FLAGS offCourse, drift, pastWaypoint, arrival, kvArrival, kvOffCourse;
  U32 nArrivalExpires, nKVArrivalExpires, nKVOffCourseExpires;
  bool bArrivalFunctionCalled;
  NAV_ARRIVAL_FUNCTION pArrivalFunction;
};

std::mutex s_Lock;
STATE s{};

// The alarm task's mailbox; FALSE when it is not registered.
bool bAlarmMailbox(MBOX* pMbox) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TALR, &u32, &bValid) || !bValid) return false;
  *pMbox = static_cast<MBOX>(u32);
  return true;
}

void vSend(MBOX mbox, void* p) {
  if (L_MBOX_Send(mbox, p, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(p);
}

// Posts a note or error of the text (copied) with its cancel callback.
bool bPostText(const char* pcText, ALARM_FUNCTION pfCancel) {
  MBOX mbox = 0;
  if (!bAlarmMailbox(&mbox)) return false;
  auto* p = static_cast<NAV_TEXT_ALARM*>(H_MEMORY_pvMalloc(sizeof(NAV_TEXT_ALARM)));
  *p = NAV_TEXT_ALARM{};
  p->msg.header.Cmd = CMD_ID_SET_ALARM;
  p->msg.Priority = NAV_UI_ALARM;
  std::snprintf(p->acText, sizeof p->acText, "%s", pcText);
  p->msg.pMessageString = p->acText;
  p->msg.pFunctionAlarmCancel = pfCancel;
  vSend(mbox, p);
  return true;
}

struct ALARM_ROW {
  ALARM_PRIORITY ePriority;
  const PHRASE* pText;  // null: the caller's text
  bool bOffCourseTones;
  ALARM_FUNCTION pfCancel;
};

constexpr ALARM_ROW s_aAlarms[] = {
    {NAV_OFF_COURSE_ALARM, &Off_Course_Alarm, true, T_NAV_vOffCourseAlarmCancelled},
    {NAV_KV_OFFCOURSE_ALARM, &Pivora_OffCourse_Alarm, true, T_NAV_vKvOffCourseAlarmCancelled},
    {NAV_PAST_WAYPOINT_ALARM, &Past_Waypoint, false, T_NAV_vPastWaypointAlarmCancelled},
    {NAV_ARRIVAL_ALARM, &Arrival_Alarm, false, T_NAV_vArrivalAlarmCancelled},
    {NAV_KV_ARRIVAL_ALARM, &Pivora_Arrival_Alarm, false, T_NAV_vKvArrivalAlarmCancelled},
    {NAV_DRIFT_ALARM, &Drift_Alarm, true, T_NAV_vDriftAlarmCancelled},
    {AIS_CPA_ALARM, nullptr, false, T_NAV_vAisAlarmCancelled},
};

void vPostAlarm(ALARM_PRIORITY ePriority, const char* pcText) {
  const ALARM_ROW* pRow = nullptr;
  for (const ALARM_ROW& r : s_aAlarms) {
    if (r.ePriority == ePriority) pRow = &r;
  }
  MBOX mbox = 0;
  if (pRow == nullptr || !bAlarmMailbox(&mbox)) return;
  auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE)));
  *p = ALARM_SET_MESSAGE{};
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = ePriority;
  p->pMessageString = pRow->pText != nullptr ? LANGUAGE_pcText(*pRow->pText) : pcText;
  if (pRow->bOffCourseTones) {
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = &s_tOffCourseTone;
    p->ReminderToneID = TONE_USE_CUSTOM;
    p->pReminderCustomTone = &s_tOffCourseReminder;
  } else {
    p->InitialToneID = TONE_GENERAL_ALERT;
  }
  p->pFunctionAlarmCancel = pRow->pfCancel;
  vSend(mbox, p);
}

void vPostClear(ALARM_PRIORITY ePriority) {
  MBOX mbox = 0;
  if (!bAlarmMailbox(&mbox)) return;
  auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE)));
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = ePriority;
  vSend(mbox, p);
}

// The phrase with its first "{...}" replaced by the parameter.
void vExpand(const char* pcPhrase, const char* sParam, char* pcOut) {
  size_t n = 0;
  auto put = [&](char c) {
    if (n < NAV_NOTE_MAX_CHARS) pcOut[n++] = c;
  };
  const char* pc = pcPhrase;
  while (*pc != '\0' && *pc != '{') put(*pc++);
  if (*pc == '{') {
    if (sParam != nullptr) {
      for (const char* pp = sParam; *pp != '\0'; ++pp) put(*pp);
    }
    const char* pcClose = std::strchr(pc, '}');
    pc = pcClose != nullptr ? pcClose + 1 : "";
    while (*pc != '\0') put(*pc++);
  }
  pcOut[n] = '\0';
}

// A note of a ready text; the lock is held.
void vRawNote(const char* pcText, S32 nSeconds) {
  std::snprintf(s.sResult, sizeof s.sResult, "%s", pcText != nullptr ? pcText : "");
  if (!bPostText(s.sResult, T_NAV_vUINoteCancelled)) return;
  ++s.nUINoteCount;
  s.nUINoteCountdown = nSeconds;
}

// One edge-triggered alarm (off course, drift); the lock is held.
void vEdgeAlarm(ALARM_FLAGS& a, bool bCondition, ALARM_PRIORITY ePriority) {
  if (bCondition && !a.bActive) {
    vPostAlarm(ePriority, nullptr);
    a.bActive = true;
  } else if (!bCondition && a.bActive) {
    a.bActive = false;
    if (!a.bCleared) vPostClear(ePriority);
    a.bCleared = false;
  }
}

// One autopilot alarm; the lock is held.
void vPivoraAlarm(ALARM_FLAGS& a, U32& u32Expires, bool bCondition, ALARM_PRIORITY ePriority) {
  if (bCondition && !a.bActive) {
    a.bCleared = false;
    vPostAlarm(ePriority, nullptr);
    a.bActive = true;
    u32Expires = s.nTick + ALARM_SHOW_TICKS;
  } else if (bCondition) {
    // Shown for 5 s, then kept active but cleared from the screen.
    if (!a.bCleared && s.nTick >= u32Expires) vPostClear(ePriority);
  } else if (a.bActive && u32Expires != 0) {
    a.bActive = false;
    u32Expires = 0;
    if (!a.bCleared) vPostClear(ePriority);
  } else if (a.bActive && !a.bCleared) {
    vPostClear(ePriority);
  }
}

// The user's cancel of the past-waypoint or arrival alarm runs the arrival
// function now, once.
void vArrivalCancelled(NAV_ALARM_COMPLETE pfComplete) {
  NAV_ARRIVAL_FUNCTION pf = nullptr;
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    if (s.bArrivalFunctionCalled) return;
    s.bArrivalFunctionCalled = true;
    pf = s.pArrivalFunction;
  }
  if (pf != nullptr) pf(pfComplete);
}

}  // namespace

void T_NAV_vSetNavUINote(const PHRASE* pMessageText, const char* sParam, BOOLEAN bParamWyptName) {
  T_NAV_vSetNavUINoteWithTimeout(pMessageText, sParam, DEFAULT_NOTE_SECONDS, bParamWyptName);
}

void T_NAV_vSetNavUINoteWithTimeout(const PHRASE* pMessageText, const char* sParam, S32 nUINoteCountdown, BOOLEAN) {
  char acText[NAV_NOTE_MAX_CHARS + 1];
  const char* pcPhrase = pMessageText != nullptr ? LANGUAGE_pcText(*pMessageText) : "";
  vExpand(pcPhrase, sParam, acText);
  std::lock_guard<std::mutex> guard(s_Lock);
  s.pLastPhrase = pMessageText;
  s.s32LastSeconds = nUINoteCountdown;
  const S32 nCount = s.nUINoteCount;
  vRawNote(acText, nUINoteCountdown);
  // Without the alarm task the note still counts and runs its countdown.
  s.nUINoteCount = nCount + 1;
  s.nUINoteCountdown = nUINoteCountdown;
}

void T_NAV_ALARM_vSetNavUIRawNote(const char* pcText) {
  T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(pcText, DEFAULT_NOTE_SECONDS);
}

void T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(const char* pcText, S32 nUINoteCountdown) {
  std::lock_guard<std::mutex> guard(s_Lock);
  vRawNote(pcText, nUINoteCountdown);
}

void T_NAV_vSetNavUIError(const PHRASE* pMessageText) {
  const char* pcText = pMessageText != nullptr ? LANGUAGE_pcText(*pMessageText) : "";
  std::lock_guard<std::mutex> guard(s_Lock);
  if (s.bUIErrorActive) {
    vPostClear(NAV_UI_ALARM);
    s.bUIErrorActive = false;
  }
  (void)bPostText(pcText, T_NAV_vUIErrorCancelled);
  s.bUIErrorActive = true;
  s.pLastError = pMessageText;
}

void T_NAV_vClearNavUIError() {
  std::lock_guard<std::mutex> guard(s_Lock);
  vPostClear(NAV_UI_ALARM);
  s.bUIErrorActive = false;
}

void T_NAV_vSetAlarm(ALARM_PRIORITY ePriority, const char* pcText) { vPostAlarm(ePriority, pcText); }

void T_NAV_vClearAlarm(ALARM_PRIORITY ePriority) { vPostClear(ePriority); }

void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival,
                         NAV_ARRIVAL_FUNCTION pfArrival) {
  NAV_ARRIVAL_FUNCTION pfCall = nullptr;
  NAV_ALARM_COMPLETE pfComplete = nullptr;
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    s.pArrivalFunction = pfArrival;
    vEdgeAlarm(s.offCourse, bOffCourse, NAV_OFF_COURSE_ALARM);
    vEdgeAlarm(s.drift, bDrift, NAV_DRIFT_ALARM);
    const bool bEither = s.pastWaypoint.bActive || s.arrival.bActive;
    if ((bPastWaypoint || bArrival) && !bEither) {
      ALARM_FLAGS& a = bPastWaypoint ? s.pastWaypoint : s.arrival;
      vPostAlarm(bPastWaypoint ? NAV_PAST_WAYPOINT_ALARM : NAV_ARRIVAL_ALARM, nullptr);
      a.bActive = true;
      s.bArrivalFunctionCalled = false;
      s.nArrivalExpires = s.nTick + ALARM_SHOW_TICKS;
    }
    if ((s.pastWaypoint.bActive || s.arrival.bActive) && s.nTick >= s.nArrivalExpires &&
        !s.bArrivalFunctionCalled) {
      const bool bPast = s.pastWaypoint.bActive;
      vPostClear(bPast ? NAV_PAST_WAYPOINT_ALARM : NAV_ARRIVAL_ALARM);
      pfComplete = bPast ? T_NAV_vPastWaypointAlarmCancelledComplete : T_NAV_vArrivalAlarmCancelledComplete;
      pfCall = s.pArrivalFunction;
      s.bArrivalFunctionCalled = true;
    }
    ++s.nTick;
    if (s.nUINoteCountdown != 0 && --s.nUINoteCountdown == 0) {
      vPostClear(NAV_UI_ALARM);
      s.nUINoteCount = 0;
    }
  }
  if (pfCall != nullptr) pfCall(pfComplete);
}

void T_NAV_vUpdatePivoraAlarms(BOOLEAN bArrival, BOOLEAN bOffCourse) {
  std::lock_guard<std::mutex> guard(s_Lock);
  vPivoraAlarm(s.kvArrival, s.nKVArrivalExpires, bArrival, NAV_KV_ARRIVAL_ALARM);
  vPivoraAlarm(s.kvOffCourse, s.nKVOffCourseExpires, bOffCourse, NAV_KV_OFFCOURSE_ALARM);
}

void T_NAV_ALARM_vInit() {}

void T_NAV_vUINoteCancelled() {
  std::lock_guard<std::mutex> guard(s_Lock);
  if (s.nUINoteCount > 0) --s.nUINoteCount;
  if (s.nUINoteCount == 0) s.nUINoteCountdown = 0;
}

void T_NAV_vUIErrorCancelled() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s.bUIErrorActive = false;
}

#define NAV_ALARM_CANCELLED(fn, flags)          \
  void fn() {                                   \
    std::lock_guard<std::mutex> guard(s_Lock);  \
    s.flags.bCleared = true;                    \
  }
NAV_ALARM_CANCELLED(T_NAV_vOffCourseAlarmCancelled, offCourse)
NAV_ALARM_CANCELLED(T_NAV_vKvOffCourseAlarmCancelled, kvOffCourse)
NAV_ALARM_CANCELLED(T_NAV_vKvArrivalAlarmCancelled, kvArrival)
NAV_ALARM_CANCELLED(T_NAV_vDriftAlarmCancelled, drift)
#undef NAV_ALARM_CANCELLED

void T_NAV_vPastWaypointAlarmCancelled() { vArrivalCancelled(T_NAV_vPastWaypointAlarmCancelledComplete); }
void T_NAV_vArrivalAlarmCancelled() { vArrivalCancelled(T_NAV_vArrivalAlarmCancelledComplete); }

void T_NAV_vPastWaypointAlarmCancelledComplete() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s.pastWaypoint.bActive = false;
}

void T_NAV_vArrivalAlarmCancelledComplete() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s.arrival.bActive = false;
}

const PHRASE* T_NAV_pLastNote() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s.pLastPhrase;
}

const PHRASE* T_NAV_pLastError() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s.pLastError;
}

S32 T_NAV_s32LastNoteSeconds() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s.s32LastSeconds;
}

void T_NAV_vLastRawNote(char* pcText, size_t nText) {
  if (pcText == nullptr || nText == 0) return;
  std::lock_guard<std::mutex> guard(s_Lock);
  std::snprintf(pcText, nText, "%s", s.sResult);
}

T_NAV_ALARM_STATE T_NAV_ALARM_sState() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return T_NAV_ALARM_STATE{s.nUINoteCount, s.nUINoteCountdown, static_cast<BOOLEAN>(s.bUIErrorActive ? TRUE : FALSE), s.nTick};
}

void T_NAV_ALARM_vReset() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s = STATE{};
}
