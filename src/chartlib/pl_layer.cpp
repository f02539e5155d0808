// Presentation set-up and layer dispatch.
#include "chartlib/pl_layer.h"

#include <atomic>

#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/pl_area.h"
#include "chartlib/pl_line.h"
#include "chartlib/pl_point.h"
#include "g_chart_icons.h"

namespace {

// The seabed switches: written by the chart view's layer settings, read by
// the area drawer in the chart task.
std::atomic<BOOL> s_bcreekBedsOn{FALSE};
std::atomic<BOOL> s_bnatureOfSeabedOn{FALSE};

constexpr UCHAR GROUP_LIST_END = 0xFF;
constexpr SINT MODE_ALL_ON = 2;
// The first values of a RESTRN list the filter looks at.
constexpr SINT RESTRN_VALUES_EXAMINED = 15;
constexpr UCHAR RESTRN_ANCHORING_PROHIBITED = 1;

// What the filter decides for a feature: a group's flag, or fixed.
constexpr SINT SHOW_ALWAYS = -1;
constexpr SINT SHOW_NEVER = -2;

bool bIn(UCHAR code, UCHAR lo, UCHAR hi) { return code >= lo && code <= hi; }

bool bIsError(ERRORCODE e) { return e < 0x10000000u; }

UINT16 u16Code(const char* acronym) { return ch2_GetAttributeCodeFromAcronym(acronym); }

// The feature's attribute by its acronym: success, a warning when absent or
// not measured, or the error of a failed read.
ERRORCODE eRead(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, ATTRIBUTEINFO2* out) {
  return ch2_GetSpecificAttribute(map, feat, out, u16Code(acronym));
}

// Obstructions, farms, rocks and wrecks outside the layers with their own
// rule: hazards when shallow or of unknown depth, else the general group.
ERRORCODE eHazardGroup(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, SINT* group) {
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = eRead(map, feat, "VALSOU", &a);
  if (bIsError(e)) return e;
  const bool bMeasured = e == NV_OK && a.ucAttributeType == CH2_ATTR_FLOAT;
  *group = (!bMeasured || a.uAttributeValue.fFloat <= PL_HAZARD_DEPTH) ? PL_GROUP_HAZARDS : PL_GROUP_OTHER;
  return NV_OK;
}

ERRORCODE eDepthContourGroup(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, SINT* group) {
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = eRead(map, feat, "VALDCO", &a);
  if (bIsError(e)) return e;
  if (e == CH2_WARN_VALUE_UNKNOWN || e == CH2_WARN_VALUE_NOT_AVAILABLE) {
    *group = SHOW_ALWAYS;  // a contour of no measured value
  } else if (e != NV_OK) {
    *group = SHOW_NEVER;  // no value to be had
  } else {
    *group = a.uAttributeValue.fFloat == 0.0 ? PL_GROUP_DRYING_LINE : PL_GROUP_OTHER;
  }
  return NV_OK;
}

ERRORCODE eAnchorageGroup(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, SINT* group) {
  *group = PL_GROUP_ANCHORAGE;
  if (feat->sFeatureRecordInfo.ucS57Type != PL_S57_ACHARE) return NV_OK;
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = eRead(map, feat, "RESTRN", &a);
  if (bIsError(e)) return e;
  if (e != NV_OK || a.ucAttributeType != CH2_ATTR_LIST) return NV_OK;
  const SINT n = a.uAttributeValue.sList.iNoInList;
  for (SINT i = 0; i < n && i < RESTRN_VALUES_EXAMINED && i < CH2_ATTRIBUTE_TEXT; ++i)
    if (a.uAttributeValue.sList.ucAttributeListValue[i] == RESTRN_ANCHORING_PROHIBITED) *group = PL_GROUP_NO_ANCHORING;
  return NV_OK;
}

// The group (or SHOW_ALWAYS, SHOW_NEVER) of a feature under user detail:
// the layers with their own rule first, then the classes that carry one
// wherever they lie.
ERRORCODE eGroupOf(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, UCHAR code, SINT* group) {
  const UCHAR t = feat->sFeatureRecordInfo.ucS57Type;
  if (code == 140) return *group = PL_GROUP_SOUNDINGS, NV_OK;
  if (bIn(code, 96, 98) || bIn(code, 144, 146)) return *group = PL_GROUP_HAZARDS, NV_OK;
  if (bIn(code, 173, 174))
    return *group = (t == PL_S57_RIVERS || t == PL_S57_CANALS) ? PL_GROUP_RIVERS : PL_GROUP_OTHER, NV_OK;
  if (bIn(code, 181, 182)) return *group = PL_GROUP_FAIRWAYS, NV_OK;
  if (bIn(code, 148, 150)) {
    *group = t == PL_S57_FAIRWY   ? PL_GROUP_FAIRWAYS
             : t == PL_S57_RCRTCL ? PL_GROUP_RECOMMENDED_TRACKS
             : t == PL_S57_NAVLNE ? PL_GROUP_OTHER
                                  : PL_GROUP_TRACKS_ROUTES;
    return NV_OK;
  }
  if (bIn(code, 37, 38)) {
    if (t == PL_S57_DEPCNT) return eDepthContourGroup(map, feat, group);
    return *group = SHOW_ALWAYS, NV_OK;
  }
  if (bIn(code, 60, 62)) return *group = t == PL_S57_COALNE ? PL_GROUP_COASTLINE : SHOW_ALWAYS, NV_OK;
  if (bIn(code, 32, 34))
    return *group = (t == PL_S57_PYLONS || t == PL_S57_BRIDGE) ? PL_GROUP_PIPES_CABLES : PL_GROUP_OTHER, NV_OK;
  if (bIn(code, 100, 102)) return *group = PL_GROUP_PIPES_CABLES, NV_OK;
  if (bIn(code, 25, 26)) return *group = t == PL_S57_CBLSUB ? PL_GROUP_OTHER : PL_GROUP_PIPES_CABLES, NV_OK;
  if (bIn(code, 88, 90)) return *group = PL_GROUP_NAVAIDS, NV_OK;
  if (code == 20 || code == 22) return *group = PL_GROUP_BUILDINGS, NV_OK;
  if (bIn(code, 12, 14)) return eAnchorageGroup(map, feat, group);
  if (bIn(code, 117, 118) || bIn(code, 157, 158) || code == 168 || code == 170)
    return *group = PL_GROUP_RESTRICTED, NV_OK;
  if (code == 80 || code == 82) return *group = PL_GROUP_MILITARY, NV_OK;
  if (bIn(code, 9, 10)) return *group = t == PL_S57_ADMARE ? PL_GROUP_ADMINISTRATIVE : PL_GROUP_OTHER, NV_OK;
  if (bIn(code, 84, 86)) return *group = PL_GROUP_SEABED, NV_OK;
  if (code == 16 || bIn(code, 136, 138)) return *group = SHOW_ALWAYS, NV_OK;
  if (code == 113) return *group = SHOW_NEVER, NV_OK;
  if (t == PL_S57_OBSTRN || t == PL_S57_MARCUL || t == PL_S57_UWTROC || t == PL_S57_WRECKS)
    return eHazardGroup(map, feat, group);
  if (t == PL_S57_FLODOC || t == PL_S57_HULKES || t == PL_S57_PONTON) return *group = SHOW_ALWAYS, NV_OK;
  return *group = PL_GROUP_OTHER, NV_OK;
}

// Group and layer codes are bytes; the lists end at their end marker.
void vGroupsOn(PLTK_WINDOWINFO* wi, const UCHAR* const* lists) {
  for (; *lists != nullptr; ++lists)
    for (const UCHAR* p = *lists; *p != GROUP_LIST_END; ++p)
      if (*p < PL_GROUPS) wi->pltGroupOn[*p] = TRUE;
}

}  // namespace

