// The "COG/SOG" course projection: five marks at whole steps of a distance
// chosen by the chart scale along the course, each with the distance and the
// minutes it takes at the speed over ground, and the projection line through
// them. The marks' positions are geographic (rhumb line from the boat), so
// they sit on the chart whatever its rotation.
#include <cstdio>

#include "chartlib/nv_calc.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_boat.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_overlay_phrases.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"

using namespace nav_ovl;

namespace {

// The step between marks in statute miles, by chart scale.
constexpr float s_cfDistanceTable[26] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0.0028409f, 0.0056818f, 0.0113636f, 0.0303030f, 0.0625f, 0.1371212f, 0.2935606f,
    0.5f, 1, 2, 4, 8, 15, 30, 60, 130, 215, 500,
};
constexpr double NM_PER_SM = 0.86897624190065;
constexpr U32 ENTRY_TICK = 32;
constexpr U32 ENTRY_TEXT = 37;
constexpr S32 TICK_HALF = 18;

struct UNIT_CHOICE {
  const char* const (*pName)[NUMBER_OF_LANGUAGES];
  double dFactor;
};

// The label unit for the step d: feet or metres below half a mile.
UNIT_CHOICE sUnits(double d) {
  U32 u32Units = 0;
  if (!bU32(KEY_SUDS, &u32Units)) return UNIT_CHOICE{&NAV_OVERLAY_TEXT::Unknown, 1.0};
  const bool bShort = d < 0.5;
  switch (u32Units) {
    case U_STAT_MILES: return bShort ? UNIT_CHOICE{&NAV_OVERLAY_TEXT::ft, 5280.0} : UNIT_CHOICE{&NAV_OVERLAY_TEXT::sm, 1.0};
    case U_NAUT_MILES:
    case U_NAUT_MILES_FT:
      return bShort ? UNIT_CHOICE{&NAV_OVERLAY_TEXT::ft, 5280.0} : UNIT_CHOICE{&NAV_OVERLAY_TEXT::nm, 0.868976};
    case U_KM: return bShort ? UNIT_CHOICE{&NAV_OVERLAY_TEXT::m, 1609.35} : UNIT_CHOICE{&NAV_OVERLAY_TEXT::km, 1.6093472};
    case U_NAUT_MILES_M:
      return bShort ? UNIT_CHOICE{&NAV_OVERLAY_TEXT::m, 1609.35} : UNIT_CHOICE{&NAV_OVERLAY_TEXT::nm, 0.868976};
    default: return UNIT_CHOICE{&NAV_OVERLAY_TEXT::Unknown, 1.0};
  }
}

// The clockwise arc from a to b, at most half a turn, holds t.
bool bOnShortArc(double a, double b, double t) {
  const double span = std::fmod(b - a + 720.0, 360.0);
  const double at = std::fmod(t - a + 720.0, 360.0);
  return span <= 180.0 ? at <= span : at >= span;
}

// Whether the course from a boat off the screen could cross the view: it must
// point between the two view corners that the course's quadrant faces.
bool bCourseMayCrossView(const NAV_VIEW_INFO* pNVI, double dCourse) {
  if (pNVI->nPixelsPerMMM <= 0) return false;
  const S64 dxMM = (S64{400} << 20) / pNVI->nPixelsPerMMM, dyMM = (S64{240} << 20) / pNVI->nPixelsPerMMM;
  const S32 q = dCourse <= 90.0 ? 0 : dCourse <= 180.0 ? 1 : dCourse < 270.0 ? 2 : 3;
  // Corners as signs of (x, y): up-left, down-right / up-right, down-left.
  static const S32 s_aCorner[4][4] = {{-1, 1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {-1, -1, 1, 1}};
  const S32* c = s_aCorner[q];
  const POINT a{s32Saturate(pNVI->ptCenterMM.x + c[0] * dxMM), s32Saturate(pNVI->ptCenterMM.y + c[1] * dyMM)};
  const POINT b{s32Saturate(pNVI->ptCenterMM.x + c[2] * dxMM), s32Saturate(pNVI->ptCenterMM.y + c[3] * dyMM)};
  double dA = 0.0, dB = 0.0;
  (void)nv_RouteAngle(&pNVI->ptBoatMM, &a, &dA);
  (void)nv_RouteAngle(&pNVI->ptBoatMM, &b, &dB);
  return bOnShortArc(dA, dB, dCourse);
}

// Text beside the end of a tick, on the side away from the mark.
void vLabel(NAV_VIEW_INFO* pNVI, POINT end, S32 nSide, const char* pcText) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
  POINT anchor{nSide >= 0 ? end.x + 2 : end.x - w - 2, end.y - 7};
  G_STRING_vPut(pNVI->pBitmap, colEntry(ENTRY_TEXT), &anchor, pFont, pcText);
}

}  // namespace

