// Presentation set-up and layer dispatch: the window info of one rendering,
// which layers and feature groups are shown, the user-detail filter, the
// registration of the presentation's icon and pattern tables, the two
// seabed switches, and pltr_DrawLayer, which reads the map's next layer and
// hands it to the area, line or point drawer. Runs in the caller's task;
// the only process-wide state is the registered tables and the switches.
#pragma once

#include "chartlib/pl_types.h"

// Feature groups of the user-detail filter (index into pltGroupOn).
enum : SINT {
  PL_GROUP_SOUNDINGS = 0,
  PL_GROUP_HAZARDS = 1,  // offshore structures, tides, shallow obstructions, rocks, wrecks, farms
  PL_GROUP_RIVERS = 2,
  PL_GROUP_FAIRWAYS = 3,
  PL_GROUP_DRYING_LINE = 4,
  PL_GROUP_COASTLINE = 5,
  PL_GROUP_PIPES_CABLES = 6,
  PL_GROUP_NAVAIDS = 7,
  PL_GROUP_TRACKS_ROUTES = 9,
  PL_GROUP_RECOMMENDED_TRACKS = 10,
  PL_GROUP_BUILDINGS = 11,
  PL_GROUP_ANCHORAGE = 13,
  PL_GROUP_NO_ANCHORING = 14,
  PL_GROUP_RESTRICTED = 15,
  PL_GROUP_MILITARY = 17,
  PL_GROUP_ADMINISTRATIVE = 18,
  PL_GROUP_SEABED = 19,
  PL_GROUP_OTHER = 20,
};
// Soundings of an obstruction, farm, rock or wreck up to this depth make it a
// hazard of PL_GROUP_HAZARDS.
constexpr double PL_HAZARD_DEPTH = 50.0;

// S-57 object types the presentation singles out.
enum : UCHAR {
  PL_S57_ACHARE = 1,
  PL_S57_ADMARE = 3,
  PL_S57_BRIDGE = 17,
  PL_S57_CANALS = 22,
  PL_S57_CBLSUB = 26,
  PL_S57_COALNE = 29,
  PL_S57_DEPCNT = 42,
  PL_S57_DRGARE = 46,
  PL_S57_FAIRWY = 52,
  PL_S57_FLODOC = 54,
  PL_S57_HULKES = 66,
  PL_S57_MARCUL = 92,
  PL_S57_NAVLNE = 95,
  PL_S57_OBSTRN = 96,
  PL_S57_PONTON = 105,
  PL_S57_PYLONS = 108,
  PL_S57_RCRTCL = 115,
  PL_S57_RIVERS = 122,
  PL_S57_UWTROC = 154,
  PL_S57_WRECKS = 159,
};

// Clears the window info (no group, no callbacks) and stores the pointers.
ERRORCODE pltr_InitWL(PLTK_WINDOWINFO* windowInfo, GR_CONTEXT* gc, GP_ROTCONTEXT* rotContext, POINT* centerRel,
                      POINT* centerPixel);
// Null lists or mode 2: every group and layer on, creek beds on, nature of
// seabed off. Otherwise the groups of the 0xFF-ended group lists and the
// layers of the 0-ended layer lists (both arrays null-terminated) are the
// only ones on; the seabed switches stay.
void plt_SetLayerOnOff(PLTK_WINDOWINFO* windowInfo, MAPCONTEXT2* mapContext, SINT mode,
                       const UCHAR* const* groupLists, const UCHAR* const* layerLists);
// Draws the map's next layer (first = 1: its first). CH2_WARN_NO_MORE_LAYERS
// after the last, PL_STOPPED when the checkpoint stopped the drawer.
ERRORCODE pltr_DrawLayer(PLTK_WINDOWINFO* windowInfo, MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                         const PLT_CONSTDBASE* constDbase, SINT first, PL_DRAW_FLAGS* drawFlags);
// Registers the icon and pattern tables with the graphics; the first error
// stops it. Once at start-up, after the fonts.
ERRORCODE plt_InstallPatternsAndBitmaps();

void pl_CreekBedsOn(BOOL on);
[[nodiscard]] BOOL pl_AreCreekBedsOn();
void pl_NatureOfSeabedOn(BOOL on);
[[nodiscard]] BOOL pl_IsNatureOfSeabedOn();
PLTK_WINDOWINFO* pl_SetDryingLinesOn(PLTK_WINDOWINFO* windowInfo);

// The user-detail filter: *show 1 when the feature is drawn under the chart
// detail. An obstruction, farm, rock or wreck whose sounding is missing or
// not a measured value counts as a hazard (its depth unknown, it is shown
// with the shallow ones). Returns the error of a failed attribute read.
ERRORCODE pl_ProcessUserChartDetail(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature, UCHAR layerCode,
                                    PL_CHARTDETAIL chartDetail, const PLTK_WINDOWINFO* windowInfo, SINT* show);
