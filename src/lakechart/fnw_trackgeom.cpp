// Track geometry of contour following; see the header. The offset line is
// built corner by corner (one point inside a bend, up to three outside), and
// the knots are cut by walking the offset line and jumping to the nearest
// crossing with a nearby segment.
#include "lakechart/fnw_trackgeom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_request.h"

namespace {

constexpr double PARALLEL_EPS = 1e-7;
constexpr double KNOT_MIN_DIST = 1e-6;

CL_DPOINT* pNewPoints(S32 s32Count) {
  return static_cast<CL_DPOINT*>(cl_malloc(s32Count * static_cast<S32>(sizeof(CL_DPOINT))));
}

// Appends p unless it lies within the minimum step of the last point in both
// coordinates; the count.
S32 s32AppendDistinct(CL_DPOINT* pOut, S32 s32Count, S32 s32Capacity, CL_DPOINT p) {
  if (s32Count >= s32Capacity) return s32Count;
  if (s32Count > 0) {
    const CL_DPOINT& last = pOut[s32Count - 1];
    if (std::fabs(p.x - last.x) <= FNW_TRACK_MIN_STEP && std::fabs(p.y - last.y) <= FNW_TRACK_MIN_STEP) {
      return s32Count;
    }
  }
  pOut[s32Count] = p;
  return s32Count + 1;
}

// p moved sideways by Q off a direction: to the right for Q > 0.
CL_DPOINT sSide(CL_DPOINT p, double dAngle, double dOffset) {
  return CL_DPOINT{p.x + dOffset * std::cos(dAngle - FNW_HALF_PI), p.y + dOffset * std::sin(dAngle - FNW_HALF_PI)};
}

bool bWithin(CL_DPOINT x, CL_DPOINT a, CL_DPOINT b) {
  const double dLen = distpd(a, b);
  return distpd(x, a) <= dLen && distpd(x, b) <= dLen;
}

}  // namespace

S32 ININT(double x) { return static_cast<S32>(x < 0.0 ? x - 0.5 : x + 0.5); }

S32 iSign(double x) { return x < 0.0 ? -1 : 1; }

double DeltaAZ(double a, double b) {
  double d = b - a;
  if (d > FNW_PI) {
    d -= FNW_TWO_PI;
  } else if (d < -FNW_PI) {
    d += FNW_TWO_PI;
  }
  return d;
}

double BTWNTWOPI(double a) {
  if (a < 0.0) return std::fmod(a, FNW_TWO_PI) + FNW_TWO_PI;
  if (a > 0.0) return std::fmod(a, FNW_TWO_PI);
  return 0.0;
}

double LTWOPI(double a) { return BTWNTWOPI(a); }

double LGETAZ(double x1, double y1, double x2, double y2) { return BTWNTWOPI(std::atan2(y2 - y1, x2 - x1)); }

double getazmd(CL_DPOINT p, CL_DPOINT q) { return LGETAZ(p.x, p.y, q.x, q.y); }

double getazm(S32 x1, S32 y1, S32 x2, S32 y2) { return LGETAZ(x1, y1, x2, y2); }

S32 GetAZMInDegrees(CL_DPOINT p, CL_DPOINT q) { return ININT(getazmd(p, q) * FNW_DEGREES_PER_RADIAN); }

