// STAND-IN: the 3D chart view has no image toolkit to set up until it exists.
#include "u_chart_boot_standin.h"

void T_CHART_3D_vInitImageToolkit() {}
