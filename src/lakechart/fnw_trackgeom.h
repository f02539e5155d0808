// Track geometry of contour following: the plane helpers (angles, distances,
// points moved along an angle) and the operations that turn a traced contour
// line into the autopilot's track: the sideways offset, the removal of the
// knots an offset leaves inside sharp bends, smoothing and even resampling.
// Coordinates are doubles in UTM metres (x east, y north); angles are plane
// angles in radians counter-clockwise from east, 0 to 2 pi. Point lists are
// engine-heap arrays that an operation may free and replace. Pure functions
// apart from the engine heap; called by the contour following under the
// caller's chart-instance lock.
#pragma once

#include "lakechart/cl_types.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_view.h"

struct FtcRequest;

constexpr double FNW_PI = 3.14159265358979323846;
constexpr double FNW_TWO_PI = 2.0 * FNW_PI;
constexpr double FNW_HALF_PI = 1.570796326794896;  // the right angle the offsets subtract
constexpr double FNW_DEGREES_PER_RADIAN = 57.29577951308232;
// Offset points closer than this to the last one in both coordinates are dropped.
constexpr double FNW_TRACK_MIN_STEP = 0.2;

// x rounded half away from zero.
[[nodiscard]] S32 ININT(double x);
// -1 below zero, else 1.
[[nodiscard]] S32 iSign(double x);
// b - a brought into -pi .. pi by one turn.
[[nodiscard]] double DeltaAZ(double a, double b);
// An angle normalised to 0 .. 2 pi.
[[nodiscard]] double BTWNTWOPI(double a);
[[nodiscard]] double LTWOPI(double a);
// Plane angle from the first point to the second.
[[nodiscard]] double getazmd(CL_DPOINT p, CL_DPOINT q);
[[nodiscard]] double getazm(S32 x1, S32 y1, S32 x2, S32 y2);
[[nodiscard]] double LGETAZ(double x1, double y1, double x2, double y2);
// The same angle in whole degrees, rounded half away from zero.
[[nodiscard]] S32 GetAZMInDegrees(CL_DPOINT p, CL_DPOINT q);
[[nodiscard]] double distpd(CL_DPOINT p, CL_DPOINT q);
[[nodiscard]] double distp(S32 x1, S32 y1, S32 x2, S32 y2);
[[nodiscard]] double LDIST(double x1, double y1, double x2, double y2);
// p moved d along the angle.
void dnewpt(CL_DPOINT* pOut, CL_DPOINT p, double dAngle, double d);
void inewpt(FNW_POINT* pOut, S32 x, S32 y, double dAngle, double d);
[[nodiscard]] CL_DPOINT CL_POINTtoDPOINT(FNW_POINT p);
[[nodiscard]] FNW_POINT DPOINTtoCL_POINT(CL_DPOINT p);

// Whether segment A -> B (angle a1) and segment C -> D (angle a2) cross;
// the crossing in *pX. Parallel lines never cross, also when they overlap.
[[nodiscard]] CL_BOOL IntersectLines(CL_DPOINT A, CL_DPOINT B, double a1, CL_DPOINT C, CL_DPOINT D, double a2,
                                     CL_DPOINT* pX);

// Cuts the loops that an offset of Q leaves where the line bends, looking w
// segments ahead and back: the new count. Fewer than four points or a window
// below 3 leave the line as it is. -1, the points unchanged, when memory runs
// out.
[[nodiscard]] S32 RemoveKnots(S32 s32Count, CL_DPOINT** ppPoints, double dOffset, S32 s32Window);
// Moving average over three (level 1) or five (level 2 and more) points; the
// ends stay. The count is unchanged.
S32 SmoothTrackLine(S32 s32Count, CL_DPOINT* pPoints, S32 s32Level);
// Resamples the line to s32Wanted points spaced by its length / s32Wanted,
// the last one moved onto the line's end: the new count, 0 for no points or
// none wanted, -1 (the points unchanged) when memory runs out.
[[nodiscard]] S32 ReSampleToOriginalSpacing(S32 s32Count, CL_DPOINT** ppPoints, S32 s32Wanted);
// The request's line moved sideways by its offset (positive to the right of
// travel), knots removed and smoothed, into offsetPoints and offsetCount.
// FALSE when memory runs out; the request's offset line is then empty.
[[nodiscard]] CL_BOOL OffsetTrackPoints(FtcRequest* pRequest);
