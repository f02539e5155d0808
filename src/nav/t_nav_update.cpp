// The navigation update. Steps run in a fixed order (zoom hold, fix,
// simulator, track, the autopilot's recorded track, distance travelled,
// drift, the readouts, alarms, AIS and cursor); a second without a valid fix
// does nothing else, and the alarm update, which also counts the notes down,
// runs exactly once in every other second. The route is read entry by entry
// without the lock except for the sum of the remaining legs: a change by
// another task between two reads only mixes one second's outputs.
#include "nav/t_nav_update.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_end.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_sim.h"

namespace {

constexpr U32 ZOOM_HOLD_MS = 1799;
constexpr S32 MAX_TIME_TO_GO = 359939;  // 99:59:59
constexpr U32 NO_TIME = 0xFFFFFFFFu;
constexpr float MIN_PROGRESS_M = 5.0f;
constexpr U32 MIN_LEG_SECONDS = 6;
constexpr double DEG = 3.14159265358979323846 / 180.0;

std::atomic<U32> s_u32ZoomKeyDownTime{0};
POINT ptPrevBoatMM;


double dFold360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}

// Seconds to cover g at closing speed v; -1 without an estimate.
S32 s32TimeToGo(double g, double v) {
  if (!(v > 0.0)) return -1;
  const double t = std::nearbyint(g / v);
  return t > MAX_TIME_TO_GO ? -1 : static_cast<S32>(t);
}

U32 u32Arrival(S32 s32Ttg, U32 u32Now) { return s32Ttg == -1 ? NO_TIME : static_cast<U32>(s32Ttg) + u32Now; }

POINT ptWaypoint(U32 u32Id, bool* pbExists) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(T_NAV_TWR_u16IdFromU32(u32Id));
  *pbExists = p != nullptr && p->u8Status != WAYPOINT_STATUS_FREE;
  return *pbExists ? p->pt : POINT{};
}

// The route entry's position; FALSE when the entry or its waypoint is gone.
bool bRoutePoint(U32 u32Index, POINT* pPt) {
  const ROUTE* r = T_NAV_pGetCurrentRoute();
  if (u32Index >= std::min<U32>(r->nCount, NAV_ROUTE_POINTS)) return false;
  bool bExists = false;
  *pPt = ptWaypoint(r->anWaypoint[u32Index], &bExists);
  return bExists;
}

// The remaining legs from entry u32From to the last, under the lock.
double dRemainingLegs(U32 u32From) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const U32 n = std::min<U32>(T_NAV_pGetCurrentRoute()->nCount, NAV_ROUTE_POINTS);
  double dSum = 0.0;
  for (U32 i = u32From; i + 1 < n; ++i) {
    POINT a{}, b{};
    if (!bRoutePoint(i, &a) || !bRoutePoint(i + 1, &b)) continue;
    dSum += T_NAV_fDistanceBetweenPoints(&a, &b);
  }
  return dSum;
}

// What the navigation outputs hand on to the alarms.
struct LEG {
  bool bWakeline;
  bool bPivora;
  U32 u32Inip;
  float fOffCourseLimit;
  float fArrivalLimit;
  POINT ptBoat;
  POINT ptDest;
  double dLegCourse;  // L
  double dQ;          // the destination's bearing against the leg
  double dDist;       // d
  double dXte;
  bool bArrival;
  bool bPassed;
  bool bSuppressed;  // continuous mode on the final leg
  U32 u32LegSeconds;
};

