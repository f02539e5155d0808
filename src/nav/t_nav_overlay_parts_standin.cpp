// STAND-IN: the preview layer draws nothing.
#include "nav/t_nav_overlay_parts_standin.h"

namespace {
const void* s_pPreview = nullptr;
BOOLEAN s_bRegisterLayer = FALSE;
}  // namespace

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

void T_NAV_OVERLAY_PARTS_vStandInSetPreview(const void* pPreview, BOOLEAN bRegisterLayer) {
  s_pPreview = pPreview;
  s_bRegisterLayer = bRegisterLayer;
}

void T_NAV_OVERLAY_PARTS_vStandInReset() {
  s_pPreview = nullptr;
  s_bRegisterLayer = FALSE;
}
