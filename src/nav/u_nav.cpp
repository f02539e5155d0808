// Integer geometry of the overlays. Products of 32-bit values are formed in
// 64 bits; fixed-point results are rounded by adding half the divisor before
// an arithmetic shift.
#include "nav/u_nav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// round(sin(i degrees) * 65536), i = 0 to 90.
constexpr std::array<S32, 91> anSinTable = {
    0,     1144,  2287,  3430,  4572,  5712,  6850,  7987,  9121,  10252, 11380, 12505, 13626, 14742, 15855, 16962,
    18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697, 28729, 29753, 30767, 31772, 32768, 33754,
    34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243, 42126, 42995, 43852, 44695, 45525, 46341, 47143, 47930,
    48703, 49461, 50203, 50931, 51643, 52339, 53020, 53684, 54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393,
    58903, 59396, 59870, 60326, 60764, 61183, 61584, 61966, 62328, 62672, 62997, 63303, 63589, 63856, 64104, 64332,
    64540, 64729, 64898, 65048, 65177, 65287, 65376, 65446, 65496, 65526, 65536,
};
static_assert(anSinTable.size() == 91);

// Mercator metres spanned by 1,024 metres along the meridian, by latitude
// band: row i serves |y| near i * 65,536 Mercator metres.
constexpr std::array<U16, 256> au16ScalingMMPerKm = {
    1019, 1019, 1019, 1019, 1020, 1020, 1021, 1022, 1023, 1023, 1025, 1026, 1027, 1028, 1030, 1031, 1033, 1035, 1037,
    1039, 1041, 1043, 1046, 1048, 1051, 1054, 1057, 1060, 1063, 1066, 1069, 1072, 1076, 1080, 1083, 1087, 1091, 1095,
    1100, 1104, 1109, 1113, 1118, 1123, 1128, 1133, 1138, 1143, 1149, 1154, 1160, 1166, 1172, 1178, 1184, 1190, 1197,
    1203, 1210, 1217, 1224, 1231, 1238, 1245, 1253, 1261, 1268, 1276, 1284, 1292, 1301, 1309, 1318, 1327, 1335, 1344,
    1354, 1363, 1372, 1382, 1392, 1402, 1412, 1422, 1432, 1443, 1453, 1464, 1475, 1486, 1497, 1509, 1520, 1532, 1544,
    1556, 1568, 1581, 1593, 1606, 1619, 1632, 1645, 1659, 1672, 1686, 1700, 1714, 1728, 1743, 1758, 1773, 1788, 1803,
    1818, 1834, 1850, 1866, 1882, 1898, 1915, 1932, 1949, 1966, 1984, 2001, 2019, 2037, 2055, 2074, 2093, 2112, 2131,
    2150, 2170, 2190, 2210, 2230, 2251, 2272, 2293, 2314, 2335, 2357, 2379, 2401, 2424, 2447, 2470, 2493, 2517, 2540,
    2565, 2589, 2614, 2639, 2664, 2689, 2715, 2741, 2767, 2794, 2821, 2848, 2876, 2903, 2932, 2960, 2989, 3018, 3047,
    3077, 3107, 3137, 3168, 3199, 3231, 3262, 3294, 3327, 3359, 3393, 3426, 3460, 3494, 3529, 3564, 3599, 3635, 3671,
    3707, 3744, 3781, 3819, 3857, 3895, 3934, 3974, 4013, 4053, 4094, 4135, 4176, 4218, 4261, 4303, 4347, 4390, 4434,
    4479, 4524, 4570, 4616, 4662, 4709, 4757, 4805, 4853, 4902, 4952, 5002, 5053, 5104, 5155, 5208, 5260, 5314, 5368,
    5422, 5477, 5533, 5589, 5646, 5703, 5761, 5820, 5879, 5939, 5999, 6060, 6122, 6184, 6247, 6311, 6375, 6440, 6506,
    6572, 6640, 6707, 6776, 6845, 6915, 6986, 7057, 7129,
};
static_assert(au16ScalingMMPerKm.size() == 256);

constexpr S64 ONE_16 = 65536;        // 1.0 in 16.16
constexpr S64 ONE_30 = 0x40000000;   // 1.0 in 2.30
constexpr S32 BOX_NO_CROSSING = -1;  // the limit lies before the first end
constexpr S32 BOX_BEYOND = 0x40000001;

