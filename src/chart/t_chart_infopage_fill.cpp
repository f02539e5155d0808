// Filling the cursor info page: a chart point's lines (position, lake-chart
// texts, the cursor's waypoint, the nearest AIS target, the vendor charts'
// lines), an AIS target's lines and the weather forecasts. Runs in the chart
// info task, the weather view or the navigation task. The chart reads of a
// fill run with the task's read-error buffer armed; a read error that unwinds
// past a held mutex 12, 68, 9 or 44 releases what the fill took.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_infopage_int.h"
#include "chart/t_chart_pinfo.h"
#include "chart/u_chart_cache.h"
#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_find.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "ui/t_info.h"
#include "runtime/language.h"

namespace {

constexpr U32 LAKE_TEXT_CHARS = 43;
constexpr F32 AIS_RANGE_NM = 10.0f;
constexpr U32 LINE_BUFFER = 128;
constexpr U8 WAYPOINT_TEMPORARY = 2;
constexpr const char* NO_VALUE = "---";
// The degree sign of the rotation line in the interface code page.
constexpr const char* ROT_DEGREE = "\xBA";

const char* pcText(const PHRASE& phrase, U32 nLang) { return phrase[LANGUAGE_u32Index(nLang)]; }

// "label: value" through the line store; FALSE when refused.
BOOLEAN bLabelled(const PHRASE& label, U32 nLang, const char* pcValue, U32 u32Indent = 0) {
  char ac[2 * LINE_BUFFER + 8];
  std::snprintf(ac, sizeof(ac), "%s: %s", pcText(label, nLang), pcValue != nullptr ? pcValue : "");
  return T_NAV_INFO_bAddLine(ac, FALSE, static_cast<S32>(u32Indent));
}

// ---- the chart-read part, with the locks it may hold when a read fails ----

constexpr MUTEX s_aFillLocks[] = {RES_NAV_INFO, RES_AIS_DATA, RES_NAV_DATA, RES_IIT};
constexpr U32 FILL_LOCKS = sizeof(s_aFillLocks) / sizeof(s_aFillLocks[0]);
// Generous bound on nesting; a lock is never nested this deep.
constexpr U32 MAX_UNWIND_UNLOCKS = 64;

struct FILL_CALL {
  POINT ptMM;
  POSITION posOffset;
  POSITION pos;
  U32 nLang;
  BOOLEAN bStop;
};

void vWaypointLines(U16 u16Id, U32 nLang) {
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* pW = T_NAV_pGetWaypoint(u16Id);
  if (pW != nullptr) {
    char acName[sizeof(pW->sName) + 1] = {};
    std::memcpy(acName, pW->sName, sizeof(pW->sName));
    BOOLEAN bOk = bLabelled(T_NAV_INFO_PHRASES::Waypoint, nLang, acName);
    if (bOk && pW->u16Depth != 0) {
      char acDepth[32] = {};
      const UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(D_DEPTH);
      T_INFO_vFormatDepth(pW->u16Depth * 0.01, eUnits, acDepth, FALSE);
      char acValue[64];
      std::snprintf(acValue, sizeof(acValue), "%s%s", acDepth, H_DATABASE_pcUnitsString(eUnits, nLang));
      bOk = bLabelled(T_NAV_INFO_PHRASES::Depth, nLang, acValue, 1);
    }
    if (bOk) {
      char acTime[64] = {}, acDate[64] = {}, acValue[LINE_BUFFER];
      T_INFO_vFormatTime(static_cast<time_t>(pW->u32DateTime), FALSE, FALSE, acTime, acDate, nullptr);
      std::snprintf(acValue, sizeof(acValue), "%s %s", acTime, acDate);
      bOk = bLabelled(T_NAV_INFO_PHRASES::Created, nLang, acValue, 1);
    }
    if (bOk && pW->u8Status == WAYPOINT_TEMPORARY) {
      (void)T_NAV_INFO_bAddLine(pcText(T_NAV_INFO_PHRASES::Temporary, nLang), FALSE, 1);
    }
  }
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
}

// The chart part of the fill: lake-chart texts, the cursor's waypoint and
// nearest AIS target, then the chart objects and ports at the point. Plain
// data only in this frame (it may be unwound).
void vFillChartBody(void* pv) {
  auto* pCall = static_cast<FILL_CALL*>(pv);
  const U32 nLang = pCall->nLang;
  if (U_CHART_GENERIC_bEnumChartInfoBegin(pCall->posOffset.lat, pCall->posOffset.lon)) {
    for (const char* pc = U_CHART_GENERIC_pcEnumChartInfoNext(); pc != nullptr;
         pc = U_CHART_GENERIC_pcEnumChartInfoNext()) {
      if (!T_NAV_INFO_bAddCopy(pc, LAKE_TEXT_CHARS)) {
        U_CHART_GENERIC_pcEnumChartInfoEnd();
        pCall->bStop = TRUE;
        return;
      }
    }
    U_CHART_GENERIC_pcEnumChartInfoEnd();
  }
  const BOOLEAN bLake = U_CHART_GENERIC_bIsChartCardOpen();
  BOOLEAN bCursor = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_ICAC, &bCursor) && bCursor) {
    U32 u32Waypoint = 0xFFFF;
    if (H_DATABASE_bFetchU32(KEY_ICWP, &u32Waypoint) && u32Waypoint != 0xFFFF) {
      vWaypointLines(static_cast<U16>(u32Waypoint), nLang);
    }
    POINT ptPos{};
    if (!bLake && nv_DegrToMeter(&pCall->pos, &ptPos) == NV_OK) {
      L_MUTEX_LockWait(RES_AIS_DATA);
      ais_DeviceInfo* pTarget = nullptr;
      if (T_NAV_bFindNearbyAisTarget(&ptPos, AIS_RANGE_NM, &pTarget)) T_NAV_INFO_vFillVessel(pTarget);
      (void)L_MUTEX_Unlock(RES_AIS_DATA);
    }
  }
  if (!bLake) T_NAV_INFO_vAddChartInfo(pCall->ptMM);
}

}  // namespace

