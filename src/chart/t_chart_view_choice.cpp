// The chart view's geometry, shared by the view task and the chart task: the
// choice of map and zoom for a centre and scale, the chart orientation, and
// the conversions between Mercator metres and a map's pixels. These use only
// their arguments, the settings and the chart tables, which the chart task
// fills while no render runs.
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "chart/t_chart_image.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_key.h"

namespace {

constexpr S64 WORLD_X = NV_WORLD_X;
constexpr S32 HALF_X = NV_MAX_X;

// Autopilot modes that follow a recorded track or a contour.
constexpr U32 PIVORA_WAKELINE_REV_MODE = 1;
constexpr U32 PIVORA_WAKELINE_FWD_MODE = 2;
constexpr U32 PIVORA_CONTOUR_MODE = 9;
// Above this speed (km/h) Course-Up without navigation follows the heading.
constexpr double COURSE_UP_MOVING_KMH = 2.1598230641613805;

// Orientation memory, shared by the view and chart tasks.
std::atomic<bool> s_bNavigationSeen{false};
std::atomic<S32> s_nLastCourseAngle{0};
std::atomic<bool> s_bHeadingHeld{false};
std::atomic<float> s_fHeldHeading{0.0f};

S64 s64WrapX(S64 dx) {
  while (dx > HALF_X) dx -= WORLD_X;
  while (dx < -HALF_X) dx += WORLD_X;
  return dx;
}

// A border distance in pixels of the pane, in map metres: border * 2^k * span
// / resolution. A shift outside 0..31 cannot be a sensible zoom and counts as
// not covering.
bool bBorderFits(S32 nBorder, S32 k, S64 nSpan, S64 nResolution, S64 nRoom) {
  if (k < 0 || k > 31 || nResolution <= 0) return false;
  const __int128 need = static_cast<__int128>(nBorder < 0 ? 0 : nBorder) * (static_cast<__int128>(1) << k) * nSpan /
                        nResolution;
  return need <= nRoom;
}

bool bInsideMap(const MAPHEADER2& h, const POINT& c) {
  if (c.y < h.slBottomInMercatorMeters || c.y > h.slTopInMercatorMeters) return false;
  if (h.slLeftInMercatorMeters > h.slRightInMercatorMeters) {
    return c.x >= h.slLeftInMercatorMeters || c.x <= h.slRightInMercatorMeters;
  }
  return c.x >= h.slLeftInMercatorMeters && c.x <= h.slRightInMercatorMeters;
}

bool bCovers(const MAPHEADER2& h, const POINT& c, S32 k) {
  S32 nLeft = 0, nRight = 0, nBottom = 0, nTop = 0;
  T_CHART_vGetBorderPixels(&nLeft, &nRight, &nBottom, &nTop);
  S64 w = S64{h.slRightInMercatorMeters} - h.slLeftInMercatorMeters;
  if (w < 0) w += WORLD_X;
  const S64 hgt = S64{h.slTopInMercatorMeters} - h.slBottomInMercatorMeters;
  const S64 roomRight = s64WrapX(S64{h.slRightInMercatorMeters} - c.x);
  const S64 roomLeft = s64WrapX(S64{c.x} - h.slLeftInMercatorMeters);
  return bBorderFits(nRight, k, w, h.slResolutionX, roomRight) &&
         bBorderFits(nLeft, k, w, h.slResolutionX, roomLeft) &&
         bBorderFits(nTop, k, hgt, h.slResolutionY, S64{h.slTopInMercatorMeters} - c.y) &&
         bBorderFits(nBottom, k, hgt, h.slResolutionY, S64{c.y} - h.slBottomInMercatorMeters);
}

struct CANDIDATE {
  S32 nEntry = -1;
  S32 nMap = -1;
  S32 nBest = 0;
  S32 nValue = 0;
  bool bRemovable = false;
};

}  // namespace

BOOLEAN T_CHART_bChartSelected(const T_CHART_SETUP_TABLES& t, S32 nEntry, CHART_FILETYPE eChartFileType) {
  const S32 nId = t.aChartList[nEntry].iChartId;
  if (t.apMapDirectory[nEntry] == nullptr || t.apnBestChartScale[nEntry] == nullptr || nId < 0 ||
      nId >= T_CHART_READB_LIST_SIZE)
    return FALSE;
  if (U_CHART_CACHE_eGetChartFileType(nId) != eChartFileType) return FALSE;
  if (U_CHART_GENERIC_bIsChartCardOpen() || eChartFileType != CHART_FILETYPE_NV2) return TRUE;
  U32 u32Select = 0;
  if (!H_DATABASE_bFetchU32(KEY_SCSL, &u32Select)) u32Select = 0;
  const U32 u32Type = t.aeChartSelectFileType[nId];
  if (u32Select == 0) return u32Type != CHART_SELECT_BOTTOMFISHNCHIP && u32Type != CHART_SELECT_TOPFISHNCHIP;
  return u32Select == u32Type ? TRUE : FALSE;
}

