// Chart image cache. The chart task takes, describes and returns images; the
// view task finds them. Invariant under resource 21: each of the first
// s_nChartImageCount images is in exactly one list, the free list (through
// pOlder) or the in-use list (newest first through pOlder, back through
// pNewer). An image being rendered carries scale 7 and rotation -5 until it
// is described, and the search passes over it by that mark, whatever path
// or scale it is asked for. The allocator's position moves only in the
// chart task, while no render runs.
#include "t_chart_image.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "generated/g_mutexes.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"

namespace {

constexpr S32 RENDERING_SCALE = T_CHART_IMAGE_UNPUBLISHED_SCALE;
constexpr S32 RENDERING_ROTATION = -5;
constexpr S32 MERCATOR_CIRCUMFERENCE = 40076600;

CHART_IMAGE s_aChartImage[T_CHART_IMAGE_COUNT];
BITMAP s_aChartBitmap[T_CHART_IMAGE_COUNT];
alignas(64) U8 s_aChartBitmapBuffer[T_CHART_IMAGE_COUNT * T_CHART_IMAGE_BYTES];
CHART_IMAGE* s_pUnused = nullptr;
CHART_IMAGE* s_pNewest = nullptr;
CHART_IMAGE* s_pOldest = nullptr;
// The image the view task is copying outside the library: the render takes
// another, so no pixel is cleared under the copy. Under resource 21.
CHART_IMAGE* s_pPasting = nullptr;
S32 s_nChartImageCount = T_CHART_IMAGE_COUNT;
U8* s_pbMallocPosition = s_aChartBitmapBuffer + sizeof s_aChartBitmapBuffer;
std::atomic<U32> s_u32MemoryGeneration{0};
// Written by the view task, read by both tasks' searches and view choices
// (the chart task may choose a view with resource 21 held).
std::atomic<S32> s_nBorderPixelsLeft{0};
std::atomic<S32> s_nBorderPixelsRight{0};
std::atomic<S32> s_nBorderPixelsBottom{0};
std::atomic<S32> s_nBorderPixelsTop{0};

inline bool bRendering(const CHART_IMAGE* p) {
  return p->nChartScale == RENDERING_SCALE && p->nChartRotation == RENDERING_ROTATION;
}

// Call with resource 21 held.
void vUnlinkInUse(CHART_IMAGE* p) {
  if (p->pNewer != nullptr) p->pNewer->pOlder = p->pOlder;
  else s_pNewest = p->pOlder;
  if (p->pOlder != nullptr) p->pOlder->pNewer = p->pNewer;
  else s_pOldest = p->pNewer;
  p->pOlder = p->pNewer = nullptr;
}

void vPushNewest(CHART_IMAGE* p) {
  p->pNewer = nullptr;
  p->pOlder = s_pNewest;
  if (s_pNewest != nullptr) s_pNewest->pNewer = p;
  else s_pOldest = p;
  s_pNewest = p;
}

// Images 0 .. count-1 free in index order, none in use.
void vDropAll() {
  for (S32 i = 0; i < s_nChartImageCount; ++i) {
    s_aChartImage[i].pOlder = i + 1 < s_nChartImageCount ? &s_aChartImage[i + 1] : nullptr;
    s_aChartImage[i].pNewer = nullptr;
  }
  s_pUnused = s_nChartImageCount > 0 ? &s_aChartImage[0] : nullptr;
  s_pNewest = s_pOldest = nullptr;
}

// How long a paste waits for the render drawing its image to reach a
// checkpoint; a frame without the image beats a stalled view task.
constexpr U32 PASTE_WAIT_MS = 50;
// The pane's part of the image at the view's centre; strips beyond it get
// the background.
void vPaste(NAV_VIEW_INFO* pNVI, BITMAP* pImage, POINT ptImageCentre, S32 nClipLeft, S32 nClipBottom);

}  // namespace

