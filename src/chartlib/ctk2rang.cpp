// View range snapping.
#include "chartlib/ctk2rang.h"

#include <cmath>

DOUBLE ctk2r_SnapRange(DOUBLE r) {
  static constexpr struct {
    DOUBLE dStep;
    DOUBLE dReach;
  } STEPS[] = {
      {1.0 / 32, 1.0 / 64}, {1.0 / 16, 1.0 / 32}, {1.0 / 8, 1.0 / 16},
      {1.0 / 4, 1.0 / 16},  {1.0 / 2, 1.0 / 16},  {1.0, 1.0 / 16},
  };
  for (const auto& s : STEPS)
    if (std::fabs(r - s.dStep) <= s.dReach) return s.dStep;
  return std::floor(r + 0.5);
}

ERRORCODE ctk2r_GetViewRange(const MAPCONTEXT2* mapContext, DOUBLE* range) {
  if (mapContext->sMapHeader.iMapId == -1) return PL_ERR_NO_MAP;
  *range = ctk2r_SnapRange(mapContext->sMapView.fRange);
  return NV_OK;
}