// Bearing, distance and cross-track of the leg; FALSE when an input is
// missing (the outputs stay as they are).
bool bNavigationOutputs(LEG* leg) {
  const bool bLimitsPivora = leg->bPivora && (leg->bWakeline || leg->u32Inip != 0);
  U32 u32Dest = 0;
  float fLeg = 0.0f, fSog = 0.0f, fCog = 0.0f;
  BOOLEAN bContinuous = FALSE, bReached = FALSE;
  if (!H_KEY_bFetch(bLimitsPivora ? KEY_SIOC : KEY_SNAO, &leg->fOffCourseLimit) ||
      !H_KEY_bFetch(bLimitsPivora ? KEY_SIAA : KEY_SNAA, &leg->fArrivalLimit) ||
      !H_KEY_bFetch(KEY_IDWP, &u32Dest) || !H_KEY_bFetch(KEY_ITRK, &fLeg) ||
      !nav_db::bFloat(KEY_ISOG, &fSog) || !nav_db::bFloat(KEY_IHDG, &fCog) ||
      !H_KEY_bFetch(KEY_SNCM, &bContinuous) || !H_KEY_bFetch(KEY_CCNC, &bReached)) {
    return false;
  }
  float fHeading = fCog;
  (void)H_KEY_bFetch(KEY_IHDC, &fHeading);
  leg->dLegCourse = fLeg;
  double dBearing = 0.0;
  if (leg->bWakeline) {
    T_PIVORA_vGetWakelineTargetPt(&leg->ptDest);
    dBearing = T_PIVORA_u32GetPivoraBearingDeg();
  } else {
    bool bExists = false;
    leg->ptDest = ptWaypoint(u32Dest, &bExists);
    if (!bExists) return false;
    dBearing = T_NAV_dCourseBetweenPoints(&leg->ptBoat, &leg->ptDest);
  }
  nav_db::vTypedFloat(KEY_IBRG, static_cast<float>(dBearing), D_HEADING);

  leg->dDist = T_NAV_fDistanceBetweenPoints(&leg->ptBoat, &leg->ptDest);
  double dGo = leg->dDist;
  if (leg->bWakeline) dGo = dConvertToInternal(T_PIVORA_u32GetPivoraRemainDistFt(), D_DISTANCE, U_FEET);
  nav_db::vTypedFloat(KEY_IDTG, static_cast<float>(dGo), D_DISTANCE);

  leg->dQ = dFold360(fLeg - dBearing + 360.0);
  leg->dXte = std::sin(leg->dQ * DEG) * leg->dDist;
  nav_db::vTypedFloat(KEY_IXTE, static_cast<float>(leg->dXte), D_DISTANCE);
  const double dClosing = fSog * std::cos(dFold360(fHeading - dBearing + 360.0) * DEG);
  nav_db::vTypedFloat(KEY_IDCV, static_cast<float>(dClosing), D_SPEED);
  const S32 s32Ttg = s32TimeToGo(dGo, dClosing);
  nav_db::vTypedS32(KEY_ITTG, s32Ttg, D_TIME);

  leg->bArrival = dGo < leg->fArrivalLimit;
  leg->bPassed = leg->dQ >= 90.0 && leg->dQ <= 270.0;
  const U32 u32Final = T_NAV_pGetCurrentRoute()->nCount - 1u;
  if (bContinuous && leg->u32Inip == u32Final) {
    nav_db::vTypedBool(KEY_CCNC, bReached || leg->bArrival || leg->bPassed ? TRUE : FALSE);
    leg->bArrival = leg->bPassed = false;
    leg->bSuppressed = true;
  } else {
    if (leg->bPivora) {
      // The autopilot handles intermediate waypoints itself.
      if (leg->u32Inip == 0) {
        leg->bPassed = false;
        leg->bArrival = leg->bArrival && leg->bWakeline;
      } else if (leg->u32Inip == u32Final) {
        leg->bPassed = false;
      } else {
        leg->bArrival = leg->bPassed = false;
      }
    }
    nav_db::vTypedBool(KEY_IACE, leg->bArrival ? TRUE : FALSE);
    nav_db::vTypedBool(KEY_IPPD, leg->bPassed ? TRUE : FALSE);
    nav_db::vTypedBool(KEY_CCNC, bReached);
  }

  const double dFinal = leg->bWakeline ? dGo : leg->dDist + dRemainingLegs(leg->u32Inip);
  nav_db::vTypedFloat(KEY_IDTF, static_cast<float>(dFinal), D_DISTANCE);
  const S32 s32Ttf = s32TimeToGo(dFinal, dClosing);
  nav_db::vTypedS32(KEY_ITTF, s32Ttf, D_TIME);

  const NAV_ROUTE_STATE* s = T_NAV_psRouteState();
  POINT ptPrevious{};
  if (leg->bWakeline) {
    nav_db::vTypedFloat(KEY_ICMG, static_cast<float>(T_NAV_dCourseBetweenPoints(&s->ptOWT, &leg->ptBoat)),
                        D_HEADING);
  } else if (bRoutePoint(leg->u32Inip - 1, &ptPrevious)) {
    nav_db::vTypedFloat(KEY_ICMG, static_cast<float>(T_NAV_dCourseBetweenPoints(&ptPrevious, &leg->ptBoat)),
                        D_HEADING);
  }
  const double dVmg = T_NAV_bIsMOBInProgress() ? 0.0 : fSog * std::cos(dFold360(fHeading - fLeg + 360.0) * DEG);
  nav_db::vTypedFloat(KEY_IVMG, static_cast<float>(dVmg), D_SPEED);

  // Progress along the leg since its origin.
  POINT ptEnd = leg->ptDest;
  const bool bEnd = leg->bWakeline || bRoutePoint(leg->u32Inip, &ptEnd);
  double dProgress = 0.0;
  if (bEnd) {
    const double a = T_NAV_dCourseBetweenPoints(&s->ptOWT, &leg->ptBoat);
    const double b = T_NAV_dCourseBetweenPoints(&s->ptOWT, &ptEnd);
    dProgress = T_NAV_fDistanceBetweenPoints(&s->ptOWT, &leg->ptBoat) * std::cos(dFold360(b - a + 360.0) * DEG);
  }
  U32 u32Now = 0;
  (void)H_KEY_bFetch(KEY_IDTM, &u32Now);
  if (T_NAV_u32NavStartTime() == 0) T_NAV_vSetNavStartTime(u32Now);
  nav_db::vS32(KEY_IETM, static_cast<S32>(u32Now - T_NAV_u32NavStartTime()));
  leg->u32LegSeconds = u32Now - s->u32TimeOWT;
  if (bEnd && dProgress > MIN_PROGRESS_M && leg->u32LegSeconds >= MIN_LEG_SECONDS) {
    nav_db::vTypedFloat(KEY_ISMG, static_cast<float>(dProgress / leg->u32LegSeconds), D_SPEED);
  } else {
    H_DATABASE_vDeleteEntry(KEY_ISMG);
  }
  nav_db::vTypedU32(KEY_IETA, u32Arrival(s32Ttg, u32Now), D_DATETIME);
  nav_db::vTypedU32(KEY_IETF, u32Arrival(s32Ttf, u32Now), D_DATETIME);
  return true;
}

