// Feature records of a layer: the walk that hands out one feature per call
// (single records and the members of group records), with the zoom and view
// filters that let whole groups be skipped, and the relation entries of a
// relation record. Called in loops per layer by the presentation, the chart
// view and the searches; pure functions over the caller's contexts.
//
// Record bodies (L a count of the record's length width, Z zoom byte with
// the lowest level in the high nibble, T object type, A attributes: L n and
// n bytes, B16 a box in file units, O S32 x0, y0, U16 w, h a point group's
// origin and extent in metres, V value word, P S32 x, y in metres, D U16
// dx, dy from the group's origin, C1 L n and n U32 coordinate pointers):
//   19 spatial group: B32 (head bits 8-9 set) or B16, U32 address past it
//   24 area: B16 T Z A C1 C1    25: B16 T {Z A C1 C1}   26: B16 T Z {A C1 C1}
//   32 line: B16 T Z A C1       33: B16 T {Z A C1}      34: B16 T Z {A C1}
//   40 point: T Z A P           41: O Z {T A D}         42: O T Z {A D}
//   44 sounding: T Z A V P      45: O T Z A {V D}       54 relation: T A, entries
// Members of point groups are stored west to east.
#pragma once

#include "chartlib/ch2_types.h"

// ch2_GetFeature flags.
constexpr SINT CH2_FILTER_VIEW = 1;  // boxes and points tested against the view
constexpr SINT CH2_FILTER_ZOOM = 2;  // zoom ranges tested against the chart view's level

// The next feature of the layer last read by ch2_GetLayer: NV_OK with the
// feature, CH2_WARN_NO_MORE_FEATURES at the layer's end (and on every call
// after it), CH2_ERR_NO_LAYER when the layer context holds no layer. A
// spatial group whose skip address does not lead forward ends the layer.
ERRORCODE ch2_GetFeature(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, FEATURECONTEXT2* feat, SINT flags);
// The entries of a relation record, CH2_RELATIONS at a time: first = 1
// starts, CH2_WARN_BUFFER_FULL asks for a further call with first = 0.
ERRORCODE ch2_GetRelationData(SINT chartId, const FEATURECONTEXT2* feat, RELATIONLIST2* out, SINT first);
ERRORCODE ch_ResetFeatureContext(FEATURECONTEXT2* feat);

// The filters: 2 pass, 1 partly, 0 fail.
[[nodiscard]] SINT ch2_NoFilter(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);
[[nodiscard]] SINT ch2_WithinZoomRange(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);
[[nodiscard]] SINT ch2_CheckBoundBoxInMeters(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);
[[nodiscard]] SINT ch2_CheckBoundBoxInPixels(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);
// Both also put the point's view pixels in the feature.
[[nodiscard]] SINT ch2_PointWithinView(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);
[[nodiscard]] SINT ch2_PointWithoutFilter(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);

// A sounding's value word: a signed 14-bit number times 0.1, 1, 10 or 100
// (bits 14-15).
[[nodiscard]] FLOAT ch2_ValueFromWord(UINT16 word);
