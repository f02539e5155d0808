// Contour following. The pick and the followed track are requests of the
// lake-chart engine: each request is owned by exactly one of the pick
// (s_pContourAddr) or the followed state (pPivoraStructAddr) and is cleared
// once, when its owner lets it go; a failed trace leaves both owners as
// they were. The overlay reads the contour Wakeline under RES_NAV_DATA and
// whether a contour is followed through one atomic word.
#include "nav/t_nav_contour.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chartlib/nv_conv.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "chart/t_chart_ftc.h"
#include "chart/u_chart_generic.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_pivora_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "sonar/s_depthalarm.h"
#include "ui/g_icon.h"
#include "ui/t_alarm.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 FTC_EXTEND = 3, FTC_REVERSE = 4, FTC_OFFSET = 5, FTC_FROM_POINT = 6;
constexpr S32 PICK_MAX_POINTS = 60;
constexpr float PICK_SPACING = 8.0f;
constexpr S32 SEARCH_MARGIN = 15;
constexpr U32 WAY1_COLOUR = 0x527CFF00u, WAY2_COLOUR = 0xFFFF0000u, HIGHLIGHT_BLACK = 0;
constexpr U32 COLOUR_FTC = 19, STYLE_WIDE = 1;
constexpr PRIORITY ALARM_MSG_PRIORITY = 3;
constexpr MENU_LIMITS s_aOffsetLimits[] = {{U_METRES, -91, 91, 1}, {U_FEET, -300, 300, 1}, {U_NONE, -91, 91, 1}};

// The pick (navigation task; the chart task under mutex 104).
void* s_pContourAddr = nullptr;
char s_achPickText[32];
S32 s_nPickDepthActual = 0;
S32 s_anAzimuthFromStart[2];
S32 s_anDeeperFlag[2];
S32 s_anUserPicked[2];
char sPlotsmithPivoraPath[8];
char sPlotsmithPivoraPathSelected[8];
bool s_bInGoToContourMenu = false;
bool s_bChartRefreshReqd = false;

FTCDATA_STRUCT s_tFTCData;
WAKELINE s_tContourWakeline;  // RES_NAV_DATA
std::atomic<BOOLEAN> s_bFollowed{FALSE};

// The engine's track and depths as read, mutex 104 held.
POINT s_aptTrack[NAV_WAKELINE_POINTS];
S32 s_as32Depths[NAV_WAKELINE_POINTS];

// The shallow-path text, formed at the first alarm.
char s_acAlarmText[160];
bool s_bAlarmText = false;

void vSetFollowed(void* p) {
  s_tFTCData.pPivoraStructAddr = p;
  s_bFollowed = p != nullptr ? TRUE : FALSE;
}

void vOpen(const char* pcPath) { T_CHART_vSetPivoraPath(pcPath); }

// Mutex 104 held.
void vForgetPick() {
  if (s_pContourAddr == nullptr) return;
  vOpen(sPlotsmithPivoraPath);
  U_CHART_GENERIC_vFtcClear(s_pContourAddr);
  s_pContourAddr = nullptr;
}

POSITION posOf(POINT ptMM) {
  POSITION p{};
  (void)nv_MeterToDegr(&ptMM, &p);
  return p;
}

POINT ptFromMicroDeg(POINT pt) {
  const POSITION p{pt.y / 1e6, pt.x / 1e6};
  POINT m{};
  (void)nv_DegrToMeter(&p, &m);
  return m;
}

void vUnsubscribeOffsets() {
  H_DATABASE_vUnregisterMailbox(KEY_KVFO, M_NAV);
  H_DATABASE_vUnregisterMailbox(KEY_KVOT, M_NAV);
}

float fInternalOf(float fMetres) {
  return static_cast<float>(dConvertToInternal(fMetres, D_DISTANCE, U_METRES));
}

float fSignedOffset() { return s_tFTCData.fCtrOffsetInMeters * static_cast<float>(s_tFTCData.nOffsetSign); }

