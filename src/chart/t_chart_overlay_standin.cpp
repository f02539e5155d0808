// STAND-IN: no 3-D renderer.
#include "chart/t_chart_overlay_standin.h"

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay) {
  (void)pNVI;
  (void)pDisplay;
  return FALSE;
}

void T_CHART_3D_vStandInReset() {
  while (T_CHART_3D_u32ViewStackDepth() > 0) (void)T_CHART_3D_pPop3DView();
}
