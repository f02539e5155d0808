// The chart pane of the view task. A frame is normally the saved frame (one
// block copy), the corner texts and the navigation overlay; a new or moved
// view pastes the best cached image, and while none serves the outline map
// is drawn here in slices with the chart task parked, since the chart
// library is not reentrant. The state kept between frames is the view
// task's alone; the pane flags shared with the chart task are taken by
// exchange.
#include "chart/t_chart_view.h"

#include <algorithm>
#include <atomic>

#include "chart/t_chart_image.h"
#include "chart/t_chart_offset.h"
#include "chart/t_chart_pane.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_generic.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_chart_view_phrases.h"
#include "nav/t_nav_view.h"
#include "platform/dd_util.h"
#include "runtime/color.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/t_info.h"

namespace {

constexpr U32 BACKGROUND_ENTRY = 100;
constexpr S32 READOUT_COLUMN = 160;
constexpr U32 POPUP_MENU = 13;
constexpr S32 FAST_MAP_WIDTH = 1024;
constexpr S32 FAST_MAP_HEIGHT = 768;
constexpr S32 FAST_MAP_OVERZOOM = 6;
constexpr U32 WAKE_UP_PRIORITY = 3;
constexpr U32 WAKE_UP_BACKLOG = 4;
constexpr U32 CURSOR_PRIORITY = 2;
constexpr S32 TURN_LIMIT = 5;  // degrees the saved frame may be off
constexpr S32 READOUT_BOXES = 156;  // width of the chart readout boxes

// The saved frame: one buffer for every chart pane, each pane its columns.
alignas(64) U32 s_SavedBuffer[G_SCREEN_WIDTH * G_SCREEN_HEIGHT / 2];
CHART_PANE_STATICS s_Chart;  // the chart view's own statics

BITMAP* pSavedBitmap() {
  static BITMAP s_Bitmap;
  static BITMAP* s_p = G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, &s_Bitmap, s_SavedBuffer);
  return s_p;
}

S32 s32WrapX(S64 x) {
  if (x > NV_MAX_X) x -= NV_WORLD_X;
  if (x < -NV_MAX_X) x += NV_WORLD_X;
  return static_cast<S32>(x);
}

// The chart task is outside the chart library: between renders, or parked
// at a checkpoint waiting for the release.
bool bChartTaskOutOfLibrary() {
  return !T_CHART_bRendering() || L_SEMA_GetWaitingTaskID(SEMA_CHART_AWAKE) >= 0;
}

void vRequestPause(CHART_PANE_STATICS& S) {
  if (S.bChartTaskSleeping) return;
  S.bChartTaskSleeping = true;
  (void)L_SEMA_SetPending(SEMA_CHART_AWAKE);
  (void)L_SEMA_Signal(SEMA_CHART_SLEEP);
}

void vWakeChartTask(CHART_PANE_STATICS& S) {
  if (!S.bChartTaskSleeping) return;
  S.bChartTaskSleeping = false;
  (void)L_SEMA_Signal(SEMA_CHART_AWAKE);
}