BOOLEAN T_CHART_bPickMap(const T_CHART_SETUP_TABLES& t, CHART_FILETYPE eChartFileType, S32 nChartScale,
                         const POINT* pptCenterMM, S32 nAllowedOverzoomLevels, CHART_VIEW_PICK* pPick) {
  CANDIDATE lower, higher, uncovered;
  const S32 S = nChartScale;
  for (S32 e = 0; e < t.nNumCharts && e < T_CHART_READB_LIST_SIZE; ++e) {
    if (!T_CHART_bChartSelected(t, e, eChartFileType)) continue;
    const MAPDIRECTORY2* pDir = t.apMapDirectory[e];
    for (S32 j = 0; j < pDir->iNumOfMaps; ++j) {
      const MAPHEADER2& h = pDir->sMapHeader[j];
      const S32 R = t.apnBestChartScale[e][j];
      if (S < R - nAllowedOverzoomLevels) continue;
      if (lower.nEntry >= 0 && lower.nBest >= R) continue;
      if (higher.nEntry >= 0 && higher.nBest <= R) continue;
      if (!bInsideMap(h, *pptCenterMM)) continue;
      const S32 nDevice = h.iChartDeviceId;
      const bool bRemovable =
          nDevice >= 0 && nDevice < T_CHART_READB_LIST_SIZE && t.abChartDeviceIsRemovable[nDevice] != FALSE;
      const CANDIDATE c{e, j, R, 0, bRemovable};
      if (!bCovers(h, *pptCenterMM, S - R + h.sEnvLim.iMaxOvz)) {
        if (uncovered.nEntry < 0 || R > uncovered.nBest) {
          uncovered = c;
          uncovered.nValue = R - 25;
        }
        continue;
      }
      CANDIDATE& slot = S < R ? higher : lower;
      if (slot.nEntry >= 0 && slot.bRemovable && !bRemovable) continue;
      slot = c;
      slot.nValue = S < R ? S - R : R - S;
    }
  }
  const CANDIDATE* p = nullptr;
  S32 nSuitability = 0;
  BOOLEAN bCovered = TRUE;
  if (lower.nEntry >= 0) {
    p = &lower;
    nSuitability = lower.nValue - 25;
  } else if (higher.nEntry >= 0) {
    p = &higher;
    nSuitability = higher.nValue - 75;
  } else if (uncovered.nEntry >= 0) {
    p = &uncovered;
    nSuitability = uncovered.nValue - 100;
    bCovered = FALSE;
  }
  if (p == nullptr) return FALSE;
  if (bCovered && p->bRemovable) nSuitability += 25;
  *pPick = CHART_VIEW_PICK{p->nEntry, p->nMap, nSuitability, bCovered};
  return TRUE;
}

ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                              MAPCONTEXT2* pMapContext, POINT* pptCenterRel, S32 nAllowedOverzoomLevels,
                              S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN /*bChartView*/) {
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  if (t.nNumCharts <= 0) return T_CHART_NO_VIEW;
  CHART_VIEW_PICK pick{};
  if (!T_CHART_bPickMap(t, eChartFileType, nChartScale, pptCenterMM, nAllowedOverzoomLevels, &pick)) {
    return T_CHART_NO_VIEW;
  }
  if (pnSuitability != nullptr) *pnSuitability = pick.nSuitability;
  if (pbCovered != nullptr) *pbCovered = pick.bCovered;
  const MAPHEADER2& h = t.apMapDirectory[pick.nEntry]->sMapHeader[pick.nMap];
  const S32 R = t.apnBestChartScale[pick.nEntry][pick.nMap];
  ERRORCODE e = ch2_SetMapHeader(pMapContext, &h);
  if (NV_bIsError(e)) return e;
  e = ch2_CalcMapZoom(pMapContext, nChartScale + h.sEnvLim.iMaxOvz - R, pMapContext->sVideoSize.iWidth,
                      pMapContext->sVideoSize.iHeight);
  if (NV_bIsError(e)) return e;
  POINT ptAbs{};
  e = ch2_MeterToPixel(pMapContext, pptCenterMM, &ptAbs);
  if (NV_bIsError(e)) return e;

  const MAPZOOM2& z = pMapContext->sMapZoom;
  const S64 nAlign = S64{1} << (h.sEnvLim.iMaxOvz < 0 ? 0 : (h.sEnvLim.iMaxOvz > 30 ? 30 : h.sEnvLim.iMaxOvz));
  const auto origin = [nAlign](S64 centre, S64 size, S64 resolution) {
    S64 o = centre - size / 2;
    if (o > resolution - size) o = resolution - size;
    if (o < 0) o = 0;
    return static_cast<S32>(o - o % nAlign);
  };
  MAPVIEW2& v = pMapContext->sMapView;
  const POINT org{origin(ptAbs.x, z.slGCSizeX, h.slResolutionX), origin(ptAbs.y, z.slGCSizeY, h.slResolutionY)};
  v.sPointScreenOrg = org;
  v.sPointLeftBottom = org;
  v.sPointRightTop = POINT{static_cast<S32>(org.x + z.slGCSizeX), static_cast<S32>(org.y + z.slGCSizeY)};
  v.sPointMiddle = POINT{static_cast<S32>((S64{v.sPointLeftBottom.x} + v.sPointRightTop.x) / 2),
                         static_cast<S32>((S64{v.sPointLeftBottom.y} + v.sPointRightTop.y) / 2)};
  v.fRange = static_cast<FLOAT>(h.fMinField * z.fEle * CH2_NM_PER_FIELD_METRE);
  if (!NV_bIsError(ch2_PixelToMeter(pMapContext, &v.sPointLeftBottom, &v.sLeftBottomInMM))) {
    (void)ch2_PixelToMeter(pMapContext, &v.sPointRightTop, &v.sRightTopInMM);
  }
  POINT ptRel{};
  T_CHART_vConvertMMtoRelPixel(pMapContext, pptCenterMM, &ptRel);
  if (pptCenterRel != nullptr) *pptCenterRel = ptRel;
  e = ch2_CalcChartView(pMapContext);
  if (NV_bIsError(e)) return e;
  e = ch2_CountLayers(pMapContext);
  if (NV_bIsError(e)) return e;
  return NV_OK;
}

