// Integer geometry of the navigation overlays and the text form of positions.
// Offsets are Mercator metres from a view centre, pixels have y upward; the
// conversions to the 2-D chart, the highway (perspective) view and the radar,
// the clips, the fixed-point intersection and the small trigonometry are pure
// functions, callable from any task without a lock.
#pragma once

#include "chartlib/gr_rotcontext.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// Position of the highest set bit of |nVal| (0 for 0, 1 and 0x80000000).
[[nodiscard]] S32 U_NAV_nIntLog2(S32 nVal);
// Sine and cosine of whole degrees (any value), 65,536 = 1.0.
[[nodiscard]] S32 U_NAV_nIntSin(S32 nAngle);
[[nodiscard]] S32 U_NAV_nIntCos(S32 nAngle);

// The small fixed-point steps of the conversions, kept inline: the overlays
// convert every point of every track and route in each frame.
namespace u_nav_detail {
// The low word of a 64-bit result, as the overlays expect of their callers'
// pre-clipped offsets.
constexpr S32 s32Low(S64 v) { return static_cast<S32>(static_cast<U32>(static_cast<U64>(v))); }
// Turns a point by the view's rotation (sine and cosine scaled by 1,024).
inline POINT ptRotate(const GP_ROTCONTEXT* pRotInfo, POINT pt) {
  const S64 c = pRotInfo->IntCosAngle;
  const S64 s = pRotInfo->IntSinAngle;
  return POINT{s32Low((pt.x * c - pt.y * s + 512) >> 10), s32Low((pt.x * s + pt.y * c + 512) >> 10)};
}
// (v * scale + 0.5) in units of 2^20.
inline S32 s32ScaleMMM(S64 v, S64 nPixelsPerMMM) { return s32Low((v * nPixelsPerMMM + 0x80000) >> 20); }
}  // namespace u_nav_detail

// Turns an offset by the view's rotation, in place.
inline void U_NAV_vRotatePoint(POINT* pPoint, const GP_ROTCONTEXT* pRotContext) {
  *pPoint = u_nav_detail::ptRotate(pRotContext, *pPoint);
}

// Offset to pixel on a 2-D chart: nPixelsPerMMM pixels per 2^20 Mercator
// metres, turned by pRotContext when given, about the pixel pCenterOffset.
// Callers keep |offset| * nPixelsPerMMM below 2^31.
inline void U_NAV_vConvertMMToPixel(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, const POINT* pCenterOffset,
                                    S32 nPixelsPerMMM) {
  using namespace u_nav_detail;
  POINT pt = *pPoint;
  if (nPixelsPerMMM > 65536) {
    // Keep a sixteenth of a metre through the rotation at close zoom.
    pt = POINT{s32Low(S64{pt.x} * 16), s32Low(S64{pt.y} * 16)};
    nPixelsPerMMM >>= 4;
  }
  if (pRotContext != nullptr) pt = ptRotate(pRotContext, pt);
  pPoint->x = s32ScaleMMM(pt.x, nPixelsPerMMM) + pCenterOffset->x;
  pPoint->y = s32ScaleMMM(pt.y, nPixelsPerMMM) + pCenterOffset->y;
}
inline void U_NAV_vConvertMMToPixelNoRotation(POINT* pPoint, const POINT* pCenterOffset, S32 nPixelsPerMMM) {
  U_NAV_vConvertMMToPixel(pPoint, nullptr, pCenterOffset, nPixelsPerMMM);
}
// Offset at nAltitude Mercator metres above the water to a pixel of the
// highway view, whose eye stands nEyeOffsetMM behind the centre; (0, 0) for a
// point behind the eye.
void U_NAV_vConvertMMToHighwayViewPixel(POINT* pPoint, S32 nAltitude, const GP_ROTCONTEXT* pRotContext,
                                        const POINT* pCenterOffset, S32 nPixelsPerMMM, S32 nEyeOffsetMM);
// Offset to radar pixel at fPixelsPerMMM pixels per Mercator metre.
void U_NAV_vConvertMMToRadarPixel(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, const POINT* pCenterOffset,
                                  float fPixelsPerMMM);
void U_NAV_vConvertMMToRadarPixelNoRotation(POINT* pPoint, const POINT* pCenterOffset, float fPixelsPerMMM);

// The offset's length is at most nThresholdMM.
[[nodiscard]] BOOLEAN U_NAV_bDistanceLessThanOrEqual(POINT ptMM, S32 nThresholdMM);

