// Scale bars and rings: the label distances per chart scale in four unit
// systems, the three target rings around the target waypoint, the grid
// around the grid waypoint, and the casting rings around waypoints. Ground
// metres become Mercator metres at the view centre's latitude.
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_overlay_int.h"
#include "nav/t_nav_overlay_phrases.h"
#include "nav/t_nav_overlay_rings.h"
#include "navdb/t_nav_twr.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_circle.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"

using namespace nav_ovl;

namespace {

using NAV_OVERLAY_TEXT::ft;
using NAV_OVERLAY_TEXT::km;
using NAV_OVERLAY_TEXT::m;
using NAV_OVERLAY_TEXT::nm;
using NAV_OVERLAY_TEXT::sm;

constexpr size_t ROWS = NAV_SCALE_LAST - NAV_SCALE_FIRST + 1;

constexpr SCALE_BAR_LENGTHS ScaleBarKM[ROWS] = {
    {"5", "10", "15", &m, 5},          {"10", "20", "30", &m, 10},         {"15", "30", "45", &m, 15},
    {"25", "50", "75", &m, 25},        {"50", "100", "150", &m, 50},       {"100", "200", "300", &m, 100},
    {"250", "500", "750", &m, 250},    {"500", "1000", "1500", &m, 500},   {"1", "2", "3", &km, 1000},
    {"2", "4", "6", &km, 2000},        {"5", "10", "15", &km, 5000},       {"10", "20", "30", &km, 10000},
    {"15", "30", "45", &km, 15000},    {"25", "50", "75", &km, 25000},     {"50", "100", "150", &km, 50000},
    {"100", "200", "300", &km, 100000}, {"250", "500", "750", &km, 250000}, {"500", "1000", "1500", &km, 500000},
};
constexpr SCALE_BAR_LENGTHS ScaleBarNM_M[ROWS] = {
    {"5", "10", "15", &m, 5},          {"10", "20", "30", &m, 10},        {"15", "30", "45", &m, 15},
    {"25", "50", "75", &m, 25},        {"50", "100", "150", &m, 50},      {"100", "200", "300", &m, 100},
    {"250", "500", "750", &m, 250},    {"0.25", "0.5", "0.75", &nm, 463}, {"0.5", "1", "1.5", &nm, 926},
    {"1", "2", "3", &nm, 1852},        {"2", "4", "6", &nm, 3704},        {"5", "10", "15", &nm, 9260},
    {"10", "20", "30", &nm, 18520},    {"15", "30", "45", &nm, 27780},    {"25", "50", "75", &nm, 46300},
    {"50", "100", "150", &nm, 92600},  {"100", "200", "300", &nm, 185200}, {"250", "500", "750", &nm, 463000},
};
constexpr SCALE_BAR_LENGTHS ScaleBarNM_FT[ROWS] = {
    {"10", "20", "30", &ft, 3},        {"20", "40", "60", &ft, 6},          {"50", "100", "150", &ft, 15},
    {"100", "200", "300", &ft, 30},    {"200", "400", "600", &ft, 61},      {"500", "1000", "1500", &ft, 152},
    {"1000", "2000", "3000", &ft, 305}, {"0.25", "0.5", "0.75", &nm, 463},  {"0.5", "1", "1.5", &nm, 926},
    {"1", "2", "3", &nm, 1852},        {"2", "4", "6", &nm, 3704},          {"5", "10", "15", &nm, 9260},
    {"10", "20", "30", &nm, 18520},    {"15", "30", "45", &nm, 27780},      {"25", "50", "75", &nm, 46300},
    {"50", "100", "150", &nm, 92600},  {"100", "200", "300", &nm, 185200},  {"250", "500", "750", &nm, 463000},
};
constexpr SCALE_BAR_LENGTHS ScaleBarSM[ROWS] = {
    {"10", "20", "30", &ft, 3},        {"20", "40", "60", &ft, 6},          {"50", "100", "150", &ft, 15},
    {"100", "200", "300", &ft, 30},    {"200", "400", "600", &ft, 61},      {"500", "1000", "1500", &ft, 152},
    {"1000", "2000", "3000", &ft, 305}, {"0.25", "0.5", "0.75", &sm, 402},  {"0.5", "1", "1.5", &sm, 805},
    {"1", "2", "3", &sm, 1609},        {"2", "4", "6", &sm, 3219},          {"5", "10", "15", &sm, 8047},
    {"10", "20", "30", &sm, 16093},    {"20", "40", "60", &sm, 32187},      {"50", "100", "150", &sm, 80467},
    {"100", "200", "300", &sm, 160934}, {"150", "300", "450", &sm, 241402}, {"250", "500", "750", &sm, 402336},
};

constexpr SINT COLOUR_RINGS = 23;
constexpr U32 ENTRY_LABEL_BOX = 100;
constexpr U32 ENTRY_RING_LABEL = 33;
constexpr U32 ENTRY_CASTING_RING = 39;
constexpr S32 MAX_CASTING_SCALE = 12;
constexpr S32 LABEL_MARGIN = 32;

inline POINT ptRotated(const GP_ROTCONTEXT& rc, POINT p) {
  SINT x = 0, y = 0;
  (void)gr_RotatePoint(&rc, p.x, p.y, &x, &y);
  return POINT{x, y};
}

// The pixel of a ring-space point within the square.
POINT ptRingPixel(const NAV_RING_SPACE& rs, POINT p) {
  NAV_VIEW_INFO* pNVI = rs.pNVI;
  if (rs.bRadar) {
    U_NAV_vConvertMMToRadarPixel(&p, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->fPixelsPerMM);
  } else {
    U_NAV_vConvertMMToPixel(&p, &pNVI->RotContext, &pNVI->CenterOffset, rs.nPixelsPerMMM);
  }
  return p;
}

// The pixel of the ring's centre, however far it lies.
POINT ptCentrePixel(const NAV_RING_SPACE& rs, POINT centre) {
  if (rs.bRadar) {
    POINT p = centre;
    U_NAV_vConvertMMToRadarPixel(&p, &rs.pNVI->RotContext, &rs.pNVI->CenterOffset, rs.pNVI->fPixelsPerMM);
    return p;
  }
  NAV_VIEW_INFO scaled = *rs.pNVI;
  scaled.nPixelsPerMMM = rs.nPixelsPerMMM;
  return ptPixelFar(&scaled, centre);
}

bool bNearSurface(const BITMAP* p, POINT pt) {
  return pt.x >= -LABEL_MARGIN && pt.x <= p->pixels_wide_full_screen + LABEL_MARGIN && pt.y >= -LABEL_MARGIN &&
         pt.y <= p->pixels_high_full_screen + LABEL_MARGIN;
}

const char* pcNumber(const SCALE_BAR_LENGTHS* pRow, S32 k) {
  return k == 1 ? pRow->sNumber : k == 2 ? pRow->sNumber2 : pRow->sNumber3;
}

}  // namespace

