// The two line styles of chart symbology that are shapes, not bit patterns:
// the undulated line (a wave of half circles of radius 2 on alternate sides,
// period 8 pixels) and the cross line (short perpendicular ticks every 7
// pixels). The dashed-line drawer hands them a segment in device
// coordinates when the pattern selector is type 0, index 255 or 254. Neither
// moves the pen; both write single pixels with the raster operation, keep
// the pattern off while drawing and leave it on with its counters at 0.
#pragma once

#include "chartlib/gr_context.h"

// Always GR_OK: wave pixels outside the clip are skipped silently.
ERRORCODE gf_DrawUndulatedLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1);
// gaps non-zero leaves two pixels blank in every period of 7. GR_WARN_CLIPPED
// when some pixel fell outside the clip (the others are drawn).
ERRORCODE gf_DrawCrossLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT gaps);