void vContinueChoice(ALARM_PRIORITY) { T_NAV_PIVORA_vContinueFTCNavReqFromUser(); }

const char* pcAlarmText() {
  if (s_bAlarmText) return s_acAlarmText;
  const char* pc = LANGUAGE_pcText(NAV_TEXT::Path_Below_Mindepth_Warning);
  const char* pHash = std::strchr(pc, '#');
  if (pHash != nullptr && std::strchr(pHash + 1, '#') == nullptr) {
    std::snprintf(s_acAlarmText, sizeof s_acAlarmText, "%.*s%dft%s", static_cast<int>(pHash - pc), pc,
                  FTC_MIN_DEPTH_TENTHS_FT / 10, pHash + 1);
  } else {
    std::snprintf(s_acAlarmText, sizeof s_acAlarmText, "%s", pc);
  }
  s_bAlarmText = true;
  return s_acAlarmText;
}

// Start of an extension: the point after the autopilot's target on the
// followed track, in degrees. RES_NAV_DATA held.
POSITION posExtendFrom() {
  const S32 n = static_cast<S32>(s_tContourWakeline.tHeader.nCount);
  if (n <= 0) return POSITION{};
  S32 i = static_cast<S32>(T_PIVORA_vGetWakelineTargetIndex());
  if (s_tFTCData.bReverseFTCData) i = n - 1 - i;
  i = std::clamp(i, 0, n - 1);
  if (i < n - 1) ++i;
  return posOf(s_tContourWakeline.aTrackPoints[i]);
}

// Rebuilds the contour Wakeline and the followed points from the track.
// RES_NAV_DATA held.
void vTakeTrack(const POINT* apt, S32 n) {
  WAKELINE_HEADER& h = s_tContourWakeline.tHeader;
  h.u32Visible = 0;
  h.nCount = static_cast<U32>(n);
  static_assert(sizeof h.sName == 12);
  std::memcpy(h.sName, "CONTOUR WKLN", sizeof h.sName);
  U32 u32Now = 0;
  h.u32DateTime = nav_db::bU32(KEY_IDTM, &u32Now) ? u32Now : 0;
  if (n > 0) h.u32Visible = 1;
  for (S32 i = 0; i < n; ++i) {
    const S32 at = s_tFTCData.bReverseFTCData ? n - 1 - i : i;
    s_tFTCData.astCtrPoints[at] = apt[i];
    s_tContourWakeline.aTrackPoints[at] = ptFromMicroDeg(apt[i]);
  }
  T_NAV_PIVORA_vCalculateLLURPoints(&s_tContourWakeline);
  h.u32Color = COLOUR_FTC;
  h.u32Style = STYLE_WIDE;
}

void vStart(U32 u32Way) {
  if (s_pContourAddr == nullptr) {
    nav_db::vBadClick();
    return;
  }
  float fOffset = 0.0f;
  (void)nav_db::bFloat(KEY_KVFO, &fOffset);
  const float fMetres = static_cast<float>(dConvertFromInternal(fOffset, D_DISTANCE, U_METRES));
  std::memcpy(sPlotsmithPivoraPathSelected, sPlotsmithPivoraPath, sizeof sPlotsmithPivoraPath);
  const S32 nSign = s_anDeeperFlag[u32Way - 1] < 0 ? -1 : 1;
  bool bOk = false;
  {
    L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
    bOk = T_NAV_PIVORA_bFollowContour(s_pContourAddr, u32Way, static_cast<float>(nSign) * fMetres) != FALSE;
  }
  if (!bOk) {
    nav_db::vBadClick();
    return;
  }
  nav_db::vGoodClick();
  U_MENU_vClearMenus();
  s_tFTCData.fCtrOffsetInMeters = fMetres;
  s_tFTCData.nOffsetSign = nSign;
  T_NAV_PIVORA_vOnFTCStarted();
}

