// AIS targets on the chart, radar and highway views; see the header. A
// symbol is one of nine icons per family and state, turned by whole quarter
// turns, which together give 36 sectors of 10 degrees. Lengths in ground
// metres become pixels at the view centre's latitude; lines are cut to a
// box around the screen before they are drawn, so no pixel sum overflows.
#include "nav/t_nav_ais_view.h"

#include <cstdio>

#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_highway_int.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"

using namespace nav_ovl;

namespace {

enum FAMILY : U8 { DREDGE, CARGO, PASSENGER, TUG, LAW, TOW, SAIL, UNKNOWN, FAMILIES };
enum STATE : U8 { NORMAL, LOST, DANGEROUS, STATES };
constexpr U32 TURNS = 9;  // 0, 10 ... 80 degrees; quarter turns do the rest

struct FAMILY_ICONS {
  const ICON* apTurned[STATES][TURNS];
  const ICON* apUpright[STATES];
};
#define NAV_AIS_TURNS(f, s)                                                                                    \
  {                                                                                                            \
    &f##_boat_##s##0, &f##_boat_##s##10, &f##_boat_##s##20, &f##_boat_##s##30, &f##_boat_##s##40,              \
        &f##_boat_##s##50, &f##_boat_##s##60, &f##_boat_##s##70, &f##_boat_##s##80                             \
  }
#define NAV_AIS_FAMILY(f)                                                             \
  {                                                                                   \
    {NAV_AIS_TURNS(f, ), NAV_AIS_TURNS(f, grey), NAV_AIS_TURNS(f, red)},              \
        {&f##_boat_birds_eye, &f##_boat_birds_eye_grey, &f##_boat_birds_eye_red}      \
  }
const FAMILY_ICONS s_aIcons[FAMILIES] = {
    NAV_AIS_FAMILY(dredge), NAV_AIS_FAMILY(cargo), NAV_AIS_FAMILY(passenger), NAV_AIS_FAMILY(tug),
    NAV_AIS_FAMILY(law),    NAV_AIS_FAMILY(tow),   NAV_AIS_FAMILY(sail),      NAV_AIS_FAMILY(unknown),
};
#undef NAV_AIS_FAMILY
#undef NAV_AIS_TURNS

// Ship types by family, first match wins: 55 is a law enforcement vessel,
// not one of the special craft around it.
struct TYPES {
  U8 u8First;
  U8 u8Last;
  FAMILY eFamily;
};
constexpr TYPES s_aFamilies[] = {
    {35, 35, LAW},       {55, 55, LAW},       {20, 29, DREDGE},    {33, 34, DREDGE}, {38, 39, DREDGE},
    {54, 59, DREDGE},    {40, 49, CARGO},     {53, 53, CARGO},     {70, 89, CARGO},  {30, 30, PASSENGER},
    {37, 37, PASSENGER}, {60, 69, PASSENGER}, {50, 50, TUG},       {52, 52, TUG},    {31, 32, TOW},
    {36, 36, SAIL},
};

constexpr U32 LOST_AFTER_S = 660;
constexpr double METRES_PER_KNOT_SECOND = 0.5144444444444445;
constexpr double METRES_PER_KNOT_MINUTE = 30.866666666666667;
constexpr double OWN_STOPPED_KNOTS = 0.25;
constexpr S32 COURSE_BOX = 800;         // the course line's box: -800 to 800
constexpr S32 MEETING_BOX_LOW = 0;      // the meeting lines': 0 to 1600
constexpr S32 MEETING_BOX_HIGH = 1600;
// A line this long leaves either box from anywhere in the clip square, so
// cutting it here changes no pixel drawn.
constexpr S64 LONGEST_LINE = 4096;
constexpr SINT COLOUR_COURSE = 0;
constexpr SINT COLOUR_MEETING = 9;
constexpr U32 ENTRY_LABEL = 101;
constexpr S32 LABEL_MAX_SCALE = 17;
constexpr S32 MAX_COURSE_LINE_S = 3600;

FAMILY eFamily(const aisTargetINFO& t) {
  if (!t.validityFlag[SHIPTYPE_FLAG_INDEX]) return UNKNOWN;
  for (const TYPES& r : s_aFamilies) {
    if (t.ShipType >= r.u8First && t.ShipType <= r.u8Last) return r.eFamily;
  }
  return UNKNOWN;
}

STATE eState(const ais_DeviceInfo& d) {
  if (d.bAisAlarmActive) return DANGEROUS;
  U32 u32Now = 0;
  if (bU32(KEY_IDTM, &u32Now) &&
      H_TICK_u32ElapsedTime(static_cast<U32>(d.ReceiveLastTime), u32Now) >= LOST_AFTER_S) {
    return LOST;
  }
  return NORMAL;
}

// The target's position in Mercator metres; FALSE for a target without one
// (a static report alone) or one the chart cannot place.
bool bTargetPoint(const aisTargetINFO& t, POINT* pPt) {
  if (!t.validityFlag[SHIPPOS_FLAG_INDEX]) return false;
  const POSITION pos{t.Latitude, t.Longitude};
  return nv_DegrToMeter(&pos, pPt) == NV_OK;
}

// Ground metres as pixels at the view centre's latitude: the chart's
// fixed-point steps, or the radar's own scale (the radar leaves the chart
// scale empty). Cut to [0, 2L] as every overlay line is, and to a length
// that still leaves the screen boxes.
S64 s64Pixels(const NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, S64 nMetres, S32 L) {
  const S64 nScaling = U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y);
  S64 n = 0;
  if (bRadar) {
    n = static_cast<S64>(std::clamp(static_cast<double>(nMetres) * nScaling / 1024.0 * pNVI->fPixelsPerMM, -1.0e12, 1.0e12));
  } else {
    n = ((((S64{pNVI->nPixelsPerMMM} * nMetres) + 512) >> 10) * nScaling + 0x80000) >> 20;
  }
  if (n < 0 || n > S64{2} * L) n = S64{2} * L;
  return std::min(n, LONGEST_LINE);
}

S64 s64Metres(double d) { return std::isfinite(d) ? static_cast<S64>(std::clamp(d, -1.0e9, 1.0e9)) : 0; }

// The screen course of a heading on a turned chart, 0 to 360.
double dScreenCourse(double dCourse, S32 nRotation) {
  double d = std::fmod(360.0 + dCourse - nRotation, 360.0);
  if (!std::isfinite(d)) return 0.0;
  return d < 0.0 ? d + 360.0 : d;
}

// The end of a line of n pixels from P along a screen course.
POINT ptAlong(POINT P, S64 n, double dCourse) {
  const S32 a = static_cast<S32>(std::lround(dCourse));
  return POINT{static_cast<S32>(P.x + ((n * U_NAV_nIntSin(a) + 0x8000) >> 16)),
               static_cast<S32>(P.y + ((n * U_NAV_nIntCos(a) + 0x8000) >> 16))};
}

// The part of P to Q inside the box, drawn in a colour of the chart palette
// with the thin pen; FALSE when nothing of it is inside. *pEnd is Q cut.
bool bBoxLine(NAV_VIEW_INFO* pNVI, POINT P, POINT Q, S32 nLow, S32 nHigh, SINT colour, POINT* pEnd) {
  const auto bOut = [nLow, nHigh](S32 a, S32 b, bool bBelow) { return bBelow ? a < nLow && b < nLow : a > nHigh && b > nHigh; };
  if (bOut(P.x, Q.x, true) || bOut(P.x, Q.x, false) || bOut(P.y, Q.y, true) || bOut(P.y, Q.y, false)) return false;
  U_NAV_vClipLineToBox(&P, &Q, nLow, nHigh);
  vPen(pNVI, colour, STD_PEN, 1);
  vMoveTo(pNVI, P);
  vLineTo(pNVI, Q);
  *pEnd = Q;
  return true;
}

void vCentredIcon(const NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT centre) {
  vPutIcon(pNVI, pIcon, POINT{centre.x - pIcon->nWidth / 2, centre.y - pIcon->nHeight / 2});
}

// A line with a mark at its cut end: the course line and the meeting lines.
void vMarkedLine(NAV_VIEW_INFO* pNVI, POINT P, S64 n, double dCourse, S32 nLow, S32 nHigh, SINT colour,
                 const ICON* pMark) {
  POINT end{};
  if (bBoxLine(pNVI, P, ptAlong(P, n, dCourse), nLow, nHigh, colour, &end)) vCentredIcon(pNVI, pMark, end);
}

void vSymbol(const NAV_VIEW_INFO* pNVI, const ICON* const* apIcons, POINT P, S32 k) {
  const ICON* pIcon = apIcons[k % TURNS];
  const S32 w = pIcon->nWidth, h = pIcon->nHeight;
  POINT anchor{};
  switch (k / TURNS) {
    case 0: anchor = POINT{P.x + 1 - w / 2, P.y - h / 2}; break;
    case 1: anchor = POINT{P.x - h / 2, P.y + w / 2 - 1}; break;
    case 2: anchor = POINT{P.x + w / 2 - 1, P.y + h / 2}; break;
    default: anchor = POINT{P.x + h / 2 - 1, P.y - w / 2}; break;
  }
  // The turned icon covers the square of its longer side about P.
  const S32 r = std::max(w, h);
  if (!bMeetsPane(pNVI->pBitmap, P.x - r, P.y - r, P.x + r, P.y + r)) return;
  G_ICON_vPutRotated(pNVI->pBitmap, pIcon, &anchor, static_cast<G_ICON_ROTATION>(k / TURNS));
}

void vLabel(const NAV_VIEW_INFO* pNVI, const aisTargetINFO& t, POINT anchor, bool bCentred) {
  char acMMSI[24];
  (void)std::snprintf(acMMSI, sizeof acMMSI, "%ld", static_cast<long>(t.MMSI));
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  if (bCentred) anchor.x += 1 - static_cast<S32>(G_STRING_u32GetWidth(pFont, acMMSI)) / 2;
  if (bNameMayShow(pNVI, anchor)) G_STRING_vPut(pNVI->pBitmap, colEntry(ENTRY_LABEL), &anchor, pFont, acMMSI);
}

// The own boat's meeting line, for a dangerous target.
void vOwnMeetingLine(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, S32 L, double dTcpa) {
  const POINT off = ptOffset(pNVI, pNVI->ptBoatMM);
  if (!bStrictlyInside(off, L)) return;
  const POINT B = ptPixel(pNVI, off, bRadar);
  const double dHeading =
      pNVI->nChartRotation != 0 ? dScreenCourse(pNVI->fBoatHeading, pNVI->nChartRotation) : pNVI->fBoatHeading;
  const double dOwnKnots = dConvertFromInternal(fOr(KEY_ISOG, 0.0f), D_SPEED, U_KNOTS);
  S64 n = 0;
  if (dTcpa > 0.0 && dOwnKnots >= OWN_STOPPED_KNOTS) {
    n = s64Pixels(pNVI, bRadar, s64Metres(dTcpa * METRES_PER_KNOT_MINUTE * dOwnKnots), L);
  }
  vMarkedLine(pNVI, B, n, std::isfinite(dHeading) ? dHeading : 0.0, MEETING_BOX_LOW, MEETING_BOX_HIGH,
              COLOUR_MEETING, &red_x_icon);
}

}  // namespace