// A read error unwinds past the fill's frames and skips their unlocks: give
// back every fill lock this task owns now but did not own before.
void T_NAV_INFO_vReleaseUnwoundLocks(const BOOLEAN (&abHeldBefore)[NAV_INFO_UNWIND_LOCKS]) {
  const TASK me = L_TASK_GetMyID();
  for (U32 i = 0; i < FILL_LOCKS; ++i) {
    if (abHeldBefore[i]) continue;
    for (U32 n = 0; n < MAX_UNWIND_UNLOCKS && L_MUTEX_GetOwnerTaskID(s_aFillLocks[i]) == me; ++n) {
      (void)L_MUTEX_Unlock(s_aFillLocks[i]);
    }
  }
}

void T_NAV_INFO_vNoteHeldLocks(BOOLEAN (&abHeld)[NAV_INFO_UNWIND_LOCKS]) {
  static_assert(FILL_LOCKS == NAV_INFO_UNWIND_LOCKS);
  const TASK me = L_TASK_GetMyID();
  for (U32 i = 0; i < FILL_LOCKS; ++i) abHeld[i] = L_MUTEX_GetOwnerTaskID(s_aFillLocks[i]) == me ? TRUE : FALSE;
}

BOOLEAN T_NAV_INFO_bGuardedRead(void (*pfBody)(void*), void* pvBody) {
  BOOLEAN abHeld[NAV_INFO_UNWIND_LOCKS] = {};
  T_NAV_INFO_vNoteHeldLocks(abHeld);
  if (U_CHART_CACHE_bGuarded(pfBody, pvBody)) return TRUE;
  T_NAV_INFO_vReleaseUnwoundLocks(abHeld);
  return FALSE;
}