// Recomputes the followed track with the option; mutex 104 taken here.
bool bRetrace(U32 u32Option) {
  L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
  return T_NAV_PIVORA_bFollowContour(s_tFTCData.pPivoraStructAddr, u32Option, fSignedOffset()) != FALSE;
}

void vReverse() {
  if (s_tFTCData.pPivoraStructAddr == nullptr) return;
  s_tFTCData.nOffsetSign = -s_tFTCData.nOffsetSign;
  // A failed trace keeps the track as it was, and so its side.
  if (!bRetrace(FTC_REVERSE)) s_tFTCData.nOffsetSign = -s_tFTCData.nOffsetSign;
}

void vExtend() {
  if (s_tFTCData.pPivoraStructAddr == nullptr || !bRetrace(FTC_EXTEND)) return;
  T_CHART_vReRenderAll();
  U_PIVORA_vExtendFTContour(s_tFTCData.astCtrPoints, s_tFTCData.nCtrPoints);
}

void vNotify(int eCmd, WAKELINE* pRecord) {
  if (eCmd == NAV_KV_FTC_NOTIFY_END) {
    T_NAV_PIVORA_vEndFTC();
  } else if (eCmd == NAV_KV_FTC_NOTIFY_REVERSE) {
    vReverse();
  }
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    s_tContourWakeline.tHeader.u32Visible = 0;
    T_NAV_PIVORA_vClearNavWakelineInfo();
  }
  if (eCmd == NAV_KV_FTC_NOTIFY_START) {
    if (!s_tFTCData.bInitiatedByMe) T_NAV_PIVORA_vEndFTC();
    s_tFTCData.bInitiatedByMe = FALSE;
  }
  if (eCmd == NAV_KV_FTC_NOTIFY_END || pRecord == nullptr) {
    H_MEMORY_vFree(pRecord);
    return;
  }
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  ST_NAV_WAKELINE_DATA* d = T_NAV_PIVORA_psNavWklnData();
  if (eCmd == NAV_KV_FTC_NOTIFY_START || eCmd == NAV_KV_FTC_NOTIFY_EXTEND) {
    POINT ptBoat{};
    if (nav_db::bFix(&ptBoat)) {
      d->ptBoatAtFTCSegStart = ptBoat;
      d->bValidBoatPos = TRUE;
    }
    pRecord->tHeader.u32ClosestTP = 0;
    d->u32ClosestTP = 0;
  }
  T_NAV_PIVORA_vCalculateLLURPoints(pRecord);
  U32 u32Now = 0;
  if (pRecord->tHeader.u32DateTime == 0 && nav_db::bU32(KEY_IDTM, &u32Now)) pRecord->tHeader.u32DateTime = u32Now;
  pRecord->tHeader.u32Style = STYLE_WIDE;
  pRecord->tHeader.u32Color = COLOUR_FTC;
  d->pWakeline = pRecord;
  d->eWklnType = WAKELINE_TYPE_FTC;
}

void vPostAlarm(bool bRaise) {
  if (!bRaise) {
    T_NAV_vClearAlarm(FTC_MINDEPTH_ALARM);
    return;
  }
  U32 u32Mailbox = 0;
  if (!nav_db::bU32(KEY_TALR, &u32Mailbox)) return;
  const MBOX mb = static_cast<MBOX>(u32Mailbox);
  const U32 nLang = nCurrentLanguage();
  auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE)));
  *p = ALARM_SET_MESSAGE{};
  p->header.Cmd = CMD_ID_SET_EXT_ALARM;
  p->Priority = FTC_MINDEPTH_ALARM;
  p->pMessageString = pcAlarmText();
  p->pLeftChoice = NAV_TEXT::No[nLang];
  p->pRightChoice = NAV_TEXT::Yes[nLang];
  p->pFunctionCbLeftKeyAction = T_NAV_PIVORA_vCancelFTCNavReqFromUser;
  p->pFunctionCbRightKeyAction = vContinueChoice;
  p->InitialToneID = TONE_USE_CUSTOM;
  p->pInitialCustomTone = &g_tDepthAlarmTone;
  p->ReminderToneID = TONE_USE_CUSTOM;
  p->pReminderCustomTone = &g_tDepthAlarmReminderTone;
  if (L_MBOX_Send(mb, p, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(p);
}

}  // namespace