void T_CHART_vInitChartImages() {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  for (S32 i = 0; i < T_CHART_IMAGE_COUNT; ++i) {
    CHART_IMAGE& image = s_aChartImage[i];
    image = CHART_IMAGE{};
    const U32* pu32Pixels =
        reinterpret_cast<const U32*>(s_aChartBitmapBuffer + static_cast<size_t>(i) * T_CHART_IMAGE_BYTES);
    image.pBitmap = G_BUFFERS_pCreateBitmap(T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT, &s_aChartBitmap[i], pu32Pixels);
    std::strcpy(image.PathID, T_CHART_INVALID_PATH);
  }
  s_nChartImageCount = T_CHART_IMAGE_COUNT;
  s_pbMallocPosition = s_aChartBitmapBuffer + sizeof s_aChartBitmapBuffer;
  ++s_u32MemoryGeneration;
  s_pPasting = nullptr;
  vDropAll();
}

CHART_IMAGE* T_CHART_pTakeChartImage() {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  CHART_IMAGE* p = s_pUnused;
  if (p == s_pPasting && p != nullptr) p = p->pOlder;  // the next unused one
  if (p != nullptr) {
    if (p == s_pUnused) s_pUnused = p->pOlder;
    else s_pUnused->pOlder = p->pOlder;
    vPushNewest(p);
  } else {
    p = s_pOldest;
    if (p == s_pPasting && p != nullptr) p = p->pNewer;  // the next oldest
    if (p == nullptr) return nullptr;  // no usable image at all
    if (p != s_pNewest) {
      vUnlinkInUse(p);
      vPushNewest(p);
    }
  }
  p->nChartScale = RENDERING_SCALE;
  p->nChartRotation = RENDERING_ROTATION;
  p->bRenderComplete = FALSE;
  return p;
}

void T_CHART_vSetImageBeingPasted(CHART_IMAGE* pImage) {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  s_pPasting = pImage;
}

void T_CHART_vDescribeChartImage(CHART_IMAGE* pImage, const CHART_IMAGE_VIEW* pView) {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  pImage->bRenderComplete = FALSE;
  pImage->nPixelsPerMMM = pView->nPixelsPerMMM;
  pImage->ptCenterRel = pView->ptCenterRel;
  pImage->RotContext = pView->RotContext;
  pImage->nSuitability = pView->nSuitability;
  pImage->bChartView = pView->bChartView;
  pImage->nChartRotation = pView->nChartRotation;
  pImage->nChartScale = pView->nChartScale;
  std::memset(pImage->PathID, 0, sizeof pImage->PathID);
  if (pView->pcPath != nullptr) std::strncpy(pImage->PathID, pView->pcPath, sizeof pImage->PathID - 1);
  pImage->PlotsmithTransparency = pView->PlotsmithTransparency;
  pImage->Chart_Type = pView->Chart_Type;
}

void T_CHART_vSetChartImageComplete(CHART_IMAGE* pImage, BOOLEAN bComplete) {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  pImage->bRenderComplete = bComplete;
}

void T_CHART_vInvalidateChartImage(CHART_IMAGE* pImage) {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  std::strcpy(pImage->PathID, T_CHART_INVALID_PATH);
}

void T_CHART_vReturnUnusedChartImage(CHART_IMAGE* pImage) {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  vUnlinkInUse(pImage);
  pImage->pOlder = s_pUnused;
  s_pUnused = pImage;
}

void T_CHART_vInvalidateChartImages() {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  vDropAll();
}

void T_CHART_vSetBorderPixels(S32 nLeft, S32 nRight, S32 nBottom, S32 nTop) {
  s_nBorderPixelsLeft = nLeft;
  s_nBorderPixelsRight = nRight;
  s_nBorderPixelsBottom = nBottom;
  s_nBorderPixelsTop = nTop;
}

void T_CHART_vGetBorderPixels(S32* pnLeft, S32* pnRight, S32* pnBottom, S32* pnTop) {
  *pnLeft = s_nBorderPixelsLeft;
  *pnRight = s_nBorderPixelsRight;
  *pnBottom = s_nBorderPixelsBottom;
  *pnTop = s_nBorderPixelsTop;
}

S32 T_CHART_nRotationDifference(S32 a, S32 b) {
  S32 d = (a - b) % 360;
  if (d < 0) d += 360;
  return d > 180 ? 360 - d : d;
}

