// What the chart panes and images carry over the chart: the dashed map
// borders, the latitude/longitude grid, the scale bar and the texts in the
// pane's upper right corner. The grid and the scale bar have tables for the
// scale levels 8 to 25 only; other levels get neither.
#include <cmath>
#include <cstdlib>

#include "chart/t_chart_setup.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "chartlib/gf_line.h"
#include "chartlib/gr_context.h"
#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "nav/t_nav_view.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_key.h"
#include "runtime/language.h"
#include "sonar_view/t_n_history_cursor.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_info.h"

namespace {

constexpr SINT BORDER_COLOUR = 24;
constexpr SINT GRID_DEGREE_COLOUR = 16;
constexpr SINT GRID_MINUTE_COLOUR = 17;
constexpr SINT GRID_OTHER_COLOUR = 18;
constexpr U32 BACKGROUND_ENTRY = 100;
constexpr U32 TEXT_ENTRY = 103;
constexpr U32 BAR_DARK_ENTRY = 104;
constexpr U32 BAR_LIGHT_ENTRY = 105;
constexpr U32 BAR_SHADE_ENTRY = 128;
constexpr U32 BAR_ALPHA_VECTOR = 0x8C8C56;
constexpr S32 READOUT_COLUMN = 160;
constexpr S32 CURSOR_STRIP = 49;
// A grid walk never draws more pairs than this in one direction.
constexpr S32 GRID_MAX_PAIRS = 4096;

constexpr double SECOND = 1.0 / 3600.0;
constexpr double MINUTE = 1.0 / 60.0;
// Line spacing in degrees by scale level 8 to 25.
constexpr double SPACING[18] = {0.5 * SECOND, SECOND,      SECOND,      2 * SECOND,  5 * SECOND,  10 * SECOND,
                                15 * SECOND,  30 * SECOND, MINUTE,      2 * MINUTE,  5 * MINUTE,  10 * MINUTE,
                                15 * MINUTE,  30 * MINUTE, 1.0,         2.0,         5.0,         10.0};
constexpr double SPACING_CARTOGRAPHY[18] = {SECOND,      2 * SECOND,  3 * SECOND,  6 * SECOND,  15 * SECOND,
                                            30 * SECOND, MINUTE,      2 * MINUTE,  3 * MINUTE,  6 * MINUTE,
                                            15 * MINUTE, 30 * MINUTE, 1.0,         2.0,         3.0,
                                            6.0,         15.0,        30.0};

S32 s32WrapX(S64 dx) {
  while (dx > NV_MAX_X) dx -= NV_WORLD_X;
  while (dx < -NV_MAX_X) dx += NV_WORLD_X;
  return static_cast<S32>(dx);
}

// Half the side of the square around the centre that a pane of the view
// info's size spans at its scale, in metres; 0 without a scale.
S32 s32Limit(const NAV_VIEW_INFO* pNVI) {
  if (pNVI->nPixelsPerMMM <= 0 || pNVI->pBitmap == nullptr) return 0;
  const S64 nSide = std::max(pNVI->pBitmap->pixels_wide, pNVI->pBitmap->pixels_high);
  const S64 L = (nSide << 20) / pNVI->nPixelsPerMMM;
  return L > NV_MAX_Y ? NV_MAX_Y : static_cast<S32>(L);
}

POINT ptPixel(NAV_VIEW_INFO* pNVI, POINT ptOffset) {
  U_NAV_vConvertMMToPixel(&ptOffset, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
  return ptOffset;
}

void vLine(NAV_VIEW_INFO* pNVI, POINT a, POINT b) {
  const POINT pa = ptPixel(pNVI, a), pb = ptPixel(pNVI, b);
  (void)gr_SetAbsPenPos(&pNVI->GrContext, pa.x, pa.y);
  (void)gr_DrawAbsLine(&pNVI->GrContext, pb.x, pb.y);
}

// Whether a segment of offsets reaches into the square +-L.
bool bReaches(POINT a, POINT b, S32 L) {
  return !(std::max(a.x, b.x) < -L || std::min(a.x, b.x) > L || std::max(a.y, b.y) < -L ||
           std::min(a.y, b.y) > L);
}

void vBox(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, S32 w, S32 h, U8 u8Alpha) {
  if (w <= 0 || h <= 0) return;
  const POINT at{x, y};
  G_BOX_vDrawFilledAlpha(pBitmap, COLOR_colEntry(u32Entry), &at, static_cast<U32>(w), static_cast<U32>(h), u8Alpha);
}

void vBarLine(BITMAP* pBitmap, U32 u32Entry, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(pBitmap, COLOR_colEntry(u32Entry), &a, &b);
}

}  // namespace

void T_CHART_vRenderMapBorders(MAPDIRECTORY2** ppMapDirectory, NAV_VIEW_INFO* pNVI) {
  if (ppMapDirectory == nullptr || U_CHART_GENERIC_bIsChartCardOpen()) return;
  U32 u32Borders = 0;
  if (!H_DATABASE_bFetchU32(KEY_SCMB, &u32Borders) || u32Borders == 0) return;
  const S32 L = s32Limit(pNVI);
  GR_CONTEXT* gc = &pNVI->GrContext;
  (void)gr_SetColor(gc, BORDER_COLOUR);
  (void)gr_SetPatternType(gc, NAV_DASH_PATTERN_TABLE);
  (void)gr_SetPatternIndex(gc, 0);
  (void)gr_ResetPattern(gc);
  (void)gr_SetPatternStatus(gc, TRUE);
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  for (S32 e = 0; L > 0 && e < t.nNumCharts && e < T_CHART_READB_LIST_SIZE; ++e) {
    const MAPDIRECTORY2* pDir = ppMapDirectory[e];
    if (pDir == nullptr || !T_CHART_bChartSelected(t, e, CHART_FILETYPE_NV2)) continue;
    for (S32 j = 0; j < pDir->iNumOfMaps; ++j) {
      const MAPHEADER2& h = pDir->sMapHeader[j];
      const S32 nDevice = h.iChartDeviceId;
      const bool bRemovable =
          nDevice >= 0 && nDevice < T_CHART_READB_LIST_SIZE && t.abChartDeviceIsRemovable[nDevice] != FALSE;
      if (!(u32Borders == 2 || (u32Borders == 1 && bRemovable))) continue;
      (void)gr_ResetPattern(gc);
      const S32 l = s32WrapX(S64{h.slLeftInMercatorMeters} - pNVI->ptOffsetCenterMM.x);
      const S32 r = s32WrapX(S64{h.slRightInMercatorMeters} - pNVI->ptOffsetCenterMM.x);
      const S32 b = static_cast<S32>(S64{h.slBottomInMercatorMeters} - pNVI->ptOffsetCenterMM.y);
      const S32 tp = static_cast<S32>(S64{h.slTopInMercatorMeters} - pNVI->ptOffsetCenterMM.y);
      const POINT corner[4] = {{l, b}, {r, b}, {r, tp}, {l, tp}};
      for (S32 i = 0; i < 4; ++i) {
        POINT p0 = corner[i], p1 = corner[(i + 1) % 4];
        if (!bReaches(p0, p1, L)) continue;
        U_NAV_vClipLineToBox(&p0, &p1, -L, L);
        vLine(pNVI, p0, p1);
      }
    }
  }
  (void)gr_SetPatternStatus(gc, FALSE);
}

double T_CHART_dLatLonLineSpacing(S32 nChartScale, BOOLEAN bHasCartography) {
  if (nChartScale < T_CHART_SCALE_FIRST || nChartScale > T_CHART_SCALE_LAST) return 0.0;
  return (bHasCartography ? SPACING_CARTOGRAPHY : SPACING)[nChartScale - T_CHART_SCALE_FIRST];
}

SINT T_CHART_nLatLonLineColour(double dValue) {
  const double a = std::fabs(dValue);
  const double dDegree = a - std::floor(a);
  const double dTolerance = 1.0 / 7200.0;
  if (dDegree <= dTolerance || 1.0 - dDegree <= dTolerance) return GRID_DEGREE_COLOUR;
  const double dMinute = std::fmod(a, MINUTE);
  if (dMinute <= dTolerance || MINUTE - dMinute <= dTolerance) return GRID_MINUTE_COLOUR;
  return GRID_OTHER_COLOUR;
}

BOOLEAN T_CHART_bRenderLatLonPair(NAV_VIEW_INFO* pNVI, POSITION posStep, S32 nLimitsMM, DATUM_PLANE eDatum) {
  POSITION wgs{};
  Datum_2_WGS84(eDatum, posStep.lat, posStep.lon, &wgs.lat, &wgs.lon);
  POINT m{};
  if (nv_DegrToMeter(&wgs, &m) != NV_OK) return FALSE;
  const S32 L = nLimitsMM;
  BOOLEAN bDrawn = FALSE;
  const S64 dy = S64{m.y} - pNVI->ptCenterMM.y;
  if (std::llabs(dy) <= L) {
    (void)gr_SetColor(&pNVI->GrContext, T_CHART_nLatLonLineColour(posStep.lat));
    vLine(pNVI, POINT{L, static_cast<S32>(dy)}, POINT{-L, static_cast<S32>(dy)});
    bDrawn = TRUE;
  }
  const S32 dx = s32WrapX(S64{m.x} - pNVI->ptCenterMM.x);
  if (dx >= -L && dx <= L) {
    (void)gr_SetColor(&pNVI->GrContext, T_CHART_nLatLonLineColour(posStep.lon));
    vLine(pNVI, POINT{dx, L}, POINT{dx, -L});
    bDrawn = TRUE;
  }
  return bDrawn;
}

BOOLEAN T_CHART_bCenterInDisplayDatum(const NAV_VIEW_INFO* pNVI, POSITION* pPos, DATUM_PLANE* peDatum) {
  if (nv_MeterToDegr(&pNVI->ptCenterMM, pPos) != NV_OK) return FALSE;
  *peDatum = DATUM_WGS_84;
  U32 u32Datum = 0;
  if (H_KEY_bFetch(KEY_SDTM, &u32Datum)) {
    *peDatum = static_cast<DATUM_PLANE>(u32Datum);
    WGS84_2_Datum(pPos->lat, pPos->lon, &pPos->lat, &pPos->lon, *peDatum);
  }
  return TRUE;
}

void T_CHART_vRenderLatLonLines(NAV_VIEW_INFO* pNVI, BOOLEAN bHasCartography) {
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  const double dSpacing = T_CHART_dLatLonLineSpacing(pNVI->nChartScale, bHasCartography);
  const S32 L = s32Limit(pNVI);
  if (dSpacing <= 0.0 || L <= 0) return;
  POSITION c{};
  DATUM_PLANE eDatum = DATUM_WGS_84;
  if (!T_CHART_bCenterInDisplayDatum(pNVI, &c, &eDatum)) return;
  const double lat0 = c.lat - std::fmod(c.lat, dSpacing);
  double lon0 = c.lon - std::fmod(c.lon, dSpacing);
  if (lon0 < -180.0) lon0 += 360.0;
  double lat = lat0, lon = lon0;
  for (S32 n = 0; n < GRID_MAX_PAIRS && T_CHART_bRenderLatLonPair(pNVI, POSITION{lat, lon}, L, eDatum); ++n) {
    lat += dSpacing;
    lon += dSpacing;
    if (lon > 180.0) lon -= 360.0;
  }
  lat = lat0 - dSpacing;
  lon = lon0 - dSpacing;
  if (lon < -180.0) lon += 360.0;
  for (S32 n = 0; n < GRID_MAX_PAIRS && T_CHART_bRenderLatLonPair(pNVI, POSITION{lat, lon}, L, eDatum); ++n) {
    lat -= dSpacing;
    lon -= dSpacing;
    if (lon < -180.0) lon += 360.0;
  }
}

S32 T_CHART_nScaleBarPixels(const NAV_VIEW_INFO* pNVI) {
  const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
  if (pRow == nullptr || pNVI->nPixelsPerMMM <= 0) return 0;
  const S64 nSum = (((S64{pNVI->nPixelsPerMMM} * pRow->nMeters + 512) >> 10) *
                    U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y)) +
                   (S64{1} << 19);
  return static_cast<S32>(nSum >> 20);
}

