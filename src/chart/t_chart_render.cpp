// Chart rendering: background render of a pane, the detailed render with
// its checkpoints, the fast map in time slices, and the library's one
// occupant.
#include "chart/t_chart_render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "chart/t_chart_layer.h"
#include "chart/t_chart_layercb.h"
#include "chart/t_chart_settings.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_cache.h"
#include "chart/u_chart_generic.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_vector.h"
#include "chartlib/gf_line.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/nv_types.h"
#include "chartlib/pl_layer.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "lakechart/fnw_colors.h"
#include "nav/t_nav_view.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "ui/t_view.h"
#include "ui/u_convert.h"
#include "weather/t_nav_weather_standin.h"

CHART_IMAGE* s_pChartImage = nullptr;
NAV_VIEW_INFO* s_pNVI = nullptr;
GL_POLYFILL s_PolyFill_Chart;

namespace {

constexpr S32 IMAGE_W = T_CHART_IMAGE_WIDTH;
constexpr S32 IMAGE_H = T_CHART_IMAGE_HEIGHT;
constexpr S32 MAX_X = 20038300;
constexpr S32 EARTH_X = 40076600;
constexpr S32 MAX_Y = 15433198;
constexpr U32 BACKGROUND_ENTRY = 100;
constexpr SINT SPOT_SOUNDINGS_LAYER = 140;
constexpr SINT FAST_LAYERS[] = {61, 60, 58};
constexpr U32 VECTORS_PER_CLOCK_CHECK = 64;
constexpr U16 KEY_COLOUR = 0xF81F;
constexpr S32 MAX_BLEND_PASSES = 4;
constexpr S32 OVERZOOM_LAKE = 24;
constexpr S32 OVERZOOM_VENDOR = 6;
constexpr U32 PATH_TEXT = sizeof(CHART_IMAGE::PathID);

// ---- the library's one occupant ----
std::recursive_mutex s_Library;
std::atomic<U32> s_u32Inside{0};
std::atomic<U32> s_u32Peak{0};
thread_local U32 t_u32Depth = 0;

// ---- render state ----
std::atomic<BOOLEAN> s_bAbortDetailedRender{FALSE};
// When the checkpoint last looked at the semaphores (chart task only); 0: at
// the render's first checkpoint.
constexpr U64 CHECKPOINT_POLL_MS = 10;
U64 s_u64LastPoll = 0;

// Static render memory: the area fill's work bitmap over one image and its
// inverse mask.
S32 s_VSMem_Chart[GL_nPolyFillWords(IMAGE_W, IMAGE_H)];
S32 s_InverseMask_Chart[GL_nPolyFillWords(IMAGE_W, IMAGE_H)];
NAV_VIEW_INFO s_RenderNVI;

// The fast map's position, kept between slices (view task only).
enum FAST_STAGE : U8 { FAST_FIRST_LAYER, FAST_NEXT_LAYER, FAST_NEXT_FEATURE, FAST_VECTORS };
LAYERCONTEXT2 s_LayerContext;
FEATURECONTEXT2 s_FeatureContext;
VECTORCONTEXT2 s_VectorContext;
FAST_STAGE s_eFastStage = FAST_FIRST_LAYER;
U64 s_FastRenderStartTime = 0;

void vTestReset() {
  s_u64LastPoll = 0;
  s_bDetailedRenderingInProgress = FALSE;
  s_bAbortDetailedRender = FALSE;
  s_u32Peak = s_u32Inside.load();
  s_eFastStage = FAST_FIRST_LAYER;
  s_pChartImage = nullptr;
  s_pNVI = nullptr;
}
TEST_RESET(TEST_RESET_UI, vTestReset);

bool bRead(FOURCHARID id, U32* pu) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu, &bValid) && bValid;
}
bool bReadS(FOURCHARID id, S32* ps) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchS32(id, ps, &bValid) && bValid;
}
bool bReadF(FOURCHARID id, float* pf) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(id, pf, &bValid) && bValid;
}
U32 u32Or(FOURCHARID id, U32 u32Default) {
  U32 u = 0;
  return bRead(id, &u) ? u : u32Default;
}

// A poll of an event semaphore: TRUE (and consumed) when it was signalled.
bool bTake(SEMA s) { return L_SEMA_WaitTicks(s, 0) == lsSUCCESS; }

// ---- fast map ----
struct FAST_CALL {
  MAPCONTEXT2* pMap;
  NAV_VIEW_INFO* pNVI;
  BOOLEAN bContinue;
  ERRORCODE e;
};

POINT ptToPane(const NAV_VIEW_INFO& nvi, SINT x, SINT y) {
  POINT p{};
  (void)gr_RotatePoint(&nvi.RotContext, x - nvi.ptCenterRel.x, y - nvi.ptCenterRel.y, &p.x, &p.y);
  return POINT{p.x + nvi.CenterOffset.x, p.y + nvi.CenterOffset.y};
}