CHART_IMAGE* T_CHART_pGetChartImage(const POINT* pptCenter, S32 nChartRotation, S32 nChartScale, POINT* pptCenterRel,
                                    BOOLEAN* pbCovered, BOOLEAN bChartView, BOOLEAN bHasOffset,
                                    const char* ChartPathString, U8 ChartTransparency, U8 Chart_Type) {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  CHART_IMAGE* pCovering = nullptr;
  CHART_IMAGE* pPartial = nullptr;
  POINT ptCovering{}, ptPartial{};
  S32 nBestShortfall = T_CHART_IMAGE_MAX_SHORTFALL;
  // An open lake chart draws at the engine's nearest scale: offsets within
  // an image scale by the view's scale over that one (1 without a lake chart).
  const double dLakeScale = U_CHART_GENERIC_fScaleAdjustment(nullptr);
  if (ChartPathString != nullptr && std::strcmp(ChartPathString, T_CHART_INVALID_PATH) != 0) {
    for (CHART_IMAGE* p = s_pNewest; p != nullptr; p = p->pOlder) {
      if (bRendering(p) || std::strncmp(p->PathID, T_CHART_INVALID_PATH, sizeof p->PathID) == 0) continue;
      const S32 nTurn = T_CHART_nRotationDifference(p->nChartRotation, nChartRotation);
      if (bHasOffset && nTurn > 20) continue;
      if (p->nChartScale != nChartScale || std::strncmp(p->PathID, ChartPathString, sizeof p->PathID) != 0 ||
          p->bChartView != bChartView || p->PlotsmithTransparency != ChartTransparency ||
          p->Chart_Type != Chart_Type)
        continue;
      if (pCovering != nullptr &&
          (!p->bRenderComplete || (p->nSuitability <= pCovering->nSuitability &&
                                   nTurn >= T_CHART_nRotationDifference(pCovering->nChartRotation, nChartRotation))))
        continue;
      POINT pt;
      T_CHART_vConvertMMtoRelPixel(&p->MapContext, pptCenter, &pt);
      pt.x = static_cast<S32>(std::lround((pt.x - p->ptCenterRel.x) * dLakeScale));
      pt.y = static_cast<S32>(std::lround((pt.y - p->ptCenterRel.y) * dLakeScale));
      pt = u_nav_detail::ptRotate(&p->RotContext, pt);
      const S32 w = p->pBitmap->pixels_wide, h = p->pBitmap->pixels_high;
      pt.x += w / 2;
      pt.y += h / 2;
      if (pt.x <= 0 || pt.x >= w || pt.y <= 0 || pt.y >= h) continue;
      if (s_nBorderPixelsLeft < pt.x && pt.x < w - s_nBorderPixelsRight && s_nBorderPixelsBottom < pt.y &&
          pt.y < h - s_nBorderPixelsTop) {
        pCovering = p;
        ptCovering = pt;
        continue;
      }
      S32 nShortfall = 0;
      const S32 parts[4] = {s_nBorderPixelsLeft - pt.x, s_nBorderPixelsRight + pt.x - w,
                            s_nBorderPixelsBottom - pt.y, s_nBorderPixelsTop + pt.y - h};
      for (S32 n : parts)
        if (n > 0) nShortfall += n;
      if (nShortfall < nBestShortfall) {
        nBestShortfall = nShortfall;
        pPartial = p;
        ptPartial = pt;
      }
    }
  }
  CHART_IMAGE* pResult = pCovering != nullptr ? pCovering : pPartial;
  if (pbCovered != nullptr) *pbCovered = pCovering != nullptr || pPartial == nullptr ? TRUE : FALSE;
  if (pResult != nullptr) {
    if (pResult != s_pNewest) {
      vUnlinkInUse(pResult);
      vPushNewest(pResult);
    }
    if (pptCenterRel != nullptr) *pptCenterRel = pCovering != nullptr ? ptCovering : ptPartial;
  }
  return pResult;
}

BOOLEAN T_CHART_bExistingImageServes(const CHART_IMAGE* pExistingChartImage, S32 nViewRotation, S32 nSuitability,
                                     BOOLEAN bCoveredByView, BOOLEAN bCoveredByImage) {
  if (pExistingChartImage == nullptr) return FALSE;
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  if (!bCoveredByImage && bCoveredByView) return FALSE;
  if (T_CHART_nRotationDifference(pExistingChartImage->nChartRotation, nViewRotation) > 5) return FALSE;
  return pExistingChartImage->nSuitability >= nSuitability ? TRUE : FALSE;
}

