// Vessel offset and the automatic scales of the chart panes. Everything runs
// in the view task inside the chart pane's draw function; what it keeps from
// frame to frame lives in the settings database (the held direction, the
// previous heading, the frames held), so the chart task renders with the
// same offsets.
#include "chart/t_chart_offset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/t_chart_settings.h"
#include "chart/t_chart_view.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"

namespace {

constexpr float NO_DIRECTION = -380.0f;  // at or below -360: no offset in force
constexpr float NO_DIRECTION_LIMIT = -360.0f;
constexpr S32 TURN_RELEASE = 15;         // degrees that release the held direction
constexpr S32 HOLD_LONG = 9999;  // frames a direction a few degrees off is held
constexpr double MPH_PER_MPS = 2.2369362920544025;  // 3.6 km/h over 1.609344 km
constexpr S32 READOUT_COLUMN = 160;
constexpr U32 NO_WAYPOINT = 0xFFFF;
constexpr double DEG = M_PI / 180.0;
constexpr double MMM = 1048576.0;  // 2^20 metres

// The keys of one pane.
struct PANE_KEYS {
  FOURCHARID idOffsetX, idOffsetY, idDirection, idPrevious, idCount;
  DB_KEY<S32> scale;
};
const PANE_KEYS& sKeys(BOOLEAN bLeftPane) {
  static const PANE_KEYS s_Main{KEY_OSXS, KEY_OSYS, KEY_OMLC, KEY_OMPC, KEY_OMCC, KEY_SNCS};
  static const PANE_KEYS s_Left{KEY_OSXL, KEY_OSYL, KEY_OLLC, KEY_OLPC, KEY_OLCC, KEY_SNCL};
  return bLeftPane ? s_Left : s_Main;
}

bool bReadFloat(FOURCHARID id, float* pf) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(id, pf, &bValid) && bValid;
}
template <typename T>
bool bIsTrue(DB_KEY<T> k) {
  T t{};
  return H_KEY_bFetch(k, &t) && t != T{};
}
void vWriteFloat(FOURCHARID id, float f) { (void)H_DATABASE_bUpdateValueFloat(id, f, P_NORMAL); }
void vWriteCount(FOURCHARID id, S32 n) { (void)H_DATABASE_bUpdateValueS32(id, n, P_NORMAL); }

// A heading's whole degrees (truncated), kept within one turn; 0 for a
// value that is no number.
S32 s32WholeDegrees(float f) { return std::isfinite(f) ? static_cast<S32>(std::fmod(f, 360.0f)) : 0; }

// Whole degrees between two headings, folded into 0 to 180.
S32 s32Apart(float a, float b) {
  S32 d = (s32WholeDegrees(a) - s32WholeDegrees(b)) % 360;
  if (d < 0) d += 360;
  return d > 180 ? 360 - d : d;
}

}  // namespace

BOOLEAN T_CHART_bGetVesselOffsetAngle(BOOLEAN bCourseUp, float fBoatHeading, BOOLEAN bLeftPane,
                                      float* fVesselOffsetAngle) {
  if (bCourseUp) return FALSE;
  const PANE_KEYS& k = sKeys(bLeftPane);
  float fHeld = NO_DIRECTION;
  if (!H_DATABASE_bFetchFloat(k.idDirection, &fHeld) || fHeld <= NO_DIRECTION_LIMIT) {
    *fVesselOffsetAngle = fBoatHeading;
    vWriteCount(k.idCount, 0);
    return TRUE;
  }
  float fPrevious = 0.0f;
  (void)H_DATABASE_bFetchFloat(k.idPrevious, &fPrevious);
  const S32 nOffHeld = s32Apart(fHeld, fBoatHeading);
  if (s32Apart(fPrevious, fBoatHeading) >= TURN_RELEASE || nOffHeld >= TURN_RELEASE) {
    *fVesselOffsetAngle = fBoatHeading;
    vWriteCount(k.idCount, 0);
    return TRUE;
  }
  S32 nCount = 0;
  (void)H_DATABASE_bFetchS32(k.idCount, &nCount);
  nCount = nCount < HOLD_LONG ? nCount + 1 : HOLD_LONG + 1;
  if (nCount > HOLD_LONG && nOffHeld != 0) {
    // Held for a very long time a few degrees off: follow the heading again.
    *fVesselOffsetAngle = fBoatHeading;
    vWriteCount(k.idCount, 0);
    return TRUE;
  }
  vWriteCount(k.idCount, nCount);
  *fVesselOffsetAngle = fHeld;
  return TRUE;
}

