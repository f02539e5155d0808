// The ground the perspective views show, along one grid line: a wedge
// opening from the eye point behind the view centre, cut off by the back
// line and by the horizon circle (radius four eye offsets), in the frame
// turned by the view's rotation. The visible range of the line x = nX (or
// y = nY), in metres relative to the view centre. No state; any thread.
#pragma once

#include "chartlib/gr_rotcontext.h"
#include "runtime/l_types.h"

// The visible y range [*pnMinY, *pnMaxY] of the line x = nX; TRUE when it is
// not empty. A line beyond the horizon circle is empty (both 0).
[[nodiscard]] BOOLEAN T_CHART_bPerspectiveLimitsY(S32 nX, S32* pnMinY, S32* pnMaxY, const GP_ROTCONTEXT* pRotContext,
                                                  S32 nEyeOffsetMM);
// The same for the line y = nY.
[[nodiscard]] BOOLEAN T_CHART_bPerspectiveLimitsX(S32 nY, S32* pnMinX, S32* pnMaxX, const GP_ROTCONTEXT* pRotContext,
                                                  S32 nEyeOffsetMM);
