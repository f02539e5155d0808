// STAND-IN for the chart layers' settings set-up, which the setting profiles
// call after a chart profile switch; the chart view is not built yet.
// Replaced by the chart layer module of the chart view.
#pragma once

#include "runtime/l_types.h"

// The default chart layer mask.
constexpr U32 T_CHART_LAYER_DEFAULT_MASK = 0xFFFDFFFFu;

// Writes the default mask to SLAY (priority 2) when SLAY is not set or not
// valid, or when bForce is TRUE, and marks the layer list for rebuilding.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);

// Stand-in only: set-ups asked for and layer-list rebuilds marked since the
// last reset (tests).
[[nodiscard]] U32 T_CHART_LAYER_u32StandInSetups();
[[nodiscard]] U32 T_CHART_LAYER_u32StandInRebuilds();
void T_CHART_LAYER_vStandInReset();