void T_CHART_vOffsetOnRectangle(float fTheta, float fDiagonal, float fHalfX, float fHalfY, float* pfX, float* pfY) {
  const auto tanf32 = [](double dDegrees) { return static_cast<float>(std::tan(dDegrees * DEG)); };
  const float t = fTheta, d = fDiagonal;
  float x = 0.0f, y = 0.0f;
  if (t < d) {
    x = fHalfX, y = fHalfX * tanf32(t);
  } else if (t <= 90.0f) {
    x = fHalfY * tanf32(90.0f - t), y = fHalfY;
  } else if (t < 180.0f - d) {
    x = -fHalfY * tanf32(t - 90.0f), y = fHalfY;
  } else if (t <= 180.0f) {
    x = -fHalfX, y = fHalfX * tanf32(180.0f - t);
  } else if (t < 180.0f + d) {
    x = -fHalfX, y = -fHalfX * tanf32(t - 180.0f);
  } else if (t <= 270.0f) {
    x = -fHalfY * tanf32(270.0f - t), y = -fHalfY;
  } else if (t < 360.0f - d) {
    x = fHalfY * tanf32(t - 270.0f), y = -fHalfY;
  } else {
    x = fHalfX, y = -fHalfX * tanf32(360.0f - t);
  }
  *pfX = x;
  *pfY = y;
}

BOOLEAN T_CHART_bGetVesselOffsetMMDistance(const NAV_VIEW_INFO* pNVI, S32 nPixelsPerMMM, float* fOffsetMMX,
                                           float* fOffsetMMY, BOOLEAN bLeftPane) {
  if (pNVI == nullptr) return FALSE;
  *fOffsetMMX = 0.0f;
  *fOffsetMMY = 0.0f;
  const S32 nWidth = pNVI->nWindowWidth, nHeight = pNVI->nWindowHeight;
  if (nWidth <= 0 || nHeight <= 0 || nPixelsPerMMM <= 0) return FALSE;
  U32 u32On = 0;
  BOOLEAN bOnValid = FALSE;
  float fThreshold = 0.0f, fSpeed = 0.0f;
  if (!H_KEY_bFetch(KEY_SVOS, &u32On, &bOnValid) || !bOnValid || u32On != 1 || !bReadFloat(KEY_SNOS, &fThreshold) ||
      !bReadFloat(KEY_ISOG, &fSpeed)) {
    return FALSE;
  }
  const PANE_KEYS& k = sKeys(bLeftPane);
  bool bAtSpeed = fSpeed >= fThreshold;
  if (!bAtSpeed) {
    // Within 1 mph below the offset speed an offset in force stays.
    float fX = 0.0f, fY = 0.0f;
    (void)H_DATABASE_bFetchFloat(k.idOffsetX, &fX);
    (void)H_DATABASE_bFetchFloat(k.idOffsetY, &fY);
    bAtSpeed = (fX != 0.0f || fY != 0.0f) && (fThreshold - fSpeed) * MPH_PER_MPS < 1.0;
  }
  if (!bAtSpeed) return TRUE;
  const float fHalfX = static_cast<float>(nWidth / 3), fHalfY = static_cast<float>(nHeight / 3);

  float fTheta = static_cast<float>(pNVI->nChartRotation) - pNVI->fBoatHeading + 90.0f;
  if (!std::isfinite(fTheta)) return TRUE;  // a heading that is no number: no offset
  if (fTheta > 360.0f || fTheta < 0.0f) fTheta = std::fmod(fTheta, 360.0f);
  if (fTheta < 0.0f) fTheta += 360.0f;
  const float fDiagonal = static_cast<float>(std::atan(static_cast<double>(nHeight) / nWidth) / DEG);
  float px = 0.0f, py = 0.0f;
  T_CHART_vOffsetOnRectangle(fTheta, fDiagonal, fHalfX, fHalfY, &px, &py);

  const double r = pNVI->nChartRotation * DEG;
  const double c = std::cos(r), s = std::sin(r);
  *fOffsetMMX = static_cast<float>(static_cast<float>(px * c + py * s) * MMM / nPixelsPerMMM);
  *fOffsetMMY = static_cast<float>(static_cast<float>(py * c - px * s) * MMM / nPixelsPerMMM);
  return TRUE;
}

void T_CHART_vUpdateVesselOffset(float fXOffset, float fYOffset, BOOLEAN bLeftPane) {
  const PANE_KEYS& k = sKeys(bLeftPane);
  vWriteFloat(k.idOffsetX, fXOffset);
  vWriteFloat(k.idOffsetY, fYOffset);
}