void vMailWakeUp() {
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMallocNoWait(sizeof(GENERIC_MESSAGE)));
  if (pMsg == nullptr) return;
  pMsg->Cmd = CMD_ID_CHART_WAKE_UP;
  if (L_MBOX_SendBounded(M_CHART, pMsg, WAKE_UP_PRIORITY, WAKE_UP_BACKLOG) != lsSUCCESS) {
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

S32 s32Normalised(S32 nAngle) {
  nAngle %= 360;
  return nAngle < 0 ? nAngle + 360 : nAngle;
}

using FRAME = CHART_PANE_FRAME;

// The chart tables' map directories, as the border pass takes them.
MAPDIRECTORY2** ppMapDirectories() {
  return const_cast<MAPDIRECTORY2**>(T_CHART_SETUP_sTables().apMapDirectory);
}

void vAfterFastMapSlice(FRAME& f, ERRORCODE e, RENDERING_STATE eState) {
  CHART_PANE_STATICS& S = *f.pS;
  ++S.u32FastMapSlices;
  if (e == NV_OK) {
    T_CHART_vRenderMapBorders(ppMapDirectories(), &f.nvi);
    vWakeChartTask(S);
    vMailWakeUp();
    f.pState->eSavedBitmapState = eState == SBS_FAST_IN_PROGRESS ? SBS_FAST_COMPLETE : SBS_PARTIAL_PLUS_FAST_COMPLETE;
    S.bFastMapStarted = false;
  } else {
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
}

// The grid without a chart (and the map borders when the view choice
// failed); the chart view also shows the saved tracks.
void vNoChart(FRAME& f, bool bBorders) {
  CHART_PANE_STATICS& S = *f.pS;
  f.nvi.nPixelsPerMMM = T_CHART_s32NominalPixelsPerMMM(f.nvi.nChartScale);
  T_CHART_vRenderLatLonLines(&f.nvi, FALSE);
  if (bBorders) T_CHART_vRenderMapBorders(ppMapDirectories(), &f.nvi);
  if (f.eKind == CHART_PANE_CHART) T_NAV_vRenderSavedTracks(&f.nvi, FALSE);
  S.bNoChart = true;
  S.bOverzoom = false;
  S.bFastMapStarted = false;
  f.pState->eSavedBitmapState = SBS_COMPLETE;
}

// Starts the outline map (the state is 1 or 3).
void vStartFastMap(FRAME& f) {
  CHART_PANE_STATICS& S = *f.pS;
  const S32 nScale = f.nvi.nChartScale;
  if (!T_CHART_bChartsAvailable() || nScale < T_CHART_SCALE_FIRST) {
    vNoChart(f, false);
    return;
  }
  vRequestPause(S);
  if (!bChartTaskOutOfLibrary()) {
    // The render reaches its checkpoint soon; the next frame starts the map.
    f.nvi.nPixelsPerMMM = T_CHART_s32NominalPixelsPerMMM(nScale);
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  T_CHART_vInitializeMapContext(&S.FastMapContext, FAST_MAP_WIDTH, FAST_MAP_HEIGHT);
  // The choice reads the chart file: a read error unwinds to here and counts
  // as no view.
  struct CHOICE {
    S32 nScale;
    POINT ptCenter;
    POINT ptRel;
    MAPCONTEXT2* pMap;
    ERRORCODE e;
  } choice{nScale, f.nvi.ptOffsetCenterMM, POINT{}, &S.FastMapContext, T_CHART_NO_VIEW};
  const BOOLEAN bRead = U_CHART_CACHE_bGuarded(
      [](void* pv) {
        auto* p = static_cast<CHOICE*>(pv);
        p->e = T_CHART_eChooseView(CHART_FILETYPE_NV2, p->nScale, &p->ptCenter, p->pMap, &p->ptRel,
                                   FAST_MAP_OVERZOOM, nullptr, nullptr, TRUE);
      },
      &choice);
  f.nvi.ptCenterRel = choice.ptRel;
  const MAPVIEW2& v = S.FastMapContext.sMapView;
  if (!bRead || choice.e != NV_OK || v.sLeftBottomInMM.y == v.sRightTopInMM.y) {
    vNoChart(f, true);
    vWakeChartTask(S);
    return;
  }
  const MAPHEADER2& h = S.FastMapContext.sMapHeader;
  const S64 nHeight = S64{h.slTopInMercatorMeters} - h.slBottomInMercatorMeters;
  const S64 nPixels = nHeight > 0 ? (S64{h.slResolutionY} * (S64{1} << 20) + nHeight / 2) / nHeight : 0;
  f.nvi.nPixelsPerMMM = static_cast<S32>(CH2_s64Shift(nPixels, S.FastMapContext.sMapZoom.iScaling));
  BOOLEAN bGrid = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SCLG, &bGrid) && bGrid) T_CHART_vRenderLatLonLines(&f.nvi, TRUE);
  (void)T_CHART_bGetResourceContext(&S.pFastMapResources, h.iChartDeviceId);
  S.bFastMapStarted = true;
  const RENDERING_STATE eState = f.pState->eSavedBitmapState;
  const ERRORCODE eMap = T_CHART_eRenderFastMap(&S.FastMapContext, S.pFastMapResources, &f.nvi, FALSE);
  S.bNoChart = false;
  S.bOverzoom = S.FastMapContext.sChartView.iScaling < 0;
  vAfterFastMapSlice(f, eMap, eState);
}

void vScaleBar(FRAME& f) {
  T_CHART_vRenderChartScale(&f.nvi, f.bm.s32ClipLeft + 2, f.bm.s32ClipBottom + f.nvi.nWindowHeight / 2,
                            std_11x14_font_def_ptr);
}

// The pane's columns between the saved frame and the pane: the pop-up
// always column by column, the other panes at once when they span the frame.
void vCopy(FRAME& f, BITMAP* pDestination, BITMAP* pSource) {
  if (f.eKind != CHART_PANE_POPUP) {
    T_CHART_vCopyBitmap(pDestination, pSource, f.ps);
    return;
  }
  const WINDOW_LOCATION& w = f.ps->drawWindow;
  if (w.s32ClipRight < w.s32ClipLeft) return;
  G_BMP_vCopyRegion(pSource, pDestination, w.s32ClipLeft, w.s32ClipLeft,
                    static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1));
}

