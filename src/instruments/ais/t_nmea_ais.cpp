// The NMEA task's AIS targets, collision values and alarms; see the header.
// The pool is written by the NMEA task (decoding, collision values) and the
// navigation task (time-out, alarm flags), read by the views and screens, all
// under RES_AIS_DATA. An alarm message carries its own copy of the alarm
// text, so the alarm task never reads a slot that may move.
#include "instruments/ais/t_nmea_ais.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/g_cmd_id.h"
#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/ais/ais_manager.h"
#include "navscreens/t_nav_ais_list.h"
#include "nav/u_nav.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/t_alarm.h"
#include "ui/u_convert.h"
#include "generated/phrases/g_phrases_t_nmea_ais.h"
#include "generated/phrases/g_phrases_t_nmea_ais_phrases.h"

namespace {


constexpr U32 AIS_TIMEOUT_S = 960;
constexpr double KNOTS_TO_MM_PER_MIN = 0.030143229166666667;  // 1852 / 60 / 1024
constexpr double METRES_PER_MIN_PER_KNOT = 30.866666666666667;  // 1852 / 60
constexpr double STOPPED_KNOTS = 0.25;
constexpr PRIORITY ALARM_MSG_PRIORITY = 3;

AISPOOL s_aAisDB;

using namespace T_NMEA_AIS_PHRASES;

struct SHIP_TYPE_ROW {
  U32 u32First, u32Last;
  const char* const* pPhrase;
};
constexpr SHIP_TYPE_ROW SHIP_TYPES[] = {
    {20, 29, PHRASE_Wing_In_Ground}, {30, 30, PHRASE_Fishing},   {31, 32, PHRASE_Towing},
    {33, 33, PHRASE_Dredger},        {34, 34, PHRASE_Dive_Vessel}, {35, 35, PHRASE_Millitary},
    {36, 36, PHRASE_Sailing},        {37, 37, PHRASE_Passenger},  {38, 39, PHRASE_Reserved},
    {40, 49, PHRASE_High_Speed_Craft}, {50, 50, PHRASE_Pilot_Vessel}, {52, 52, PHRASE_Tugs},
    {53, 53, PHRASE_Port_Tenders},   {54, 54, PHRASE_Vessel_With_Antipollution},
    {55, 55, PHRASE_Law_Enforcement}, {56, 57, PHRASE_Spare_For_Assignment},
    {58, 58, PHRASE_Medical_Transport}, {59, 59, PHRASE_RR_Resolution_N18}, {60, 69, PHRASE_Passenger},
    {70, 79, PHRASE_Cargo},          {80, 89, PHRASE_Tanker},     {90, 99, PHRASE_Unknown},
};

// Own heading: the compass when it can be read, else the course.
bool bHeading(F32* pf) {
  if (H_DATABASE_bFetchFloat(KEY_IHDC, pf, nullptr)) return true;
  return H_DATABASE_bFetchFloat(KEY_IHDG, pf, nullptr) != FALSE;
}

// The target's Mercator position; false when the chart maths cannot place it
// (beyond 80 degrees).
bool bTargetPoint(const aisTargetINFO& t, POINT* p) {
  const POSITION pos{t.Latitude, t.Longitude};
  return nv_DegrToMeter(&pos, p) == NV_OK;
}

bool bOwnPoint(POINT* p, bool bNeedValid) {
  S32 y = 0, x = 0;
  BOOLEAN bValidY = FALSE, bValidX = FALSE;
  if (!H_DATABASE_bFetchS32(KEY_ILAT, &y, &bValidY) || !H_DATABASE_bFetchS32(KEY_ILON, &x, &bValidX)) {
    return false;
  }
  if (bNeedValid && (!bValidY || !bValidX)) return false;
  *p = POINT{x, y};
  return true;
}

double dOwnKnots(F32 fSog) { return dConvertFromInternal(fSog, D_SPEED, U_KNOTS); }

// Velocity component of a scale and a whole angle, Mercator metres a minute.
int nComponent(float fScale, int nTrig) { return static_cast<int>(fScale * static_cast<float>(nTrig)) >> 16; }

// The own boat's part of the collision values, read once for any number of
// targets: position, speed in knots, heading, and the velocity scale.
struct OWN_MOTION {
  POINT pt;
  double dKnots;
  F32 fHeading;
  float w;  // Mercator metres a minute per unit of the integer sine; 0 when stopped
  int h;    // heading in whole degrees
};

bool bOwnMotion(OWN_MOTION* p) {
  F32 fSog = 0.0f;
  if (!H_DATABASE_bFetchFloat(KEY_ISOG, &fSog, nullptr) || !bHeading(&p->fHeading) || !bOwnPoint(&p->pt, false)) {
    return false;
  }
  p->dKnots = dOwnKnots(fSog);
  p->w = p->dKnots > STOPPED_KNOTS
             ? static_cast<float>(p->dKnots * KNOTS_TO_MM_PER_MIN * U_NAV_u16ScalingMMPerKm(p->pt.y))
             : 0.0f;
  p->h = static_cast<int>(std::lrintf(p->fHeading));
  return true;
}

// CPA and TCPA of one target against the own motion; a target the chart
// maths cannot place keeps its values.
void vCollision(const OWN_MOTION& own, aisTargetINFO& t) {
  POINT tp{};
  if (!bTargetPoint(t, &tp)) return;
  const float u = static_cast<float>(t.Sog * KNOTS_TO_MM_PER_MIN * U_NAV_u16ScalingMMPerKm(tp.y));
  const int c = static_cast<int>(std::lrint(t.Cog));
  const int rx = nComponent(u, U_NAV_nIntSin(c)) - nComponent(own.w, U_NAV_nIntSin(own.h));
  const int ry = nComponent(u, U_NAV_nIntCos(c)) - nComponent(own.w, U_NAV_nIntCos(own.h));
  const double v2 = static_cast<double>(rx) * rx + static_cast<double>(ry) * ry;
  F32 fDistance = 0.0f;
  double t_min = 0.0;
  if (v2 > 0.0001 && own.w != 0.0f) {
    t_min = (static_cast<double>(ry) * (own.pt.y - tp.y) + static_cast<double>(rx) * (own.pt.x - tp.x)) / v2;
  }
  if (t_min <= 0.0) {
    t.TCPA = 0.0;
    T_NMEA_vCalculateDistance(own.pt, tp, &fDistance);
  } else {
    t.TCPA = t_min;
    POINT ownAhead{}, targetAhead{};
    T_NMEA_vCalFuturePos(&own.pt, own.dKnots, own.fHeading, t_min, &ownAhead);
    T_NMEA_vCalFuturePos(&tp, t.Sog, t.Cog, t_min, &targetAhead);
    T_NMEA_vCalculateDistance(ownAhead, targetAhead, &fDistance);
  }
  t.CPA = fDistance;
}

void vSendAlarm(const char* pcText) {
  U32 u32Mailbox = 0;
  if (!H_DATABASE_bFetchU32(KEY_TALR, &u32Mailbox)) return;
  // One block: the message and its own copy of the text.
  const U32 u32Text = static_cast<U32>(std::strlen(pcText)) + 1;
  auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE) + u32Text));
  *p = ALARM_SET_MESSAGE{};
  char* pcCopy = reinterpret_cast<char*>(p + 1);
  std::memcpy(pcCopy, pcText, u32Text);
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = AIS_CPA_ALARM;
  p->pMessageString = pcCopy;
  p->InitialToneID = TONE_ALARM_ALERT;
  p->ReminderToneID = TONE_ALARM_ALERT;
  p->pFunctionAlarmCancel = T_NAV_vAisAlarmCancelled;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), p, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(p);
}

