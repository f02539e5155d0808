// STAND-IN for the image toolkit set-up of the 3D chart view, which is not
// built yet. Replaced by the 3D chart task's module.
#pragma once

// Sets up the image toolkit of the 3D chart view; once, at boot.
void T_CHART_3D_vInitImageToolkit();
