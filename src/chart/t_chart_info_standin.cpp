// STAND-IN: the request is noted.
#include "chart/t_chart_info_standin.h"

#include "nav/t_nav_standin_log.h"

void T_CHART_INFO_vAddNearestTargetVessel() { T_NAV_STANDIN_vNote("T_CHART_INFO_vAddNearestTargetVessel"); }