void vClearAlarm() {
  U32 u32Mailbox = 0;
  if (!H_DATABASE_bFetchU32(KEY_TALR, &u32Mailbox)) return;
  auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE)));
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = AIS_CPA_ALARM;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), p, ALARM_MSG_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(p);
}

}  // namespace

void T_NMEA_vInitAisPool() {
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  (void)ais_InitStruct(&s_aAisDB);
  ais_manager::ais_Manager().vResetJoin();
}

U32 T_NMEA_u32DecodeAis(char* pSentence, U32 u32Port, U32 u32Time, UINT* pnTarget) {
  U32 u32Count = 0, u32Number = 0;
  return ais_DecodeVDM(&s_aAisDB, &u32Count, &u32Number, pSentence, &u32Time, u32Port, pnTarget);
}

BOOLEAN T_NMEA_bScanAisPoints(S32 nIndex, ais_DeviceInfo** ppAisInfo) {
  if (nIndex < 0 || static_cast<U32>(nIndex) >= s_aAisDB.NumOfTargets) return FALSE;
  *ppAisInfo = &s_aAisDB.TargetStruct[nIndex];
  return TRUE;
}

U32 T_NMEA_u32GetAisNumOfTargets() {
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  return s_aAisDB.NumOfTargets;
}

int T_NMEA_s32GetAisIndex(ULONG nMMSI) {
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  for (UINT i = 0; i < s_aAisDB.NumOfTargets; ++i) {
    if (s_aAisDB.TargetStruct[i].aisInfo.MMSI == nMMSI) return static_cast<int>(i);
  }
  return -1;
}