ERRORCODE pltr_InitWL(PLTK_WINDOWINFO* windowInfo, GR_CONTEXT* gc, GP_ROTCONTEXT* rotContext, POINT* centerRel,
                      POINT* centerPixel) {
  *windowInfo = PLTK_WINDOWINFO{};
  windowInfo->ptrGC = gc;
  windowInfo->ptrRotContext = rotContext;
  windowInfo->ptrCenterRel = centerRel;
  windowInfo->ptrCenterPixel = centerPixel;
  return NV_OK;
}

void plt_SetLayerOnOff(PLTK_WINDOWINFO* windowInfo, MAPCONTEXT2* mapContext, SINT mode,
                       const UCHAR* const* groupLists, const UCHAR* const* layerLists) {
  if (groupLists == nullptr || layerLists == nullptr || mode == MODE_ALL_ON) {
    pl_CreekBedsOn(TRUE);
    pl_NatureOfSeabedOn(FALSE);
    for (BOOL& b : windowInfo->pltGroupOn) b = TRUE;
    (void)ch2_SetAllLayersOn(mapContext);
    return;
  }
  for (BOOL& b : windowInfo->pltGroupOn) b = FALSE;
  vGroupsOn(windowInfo, groupLists);
  if (bIsError(ch2_SetAllLayersOff(mapContext))) return;
  for (; *layerLists != nullptr; ++layerLists)
    for (const UCHAR* p = *layerLists; *p != 0; ++p)
      if (bIsError(ch2_SetLayerOn(mapContext, *p))) return;
}

