// STAND-IN for the chart library's undulated and cross lines (the wavy and
// the ticked line styles of chart symbology), which the dashed-line
// dispatch selects with pattern type 0 and index 255 or 254. Until they are
// built they draw the plain solid line; neither moves the pen.
#pragma once

#include "chartlib/gr_context.h"

ERRORCODE gf_DrawUndulatedLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1);
ERRORCODE gf_DrawCrossLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT nGap);