using u_nav_detail::ptRotate;
using u_nav_detail::s32Low;
using u_nav_detail::s32ScaleMMM;

constexpr S32 s32Saturate(S64 v) {
  return static_cast<S32>(std::clamp<S64>(v, std::numeric_limits<S32>::min(), std::numeric_limits<S32>::max()));
}

// num / den rounded to the nearest, halves away from zero.
inline S64 s64DivRoundAway(S64 num, S64 den) {
  const S64 half = den / 2;
  return (num >= 0 ? num + half : num - half) / den;
}

// Highest set bit of a 64-bit magnitude.
inline S32 s32Log2(U64 v) { return v == 0 ? 0 : 63 - __builtin_clzll(v); }

// Radar products outside 32 bits saturate rather than wrap.
inline S32 s32Truncate(float f) {
  if (!(f > -2147483648.0f)) return std::isnan(f) ? 0 : std::numeric_limits<S32>::min();
  if (!(f < 2147483648.0f)) return std::numeric_limits<S32>::max();
  return static_cast<S32>(f);
}

// Parameter in 2.30 where coordinate c0 -> c1 reaches the limit.
S32 s32BoxParameter(S64 limit, S64 c0, S64 c1) {
  S64 num = limit - c0;
  S64 den = c1 - c0;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  if (num < 0) return BOX_NO_CROSSING;
  if (num > den) return BOX_BEYOND;
  return static_cast<S32>((num << 30) / den);
}

// Entering and leaving parameters of one axis.
struct BOX_SPAN {
  S32 enter;
  S32 leave;
};

BOX_SPAN sBoxSpan(S32 c0, S32 c1, S32 nLower, S32 nUpper) {
  if (c0 == c1) return BOX_SPAN{0, static_cast<S32>(ONE_30)};
  const S32 nEnterLimit = c0 < c1 ? nLower : nUpper;
  const S32 nLeaveLimit = c0 < c1 ? nUpper : nLower;
  const S32 enter = std::max<S32>(s32BoxParameter(nEnterLimit, c0, c1), 0);
  const S32 leave = std::min<S32>(s32BoxParameter(nLeaveLimit, c0, c1), static_cast<S32>(ONE_30));
  return BOX_SPAN{enter, leave};
}

// The point at parameter t along p0 -> p1, in the given number of fraction bits.
inline POINT ptAlong(POINT p0, POINT p1, S64 t, int nBits) {
  const S64 dx = static_cast<S64>(p1.x) - p0.x;
  const S64 dy = static_cast<S64>(p1.y) - p0.y;
  return POINT{s32Low(p0.x + ((t * dx) >> nBits)), s32Low(p0.y + ((t * dy) >> nBits))};
}

}  // namespace

S32 U_NAV_nIntLog2(S32 nVal) {
  // |0x80000000| stays negative here and counts as 0.
  S32 v = nVal < 0 && nVal != std::numeric_limits<S32>::min() ? -nVal : nVal;
  S32 n = 0;
  for (S32 nStep : {16, 8, 4, 2, 1}) {
    if (v >= (S32{1} << nStep)) {
      v >>= nStep;
      n += nStep;
    }
  }
  return n;
}

S32 U_NAV_nIntSin(S32 nAngle) {
  S64 a = nAngle;
  bool bNegative = a < 0;
  if (bNegative) a = -a;
  if (a >= 360) a = a < 720 ? a - 360 : a % 360;
  if (a > 180) {
    a -= 180;
    bNegative = !bNegative;
  }
  if (a > 90) a = 180 - a;
  return bNegative ? -anSinTable[a] : anSinTable[a];
}

S32 U_NAV_nIntCos(S32 nAngle) { return U_NAV_nIntSin(s32Low(static_cast<S64>(nAngle) + 90)); }

