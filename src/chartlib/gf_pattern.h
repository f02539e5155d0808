// Wide (brush) lines, dashed lines driven by a bit pattern, arcs, and the
// patterned horizontal run. The brush is a square of side 2 * PixelSize - 1
// centred on the pen point; a wide line paints only the square's leading
// edges at each step. A dashed line walks the solid line's pixels and plots
// those whose pattern bit is set; the pattern's phase carries over from one
// segment to the next until it is reset. Device coordinates unless named.
#pragma once

#include "chartlib/gr_context.h"

// 1 when the pattern is off; otherwise advances the bit stream and returns
// the bit at the new position.
[[nodiscard]] SINT gf_CheckPattern(GR_CONTEXT* gc);
void gf_ResetPattern(GR_CONTEXT* gc);
// At the pen: the whole brush square; elsewhere the edges that lead in the
// direction (dx, dy), each -1, 0 or +1. Every pixel is clip-tested.
ERRORCODE gf_PutBrushPixel(GR_CONTEXT* gc, SINT x, SINT row, SINT dx, SINT dy);
ERRORCODE gf_DrawBrushLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1);
ERRORCODE gf_DrawPttrnLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT clip);
ERRORCODE gf_HorLineWithPattern(GR_CONTEXT* gc, SINT x, SINT row, SINT len);
// Centre = pen + (dx, dy) logical, angles in radians counter-clockwise from
// +x, radius in pixels; chords of 1.8 degrees, the last point plotted.
ERRORCODE gr_DrawArc(GR_CONTEXT* gc, SINT dx, SINT dy, double startAngle, double endAngle, SINT radius);

// The arc tables: cos and sin of 2 pi k / 200, rounded to six decimals.
constexpr SINT GR_ARC_STEPS = 200;
[[nodiscard]] const double* gr_pdArcCos();
[[nodiscard]] const double* gr_pdArcSin();
