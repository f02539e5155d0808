// The map view's range snapped to the steps the presentation's symbol
// choices test against (at most 0.5 nautical miles: the large icons).
#pragma once

#include "chartlib/pl_types.h"

// The snapped range of the map view; PL_ERR_NO_MAP when no map is loaded.
ERRORCODE ctk2r_GetViewRange(const MAPCONTEXT2* mapContext, DOUBLE* range);
// The snapping itself: 1/32, 1/16, 1/8, 1/4, 1/2 and 1 within their reach,
// else the nearest whole number.
[[nodiscard]] DOUBLE ctk2r_SnapRange(DOUBLE r);
