// The layer-code callback chain of a detailed render; see the header. The
// photo pass decodes each photo straight into an assembly buffer at its
// destination rectangle (clipped to the buffer first), turns the square
// buffer once for a rotated chart, and blends the result over the image.
// Static buffers only: 1.5 MB final and 3.2 MB rotate buffer, owned by the
// chart task.
#include "chart/t_chart_layercb.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "chart/t_chart_render.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_cache.h"
#include "chartlib/ap_chart.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/nv_calc.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "imagery/iit_toolkit_standin.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"

namespace {

constexpr S32 FINAL_W = T_CHART_PHOTO_FINAL_W, FINAL_H = T_CHART_PHOTO_FINAL_H;
constexpr S32 ROT_SIDE = T_CHART_PHOTO_ROTATE_SIDE;
constexpr UCHAR LAYER_LAND = 62;       // '>'
constexpr UCHAR LAYER_LAND_EDGE = 38;  // '&'
constexpr UCHAR LAYER_61 = 61;
constexpr SINT LAYER_TYPE_AREA = 2;
constexpr U32 PHOTO_BACKGROUND_ENTRY = 151;
constexpr SINT UNFILLED_COLOUR = 15;
constexpr U32 DEFAULT_SPOT = 60;
constexpr S64 MAX_X = 20038300, EARTH_X = 40076600;
// The range factors of the photo searches, the view's own range first.
constexpr double RANGE_FACTORS[] = {1.0, 0.5, 2.0, 0.25, 4.0, 0.125, 8.0};

U32 s_aPhotoFinalBuffer[FINAL_W * FINAL_H / 2];
U32 s_aPhotoRotateBuffer[ROT_SIDE * ROT_SIDE / 2];
AP_TOPDOWN_INFO_PHOTOS s_ApTopDownInfo;
RODUVADE_OVERLAY_STYLE s_eOverlayStyle = RODUVADE_OVERLAY_HIDDEN;
std::atomic<U32> s_u32PhotosDrawn{0};

bool bArea(UCHAR ucCode) { return ch2_GetLayerTypeFromLayerCode(ucCode) == LAYER_TYPE_AREA; }

void vPass(PLTK_WINDOWINFO* pWin, PL_LAYERCODE_CALLBACK pNext, UCHAR ucCode) {
  pWin->LayerCodeCallback = pNext;
  if (pNext != nullptr) pNext(pWin, ucCode);
}

S64 s64Wrap(S64 x) {
  while (x > MAX_X) x -= EARTH_X;
  while (x < -MAX_X) x += EARTH_X;
  return x;
}

// The photos' target: which buffer, its size and the pixel of the view
// centre.
struct TARGET {
  ItlImage img;
  POINT centre;
};

// A box in Mercator metres relative to the view centre (x unwrapped).
struct BOX {
  S64 left, bottom, right, top;
};

POINT ptPixel(S64 dx, S64 dy, const TARGET& t, S32 nPixelsPerMMM) {
  POINT p{static_cast<S32>(std::clamp<S64>(dx, -MAX_X, MAX_X)), static_cast<S32>(std::clamp<S64>(dy, -MAX_X, MAX_X))};
  U_NAV_vConvertMMToPixelNoRotation(&p, &t.centre, nPixelsPerMMM);
  return p;
}

// Draws one photo's part inside the view box; TRUE when it was decoded.
bool bDrawPhoto(S32 s32ApId, const AP_TOPDOWN_INFO& info, const BOX& view, POINT ptCentre, const TARGET& t,
                S32 nPixelsPerMMM) {
  const AP_VIEW_CORNERS& a = info.sAreaCovered;
  const S64 w = S64{a.sUpperRight.ilongitude} - a.sLowerLeft.ilongitude;
  const S64 h = S64{a.sUpperRight.ilatitude} - a.sLowerLeft.ilatitude;
  // A photo without size or resolution has no pixel to place.
  if (w <= 0 || h <= 0 || info.usXResolution == 0 || info.usYResolution == 0) return false;
  if (std::memchr(info.ucFilePath, '\0', sizeof info.ucFilePath) == nullptr) return false;
  const S64 pl = s64Wrap(S64{a.sLowerLeft.ilongitude} - ptCentre.x);
  const BOX photo{pl, S64{a.sLowerLeft.ilatitude} - ptCentre.y, pl + w, S64{a.sUpperRight.ilatitude} - ptCentre.y};
  const BOX part{std::max(photo.left, view.left), std::max(photo.bottom, view.bottom),
                 std::min(photo.right, view.right), std::min(photo.top, view.top)};
  if (part.left >= part.right || part.bottom >= part.top) return false;

  const POINT p0 = ptPixel(part.left, part.bottom, t, nPixelsPerMMM);
  const POINT p1 = ptPixel(part.right, part.top, t, nPixelsPerMMM);
  const S64 xres = info.usXResolution, yres = info.usYResolution;
  S64 sl = xres * (part.left - photo.left) / w, st = yres * (photo.top - part.top) / h;
  S64 sw = xres * (part.right - part.left) / w, sh = yres * (part.top - part.bottom) / h;
  S64 dl = p0.x, dt = S64{t.img.height} - p1.y, dw = S64{p1.x} - p0.x, dh = S64{p1.y} - p0.y;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  // The destination clipped to the buffer before anything is decoded, the
  // source cut by the same share.
  const S64 cl = std::max<S64>(dl, 0), ct = std::max<S64>(dt, 0);
  const S64 cr = std::min<S64>(dl + dw, t.img.width), cb = std::min<S64>(dt + dh, t.img.height);
  if (cl >= cr || ct >= cb) return false;
  const S64 sl2 = sl + (cl - dl) * sw / dw, sr2 = sl + ((cr - dl) * sw + dw - 1) / dw;
  const S64 st2 = st + (ct - dt) * sh / dh, sb2 = st + ((cb - dt) * sh + dh - 1) / dh;
  const ItlRect src{static_cast<S32>(sl2), static_cast<S32>(st2), static_cast<S32>(std::max<S64>(sr2 - sl2, 1)),
                    static_cast<S32>(std::max<S64>(sb2 - st2, 1))};
  const ItlRect dst{static_cast<S32>(cl), static_cast<S32>(ct), static_cast<S32>(cr - cl), static_cast<S32>(cb - ct)};

  L_MUTEX_GUARD guard(RES_IIT);
  // A name that does not fit the name block is not built: the photo is
  // skipped.
  char* pcName = U_CHART_CACHE_pComposeAerialPhotoName(s32ApId, reinterpret_cast<const char*>(info.ucFilePath));
  if (pcName == nullptr) return false;
  ItlImage img = t.img;
  const iitError e = iitReadImage(pcName, &img, &src, &dst);
  H_MEMORY_vFree(pcName);
  return e == IIT_OK;
}

// Lists the photos of the view at one range and draws them; the number
// found.
U32 u32SearchAndDraw(S32 s32ApId, const AP_VIEW_RECT& rect, const BOX& view, double dRange, POINT ptCentre,
                     const TARGET& t, S32 nPixelsPerMMM, U32* pu32Drawn) {
  const AP_CHARTCONFIG cfg{s32ApId};
  AP_SECTIONCONTEXT sec{};
  U32 u32Found = 0;
  for (BOOL first = TRUE;; first = FALSE) {
    const ERRORCODE e = ap_GetBestTopdownPhotosInfoInViewInDevice(s32ApId, &cfg, first, dRange, rect, &sec,
                                                                  &s_ApTopDownInfo);
    if (e != NV_OK && e != AP_WARN_MORE_PHOTOS && e != AP_WARN_NO_PHOTO) return u32Found;
    const U32 n = std::min<U32>(s_ApTopDownInfo.iNoOfPhotos, AP_PHOTOS_PER_CALL);
    for (U32 i = 0; i < n; ++i) {
      ++u32Found;
      if (bDrawPhoto(s32ApId, s_ApTopDownInfo.sAp_TopDown_Info[i], view, ptCentre, t, nPixelsPerMMM)) ++*pu32Drawn;
    }
    if (e != AP_WARN_MORE_PHOTOS) return u32Found;
  }
}

void vFill(U32* pu32, size_t nWords, U16 u16Colour) {
  std::fill(pu32, pu32 + nWords, (static_cast<U32>(u16Colour) << 16) | u16Colour);
}

// Eight RGB565 pixels; every product of the blend fits a 16-bit lane
// (256 x 63 at most).
typedef U16 PIXELS8 __attribute__((vector_size(16)));

inline PIXELS8 v8Blend(PIXELS8 p, PIXELS8 c, U16 u16Photo, U16 u16Chart) {
  const PIXELS8 r = ((p >> 11) * u16Photo + (c >> 11) * u16Chart) >> 8;
  const PIXELS8 g = (((p >> 5) & 0x3F) * u16Photo + ((c >> 5) & 0x3F) * u16Chart) >> 8;
  const PIXELS8 b = ((p & 0x1F) * u16Photo + (c & 0x1F) * u16Chart) >> 8;
  return (r << 11) | (g << 5) | b;
}

// The photos over the image inside its clip rectangle.
void vBlend(const BITMAP& bm, const U16* pPhoto, U32 u32Weight) {
  U16* pChart = reinterpret_cast<U16*>(bm.pBuffer);
  const S32 stride = static_cast<S32>(bm.__u32PixelWidthOfBuffer);
  const S32 w = std::min(bm.pixels_wide, FINAL_W), h = std::min(bm.pixels_high, FINAL_H);
  const S32 x0 = std::clamp<S32>(bm.s32ClipLeft, 0, w), x1 = std::clamp<S32>(w - bm.s32ClipLeft, x0, w);
  const S32 y0 = std::clamp<S32>(bm.s32ClipBottom, 0, h), y1 = std::clamp<S32>(h - bm.s32ClipBottom, y0, h);
  const U16 a = static_cast<U16>(std::min<U32>(u32Weight, 256)), na = static_cast<U16>(256 - a);
  for (S32 row = y0; row < y1; ++row) {
    U16* pc = pChart + static_cast<size_t>(row) * stride;
    const U16* pp = pPhoto + static_cast<size_t>(row) * FINAL_W;
    if (a == 0) {
      std::memcpy(pc + x0, pp + x0, static_cast<size_t>(x1 - x0) * 2);
      continue;
    }
    S32 x = x0;
    for (; x + 8 <= x1; x += 8) {
      PIXELS8 p, c;
      std::memcpy(&p, pp + x, sizeof p);
      std::memcpy(&c, pc + x, sizeof c);
      const PIXELS8 out = v8Blend(p, c, na, a);
      std::memcpy(pc + x, &out, sizeof out);
    }
    for (; x < x1; ++x) pc[x] = T_CHART_u16PhotoBlend(pc[x], pp[x], a);
  }
}

bool bReadU32(FOURCHARID id, U32* pu) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu, &bValid) && bValid;
}

}  // namespace