void vFromSavedFrame(FRAME& f) {
  vCopy(f, &f.bm, pSavedBitmap());
  f.nvi.nPixelsPerMMM = f.pS->NVI.nPixelsPerMMM;
  f.nvi.ptCenterRel = f.pS->NVI.ptCenterRel;
}

// The saved frame still shows this view: same scale, turned less than 5
// degrees, the centre moved less than half a pixel on both axes.
bool bSavedFrameFits(const NAV_VIEW_INFO& saved, const NAV_VIEW_INFO& nvi) {
  if (saved.nChartScale != nvi.nChartScale || saved.nPixelsPerMMM <= 0) return false;
  if (T_CHART_nRotationDifference(saved.nChartRotation, nvi.nChartRotation) >= TURN_LIMIT) return false;
  const S64 dx = s32WrapX(S64{nvi.ptCenterMM.x} - saved.ptCenterMM.x);
  const S64 dy = S64{nvi.ptCenterMM.y} - saved.ptCenterMM.y;
  const S64 nHalfPixel = S64{1} << 19;  // half of 2^20 metres, times pixels per 2^20 metres
  return std::abs(dx) * saved.nPixelsPerMMM < nHalfPixel && std::abs(dy) * saved.nPixelsPerMMM < nHalfPixel;
}

bool bCursorActive(const WINDOW_SPECIFICATION* ps, POINT* pptCursor, float* pfHeading) {
  const LAYER_ID eLayer = ps->currentLayer;
  if (!T_NAV_bIsMyChartCursorView(eLayer, ps->activeWindow)) return false;
  if ((eLayer == CHART_PLUS_XMWEATHER_VIEW_PRIORITY || eLayer == CHART_PLUS_CHART_VIEW_PRIORITY) &&
      ps->drawWindowType != ps->activeWindow)
    return false;
  BOOLEAN bActive = FALSE;
  return H_KEY_bFetch(KEY_ICAC, &bActive) && bActive && H_KEY_bFetch(KEY_ICLT, &pptCursor->y) &&
         H_KEY_bFetch(KEY_ICLN, &pptCursor->x) && H_KEY_bFetch(KEY_ICHH, pfHeading);
}

// The width of the readout boxes the vessel offset leaves out of the pane:
// in the full chart view and the left pane of two charts while any chart
// readout shows.
S32 s32ReadoutWidth(bool bLeft) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  if (eView != CHART_VIEW_PRIORITY && !(eView == CHART_PLUS_CHART_VIEW_PRIORITY && bLeft)) return 0;
  for (FOURCHARID id : T_INFO_afcidChartList) {
    if (T_INFO_bFCIDNonZero(id)) return READOUT_BOXES;
  }
  return 0;
}

