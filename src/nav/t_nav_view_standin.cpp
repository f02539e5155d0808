// STAND-IN: no view shows a chart yet.
#include "nav/t_nav_view_standin.h"

BOOLEAN T_NAV_bIsMyChartView(LAYER_ID) { return FALSE; }
BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID) { return FALSE; }