void U_NAV_vConvertMMToHighwayViewPixel(POINT* pPoint, S32 nAltitude, const GP_ROTCONTEXT* pRotContext,
                                        const POINT* pCenterOffset, S32 nPixelsPerMMM, S32 nEyeOffsetMM) {
  S64 x = pPoint->x;
  S64 y = pPoint->y;
  S64 alt = nAltitude;
  S64 e = nEyeOffsetMM;
  if (nPixelsPerMMM > 0x40000) {
    x *= 16;
    y *= 16;
    alt *= 16;
    e *= 16;
    nPixelsPerMMM >>= 4;
  }
  if (pRotContext != nullptr) {
    const POINT pt = ptRotate(pRotContext, POINT{s32Low(x), s32Low(y)});
    x = pt.x;
    y = pt.y;
  }
  if (y <= -e) {
    *pPoint = POINT{0, 0};
    return;
  }
  // The eye stands e behind the centre at a height of e/2, focal length e.
  const S64 d = y + e;
  const S64 qx = s64DivRoundAway(e * x, d);
  const S64 qy = s64DivRoundAway(e * (alt - e / 2), d);
  pPoint->x = pCenterOffset->x + s32ScaleMMM(qx, nPixelsPerMMM);
  pPoint->y = pCenterOffset->y + s32ScaleMMM(qy, nPixelsPerMMM);
}

void U_NAV_vConvertMMToRadarPixel(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, const POINT* pCenterOffset,
                                  float fPixelsPerMMM) {
  POINT pt = *pPoint;
  if (pRotContext != nullptr) pt = ptRotate(pRotContext, pt);
  pPoint->x = s32Truncate(static_cast<float>(pt.x) * fPixelsPerMMM) + pCenterOffset->x;
  pPoint->y = s32Truncate(static_cast<float>(pt.y) * fPixelsPerMMM) + pCenterOffset->y;
}

void U_NAV_vConvertMMToRadarPixelNoRotation(POINT* pPoint, const POINT* pCenterOffset, float fPixelsPerMMM) {
  U_NAV_vConvertMMToRadarPixel(pPoint, nullptr, pCenterOffset, fPixelsPerMMM);
}

BOOLEAN U_NAV_bDistanceLessThanOrEqual(POINT ptMM, S32 nThresholdMM) {
  const S64 t = nThresholdMM;
  S64 ax = std::llabs(ptMM.x);
  S64 ay = std::llabs(ptMM.y);
  if (ax > t || ay > t) return FALSE;
  if (ax + ay <= t) return TRUE;
  if (t < 32768) return ax * ax + ay * ay <= t * t ? TRUE : FALSE;
  // Bring the threshold into 15 bits so that the squares fit in 32.
  const S32 s = U_NAV_nIntLog2(nThresholdMM) - 14;
  const S64 ts = t >> s;
  ax >>= s;
  ay >>= s;
  return ax * ax + ay * ay <= ts * ts ? TRUE : FALSE;
}

S32 U_NAV_s32LineSegmentIntersection(POINT pt1, POINT pt2, POINT pt3, POINT pt4, S32* ps32CrossProduct) {
  // Differences wrap in 32 bits as the callers' offsets do; products are 64-bit.
  const S64 d1x = s32Low(S64{pt2.x} - pt1.x);
  const S64 d1y = s32Low(S64{pt2.y} - pt1.y);
  const S64 d2x = s32Low(S64{pt4.x} - pt3.x);
  const S64 d2y = s32Low(S64{pt4.y} - pt3.y);
  S64 cross = d1x * d2y - d1y * d2x;
  if (ps32CrossProduct != nullptr) *ps32CrossProduct = s32Saturate(cross);
  if (cross == 0) return NAV_NO_INTERSECTION;
  const S64 ex = s32Low(S64{pt1.x} - pt3.x);
  const S64 ey = s32Low(S64{pt1.y} - pt3.y);
  S64 num = ey * d2x - ex * d2y;
  constexpr S64 FITS = S64{1} << 47;
  if (num >= -FITS && num <= FITS) return s32Saturate((num * ONE_16) / cross);
  // Too large to shift: drop low bits of both so that num keeps 47.
  const S32 l1 = s32Log2(static_cast<U64>(num < 0 ? -num : num));
  const S32 l2 = s32Log2(static_cast<U64>(cross < 0 ? -cross : cross));
  const S32 s = l1 - 46;
  if (s > l2) return (num < 0) == (cross < 0) ? std::numeric_limits<S32>::max() : std::numeric_limits<S32>::min();
  const S64 half = S64{1} << (s - 1);
  num = (num + half) >> s;
  cross = (cross + half) >> s;
  return s32Saturate(static_cast<S64>((static_cast<__int128>(num) * ONE_16) / cross));
}