BOOLEAN T_CHART_bIsChartImageSuitable(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage, CHART_IMAGE* pExistingChartImage,
                                      S32 /*nOverZoom*/, S32 nSuitability, BOOLEAN bCoveredByView, BOOLEAN bChartView,
                                      BOOLEAN bCoveredByImage) {
  const S32 nOverzoom = U_CHART_GENERIC_bIsChartCardOpen() ? 24 : 6;
  MAPCONTEXT2* pContext = &pChartImage->MapContext;
  const ERRORCODE e = T_CHART_eChooseView(CHART_FILETYPE_NV2, pNVI->nChartScale, &pNVI->ptOffsetCenterMM, pContext,
                                          &pNVI->ptCenterRel, nOverzoom, &nSuitability, &bCoveredByView, bChartView);
  if (e != NV_OK || pContext->sMapView.sLeftBottomInMM.y == pContext->sMapView.sRightTopInMM.y) return TRUE;
  return T_CHART_bExistingImageServes(pExistingChartImage, pNVI->nChartRotation, nSuitability, bCoveredByView,
                                      bCoveredByImage);
}

BOOLEAN T_CHART_bRenderingAvailable(NAV_VIEW_INFO* pNVI, S32 nClipLeft, S32 nClipBottom, BOOLEAN* pbOverzoom,
                                    BOOLEAN* pbCovered, BOOLEAN* pbComplete, BOOLEAN bChartView, BOOLEAN bHasOffset,
                                    U32 nLeftPane) {
  if (!T_CHART_bChartsAvailable()) return FALSE;
  char acPath[U_CHART_GENERIC_PATH_SIZE + 1] = "";
  U_CHART_GENERIC_vGetCurrentPathName(acPath);
  POINT ptImageCentre{};
  BOOLEAN bCovered = TRUE;
  BITMAP* pImage = nullptr;
  bool bBeingDrawn = false;
  {
    // Found and marked in one hold of the list: the render cannot take the
    // image in between, and one it draws into is known as such.
    L_MUTEX_GUARD guard(RES_CHART_IMAGES);
    CHART_IMAGE* p = T_CHART_pGetChartImage(&pNVI->ptOffsetCenterMM, pNVI->nChartRotation, pNVI->nChartScale,
                                            &ptImageCentre, &bCovered, bChartView, bHasOffset, acPath, 0,
                                            static_cast<U8>(nLeftPane != 0 ? 1 : 0));
    if (p == nullptr) return FALSE;
    pNVI->nChartRotation = p->nChartRotation;
    pNVI->RotContext = p->RotContext;
    pNVI->nPixelsPerMMM = p->nPixelsPerMMM;
    if (pbOverzoom != nullptr) *pbOverzoom = p->MapContext.sChartView.iScaling < 0 ? TRUE : FALSE;
    if (pbComplete != nullptr) *pbComplete = p->bRenderComplete;
    pImage = p->pBitmap;
    bBeingDrawn = p == T_CHART_pImageBeingDrawn();
    if (!bBeingDrawn) T_CHART_vSetImageBeingPasted(p);
  }
  if (pbCovered != nullptr) *pbCovered = bCovered;
  pNVI->ptCenterRel = ptImageCentre;
  // An image the render still draws into is copied only inside the library.
  if (bBeingDrawn && !T_CHART_bEnterLibraryFromRender(PASTE_WAIT_MS)) return FALSE;
  vPaste(pNVI, pImage, ptImageCentre, nClipLeft, nClipBottom);
  if (bBeingDrawn) {
    T_CHART_vLeaveLibrary();
  } else {
    T_CHART_vSetImageBeingPasted(nullptr);
  }
  return TRUE;
}

