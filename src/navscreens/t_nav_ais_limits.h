// The AIS CPA limits screen: the closest-point-of-approach distance (SCPA,
// nautical miles) and time (STCP, seconds) that the AIS alarms use, edited
// digit by digit as "01.50NM" and "10:00" (minutes and seconds) and written
// only when saved. Runs in the navigation task (keys, set-up, the answers to
// its question) and the view task (drawing), under the older screens' lock.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"

// Rows are odd, the two value fields even.
enum AIS_EDIT_STATE : U32 {
  AIS_EDIT_NONE = 0,
  AIS_EDIT_CPA = 1,
  AIS_EDIT_CPA_VALUE = 2,
  AIS_EDIT_TCPA = 3,
  AIS_EDIT_TCPA_VALUE = 4,
  AIS_EDIT_SAVE = 5,
};

// The screen's record (state 12).
struct NAV_AIS_EDIT {
  AIS_EDIT_STATE eState;
  S32 nPosition;  // character edited in the value field
  U32 nLang;
  char sCPA[8];   // "dd.ddNM"
  char sTCPA[6];  // "mm:ss"
  float fCPA;     // nautical miles
  U32 nTCPA;      // seconds
  BOOLEAN bCPADirty;
  BOOLEAN bTCPADirty;
};

// The largest limits the texts hold: 99.99 NM and 99 minutes 59 seconds.
constexpr float NAV_AIS_CPA_MAX = 99.99f;
constexpr U32 NAV_AIS_TCPA_MAX = 99 * 60 + 59;

// Opens the screen on the CPA row with the stored limits.
void T_NAV_EDIT_vAisLimitsSetUp();
// The screen's keys (inside the dispatcher's lock); FALSE for keys other
// than EXIT and the cursor key.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bEditAisCPALimitsHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Drawn by the older screens' render function while state 12 is open.
void T_NAV_vAisLimitsRender(BITMAP* pBitmap);
// Moves the edited position to the next digit of the value of eState (2 or
// 4); past the last, on to the next row.
void T_NAV_vAisLimitsRight(AIS_EDIT_STATE eState);
// Saves the changed limits, or drops them; both close the screen.
void T_NAV_vAisLimitsSave();
void T_NAV_vAisLimitsCancel();

// The texts of the limits as the screen shows them, values outside the
// texts' range (or not numbers) held to it first.
void T_NAV_vFormatCpaLimit(float fCPA, char (&sCPA)[8]);
void T_NAV_vFormatTcpaLimit(U32 nTCPA, char (&sTCPA)[6]);
// The record (callers hold NAV_EDIT_LOCK).
[[nodiscard]] NAV_AIS_EDIT& T_NAV_EDIT_rAisEdit();