void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  if (pAisInfo == nullptr) return;
  const aisTargetINFO& t = pAisInfo->aisInfo;
  const S32 L = s32PointLimit(pNVI, bRadar);
  POINT pt{};
  if (L <= 0 || !bTargetPoint(t, &pt)) return;
  const POINT off = ptOffset(pNVI, pt);
  if (!bStrictlyInside(off, L)) return;
  const POINT P = ptPixel(pNVI, off, bRadar);
  const ICON* const* apIcons = s_aIcons[eFamily(t)].apTurned[eState(*pAisInfo)];
  const bool bCog = t.validityFlag[COG_FLAG_INDEX] != 0 && std::isfinite(t.Cog);
  const double dSog = t.validityFlag[SOG_FLAG_INDEX] != 0 && std::isfinite(t.Sog) ? t.Sog : 0.0;
  const double dCourse = bCog ? dScreenCourse(t.Cog, pNVI->nChartRotation) : 0.0;
  if (bCog) {
    const S32 k = std::clamp(static_cast<S32>(std::fmod(dCourse + 365.0, 360.0) * 0.1), 0, 35);
    vSymbol(pNVI, apIcons, P, k);
    S32 nSeconds = 0;
    if (bS32(KEY_STCL, &nSeconds)) nSeconds = std::clamp<S32>(nSeconds, 0, MAX_COURSE_LINE_S);
    const S64 n = nSeconds == 0 ? 0 : s64Pixels(pNVI, bRadar, s64Metres(METRES_PER_KNOT_SECOND * dSog * nSeconds), L);
    vMarkedLine(pNVI, P, n, dCourse, -COURSE_BOX, COURSE_BOX, COLOUR_COURSE, &AIS_circle);
  } else {
    const ICON* pIcon = apIcons[0];
    vPutIcon(pNVI, pIcon, POINT{P.x - 1 - pIcon->nWidth / 2, P.y - pIcon->nHeight / 2});
  }
  if (pAisInfo->bAisAlarmActive) {
    const double dTcpa = std::isfinite(t.TCPA) ? t.TCPA : 0.0;
    if (bCog) {
      const S64 m = dTcpa > 0.0 ? s64Pixels(pNVI, bRadar, s64Metres(dTcpa * dSog * METRES_PER_KNOT_MINUTE), L) : 0;
      vMarkedLine(pNVI, P, m, dCourse, MEETING_BOX_LOW, MEETING_BOX_HIGH, COLOUR_MEETING, &red_x_icon);
    }
    vOwnMeetingLine(pNVI, bRadar, L, dTcpa);
  }
  vRestorePen(pNVI);
  if (bTrue(KEY_SLBL) && pNVI->nChartScale <= LABEL_MAX_SCALE) {
    vLabel(pNVI, t, POINT{P.x + 1 + apIcons[0]->nWidth / 2, P.y - 7}, false);
  }
}

void T_NAV_vDrawRadarAisOverlay(NAV_VIEW_INFO* pNVI) {
  const bool bShown = bTrue(KEY_SAIS);
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  if (!bShown) return;
  ais_DeviceInfo* pTarget = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &pTarget); ++i) T_NAV_vRenderAIS(pTarget, pNVI, TRUE);
}

void T_NAV_vRenderPerspectiveAis(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI) {
  if (pAisInfo == nullptr) return;
  const aisTargetINFO& t = pAisInfo->aisInfo;
  POINT pt{};
  if (!bTargetPoint(t, &pt)) return;
  const POINT off = ptOffset(pNVI, pt);
  const nav_hwy::VIEW v = nav_hwy::sView(pNVI);
  if (!nav_hwy::bInView(v, off)) return;
  const POINT px = nav_hwy::ptProject(v, off);
  const ICON* pIcon = s_aIcons[eFamily(t)].apUpright[eState(*pAisInfo)];
  vPutIcon(pNVI, pIcon, POINT{px.x - (pIcon->nWidth - 1) / 2, px.y});
  vLabel(pNVI, t, POINT{px.x, px.y + 1 + pIcon->nHeight}, true);
}