BOOLEAN T_NMEA_bAisCheckTimeout(ais_DeviceInfo* pAisInfo, UINT index) {
  U32 u32Now = 0;
  (void)H_DATABASE_bFetchU32(KEY_IDTM, &u32Now);
  if (H_TICK_u32ElapsedTime(static_cast<U32>(pAisInfo->ReceiveLastTime), u32Now) < AIS_TIMEOUT_S) return FALSE;
  const ULONG ulMMSI = pAisInfo->aisInfo.MMSI;
  ais_RemoveTarget(&s_aAisDB, index);
  T_NAV_vDeleteTargetListIndex(ulMMSI, index);
  return TRUE;
}

void T_NMEA_vGetShipTypeStr(ULONG nShipType, U32 nLang, char* pShipTypeStr) {
  for (const SHIP_TYPE_ROW& r : SHIP_TYPES) {
    if (nShipType >= r.u32First && nShipType <= r.u32Last) {
      std::strcpy(pShipTypeStr, r.pPhrase[LANGUAGE_u32Index(nLang)]);
      return;
    }
  }
  std::strcpy(pShipTypeStr, " ");
}

void T_NMEA_vCalFuturePos(const POINT* pt, double speed, double cog, double timeMin, POINT* pOut) {
  const int a = static_cast<int>(std::lrint(cog));
  const int d = static_cast<int>(speed * METRES_PER_MIN_PER_KNOT * timeMin);
  const int m = static_cast<int>(static_cast<S64>(d) * U_NAV_u16ScalingMMPerKm(pt->y) / 1024);
  pOut->x = pt->x + static_cast<S32>((static_cast<S64>(U_NAV_nIntSin(a)) * m) >> 16);
  pOut->y = pt->y + static_cast<S32>((static_cast<S64>(U_NAV_nIntCos(a)) * m) >> 16);
}

void T_NMEA_vCalculateDistance(POINT a, POINT b, F32* fDistance) {
  POSITION pa{}, pb{};
  (void)nv_MeterToDegr(&a, &pa);
  (void)nv_MeterToDegr(&b, &pb);
  double dAngle = 0.0, dNm = 0.0;
  (void)nv_RouteAngle(&a, &b, &dAngle);
  (void)nv_CalcDistance(&pa, &pb, dAngle, &dNm);
  *fDistance = static_cast<F32>(dNm);
}

