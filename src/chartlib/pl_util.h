// Small helpers shared by the presentation drawers: the row of a layer code
// in the presentation tables, the pen set-up and reset for a stroke or fill
// pass, stroking a coordinate buffer, and depth values between the user's
// units and the chart's units of measure.
#pragma once

#include "chartlib/pl_types.h"

// The row of the 64-row presentation tables.
[[nodiscard]] constexpr SINT plu_GetIndex(UCHAR layerCode) { return layerCode >> 2; }
[[nodiscard]] GR_CONTEXT* plur_GetChartAreaGC(const PLTK_WINDOWINFO* windowInfo);

// Pattern index that asks for a solid pass whatever the pattern type.
constexpr SINT PL_PATTERN_NONE = 99;
// Mode, pen (width 1 the standard pen, else the brush of that size), colour
// (>= 0 a palette index, bit 31 a direct RGB565 value) and pattern: on
// exactly when the index is not PL_PATTERN_NONE and type or index is not 0.
ERRORCODE plu_PrepareWLForDrawing(GR_CONTEXT* gc, UCHAR mode, SINT width, GL_COLOUR colour, SINT patternType,
                                  SINT patternIndex);
// Replace mode, the standard pen of one pixel, pattern off.
ERRORCODE plu_ResetWL(GR_CONTEXT* gc);
// Strokes the points of a coordinate buffer (a 32-bit count of values, then
// x, y pairs in image pixels) as one polyline; the first error stops it, a
// point outside the clip only warns. The pattern is off afterwards.
ERRORCODE plur_DrawLineBuffer(GR_CONTEXT* gc, const SLONG* buffer);

// Converts *value from a user unit (PL_DEPTHUNIT, fromUnit) into a chart unit
// of measure (toUnit: CH2_UNIT_METRES, _FEET or _FATHOMS), truncating toward
// zero. PL_ERR_DEPTH_UNIT, value unchanged, for any other pair.
ERRORCODE pl_ConvertDepthValue(SINT* value, SINT toUnit, SINT fromUnit);