U16 T_CHART_u16PhotoBlend(U16 u16Chart, U16 u16Photo, U32 u32Weight) {
  if (u32Weight == 0) return u16Photo;
  const U32 a = std::min<U32>(u32Weight, 256);
  const auto ch = [a](U32 p, U32 c) { return ((256 - a) * p + a * c) >> 8; };
  const U32 r = ch(u16Photo >> 11, u16Chart >> 11);
  const U32 g = ch((u16Photo >> 5) & 0x3F, (u16Chart >> 5) & 0x3F);
  const U32 b = ch(u16Photo & 0x1F, u16Chart & 0x1F);
  return static_cast<U16>((r << 11) | (g << 5) | b);
}

U32 T_CHART_u32AerialPhotosDrawn() { return s_u32PhotosDrawn.load(); }

void T_CHART_vMakeImageFindable(CHART_IMAGE* pImage, S32 nChartScale) {
  if (pImage == nullptr) return;
  L_MUTEX_GUARD guard(RES_CHART_IMAGES);
  pImage->nChartScale = nChartScale;
}

void T_CHART_vDrawAerialPhotos(CHART_IMAGE* pImage, NAV_VIEW_INFO* pNVI) {
  s_u32PhotosDrawn = 0;
  if (pImage == nullptr || pNVI == nullptr || pImage->pBitmap == nullptr) return;
  const S32 s32ApId = U_CHART_CACHE_s32GetAPChartId(pImage->MapContext.sMapHeader.iChartDeviceId);
  if (s32ApId < 0) return;
  const MAPVIEW2& mv = pImage->MapContext.sMapView;
  U32 u32Orientation = 0;
  const bool bNorthUp = !bReadU32(KEY_SCOR, &u32Orientation) || u32Orientation == 0;
  const POINT c = pNVI->ptOffsetCenterMM;
  const BITMAP& bm = *pImage->pBitmap;

  BOX view{};
  TARGET t{};
  if (bNorthUp) {
    S64 ww = S64{mv.sRightTopInMM.x} - mv.sLeftBottomInMM.x;
    if (ww <= 0) ww += EARTH_X;  // across 180 degrees
    const S64 left = s64Wrap(S64{mv.sLeftBottomInMM.x} - c.x);
    view = BOX{left, S64{mv.sLeftBottomInMM.y} - c.y, left + ww, S64{mv.sRightTopInMM.y} - c.y};
    t = TARGET{{reinterpret_cast<U8*>(s_aPhotoFinalBuffer), FINAL_W, FINAL_H, 2, sizeof s_aPhotoFinalBuffer},
               pNVI->CenterOffset};
    const S32 stride = static_cast<S32>(bm.__u32PixelWidthOfBuffer);
    const S32 rows = std::min<S32>(FINAL_H, static_cast<S32>(bm.__u32PixelHeightOfBuffer));
    const S32 cols = std::min<S32>(FINAL_W, stride);
    for (S32 row = 0; row < rows; ++row) {
      std::memcpy(reinterpret_cast<U16*>(s_aPhotoFinalBuffer) + static_cast<size_t>(row) * FINAL_W,
                  reinterpret_cast<const U16*>(bm.pBuffer) + static_cast<size_t>(row) * stride,
                  static_cast<size_t>(cols) * 2);
    }
  } else {
    POINT mid{};
    const POINT lb = mv.sLeftBottomInMM, rt = mv.sRightTopInMM;
    if (nv_MiddleMMPosition(&lb, &rt, &mid) != NV_OK) mid = c;
    const double w = static_cast<double>(s64Wrap(S64{rt.x} - lb.x)), h = static_cast<double>(S64{rt.y} - lb.y);
    const S64 half = static_cast<S64>((std::sqrt(w * w + h * h) + 1.0) / 2.0);
    const S64 mx = s64Wrap(S64{mid.x} - c.x), my = S64{mid.y} - c.y;
    view = BOX{mx - half, my - half, mx + half, my + half};
    t = TARGET{{reinterpret_cast<U8*>(s_aPhotoRotateBuffer), ROT_SIDE, ROT_SIDE, 2, sizeof s_aPhotoRotateBuffer},
               POINT{ROT_SIDE / 2, ROT_SIDE / 2}};
    const U16 u16Back = COLOR_colEntry(PHOTO_BACKGROUND_ENTRY);
    vFill(s_aPhotoRotateBuffer, std::size(s_aPhotoRotateBuffer), u16Back);
    vFill(s_aPhotoFinalBuffer, std::size(s_aPhotoFinalBuffer), u16Back);
  }

  // The index's view in absolute metres; right below left crosses 180.
  const AP_VIEW_RECT rect{static_cast<SINT>(s64Wrap(view.left + c.x)),
                          static_cast<SINT>(std::clamp<S64>(view.bottom + c.y, -MAX_X, MAX_X)),
                          static_cast<SINT>(s64Wrap(view.right + c.x)),
                          static_cast<SINT>(std::clamp<S64>(view.top + c.y, -MAX_X, MAX_X))};
  U32 u32Drawn = 0;
  for (double f : RANGE_FACTORS) {
    const double dRange = static_cast<double>(mv.fRange) * f;
    if (u32SearchAndDraw(s32ApId, rect, view, dRange, c, t, pNVI->nPixelsPerMMM, &u32Drawn) > 0) break;
  }
  s_u32PhotosDrawn = u32Drawn;
  if (u32Drawn == 0) return;

  if (!bNorthUp) {
    ItlImage final{reinterpret_cast<U8*>(s_aPhotoFinalBuffer), FINAL_W, FINAL_H, 2, sizeof s_aPhotoFinalBuffer};
    itlRotateImage(&t.img, &final, ROT_SIDE / 2, ROT_SIDE / 2, FINAL_W / 2, FINAL_H / 2,
                   static_cast<float>(pNVI->nChartRotation));
  }
  U32 u32Spot = DEFAULT_SPOT;
  if (!bReadU32(KEY_SPOT, &u32Spot)) u32Spot = DEFAULT_SPOT;
  vBlend(bm, reinterpret_cast<const U16*>(s_aPhotoFinalBuffer), T_CHART_u32PhotoWeight(u32Spot));
}

