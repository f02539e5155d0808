// The engine instance and the render of one chart view.
#include "lakechart/cl_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lakechart/cl_fixedpoint.h"
#include "lakechart/cl_instance.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_palette.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_labels.h"
#include "lakechart/fnw_pivora.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_testreset.h"
#include "runtime/l_testreset.h"

U32 g_u32ClRenderProgress = 0;

namespace {

constexpr char CARD_SUBFOLDER[] = "Fenwater/";
constexpr U32 BACKGROUND = CL_u32Rgb(64, 64, 64);
constexpr double DEGREES_PER_RADIAN = 57.29564553093965;
constexpr double GRID_NORTH_SPAN = 0.17;
constexpr double SCALE_LATITUDE_STEP = 0.008333333767950535;
constexpr double SCALE_LONGITUDE_STEP = 0.008333333333333333;
constexpr double RADIANS_PER_DEGREE = 0.017453333333333335;
constexpr double INVERSE_DIAGONAL = 0.00038180711727135394;  // 1 / (sqrt(2) x 1852 m)
// The fixed-point square root takes the sum of squares shifted by 8 in 32 bits.
constexpr S64 MAX_SQUARES = (S64{1} << 24) - 1;

bool bToUtm(S32 s32Zone, S32 s32Hemisphere, double dLat, double dLon, double* pdE, double* pdN) {
  S32 s32ZoneOut = 0;
  char acZone[CL_ZONE_TEXT_SIZE];
  return Convert_Geodetic_To_UTM(dLat, dLon, s32Zone, &s32ZoneOut, acZone, pdE, pdN, s32Hemisphere) == 0 &&
         std::isfinite(*pdE) && std::isfinite(*pdN);
}

// The card folder of a root; FALSE when it does not fit.
bool bFolder(char (&acFolder)[CL_FOLDER_SIZE], const char* pcRoot) {
  const int n = snprintf(acFolder, sizeof acFolder, "%s%s", pcRoot != nullptr ? pcRoot : "", CARD_SUBFOLDER);
  return n > 0 && n < CL_FOLDER_SIZE;
}

// Steps shared by creation and a new path: folder, engine start, lake list.
bool bOpen(ClInstance* p, const char* pcRoot) {
  if (!bFolder(p->acFolder, pcRoot)) return false;
  p->s32Zone = FnwToCorvaneInit(p->acFolder, nullptr);
  if (p->s32Zone == 0) return false;
  (void)ClLakeListLoad(p);
  return true;
}

void vFreeParts(ClInstance* p) {
  // Contour-following requests live in the heap the instance goes with.
  FnwPivoraClearAll();
  FnwToCorvaneClose();
  BmDestroy(&p->work);
  ClLakeListFree(p);
  TextImagesDestroy(&p->text);
  p->bImageValid = FALSE;
}

}  // namespace

ClInstanceHandle ClCreateInstance(const char* pcCardRoot, const ClCID* /*pCid*/) {
  // Without a heap there is nothing to allocate from (asking would be fatal).
  if (ClFreeMemorySize() < static_cast<S32>(sizeof(ClInstance))) return nullptr;
  auto* p = static_cast<ClInstance*>(cl_malloc(static_cast<S32>(sizeof(ClInstance))));
  if (p == nullptr) return nullptr;
  memset(p, 0, sizeof *p);
  BmInit(&p->work);
  if (!bOpen(p, pcCardRoot)) {
    ClDestroyInstance(p);
    return nullptr;
  }
  return p;
}

ClInstanceHandle ClCreatePath(ClInstanceHandle hInstance, const char* pcCardRoot, const ClCID* /*pCid*/,
                              S32 /*s32Ignored*/) {
  if (hInstance == nullptr) return nullptr;
  hInstance->bImageValid = FALSE;
  if (bOpen(hInstance, pcCardRoot)) return hInstance;
  ClDestroyInstance(hInstance);
  return nullptr;
}

void ClDestroyInstance(ClInstanceHandle hInstance) {
  if (hInstance == nullptr) return;
  vFreeParts(hInstance);
  cl_free(hInstance);
}