FTCDATA_STRUCT* T_NAV_psFTCData() { return &s_tFTCData; }
void* T_NAV_pContourPick() { return s_pContourAddr; }
void T_NAV_vContourPickWays(S32 anAzimuth[2], S32 anDeeper[2]) {
  for (int i = 0; i < 2; ++i) {
    anAzimuth[i] = s_anAzimuthFromStart[i];
    anDeeper[i] = s_anDeeperFlag[i];
  }
}
WAKELINE* T_NAV_pContourWakeline() { return &s_tContourWakeline; }

BOOLEAN T_NAV_bFollowingContour() {
  U32 u32Mode = 0;
  return s_bFollowed || (nav_db::bU32(KEY_KVMD, &u32Mode) && u32Mode == PIVORA_CONTOUR_MODE) ? TRUE : FALSE;
}

BOOLEAN T_NAV_PIVORA_bIsFenwaterFTCActive() {
  U32 u32Mode = 0;
  return (nav_db::bU32(KEY_KVMD, &u32Mode) && u32Mode == PIVORA_CONTOUR_MODE) || s_pContourAddr != nullptr ? TRUE : FALSE;
}

BOOLEAN T_NAV_bPickContourUnderCursor() {
  S32 s32Lat = 0, s32Lon = 0;
  if (!nav_db::bS32(KEY_ICLT, &s32Lat) || !nav_db::bS32(KEY_ICLN, &s32Lon)) return FALSE;
  S32 s32OffN = 0, s32OffE = 0;
  (void)nav_db::bS32(KEY_SCOT, &s32OffN);
  (void)nav_db::bS32(KEY_SCON, &s32OffE);
  const POSITION at = posOf(POINT{s32Lon + s32OffE, s32Lat + s32OffN});
  L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
  vForgetPick();
  char aacPaths[2][8] = {};
  const S32 n = std::min<S32>(T_CHART_nGetFTCPaths(aacPaths), 2);
  for (S32 i = 0; i < n && s_pContourAddr == nullptr; ++i) {
    vOpen(aacPaths[i]);
    s_pContourAddr = U_CHART_GENERIC_vFnwPilotInit(at.lat, at.lon, PICK_MAX_POINTS, PICK_SPACING, s_achPickText,
                                                   &s_nPickDepthActual, s_anAzimuthFromStart, s_anDeeperFlag,
                                                   s_anUserPicked);
    if (s_pContourAddr != nullptr) std::memcpy(sPlotsmithPivoraPath, aacPaths[i], sizeof sPlotsmithPivoraPath);
  }
  s_bInGoToContourMenu = s_pContourAddr != nullptr;
  return s_pContourAddr != nullptr ? TRUE : FALSE;
}