void T_NAV_INFO_vFill(const POINT* pptMM, const POSITION* ppos) {
  if (pptMM == nullptr || ppos == nullptr) return;
  FILL_CALL call{*pptMM, {}, *ppos, 0, FALSE};
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    NAV_INFO_PAGE& info = T_NAV_INFO_sPage();
    if (!info.bActive) return;
    call.nLang = info.nLang;
    char acValue[NAV_POSITION_TEXT_SIZE] = {};
    U_NAV_vFormatPosition(D_POSITION_LAT, ppos->lat, acValue, info.ePosFormat, info.nLang, IPS_SPACE);
    BOOLEAN bOk = bLabelled(T_NAV_INFO_PHRASES::Latitude, info.nLang, acValue);
    if (bOk) {
      U_NAV_vFormatPosition(D_POSITION_LON, ppos->lon, acValue, info.ePosFormat, info.nLang, IPS_SPACE);
      bOk = bLabelled(T_NAV_INFO_PHRASES::Longitude, info.nLang, acValue);
    }
    if (!bOk) {
      info.bRetrievingData = FALSE;
      return;
    }
  }
  S32 s32OffsetX = 0, s32OffsetY = 0;
  BOOLEAN bValidX = FALSE, bValidY = FALSE;
  if (!H_DATABASE_bFetchS32(KEY_SCON, &s32OffsetX, &bValidX) || !bValidX ||
      !H_DATABASE_bFetchS32(KEY_SCOT, &s32OffsetY, &bValidY) || !bValidY) {
    s32OffsetX = 0;
    s32OffsetY = 0;
  }
  const POINT ptOffset{static_cast<S32>(static_cast<S64>(pptMM->x) + s32OffsetX),
                       static_cast<S32>(static_cast<S64>(pptMM->y) + s32OffsetY)};
  (void)nv_MeterToDegr(&ptOffset, &call.posOffset);

  (void)T_NAV_INFO_bGuardedRead(vFillChartBody, &call);
  // The notice goes also when the page filled up or a read failed, so an open
  // page never keeps "Retrieving Data" for good.
  T_NAV_INFO_vSetRetrievingData(FALSE);
}