S32 ClGetChartPalette(ClInstanceHandle hInstance, ClPalette** ppPalette) {
  if (ppPalette != nullptr) *ppPalette = hInstance != nullptr ? &hInstance->work.palette : nullptr;
  return clError_Success;
}

CL_BOOL ClGridRotation(S32 s32Zone, S32 s32Hemisphere, double dLat, double dLon, S32 s32Heading, S32* ps32Rotation) {
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  if (!bToUtm(s32Zone, s32Hemisphere, dLat, dLon - GRID_NORTH_SPAN, &e1, &n1) ||
      !bToUtm(s32Zone, s32Hemisphere, dLat, dLon + GRID_NORTH_SPAN, &e2, &n2) || e2 == e1) {
    return FALSE;
  }
  const double dGamma = std::atan((n2 - n1) / (e2 - e1)) * DEGREES_PER_RADIAN;
  const S64 r = S64{s32Heading} - std::lround(dGamma);
  *ps32Rotation = static_cast<S32>((r % 360 + 360) % 360);
  return TRUE;
}

CL_BOOL ClUtmScale(S32 s32Zone, S32 s32Hemisphere, double dLat, double dLon, double* pdScale) {
  const double c = std::cos(dLat * RADIANS_PER_DEGREE);
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  if (!(c > 0.0) || !(*pdScale > 0.0) || !std::isfinite(*pdScale) ||
      !bToUtm(s32Zone, s32Hemisphere, dLat + SCALE_LATITUDE_STEP, dLon + SCALE_LONGITUDE_STEP / c, &e1, &n1) ||
      !bToUtm(s32Zone, s32Hemisphere, dLat - SCALE_LATITUDE_STEP, dLon - SCALE_LONGITUDE_STEP / c, &e2, &n2)) {
    return FALSE;
  }
  const double d = std::hypot(e2 - e1, n2 - n1);
  *pdScale = d * *pdScale * INVERSE_DIAGONAL;
  return std::isfinite(*pdScale) && *pdScale > 0.0 ? TRUE : FALSE;
}