void T_NAV_vHandleGoTo_ShowFollowContour() {
  if (s_pContourAddr == nullptr) {
    nav_db::vBadClick();
    return;
  }
  for (S32& a : s_anAzimuthFromStart) a = (a + 45) / 90 * 90;
  s_bInGoToContourMenu = false;
  {
    L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
    vOpen(sPlotsmithPivoraPath);
    U_CHART_GENERIC_vFtcShowWays(s_pContourAddr, WAY1_COLOUR, WAY2_COLOUR, s_anAzimuthFromStart[0],
                                  s_anAzimuthFromStart[1]);
  }
  T_CHART_vReRenderAll();
  s_bChartRefreshReqd = true;
  U_MENU_vClearMenus();
  H_DATABASE_vUnregisterMailbox(KEY_KVFO, M_NAV);
  nav_db::vFloat(KEY_KVFO, 0.0f);
  nav_db::vGoodClick();
  MENU_NAME pMenu = &NAV_TEXT::Follow_the_Contour;
  (void)U_MENU_bRegisterFloatingMenu(pMenu, nullptr, T_NAV_vClearContour, FALSE, nullptr);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Navigate_to_Start, &followTheContour1_icon, TRUE,
                                                  TRUE, MENU_FOLLOW_CONTOUR, U_NAV_PIVORA_vFollowContour_1, FALSE,
                                                  M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, &NAV_TEXT::Navigate_to_End, &followTheContour2_icon, TRUE,
                                                  TRUE, MENU_FOLLOW_CONTOUR, U_NAV_PIVORA_vFollowContour_2, FALSE,
                                                  M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuSliderItem(pMenu, &NAV_TEXT::Contour_Offset, &ContourOffset_icon,
                                               MENU_CONTOUR_OFFSET, KEY_KVFO, s_aOffsetLimits, nullptr, nullptr, nullptr,
                                               M_BASIC);
  U_MENU_ActivateFloatingMenu(pMenu);
}

BOOLEAN T_NAV_PIVORA_bFollowContour(void* pPivoraCntrAddr, U32 nOptionSelected, float fCountourOffset) {
  if (nOptionSelected < 1 || nOptionSelected > 6 || pPivoraCntrAddr == nullptr) return FALSE;
  U32 u32Option = nOptionSelected;
  const bool bWasReversed = s_tFTCData.bReverseFTCData != FALSE;
  bool bReverse = bWasReversed;
  if (u32Option == FTC_REVERSE) {
    bReverse = !bWasReversed;
  } else if (u32Option != FTC_OFFSET) {
    bReverse = false;
  }
  POSITION start{};
  if (u32Option == FTC_EXTEND) {
    // The extension runs in the engine's order again.
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    start = posExtendFrom();
    u32Option = FTC_FROM_POINT;
  }
  vOpen(sPlotsmithPivoraPathSelected);
  const S32 nWidth = static_cast<S32>(std::fabs(fCountourOffset)) + SEARCH_MARGIN;
  void* pTrack = U_CHART_GENERIC_pvFtcRequestTrack(pPivoraCntrAddr, static_cast<S32>(u32Option), start.lon,
                                                   start.lat, fCountourOffset, nWidth, 0, TRUE);
  // Nothing new: the request stays with its owner (pick or followed track).
  if (pTrack == nullptr || pTrack == pPivoraCntrAddr) return FALSE;
  POINT* apt = s_aptTrack;
  const S32 n = U_CHART_GENERIC_nFtcTrack(pTrack, apt, static_cast<S32>(NAV_WAKELINE_POINTS));
  if (n <= 0) {
    U_CHART_GENERIC_vFtcClear(pTrack);
    return FALSE;
  }
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    s_tFTCData.bReverseFTCData = bReverse ? TRUE : FALSE;
    if (nOptionSelected != FTC_OFFSET) T_NAV_PIVORA_vCheckForMinDepth(pTrack);
    vTakeTrack(apt, n);
    T_NAV_PIVORA_vClearNavWakelineInfo();
    s_tFTCData.nCtrPoints = n;
    void* pOld = s_tFTCData.pPivoraStructAddr;
    if (pOld != nullptr && pOld != pTrack) U_CHART_GENERIC_vFtcClear(pOld);
    vSetFollowed(pTrack);
    U_CHART_GENERIC_vFtcHighlight(pTrack, HIGHLIGHT_BLACK, 0);
    if (nOptionSelected != FTC_REVERSE && nOptionSelected != FTC_OFFSET) T_CHART_vReRenderAll();
    // The request passed in is cleared once: as the old followed track
    // above, or here as the pick.
    if (pPivoraCntrAddr != pOld) U_CHART_GENERIC_vFtcClear(pPivoraCntrAddr);
  }
  return TRUE;
}