void T_CHART_vConvertRelPixelToMM(const MAPCONTEXT2* pMapContext, POINT* pPoint) {
  POINT ptAbs{};
  (void)ch2_AbsolutePixels(pMapContext, pPoint, &ptAbs);
  (void)ch2_PixelToMeter(pMapContext, &ptAbs, pPoint);
}

S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive) {
  float f = 0.0f;
  if (bCursorActive && H_KEY_bRead(KEY_ICHH, &f) && std::isfinite(f)) return static_cast<S32>(lrintf(f));

  bool bFollowsTrack = false;
  U32 u32Kvah = 0;
  BOOLEAN bKvno = FALSE;
  if (H_KEY_bFetch(KEY_KVNO, &bKvno) && bKvno) {
    U32 u32Mode = 0;
    if (H_KEY_bFetch(KEY_KVMD, &u32Mode)) {
      bFollowsTrack = u32Mode == PIVORA_WAKELINE_REV_MODE || u32Mode == PIVORA_WAKELINE_FWD_MODE ||
                      u32Mode == PIVORA_CONTOUR_MODE;
    }
    if (!bFollowsTrack && !H_KEY_bFetch(KEY_KVAH, &u32Kvah)) u32Kvah = 0;
  }
  U32 u32Inip = 0;
  const bool bNavigating = H_KEY_bFetch(KEY_INIP, &u32Inip) && u32Inip != 0;
  if (bNavigating || bFollowsTrack || u32Kvah != 0) s_bNavigationSeen = true;

  U32 u32Orientation = 0;
  if (!H_KEY_bFetch(KEY_SCOR, &u32Orientation) || u32Orientation == 0) return 0;
  const auto bValid = [](DB_KEY<float> key, float* pf) { return H_KEY_bRead(key, pf) && std::isfinite(*pf); };
  if (u32Orientation == 1) {
    if (bValid(KEY_IHDC, &f) || bValid(KEY_IHDG, &f)) return static_cast<S32>(lrintf(f));
    return 0;
  }
  if (u32Orientation != 2) return 0;
  if (bNavigating || bFollowsTrack) {
    S32 n = 0;
    if (u32Kvah != 0) n = static_cast<S32>(u32Kvah) - 1;
    else if (bValid(KEY_ITRK, &f)) n = static_cast<S32>(lrintf(f));
    s_nLastCourseAngle = n;
    return n;
  }
  if (u32Kvah != 0) {
    s_nLastCourseAngle = static_cast<S32>(u32Kvah) - 1;
    return s_nLastCourseAngle;
  }
  if (s_bNavigationSeen) return s_nLastCourseAngle;
  float fHeading = 0.0f;
  const bool bHeading = bValid(KEY_IHDG, &fHeading);
  if (!s_bHeadingHeld && bHeading && std::fabs(fHeading) >= 0.05f) {
    float fCompass = 0.0f;
    s_fHeldHeading = bValid(KEY_IHDC, &fCompass) ? fCompass : fHeading;
    s_bHeadingHeld = true;
  }
  float fSpeed = 0.0f;
  if (bHeading && bValid(KEY_ISOG, &fSpeed) && fSpeed * 3.6 > COURSE_UP_MOVING_KMH) {
    return static_cast<S32>(lrintf(fHeading));
  }
  return s_bHeadingHeld ? static_cast<S32>(lrintf(s_fHeldHeading.load())) : 0;
}

void T_CHART_vResetOrientation() {
  s_bNavigationSeen = false;
  s_nLastCourseAngle = 0;
  s_bHeadingHeld = false;
  s_fHeldHeading = 0.0f;
}