S32 ClRenderChart(ClInstanceHandle h, ClRenderChartParams* pParams, const ClBitmap* pDest, ClAbortCallback pfnAbort,
                  void* pvAbortData) {
  if (h == nullptr || pParams == nullptr) return clError_InvalidLatLon;
  g_u32ClRenderProgress = CL_PROGRESS_CALLED;
  const S32 s32Hemisphere = FnwCorvane_lGetUtmZoneHemisphere();
  // Grid north and the scale, then the centre: a position that cannot be
  // converted leaves everything as it was.
  S32 r = 0;
  S32 s32E = 0, s32N = 0;
  if (!ClGridRotation(h->s32Zone, s32Hemisphere, pParams->dblLatitude, pParams->dblLongitude,
                      pParams->bIsNorthUp ? 0 : pParams->iHeadingRotation, &r) ||
      !ClUtmScale(h->s32Zone, s32Hemisphere, pParams->dblLatitude, pParams->dblLongitude, &pParams->dblScale) ||
      !GeoToBitmapCoord(pParams->dblLatitude, pParams->dblLongitude, h->s32Zone, &s32E, &s32N)) {
    h->bImageValid = FALSE;
    g_u32ClRenderProgress = 0;
    return clError_InvalidLatLon;
  }
  const double s = pParams->dblScale;

  // The square work image, the destination's diagonal as side.
  const S64 s64Squares = pDest != nullptr ? S64{pDest->iWidth} * pDest->iWidth + S64{pDest->iHeight} * pDest->iHeight : 0;
  if (pDest == nullptr || pDest->pData == nullptr || pDest->iWidth <= 0 || pDest->iHeight <= 0 ||
      s64Squares > MAX_SQUARES) {
    h->bImageValid = FALSE;
    g_u32ClRenderProgress = 0;
    return clError_ChartMemAlloc;
  }
  const S32 side = static_cast<S32>(FxSqrt(static_cast<U32>(s64Squares << 8)) >> 8);
  BM_IMAGE& work = h->work;
  if (!BmIsValid(&work) || work.s32Width < side || work.s32Height < side) {
    BmDestroy(&work);
    h->bImageValid = FALSE;
    const S64 s64Free = S64{ClFreeMemorySize()} - CL_WORK_IMAGE_RESERVE;
    if (s64Free <= 0 || s64Free < S64{side} * side || !BmCreate(&work, side, side, nullptr)) {
      BmDestroy(&work);
      g_u32ClRenderProgress = 0;
      return clError_ChartMemAlloc;
    }
  }

  // The chart picture, drawn anew.
  g_u32ClRenderProgress |= CL_PROGRESS_RENDERING;
  ClPalette sBefore;
  if (h->bImageValid) {
    PaletteCopy(&sBefore, &work.palette);
  } else {
    PaletteClear(&sBefore);
    S32 s32Index = 0;
    (void)PaletteColorAdd(&sBefore, BACKGROUND, &s32Index);
  }
  PaletteClear(&work.palette);
  S32 s32Background = 0;
  (void)PaletteColorAdd(&work.palette, BACKGROUND, &s32Background);
  BmClear(&work, static_cast<U8>(s32Background));
  FNW_RENDER sRender{};
  sRender.s32Width = work.s32Width;
  sRender.s32Height = work.s32Height;
  sRender.s32CentreEasting = s32E;
  sRender.s32CentreNorthing = s32N;
  sRender.dScale = s;
  sRender.s32DepthOffset = pParams->iLakeLevelOffset;
  sRender.s32HighlightLakes = pParams->iHighLightFenwaterLakes;
  sRender.s32Seamless = pParams->iSeamless;
  sRender.s32Rotation = r;
  sRender.s32DepthColors = pParams->iWantDepthColors;
  sRender.s32ContourLines = pParams->iWantContourLines;
  sRender.s32HighlightDepth = pParams->iHighlightDepth;
  sRender.s32HighlightRange = pParams->iHighlightDepthRange;
  sRender.bHazard = pParams->bShowSafetyDepths ? TRUE : FALSE;
  sRender.s32HazardDepth = pParams->iSafetyDepth;
  sRender.bSnap = FALSE;
  sRender.pfnAbort = pfnAbort;
  sRender.hInstance = h;
  sRender.pvAbortData = pvAbortData;
  CL_BOOL bDataError = FALSE;
  const CL_BOOL bDrawn = FenwaterToCorvaneImage(&work, &sRender, &bDataError);
  g_u32ClRenderProgress &= ~CL_PROGRESS_RENDERING;
  if (bDataError || !bDrawn) {
    PaletteCopy(&work.palette, &sBefore);
    h->bImageValid = FALSE;
    g_u32ClRenderProgress = 0;
    return bDataError ? clError_ChartDbAccess : clError_ChartRenderAbort;
  }
  h->bImageValid = TRUE;
  const S64 s64Scale256 = static_cast<S64>(s * 256.0);
  const S64 s64Half = (S64{side / 2} * s64Scale256 + 128) >> 8;
  h->s32OriginEasting = static_cast<S32>(s32E - s64Half);
  h->s32OriginNorthing = static_cast<S32>(s32N - s64Half);
  h->lastRequest = *pParams;
  h->lastRequest.iHeadingRotation = r;
  h->dScale = s;

  // The rotated copy about the work image's centre.
  g_u32ClRenderProgress |= CL_PROGRESS_ROTATING;
  BmRotateCopy(&work, work.s32Width / 2, work.s32Height / 2, r, pDest->pData, pDest->iWidth, pDest->iHeight);
  g_u32ClRenderProgress &= ~CL_PROGRESS_ROTATING;

  // Labels on top, their colours added to a copy of the palette.
  g_u32ClRenderProgress |= CL_PROGRESS_LABELS | CL_PROGRESS_TEXT_INIT;
  CL_LABEL_CONTEXT ctx{};
  ctx.hInstance = h;
  ctx.pText = &h->text;
  PaletteCopy(&ctx.dest.palette, &work.palette);
  ctx.dest.s32Width = pDest->iWidth;
  ctx.dest.s32Height = pDest->iHeight;
  ctx.dest.pu8Pixels = pDest->pData;
  ctx.s32Rotation = r;
  ctx.s32CentreEasting = s32E;
  ctx.s32CentreNorthing = s32N;
  ctx.dScale = s;
  BmInit(&ctx.glyph);
  const S32 s32TextError = TextImagesInit(&h->text, h->acFolder, CL_FONT_SIZE_RENDER);
  g_u32ClRenderProgress &= ~CL_PROGRESS_TEXT_INIT;
  const CL_BOOL bPlaced = FnwPostRotationProcessing(&ctx, work.s32Width, work.s32Height, s32E, s32N, s,
                                                    pParams->iWantContourLines, pfnAbort, pvAbortData);
  S32 s32Result = !bPlaced                   ? clError_ChartRenderAbort
                  : s32TextError != 0        ? s32TextError
                  : ctx.s32FontError != 0    ? ctx.s32FontError
                                             : ctx.s32BitmapError;
  LabelContextFree(&ctx);
  TextImagesDestroy(&h->text);
  PaletteCopy(&work.palette, &ctx.dest.palette);
  if (s32Result != clError_Success) h->bImageValid = FALSE;
  g_u32ClRenderProgress = 0;
  return s32Result;
}

