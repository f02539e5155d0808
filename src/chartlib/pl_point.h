// The point layer of the chart presentation: every point feature becomes an
// icon of one of the installed icon tables, a short text (seabed letters,
// names, labels), a spot sounding figure, or a navaid or light symbol with
// its sectors (pl_light). The icon follows the layer, the feature's class
// and attributes, the user's presentation (US or international), day or
// night and, for several kinds, the view range (large icons when zoomed in).
// Runs in the chart rendering task; no state of its own.
#pragma once

#include "chartlib/pl_light.h"
#include "chartlib/pl_types.h"

constexpr SINT PL_POINT_TEXT = 1023;  // characters of a label, NUL after them

typedef struct pl_point_descr_tag {
  PL_ICON_HEAD head;  // icon PL_NO_ICON: none
  char text[PL_POINT_TEXT + 1];
  PL_PIVOT pivot;
} PL_POINT_DESCR;

// Spot-sounding units (index of the thresholds): metres, feet, fathoms.
enum : SINT { PL_SDG_METRES = 0, PL_SDG_FEET = 1, PL_SDG_FATHOMS = 2 };
// flags of ConvertSpotSoundings.
constexpr SINT PL_SDG_NO_TENTHS = 1;  // tenths 0, or deeper than the unit's threshold
constexpr SINT PL_SDG_DRYING = 2;     // a drying height: underlined

// Builds the descriptor of one feature of the layer (annotationCategory: the
// layer's category of annotation). The range-dependent kinds take the small
// icons when the view range cannot be had. Success or an attribute-read error.
ERRORCODE plr_ProcessPointLayer(const PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase,
                                const MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                                FEATURECONTEXT2* feature, UCHAR layerCode, SINT objectInfo,
                                PL_POINT_DESCR* descriptor, NAVAID_GROUPDATA* navaidGroup,
                                LIGHT_GROUPDATA* lightGroup, U32 annotationCategory);
// The panoramic-photo icon (of 16 directions) of a photo taken towards
// ORIENT degrees on a chart rotated by rotationRad; 0 without ORIENT.
[[nodiscard]] UCHAR pl_PanoramicPhotoIcon(bool orientPresent, double orient, double rotationRad);
// The port-services guide icon of a service category, PL_NO_ICON outside 1-53.
[[nodiscard]] UCHAR pl_PortServicesIcon(U32 catser);
// A sounding's depth in `fromUnit` as whole units and tenths of `toUnit`
// (PL_SDG_*), with the PL_SDG_ flags. A depth beyond the figures' reach
// shows as the largest figure.
void ConvertSpotSoundings(double depth, SINT fromUnit, SINT toUnit, SINT* whole, SINT* tenths, SINT* flags);
// Prints the figure centred on (x, y): the whole units in font 1, the tenths
// (when not -1) as a small digit of font 0 after them, underlined when asked.
void PrintSpotSoundings(const PLTK_WINDOWINFO* windowInfo, SINT x, SINT y, SINT underline, SINT whole, SINT tenths);
// Pen to the position, font slot, print.
ERRORCODE plr_PrintText(const PLTK_WINDOWINFO* windowInfo, const char* text, SINT font, const POINT* position);
// Draws the point layer held by layerContext: success when done, PL_STOPPED
// when the checkpoint said stop, else the first error (PL_ERR_GROUP_FULL for
// a navaid group beyond its slots).
ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase,
                              MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                              LAYERCONTEXT2* layerContext);
