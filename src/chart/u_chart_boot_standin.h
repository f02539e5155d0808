// STAND-IN for the chart view's two boot-time set-ups; the chart view is not
// built yet. Replaced by the chart view's own modules.
#pragma once

// Sets up the chart file block cache; once, before any chart task starts.
void U_CHART_CACHE_vInit();
// Sets up the image toolkit of the 3D chart view; once, at boot.
void T_CHART_3D_vInitImageToolkit();