bool bSliceOver() {
  if (L_CLOCK_qwGetTimeInMillis() - s_FastRenderStartTime > T_CHART_FAST_MAP_SLICE_MS) return true;
  return T_VIEW_bViewChangedWhileRendering() && !T_NAV_bIsMyChartView(U_VIEW_eCurrentView());
}

void vDrawVectors(NAV_VIEW_INFO& nvi, UCHAR ucCode, const MAPDATA2& v) {
  GR_CONTEXT* gc = &nvi.GrContext;
  const S32 lim = std::max(nvi.nWindowWidth, nvi.nWindowHeight) + 16;
  if (ch2_GetLayerTypeFromLayerCode(ucCode) == 0) {
    for (SINT i = 0; i + 1 < v.iCount; i += 2) {
      const POINT p = ptToPane(nvi, v.iBuf[i], v.iBuf[i + 1]);
      if (p.x < -16 || p.y < -16 || p.x > lim || p.y > lim) continue;
      (void)gr_SetAbsPenPos(gc, p.x, p.y);
      (void)gr_DrawAbsLine(gc, p.x, p.y);
    }
    return;
  }
  for (SINT i = 0; i + 3 < v.iCount; i += 2) {
    POINT a = ptToPane(nvi, v.iBuf[i], v.iBuf[i + 1]);
    POINT b = ptToPane(nvi, v.iBuf[i + 2], v.iBuf[i + 3]);
    const bool bOutside =
        (a.x < -16 && b.x < -16) || (a.y < -16 && b.y < -16) || (a.x > lim && b.x > lim) || (a.y > lim && b.y > lim);
    if (bOutside) continue;
    U_NAV_vClipLineToBox(&a, &b, -16, lim);
    (void)gr_SetAbsPenPos(gc, a.x, a.y);
    (void)gr_DrawAbsLine(gc, b.x, b.y);
  }
}

void vFastBody(void* pv) {
  FAST_CALL& f = *static_cast<FAST_CALL*>(pv);
  MAPCONTEXT2* pMap = f.pMap;
  s_FastRenderStartTime = L_CLOCK_qwGetTimeInMillis();
  if (!f.bContinue) {
    for (SINT code : FAST_LAYERS) (void)ch2_SetLayerOn(pMap, code);
    s_eFastStage = FAST_FIRST_LAYER;
  }
  (void)gr_SetColor(&f.pNVI->GrContext, 0);
  U32 u32Vectors = 0;
  for (;;) {
    if (s_eFastStage == FAST_FIRST_LAYER || s_eFastStage == FAST_NEXT_LAYER) {
      s_LayerContext = LAYERCONTEXT2{};
      const ERRORCODE e = ch2_GetLayer(pMap, &s_LayerContext, s_eFastStage == FAST_FIRST_LAYER ? 1 : 0);
      if (e != NV_OK) {
        s_eFastStage = FAST_FIRST_LAYER;
        f.e = NV_bIsError(e) ? e : T_CHART_RENDER_DONE;
        return;
      }
      s_eFastStage = FAST_NEXT_LAYER;
      if (!ch2_IsLayerOn(pMap, s_LayerContext.sLayerInformation.ucLayerCode)) continue;
      s_FeatureContext = FEATURECONTEXT2{};
      s_eFastStage = FAST_NEXT_FEATURE;
    }
    if (s_eFastStage == FAST_NEXT_FEATURE) {
      const ERRORCODE e = ch2_GetFeature(pMap, &s_LayerContext, &s_FeatureContext, CH2_FILTER_VIEW);
      if (e == CH2_WARN_NO_MORE_FEATURES || (e != NV_OK && !NV_bIsError(e))) {
        s_eFastStage = FAST_NEXT_LAYER;
        continue;
      }
      if (NV_bIsError(e)) {
        s_eFastStage = FAST_FIRST_LAYER;
        f.e = e;
        return;
      }
      s_VectorContext = VECTORCONTEXT2{};
      s_eFastStage = FAST_VECTORS;
    }
    MAPDATA2 v{};
    const ERRORCODE e = ch2_GetVector(pMap, &s_LayerContext, &s_FeatureContext, &s_VectorContext, &v);
    if (NV_bIsError(e)) {
      s_eFastStage = FAST_FIRST_LAYER;
      f.e = e;
      return;
    }
    if (s_VectorContext.bIsHiddenLine == FALSE) vDrawVectors(*f.pNVI, s_LayerContext.sLayerInformation.ucLayerCode, v);
    const bool bRecordDone = e == NV_OK ? s_LayerContext.usCurrentState == LAYERSTATE_ENDOF_RECORD2
                                        : (e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS);
    if (bRecordDone) s_eFastStage = FAST_NEXT_FEATURE;
    if (++u32Vectors % VECTORS_PER_CLOCK_CHECK == 0 && bSliceOver()) {
      f.e = T_CHART_RENDER_STOPPED;
      return;
    }
  }
}

