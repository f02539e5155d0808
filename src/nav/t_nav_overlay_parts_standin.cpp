// STAND-IN: the AIS symbols are counted, the preview layer draws nothing.
#include "nav/t_nav_overlay_parts_standin.h"

namespace {
T_NAV_OVERLAY_PARTS_CALLS s_calls{};
const void* s_pPreview = nullptr;
BOOLEAN s_bRegisterLayer = FALSE;
}  // namespace

void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar) {
  (void)pNVI;
  (void)bRadar;
  ++s_calls.u32AisTargets;
  s_calls.pLastAisTarget = pAisInfo;
}

void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)pBitmap;
  (void)psWindowSpec;
}

const void* T_NAV_pSnapshotThumbnailPreview() { return s_pPreview; }

BOOLEAN T_NAV_bTakeRegisterThumbnailLayer() {
  const BOOLEAN b = s_bRegisterLayer;
  s_bRegisterLayer = FALSE;
  return b;
}

T_NAV_OVERLAY_PARTS_CALLS T_NAV_OVERLAY_PARTS_sStandInCalls() { return s_calls; }

void T_NAV_OVERLAY_PARTS_vStandInSetPreview(const void* pPreview, BOOLEAN bRegisterLayer) {
  s_pPreview = pPreview;
  s_bRegisterLayer = bRegisterLayer;
}

void T_NAV_OVERLAY_PARTS_vStandInReset() {
  s_calls = T_NAV_OVERLAY_PARTS_CALLS{};
  s_pPreview = nullptr;
  s_bRegisterLayer = FALSE;
}