NAV_SEGMENT U_NAV_sClipLineToBoxCrossing(POINT p0, POINT p1, S32 nLowerLimit, S32 nUpperLimit) {
  BOX_SPAN span = sBoxSpan(p0.x, p1.x, nLowerLimit, nUpperLimit);
  if (p0.y != p1.y) {
    const BOX_SPAN spanY = sBoxSpan(p0.y, p1.y, nLowerLimit, nUpperLimit);
    span.enter = std::max(span.enter, spanY.enter);
    span.leave = std::min(span.leave, spanY.leave);
  }
  // One step inwards on either side keeps both ends on the box side of its edge.
  POINT q0 = span.enter == 0 ? p0 : ptAlong(p0, p1, S64{span.enter} + 1, 30);
  POINT q1 = span.leave == ONE_30 ? p1 : ptAlong(p0, p1, S64{span.leave} - 1, 30);
  for (POINT* p : {&q0, &q1}) {
    p->x = std::clamp(p->x, nLowerLimit, nUpperLimit);
    p->y = std::clamp(p->y, nLowerLimit, nUpperLimit);
  }
  return NAV_SEGMENT{q0, q1};
}

BOOLEAN U_NAV_bClipLineToHighwayView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     S32 nEyeOffsetMM) {
  const S64 e = nEyeOffsetMM;
  const POINT r0 = pRotContext != nullptr ? ptRotate(pRotContext, *ppt0) : *ppt0;
  const POINT r1 = pRotContext != nullptr ? ptRotate(pRotContext, *ppt1) : *ppt1;
  // The side edges from the eye, the near edge and two chords of the circle
  // of radius 4E; bEnterNegative: the segment enters on a negative cross product.
  const POINT eye{0, s32Low(-e)};
  const POINT nearRight{s32Low(e / 4), s32Low(-e / 2)};
  const POINT nearLeft{s32Low(-e / 4), s32Low(-e / 2)};
  const POINT farLeft{s32Low(-2220 * e / 1024), s32Low(3415 * e / 1024)};
  const POINT farTop{0, s32Low(4 * e)};
  const POINT farRight{s32Low(2220 * e / 1024), s32Low(3415 * e / 1024)};
  struct EDGE {
    POINT from;
    POINT to;
    bool bEnterNegative;
  };
  const std::array<EDGE, 5> aEdges = {{
      {eye, nearRight, true},
      {eye, nearLeft, false},
      {nearLeft, nearRight, true},
      {farLeft, farTop, false},
      {farTop, farRight, false},
  }};
  S64 enter = 0;
  S64 leave = ONE_16;
  for (const EDGE& edge : aEdges) {
    S32 s32Cross = 0;
    const S32 t = U_NAV_s32LineSegmentIntersection(r0, r1, edge.from, edge.to, &s32Cross);
    if (t == NAV_NO_INTERSECTION) continue;
    if ((s32Cross < 0) == edge.bEnterNegative) {
      enter = std::max<S64>(enter, t);
    } else {
      leave = std::min<S64>(leave, t);
    }
    if (enter >= leave) return FALSE;
  }
  const POINT p0 = *ppt0;
  const POINT p1 = *ppt1;
  if (enter != 0) *ppt0 = ptAlong(p0, p1, enter + 1, 16);
  if (leave != ONE_16) *ppt1 = ptAlong(p0, p1, leave - 1, 16);
  return TRUE;
}

S16 U_NAV_nHeadingDiff(U16 nHeading1, U16 nHeading2) {
  const S32 d = S32{nHeading1} - S32{nHeading2};
  // Floored modulo into -179..180.
  S32 r = (d + 179) % 360;
  if (r < 0) r += 360;
  return static_cast<S16>(r - 179);
}

U16 U_NAV_nHeadingSum(U16 nHeading, S16 nOffset) {
  S32 s = (S32{nHeading} + nOffset) % 360;
  if (s < 0) s += 360;
  return static_cast<U16>(s);
}

U16 U_NAV_u16ScalingMMPerKm(S32 nLatMM) {
  const S64 row = (std::llabs(nLatMM) + 32768) >> 16;
  return au16ScalingMMPerKm[std::min<S64>(row, 255)];
}