// ---- detailed render ----
struct DETAILED_CALL {
  MAPCONTEXT2* pMap;
  RESOURCECONTEXT2* pResources;
  NAV_VIEW_INFO* pNVI;
  BOOLEAN bChartView;
  ERRORCODE e;
};

void vClearImage(const NAV_VIEW_INFO& nvi) {
  const U16 c = COLOR_colEntry(BACKGROUND_ENTRY);
  const U32 u32Pair = (static_cast<U32>(c) << 16) | c;
  BITMAP* pb = nvi.pBitmap;
  std::fill(pb->pBuffer,
            pb->pBuffer + static_cast<size_t>(pb->__u32PixelWidthOfBuffer / 2) * pb->__u32PixelHeightOfBuffer, u32Pair);
}

void vDetailedBody(void* pv) {
  DETAILED_CALL& d = *static_cast<DETAILED_CALL*>(pv);
  NAV_VIEW_INFO& nvi = *d.pNVI;
  const U32 u32Detail = u32Or(KEY_SCDL, 3);
  U32 u32Photo = u32Or(KEY_SPOT, 60);
  BOOLEAN bPhotos = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_IPEN, &bPhotos) || bPhotos == FALSE || U_CHART_GENERIC_bIsChartCardOpen()) {
    u32Photo = 100;
  }
  const bool bLandOnly = T_CHART_u32OverlayStyle() == 1 && u32Photo <= 99;
  if (!bLandOnly) vClearImage(nvi);

  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &nvi.GrContext, &nvi.RotContext, &nvi.ptCenterRel, &nvi.CenterOffset);
  wi.pCheckpointFunction = T_CHART_bCheckpointDetailed;
  const U32 u32Mode = T_CHART_LAYERS_u32SetupForRender(d.bChartView, T_CHART_bChartDeclutterRunning());
  if (u32Mode == 3) {
    plt_SetLayerOnOff(&wi, d.pMap, 3, T_CHART_LAYERS_pu8GetGroupListPointer(), T_CHART_LAYERS_pu8GetLayerListPointer());
  } else {
    plt_SetLayerOnOff(&wi, d.pMap, 2, nullptr, nullptr);
  }
  BOOLEAN bSoundings = TRUE;
  if (H_DATABASE_bFetchBoolean(KEY_SCSS, &bSoundings) && bSoundings != FALSE) {
    (void)ch2_SetLayerOn(d.pMap, SPOT_SOUNDINGS_LAYER);
    wi.pltGroupOn[0] = TRUE;
  } else {
    (void)ch2_SetLayerOff(d.pMap, SPOT_SOUNDINGS_LAYER);
    wi.pltGroupOn[0] = FALSE;
  }
  d.e = gr_PolyFillInit(&s_PolyFill_Chart, IMAGE_W, IMAGE_H, reinterpret_cast<VSCREENPTR>(s_VSMem_Chart));
  if (NV_bIsError(d.e)) return;
  s_PolyFill_Chart.inversefillmask = nullptr;
  if (bLandOnly) {
    s_PolyFill_Chart.inversefillmask = reinterpret_cast<VSCREENPTR>(s_InverseMask_Chart);
    (void)gr_PolyFillClearInverseMask(&s_PolyFill_Chart);
  }

  PLT_CONSTDBASE db{};
  const UNIT_TYPE eDepthUnit = H_DATABASE_CurrentUnits(D_DEPTH);
  db.DepthUnit = eDepthUnit == U_FEET ? PL_FEET : (eDepthUnit == U_FATHOMS ? PL_FATHOMS : PL_METERS);
  db.ucDepthContour = 255;
  float fSafety = 0.0f;
  if (bReadF(KEY_SCSD, &fSafety)) {
    const UNIT_TYPE eShown = db.DepthUnit == PL_FEET ? U_FEET : (db.DepthUnit == PL_FATHOMS ? U_FATHOMS : U_METRES);
    const double d = dConvertFromInternal(fSafety, D_DEPTH, eShown);
    db.ucSafetyContour = static_cast<UCHAR>(std::clamp(d, 0.0, 255.0));
  }
  db.pRotateInfo = &nvi.RotContext;
  db.pPolyFillDescr = &s_PolyFill_Chart;
  db.LightSectorsOn = PL_TOGGLE_ON;
  db.PresentationType = PL_TOGGLE_US;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = u32Detail == 3 ? PL_DETAILED : PL_USER;

  if (U_CHART_GENERIC_bIsChartCardOpen() || U_CHART_GENERIC_bIsPOSMode()) {
    (void)L_MUTEX_Lock(RES_FNW_CORVANEIMAGE);
    d.e = U_CHART_GENERIC_vRenderChart(&nvi);
    (void)L_MUTEX_Unlock(RES_FNW_CORVANEIMAGE);
    return;
  }
  T_CHART_vInstallLayerCallbacks(&wi, T_CHART_u32OverlayStyle(), u32Photo);
  PL_DRAW_FLAGS flags{};
  for (SINT first = 1;; first = 0) {
    const ERRORCODE e = pltr_DrawLayer(&wi, d.pMap, d.pResources, &db, first, &flags);
    if (e == PL_STOPPED) {
      d.e = T_CHART_RENDER_STOPPED;
      return;
    }
    if (e != NV_OK) {
      d.e = NV_bIsError(e) ? e : T_CHART_RENDER_DONE;
      return;
    }
    if (T_CHART_bCheckpointDetailed()) {
      d.e = T_CHART_RENDER_STOPPED;
      return;
    }
  }
}