CL_BOOL ClCalcPixelCoord(ClInstanceHandle h, const ClRenderChartParams* pParams, S32 w, S32 hgt, double dLat,
                         double dLon, S32* ps32X, S32* ps32Y) {
  *ps32X = *ps32Y = 0;
  if (h == nullptr || pParams == nullptr || !h->bImageValid) return FALSE;
  double ce = 0, cn = 0, pe = 0, pn = 0;
  const S32 s32Hemisphere = FnwCorvane_lGetUtmZoneHemisphere();
  if (!bToUtm(h->s32Zone, s32Hemisphere, pParams->dblLatitude, pParams->dblLongitude, &ce, &cn) ||
      !bToUtm(h->s32Zone, s32Hemisphere, dLat, dLon, &pe, &pn)) {
    return FALSE;
  }
  const S64 s64Scale = std::max<S64>(1, static_cast<S64>(h->dScale * 256.0));
  const auto s64Of = [](double d) { return static_cast<S64>(std::clamp(d, -1e12, 1e12)); };
  S64 x = w / 2 - (s64Of(ce) - s64Of(pe)) * 256 / s64Scale;
  S64 y = hgt / 2 - (s64Of(cn) - s64Of(pn)) * 256 / s64Scale;
  if (pParams->iHeadingRotation != 0) {
    const S64 c = FxCos(FxDegrees(pParams->iHeadingRotation));
    const S64 sn = FxSin(FxDegrees(pParams->iHeadingRotation));
    const S64 dx = x - w / 2, dy = y - hgt / 2;
    x = w / 2 + ((dx * c - dy * sn + 128) >> 8);
    y = hgt / 2 + ((dx * sn + dy * c + 128) >> 8);
  }
  *ps32X = static_cast<S32>(std::clamp<S64>(x, -65536, 65536));
  *ps32Y = static_cast<S32>(std::clamp<S64>(y, -65536, 65536));
  return TRUE;
}

CL_BOOL ClChartCardName(const char* pcCardRoot, char* pcText, S32 s32Length) {
  char acFolder[CL_FOLDER_SIZE];
  if (!bFolder(acFolder, pcCardRoot)) {
    if (pcText != nullptr && s32Length > 0) pcText[0] = '\0';
    return FALSE;
  }
  return FnwGetCardName(acFolder, pcText, s32Length);
}

CL_BOOL IsPlotsmithMetric() { return isMetricEncoded; }

void CL_CHART_vTestReset() { g_u32ClRenderProgress = 0; }
TEST_RESET(TEST_RESET_LAKECHART - 7, CL_CHART_vTestReset);
