// STAND-IN for the presentation's line and point drawers: each takes its
// layer and draws nothing yet, and counts the layers it was handed so the
// dispatch can be watched. Replaced by the line and point layers.
#pragma once

#include "chartlib/pl_area.h"
#include "chartlib/pl_types.h"

ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase, MAPCONTEXT2* mapContext,
                             LAYERCONTEXT2* layerContext);
ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase,
                              MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                              LAYERCONTEXT2* layerContext);

// Layers handed to each drawer (index: layer type 0 point, 1 line, 2 area)
// and the code of the last one; the status each drawer returns.
struct PL_STANDIN_DRAWS {
  U32 au32Layers[3];
  UCHAR ucLastCode;
  ERRORCODE eResult;
};
extern PL_STANDIN_DRAWS g_sPlStandinDraws;