// The chart view's centre: the boat moved by the vessel offset for the view
// info's rotation and nPixelsPerMMM, then the map offset.
void vVesselOffset(FRAME& f, S32 nPixelsPerMMM) {
  NAV_VIEW_INFO& nvi = f.nvi;
  nvi.ptCenterMM = nvi.ptBoatMM;
  const POINT pt = T_CHART_ptVesselOffset(&nvi, f.bCourseUp ? TRUE : FALSE, f.bLeft ? TRUE : FALSE, FALSE,
                                          f.nReadoutWidth, nPixelsPerMMM);
  f.nOffsetRotation = nvi.nChartRotation;
  f.nOffsetPixelsPerMMM = nPixelsPerMMM;
  f.bVesselOffset = pt.x != 0 || pt.y != 0;
  if (f.bVesselOffset) {
    nvi.ptCenterMM = POINT{s32WrapX(S64{nvi.ptCenterMM.x} + pt.x),
                           static_cast<S32>(std::clamp<S64>(S64{nvi.ptCenterMM.y} + pt.y, -NV_MAX_Y, NV_MAX_Y))};
  }
  (void)T_CHART_PANE_bApplyMapOffset(&nvi);
}

void vTestReset() { T_CHART_vResetChartView(); }
TEST_RESET(TEST_RESET_UI, vTestReset);

}  // namespace

// ---- what the chart panes share ----

S32 T_CHART_s32NominalPixelsPerMMM(S32 nScale) {
  const S32 n = 32 - nScale;
  if (n < 0) return 0;
  return n > 30 ? (S32{1} << 30) : (S32{1} << n);
}

void T_CHART_PANE_vReset(CHART_PANE_STATICS* pS) {
  pS->NVI = NAV_VIEW_INFO{};
  pS->FastMapContext = MAPCONTEXT2{};
  pS->pFastMapResources = nullptr;
  pS->bFastMapStarted = false;
  pS->bChartTaskSleeping = false;
  pS->nWindowWidth = 0;
  pS->bNoChart = false;
  pS->bOverzoom = false;
  pS->eView = NO_VIEW_PRIORITY;
  pS->u32SavedFrames = 0;
  pS->u32Pastes = 0;
  pS->u32FastMapSlices = 0;
  pS->u32Backgrounds = 0;
}

CHART_VIEW_COUNTERS T_CHART_PANE_sCounters(const CHART_PANE_STATICS* pS) {
  return CHART_VIEW_COUNTERS{pS->u32SavedFrames, pS->u32Pastes, pS->u32FastMapSlices, pS->u32Backgrounds};
}

void T_CHART_PANE_vSurface(CHART_PANE_FRAME* pF, const BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  pF->ps = psWindowSpec;
  pF->bm = *pBitmap;
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  pF->bm.s32ClipLeft = pF->bm.s32ClipLeft_full_screen = w.s32ClipLeft;
  pF->bm.s32ClipRight = pF->bm.s32ClipRight_full_screen = w.s32ClipRight;
  pF->bm.s32ClipBottom = pF->bm.s32ClipBottom_full_screen = w.s32ClipBottom;
  pF->bm.s32ClipTop = pF->bm.s32ClipTop_full_screen = w.s32ClipTop;
}

void T_CHART_PANE_vBackground(BITMAP* pPane) {
  const POINT at{pPane->s32ClipLeft, pPane->s32ClipBottom};
  G_BOX_vDrawFilled(pPane, COLOR_colEntry(BACKGROUND_ENTRY), &at,
                    static_cast<U32>(pPane->s32ClipRight - pPane->s32ClipLeft + 1),
                    static_cast<U32>(pPane->s32ClipTop - pPane->s32ClipBottom + 1));
}

void T_CHART_PANE_vCentre(CHART_PANE_FRAME* pF, POINT ptBoatMM, float fBoatHeading, S32 nScale, bool bCursor,
                          POINT ptCursorMM, float fCursorHeading) {
  NAV_VIEW_INFO& nvi = pF->nvi;
  nvi.ptBoatMM = ptBoatMM;
  nvi.fBoatHeading = fBoatHeading;
  nvi.nChartScale = nScale;
  pF->bCursor = bCursor;
  nvi.bCursorActive = bCursor ? TRUE : FALSE;
  nvi.ptCenterMM = bCursor ? ptCursorMM : ptBoatMM;
  nvi.fHeading = bCursor ? fCursorHeading : fBoatHeading;
  pF->bMapOffset = T_CHART_PANE_bApplyMapOffset(&nvi);
}

