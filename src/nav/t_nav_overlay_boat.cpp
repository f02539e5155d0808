// The own boat on a chart pane: the symbol by speed, heading and chart scale,
// the line to an active cursor, the course projection (standard arrow,
// single vector; the COG/SOG marks are in their own module), the compass
// heading line and the autopilot's heading lines; and the north-up arrow.
// Directions on the screen are the true ones less the chart's rotation, so
// on a head-up chart the projection leaves the bow as the symbol shows it.
// View task only.
#include <atomic>
#include <cmath>

#include "chart/t_chart_3d.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_overlay_boat.h"
#include "nav/t_nav_overlay_int.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/u_view.h"

using namespace nav_ovl;

namespace {

constexpr float STATIONARY_SPEED = 0.25f;  // metres per second
constexpr U32 GPS_TYPE_COMPASS = 5;
constexpr SINT COLOUR_CURSOR_LINE = 21;
constexpr SINT COLOUR_ARROW_EDGE = 7;
constexpr SINT COLOUR_PROJECTION = 0;
constexpr COLOR COMPASS_LINE_COLOUR = 0x9192;
constexpr U32 PIVORA_COLOUR_BEARING = 8;
constexpr U32 PIVORA_COLOUR_HEADING = 20;

std::atomic<BOOLEAN> s_bDisplayAPNewHeadingLine{FALSE};

// The 27 heading symbols: sizes small, medium, large, each for 0 to 80 degrees.
const ICON* const s_apBoatIcons[27] = {
    &boat_icon_0_small,  &boat_icon_10_small,  &boat_icon_20_small,  &boat_icon_30_small,  &boat_icon_40_small,
    &boat_icon_50_small, &boat_icon_60_small,  &boat_icon_70_small,  &boat_icon_80_small,  &boat_icon_0_medium,
    &boat_icon_10_medium, &boat_icon_20_medium, &boat_icon_30_medium, &boat_icon_40_medium, &boat_icon_50_medium,
    &boat_icon_60_medium, &boat_icon_70_medium, &boat_icon_80_medium, &boat_icon_0,         &boat_icon_10,
    &boat_icon_20,        &boat_icon_30,        &boat_icon_40,        &boat_icon_50,        &boat_icon_60,
    &boat_icon_70,        &boat_icon_80,
};

S32 nSizeOffset(S32 nChartScale) {
  if (nChartScale > 21) return 0;
  return nChartScale >= 14 ? 9 : 18;
}

// A heading made relative to the chart, in [0, 360).
float fRelative(float fHeading, S32 nRotation) {
  if (nRotation == 0) return fHeading;
  const double d = std::fmod(static_cast<double>(fHeading) - nRotation + 360.0, 360.0);
  return static_cast<float>(d < 0.0 ? d + 360.0 : d);
}

void vPutBoatSymbol(NAV_VIEW_INFO* pNVI, POINT B, float fHeading) {
  const S32 s = static_cast<S32>(std::fmod(static_cast<double>(fHeading) + 365.0, 360.0) * 0.1);
  const S32 nSector = std::clamp<S32>(s, 0, 35);
  const S32 nQuarter = nSector / 9;
  const ICON* pIcon = s_apBoatIcons[nSizeOffset(pNVI->nChartScale) + nSector - 9 * nQuarter];
  const S32 w = static_cast<S32>(G_ICON_u32GetWidth(pIcon)), h = static_cast<S32>(G_ICON_u32GetHeight(pIcon));
  static const G_ICON_ROTATION s_aeTurn[4] = {G_ICON_ROTATE_0, G_ICON_ROTATE_90, G_ICON_ROTATE_180, G_ICON_ROTATE_270};
  POINT anchor{};
  switch (nQuarter) {
    case 0: anchor = POINT{B.x + 1 - w / 2, B.y - h / 2}; break;
    case 1: anchor = POINT{B.x - h / 2, B.y + w / 2 - 1}; break;
    case 2: anchor = POINT{B.x + w / 2 - 1, B.y + h / 2}; break;
    default: anchor = POINT{B.x + h / 2 - 1, B.y - w / 2}; break;
  }
  G_ICON_vPutRotated(pNVI->pBitmap, pIcon, &anchor, s_aeTurn[nQuarter]);
}

void vStandardArrow(NAV_VIEW_INFO* pNVI, POINT B, POINT F, S32 nDeg, S32 A) {
  const POINT T = T_NAV_ptAlong(B, nDeg, A / 4);
  const POINT apex = T_NAV_ptAlong(B, nDeg, A / 3);
  const POINT barbL = T_NAV_ptAlong(T, nDeg + 45, A / 48);
  const POINT barbR = T_NAV_ptAlong(T, nDeg - 45, A / 48);
  const POINT path[] = {F, T, barbL, apex, barbR, T};
  // Drawn wide in the edge colour, then traced thin in the arrow's colour.
  for (int nPass = 0; nPass < 2; ++nPass) {
    if (nPass == 0) {
      vPen(pNVI, COLOUR_ARROW_EDGE, BRUSH, 2);
    } else {
      vPen(pNVI, COLOUR_PROJECTION, STD_PEN, 1);
    }
    vMoveTo(pNVI, path[0]);
    for (size_t i = 1; i < std::size(path); ++i) vLineTo(pNVI, path[i]);
  }
  vRestorePen(pNVI);
}

void vCompassLine(NAV_VIEW_INFO* pNVI, POINT B, POINT F, float fCompass) {
  const S32 nDeg = static_cast<S32>(std::lround(fCompass));
  const double dx = 800.0 - B.x, dy = 480.0 - B.y;
  const S64 nLength = static_cast<S64>(std::sqrt(dx * dx + dy * dy));
  POINT a = F, b = T_NAV_ptAlong(F, nDeg, nLength);
  G_LINE_vDraw(pNVI->pBitmap, COMPASS_LINE_COLOUR, &a, &b);
  a = POINT{F.x + 1, F.y};
  b = T_NAV_ptAlong(a, nDeg, nLength);
  G_LINE_vDraw(pNVI->pBitmap, COMPASS_LINE_COLOUR, &a, &b);
}

void vAutopilotLines(NAV_VIEW_INFO* pNVI, POINT B, S32 nBowSpace) {
  const U32 u32Setting = H_KEY_tGet(KEY_SIHL, 0);
  const U32 u32Heading = H_KEY_tGet(KEY_KVAH, 0);
  const bool bNewHeading = s_bDisplayAPNewHeadingLine.load();
  if (u32Heading == 0 || (u32Setting == 0 && !bNewHeading)) return;
  const U32 u32Bearing = static_cast<U32>(std::max(0.0f, fOr(KEY_IBRG, 0.0f)));
  if (bNewHeading) {
    T_NAV_vRenderHeadingLine(pNVI, u32Bearing, B, nBowSpace, PIVORA_COLOUR_BEARING);
    T_NAV_vRenderHeadingLine(pNVI, H_KEY_tGet(KEY_KVAO, 0), B, nBowSpace, PIVORA_COLOUR_HEADING);
  } else {
    T_NAV_vRenderHeadingLine(pNVI, u32Bearing, B, nBowSpace, PIVORA_COLOUR_HEADING);
  }
}

}  // namespace