void T_CHART_vRenderChartScale(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition, const FONT_DEF* pFont) {
  if (U_CHART_GENERIC_bIsPOSMode() || pFont == nullptr) return;
  const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
  const S32 n = T_CHART_nScaleBarPixels(pNVI);
  if (pRow == nullptr || n <= 2) return;
  BITMAP* pBitmap = pNVI->pBitmap;
  const S32 y0 = nYPosition - n / 2;
  S32 x = nXPosition;
  if (x < READOUT_COLUMN) x += T_INFO_nBoxWidth_TrackChartView(y0 - 1, n + y0 + 1);
  const U8 u8Alpha = T_INFO_u8ConvertAlphaVector(BAR_ALPHA_VECTOR);
  vBox(pBitmap, BAR_SHADE_ENTRY, x - 1, y0 - 1, 4, n + 2, u8Alpha);
  vBox(pBitmap, BAR_SHADE_ENTRY, x + 3, y0 - 1, 4, 4, u8Alpha);
  vBox(pBitmap, BAR_SHADE_ENTRY, x + 3, y0 + n - 3, 4, 4, u8Alpha);
  vBarLine(pBitmap, BAR_DARK_ENTRY, x, y0 + 1, x, y0 + n - 2);
  vBarLine(pBitmap, BAR_LIGHT_ENTRY, x + 1, y0 + 1, x + 1, y0 + n - 2);
  vBarLine(pBitmap, BAR_DARK_ENTRY, x + 1, y0, x + 5, y0);
  vBarLine(pBitmap, BAR_LIGHT_ENTRY, x + 1, y0 + 1, x + 5, y0 + 1);
  vBarLine(pBitmap, BAR_LIGHT_ENTRY, x + 1, y0 + n - 2, x + 5, y0 + n - 2);
  vBarLine(pBitmap, BAR_DARK_ENTRY, x + 1, y0 + n - 1, x + 5, y0 + n - 1);

  char acLabel[48];
  const char* pcUnits = pRow->sUnits != nullptr ? LANGUAGE_pcText(*pRow->sUnits) : "";
  std::snprintf(acLabel, sizeof acLabel, "%s%s", pRow->sNumber != nullptr ? pRow->sNumber : "", pcUnits);
  const S32 nCore = static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont));
  const S32 y = nYPosition - nCore / 2;
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, acLabel));
  vBox(pBitmap, BAR_SHADE_ENTRY, x + 2, y - 1, w, nCore + 2, u8Alpha);
  POINT at{x + 3, y};
  G_STRING_vPut(pBitmap, COLOR_colEntry(BAR_DARK_ENTRY), &at, pFont, acLabel);
}