// ---- background render ----
struct PANE {
  bool bShows;
  bool bCursorPane;
  FOURCHARID idOffsetX, idOffsetY;  // 0: none
};

PANE sPane(CHART_TYPE eType, LAYER_ID eView) {
  const SPLIT_WINDOW_TYPE eSide = static_cast<SPLIT_WINDOW_TYPE>(u32Or(KEY_CVAS, SPLIT_FULL_WINDOW));
  switch (eType) {
    case CHART_TYPE_MAIN:
      return {T_NAV_bIsMyChartView(eView) != FALSE, T_NAV_bIsMyChartMainView(eView, eSide) != FALSE, KEY_OSXS,
              KEY_OSYS};
    case CHART_TYPE_LEFT:
      return {T_NAV_bIsMyChartPlusChartView(eView) != FALSE, T_NAV_bIsMyChartPlusChartLeftView(eView, eSide) != FALSE,
              KEY_OSXL, KEY_OSYL};
    case CHART_TYPE_WEATHER:
      return {T_NAV_WEATHER_bIsMyWeatherView() != FALSE, T_NAV_WEATHER_bIsMyWeatherCursorView() != FALSE, 0, 0};
    case CHART_TYPE_POPUP:
    default:
      return {true, false, 0, 0};
  }
}

// The view info of a background render; FALSE when the pane cannot be drawn.
bool bFillViewInfo(NAV_VIEW_INFO& nvi, U32 nChartScale, CHART_TYPE eType, const PANE& pane) {
  S32 s32Lat = 0, s32Lon = 0;
  float fHeading = 0.0f, fCompass = 0.0f;
  if (!bReadS(KEY_ILAT, &s32Lat) || !bReadS(KEY_ILON, &s32Lon) || !bReadF(KEY_IHDG, &fHeading)) return false;
  if (bReadF(KEY_IHDC, &fCompass)) fHeading = fCompass;
  nvi.ptBoatMM = POINT{s32Lon, s32Lat};
  nvi.fBoatHeading = fHeading;
  BOOLEAN bCursor = FALSE;
  S32 s32CursorLat = 0, s32CursorLon = 0;
  float fCursorHeading = 0.0f;
  const bool bOnCursor = pane.bCursorPane && H_DATABASE_bFetchBoolean(KEY_ICAC, &bCursor) && bCursor != FALSE &&
                         bReadS(KEY_ICLT, &s32CursorLat) && bReadS(KEY_ICLN, &s32CursorLon) &&
                         bReadF(KEY_ICHH, &fCursorHeading);
  if (eType == CHART_TYPE_POPUP) {
    nvi.ptCenterMM = s_ChartInPopupWindowCenterMM.load();
    nvi.fHeading = fHeading;
  } else if (bOnCursor) {
    nvi.ptCenterMM = POINT{s32CursorLon, s32CursorLat};
    nvi.fHeading = fCursorHeading;
  } else {
    // The pane's vessel offset, floats in metres.
    float dx = 0.0f, dy = 0.0f;
    if (pane.idOffsetX != 0) {
      (void)bReadF(pane.idOffsetX, &dx);
      (void)bReadF(pane.idOffsetY, &dy);
    }
    nvi.ptCenterMM = POINT{s32Lon + static_cast<S32>(std::lrint(dx)), s32Lat + static_cast<S32>(std::lrint(dy))};
    nvi.fHeading = fHeading;
  }
  S32 s32East = 0, s32North = 0;
  nvi.ptOffsetCenterMM = nvi.ptCenterMM;
  if (bReadS(KEY_SCON, &s32East) && bReadS(KEY_SCOT, &s32North) && (s32East != 0 || s32North != 0)) {
    nvi.ptOffsetCenterMM = T_CHART_ptApplyMapOffset(nvi.ptCenterMM, s32East, s32North);
  }
  S32 s32Rotation = eType == CHART_TYPE_WEATHER ? 0 : T_CHART_s32GetChartOrientationAngle(bOnCursor);
  s32Rotation %= 360;
  if (s32Rotation < 0) s32Rotation += 360;
  nvi.nChartRotation = s32Rotation;
  (void)gr_ResetRotationContext(&nvi.RotContext);
  if (s32Rotation != 0) (void)gr_SetRotationAngle(&nvi.RotContext, s32Rotation);
  nvi.CenterOffset = POINT{IMAGE_W / 2, IMAGE_H / 2};
  nvi.nWindowWidth = IMAGE_W;
  nvi.nWindowHeight = IMAGE_H;
  nvi.nChartScale = static_cast<S32>(nChartScale);
  return true;
}

