// Ranges and view geometry around a map view: the zoom exponent for a wanted
// range, ranges rounded to powers of two or to fractions of a mile, the
// distance between two map points, an automatic range that fits two
// corners, and point, segment and line tests against the view. Pure
// functions over the caller's map context.
#pragma once

#include "chartlib/ch2_types.h"

// The zoom exponent whose view range is nearest to range (nautical miles);
// written in every case, with the status of ch2_ZoomLimitStatus.
ERRORCODE ch2_CalcScale(const MAPCONTEXT2* ctx, DOUBLE range, SINT* exponent);
// The drawing area of at least 512 x 512 view pixels, in absolute pixels.
ERRORCODE ch2_SetScreenSize(MAPCONTEXT2* ctx, SINT width, SINT height);
// a / |b| in single precision; CH2_ERR_ZERO_DIVISOR (0) for b = 0.
ERRORCODE ch2_CalcRatio(DOUBLE a, SINT b, DOUBLE* out);
// The nearest multiple of fraction, halves rounded up, in single precision;
// CH2_ERR_FRACTION (0) for a fraction not above 0.
ERRORCODE ch2_RoundToMileFrac(DOUBLE value, DOUBLE fraction, DOUBLE* out);
// A power of two not below the range, in single precision.
ERRORCODE ch2_RoundRange(DOUBLE range, DOUBLE* out);
// Rhumb-line distance in nautical miles between two points in metres, or
// in absolute pixels of the map (inMetres FALSE; ctx is used only then).
ERRORCODE ch2_LinearDistance(const MAPCONTEXT2* ctx, const POINT* a, const POINT* b, BOOL inMetres, DOUBLE* nm);
// The range, a power of two not below minRange, that shows the rectangle of
// a and b (metres) on a drawing area of size view pixels (512 a half range
// per side); CH2_WARN_MIN_RANGE with minRange when the points coincide.
ERRORCODE ch2_AutoRange(POINT a, POINT b, DOUBLE minRange, SINT size, DOUBLE* range);
// Inside the view's corners (absolute pixels) less the margin, edges inside.
ERRORCODE ch2_IsPointInsideView(const MAPCONTEXT2* ctx, const POINT* p, SINT margin, BOOL* inside);
// Both end points beyond the same edge of the view less the margin.
ERRORCODE ch2_IsSegmentOutsideView(const MAPCONTEXT2* ctx, const POINT* a, const POINT* b, SINT margin,
                                   BOOL* outside);
// Where the line y = k x + c (absolute pixels) crosses the view's edges;
// points not found are not written.
ERRORCODE ch2_ViewIntersection(const MAPCONTEXT2* ctx, DOUBLE k, DOUBLE c, POINT* p1, POINT* p2);
