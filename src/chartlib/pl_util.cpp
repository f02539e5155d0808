// Pen set-up, buffer stroking and depth units of the presentation drawers.
#include "chartlib/pl_util.h"

#include "chartlib/gf_line.h"

GR_CONTEXT* plur_GetChartAreaGC(const PLTK_WINDOWINFO* windowInfo) { return windowInfo->ptrGC; }

ERRORCODE plu_PrepareWLForDrawing(GR_CONTEXT* gc, UCHAR mode, SINT width, GL_COLOUR colour, SINT patternType,
                                  SINT patternIndex) {
  (void)gr_SetGMode(gc, mode);
  if (width == 1) {
    (void)gr_SetDrawingTool(gc, STD_PEN);
    (void)gr_SetPixelSize(gc, 1);
  } else {
    (void)gr_SetDrawingTool(gc, BRUSH);
    (void)gr_SetPixelSize(gc, width);
  }
  (void)gr_SetColor(gc, static_cast<SINT>(colour));
  const BOOLEAN bPattern = (patternIndex != PL_PATTERN_NONE && (patternType != 0 || patternIndex != 0)) ? TRUE : FALSE;
  (void)gr_SetPatternStatus(gc, bPattern);
  (void)gr_SetPatternType(gc, patternType);
  (void)gr_SetPatternIndex(gc, patternIndex);
  return NV_OK;
}

ERRORCODE plu_ResetWL(GR_CONTEXT* gc) {
  (void)gr_SetGMode(gc, GR_MODE_REPLACE);
  (void)gr_SetDrawingTool(gc, STD_PEN);
  (void)gr_SetPixelSize(gc, 1);
  (void)gr_SetPatternStatus(gc, FALSE);
  return NV_OK;
}

ERRORCODE plur_DrawLineBuffer(GR_CONTEXT* gc, const SLONG* buffer) {
  const SLONG nPoints = buffer[0] / 2;
  const SLONG* p = buffer + 1;
  for (SLONG i = 0; i + 1 < nPoints; ++i, p += 2) {
    ERRORCODE e = gr_SetAbsPenPos(gc, p[0], p[1]);
    if (e < 0x10000000u) return e;
    e = gr_DrawAbsLine(gc, p[2], p[3]);
    if (e < 0x10000000u) return e;
  }
  (void)gr_SetPatternStatus(gc, FALSE);
  return NV_OK;
}

ERRORCODE pl_ConvertDepthValue(SINT* value, SINT toUnit, SINT fromUnit) {
  // Factors in 1/1024 by user unit (rows) and chart unit (columns).
  static constexpr S64 FACTOR[3][3] = {
      {1024, 3359, 560},  // metres to metres, feet, fathoms
      {312, 1024, 170},   // feet
      {1871, 6141, 1024},  // fathoms
  };
  if (fromUnit < PL_METERS || fromUnit > PL_FATHOMS || toUnit < CH2_UNIT_METRES || toUnit > CH2_UNIT_FATHOMS)
    return PL_ERR_DEPTH_UNIT;
  const S64 f = FACTOR[fromUnit - PL_METERS][toUnit - CH2_UNIT_METRES];
  if (f != 1024) *value = CH2_s32Clamp(static_cast<S64>(*value) * f / 1024);
  return NV_OK;
}