void T_NAV_vRenderCogSogProjection(NAV_VIEW_INFO* pNVI, POINT B, POINT F, float fSpeed) {
  if (pNVI->nChartScale < 0 || pNVI->nChartScale >= static_cast<S32>(std::size(s_cfDistanceTable))) return;
  const double d = s_cfDistanceTable[pNVI->nChartScale];
  const double dCourse = std::fmod(std::fmod(static_cast<double>(pNVI->fBoatHeading), 360.0) + 360.0, 360.0);
  const bool bOnScreen = B.x >= 0 && B.x <= 800 && B.y >= 0 && B.y <= 480;
  if (!bOnScreen && !bCourseMayCrossView(pNVI, dCourse)) return;
  const UNIT_CHOICE units = sUnits(d);
  const U32 nLang = nCurrentLanguage();
  const S32 nRotation = pNVI->nChartRotation;
  const S32 nTick = static_cast<S32>(std::lround(dCourse)) - 90 - nRotation;
  // The texts keep to one side of the line: on a north-up chart they swap
  // when the course points down the screen.
  const bool bSwap = H_KEY_tGet(KEY_SCOR, 0) == 0 && dCourse > 90.0 && dCourse < 270.0;
  const S32 nTimeSide = bSwap ? -1 : 1;
  const S32 L = s32PointLimit(pNVI, FALSE);
  // Mark 0 at the bow: what the two columns of numbers are.
  const POINT ptMin = T_NAV_ptAlong(F, nTick, nTimeSide * TICK_HALF);
  const POINT ptUnit = T_NAV_ptAlong(F, nTick, -nTimeSide * TICK_HALF);
  vLabel(pNVI, ptMin, ptMin.x >= F.x ? 1 : -1, NAV_OVERLAY_TEXT::min[nLang]);
  vLabel(pNVI, ptUnit, ptUnit.x >= F.x ? 1 : -1, (*units.pName)[nLang]);
  for (S32 i = 1; i <= 4; ++i) {
    POINT ptMark{};
    const POLAR polar{i * d * NM_PER_SM, dCourse};
    if (NV_bIsError(nv_PolarToGeographic(pNVI->ptBoatMM, polar, &ptMark))) continue;
    const POINT off = ptOffset(pNVI, ptMark);
    if (!bStrictlyInside(off, L)) continue;
    const POINT M = ptPixel(pNVI, off, FALSE);
    POINT a = T_NAV_ptAlong(M, nTick, TICK_HALF), b = T_NAV_ptAlong(M, nTick, -TICK_HALF);
    G_LINE_vDraw(pNVI->pBitmap, colEntry(ENTRY_TICK), &a, &b);
    POINT a1{a.x, a.y + 1}, b1{b.x, b.y + 1};
    G_LINE_vDraw(pNVI->pBitmap, colEntry(ENTRY_TICK), &a1, &b1);
    char acTime[16];
    const double dMinutes = fSpeed > 0.0f ? i * d * 5280.0 * 0.3048 / fSpeed / 60.0 : 0.0;
    if (dMinutes >= 1400.0) {
      (void)snprintf(acTime, sizeof acTime, ">1 Day");
    } else {
      (void)snprintf(acTime, sizeof acTime, "%.1f", dMinutes);
    }
    char acDistance[24];
    const double dDistance = units.dFactor * i * d;
    (void)snprintf(acDistance, sizeof acDistance, dDistance < 10.0 ? "%.1f" : "%.0f", dDistance);
    const POINT aTime = nTimeSide > 0 ? a : b, aDist = nTimeSide > 0 ? b : a;
    vLabel(pNVI, aTime, aTime.x >= M.x ? 1 : -1, acTime);
    vLabel(pNVI, aDist, aDist.x >= M.x ? 1 : -1, acDistance);
    if (i == 1) {
      // The line from the bow through mark 4.
      const double dPixels = std::hypot(static_cast<double>(M.x - B.x), static_cast<double>(M.y - B.y));
      const S32 nDeg = static_cast<S32>(std::lround(dCourse)) - nRotation;
      vPen(pNVI, 0, BRUSH, 2);
      vMoveTo(pNVI, F);
      vLineTo(pNVI, T_NAV_ptAlong(B, nDeg, static_cast<S64>(std::min(4.0 * dPixels, 1.0e6))));
      vRestorePen(pNVI);
    }
  }
}