// Whether to recompute the leg (not under man overboard): off the leg, or far past it, or behind its start.
bool bOffCourse(const LEG& leg) {
  if (leg.fOffCourseLimit == 0.0f || T_PIVORA_bIsNavigationPaused()) return false;
  const double dLimit = leg.fOffCourseLimit;
  if (std::fabs(leg.dXte) > dLimit) return true;
  if (leg.bSuppressed && leg.dQ >= 90.0 && leg.dQ <= 270.0 && leg.dDist > dLimit) return true;
  POINT ptOrigin{};
  if (leg.bWakeline) {
    T_PIVORA_vGetWakelineOriginPt(&ptOrigin);
  } else {
    U32 u32Origin = 0;
    bool bExists = false;
    if (!H_KEY_bFetch(KEY_IOWP, &u32Origin)) return false;
    ptOrigin = ptWaypoint(u32Origin, &bExists);
    if (!bExists) return false;
  }
  const double m = dFold360(leg.dLegCourse - T_NAV_dCourseBetweenPoints(&leg.ptBoat, &ptOrigin) + 360.0);
  return (m < 90.0 || m > 270.0) && T_NAV_fDistanceBetweenPoints(&leg.ptBoat, &ptOrigin) > dLimit;
}

bool bDrift(const POINT& ptBoat) {
  float fLimit = 0.0f;
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_KEY_bFetch(KEY_CNDA, &fLimit) || !(fLimit > 0.0f) || !H_DATABASE_bFetchS32(KEY_IDLT, &s32Lat) ||
      !H_DATABASE_bFetchS32(KEY_IDLN, &s32Lon)) {
    return false;
  }
  const POINT ptRef{s32Lon, s32Lat};
  return fLimit < T_NAV_fDistanceBetweenPoints(&ptBoat, &ptRef);
}

}  // namespace

void T_NAV_vSetZoomKeyDownTime(U32 u32Milliseconds) { s_u32ZoomKeyDownTime = u32Milliseconds; }
U32 T_NAV_u32ZoomKeyDownTime() { return s_u32ZoomKeyDownTime; }