void T_NMEA_vAisCalculateCollisionValue() {
  OWN_MOTION own{};
  if (!bOwnMotion(&own)) return;
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  for (UINT i = 0; i < s_aAisDB.NumOfTargets; ++i) vCollision(own, s_aAisDB.TargetStruct[i].aisInfo);
}

void T_NMEA_vAisCalculateTargetCollisionValue(UINT nIndex) {
  OWN_MOTION own{};
  if (!bOwnMotion(&own)) return;
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  if (nIndex < s_aAisDB.NumOfTargets) vCollision(own, s_aAisDB.TargetStruct[nIndex].aisInfo);
}

BOOLEAN T_NMEA_bAisHasAlarm(const ais_DeviceInfo* pAisInfo) {
  F32 fHeading = 0.0f, fLimit = 0.0f, fSog = 0.0f;
  // The limits screen stores the TCPA limit in seconds; TCPA is in minutes.
  U32 u32Seconds = 0;
  (void)bHeading(&fHeading);
  (void)H_DATABASE_bFetchFloat(KEY_SCPA, &fLimit, nullptr);
  (void)H_DATABASE_bFetchU32(KEY_STCP, &u32Seconds);
  const double dMinutes = u32Seconds / 60.0;
  (void)H_DATABASE_bFetchFloat(KEY_ISOG, &fSog, nullptr);
  POINT own{}, tp{};
  const aisTargetINFO& t = pAisInfo->aisInfo;
  if (!bOwnPoint(&own, true) || !bTargetPoint(t, &tp)) return FALSE;
  F32 d = 0.0f;
  T_NMEA_vCalculateDistance(own, tp, &d);
  if (d > 0.0f && d <= fLimit) return TRUE;
  if (t.CPA > fLimit || t.TCPA <= 0.0) return FALSE;
  if (t.TCPA <= dMinutes) return TRUE;
  POINT ownAhead{}, targetAhead{};
  T_NMEA_vCalFuturePos(&own, dOwnKnots(fSog), fHeading, dMinutes, &ownAhead);
  T_NMEA_vCalFuturePos(&tp, t.Sog, t.Cog, dMinutes, &targetAhead);
  T_NMEA_vCalculateDistance(ownAhead, targetAhead, &d);
  return d > 0.0f && d <= fLimit ? TRUE : FALSE;
}

void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, ais_DeviceInfo* p) {
  if (bAisAlarm && !p->bAisAlarmActive) {
    p->bAisAlarmActive = TRUE;
    (void)std::snprintf(p->sAlarmString, sizeof p->sAlarmString, "%s <%lu>",
                        LANGUAGE_pcText(PHRASE_Ais_Alarm), p->aisInfo.MMSI);
    vSendAlarm(p->sAlarmString);
  } else if (!bAisAlarm && p->bAisAlarmActive) {
    p->bAisAlarmActive = FALSE;
    if (p->bAisAlarmCleared) p->bAisAlarmCleared = FALSE;
    else vClearAlarm();
  }
}

void T_NAV_vAisAlarmCancelled() {
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  for (UINT i = 0; i < s_aAisDB.NumOfTargets; ++i) {
    ais_DeviceInfo& s = s_aAisDB.TargetStruct[i];
    if (s.bAisAlarmActive) s.bAisAlarmCleared = TRUE;
  }
}

void T_NAV_vCheckAisTargets() {
  BOOLEAN bAis = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SAIS, &bAis) || !bAis) return;
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  for (UINT i = 0; i < s_aAisDB.NumOfTargets;) {
    ais_DeviceInfo* p = &s_aAisDB.TargetStruct[i];
    if (T_NMEA_bAisCheckTimeout(p, i)) continue;
    T_NAV_vUpdateAisAlarm(T_NMEA_bAisHasAlarm(p), p);
    ++i;
  }
}