bool T_CHART_PANE_bApplyMapOffset(NAV_VIEW_INFO* pNVI) {
  S32 nOffsetX = 0, nOffsetY = 0;
  const bool bOffset =
      H_KEY_bFetch(KEY_SCON, &nOffsetX) && H_KEY_bFetch(KEY_SCOT, &nOffsetY) && (nOffsetX != 0 || nOffsetY != 0);
  pNVI->ptOffsetCenterMM = pNVI->ptCenterMM;
  if (!bOffset) return false;
  const S64 y = std::clamp<S64>(S64{pNVI->ptCenterMM.y} + nOffsetY, -NV_MAX_Y, NV_MAX_Y);
  pNVI->ptOffsetCenterMM = POINT{s32WrapX(S64{pNVI->ptCenterMM.x} + nOffsetX), static_cast<S32>(y)};
  return true;
}

void T_CHART_PANE_vCheckSavedFrame(CHART_PANE_FRAME* pF) {
  CHART_BITMAP_STATE& st = *pF->pState;
  CHART_PANE_STATICS& S = *pF->pS;
  NAV_VIEW_INFO& nvi = pF->nvi;
  if (nvi.nWindowWidth != S.nWindowWidth) {
    S.nWindowWidth = nvi.nWindowWidth;
    st.eSavedBitmapState = SBS_NONE;
  }
  if (st.bInvalidateSavedBitmap.exchange(FALSE)) {
    st.eSavedBitmapState = SBS_NONE;
  } else if (st.eSavedBitmapState != SBS_NONE) {
    if (bSavedFrameFits(S.NVI, nvi)) {
      nvi.ptCenterMM = S.NVI.ptCenterMM;
      nvi.nChartRotation = S.NVI.nChartRotation;
      nvi.RotContext = S.NVI.RotContext;
    } else {
      st.eSavedBitmapState = SBS_NONE;
    }
  }
}

