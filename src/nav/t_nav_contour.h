// Following a depth contour with the trolling-motor autopilot: the pick
// under the cursor, the choice of way and offset, the traced track checked
// against a minimum depth and handed to the autopilot, then extended,
// reversed, offset and ended on the autopilot's or the user's request. The
// track is kept as a Wakeline of its own for the chart overlay.
// Everything runs in the navigation task (GO TO key, CMD_ID_NAV_PIVORA,
// settings notifications, the one-second tick); the chart task only calls
// T_NAV_PIVORA_vOnFenwaterCardOpen. Mutex 104 guards every call into the
// lake-chart engine (the chart view's lake-chart source adds mutex 71) and
// is taken before RES_NAV_DATA, which guards the contour Wakeline and the
// navigated-Wakeline record.
#pragma once

#include "nav/t_nav_pivora.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"

// Sub-commands of CMD_ID_NAV_PIVORA with eKvCmd 1.
enum NAV_KV_FTC_CMD : int {
  NAV_KV_FTC_START_1 = 1,
  NAV_KV_FTC_START_2 = 2,
  NAV_KV_FTC_EXTEND = 3,
  NAV_KV_FTC_REVERSE = 4,
  NAV_KV_FTC_OFFSET = 5,
  NAV_KV_FTC_END = 6,
  NAV_KV_FTC_NOTIFY_START = 7,
  NAV_KV_FTC_NOTIFY_EXTEND = 8,
  NAV_KV_FTC_NOTIFY_NEW_OFFSET = 9,
  NAV_KV_FTC_NOTIFY_REVERSE = 10,
  NAV_KV_FTC_NOTIFY_END = 11,
};

// The autopilot's mode while it follows a contour (KVMD).
constexpr U32 PIVORA_CONTOUR_MODE = 9;
// Shallowest depth of a track followed without asking, tenths of a foot.
constexpr S32 FTC_MIN_DEPTH_TENTHS_FT = 50;

// The contour being followed.
struct FTCDATA_STRUCT {
  char achPickText[32];
  S32 nPickDepthActual;
  S32 anAzimuthFromStart[2];
  S32 anDeeperFlag[2];
  S32 anUserPicked[2];
  float fCtrOffsetInMeters;  // without sign
  S32 nOffsetSign;           // +1 or -1
  void* pPivoraStructAddr;   // the engine's request; null: nothing followed
  POINT astCtrPoints[NAV_WAKELINE_POINTS];  // micro-degrees lon/lat, order of travel
  S32 nCtrPoints;
  BOOLEAN bInitiatedByMe;
  BOOLEAN bReverseFTCData;
};
[[nodiscard]] FTCDATA_STRUCT* T_NAV_psFTCData();
// The pending pick (null: none).
[[nodiscard]] void* T_NAV_pContourPick();
// The pick's azimuths and deeper flags (tests and the way items).
void T_NAV_vContourPickWays(S32 anAzimuth[2], S32 anDeeper[2]);
// The followed track in Mercator metres, drawn while u32Visible is set;
// under RES_NAV_DATA.
[[nodiscard]] WAKELINE* T_NAV_pContourWakeline();
// The autopilot follows a contour (its mode, or a track followed here).
[[nodiscard]] BOOLEAN T_NAV_bFollowingContour();
// KVMD is the contour mode or a contour is picked.
[[nodiscard]] BOOLEAN T_NAV_PIVORA_bIsFenwaterFTCActive();

// The GO TO key: a contour under the cursor in the first custom-map folder
// that has one; TRUE when picked.
[[nodiscard]] BOOLEAN T_NAV_bPickContourUnderCursor();
// "Follow the Contour" of the GO TO menu, and the EXIT of both menus.
void T_NAV_vHandleGoTo_ShowFollowContour();
void T_NAV_vClearContour();

// The command handler (eKvCmd 1); frees pData.
void T_NAV_PIVORA_vExecuteFTCCmd(NAV_PIVORA_DATA_MSG* pMsg);
// Asks the engine for a track of the request (option 1 to 6, offset signed
// metres) and takes it over; the caller holds mutex 104.
[[nodiscard]] BOOLEAN T_NAV_PIVORA_bFollowContour(void* pPivoraCntrAddr, U32 nOptionSelected, float fCountourOffset);
void T_NAV_PIVORA_vOnFTCStarted();
void T_NAV_PIVORA_vEndFTC();
// The chart task, lake-chart cards opened or reloaded.
void T_NAV_PIVORA_vOnFenwaterCardOpen();

// Raises or clears the shallow-path alarm by the request's depths; the caller
// holds mutex 104.
void T_NAV_PIVORA_vCheckForMinDepth(void* pRequest);
void T_NAV_PIVORA_vPlayWaterDepthAlarmSound(BOOLEAN bAlarmOn);
// The alarm's "No" and "Yes".
void T_NAV_PIVORA_vCancelFTCNavReqFromUser();
void T_NAV_PIVORA_vContinueFTCNavReqFromUser();

// The one-second tick's countdown of a new offset ended: check the depth and
// send the offset track to the autopilot.
void T_NAV_CONTOUR_vSendOffsetTrack();

void T_NAV_CONTOUR_vTestReset();
