// STAND-IN for the presentation's line and point drawers.
#include "chartlib/pl_drawers_standin.h"

PL_STANDIN_DRAWS g_sPlStandinDraws{{0, 0, 0}, 0, NV_OK};

namespace {
ERRORCODE eTake(const LAYERCONTEXT2* layerContext) {
  const UCHAR code = layerContext->sLayerInformation.ucLayerCode;
  ++g_sPlStandinDraws.au32Layers[code & 3];
  g_sPlStandinDraws.ucLastCode = code;
  return g_sPlStandinDraws.eResult;
}
}  // namespace

ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO*, const PLT_CONSTDBASE*, MAPCONTEXT2*, LAYERCONTEXT2* layerContext) {
  return eTake(layerContext);
}

ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO*, const PLT_CONSTDBASE*, MAPCONTEXT2*, RESOURCECONTEXT2*,
                              LAYERCONTEXT2* layerContext) {
  return eTake(layerContext);
}