void T_NAV_INFO_vFillVessel(const ais_DeviceInfo* pTarget) {
  if (pTarget == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  NAV_INFO_PAGE& info = T_NAV_INFO_sPage();
  if (!info.bActive) return;
  info.psTitle = &T_NAV_INFO_PHRASES::Target_Information;
  const U32 n = info.nLang;
  const aisTargetINFO& t = pTarget->aisInfo;
  auto bFlag = [&t](U32 u32Index) { return t.validityFlag[u32Index] != 0; };
  char ac[LINE_BUFFER];
  auto bValue = [&](const PHRASE& label, BOOLEAN bValid, const char* pcFormat, auto value) {
    char acValue[64];
    if (bValid) {
      std::snprintf(acValue, sizeof(acValue), pcFormat, value);
    } else {
      std::snprintf(acValue, sizeof(acValue), "%s", NO_VALUE);
    }
    return bLabelled(label, n, acValue);
  };
  auto bText = [&](const PHRASE& label, BOOLEAN bValid, const UCHAR* pu8Text, size_t nSize) {
    char acValue[AIS_NAME_SIZE + 1] = {};
    std::memcpy(acValue, pu8Text, std::min(nSize, sizeof(acValue) - 1));
    return bLabelled(label, n, bValid && acValue[0] != '\0' ? acValue : NO_VALUE);
  };

  if (!bLabelled(T_NAV_INFO_PHRASES::Target_Information, n, "")) return;
  if (!bText(T_NAV_INFO_PHRASES::Name, bFlag(NAME_FLAG_INDEX), t.Name, sizeof(t.Name))) return;
  char acType[64] = {};
  if (bFlag(SHIPTYPE_FLAG_INDEX)) T_NMEA_vGetShipTypeStr(t.ShipType, n, acType);
  if (!bLabelled(T_NAV_INFO_PHRASES::Ship_type, n, bFlag(SHIPTYPE_FLAG_INDEX) ? acType : NO_VALUE)) return;
  if (!bLabelled(T_NAV_INFO_PHRASES::Ship_Dimension, n, bFlag(SHIPDIM_FLAG_INDEX) ? "" : NO_VALUE)) return;
  if (bFlag(SHIPDIM_FLAG_INDEX)) {
    const struct {
      const PHRASE* pLabel;
      UINT uValue;
    } aDims[] = {{&T_NAV_INFO_PHRASES::Bow, t.ShipDimension.DimBow_A},
                 {&T_NAV_INFO_PHRASES::Stern, t.ShipDimension.DimStern_B},
                 {&T_NAV_INFO_PHRASES::Port, t.ShipDimension.DimPort_C},
                 {&T_NAV_INFO_PHRASES::Starboard, t.ShipDimension.DimStarboard_D}};
    for (const auto& d : aDims) {
      std::snprintf(ac, sizeof(ac), " %s %d", pcText(*d.pLabel, n), static_cast<int>(d.uValue));
      if (!T_NAV_INFO_bAddLine(ac, FALSE, 0)) return;
    }
  }
  if (!bValue(T_NAV_INFO_PHRASES::Speed, bFlag(SOG_FLAG_INDEX), "%f", t.Sog)) return;
  if (!bValue(T_NAV_INFO_PHRASES::Course, bFlag(COG_FLAG_INDEX), "%f", t.Cog)) return;
  if (!bLabelled(T_NAV_INFO_PHRASES::Position, n, "")) return;
  char acPos[NAV_POSITION_TEXT_SIZE] = {};
  U_NAV_vFormatPosition(D_POSITION_LAT, t.Latitude, acPos, info.ePosFormat, n, IPS_SPACE);
  std::snprintf(ac, sizeof(ac), " %s: %s", pcText(T_NAV_INFO_PHRASES::Latitude, n), acPos);
  if (!T_NAV_INFO_bAddLine(ac, FALSE, 0)) return;
  U_NAV_vFormatPosition(D_POSITION_LON, t.Longitude, acPos, info.ePosFormat, n, IPS_SPACE);
  std::snprintf(ac, sizeof(ac), " %s: %s", pcText(T_NAV_INFO_PHRASES::Longitude, n), acPos);
  if (!T_NAV_INFO_bAddLine(ac, FALSE, 0)) return;
  if (!bValue(T_NAV_INFO_PHRASES::MMSI, TRUE, "%ld", static_cast<long>(t.MMSI))) return;
  const PHRASE& accuracy =
      t.PosAccuracy != 0 ? T_NAV_INFO_PHRASES::Lower_Ten_Meters : T_NAV_INFO_PHRASES::Greater_Ten_Meters;
  if (!bLabelled(T_NAV_INFO_PHRASES::Position_Accuracy, n, bFlag(POSACC_FLAG_INDEX) ? pcText(accuracy, n) : NO_VALUE)) {
    return;
  }
  char acRot[64];
  std::snprintf(acRot, sizeof(acRot), "%6.2f%s %s", t.Rot.Value, ROT_DEGREE,
                pcText(t.Rot.Right ? T_NAV_INFO_PHRASES::Right : T_NAV_INFO_PHRASES::Left, n));
  if (!bLabelled(T_NAV_INFO_PHRASES::Rotation, n, bFlag(ROT_FLAG_INDEX) ? acRot : NO_VALUE)) return;
  if (!bValue(T_NAV_INFO_PHRASES::Heading_True, bFlag(TRUEHEAD_FLAG_INDEX), "%d", static_cast<int>(t.TrueHeading))) {
    return;
  }
  static const PHRASE* const s_apStatus[] = {
      &T_NAV_INFO_PHRASES::Status_Underway_Engine, &T_NAV_INFO_PHRASES::Status_At_Anchor,
      &T_NAV_INFO_PHRASES::Status_Not_Under_Command, &T_NAV_INFO_PHRASES::Status_Restricted,
      &T_NAV_INFO_PHRASES::Status_Constrained, &T_NAV_INFO_PHRASES::Status_Moored,
      &T_NAV_INFO_PHRASES::Status_Aground, &T_NAV_INFO_PHRASES::Status_Fishing};
  const S32 s32Status = static_cast<S32>(t.NavStatus);
  const BOOLEAN bStatus = bFlag(NAVSTATUS_FLAG_INDEX) && s32Status >= 0 && s32Status < 8 ? TRUE : FALSE;
  if (!bLabelled(T_NAV_INFO_PHRASES::Navigation_Status, n, bStatus ? pcText(*s_apStatus[s32Status], n) : NO_VALUE)) {
    return;
  }
  if (!bValue(T_NAV_INFO_PHRASES::TCPA, TRUE, "%f", static_cast<double>(t.TCPA))) return;
  if (!bValue(T_NAV_INFO_PHRASES::IMO, bFlag(IMO_FLAG_INDEX), "%ld", static_cast<long>(t.IMO))) return;
  if (!bLabelled(T_NAV_INFO_PHRASES::Registration, n, GetRegInfoFromMMSI(t.MMSI))) return;
  if (!bText(T_NAV_INFO_PHRASES::Call_sign, bFlag(CALLSIGN_FLAG_INDEX), t.CallSign, sizeof(t.CallSign))) return;
  if (!bText(T_NAV_INFO_PHRASES::Destination, bFlag(DEST_FLAG_INDEX), t.Destination, sizeof(t.Destination))) return;
  if (!bValue(T_NAV_INFO_PHRASES::Draught, bFlag(DRAUGHT_FLAG_INDEX), "%f", t.Draught)) return;
  if (!bValue(T_NAV_INFO_PHRASES::Last_Message, bFlag(LASTMSG_FLAG_INDEX), "%d", static_cast<int>(t.LastMsg))) {
    return;
  }
  const time_t tStamp = static_cast<time_t>((static_cast<U64>(pTarget->ReceiveLastTime) + t.TimeStamp_UTCsec) / 60 * 60);
  char acTime[64] = {};
  T_INFO_vFormatTime(tStamp, FALSE, FALSE, acTime, nullptr, nullptr);
  (void)bLabelled(T_NAV_INFO_PHRASES::Time_stamp, n, acTime);
}

void T_NAV_INFO_vFillWeather(const XM_WEATHER_FORMAT_STRUCT* pWeatherFormat, const PHRASE* pTitle) {
  if (pWeatherFormat == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  NAV_INFO_PAGE& info = T_NAV_INFO_sPage();
  if (!info.bActive) return;
  T_NAV_INFO_vFreeMallocedLines();
  info.psTitle = pTitle;
  // At most the 256 lines the buffer holds, each read within its 44 bytes.
  const U32 u32Lines = std::min(pWeatherFormat->u32LineCount, XM_WEATHER_MAX_LINES);
  for (U32 i = 0; i < u32Lines; ++i) {
    char acLine[XM_WEATHER_LINE_SIZE + 1] = {};
    std::memcpy(acLine, &pWeatherFormat->sWeatherInfo[i * XM_WEATHER_LINE_SIZE], XM_WEATHER_LINE_SIZE);
    if (!T_NAV_INFO_bAddLine(acLine, FALSE, 0)) break;
  }
  for (U32 d = 0; d < 3; ++d) {
    info.pForecastIconDay[d] = pWeatherFormat->pForecastIconDay[d];
    info.pForecastIconNight[d] = pWeatherFormat->pForecastIconNight[d];
  }
  static const char* const s_apDay[] = {"Forecast-Day 1", "Forecast-Day 2", "Forecast-Day 3"};
  static const char* const s_apNight[] = {"Forecast-Night 1", "Forecast-Night 2", "Forecast-Night 3"};
  for (U32 k = 1; k <= info.nCount && k <= 0xFF; ++k) {
    const char* pc = info.sLine[k - 1];
    if (pc == nullptr) continue;
    for (U32 d = 0; d < 3; ++d) {
      if (std::strncmp(pc, s_apDay[d], 14) == 0) info.u8IconDayLineNumber[d] = static_cast<U8>(k);
      if (std::strncmp(pc, s_apNight[d], 16) == 0) info.u8IconNightLineNumber[d] = static_cast<U8>(k);
    }
  }
  info.bRetrievingData = FALSE;
}