POINT T_NAV_ptAlong(POINT pt, S32 nDegrees, S64 nLength) {
  const S64 s = U_NAV_nIntSin(nDegrees), c = U_NAV_nIntCos(nDegrees);
  return POINT{s32Saturate(pt.x + ((nLength * s + 0x8000) >> 16)), s32Saturate(pt.y + ((nLength * c + 0x8000) >> 16))};
}

S32 T_NAV_nProjectionBase(const NAV_VIEW_INFO* pNVI) {
  const S32 nWidth = pNVI->nWindowWidth - (pNVI->pBitmap->s32ClipLeft == 0 ? 160 : 0);
  return std::min(nWidth, pNVI->nWindowHeight * 9 / 10);
}

void T_NAV_vSetDisplayAPNewHeadingLine(BOOLEAN bDisplay) { s_bDisplayAPNewHeadingLine = bDisplay; }
BOOLEAN T_NAV_bDisplayAPNewHeadingLine() { return s_bDisplayAPNewHeadingLine; }

void T_NAV_vRenderBoat(NAV_VIEW_INFO* pNVI) {
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  const S32 L = s32PointLimit(pNVI, FALSE);
  const POINT off = ptOffset(pNVI, pNVI->ptBoatMM);
  if (L <= 0) return;
  if (!bStrictlyInside(off, L)) {
    if (pNVI->bCursorActive && !bSameSideOut(POINT{0, 0}, off, L)) {
      // Towards the boat as far as the square reaches.
      POINT centre{0, 0}, boat = off;
      U_NAV_vClipLineToBox(&centre, &boat, -L, L);
      vPen(pNVI, COLOUR_CURSOR_LINE, STD_PEN, 1);
      vMoveTo(pNVI, pNVI->CenterOffset);
      vLineTo(pNVI, ptPixel(pNVI, boat, FALSE));
    }
    return;
  }
  const POINT B = ptPixel(pNVI, off, FALSE);
  if (pNVI->bCursorActive) {
    vPen(pNVI, COLOUR_CURSOR_LINE, STD_PEN, 1);
    vMoveTo(pNVI, B);
    vLineTo(pNVI, pNVI->CenterOffset);
  }
  const float fSpeed = fOr(KEY_ISOG, 0.0f);
  const bool bCompass = H_KEY_tGet(KEY_GPSC, 0) == GPS_TYPE_COMPASS;
  float fCompass = 0.0f;
  const bool bCompassHeading = bFloat(KEY_IHDC, &fCompass);
  const bool bHeadingLine = bTrue(KEY_SNHL);
  const S32 hs = static_cast<S32>(G_ICON_u32GetHeight(&boat_icon_stationary)) / 2;

  if (fSpeed < STATIONARY_SPEED && !bCompass) {
    const S32 w = static_cast<S32>(G_ICON_u32GetWidth(&boat_icon_stationary));
    const POINT anchor{B.x - w / 2 - 1, B.y - hs};
    G_ICON_vPut(pNVI->pBitmap, &boat_icon_stationary, &anchor);
  } else {
    const float fSymbol = bCompass && bCompassHeading ? fCompass : pNVI->fBoatHeading;
    vPutBoatSymbol(pNVI, B, fRelative(fSymbol, pNVI->nChartRotation));
    const S32 nDeg = static_cast<S32>(std::lround(fRelative(pNVI->fBoatHeading, pNVI->nChartRotation)));
    const POINT F = T_NAV_ptAlong(B, nDeg, hs);
    if (fSpeed >= STATIONARY_SPEED) {
      const S32 A = T_NAV_nProjectionBase(pNVI);
      switch (H_KEY_tGet(KEY_SCCP, 1)) {
        case 1: vStandardArrow(pNVI, B, F, nDeg, A); break;
        case 2:
          vPen(pNVI, COLOUR_PROJECTION, BRUSH, 2);
          vMoveTo(pNVI, F);
          vLineTo(pNVI, T_NAV_ptAlong(B, nDeg, static_cast<S64>(A) * 5 / 2));
          vRestorePen(pNVI);
          break;
        case 3: T_NAV_vRenderCogSogProjection(pNVI, B, F, fSpeed); break;
        default: break;
      }
    }
    if (bHeadingLine && bCompass && bCompassHeading) {
      vCompassLine(pNVI, B, F, fRelative(fCompass, pNVI->nChartRotation));
    }
  }
  vAutopilotLines(pNVI, B, hs * 2);
}

