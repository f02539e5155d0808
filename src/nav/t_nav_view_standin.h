// STAND-IN for the navigation core's view predicates: whether a view shows a
// chart or the bird's-eye view. No chart view is built yet, so none does.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// UNKNOWN_VIEW stands for the view shown now.
[[nodiscard]] BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView);
[[nodiscard]] BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID eView);
