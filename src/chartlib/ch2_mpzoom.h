// Zoom, view and chart view of a map context, and the conversions between
// Mercator metres, degrees, absolute map pixels and view pixels that every
// drawing and search routine uses. Called by the chart view when it sets up
// a view of a map; pure functions over the caller's map context.
//
// Absolute pixels count from the map's lower-left corner in 2^-14 of a file
// unit: the map spans [0, slResolutionX] x [0, slResolutionY]. A view pixel
// covers 2^iScaling of them; y grows northwards.
#pragma once

#include "chartlib/ch2_types.h"

// Binary logarithms as the library takes them (ln x times this factor), and
// nautical miles of view range per metre of ground field.
constexpr double CH2_LOG2_FACTOR = 1.4426950420544162;
constexpr double CH2_NM_PER_FIELD_METRE = 0.00026993904776301513;

// A zoom exponent against the map's limits: CH2_WARN_ZOOM_ABOVE beyond
// min(iMaxOvz + the envelope's iMaxScale, iMaxScale), CH2_WARN_OVERZOOM
// below 0, else NV_OK.
[[nodiscard]] ERRORCODE ch2_ZoomLimitStatus(const MAPHEADER2* header, SINT exponent);

ERRORCODE ch2_ClearMapZoom(MAPCONTEXT2* ctx);
ERRORCODE ch2_GetMapZoom(const MAPCONTEXT2* ctx, MAPZOOM2* out);
ERRORCODE ch2_SetMapZoom(MAPCONTEXT2* ctx, const MAPZOOM2* in);
// Zoom exponent s for a drawing area of width x height view pixels (0: 512).
// CH2_ERR_ZERO_DIVISOR, nothing changed, for a map without a positive
// resolution; CH2_WARN_ZOOM_ABOVE or CH2_WARN_OVERZOOM with the zoom set.
ERRORCODE ch2_CalcMapZoom(MAPCONTEXT2* ctx, SINT exponent, SINT width, SINT height);

ERRORCODE ch2_ClearMapView(MAPCONTEXT2* ctx);
ERRORCODE ch2_GetMapView(const MAPCONTEXT2* ctx, MAPVIEW2* out);
ERRORCODE ch2_SetMapView(MAPCONTEXT2* ctx, const MAPVIEW2* in);
// The view around a centre in absolute pixels, kept inside the map; margin
// in view pixels. *centred is FALSE when the origin had to be moved.
ERRORCODE ch2_CalcMapView(MAPCONTEXT2* ctx, const POINT* centre, SINT margin, BOOL* centred);
ERRORCODE ch2_ClearChartView(MAPCONTEXT2* ctx);
ERRORCODE ch2_CalcChartView(MAPCONTEXT2* ctx);

// Metres to absolute pixels and back. A point outside the map gives
// CH2_WARN_OUTSIDE_MAP with the values written; one off the Mercator plane
// CH2_ERR_MERCATOR_Y or _X with (0, 0); a map of no extent or resolution
// CH2_ERR_ZERO_DIVISOR with (0, 0).
ERRORCODE ch2_MeterToPixel(const MAPCONTEXT2* ctx, const POINT* m, POINT* abs);
ERRORCODE ch2_PixelToMeter(const MAPCONTEXT2* ctx, const POINT* abs, POINT* m);
// Absolute to view pixels and back; an overzoomed (negative) exponent
// scales the other way.
ERRORCODE ch2_RelativePixels(const MAPCONTEXT2* ctx, const POINT* abs, POINT* rel);
ERRORCODE ch2_AbsolutePixels(const MAPCONTEXT2* ctx, const POINT* rel, POINT* abs);
ERRORCODE ch2_DegrToPixel(const MAPCONTEXT2* ctx, const POSITION* deg, POINT* abs);
ERRORCODE ch2_GeographicToPixel(const MAPCONTEXT2* ctx, const GEOGRAPHIC* g, POINT* abs);
ERRORCODE ch2_PixelToDegr(const MAPCONTEXT2* ctx, const POINT* abs, POSITION* deg);
ERRORCODE ch2_PixelToGeographic(const MAPCONTEXT2* ctx, GEOGRAPHIC* g, const POINT* abs);
// The latitude/longitude grid step, in minutes of arc, of a view range in
// nautical miles (single precision).
[[nodiscard]] FLOAT ch2_RoundGridStep(DOUBLE range);