// The image's drawing context over its own buffer.
void vSetUpSurface(NAV_VIEW_INFO& nvi, CHART_IMAGE* pImage) {
  nvi.pBitmap = pImage->pBitmap;
  (void)gr_InitGC(&nvi.GrContext, IMAGE_W, IMAGE_H, reinterpret_cast<VSCREENPTR>(pImage->pBitmap->pBuffer));
  (void)gr_SetPatternStatus(&nvi.GrContext, FALSE);
  (void)gr_SetTranspAttr(&nvi.GrContext, 0, 0);
}

S32 s32PixelsPerMMM(const MAPCONTEXT2& m, const NAV_VIEW_INFO* pNVI) {
  const S64 h = S64{m.sMapHeader.slTopInMercatorMeters} - m.sMapHeader.slBottomInMercatorMeters;
  if (h <= 0) return 0;
  S64 ppm = ((S64{m.sMapHeader.slResolutionY} << 20) + h / 2) / h;
  const SINT s = m.sMapZoom.iScaling;
  ppm = s >= 0 ? (ppm >> s) : (ppm << -s);
  if (U_CHART_GENERIC_bIsChartCardOpen()) ppm = static_cast<S64>(ppm * U_CHART_GENERIC_fScaleAdjustment(pNVI));
  return static_cast<S32>(std::clamp<S64>(ppm, 1, 0x7FFFFFFF));
}

struct RENDER_KEY {
  char acPath[PATH_TEXT];
  U8 u8Transparency;
  U8 u8Type;
};

