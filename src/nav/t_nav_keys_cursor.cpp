// The cursor key. In a chart pane a press moves the cursor one pixel and a
// held key moves it faster with every repeat; a waypoint or a Wakeline end
// just ahead catches the cursor, which then rests there for four repeats
// before it moves on. In a highway view the key drives the cursor forward
// or back along its heading and turns it. Positions are published in
// Mercator metres and in degrees of the user's datum.
#include <algorithm>
#include <cmath>

#include "chartlib/nv_conv.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_wakeline_menu.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "navdb/t_nav_twr_sort.h"
#include "navdb/t_nav_twr_track.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_keys_int.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_sema.h"
#include "weather/t_nav_weather_standin.h"
#include "navdb/t_nav_twr.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;
constexpr S64 ONE_PIXEL_PER_METRE = S64{1} << 20;
constexpr U32 SNAP_BOX_PIXELS_MMM = 0xA00000;  // 10 pixels, times 2^20
constexpr S32 SNAP_BOX_MIN_M = 5;
constexpr float SNAP_LEAVE_PIXELS = 6.0f;
constexpr S32 SNAP_REST_REPEATS = 5;
constexpr U32 BIRDS_EYE_STEP_MMM = 0x800000;
constexpr S32 BIRDS_EYE_STEP_MAX = 32767;
constexpr S32 BIRDS_EYE_TURN = 3;

S32 s_nSnapCount = 0;
POINT s_ptLastSnap{};

struct DIRECTION {
  S32 nAngle;
  S32 dx, dy;   // screen offset of one pixel
  S32 nDrive;   // highway view: +1 forward, -1 back, 0 none
  S32 nTurn;    // highway view: degrees
};

// Indexed by CURSOR_POSITION 1 to 8.
constexpr DIRECTION s_aDirections[9] = {
    {0, 0, 0, 0, 0},
    {0, 0, 1, 1, 0},                     // north
    {45, 1, 1, 1, BIRDS_EYE_TURN},       // north-east
    {90, 1, 0, 0, BIRDS_EYE_TURN},       // east
    {135, 1, -1, -1, BIRDS_EYE_TURN},    // south-east
    {180, 0, -1, -1, 0},                 // south
    {225, -1, -1, -1, -BIRDS_EYE_TURN},  // south-west
    {270, -1, 0, 0, -BIRDS_EYE_TURN},    // west
    {315, -1, 1, 1, -BIRDS_EYE_TURN},    // north-west
};


bool bBoat(POINT* pBoat, float* pfHeading) {
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_KEY_bFetch(KEY_ILAT, &s32Lat) || !H_KEY_bFetch(KEY_ILON, &s32Lon) ||
      !H_KEY_bFetch(KEY_IHDG, pfHeading)) {
    return false;
  }
  float fCompass = 0.0f;
  if (H_KEY_bFetch(KEY_IHDC, &fCompass)) *pfHeading = fCompass;
  *pBoat = POINT{s32Lon, s32Lat};
  return true;
}

// The cursor's own place and heading while it is active.
bool bActiveCursor(POINT* pPt, float* pfHeading) {
  S32 s32Lat = 0, s32Lon = 0;
  if (!nav_db::bTrue(KEY_ICAC) || !H_KEY_bFetch(KEY_ICLT, &s32Lat) ||
      !H_KEY_bFetch(KEY_ICLN, &s32Lon) || !H_KEY_bFetch(KEY_ICHD, pfHeading)) {
    return false;
  }
  *pPt = POINT{s32Lon, s32Lat};
  return true;
}

S32 s32Degrees(float f) { return static_cast<S32>(std::lrint(f)); }

// x * v / 65,536 rounded, v an integer sine or cosine.
S64 s64Trig(S64 x, S32 v) { return (x * v + 32768) >> 16; }

// The longitude wraps round the world; TRUE when the latitude was stopped.
bool bWrapAndClamp(S64 x, S64 y, POINT* pPt) {
  if (x >= NAV_CURSOR_EAST_WRAP) x -= NAV_CURSOR_WRAP_SPAN;
  if (x < NAV_CURSOR_WEST_WRAP) x += NAV_CURSOR_WRAP_SPAN;
  const bool bClamped = y > NAV_CURSOR_LAT_LIMIT || y < -NAV_CURSOR_LAT_LIMIT;
  y = std::clamp<S64>(y, -NAV_CURSOR_LAT_LIMIT, NAV_CURSOR_LAT_LIMIT);
  *pPt = POINT{static_cast<S32>(x), static_cast<S32>(y)};
  return bClamped;
}

void vPublish(POINT pt) {
  nav_db::vTypedS32(KEY_ICLT, pt.y, D_POSITION_LAT_MM);
  nav_db::vTypedS32(KEY_ICLN, pt.x, D_POSITION_LON_MM);
}

