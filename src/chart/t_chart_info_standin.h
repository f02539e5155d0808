// STAND-IN for the chart view's information menu at the cursor, which gains
// its "Nearest Target Vessel" entry once AIS is heard; the chart view is not
// built yet, so the request is noted (nav/t_nav_standin_log.h). Replaced by
// the chart information module.
#pragma once

void T_CHART_INFO_vAddNearestTargetVessel();