bool T_CHART_PANE_bBuildChart(CHART_PANE_FRAME* pF) {
  FRAME& f = *pF;
  CHART_BITMAP_STATE& st = *f.pState;
  CHART_PANE_STATICS& Sx = *f.pS;
  RENDERING_STATE S = st.eSavedBitmapState;
  if (!st.bBitmapUpdateAvailable.load() && (S == SBS_FAST_COMPLETE || S == SBS_PARTIAL_PLUS_FAST_COMPLETE ||
                                            S == SBS_COMPLETE)) {
    vFromSavedFrame(f);
    ++Sx.u32SavedFrames;
    return false;
  }
  (void)st.bBitmapUpdateAvailable.exchange(FALSE);
  BOOLEAN bOverzoom = FALSE, bCovered = FALSE, bComplete = FALSE;
  const auto paste = [&f, &bOverzoom, &bCovered, &bComplete]() {
    return T_CHART_bRenderingAvailable(&f.nvi, f.bm.s32ClipLeft, f.bm.s32ClipBottom, &bOverzoom, &bCovered,
                                       &bComplete, f.eKind != CHART_PANE_WEATHER, f.bHasOffset ? TRUE : FALSE,
                                       f.bLeft ? 1u : 0u) != FALSE;
  };
  bool bPasted = paste();
  if (bPasted && f.bVesselOffset &&
      (f.nvi.nChartRotation != f.nOffsetRotation || f.nvi.nPixelsPerMMM != f.nOffsetPixelsPerMMM)) {
    // The image is turned or zoomed otherwise than the offset assumed: the
    // offset again for the image, and the image for that centre.
    vVesselOffset(f, f.nvi.nPixelsPerMMM);
    bPasted = paste();
  }
  if (bPasted) ++Sx.u32Pastes;
  const bool bLake = U_CHART_GENERIC_bIsChartCardOpen() != FALSE;
  if (bPasted && bCovered && (bComplete || (S != SBS_PARTIAL_PLUS_FAST_IN_PROGRESS &&
                                            S != SBS_PARTIAL_PLUS_FAST_COMPLETE))) {
    Sx.bOverzoom = bOverzoom != FALSE;
    Sx.bNoChart = false;
    vScaleBar(f);
    vWakeChartTask(Sx);
    Sx.bFastMapStarted = false;
    st.eSavedBitmapState = SBS_COMPLETE;
  } else if (bPasted && !bCovered &&
             (S == SBS_NONE || S == SBS_FAST_COMPLETE || S == SBS_PARTIAL_PLUS_FAST_COMPLETE)) {
    // With a lake chart open the partial image stays as it is: the outline
    // map is of the vendor's charts, which the lake chart replaces.
    if (bLake) {
      vScaleBar(f);
    } else {
      st.eSavedBitmapState = SBS_PARTIAL_PLUS_FAST_IN_PROGRESS;
      vStartFastMap(f);
      vScaleBar(f);
    }
  } else if (S != SBS_NONE) {
    vFromSavedFrame(f);
    if (S == SBS_FAST_IN_PROGRESS || S == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS) {
      if (!Sx.bFastMapStarted) {
        vStartFastMap(f);
      } else if (bChartTaskOutOfLibrary()) {
        vAfterFastMapSlice(f, T_CHART_eRenderFastMap(&Sx.FastMapContext, Sx.pFastMapResources, &f.nvi, TRUE), S);
      } else {
        (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      }
    }
    vScaleBar(f);
  } else {
    T_CHART_PANE_vBackground(&f.bm);
    ++Sx.u32Backgrounds;
    if (bLake && f.eKind == CHART_PANE_WEATHER) {
      // The weather pane shows only its background until an image serves.
      st.eSavedBitmapState = SBS_FAST_IN_PROGRESS;
      f.bStop = true;
      return false;
    }
    if (bLake) {
      const NAV_VIEW_INFO& saved = Sx.NVI;
      f.nvi.nPixelsPerMMM = saved.nChartScale == f.nvi.nChartScale ? saved.nPixelsPerMMM
                                                                   : T_CHART_s32NominalPixelsPerMMM(f.nvi.nChartScale);
      if (saved.nChartScale == f.nvi.nChartScale) f.nvi.ptCenterRel = saved.ptCenterRel;
      vScaleBar(f);
      f.bLoading = true;
    } else {
      st.eSavedBitmapState = SBS_FAST_IN_PROGRESS;
      Sx.bFastMapStarted = false;
      vStartFastMap(f);
      vScaleBar(f);
    }
  }
  return true;
}

void T_CHART_PANE_vPublishScale(DB_KEY<U32> key, S32 nPixelsPerMMM) {
  U32 u32Old = 0;
  const U32 u32Scale = static_cast<U32>(nPixelsPerMMM);
  if (!H_KEY_bFetch(key, &u32Old) || u32Old != u32Scale) {
    (void)H_DATABASE_bUpdateEverythingU32(key.id, u32Scale, CURSOR_PRIORITY, D_UNKNOWN, nullptr, 0);
  }
}

void T_CHART_PANE_vSaveFrame(CHART_PANE_FRAME* pF) {
  vCopy(*pF, pSavedBitmap(), &pF->bm);
  pF->pS->NVI = pF->nvi;
}

BITMAP* T_CHART_PANE_pSavedFrame() { return pSavedBitmap(); }

bool T_CHART_PANE_bTakeView(LAYER_ID eLayer) {
  if (eLayer == s_Chart.eView) return false;
  s_Chart.eView = eLayer;
  return true;
}

void T_CHART_PANE_vTexts(CHART_PANE_FRAME* pF, bool bOverzoomText) {
  // Only the chart view says it waits for a lake chart's first image.
  const bool bLoading = !T_CHART_bChartsAvailable() || (pF->bLoading && pF->eKind == CHART_PANE_CHART);
  const PHRASE* pSecond = bLoading ? &T_CHART_VIEW_PHRASES::Loading_Charts
                                   : (pF->pS->bNoChart ? &T_CHART_VIEW_PHRASES::No_Chart : nullptr);
  T_CHART_vDrawUpperRightStrings(&pF->bm, pF->ps, pF->nvi.nWindowWidth,
                                 pF->bMapOffset ? &T_CHART_VIEW_PHRASES::Map_Offset_Active : nullptr, pSecond,
                                 bOverzoomText ? &T_CHART_VIEW_PHRASES::Overzoom : nullptr);
}

// ---- the chart view ----

void T_CHART_vResetChartView() {
  T_CHART_PANE_vReset(&s_Chart);
  T_CHART_vResetOrientation();
}

CHART_VIEW_COUNTERS T_CHART_sViewCounters() { return T_CHART_PANE_sCounters(&s_Chart); }

NAV_VIEW_INFO T_CHART_sSavedViewInfo() { return s_Chart.NVI; }

void T_CHART_vCopyBitmap(BITMAP* pBitmapDestination, BITMAP* pBitmapSource, WINDOW_SPECIFICATION* psWindowSpec) {
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  if (w.s32ClipLeft == 0 && pBitmapDestination->pixels_wide == w.s32ClipRight + 1 &&
      pBitmapSource->__u32PixelWidthOfBuffer == pBitmapDestination->__u32PixelWidthOfBuffer &&
      pBitmapSource->__u32PixelHeightOfBuffer == pBitmapDestination->__u32PixelHeightOfBuffer) {
    const size_t nBytes = static_cast<size_t>((pBitmapDestination->pixels_wide + 1) / 2) *
                          static_cast<size_t>((pBitmapDestination->pixels_high + 1) / 2) * 8u;
    (void)DD_UTIL_FastMemcpyProxy(pBitmapDestination->pBuffer, pBitmapSource->pBuffer, nBytes);
    return;
  }
  if (w.s32ClipRight < w.s32ClipLeft) return;
  G_BMP_vCopyRegion(pBitmapSource, pBitmapDestination, w.s32ClipLeft, w.s32ClipLeft,
                    static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1));
}

