// STAND-IN chart view services; see the header.
#include "chart/t_chart_view_link_standin.h"

#include <algorithm>

#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/u_chart_cache.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/nv_types.h"

namespace {

struct CANDIDATE {
  const MAPHEADER2* pHeader = nullptr;
  S32 s32Best = 0;
  bool bRemovable = false;
};

bool bHolds(const MAPHEADER2& h, const POINT& c) {
  if (c.y < h.slBottomInMercatorMeters || c.y > h.slTopInMercatorMeters) return false;
  if (h.slLeftInMercatorMeters > h.slRightInMercatorMeters)
    return c.x >= h.slLeftInMercatorMeters || c.x <= h.slRightInMercatorMeters;
  return c.x >= h.slLeftInMercatorMeters && c.x <= h.slRightInMercatorMeters;
}

S64 s64Clamp(S64 v, S64 lo, S64 hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                              MAPCONTEXT2* pMapContext, POINT* pptCenterRel, S32 nAllowedOverzoomLevels,
                              S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN) {
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  CANDIDATE lower, higher;
  for (S32 k = 0; k < t.nNumCharts; ++k) {
    const MAPDIRECTORY2* pDir = t.apMapDirectory[k];
    const S32* pnBest = t.apnBestChartScale[k];
    if (pDir == nullptr || pnBest == nullptr || t.aChartList[k].iChartId < 0) continue;
    if (U_CHART_CACHE_eGetChartFileType(t.aChartList[k].iChartId) != eChartFileType) continue;
    for (S32 j = 0; j < pDir->iNumOfMaps; ++j) {
      const MAPHEADER2& h = pDir->sMapHeader[j];
      const S32 r = pnBest[j];
      if (nChartScale < r - nAllowedOverzoomLevels || !bHolds(h, *pptCenterMM)) continue;
      if (nChartScale >= r) {
        if (lower.pHeader == nullptr || r > lower.s32Best) lower = {&h, r, t.aChartList[k].bDeviceIsRemovable != FALSE};
      } else if (higher.pHeader == nullptr || r < higher.s32Best) {
        higher = {&h, r, t.aChartList[k].bDeviceIsRemovable != FALSE};
      }
    }
  }
  const CANDIDATE& c = lower.pHeader != nullptr ? lower : higher;
  if (c.pHeader == nullptr) return T_CHART_WARN_NO_VIEW;
  if (pnSuitability != nullptr) {
    *pnSuitability = (lower.pHeader != nullptr ? (c.s32Best - nChartScale) - 25 : (c.s32Best - nChartScale) - 75) +
                     (c.bRemovable ? 25 : 0);
  }
  if (pbCovered != nullptr) *pbCovered = TRUE;

  ERRORCODE e = ch2_SetMapHeader(pMapContext, c.pHeader);
  if (NV_bIsError(e)) return e;
  const MAPHEADER2& h = pMapContext->sMapHeader;
  const SINT ovz = h.sEnvLim.iMaxOvz;
  e = ch2_CalcMapZoom(pMapContext, nChartScale + ovz - c.s32Best, pMapContext->sVideoSize.iWidth,
                      pMapContext->sVideoSize.iHeight);
  if (NV_bIsError(e)) return e;
  POINT abs{};
  e = ch2_MeterToPixel(pMapContext, pptCenterMM, &abs);
  if (NV_bIsError(e)) return e;
  const MAPZOOM2& z = pMapContext->sMapZoom;
  const S64 mask = ~((S64{1} << ovz) - 1);
  const S64 x = s64Clamp(S64{abs.x} - z.slGCSizeX / 2, 0, std::max<S64>(0, S64{h.slResolutionX} - z.slGCSizeX)) & mask;
  const S64 y = s64Clamp(S64{abs.y} - z.slGCSizeY / 2, 0, std::max<S64>(0, S64{h.slResolutionY} - z.slGCSizeY)) & mask;
  MAPVIEW2& v = pMapContext->sMapView;
  v.sPointScreenOrg = POINT{static_cast<S32>(x), static_cast<S32>(y)};
  v.sPointLeftBottom = v.sPointScreenOrg;
  v.sPointRightTop = POINT{static_cast<S32>(x + z.slGCSizeX), static_cast<S32>(y + z.slGCSizeY)};
  v.sPointMiddle = POINT{static_cast<S32>((x * 2 + z.slGCSizeX) / 2), static_cast<S32>((y * 2 + z.slGCSizeY) / 2)};
  v.fRange = static_cast<FLOAT>(h.fMinField * z.fEle * 0.00026993904776301513);
  e = ch2_PixelToMeter(pMapContext, &v.sPointLeftBottom, &v.sLeftBottomInMM);
  if (!NV_bIsError(e)) (void)ch2_PixelToMeter(pMapContext, &v.sPointRightTop, &v.sRightTopInMM);
  T_CHART_vConvertMMtoRelPixel(pMapContext, pptCenterMM, pptCenterRel);
  (void)ch2_CalcChartView(pMapContext);
  e = ch2_CountLayers(pMapContext);
  return NV_bIsError(e) ? e : NV_OK;
}

void T_CHART_vRenderMapBorders(MAPDIRECTORY2**, NAV_VIEW_INFO*) {}