// Chooses the view for a taken image and renders it when no cached image
// serves; TRUE when a suitable image exists afterwards.
bool bRenderInto(CHART_IMAGE* pImage, NAV_VIEW_INFO& nvi, BOOLEAN bChartView, const RENDER_KEY& key,
                 CHART_IMAGE* pExisting, BOOLEAN bExistingCovers) {
  MAPCONTEXT2& map = pImage->MapContext;
  T_CHART_vInitializeMapContext(&map, IMAGE_W, IMAGE_H);
  S32 s32Suitability = 0;
  BOOLEAN bCovered = FALSE;
  POINT ptRel{};
  const S32 s32Overzoom = U_CHART_GENERIC_bIsChartCardOpen() ? OVERZOOM_LAKE : OVERZOOM_VENDOR;
  const ERRORCODE e = T_CHART_eChooseView(CHART_FILETYPE_NV2, nvi.nChartScale, &nvi.ptOffsetCenterMM, &map, &ptRel,
                                          s32Overzoom, &s32Suitability, &bCovered, bChartView);
  if (e != NV_OK || map.sMapView.sLeftBottomInMM.y == map.sMapView.sRightTopInMM.y) {
    T_CHART_vReturnUnusedChartImage(pImage);
    return false;
  }
  if (T_CHART_bExistingImageServes(pExisting, nvi.nChartRotation, s32Suitability, bCovered, bExistingCovers)) {
    T_CHART_vReturnUnusedChartImage(pImage);
    return true;
  }
  nvi.nPixelsPerMMM = s32PixelsPerMMM(map, &nvi);
  T_CHART_vConvertMMtoRelPixel(&map, &nvi.ptOffsetCenterMM, &ptRel);
  nvi.ptCenterRel = ptRel;
  // Not findable until its areas are drawn (or the render ends).
  CHART_IMAGE_VIEW view{nvi.nPixelsPerMMM,  ptRel,           nvi.RotContext,
                        s32Suitability,     bChartView,      nvi.nChartRotation,
                        T_CHART_IMAGE_UNPUBLISHED_SCALE,     key.acPath,
                        key.u8Transparency, key.u8Type};
  T_CHART_vDescribeChartImage(pImage, &view);
  vSetUpSurface(nvi, pImage);
  s_pChartImage = pImage;
  s_pNVI = &nvi;
  RESOURCECONTEXT2* pResources = nullptr;
  if (!T_CHART_bGetResourceContext(&pResources, map.sMapHeader.iChartDeviceId) && !U_CHART_GENERIC_bIsChartCardOpen()) {
    return false;
  }
  s_bDetailedRenderingInProgress = TRUE;
  const ERRORCODE eRender = T_CHART_eRenderDetailedMap(&map, pResources, &nvi, bChartView);
  s_bDetailedRenderingInProgress = FALSE;
  s_bAbortDetailedRender = FALSE;
  if (eRender != T_CHART_RENDER_DONE) return false;
  if (bChartView) {
    T_CHART_vRenderMapBorders(const_cast<MAPDIRECTORY2**>(T_CHART_SETUP_sTables().apMapDirectory), &nvi);
    if (key.u8Type != CHART_TYPE_POPUP) {
      (void)gr_SetTranspAttr(&nvi.GrContext, 0, 0);
      T_NAV_vRenderSavedTracks(&nvi, FALSE);
      (void)gr_SetTranspAttr(&nvi.GrContext, 1, 7);
    }
  }
  T_CHART_vMakeImageFindable(pImage, nvi.nChartScale);
  T_CHART_vSetChartImageComplete(pImage, TRUE);
  T_CHART_vSetUpdateAvailable(bChartView);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (!U_CHART_GENERIC_bIsChartCardOpen()) {
    (void)T_CHART_eRenderBluePageInfo(&nvi);
    T_CHART_vSetUpdateAvailable(bChartView);
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
  return true;
}

// Fills pImage with the blend of the overlay image over the base image.
void vBlend(CHART_IMAGE* pOut, const CHART_IMAGE* pBase, const CHART_IMAGE* pOverlay, U32 u32Alpha) {
  const U16* pb = reinterpret_cast<const U16*>(pBase->pBitmap->pBuffer);
  const U16* po = reinterpret_cast<const U16*>(pOverlay->pBitmap->pBuffer);
  U16* pd = reinterpret_cast<U16*>(pOut->pBitmap->pBuffer);
  for (size_t i = 0; i < static_cast<size_t>(IMAGE_W) * IMAGE_H; ++i)
    pd[i] = T_CHART_u16BlendPixel(pb[i], po[i], u32Alpha);
}

// Overlay mode: the overlay and the base rendered (one per pass) and blended.
bool bOverlayRender(NAV_VIEW_INFO& nvi, BOOLEAN bChartView, const RENDER_KEY& key, const T_CHART_CUSTOM_MAP& cm,
                    U8 u8Type) {
  RENDER_KEY overlay{}, base{};
  T_CHART_vImagePath(cm.acBase, "", FALSE, base.acPath, PATH_TEXT);
  T_CHART_vImagePath(cm.acOverlay, "", FALSE, overlay.acPath, PATH_TEXT);
  overlay.u8Transparency = cm.u8Alpha;
  overlay.u8Type = base.u8Type = u8Type;
  for (S32 s32Pass = 0; s32Pass < MAX_BLEND_PASSES; ++s32Pass) {
    CHART_IMAGE* pImage = T_CHART_pTakeChartImage();
    if (pImage == nullptr) return false;
    POINT rel{};
    BOOLEAN bCovered = FALSE;
    if (s32Pass == 0) {
      CHART_IMAGE* pCombined =
          T_CHART_pGetChartImage(&nvi.ptOffsetCenterMM, nvi.nChartRotation, nvi.nChartScale, &rel, &bCovered,
                                 bChartView, FALSE, key.acPath, key.u8Transparency, u8Type);
      if (pCombined != nullptr && pCombined->bRenderComplete && bCovered) {
        T_CHART_vReturnUnusedChartImage(pImage);
        return true;
      }
    }
    CHART_IMAGE* pOver = T_CHART_pGetChartImage(&nvi.ptOffsetCenterMM, nvi.nChartRotation, nvi.nChartScale, &rel,
                                                &bCovered, bChartView, FALSE, overlay.acPath, cm.u8Alpha, u8Type);
    const BOOLEAN bOverCovers = bCovered;
    CHART_IMAGE* pBase = T_CHART_pGetChartImage(&nvi.ptOffsetCenterMM, nvi.nChartRotation, nvi.nChartScale, &rel,
                                                &bCovered, bChartView, FALSE, base.acPath, 0, u8Type);
    const bool bOverDone = pOver != nullptr && pOver->bRenderComplete && bOverCovers;
    const bool bBaseDone = pBase != nullptr && pBase->bRenderComplete && bCovered;
    if (bOverDone && bBaseDone) {
      vBlend(pImage, pBase, pOver, cm.u8Alpha);
      CHART_IMAGE_VIEW view{
          pBase->nPixelsPerMMM,  pBase->ptCenterRel, pBase->RotContext, pBase->nSuitability, bChartView,
          pBase->nChartRotation, pBase->nChartScale, key.acPath,        key.u8Transparency,  u8Type};
      pImage->MapContext = pBase->MapContext;
      T_CHART_vDescribeChartImage(pImage, &view);
      T_CHART_vSetChartImageComplete(pImage, TRUE);
      T_CHART_vSetUpdateAvailable(bChartView);
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      return true;
    }
    const bool bOverlayPass = !bOverDone;
    const char* pcPath = bOverlayPass ? cm.acOverlay : cm.acBase;
    U32 u32Device = 0, u32Kind = PLOTSMITH_BASE;
    (void)L_MUTEX_Lock(RES_FNW_CORVANEIMAGE);
    U_CHART_GENERIC_vGetDeviceAndFolderPath(pcPath, &u32Device, &u32Kind);
    U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(u32Device, u32Kind, IMAGE_W, IMAGE_H);
    SetOverlayInProgressFenwater(bOverlayPass ? TRUE : FALSE);
    ClSetLayerType(static_cast<S32>(cm.u32SatelliteOption));
    (void)L_MUTEX_Unlock(RES_FNW_CORVANEIMAGE);
    const RENDER_KEY& layer = bOverlayPass ? overlay : base;
    if (!bRenderInto(pImage, nvi, bChartView, layer, nullptr, FALSE)) return false;
  }
  return false;
}

}  // namespace