void vPublishDegrees(POINT pt) {
  POSITION deg{};
  (void)nv_MeterToDegr(&pt, &deg);
  U32 u32Datum = 0;
  if (nav_db::bU32(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  nav_db::vTypedFloat(KEY_ICTD, static_cast<float>(deg.lat), D_POSITION_LAT);
  nav_db::vTypedFloat(KEY_ICND, static_cast<float>(deg.lon), D_POSITION_LON);
}

void vSetCursorItems(U32 u32Waypoint, U32 u32Wakeline) {
  if (u32Waypoint != T_NAV_nCursorWaypoint()) T_NAV_vUpdateCursorWaypoint(u32Waypoint);
  if (u32Wakeline != T_NAV_nCursorWakeline()) T_NAV_vUpdateCursorWakeline(u32Wakeline);
}

// Snapping: a waypoint or Wakeline end ahead; TRUE with its point when
// the cursor is to snap onto it.
bool bSnap(POINT ptCursor, S32 nAngle, U32 u32Scale, S32 nStep, POINT* pptSnap) {
  const S32 nWidth = std::max<S32>(SNAP_BOX_MIN_M, static_cast<S32>(SNAP_BOX_PIXELS_MMM / u32Scale));
  const S32 nLength = nWidth + static_cast<S32>(static_cast<U32>(nStep) / u32Scale);
  const U16 u16Direction = static_cast<U16>(nAngle);
  POINT ptWakeline{}, ptWaypoint{};
  U32 u32Wakeline = T_NAV_nFindNearbyWakelineStartEnd(ptCursor.x, ptCursor.y, nWidth, nLength, u16Direction, &ptWakeline);
  U32 u32Waypoint = NONE;
  if (u32Wakeline == NONE) {
    u32Waypoint = T_NAV_nFindNearbyWaypoint(ptCursor.x, ptCursor.y, nWidth, nLength, u16Direction);
    if (u32Waypoint != NONE) T_NAV_vCopyWaypointPoint(static_cast<U16>(u32Waypoint), &ptWaypoint);
  }
  const auto fPixels = [&](const POINT& p) {
    return T_NAV_fDistanceBetweenPoints(&s_ptLastSnap, &p) * static_cast<float>(u32Scale) / ONE_PIXEL_PER_METRE;
  };
  if (s_nSnapCount != 0) {
    if (u32Wakeline != NONE && fPixels(ptWakeline) > SNAP_LEAVE_PIXELS) {
      u32Waypoint = NONE;
    } else {
      u32Wakeline = NONE;
      if (u32Waypoint != NONE && fPixels(ptWaypoint) <= SNAP_LEAVE_PIXELS) u32Waypoint = NONE;
    }
  }
  vSetCursorItems(u32Waypoint, u32Wakeline);
  if (u32Wakeline != NONE) {
    *pptSnap = ptWakeline;
  } else if (u32Waypoint != NONE) {
    *pptSnap = ptWaypoint;
  } else {
    return false;
  }
  s_nSnapCount += nStep;
  s_ptLastSnap = *pptSnap;
  return true;
}

// The free move's pixels, when nothing is snapped onto.
S32 nPixels(S32 nStep, U32 u32Count, bool bWeather, U32 u32Scale) {
  S32 n = nStep <= 1 ? 1 : (nStep <= 10 ? 6 * nStep - 5 : 2 * nStep + 35);
  if (bWeather && u32Count > 1) n = 6;
  if (u32Scale > ONE_PIXEL_PER_METRE) {
    n = std::max<S32>(n, static_cast<S32>((S64{u32Scale} + ONE_PIXEL_PER_METRE - 1) / ONE_PIXEL_PER_METRE));
  }
  return n;
}

}  // namespace

T_NAV_KEYS_SNAP T_NAV_KEYS_sSnap() { return T_NAV_KEYS_SNAP{s_nSnapCount, s_ptLastSnap}; }
void T_NAV_KEYS_vResetSnap() {
  s_nSnapCount = 0;
  s_ptLastSnap = POINT{};
}

void T_NAV_KEYS_vMoveChartCursor(const MSG_KEY_CHANGE* pMsg) {
  POINT ptBoat{};
  float fBoatHeading = 0.0f;
  if (!T_NAV_bIsMyView(UNKNOWN_VIEW, UNKNOWN_SPLIT) || !bBoat(&ptBoat, &fBoatHeading)) {
    nav_db::vBadClick();
    return;
  }
  const bool bWeather = T_NAV_WEATHER_bIsMyWeatherCursorView() != FALSE;
  U32 u32Scale = 0;
  if (!H_KEY_bFetch(bWeather ? KEY_IWPM : KEY_ICPM, &u32Scale) || u32Scale == 0) {
    nav_db::vBadClick();
    return;
  }
  if (pMsg->cursor < CURSOR_NORTH || pMsg->cursor > CURSOR_NORTH_WEST) return;
  const DIRECTION& d = s_aDirections[pMsg->cursor];

  POINT pt{};
  float fHeading = 0.0f;
  if (!bActiveCursor(&pt, &fHeading)) {
    pt = ptBoat;
    if (!H_KEY_bFetch(KEY_ICHH, &fHeading)) fHeading = fBoatHeading;
    T_NAV_vMakeCursorActive();
    nav_db::vTypedFloat(KEY_ICHD, fHeading, D_HEADING);
  }

  const bool bFirst = pMsg->count <= 1;
  S32 nStep = 1;
  if (bFirst) {
    s_nSnapCount = 0;
  } else {
    nStep = static_cast<S32>(pMsg->count) - s_nSnapCount;
  }
  if (s_nSnapCount != 0 && T_NAV_nCursorWaypoint() != NONE) {
    if (nStep < SNAP_REST_REPEATS) return;
    s_nSnapCount += nStep - 1;
    nStep = 1;
  }
  U32 u32Orientation = 0;
  const bool bRotated = !bWeather && H_KEY_bFetch(KEY_SCOR, &u32Orientation) && u32Orientation != 0;
  const S32 nHeading = s32Degrees(fHeading);
  S32 nAngle = d.nAngle;
  if (bRotated) nAngle = U_NAV_nHeadingSum(static_cast<U16>(nAngle), static_cast<S16>(((nHeading % 360) + 360) % 360));

  POINT ptNew{};
  bool bClamped = false;
  POINT ptSnap{};
  if (bSnap(pt, nAngle, u32Scale, nStep, &ptSnap)) {
    ptNew = ptSnap;
  } else {
    const S32 n = nPixels(nStep, pMsg->count, bWeather, u32Scale);
    S64 x = S64{d.dx} * n, y = S64{d.dy} * n;
    if (bRotated) {
      const S32 c = U_NAV_nIntCos(nHeading), s = U_NAV_nIntSin(nHeading);
      const S64 xr = s64Trig(x, c) + s64Trig(y, s);
      const S64 yr = s64Trig(y, c) - s64Trig(x, s);
      x = xr;
      y = yr;
    }
    const S64 dxM = x * ONE_PIXEL_PER_METRE / u32Scale, dyM = y * ONE_PIXEL_PER_METRE / u32Scale;
    bClamped = bWrapAndClamp(S64{pt.x} + dxM, S64{pt.y} + dyM, &ptNew);
  }
  vPublish(ptNew);
  vPublishDegrees(ptNew);
  T_NAV_vUpdateCursorDistAndBearing(&ptBoat, &ptNew);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (bClamped) {
    nav_db::vBadClick();
  } else if (bFirst) {
    nav_db::vGoodClick();
  }
}

void T_NAV_KEYS_vMoveBirdsEyeCursor(const MSG_KEY_CHANGE* pMsg) {
  POINT ptBoat{};
  float fBoatHeading = 0.0f;
  U32 u32Scale = 0;
  if (!bBoat(&ptBoat, &fBoatHeading) || !H_DATABASE_bFetchU32(KEY_IBPM, &u32Scale) || u32Scale == 0) {
    nav_db::vBadClick();
    return;
  }
  if (pMsg->cursor < CURSOR_NORTH || pMsg->cursor > CURSOR_NORTH_WEST) return;
  const DIRECTION& d = s_aDirections[pMsg->cursor];
  POINT pt{};
  float fHeading = 0.0f;
  if (!bActiveCursor(&pt, &fHeading)) {
    pt = ptBoat;
    fHeading = fBoatHeading;
  }
  const S32 nHeading = s32Degrees(fHeading);
  const S64 nDistance = std::clamp<S64>(BIRDS_EYE_STEP_MMM / u32Scale, 1, BIRDS_EYE_STEP_MAX) * d.nDrive;
  POINT ptNew{};
  (void)bWrapAndClamp(S64{pt.x} + s64Trig(nDistance, U_NAV_nIntSin(nHeading)),
                      S64{pt.y} + s64Trig(nDistance, U_NAV_nIntCos(nHeading)), &ptNew);
  const float fNewHeading = static_cast<float>(std::fmod(fHeading + d.nTurn + 360.0, 360.0));
  T_NAV_vMakeCursorActive();
  vPublish(ptNew);
  nav_db::vTypedFloat(KEY_ICHD, fNewHeading, D_HEADING);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (pMsg->count <= 1) nav_db::vGoodClick();
}
