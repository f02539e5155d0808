// STAND-IN for the chart view's custom-map folders that contour following
// uses: the folders offered and the one made the open lake-chart folder
// (the engine half is lakechart/fnw_pilot_standin.h). The chart task is not
// built yet. Replaced by the chart view.
#pragma once

#include "lakechart/fnw_pilot_standin.h"
#include "runtime/l_types.h"

// Fills up to two 8-character folder names; the count.
[[nodiscard]] S32 T_CHART_nGetFTCPaths(char apcPaths[2][8]);
// Makes the folder the open lake-chart instance's.
void T_CHART_vSetPivoraPath(const char* pcPath);

// ---- what tests set ----
void T_FNW_vStandInSetFolders(const char* pcFirst, const char* pcSecond);
// The open folder.
[[nodiscard]] const char* T_FNW_pcStandInOpenPath();
// Both halves back to their start.
void T_FNW_vStandInReset();