namespace {

void vPaste(NAV_VIEW_INFO* pNVI, BITMAP* pImage, POINT ptImageCentre, S32 nClipLeft, S32 nClipBottom) {
  BITMAP* pPane = pNVI->pBitmap;
  const S32 w = pPane->s32ClipRight - pPane->s32ClipLeft + 1;
  const S32 h = pPane->s32ClipTop - pPane->s32ClipBottom + 1;
  const S32 sx = nClipLeft + ptImageCentre.x - pNVI->CenterOffset.x;
  const S32 sy = nClipBottom + ptImageCentre.y - pNVI->CenterOffset.y;
  const S32 x0 = sx < 0 ? 0 : sx, y0 = sy < 0 ? 0 : sy;
  const S32 x1 = sx + w > pImage->pixels_wide ? pImage->pixels_wide : sx + w;
  const S32 y1 = sy + h > pImage->pixels_high ? pImage->pixels_high : sy + h;
  const COLOR background = COLOR_colEntry(100);
  const auto vFill = [&](S32 x, S32 y, S32 fw, S32 fh) {
    if (fw <= 0 || fh <= 0) return;
    const POINT at{x, y};
    G_BOX_vDrawFilled(pPane, background, &at, static_cast<U32>(fw), static_cast<U32>(fh));
  };
  if (x0 >= x1 || y0 >= y1) {
    vFill(nClipLeft, nClipBottom, w, h);
    return;
  }
  vFill(nClipLeft, nClipBottom, x0 - sx, h);                       // left
  vFill(nClipLeft + (x1 - sx), nClipBottom, sx + w - x1, h);       // right
  vFill(nClipLeft + (x0 - sx), nClipBottom, x1 - x0, y0 - sy);     // bottom
  vFill(nClipLeft + (x0 - sx), nClipBottom + (y1 - sy), x1 - x0, sy + h - y1);  // top
  const POINT dest{nClipLeft + (x0 - sx), nClipBottom + (y0 - sy)};
  const POINT src{x0, y0};
  G_BMP_vPlaceLogicalOnLogical(pPane, &dest, pImage, &src, static_cast<U32>(x1 - x0), static_cast<U32>(y1 - y0));
}

}  // namespace

void* T_CHART_pvMalloc(U32 nBytes) {
  const size_t nFree = static_cast<size_t>(s_pbMallocPosition - s_aChartBitmapBuffer);
  // Aligned for any record; a request that would reach the area's start
  // gets nothing rather than resetting the unit.
  const size_t nTake = (static_cast<size_t>(nBytes) + 7u) & ~size_t{7};
  if (nTake >= nFree) return nullptr;
  s_pbMallocPosition -= nTake;
  const S32 nFit = static_cast<S32>((s_pbMallocPosition - s_aChartBitmapBuffer) / T_CHART_IMAGE_BYTES);
  if (nFit < s_nChartImageCount) {
    L_MUTEX_GUARD guard(RES_CHART_IMAGES);
    s_nChartImageCount = nFit;
    vDropAll();
  }
  return s_pbMallocPosition;
}

void T_CHART_vResetChartMemory() {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  ++s_u32MemoryGeneration;
  s_pbMallocPosition = s_aChartBitmapBuffer + sizeof s_aChartBitmapBuffer;
  s_nChartImageCount = T_CHART_IMAGE_COUNT;
  vDropAll();
}

U32 T_CHART_u32ChartMemoryGeneration() { return s_u32MemoryGeneration; }

void* T_CHART_vpAlloc() { return s_aChartBitmapBuffer; }

S32 T_CHART_nChartImageCount() {
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  return s_nChartImageCount;
}

void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pMapContext, const POINT* pptMM, POINT* pptRel) {
  const MAPHEADER2& h = pMapContext->sMapHeader;
  S64 dx = S64{pptMM->x} - pMapContext->sMapView.sLeftBottomInMM.x;
  S64 w = S64{h.slRightInMercatorMeters} - h.slLeftInMercatorMeters;
  if (dx < 0) dx += MERCATOR_CIRCUMFERENCE;
  if (w < 0) w += MERCATOR_CIRCUMFERENCE;
  const S64 hgt = S64{h.slTopInMercatorMeters} - h.slBottomInMercatorMeters;
  S64 x = w != 0 ? dx * h.slResolutionX / w : 0;
  S64 y = hgt != 0 ? (S64{pptMM->y} - pMapContext->sMapView.sLeftBottomInMM.y) * h.slResolutionY / hgt : 0;
  const SINT s = pMapContext->sMapZoom.iScaling;
  if (s > 0) {
    x += S64{1} << (s > 32 ? 31 : s - 1);
    y += S64{1} << (s > 32 ? 31 : s - 1);
  }
  pptRel->x = static_cast<S32>(CH2_s64Shift(x, s));
  pptRel->y = static_cast<S32>(CH2_s64Shift(y, s));
}
