// Layers of a map: the on/off mask by layer code, the layer walk with its
// spatial-index groups, counting a map's layers and its depth-area limits,
// the layer codes' parts and texts, and the rectangle outcodes every spatial
// test of the library uses. Called by the chart view, the presentation and
// the searches; pure functions over the caller's contexts.
//
// A layer record, type 18 (head bits 8-10: 0 metres, 1 feet, 2 fathoms):
//   0 layer code, 1 description U16, 3 first feature U32, 7 spatial data or
//   category of annotation U32, 11 lower and 15 upper limit S32 (tenths of
//   the unit; 0x7FFFFFFE and 0x7FFFFFFF: none), then to the body's end
//   9-byte triples: object type, attribute masks 1 and 2 (U32).
// A spatial-index group, type 19: x1, y1, x2, y2 (S32 metres) and the U32
// address just past the group; its layers follow the group record.
#pragma once

#include "chartlib/ch2_types.h"

constexpr UCHAR CH2_LAYER_DEPTH_AREA = 38;
constexpr SLONG CH2_LIMIT_NONE = 0x7FFFFFFE;
constexpr SLONG CH2_LIMIT_NONE_TOO = 0x7FFFFFFF;

// Layer codes outside 0..255 are never on and are not switched.
ERRORCODE ch2_SetAllLayersOn(MAPCONTEXT2* ctx);
ERRORCODE ch2_SetAllLayersOff(MAPCONTEXT2* ctx);
ERRORCODE ch2_SetLayerOn(MAPCONTEXT2* ctx, SINT code);
ERRORCODE ch2_SetLayerOff(MAPCONTEXT2* ctx, SINT code);
[[nodiscard]] SINT ch2_IsLayerOn(const MAPCONTEXT2* ctx, SINT code);
ERRORCODE ch2_CopyLayerOnOffFlags(MAPCONTEXT2* dst, const MAPCONTEXT2* src);
// 1 when (wanted is 0 or the code) and (ignoreOnOff or the layer is on).
[[nodiscard]] SINT ch2_LayerMatching(const MAPCONTEXT2* ctx, SINT code, SINT wanted, BOOL ignoreOnOff);

// Counts the layer records from the map's first layer up to the first record
// of another type, and keeps the last four distinct depth-area lower limits.
// The map context's chart is taken from its header.
ERRORCODE ch2_CountLayers(MAPCONTEXT2* ctx);
// The map's next layer (first = 1: its first), entering the spatial-index
// groups that touch the view and skipping the others; a skip address that
// does not lead forward ends the walk. CH2_WARN_NO_MORE_LAYERS at the end.
ERRORCODE ch2_GetLayer(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, SINT first);

[[nodiscard]] constexpr SINT ch2_GetLayerTypeFromLayerCode(UCHAR code) { return code & 3; }
[[nodiscard]] constexpr SINT ch2_GetLayerIDFromLayerCode(UCHAR code) { return code & 0xFC; }
// The layer's name; empty for codes without one.
[[nodiscard]] const char* ch2_GetLayerTextDescription(SINT code);

// Outcode of a point against [left, right] x [bottom, top], edges inside:
// 1 above, 2 below, 4 east, 8 west.
[[nodiscard]] SINT ch2_CheckPointAgainstRect(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top);
// The same in Mercator metres, for a rectangle across 180 degrees too.
[[nodiscard]] SINT ch2_CheckPointAgainstRectInMeter(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top);