std::atomic<BOOLEAN> s_bDetailedRenderingInProgress{FALSE};

// ---- the library's one occupant ----
void T_CHART_vEnterLibrary() {
  s_Library.lock();
  if (t_u32Depth++ == 0) {
    const U32 n = ++s_u32Inside;
    U32 peak = s_u32Peak.load();
    while (n > peak && !s_u32Peak.compare_exchange_weak(peak, n)) {
    }
  }
}
void T_CHART_vLeaveLibrary() {
  if (--t_u32Depth == 0) --s_u32Inside;
  s_Library.unlock();
}
U32 T_CHART_u32LibraryPeakOccupancy() { return s_u32Peak.load(); }

// ---- offset, blend and path ----
POINT T_CHART_ptApplyMapOffset(POINT ptCenter, S32 s32East, S32 s32North) {
  S64 x = S64{ptCenter.x} + s32East;
  if (x > MAX_X) x -= EARTH_X;
  if (x < -MAX_X) x += EARTH_X;
  const S64 y = std::clamp<S64>(S64{ptCenter.y} + s32North, -MAX_Y, MAX_Y);
  return POINT{static_cast<S32>(x), static_cast<S32>(y)};
}

U16 T_CHART_u16BlendPixel(U16 u16Base, U16 u16Overlay, U32 u32Alpha) {
  if (u16Overlay == KEY_COLOUR) return u16Base;
  const U32 a = std::min<U32>(u32Alpha, 256);
  const auto ch = [a](U32 o, U32 b) { return (a * o + (256 - a) * b) >> 8; };
  const U32 r = ch(u16Overlay >> 11, u16Base >> 11);
  const U32 g = ch((u16Overlay >> 5) & 0x3F, (u16Base >> 5) & 0x3F);
  const U32 b = ch(u16Overlay & 0x1F, u16Base & 0x1F);
  return static_cast<U16>((r << 11) | (g << 5) | b);
}

void T_CHART_vImagePath(const char* pcBase, const char* pcOverlay, BOOLEAN bOverlay, char* pcOut, U32 u32Size) {
  if (u32Size == 0) return;
  if (bOverlay) {
    std::snprintf(pcOut, u32Size, "%s%sO", pcBase, pcOverlay);
  } else {
    std::snprintf(pcOut, u32Size, "%s", pcBase);
  }
}

// ---- render control ----
BOOLEAN T_CHART_bAbortDetailedRender() { return s_bAbortDetailedRender.load(); }
BOOLEAN T_CHART_bRendering() { return s_bDetailedRenderingInProgress.load(); }
void T_CHART_vRequestAbortDetailedRender() { s_bAbortDetailedRender = TRUE; }

BOOL T_CHART_bCheckpointDetailed() {
  if (s_bAbortDetailedRender.exchange(FALSE)) return TRUE;
  // A poll of a semaphore costs a timed wait; the library calls the
  // checkpoint hundreds of times a render, so the mail and the view task's
  // pause request are looked at once per interval (and at a render's first
  // checkpoint).
  const U64 u64Now = L_CLOCK_qwGetTimeInMillis();
  if (s_u64LastPoll != 0 && u64Now - s_u64LastPoll < CHECKPOINT_POLL_MS) return FALSE;
  s_u64LastPoll = u64Now;
  if (bTake(SEMA_MBOX_CHART)) T_CHART_vHandleMail(TRUE);
  if (s_bAbortDetailedRender.exchange(FALSE)) return TRUE;
  if (!bTake(SEMA_CHART_SLEEP)) return FALSE;
  // Parked: the view task may enter the library until it releases us. The
  // render resumes (or unwinds after the time-out) only once the view task
  // has left the library again.
  const U32 u32Depth = t_u32Depth;
  for (U32 i = 0; i < u32Depth; ++i) T_CHART_vLeaveLibrary();
  const bool bTimedOut = L_SEMA_WaitTicks(SEMA_CHART_AWAKE, T_CHART_PAUSE_TIMEOUT_MS) != lsSUCCESS;
  for (U32 i = 0; i < u32Depth; ++i) T_CHART_vEnterLibrary();
  return bTimedOut ? TRUE : FALSE;
}

ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2*, NAV_VIEW_INFO* pNVI, BOOLEAN bContinue) {
  FAST_CALL call{pMapContext, pNVI, bContinue, T_CHART_RENDER_DONE};
  T_CHART_vEnterLibrary();
  const BOOLEAN bRead = U_CHART_CACHE_bGuarded(vFastBody, &call);
  T_CHART_vLeaveLibrary();
  if (!bRead) {
    s_eFastStage = FAST_FIRST_LAYER;
    return T_CHART_RENDER_DONE;  // a read error ends the fast map like a finished one
  }
  return call.e;
}

