// STAND-IN: no 3-D renderer.
#include "chart/t_chart_overlay_standin.h"

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay) {
  (void)pNVI;
  (void)pDisplay;
  return FALSE;
}

void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, const POINT* pptOffsetCenterMM,
                              const POINT* pptDataOrigin, const DISPLAY_3D* pDisplay) {
  (void)pPoint;
  (void)nAltitude;
  (void)pptOffsetCenterMM;
  (void)pptDataOrigin;
  (void)pDisplay;
}
