// Moving or rotating chart coordinates (map pixels) into the chart image
// about the window's rotation centre.
#pragma once

#include "chartlib/pl_types.h"

// out = point - centreRel (rotated by the window's rotation when rotate is
// 1) + centrePixel.
ERRORCODE plr_RotatePointOnChartArea(const PLTK_WINDOWINFO* windowInfo, const POINT* point, SINT rotate, POINT* out);
// Moves count x, y pairs in place; rotated about the centre only when rotate
// is set and the angle is at least one whole degree. A rotation error stops
// it with the remaining points unmoved.
ERRORCODE plr_RotateVectorialData(const PLTK_WINDOWINFO* windowInfo, const GP_ROTCONTEXT* rotation, SLONG* points,
                                  SINT count, SINT rotate);