void T_NAV_PIVORA_vOnFTCStarted() {
  s_pContourAddr = nullptr;
  s_bChartRefreshReqd = false;
  T_NAV_vMakeCursorInactive();
  std::memcpy(s_tFTCData.achPickText, s_achPickText, sizeof s_achPickText);
  s_tFTCData.achPickText[sizeof s_tFTCData.achPickText - 1] = '\0';
  s_tFTCData.nPickDepthActual = s_nPickDepthActual;
  s_tFTCData.bInitiatedByMe = TRUE;
  U_PIVORA_vFollowContour(s_tFTCData.astCtrPoints, s_tFTCData.nCtrPoints, s_tFTCData.achPickText);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVFO, M_NAV, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVOT, M_NAV, TRUE, TRUE, FALSE);
}

void T_NAV_PIVORA_vEndFTC() {
  if (s_tFTCData.pPivoraStructAddr == nullptr) return;
  T_NAV_PIVORA_vPlayWaterDepthAlarmSound(FALSE);
  {
    // Both locks at once, in the order a card reload takes them, so the
    // reload cannot clear the same request again between the two steps.
    L_MUTEX_GUARD guard104(RES_FNW_CORVANEIMAGE);
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    if (void* p = s_tFTCData.pPivoraStructAddr) {
      vOpen(sPlotsmithPivoraPathSelected);
      U_CHART_GENERIC_vFtcClear(p);
    }
    vSetFollowed(nullptr);
    s_tContourWakeline.tHeader.u32Visible = 0;
    s_tContourWakeline.tHeader.nCount = 0;
  }
  T_CHART_vReRenderAll();
  vUnsubscribeOffsets();
}

void T_NAV_vClearContour() {
  {
    L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
    vForgetPick();
    if (s_bChartRefreshReqd) {
      if (!s_bInGoToContourMenu && s_tFTCData.pPivoraStructAddr != nullptr) {
        vOpen(sPlotsmithPivoraPathSelected);
        U_CHART_GENERIC_vFtcHighlight(s_tFTCData.pPivoraStructAddr, HIGHLIGHT_BLACK, 0);
      }
      T_CHART_vReRenderAll();
    }
  }
  if (nav_db::bTrue(KEY_KVNO) && s_tFTCData.pPivoraStructAddr != nullptr) {
    nav_db::vFloat(KEY_KVFO, fInternalOf(s_tFTCData.fCtrOffsetInMeters));
    (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVFO, M_NAV, TRUE, FALSE, FALSE);
  }
  s_bChartRefreshReqd = false;
  s_bInGoToContourMenu = false;
}

void T_NAV_PIVORA_vOnFenwaterCardOpen() {
  L_MUTEX_GUARD guard104(RES_FNW_CORVANEIMAGE);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  if (s_pContourAddr != nullptr && !s_bInGoToContourMenu) U_MENU_vClearMenus();
  // The reload dropped the engine's requests with the cards.
  s_pContourAddr = nullptr;
  U32 u32Mode = 0;
  if (s_tFTCData.pPivoraStructAddr != nullptr && nav_db::bU32(KEY_KVMD, &u32Mode) && u32Mode == PIVORA_CONTOUR_MODE) {
    vOpen(sPlotsmithPivoraPathSelected);
    U_CHART_GENERIC_vFtcClear(s_tFTCData.pPivoraStructAddr);
    U_PIVORA_vStopGoto();
    vSetFollowed(nullptr);
    s_tContourWakeline.tHeader.u32Visible = 0;
  }
}