ERRORCODE T_CHART_eRenderDetailedMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext, NAV_VIEW_INFO* pNVI,
                                     BOOLEAN bChartView) {
  DETAILED_CALL call{pMapContext, pResourceContext, pNVI, bChartView, T_CHART_RENDER_DONE};
  s_u64LastPoll = 0;
  T_CHART_vEnterLibrary();
  const BOOLEAN bRead = U_CHART_CACHE_bGuarded(vDetailedBody, &call);
  T_CHART_vLeaveLibrary();
  return bRead ? call.e : T_CHART_RENDER_STOPPED;
}

BOOLEAN T_CHART_bBackgroundRender(U32 nChartScale, CHART_TYPE eChartType, BOOLEAN bChartView) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const PANE pane = sPane(eChartType, eView);
  U32 u32Orientation = 0;
  if (!T_CHART_bChartsAvailable() || !pane.bShows || !bRead(KEY_SCOR, &u32Orientation) || nChartScale <= 7) {
    return FALSE;
  }
  NAV_VIEW_INFO& nvi = s_RenderNVI;
  nvi = NAV_VIEW_INFO{};
  if (!bFillViewInfo(nvi, nChartScale, eChartType, pane)) return FALSE;
  if ((eView == CHART_PLUS_CHART_VIEW_PRIORITY || eView == CHART_VIEW_PRIORITY) &&
      T_CHART_eExchangePrevView(eView) != eView) {
    T_CHART_vInvalidateChartImages();
  }

  // The custom-map path and the overlay mode of the pane.
  const bool bRight = eChartType == CHART_TYPE_MAIN && eView == CHART_PLUS_CHART_VIEW_PRIORITY;
  const T_CHART_CUSTOM_MAP cm = T_CHART_sCustomMap(bRight ? TRUE : FALSE);
  const bool bCustomMaps = T_CHART_vGetPlotsmithMask(0) + T_CHART_vGetPlotsmithMask(1) > 0;
  const bool bOverlay = bCustomMaps && cm.u32OverlayLayer != 0 && cm.u8Alpha > 0;
  RENDER_KEY key{};
  key.u8Type = static_cast<U8>(eChartType);
  if (bCustomMaps) {
    T_CHART_vImagePath(cm.acBase, cm.acOverlay, bOverlay ? TRUE : FALSE, key.acPath, PATH_TEXT);
    key.u8Transparency = bOverlay ? cm.u8Alpha : 0;
    // The lake-chart engine draws the pane's satellite option; no overlay
    // until an overlay pass says so.
    SetOverlayInProgressFenwater(FALSE);
    ClSetLayerType(static_cast<S32>(cm.u32SatelliteOption));
  } else {
    // The pane looks images up by the lake-chart path in use: keyed by
    // another, a rendered image would never be shown.
    char acCurrent[U_CHART_GENERIC_PATH_SIZE] = {};
    U_CHART_GENERIC_vGetCurrentPathName(acCurrent);
    std::snprintf(key.acPath, PATH_TEXT, "%.*s", static_cast<int>(sizeof acCurrent), acCurrent);
  }

  T_CHART_vEnterLibrary();
  bool bResult = false;
  if (bOverlay) {
    bResult = bOverlayRender(nvi, bChartView, key, cm, key.u8Type);
  } else if (CHART_IMAGE* pImage = T_CHART_pTakeChartImage(); pImage != nullptr) {
    if (bCustomMaps) {
      char acCurrent[U_CHART_GENERIC_PATH_SIZE] = {};
      U_CHART_GENERIC_vGetCurrentPathName(acCurrent);
      if (std::strncmp(acCurrent, key.acPath, sizeof acCurrent) != 0) {
        U32 u32Device = 0, u32Kind = PLOTSMITH_BASE;
        U_CHART_GENERIC_vGetDeviceAndFolderPath(key.acPath, &u32Device, &u32Kind);
        U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(u32Device, u32Kind, IMAGE_W, IMAGE_H);
      }
    }
    POINT rel{};
    BOOLEAN bCovered = FALSE;
    CHART_IMAGE* pExisting =
        T_CHART_pGetChartImage(&nvi.ptOffsetCenterMM, nvi.nChartRotation, nvi.nChartScale, &rel, &bCovered, bChartView,
                               FALSE, key.acPath, key.u8Transparency, key.u8Type);
    bResult = bRenderInto(pImage, nvi, bChartView, key, pExisting, bCovered);
  }
  T_CHART_vLeaveLibrary();
  s_pChartImage = nullptr;
  s_pNVI = nullptr;
  return bResult ? TRUE : FALSE;
}