void T_NAV_vRenderHeadingLine(NAV_VIEW_INFO* pNVI, U32 nAPHeading, POINT ptBoat, S32 nBowSpaceLength,
                              U32 u32KVColorIndex) {
  const S32 a = static_cast<S32>(
      pNVI->nChartRotation == 0 ? nAPHeading % 360u : (S64{nAPHeading % 360u} - pNVI->nChartRotation % 360 + 720) % 360);
  const S64 A = T_NAV_nProjectionBase(pNVI);
  vPen(pNVI, GR_DIRECT_COLOUR(COLOR_vGetPivoraColorDef(u32KVColorIndex)), BRUSH, 2);
  vMoveTo(pNVI, T_NAV_ptAlong(ptBoat, a, nBowSpaceLength));
  vLineTo(pNVI, T_NAV_ptAlong(ptBoat, a, A * 5 / 2));
  vRestorePen(pNVI);
}

void T_NAV_vRenderNupArrow(NAV_VIEW_INFO* pNVI) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const S32 bw = static_cast<S32>(G_ICON_u32GetWidth(&NupBox)), bh = static_cast<S32>(G_ICON_u32GetHeight(&NupBox));
  const S32 aw = static_cast<S32>(G_ICON_u32GetWidth(&NupArrow)), ah = static_cast<S32>(G_ICON_u32GetHeight(&NupArrow));
  POINT box{790 - bw, pNVI->pBitmap->s32ClipBottom + (eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY ? 51 : 25)};
  if (eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY || eView == RADAR_PLUS_CHART_VIEW_PRIORITY) {
    box.x = pNVI->nWindowWidth - bw - 10;
  }
  G_ICON_vPut(pNVI->pBitmap, &NupBox, &box);
  const POINT anchor{box.x + bw - aw / 2 - 4, box.y + bh + std::abs(bh - ah) / 2 - ah / 2 + 1};
  const POINT centre{aw / 2, ah / 2};
  const double dRadians = T_CHART_s32GetChartOrientationAngle(pNVI->bCursorActive) * M_PI / 180.0;
  G_ICON_vPutRotatedAngle(pNVI->pBitmap, &NupArrow, &anchor, &centre, dRadians);
}

void T_NAV_OVERLAY_BOAT_vTestReset() { s_bDisplayAPNewHeadingLine = FALSE; }
