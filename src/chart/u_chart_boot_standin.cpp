// STAND-IN: the chart view's boot-time set-ups have nothing to set up until
// the chart view exists.
#include "u_chart_boot_standin.h"

void U_CHART_CACHE_vInit() {}
void T_CHART_3D_vInitImageToolkit() {}
