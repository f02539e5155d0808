// STAND-IN test controls of contour following; see the header.
#include "lakechart/t_nav_lakechart_standin.h"

void T_FNW_vStandInReset() { T_FNW_vStandInResetEngine(); }