POINT T_CHART_ptVesselOffset(const NAV_VIEW_INFO* pNVI, BOOLEAN bCourseUp, BOOLEAN bLeftPane, BOOLEAN bCursorActive,
                             S32 nReadoutWidth, S32 nPixelsPerMMM) {
  if (bCursorActive) {
    T_CHART_vUpdateVesselOffset(0.0f, 0.0f, bLeftPane);
    return POINT{0, 0};
  }
  const PANE_KEYS& k = sKeys(bLeftPane);
  NAV_VIEW_INFO nvi = *pNVI;
  nvi.nWindowWidth -= nReadoutWidth;
  float fDirection = pNVI->fBoatHeading;
  if (T_CHART_bGetVesselOffsetAngle(bCourseUp, pNVI->fBoatHeading, bLeftPane, &fDirection)) {
    nvi.fBoatHeading = fDirection;
  }
  float fX = 0.0f, fY = 0.0f;
  POINT pt{0, 0};
  if (T_CHART_bGetVesselOffsetMMDistance(&nvi, nPixelsPerMMM, &fX, &fY, bLeftPane)) {
    T_CHART_vUpdateVesselOffset(fX, fY, bLeftPane);
    vWriteFloat(k.idDirection, nvi.fBoatHeading);
    pt = POINT{static_cast<S32>(std::lrint(fX)), static_cast<S32>(std::lrint(fY))};
  } else {
    T_CHART_vUpdateVesselOffset(0.0f, 0.0f, bLeftPane);
    vWriteFloat(k.idDirection, NO_DIRECTION);
  }
  vWriteFloat(k.idPrevious, pNVI->fBoatHeading);
  return pt;
}

// ---- automatic scales ----

S32 T_CHART_s32AutoZoomLevel(double dMph) {
  static constexpr S32 as32Level[] = {0, 13, 14, 15};  // by speed range
  return as32Level[T_CHART_s32GetSpeedRange(static_cast<float>(dMph))];
}

void T_CHART_vAutoZoomBySpeed(BOOLEAN bLeftPane) {
  BOOLEAN bOn = FALSE;
  if (!H_KEY_bFetch(KEY_SAZM, &bOn) || !bOn) return;
  if (!bIsTrue(KEY_IAZR) && !bIsTrue(KEY_IARO)) return;
  float fSpeed = 0.0f;
  if (!bReadFloat(KEY_ISOG, &fSpeed)) return;
  const S32 nLevel = T_CHART_s32AutoZoomLevel(fSpeed * MPH_PER_MPS);
  if (nLevel == 0 || !T_CHART_bTakeUpdateAutoZoomScale()) return;
  (void)H_DATABASE_bUpdateValueS32(sKeys(bLeftPane).scale.id, nLevel, P_NORMAL);
}

S32 T_CHART_s32AutoRangeLevel(S32 nWindowWidth, S32 nWindowHeight, POINT ptBoat, POINT ptWaypoint) {
  // A pane no wider than the readout column has no room to fit anything in.
  if (nWindowWidth <= READOUT_COLUMN || nWindowHeight <= 0) return 0;
  const auto level = [](S64 nPixels, S64 nMetres) {
    const U64 q = (static_cast<U64>(nPixels) << 20) / static_cast<U64>(std::max<S64>(std::llabs(nMetres), 1));
    return q < 2 ? 32 : 32 - (63 - __builtin_clzll(q));
  };
  S32 n = std::max(level(nWindowWidth - READOUT_COLUMN, S64{ptWaypoint.x} - ptBoat.x),
                   level(nWindowHeight, S64{ptWaypoint.y} - ptBoat.y));
  n = std::clamp(n, T_CHART_SCALE_FIRST, T_CHART_SCALE_LAST);
  if (n < 10) return 10;
  return n <= 18 ? n + 1 : n;  // one level of margin
}

S32 T_CHART_s32AutoRange(const NAV_VIEW_INFO* pNVI, BOOLEAN bLeftPane) {
  const DB_KEY<S32> scale = sKeys(bLeftPane).scale;
  U32 u32Destination = NO_WAYPOINT;
  if (!bIsTrue(KEY_INIP) || !H_KEY_bFetch(KEY_IDWP, &u32Destination) || u32Destination == NO_WAYPOINT ||
      !bIsTrue(KEY_SARS) || bIsTrue(KEY_ICAC) || bIsTrue(KEY_IARO)) {
    return pNVI->nChartScale;
  }
  POINT ptWaypoint{};
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const WAYPOINT* pW = T_NAV_pGetWaypoint(static_cast<U16>(u32Destination));
    if (pW == nullptr) return pNVI->nChartScale;
    ptWaypoint = pW->pt;
  }
  const S32 nLevel = T_CHART_s32AutoRangeLevel(pNVI->nWindowWidth, pNVI->nWindowHeight, pNVI->ptBoatMM, ptWaypoint);
  if (nLevel == 0 || nLevel == pNVI->nChartScale) return pNVI->nChartScale;
  (void)H_DATABASE_bUpdateValueS32(scale.id, nLevel, P_NORMAL);
  S32 nScale = nLevel;
  return H_KEY_bFetch(scale, &nScale) ? nScale : nLevel;
}
