// STAND-IN chart services; see the header.
#include "chart/t_nav_chart_standin.h"

#include "chart/t_chart_highway.h"

// No 3-D data is ever loaded here, so the bird's-eye view is the highway view.
void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  T_CHART_vDrawHighwayView(pBitmap, psWindowSpec);
}