void T_NAV_PIVORA_vExecuteFTCCmd(NAV_PIVORA_DATA_MSG* pMsg) {
  void* pData = pMsg->pData;
  pMsg->pData = nullptr;
  auto* pRecord = pData != nullptr && H_MEMORY_u32UsableSize(pData) >= sizeof(WAKELINE) ? static_cast<WAKELINE*>(pData)
                                                                                          : nullptr;
  switch (pMsg->eKvSubCmd) {
    case NAV_KV_FTC_START_1:
    case NAV_KV_FTC_START_2: vStart(static_cast<U32>(pMsg->eKvSubCmd)); break;
    case NAV_KV_FTC_EXTEND: vExtend(); break;
    case NAV_KV_FTC_REVERSE: vReverse(); break;
    case NAV_KV_FTC_END: T_NAV_PIVORA_vEndFTC(); break;
    case NAV_KV_FTC_NOTIFY_START:
    case NAV_KV_FTC_NOTIFY_EXTEND:
    case NAV_KV_FTC_NOTIFY_NEW_OFFSET:
    case NAV_KV_FTC_NOTIFY_REVERSE:
    case NAV_KV_FTC_NOTIFY_END:
      if (pRecord != nullptr || pMsg->eKvSubCmd == NAV_KV_FTC_NOTIFY_END) {
        vNotify(pMsg->eKvSubCmd, pRecord);
        return;  // the record was kept or freed
      }
      break;
    default: break;
  }
  H_MEMORY_vFree(pData);
}

void T_NAV_PIVORA_vCheckForMinDepth(void* pRequest) {
  const S32 n = U_CHART_GENERIC_nFtcTrackDepths(pRequest, s_as32Depths, static_cast<S32>(NAV_WAKELINE_POINTS));
  bool bShallow = false;
  for (S32 i = 0; i < n; ++i) bShallow = bShallow || s_as32Depths[i] < FTC_MIN_DEPTH_TENTHS_FT;
  T_NAV_PIVORA_vPlayWaterDepthAlarmSound(bShallow ? TRUE : FALSE);
}

void T_NAV_PIVORA_vPlayWaterDepthAlarmSound(BOOLEAN bAlarmOn) { vPostAlarm(bAlarmOn != FALSE); }

void T_NAV_PIVORA_vCancelFTCNavReqFromUser() {
  T_NAV_PIVORA_vPlayWaterDepthAlarmSound(FALSE);
  U32 u32Mode = 0;
  if (nav_db::bU32(KEY_KVMD, &u32Mode) && u32Mode == PIVORA_CONTOUR_MODE) {
    U_PIVORA_vStopGoto();
    nav_db::vBool(KEY_KVRP, FALSE);
  }
}

void T_NAV_PIVORA_vContinueFTCNavReqFromUser() {}

void T_NAV_CONTOUR_vSendOffsetTrack() {
  if (s_tFTCData.pPivoraStructAddr == nullptr) return;
  {
    L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
    T_NAV_PIVORA_vCheckForMinDepth(s_tFTCData.pPivoraStructAddr);
  }
  U_PIVORA_vOffsetFTContour(s_tFTCData.astCtrPoints, s_tFTCData.nCtrPoints);
}

void T_NAV_CONTOUR_vTestReset() {
  L_MUTEX_GUARD guard104(RES_FNW_CORVANEIMAGE);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_pContourAddr = nullptr;
  std::memset(s_achPickText, 0, sizeof s_achPickText);
  s_nPickDepthActual = 0;
  for (int i = 0; i < 2; ++i) s_anAzimuthFromStart[i] = s_anDeeperFlag[i] = s_anUserPicked[i] = 0;
  std::memset(sPlotsmithPivoraPath, 0, sizeof sPlotsmithPivoraPath);
  std::memset(sPlotsmithPivoraPathSelected, 0, sizeof sPlotsmithPivoraPathSelected);
  s_bInGoToContourMenu = s_bChartRefreshReqd = false;
  std::memset(static_cast<void*>(&s_tFTCData), 0, sizeof s_tFTCData);
  s_bFollowed = FALSE;
  std::memset(static_cast<void*>(&s_tContourWakeline), 0, sizeof s_tContourWakeline);
  s_bAlarmText = false;
}
