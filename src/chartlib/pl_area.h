// The area layer of the chart presentation: for every area feature of a
// layer it builds a draw descriptor (fill passes and border passes chosen
// from the layer's presentation row and the feature's class and attributes,
// depth areas coloured against the user's safety depth), fills the polygon
// once and paints it once per fill pass, then strokes its outline once per
// border pass. Runs in the chart rendering task; no state of its own.
#pragma once

#include "chartlib/pl_types.h"

// Passes one feature may carry; further ones are dropped, the first kept.
constexpr SINT PL_AREA_PASSES = 10;

enum PL_AREA_KIND : U32 {
  PL_AREA_NOTHING = 1,
  PL_AREA_FILL_AND_BORDER = 2,
  PL_AREA_BORDER = 3,
  PL_AREA_FILL = 4,
};

// Colours as the pen takes them: a palette index, or PL_DIRECT(rgb565).
[[nodiscard]] constexpr GL_COLOUR PL_DIRECT(U32 rgb565) { return 0x80000000u | rgb565; }

// Dash values beyond the dash table: the cross line and the undulated line.
constexpr UCHAR PL_DASH_CROSS = 254;
constexpr UCHAR PL_DASH_UNDULATED = 255;

struct PL_BORDER_PASS {
  GL_COLOUR colour;
  UCHAR dash;
  UCHAR width;
  UCHAR mode;
};

struct PL_FILL_PASS {
  GL_COLOUR colour;
  UCHAR patternType;
  UCHAR patternIndex;  // PL_PATTERN_NONE: solid
};

struct PL_AREA_DESCR {
  PL_AREA_KIND kind;
  UCHAR borderCount;
  PL_BORDER_PASS border[PL_AREA_PASSES];
  UCHAR fillCount;
  PL_FILL_PASS fill[PL_AREA_PASSES];
};

// What the descriptor builder reads besides the feature.
struct PL_AREA_CONTEXT {
  UCHAR layerCode;
  SLONG slLimitLower;  // depth layer: tenths of the layer's unit
  SLONG slLimitUpper;
  UCHAR ucUnitOfMeasure;
  const PLT_CONSTDBASE* constDbase;
};

// Limits at or above this are unbounded.
constexpr SLONG PL_DEPTH_UNBOUNDED = 0x7FFFFFFE;

// Builds the descriptor of one feature; an attribute-read error is returned.
ERRORCODE pl_ProcessAreaData(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature,
                             const PL_AREA_CONTEXT* areaContext, PL_AREA_DESCR* descriptor);
// Draws the area layer held by layerContext: success when done, PL_STOPPED
// when the checkpoint said stop, else the first error met.
ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase, MAPCONTEXT2* mapContext,
                             LAYERCONTEXT2* layerContext, BOOL* drgAreaFound);
// Strokes only the borders of the dredged areas of the next layer of the map
// (layerNumber 1 starts the layer walk again): CH2_WARN_NO_MORE_FEATURES at
// the end of its features, success for a layer that is not an area layer,
// CH2_WARN_NO_MORE_LAYERS with *noLayer set when there is no layer, else the
// first error met.
ERRORCODE pltr_DrawDrgArea(PLTK_WINDOWINFO* windowInfo, MAPCONTEXT2* mapContext, const PLT_CONSTDBASE* constDbase,
                           SINT layerNumber, BOOL* noLayer);
// The colour of a layer's default fill (palette 15 for a layer without one).
[[nodiscard]] GL_COLOUR plt_GetAreaLayerColor(UCHAR layerCode);
// The pen of one border pass.
ERRORCODE plr_PrepareWLForDrawingLines(GR_CONTEXT* gc, const PL_BORDER_PASS* pass);
