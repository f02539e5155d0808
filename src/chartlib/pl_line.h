// The line layer of the chart presentation: every line feature gets one or
// two stroke passes (colour, dash, width) from its layer's presentation row
// or from a rule of its class (depth contours against the user's contour
// limit, roads cased when zoomed in, rivers, recommended tracks), and each
// of its coordinate vectors is stroked once per pass. Runs in the chart
// rendering task; no state of its own.
#pragma once

#include "chartlib/pl_area.h"
#include "chartlib/pl_types.h"

constexpr SINT PL_LINE_PASSES = 2;

// Pass 1 is drawn first, so pass 2 lies on top. Dash: an index into the
// 8 x 8 dash patterns, PL_DASH_CROSS or PL_DASH_UNDULATED.
struct PL_LINE_DESCR {
  UCHAR passCount;
  PL_BORDER_PASS pass[PL_LINE_PASSES];
};

// What the descriptor builder reads besides the feature.
struct PL_LINE_CONTEXT {
  UCHAR layerCode;
  UCHAR ucDepthContour;  // deepest contour drawn in depthUnit, 255 all
  PL_DEPTHUNIT depthUnit;
  PL_DISPLAYMODE dispMode;
};

// A recommended track whose CATTRK cannot be read is drawn dotted, as any
// track that is not based on a system of fixed marks.
constexpr UCHAR PL_DASH_TRACK_FIXED_MARKS = 0;
constexpr UCHAR PL_DASH_TRACK_OTHER = 1;

// Builds the descriptor of one feature; an attribute-read or conversion
// error is returned.
ERRORCODE pl_ProcessLineData(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature,
                             const PL_LINE_CONTEXT* lineContext, PL_LINE_DESCR* descriptor);
// Draws the line layer held by layerContext: success when done or not
// drawn, PL_STOPPED when the checkpoint said stop, else the first error.
ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase, MAPCONTEXT2* mapContext,
                             LAYERCONTEXT2* layerContext);