const SCALE_BAR_LENGTHS* T_NAV_pGetScaleBarLengths(S32 nChartScale) {
  // Scales outside the tables have no row: callers draw no ring or bar.
  if (nChartScale < NAV_SCALE_FIRST || nChartScale > NAV_SCALE_LAST) return nullptr;
  const size_t i = static_cast<size_t>(nChartScale - NAV_SCALE_FIRST);
  switch (H_DATABASE_CurrentUnits(D_DISTANCE)) {
    case U_NAUT_MILES_FT: return &ScaleBarNM_FT[i];
    case U_NAUT_MILES_M: return &ScaleBarNM_M[i];
    case U_KM: return &ScaleBarKM[i];
    default: return &ScaleBarSM[i];
  }
}

NAV_RING_SPACE T_NAV_sRingSpace(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  NAV_RING_SPACE rs{pNVI, bRadar, 0, pNVI->nPixelsPerMMM, s32PointLimit(pNVI, bRadar)};
  if (!bRadar && pNVI->nPixelsPerMMM >= 0x10000) {
    rs.nShift = U_NAV_nIntLog2(pNVI->nPixelsPerMMM) - 15;
    rs.nPixelsPerMMM = pNVI->nPixelsPerMMM >> rs.nShift;
    rs.L <<= rs.nShift;
  }
  return rs;
}

POINT T_NAV_ptRingOffset(const NAV_RING_SPACE& rs, POINT ptMM) {
  const S64 dx = s32Fold(S64{ptMM.x} - rs.pNVI->ptCenterMM.x), dy = S64{ptMM.y} - rs.pNVI->ptCenterMM.y;
  return POINT{s32Saturate(dx * (S64{1} << rs.nShift)), s32Saturate(dy * (S64{1} << rs.nShift))};
}

BOOLEAN T_NAV_bRingArc(const NAV_RING_SPACE& rs, POINT ptCentre, S64 r, S32 nStart, S32 nEnd) {
  if (rs.L <= 0) return FALSE;
  bool bPrevious = false, bAny = false;
  for (S32 a = nStart; a <= nEnd; a += 5) {
    const POINT p{s32Saturate(ptCentre.x + ((r * U_NAV_nIntSin(a)) >> 16)),
                  s32Saturate(ptCentre.y + ((r * U_NAV_nIntCos(a)) >> 16))};
    if (!bWithin(p, rs.L)) {
      bPrevious = false;
      continue;
    }
    const POINT px = ptRingPixel(rs, p);
    if (bPrevious) {
      vLineTo(rs.pNVI, px);
    } else {
      vMoveTo(rs.pNVI, px);
    }
    bPrevious = bAny = true;
  }
  return bAny ? TRUE : FALSE;
}

void T_NAV_vRingSegment(const NAV_RING_SPACE& rs, POINT a, POINT b) {
  if (rs.L <= 0 || bSameSideOut(a, b, rs.L)) return;
  U_NAV_vClipLineToBox(&a, &b, -rs.L, rs.L);
  if (!bWithin(a, rs.L) || !bWithin(b, rs.L)) return;
  vMoveTo(rs.pNVI, ptRingPixel(rs, a));
  vLineTo(rs.pNVI, ptRingPixel(rs, b));
}

