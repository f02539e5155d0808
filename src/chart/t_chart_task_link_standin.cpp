// STAND-IN chart task links; see the header.
#include "chart/t_chart_task_link_standin.h"

#include <cmath>

#include "chart/t_chart_setup.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_key.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"

CHART_BITMAP_STATE s_stateMain;
CHART_BITMAP_STATE s_stateLeft;
CHART_BITMAP_STATE s_stateXMWeather;
std::atomic<BOOLEAN> s_bInvalidateChartImages{FALSE};
std::atomic<BOOLEAN> s_bDetailedRenderingInProgress{FALSE};

namespace {
std::atomic<U32> s_u32Slices{0};
std::atomic<U32> s_u32SliceCount{0};
std::atomic<U32> s_u32FastMaps{0};
std::atomic<U32> s_u32Overlaps{0};

void vReset(CHART_BITMAP_STATE& s) {
  s.bInvalidateSavedBitmap = FALSE;
  s.eSavedBitmapState = SBS_NONE;
  s.bBitmapUpdateAvailable = FALSE;
}
}  // namespace

void T_CHART_vTaskLinkStandInReset() {
  vReset(s_stateMain);
  vReset(s_stateLeft);
  vReset(s_stateXMWeather);
  s_bInvalidateChartImages = FALSE;
  s_bDetailedRenderingInProgress = FALSE;
  s_u32Slices = 0;
  s_u32SliceCount = 0;
  s_u32FastMaps = 0;
  s_u32Overlaps = 0;
}
TEST_RESET(TEST_RESET_UI, T_CHART_vTaskLinkStandInReset);

BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading) {
  if (!H_KEY_bFetch(KEY_ILAT, pnBoatLat) || !H_KEY_bFetch(KEY_ILON, pnBoatLon) ||
      !H_KEY_bFetch(KEY_IHDG, pfBoatHeading)) {
    return FALSE;
  }
  if (!std::isfinite(*pfBoatHeading)) *pfBoatHeading = 0.0f;
  return TRUE;
}

void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY) {
  (void)ch2_ClearMapHeader(pMapContext);
  (void)ch2_ClearMapZoom(pMapContext);
  (void)ch2_ClearMapView(pMapContext);
  (void)ch2_ClearChartView(pMapContext);
  (void)ch2_SetAllLayersOff(pMapContext);
  pMapContext->sVideoSize = VIDEOMEMORYSIZE2{nSizeX, nSizeY};
}

ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2*, RESOURCECONTEXT2*, NAV_VIEW_INFO*, BOOLEAN bContinue) {
  ++s_u32FastMaps;
  if (s_bDetailedRenderingInProgress && L_SEMA_GetWaitingTaskID(SEMA_CHART_AWAKE) < 0) ++s_u32Overlaps;
  if (!bContinue) s_u32SliceCount = 0;
  return ++s_u32SliceCount >= s_u32Slices ? NV_OK : ERRORCODE{0x8100};
}

BOOLEAN T_CHART_bGetResourceContext(RESOURCECONTEXT2** ppResourceContext, SINT nChartId) {
  *ppResourceContext = nullptr;
  if (nChartId < 0) return FALSE;
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  for (S32 k = 0; k < t.nNumCharts; ++k) {
    RESOURCECONTEXT2* p = t.apResourceContext[k];
    if (p != nullptr && p->iChartDeviceId == nChartId) {
      *ppResourceContext = p;
      return TRUE;
    }
  }
  return FALSE;
}

void T_CHART_vTaskLinkStandInSet(const T_CHART_TASK_LINK_STANDIN& s) { s_u32Slices = s.u32FastMapSlices; }
U32 T_CHART_u32TaskLinkFastMaps() { return s_u32FastMaps; }
U32 T_CHART_u32TaskLinkOverlaps() { return s_u32Overlaps; }