ERRORCODE pltr_DrawLayer(PLTK_WINDOWINFO* windowInfo, MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                         const PLT_CONSTDBASE* constDbase, SINT first, PL_DRAW_FLAGS* drawFlags) {
  LAYERCONTEXT2 layer{};
  drawFlags->bRequiredRedraw = FALSE;
  const ERRORCODE e = ch2_GetLayer(mapContext, &layer, first == 1 ? 1 : 0);
  if (bIsError(e)) return e;
  if (e != NV_OK) {
    drawFlags->bRequiredRedraw = TRUE;
    return CH2_WARN_NO_MORE_LAYERS;
  }
  const UCHAR code = layer.sLayerInformation.ucLayerCode;
  const UCHAR type = static_cast<UCHAR>(ch2_GetLayerTypeFromLayerCode(code));
  if (bIn(code, 52, 55) || bIn(code, 76, 79) || ch2_IsLayerOn(mapContext, code) == 0) {
    drawFlags->ucLayerType = type;
    return NV_OK;
  }
  if (windowInfo->LayerCodeCallback != nullptr) windowInfo->LayerCodeCallback(windowInfo, code);
  if (type != drawFlags->ucLayerType) {
    drawFlags->ucLayerType = type;
    drawFlags->bRequiredRedraw = TRUE;
  }
  switch (type) {
    case 0:
      return pltr_DrawPointLayer(windowInfo, constDbase, mapContext, resourceContext, &layer);
    case 1:
      return pltr_DrawLineLayer(windowInfo, constDbase, mapContext, &layer);
    case 2:
      return pltr_DrawAreaLayer(windowInfo, constDbase, mapContext, &layer, &drawFlags->bDrgAreaFound);
    default:
      return NV_OK;
  }
}

ERRORCODE plt_InstallPatternsAndBitmaps() {
  GR_CONTEXT gc{};  // the registration also selects the table on a context
  for (const G_CHART_ICON_TABLE& t : g_asChartIconTables) {
    const ERRORCODE e = gr_InitBitmap(&gc, t.pu8Data, t.u8BitmapType, t.s32Width, t.s32Height, t.s32BytesPerIcon);
    if (e != GR_OK) return e;
  }
  for (const G_CHART_PATTERN_TABLE& t : g_asChartPatternTables) {
    const ERRORCODE e = gr_InitPattern(t.pu8Data, t.u8PatternType, t.s32Width, t.s32Height, t.s32BytesPerPattern);
    if (e != GR_OK) return e;
  }
  return NV_OK;
}

void pl_CreekBedsOn(BOOL on) { s_bcreekBedsOn = on != FALSE ? TRUE : FALSE; }
BOOL pl_AreCreekBedsOn() { return s_bcreekBedsOn.load(); }
void pl_NatureOfSeabedOn(BOOL on) { s_bnatureOfSeabedOn = on != FALSE ? TRUE : FALSE; }
BOOL pl_IsNatureOfSeabedOn() { return s_bnatureOfSeabedOn.load(); }

PLTK_WINDOWINFO* pl_SetDryingLinesOn(PLTK_WINDOWINFO* windowInfo) {
  windowInfo->pltGroupOn[PL_GROUP_DRYING_LINE] = TRUE;
  return windowInfo;
}

ERRORCODE pl_ProcessUserChartDetail(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature, UCHAR layerCode,
                                    PL_CHARTDETAIL chartDetail, const PLTK_WINDOWINFO* windowInfo, SINT* show) {
  if (chartDetail == PL_DETAILED) {
    *show = 1;
    return NV_OK;
  }
  SINT group = PL_GROUP_OTHER;
  const ERRORCODE e = eGroupOf(mapContext, feature, layerCode, &group);
  if (bIsError(e)) {
    *show = 0;
    return e;
  }
  *show = group == SHOW_ALWAYS ? 1 : group == SHOW_NEVER ? 0 : (windowInfo->pltGroupOn[group] != FALSE ? 1 : 0);
  return NV_OK;
}