S64 T_NAV_s64GroundToMM(const NAV_VIEW_INFO* pNVI, S64 nMetres) {
  return nMetres * U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) / 1024;
}

void T_NAV_vRingLabel(NAV_VIEW_INFO* pNVI, POINT anchor, const char* pcNumber,
                      const char* const (*pUnit)[NUMBER_OF_LANGUAGES]) {
  char acText[32];
  (void)snprintf(acText, sizeof acText, "%s%s", pcNumber, LANGUAGE_pcText(*pUnit));
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, acText));
  const POINT box{anchor.x - w / 2 + 1, anchor.y - 3};
  G_BOX_vDrawFilled(pNVI->pBitmap, colEntry(ENTRY_LABEL_BOX), &box, static_cast<U32>(w + 1), 16);
  POINT text{box.x + 1, box.y + 1};
  G_STRING_vPut(pNVI->pBitmap, colEntry(ENTRY_RING_LABEL), &text, pFont, acText);
}

void T_NAV_vRenderWaypointTarget(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  POINT ptTarget{};
  const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
  if (pRow == nullptr || !bWaypointOfSetting(KEY_ITWP, &ptTarget)) return;
  const NAV_RING_SPACE rs = T_NAV_sRingSpace(pNVI, bRadar);
  const S64 R = (S64{U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y)} * pRow->nMeters) >> 10;
  const POINT centre = T_NAV_ptRingOffset(rs, ptTarget);
  vPen(pNVI, COLOUR_RINGS, BRUSH, 2);
  for (S32 k = 1; k <= 3; ++k) {
    if (!T_NAV_bRingArc(rs, centre, (k * R) << rs.nShift, 0, 360)) continue;
    // The label at the ring's lowest point on the screen.
    const S64 nPixels = bRadar ? static_cast<S64>(k * R * pNVI->fPixelsPerMM) : (k * R * pNVI->nPixelsPerMMM) >> 20;
    POINT anchor = ptCentrePixel(rs, centre);
    anchor.y = s32Saturate(anchor.y - nPixels);
    if (bNearSurface(pNVI->pBitmap, anchor)) T_NAV_vRingLabel(pNVI, anchor, pcNumber(pRow, k), pRow->sUnits);
  }
  vRestorePen(pNVI);
}

void T_NAV_vRenderWaypointGrid(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  POINT ptGrid{};
  float fAngle = 0.0f;
  const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
  if (pRow == nullptr || !bWaypointOfSetting(KEY_IGWP, &ptGrid) || !bFloat(KEY_SNGA, &fAngle)) return;
  const NAV_RING_SPACE rs = T_NAV_sRingSpace(pNVI, bRadar);
  const S32 s = s32Saturate(((S64{U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y)} * pRow->nMeters) >> 10) << rs.nShift);
  const POINT C = T_NAV_ptRingOffset(rs, ptGrid);
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, fAngle);
  const auto place = [&](S32 x, S32 y) {
    const POINT p = ptRotated(rc, POINT{x, y});
    return POINT{s32Saturate(S64{p.x} + C.x), s32Saturate(S64{p.y} + C.y)};
  };
  vPen(pNVI, COLOUR_RINGS, BRUSH, 2);
  for (S32 k = 3; k >= -3; --k) {
    const S32 e = s32Saturate(S64{k} * s), far = s32Saturate(S64{3} * s);
    T_NAV_vRingSegment(rs, place(-far, e), place(far, e));
    T_NAV_vRingSegment(rs, place(e, -far), place(e, far));
  }
  for (S32 k = -1; k >= -3; --k) {
    const POINT p = place(0, s32Saturate(S64{k} * s));
    if (bWithin(p, rs.L)) T_NAV_vRingLabel(pNVI, ptRingPixel(rs, p), pcNumber(pRow, -k), pRow->sUnits);
  }
  vRestorePen(pNVI);
}

void T_NAV_vDrawCastingRings(NAV_VIEW_INFO* pNVI, const POINT* pt) {
  if (pNVI->nChartScale > MAX_CASTING_SCALE) return;
  const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
  if (pRow == nullptr || pRow->nMeters == 0) return;
  const double dRadius = fOr(KEY_SNCR, 0.0f);
  const double dScaled = static_cast<double>((S64{pRow->nMeters} * U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y)) >> 10);
  const double d = dRadius * 2.0 * pNVI->nPixelsPerMMM / 1048576.0 * dScaled / pRow->nMeters + 0.5;
  if (!(d >= 1.0 && d < 4096.0)) return;
  const U32 u32Diameter = static_cast<U32>(d);
  POINT centre = *pt;
  G_CIRCLE_vDraw(pNVI->pBitmap, colEntry(ENTRY_CASTING_RING), &centre, u32Diameter);
  centre = *pt;
  G_CIRCLE_vDraw(pNVI->pBitmap, colEntry(ENTRY_CASTING_RING), &centre, u32Diameter + 1);
}