void T_CHART_vLayerCodeCallbackDrawAerialPhotos(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode) {
  const bool bReady = s_eOverlayStyle == RODUVADE_OVERLAY_LAND ? ucLayerCode != LAYER_LAND : !bArea(ucLayerCode);
  if (!bReady) return;
  T_CHART_vDrawAerialPhotos(s_pChartImage, s_pNVI);
  vPass(pWin,
        s_eOverlayStyle == RODUVADE_OVERLAY_LAND ? T_CHART_vLayerCodeCallbackFillUnfilledAreas
                                                 : T_CHART_vLayerCodeCallbackLatLonLines,
        ucLayerCode);
}

void T_CHART_vLayerCodeCallbackFillUnfilledAreas(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode) {
  if (ucLayerCode == LAYER_LAND || ucLayerCode == LAYER_LAND_EDGE) return;
  if (s_pNVI != nullptr) {
    (void)gr_PolyFillDrawInverseMask(&s_PolyFill_Chart, &s_pNVI->GrContext, UNFILLED_COLOUR, nullptr);
  }
  s_PolyFill_Chart.inversefillmask = nullptr;
  vPass(pWin, T_CHART_vLayerCodeCallbackLatLonLines, ucLayerCode);
}

void T_CHART_vLayerCodeCallbackLatLonLines(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode) {
  if (bArea(ucLayerCode)) return;
  BOOLEAN bGrid = FALSE;
  if (s_pNVI != nullptr && H_DATABASE_bFetchBoolean(KEY_SCLG, &bGrid) && bGrid != FALSE) {
    T_CHART_vRenderLatLonLines(s_pNVI, TRUE);
  }
  vPass(pWin, T_CHART_vLayerCodeCallbackHidden, ucLayerCode);
}