// Where the segment pt1->pt2 meets the line through pt3 and pt4, in 16.16
// (0 at pt1, 65,536 at pt2); 0x7FFFFFFF when parallel. The cross product,
// saturated, goes to ps32CrossProduct when given: negative when the segment
// crosses from the right of pt3->pt4 to its left.
constexpr S32 NAV_NO_INTERSECTION = 0x7FFFFFFF;
[[nodiscard]] S32 U_NAV_s32LineSegmentIntersection(POINT pt1, POINT pt2, POINT pt3, POINT pt4,
                                                   S32* ps32CrossProduct);

// Clips the segment to the square [nLowerLimit, nUpperLimit] on both axes;
// a segment wholly outside collapses onto the edge, so callers test first.
// Most segments of a track on screen lie wholly inside: that test is inline,
// the cut itself is not.
// The cut takes and gives the ends by value, so that callers' points stay in
// registers.
struct NAV_SEGMENT {
  POINT pt0;
  POINT pt1;
};
[[nodiscard]] NAV_SEGMENT U_NAV_sClipLineToBoxCrossing(POINT pt0, POINT pt1, S32 nLowerLimit, S32 nUpperLimit);
inline void U_NAV_vClipLineToBox(POINT* ppt0, POINT* ppt1, S32 nLowerLimit, S32 nUpperLimit) {
  const auto bIn = [nLowerLimit, nUpperLimit](S32 v) { return v >= nLowerLimit && v <= nUpperLimit; };
  if (bIn(ppt0->x) && bIn(ppt0->y) && bIn(ppt1->x) && bIn(ppt1->y)) return;
  const NAV_SEGMENT s = U_NAV_sClipLineToBoxCrossing(*ppt0, *ppt1, nLowerLimit, nUpperLimit);
  *ppt0 = s.pt0;
  *ppt1 = s.pt1;
}
// Clips a segment of offsets to the visible region of the highway view;
// FALSE (ends untouched) when nothing of it is visible.
[[nodiscard]] BOOLEAN U_NAV_bClipLineToHighwayView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                                   S32 nEyeOffsetMM);

// nHeading1 - nHeading2 folded into -179 to 180, and nHeading + nOffset
// folded into 0 to 359.
[[nodiscard]] S16 U_NAV_nHeadingDiff(U16 nHeading1, U16 nHeading2);
[[nodiscard]] U16 U_NAV_nHeadingSum(U16 nHeading, S16 nOffset);

// Mercator metres that 1,024 ground metres span at the latitude of y = nLatMM.
[[nodiscard]] U16 U_NAV_u16ScalingMMPerKm(S32 nLatMM);

// The date (SIDF), time (SITF) and position (SIPF) formats.
enum NAV_FORMAT_ENUM : U32 {
  F_MMDDYY = 0,
  F_DDMMYY = 1,
  F_YYMMDD = 2,
  F_12HOUR = 3,
  F_24HOUR = 4,
  F_DD_DDDDD = 5,
  F_DD_MM_MMM = 6,
  F_DD_MM_SS = 7,
};
// Whether a space follows the hemisphere letter; only the spaced form reads back.
enum INFO_POSITION_SPACING : U32 { IPS_NO_SPACE = 0, IPS_SPACE = 1 };

// Room a formatted position needs, terminator included ("W 179°59.999'").
constexpr U32 NAV_POSITION_TEXT_SIZE = 14;
// Writes a latitude (D_POSITION_LAT) or a longitude (any other type) in
// degrees as text in language nLang; sValue holds NAV_POSITION_TEXT_SIZE bytes.
// A format other than F_DD_DDDDD and F_DD_MM_SS writes degrees and minutes.
void U_NAV_vFormatPosition(DATA_TYPE eType, double dValue, char* sValue, NAV_FORMAT_ENUM eFormat, U32 nLang,
                           INFO_POSITION_SPACING ePositionHasSpace);
// Reads a spaced position text in any of the three formats (its marks decide,
// not eFormat). TRUE and the signed degrees in *pdValue only when the whole
// text reads and its hemisphere letter is one of the two of its kind in nLang;
// otherwise FALSE and *pdValue untouched.
[[nodiscard]] BOOLEAN U_NAV_bParsePosition(DATA_TYPE eType, const char* sValue, double* pdValue,
                                           NAV_FORMAT_ENUM eFormat, U32 nLang);