void T_CHART_vDrawUpperRightStrings(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32 nWindowWidth,
                                    const PHRASE* pFirst, const PHRASE* pSecond, const PHRASE* pThird) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  if (pFont == nullptr) return;
  const S32 h = static_cast<S32>(G_FONTS_u32GetHeight(pFont) - G_FONTS_u32GetAscenderHeight(pFont));
  const S32 nDescender = static_cast<S32>(G_FONTS_u32GetDescenderHeight(pFont));
  S32 T = pBitmap->pixels_high;
  BOOLEAN bCursor = FALSE;
  if (H_KEY_bFetch(KEY_ICAC, &bCursor) && bCursor &&
      (T_NAV_bIsMyChartCursorView(psWindowSpec->currentLayer, psWindowSpec->activeWindow) ||
       T_N_HISTORY_bIsMyCursorView(psWindowSpec->currentLayer, psWindowSpec->activeWindow))) {
    T -= CURSOR_STRIP;
  }
  const PHRASE* apTexts[3] = {pFirst, pSecond, pThird};
  S32 nLine = 0;
  for (const PHRASE* p : apTexts) {
    if (p == nullptr) continue;
    ++nLine;
    const char* pcText = LANGUAGE_pcText(*p);
    const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
    const S32 x = pBitmap->s32ClipLeft + nWindowWidth - 1 - w;
    const S32 y = T - nLine * (h + 1);
    const POINT at{x, y};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(BACKGROUND_ENTRY), &at, static_cast<U32>(w + 1), static_cast<U32>(h + 1));
    POINT text{x + 1, y + nDescender};
    G_STRING_vPut(pBitmap, COLOR_colEntry(TEXT_ENTRY), &text, pFont, pcText);
  }
}