void T_NAV_vHandleUpdateTimer() {
  const U32 u32Down = s_u32ZoomKeyDownTime;
  if (u32Down != 0 && H_TICK_u32ElapsedTime(u32Down, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()) > ZOOM_HOLD_MS) {
    nav_db::vBool(KEY_KZHD, TRUE);
    s_u32ZoomKeyDownTime = 0;
  }
  POINT ptBoat{};
  if (!nav_db::bFix(&ptBoat) || ptBoat.x == 0 || ptBoat.y == 0) return;

  U32 u32State = 0;
  (void)H_KEY_bFetch(KEY_CCST, &u32State);
  float fSog = 0.0f, fCog = 0.0f;
  U32 u32Time = 0;
  if ((u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE) && H_KEY_bFetch(KEY_ISOG, &fSog) &&
      H_KEY_bFetch(KEY_IHDG, &fCog) && H_KEY_bFetch(KEY_IDTM, &u32Time)) {
    T_NAV_vUpdateBoatPosition();
    (void)nav_db::bFix(&ptBoat);
  }
  T_NAV_TRACK_vRecordingStep(ptBoat, u32State);

  LEG leg{};
  leg.bPivora = nav_db::bTrue(KEY_KVNO);
  U32 u32Mode = 0;
  leg.bWakeline = leg.bPivora && H_KEY_bFetch(KEY_KVMD, &u32Mode) && (u32Mode == 1 || u32Mode == 2);
  if (leg.bWakeline) T_PIVORA_vGetWakelineCurrentPt(&ptBoat);
  leg.ptBoat = ptBoat;

  const bool bNavigating = nav_db::bU32(KEY_INIP, &leg.u32Inip) && leg.u32Inip != 0;
  if (!bNavigating) leg.u32Inip = 0;
  if (bNavigating && !leg.bPivora) {
    if (T_NAV_fDistTraveled() == -1.0f) {
      T_NAV_vSetDistTraveled(0.0f);
    } else {
      const float f = T_NAV_fDistTraveled() + T_NAV_fDistanceBetweenPoints(&ptPrevBoatMM, &ptBoat);
      T_NAV_vSetDistTraveled(f);
      nav_db::vFloat(KEY_IDST, f);
    }
    ptPrevBoatMM = ptBoat;
  } else {
    T_NAV_vSetDistTraveled(-1.0f);
  }

  const BOOLEAN bDrifting = bDrift(ptBoat) ? TRUE : FALSE;
  if ((bNavigating || leg.bWakeline) && bNavigationOutputs(&leg)) {
    if (T_NAV_bIsMOBInProgress()) {
      const U32 t = leg.u32LegSeconds;
      nav_db::vTypedU32(KEY_MOBT, t > static_cast<U32>(MAX_TIME_TO_GO) ? NO_TIME : t, D_LONG_TIME);
      T_NAV_vUpdateAlarms(FALSE, bDrifting, FALSE, FALSE, T_NAV_vOnArrival);
    } else {
      const bool bOff = bOffCourse(leg);
      if (leg.bPivora) {
        T_NAV_vUpdateAlarms(FALSE, bDrifting, leg.bPassed ? TRUE : FALSE, FALSE, nullptr);
        T_NAV_vUpdatePivoraAlarms(leg.bArrival ? TRUE : FALSE, bOff && !leg.bArrival ? TRUE : FALSE);
      } else {
        T_NAV_vUpdateAlarms(bOff ? TRUE : FALSE, bDrifting, leg.bPassed ? TRUE : FALSE, leg.bArrival ? TRUE : FALSE,
                            T_NAV_vOnArrival);
      }
    }
  } else {
    T_NAV_vUpdateAlarms(FALSE, bDrifting, FALSE, FALSE, T_NAV_vOnArrival);
  }
  if (leg.bPivora && T_PIVORA_bIsNavigationPaused()) nav_db::vTypedS32(KEY_ITTG, 0, D_TIME);

  T_NAV_vCheckAisTargets();
  S32 s32Lat = 0, s32Lon = 0;
  if (nav_db::bTrue(KEY_ICAC) && H_DATABASE_bFetchS32(KEY_ICLT, &s32Lat) &&
      H_DATABASE_bFetchS32(KEY_ICLN, &s32Lon)) {
    const POINT ptCursor{s32Lon, s32Lat};
    T_NAV_vUpdateCursorDistAndBearing(&ptBoat, &ptCursor);
  }
}