void T_CHART_vLayerCodeCallbackHidden(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode) {
  if (bArea(ucLayerCode) || ucLayerCode == LAYER_61) return;
  if (s_pChartImage != nullptr && s_pNVI != nullptr) {
    // From here the view task pastes the image while its lines, symbols and
    // texts are still being drawn.
    T_CHART_vMakeImageFindable(s_pChartImage, s_pNVI->nChartScale);
    T_CHART_vSetUpdateAvailable(s_pChartImage->bChartView);
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
  pWin->LayerCodeCallback = nullptr;
}

void T_CHART_vInstallLayerCallbacks(PLTK_WINDOWINFO* pWin, U32 u32OverlayStyle, U32 u32PhotoPercent) {
  s_eOverlayStyle = u32OverlayStyle <= RODUVADE_OVERLAY_LAND_AND_WATER ? static_cast<RODUVADE_OVERLAY_STYLE>(u32OverlayStyle)
                                                                        : RODUVADE_OVERLAY_LAND_AND_WATER;
  const bool bPhotos = s_eOverlayStyle != RODUVADE_OVERLAY_HIDDEN && u32PhotoPercent < 100;
  s_u32PhotosDrawn = 0;
  pWin->LayerCodeCallback = bPhotos ? T_CHART_vLayerCodeCallbackDrawAerialPhotos : T_CHART_vLayerCodeCallbackLatLonLines;
}