void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  FRAME f{};
  const LAYER_ID eLayer = psWindowSpec->currentLayer;
  f.eKind = CHART_PANE_CHART;
  f.pS = &s_Chart;
  f.bLeft = eLayer == CHART_PLUS_CHART_VIEW_PRIORITY && psWindowSpec->drawWindowType == SPLIT_LEFT_WINDOW;
  f.pState = f.bLeft ? &s_stateLeft : &s_stateMain;
  T_CHART_vAutoZoomBySpeed(f.bLeft ? TRUE : FALSE);
  T_CHART_PANE_vSurface(&f, pBitmap, psWindowSpec);
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;

  if (T_CHART_bHasChartInPopupWindow()) {
    U32 u32Menu = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(KEY_CMNU, &u32Menu, &bValid) || !bValid || u32Menu == POPUP_MENU) {
      T_CHART_PANE_vBackground(&f.bm);
      return;
    }
    T_CHART_vEnableChartInPopupWindow(FALSE);
  }

  U32 u32Orientation = 0;
  S32 nScale = 0;
  S32 nBoatLat = 0, nBoatLon = 0;
  float fBoatHeading = 0.0f;
  if (!H_KEY_bFetch(KEY_SCOR, &u32Orientation) || !H_KEY_bFetch(f.bLeft ? KEY_SNCL : KEY_SNCS, &nScale) ||
      !T_CHART_bCheckErrorConditions(&nBoatLat, &nBoatLon, &fBoatHeading)) {
    T_CHART_PANE_vBackground(&f.bm);
    return;
  }
  NAV_VIEW_INFO& nvi = f.nvi;
  POINT ptCursor{};
  float fCursorHeading = 0.0f;
  const bool bCursor = bCursorActive(psWindowSpec, &ptCursor, &fCursorHeading);
  T_CHART_PANE_vCentre(&f, POINT{nBoatLon, nBoatLat}, fBoatHeading, nScale, bCursor, ptCursor, fCursorHeading);

  (void)gr_ResetRotationContext(&nvi.RotContext);
  nvi.nChartRotation = s32Normalised(T_CHART_s32GetChartOrientationAngle(f.bCursor ? TRUE : FALSE));
  if (!f.bCursor) {
    float fOld = 0.0f;
    if (!H_KEY_bFetch(KEY_ICHH, &fOld) || fOld != static_cast<float>(nvi.nChartRotation)) {
      (void)H_DATABASE_bUpdateValueFloat(KEY_ICHH.id, static_cast<float>(nvi.nChartRotation), CURSOR_PRIORITY);
    }
  }
  if (nvi.nChartRotation != 0) (void)gr_SetRotationAngle(&nvi.RotContext, nvi.nChartRotation);

  T_NAV_vInitNavViewGraphics(&nvi, &f.bm);
  (void)gr_SetTranspAttr(&nvi.GrContext, 0, 15);
  nvi.nWindowWidth = w.s32ClipRight + 1 - w.s32ClipLeft;
  nvi.nWindowHeight = f.bm.pixels_high;

  nvi.CenterOffset.x = w.s32ClipLeft < READOUT_COLUMN ? READOUT_COLUMN + (nvi.nWindowWidth - READOUT_COLUMN) / 2
                                                      : w.s32ClipLeft + nvi.nWindowWidth / 2;
  nvi.CenterOffset.y = w.s32ClipBottom + nvi.nWindowHeight / 2;
  if (f.bCursor) {
    (void)H_DATABASE_bUpdateValueS32(KEY_ICPX.id, nvi.CenterOffset.x, CURSOR_PRIORITY);
    (void)H_DATABASE_bUpdateValueS32(KEY_ICPY.id, nvi.CenterOffset.y, CURSOR_PRIORITY);
  }
  T_CHART_vSetBorderPixels(nvi.CenterOffset.x - (w.s32ClipLeft + READOUT_COLUMN),
                           w.s32ClipRight + 1 - nvi.CenterOffset.x, nvi.CenterOffset.y,
                           nvi.nWindowHeight - nvi.CenterOffset.y);

  nvi.nChartScale = T_CHART_s32AutoRange(&nvi, f.bLeft ? TRUE : FALSE);
  if (f.bCursor) {
    T_CHART_vUpdateVesselOffset(0.0f, 0.0f, f.bLeft ? TRUE : FALSE);
  } else {
    f.bCourseUp = u32Orientation != 0;
    f.nReadoutWidth = s32ReadoutWidth(f.bLeft);
    vVesselOffset(f, T_CHART_s32NominalPixelsPerMMM(nvi.nChartScale));
  }
  f.bHasOffset = f.bCursor || f.bVesselOffset;

  if (eLayer != s_Chart.eView) {
    s_Chart.eView = eLayer;
    s_stateMain.bInvalidateSavedBitmap = TRUE;
    s_stateLeft.bInvalidateSavedBitmap = TRUE;
  }
  T_CHART_PANE_vCheckSavedFrame(&f);

  const bool bInactiveOfTwo =
      eLayer == CHART_PLUS_CHART_VIEW_PRIORITY && psWindowSpec->drawWindowType != psWindowSpec->activeWindow;
  if (T_CHART_PANE_bBuildChart(&f)) {
    if (!bInactiveOfTwo) T_CHART_PANE_vPublishScale(KEY_ICPM, nvi.nPixelsPerMMM);
    T_CHART_PANE_vSaveFrame(&f);
  }

  T_CHART_PANE_vTexts(&f, s_Chart.bOverzoom && !U_CHART_GENERIC_bIsChartCardOpen() && !U_CHART_GENERIC_bIsPOSMode());
  T_NAV_vDrawChartOverlay(&nvi, bInactiveOfTwo ? FALSE : TRUE, f.bLeft ? TRUE : FALSE);
}

void T_CHART_vDrawChartOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, U32 u32Width, U32 u32Height) {
  WINDOW_SPECIFICATION window = *psWindowSpec;
  window.drawWindow.s32ClipRight = static_cast<S32>(u32Width);
  T_CHART_vDrawChartView(pBitmap, &window);
  const S32 nLeft = psWindowSpec->drawWindow.s32ClipLeft;
  const POINT outer{nLeft - 4, static_cast<S32>(u32Height)};
  const POINT inner{nLeft - 3, static_cast<S32>(u32Height)};
  G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(35), &outer, 5, G_SCREEN_HEIGHT);
  G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(32), &inner, 3, G_SCREEN_HEIGHT);
}
