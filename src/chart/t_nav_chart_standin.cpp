// STAND-IN chart services; see the header.
#include "chart/t_nav_chart_standin.h"

void T_CHART_3D_vDrawRoduvade(BITMAP*, WINDOW_SPECIFICATION*) {}

