// STAND-IN: the undulated and cross lines as plain solid lines, the pen kept.
#include "chartlib/gf_lines_standin.h"

#include "chartlib/gf_line.h"

ERRORCODE gf_DrawUndulatedLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1) {
  const PIXELPOS cp = gc->cp;
  const ERRORCODE e = gf_DrawSolidLine(gc, x0, row0, x1, row1, 1);
  gc->cp = cp;
  return e;
}

ERRORCODE gf_DrawCrossLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT nGap) {
  (void)nGap;
  return gf_DrawUndulatedLine(gc, x0, row0, x1, row1);
}