double LDIST(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double distpd(CL_DPOINT p, CL_DPOINT q) { return LDIST(p.x, p.y, q.x, q.y); }

double distp(S32 x1, S32 y1, S32 x2, S32 y2) { return LDIST(x1, y1, x2, y2); }

void dnewpt(CL_DPOINT* pOut, CL_DPOINT p, double dAngle, double d) {
  *pOut = CL_DPOINT{p.x + d * std::cos(dAngle), p.y + d * std::sin(dAngle)};
}

void inewpt(FNW_POINT* pOut, S32 x, S32 y, double dAngle, double d) {
  *pOut = FNW_POINT{ININT(x + d * std::cos(dAngle)), ININT(y + d * std::sin(dAngle))};
}

CL_DPOINT CL_POINTtoDPOINT(FNW_POINT p) { return CL_DPOINT{static_cast<double>(p.x), static_cast<double>(p.y)}; }

FNW_POINT DPOINTtoCL_POINT(CL_DPOINT p) { return FNW_POINT{ININT(p.x), ININT(p.y)}; }

CL_BOOL IntersectLines(CL_DPOINT A, CL_DPOINT B, double a1, CL_DPOINT C, CL_DPOINT D, double a2, CL_DPOINT* pX) {
  const double dDiff = std::fabs(a1 - a2);
  const double t1 = std::tan(a1);
  const double t2 = std::tan(a2);
  if (dDiff < PARALLEL_EPS || std::fabs(dDiff - FNW_PI) < PARALLEL_EPS || std::fabs(t1 - t2) < PARALLEL_EPS) {
    return FALSE;
  }
  CL_DPOINT X;
  if (std::fabs(std::cos(a1)) < PARALLEL_EPS) {
    X = CL_DPOINT{A.x, C.y - (C.x - A.x) * t2};
  } else if (std::fabs(std::cos(a2)) < PARALLEL_EPS) {
    X = CL_DPOINT{C.x, A.y + (C.x - A.x) * t1};
  } else {
    const double u = (C.y - A.y - (C.x - A.x) * t2) / (t1 - t2);
    X = CL_DPOINT{A.x + u, A.y + u * t1};
  }
  *pX = X;
  return bWithin(X, A, B) && bWithin(X, C, D) ? TRUE : FALSE;
}

S32 RemoveKnots(S32 n, CL_DPOINT** ppPoints, double dOffset, S32 w) {
  if (w < 3 || n < 4) return n;
  CL_DPOINT* P = *ppPoints;
  CL_DPOINT* O = pNewPoints(2 * n + 1);
  auto* a = static_cast<double*>(cl_malloc((n - 1) * static_cast<S32>(sizeof(double))));
  if (O == nullptr || a == nullptr) {
    if (O != nullptr) cl_free(O);
    if (a != nullptr) cl_free(a);
    return -1;
  }
  for (S32 k = 0; k < n - 1; ++k) a[k] = getazmd(P[k], P[k + 1]);
  const S32 s32OffsetSign = iSign(dOffset);
  O[0] = P[0];
  O[1] = P[1];
  CL_DPOINT T = P[1];
  double g = a[0];
  double h = distpd(O[0], O[1]);
  S32 i = 1;
  S32 c = 1;
  for (;;) {
    const S32 m = std::abs(i);
    i += 1;
    const CL_DPOINT& fixed = O[c - 1];
    const S32 kLast = std::min(n - 1, m + w) - 1;
    for (S32 k = std::max(1, m - w); k <= kLast; ++k) {
      if (k >= m - 1 && k <= m + 1) continue;
      CL_DPOINT X;
      if (!IntersectLines(fixed, T, g, P[k - 1], P[k], a[k - 1], &X)) continue;
      const double dDist = distpd(fixed, X);
      if (dDist <= KNOT_MIN_DIST || dDist >= h) continue;
      O[c] = X;
      h = dDist;
      i = iSign(DeltaAZ(g, a[k - 1])) == s32OffsetSign ? -k : k;
    }
    c += 1;
    // The walk ends at either end of the input or when the output is full;
    // no target beyond the input is read.
    if (i == 0 || std::abs(i) > n - 1 || c >= 2 * n) break;
    if (i < 0) {
      T = P[-i - 1];
      g = BTWNTWOPI(a[-i - 1] + FNW_PI);
    } else {
      T = P[i];
      g = a[i - 1];
    }
    O[c] = T;
    h = distpd(O[c - 1], T);
  }
  cl_free(a);
  cl_free(P);
  *ppPoints = O;
  return c;
}

S32 SmoothTrackLine(S32 n, CL_DPOINT* P, S32 s32Level) {
  if (s32Level <= 0 || n < 3) return n;
  // The averages read the input points: a window of the originals travels
  // with the write position.
  auto avg3 = [](CL_DPOINT a, CL_DPOINT b, CL_DPOINT c) {
    return CL_DPOINT{(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
  };
  if (s32Level == 1) {
    CL_DPOINT prev = P[0];
    for (S32 j = 1; j < n - 1; ++j) {
      const CL_DPOINT cur = P[j];
      P[j] = avg3(prev, cur, P[j + 1]);
      prev = cur;
    }
    return n;
  }
  CL_DPOINT win[5];  // originals of j-2 .. j+2 as far as they exist
  CL_DPOINT prev2 = P[0];
  CL_DPOINT prev1 = P[1];
  P[1] = avg3(P[0], P[1], P[2]);
  for (S32 j = 2; j < n - 2; ++j) {
    win[0] = prev2;
    win[1] = prev1;
    win[2] = P[j];
    win[3] = P[j + 1];
    win[4] = P[j + 2];
    prev2 = prev1;
    prev1 = P[j];
    P[j] = CL_DPOINT{(win[0].x + win[1].x + win[2].x + win[3].x + win[4].x) * 0.2,
                     (win[0].y + win[1].y + win[2].y + win[3].y + win[4].y) * 0.2};
  }
  if (n - 2 > 1) P[n - 2] = avg3(prev1, P[n - 2], P[n - 1]);
  return n;
}

S32 ReSampleToOriginalSpacing(S32 n, CL_DPOINT** ppPoints, S32 m) {
  if (n <= 0 || m <= 0) return 0;
  CL_DPOINT* P = *ppPoints;
  double L = 0.0;
  for (S32 j = 1; j < n; ++j) L += distpd(P[j - 1], P[j]);
  const double s = L / m;
  CL_DPOINT* O = pNewPoints(m);
  if (O == nullptr) return -1;
  S32 c = 0;
  O[c++] = P[0];
  S32 j = 1;
  double b = 0.0;
  while (c < m && j < n) {
    const double d = distpd(O[c - 1], P[j]);
    if (d < s) {
      b = d;
      ++j;
      continue;
    }
    // A zero-length step (a line of one place) takes the input point itself.
    const double f = d - b > 0.0 ? (s - b) / (d - b) : 1.0;
    const CL_DPOINT q{P[j - 1].x + f * (P[j].x - P[j - 1].x), P[j - 1].y + f * (P[j].y - P[j - 1].y)};
    O[c++] = q;
    P[j - 1] = q;
    b = 0.0;
  }
  if (c == m && j < n) O[c - 1] = P[n - 1];
  cl_free(P);
  *ppPoints = O;
  return c;
}

CL_BOOL OffsetTrackPoints(FtcRequest* r) {
  const S32 n = r->lineCount;
  if (n <= 0 || r->linePoints == nullptr) {
    r->trackCount = 0;
    return TRUE;
  }
  if (r->offsetPoints != nullptr) {
    cl_free(r->offsetPoints);
    r->offsetPoints = nullptr;
  }
  r->offsetCount = 0;
  const CL_DPOINT* P = r->linePoints;
  const double Q = r->offset;
  // A single point has no direction to move sideways from: it stays.
  if (Q == 0.0 || n < 2) {
    CL_DPOINT* pCopy = pNewPoints(n);
    if (pCopy == nullptr) return FALSE;
    std::memcpy(pCopy, P, static_cast<size_t>(n) * sizeof(CL_DPOINT));
    r->offsetPoints = pCopy;
    r->offsetCount = n;
    return TRUE;
  }
  const S32 s32Capacity = 3 * n - 3;
  CL_DPOINT* O = pNewPoints(s32Capacity);
  if (O == nullptr) return FALSE;
  double d = getazmd(P[0], P[1]);
  double t = d;
  S32 c = s32AppendDistinct(O, 0, s32Capacity, sSide(P[0], d, Q));
  for (S32 j = 1; j <= n - 2 && c < s32Capacity; ++j) {
    t = getazmd(P[j], P[j + 1]);
    const double N = DeltaAZ(d, t);
    const double beta = BTWNTWOPI(d + (N + FNW_PI) / 2.0);
    const CL_DPOINT corner{P[j].x - Q * std::cos(beta), P[j].y - Q * std::sin(beta)};
    const bool bInside = (N < 0.0 && Q > 0.0) || (N >= 0.0 && Q < 0.0);
    if (bInside) {
      c = s32AppendDistinct(O, c, s32Capacity, corner);
    } else {
      c = s32AppendDistinct(O, c, s32Capacity, sSide(P[j], d, Q));
      c = s32AppendDistinct(O, c, s32Capacity, corner);
      c = s32AppendDistinct(O, c, s32Capacity, sSide(P[j], t, Q));
    }
    d = t;
  }
  c = s32AppendDistinct(O, c, s32Capacity, sSide(P[n - 1], t, Q));
  r->offsetPoints = O;
  S32 s32Count = RemoveKnots(c, &r->offsetPoints, Q, r->knotWindow);
  if (s32Count < 0) {
    cl_free(r->offsetPoints);
    r->offsetPoints = nullptr;
    return FALSE;
  }
  r->offsetCount = SmoothTrackLine(s32Count, r->offsetPoints, r->smoothing);
  return TRUE;
}
