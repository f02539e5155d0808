// STAND-IN chart services; see the header.
#include "chart/t_nav_chart_standin.h"

#include "chart/t_chart_highway.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_standin_log.h"

// No 3-D data is ever loaded here, so the bird's-eye view is the highway view.
void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  T_CHART_vDrawHighwayView(pBitmap, psWindowSpec);
}
void T_CHART_INFO_vHandlePortInfoMenu(POINT ptCursorMM, double dLat, double dLon) {
  T_NAV_STANDIN_vNotef("T_CHART_INFO_vHandlePortInfoMenu", "%d %d %.5f %.5f", ptCursorMM.x, ptCursorMM.y, dLat, dLon);
}

