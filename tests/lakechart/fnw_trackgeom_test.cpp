// Track geometry of contour following: the plane helpers, line crossings,
// the sideways offset at straight runs and both sides of a bend, knot
// removal, smoothing and resampling, each against geometry written here.
#include <cmath>
#include <cstring>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_request.h"
#include "lakechart/fnw_trackgeom.h"

namespace {

constexpr double DEG = FNW_PI / 180.0;
constexpr double EPS = 1e-9;

using LINE = std::vector<CL_DPOINT>;

// An engine-heap copy of a line, as the operations expect it.
CL_DPOINT* pHeapLine(const LINE& line) {
  auto* p = static_cast<CL_DPOINT*>(cl_malloc(static_cast<S32>(line.size() * sizeof(CL_DPOINT))));
  std::memcpy(p, line.data(), line.size() * sizeof(CL_DPOINT));
  return p;
}

void ExpectLine(const CL_DPOINT* pGot, S32 s32Count, const LINE& want, double dTol) {
  ASSERT_EQ(s32Count, static_cast<S32>(want.size()));
  for (S32 i = 0; i < s32Count; ++i) {
    EXPECT_NEAR(pGot[i].x, want[i].x, dTol) << "point " << i;
    EXPECT_NEAR(pGot[i].y, want[i].y, dTol) << "point " << i;
  }
}

class TrackGeomTest : public LakeTest {
 protected:
  // The request's line offset with the given options; the offset line.
  LINE Offset(const LINE& line, double dOffset, S32 s32Window = 0, S32 s32Smoothing = 0) {
    FtcRequest r{};
    r.linePoints = pHeapLine(line);
    r.lineCount = static_cast<S32>(line.size());
    r.offset = dOffset;
    r.knotWindow = s32Window;
    r.smoothing = s32Smoothing;
    EXPECT_TRUE(OffsetTrackPoints(&r));
    LINE out(r.offsetPoints, r.offsetPoints + r.offsetCount);
    cl_free(r.linePoints);
    if (r.offsetPoints != nullptr) cl_free(r.offsetPoints);
    return out;
  }
};

TEST(TrackGeomHelpers, RoundingAnglesAndDistances) {
  struct ROUND {
    double x;
    S32 want;
  };
  for (const ROUND& c : {ROUND{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}, {-0.5, -1}}) {
    EXPECT_EQ(ININT(c.x), c.want) << c.x;
  }
  EXPECT_EQ(iSign(-1e-12), -1);
  EXPECT_EQ(iSign(0.0), 1);

  struct DELTA {
    double a, b, want;
  };
  for (const DELTA& c : {DELTA{350 * DEG, 10 * DEG, 20 * DEG}, {10 * DEG, 350 * DEG, -20 * DEG},
                         {0.0, 90 * DEG, 90 * DEG}, {90 * DEG, 0.0, -90 * DEG}}) {
    EXPECT_NEAR(DeltaAZ(c.a, c.b), c.want, EPS) << c.a << " " << c.b;
  }
  EXPECT_NEAR(DeltaAZ(350 * DEG, 10 * DEG), 0.349, 0.001);

  EXPECT_NEAR(BTWNTWOPI(-FNW_PI / 2), 1.5 * FNW_PI, EPS);
  EXPECT_NEAR(BTWNTWOPI(5 * FNW_PI), FNW_PI, EPS);
  EXPECT_EQ(BTWNTWOPI(0.0), 0.0);
  EXPECT_NEAR(LTWOPI(-7 * FNW_PI / 2), FNW_PI / 2, EPS);

  struct AZ {
    CL_DPOINT p, q;
    S32 deg;
  };
  for (const AZ& c : {AZ{{0, 0}, {1, 0}, 0}, {{0, 0}, {0, 1}, 90}, {{0, 0}, {-1, 0}, 180}, {{0, 0}, {0, -1}, 270},
                      {{5, 5}, {6, 6}, 45}, {{0, 0}, {1, -1}, 315}}) {
    EXPECT_EQ(GetAZMInDegrees(c.p, c.q), c.deg);
    EXPECT_NEAR(getazm(ININT(c.p.x), ININT(c.p.y), ININT(c.q.x), ININT(c.q.y)), getazmd(c.p, c.q), EPS);
    EXPECT_GE(getazmd(c.p, c.q), 0.0);
  }
  EXPECT_DOUBLE_EQ(distpd({0, 0}, {3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(distp(1, 1, 4, 5), 5.0);

  CL_DPOINT d;
  dnewpt(&d, {1, 1}, 90 * DEG, 10);
  EXPECT_NEAR(d.x, 1, EPS);
  EXPECT_NEAR(d.y, 11, EPS);
  FNW_POINT i;
  inewpt(&i, 0, 0, 225 * DEG, 10);  // (-7.07, -7.07): away from zero
  EXPECT_EQ(i.x, -7);
  EXPECT_EQ(i.y, -7);
  inewpt(&i, 0, 0, 0.0, 2.5);
  EXPECT_EQ(i.x, 3);
  const FNW_POINT r = DPOINTtoCL_POINT({-1.5, 1.5});
  EXPECT_EQ(r.x, -2);
  EXPECT_EQ(r.y, 2);
  const CL_DPOINT back = CL_POINTtoDPOINT(FNW_POINT{-3, 4});
  EXPECT_EQ(back.x, -3.0);
  EXPECT_EQ(back.y, 4.0);
}

TEST(TrackGeomHelpers, IntersectLinesTable) {
  struct CASE {
    const char* pcName;
    CL_DPOINT A, B, C, D;
    bool bMeet;
    CL_DPOINT X;
  };
  const CASE aCases[] = {
      {"crossing diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
      {"first vertical", {3, -5}, {3, 5}, {0, 0}, {10, 0}, true, {3, 0}},
      {"second vertical", {0, 2}, {10, 2}, {7, 10}, {7, -10}, true, {7, 2}},
      {"meeting at an end", {0, 0}, {10, 0}, {10, -5}, {10, 5}, true, {10, 0}},
      {"lines cross beyond the first segment", {0, 0}, {4, 0}, {6, -1}, {6, 1}, false, {}},
      {"lines cross beyond the second segment", {0, 0}, {10, 0}, {5, 1}, {5, 3}, false, {}},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
      {"opposite and overlapping", {0, 0}, {10, 0}, {8, 0}, {2, 0}, false, {}},
  };
  for (const CASE& c : aCases) {
    CL_DPOINT X{};
    const CL_BOOL b = IntersectLines(c.A, c.B, getazmd(c.A, c.B), c.C, c.D, getazmd(c.C, c.D), &X);
    EXPECT_EQ(b != FALSE, c.bMeet) << c.pcName;
    if (c.bMeet) {
      EXPECT_NEAR(X.x, c.X.x, 1e-6) << c.pcName;
      EXPECT_NEAR(X.y, c.X.y, 1e-6) << c.pcName;
    }
  }
}

TEST_F(TrackGeomTest, OffsetCasesTable) {
  const double s = 10.0 / std::sqrt(2.0);
  struct CASE {
    const char* pcName;
    LINE line;
    double dOffset;
    LINE want;
  };
  const CASE aCases[] = {
      {"straight east, right is south", {{0, 0}, {50, 0}, {100, 0}}, 10.0, {{0, -10}, {50, -10}, {100, -10}}},
      {"straight east, left is north", {{0, 0}, {50, 0}, {100, 0}}, -10.0, {{0, 10}, {50, 10}, {100, 10}}},
      {"two points north-bound", {{0, 0}, {0, 30}}, 5.0, {{5, 0}, {5, 30}}},
      {"left turn, offset outside: three corner points",
       {{-100, 0}, {0, 0}, {0, 100}},
       10.0,
       {{-100, -10}, {0, -10}, {s, -s}, {10, 0}, {10, 100}}},
      {"left turn, offset inside: one point on the bisector",
       {{-100, 0}, {0, 0}, {0, 100}},
       -10.0,
       {{-100, 10}, {-s, s}, {-10, 100}}},
      {"right turn, offset inside", {{-100, 0}, {0, 0}, {0, -100}}, 10.0, {{-100, -10}, {-s, -s}, {-10, -100}}},
      // Turning 1 degree: the corner points lie within 0.2 m of the first.
      {"slight bend, near points dropped",
       {{-100, 0}, {0, 0}, {100 * std::cos(DEG), 100 * std::sin(DEG)}},
       10.0,
       {{-100, -10}, {0, -10}, {100 * std::cos(DEG) + 10 * std::sin(DEG), 100 * std::sin(DEG) - 10 * std::cos(DEG)}}},
      {"offset 0 copies the line", {{0, 0}, {5, 5}, {9, 1}}, 0.0, {{0, 0}, {5, 5}, {9, 1}}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const LINE got = Offset(c.line, c.dOffset);
    ExpectLine(got.data(), static_cast<S32>(got.size()), c.want, 1e-6);
  }
}

TEST_F(TrackGeomTest, OffsetOfEmptyLineClearsTrack) {
  FtcRequest r{};
  r.trackCount = 7;
  r.offset = 5.0;
  EXPECT_TRUE(OffsetTrackPoints(&r));
  EXPECT_EQ(r.trackCount, 0);
  EXPECT_EQ(r.offsetPoints, nullptr);
}

// A line that loops back over itself: (20,0) -> (15,5) -> (15,-5) crosses the
// first segment at (15,0). An offset whose side the loop turns away from cuts
// it there; the other side keeps the loop.
TEST_F(TrackGeomTest, RemoveKnotsTable) {
  const LINE loop{{0, 0}, {20, 0}, {15, 5}, {15, -5}, {30, -5}};
  struct CASE {
    const char* pcName;
    LINE line;
    double dOffset;
    S32 s32Window;
    LINE want;
  };
  const CASE aCases[] = {
      {"loop cut", loop, 10.0, 3, {{0, 0}, {15, 0}, {15, -5}, {30, -5}}},
      {"loop kept on the other side",
       loop,
       -10.0,
       3,
       {{0, 0}, {15, 0}, {15, 5}, {20, 0}, {15, 0}, {15, -5}, {30, -5}}},
      {"window 2 leaves the line", loop, 10.0, 2, loop},
      {"three points stay", {{0, 0}, {10, 0}, {10, 10}}, 10.0, 5, {{0, 0}, {10, 0}, {10, 10}}},
      {"no knot, no change", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, 10.0, 3,
       {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    CL_DPOINT* p = pHeapLine(c.line);
    const S32 n = RemoveKnots(static_cast<S32>(c.line.size()), &p, c.dOffset, c.s32Window);
    ExpectLine(p, n, c.want, 1e-9);
    cl_free(p);
  }
}

TEST_F(TrackGeomTest, SmoothingTable) {
  struct CASE {
    const char* pcName;
    LINE line;
    S32 s32Level;
    LINE want;
  };
  const CASE aCases[] = {
      {"level 0 unchanged", {{0, 0}, {1, 3}, {2, 0}}, 0, {{0, 0}, {1, 3}, {2, 0}}},
      {"level 1 three points", {{0, 0}, {1, 3}, {2, 0}}, 1, {{0, 0}, {1, 1}, {2, 0}}},
      {"level 1 uses the input points",
       {{0, 0}, {1, 3}, {2, 0}, {3, 3}, {4, 0}},
       1,
       {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}}},
      {"level 2 five-point middle",
       {{0, 0}, {1, 5}, {2, 0}, {3, 5}, {4, 0}, {5, 5}, {6, 0}},
       2,
       {{0, 0}, {1, 5.0 / 3}, {2, 2}, {3, 3}, {4, 2}, {5, 5.0 / 3}, {6, 0}}},
      {"level 2 on four points", {{0, 0}, {1, 3}, {2, 0}, {3, 3}}, 2, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"two points stay", {{0, 0}, {1, 3}}, 2, {{0, 0}, {1, 3}}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    LINE line = c.line;
    const S32 n = SmoothTrackLine(static_cast<S32>(line.size()), line.data(), c.s32Level);
    ExpectLine(line.data(), n, c.want, 1e-9);
  }
}

TEST_F(TrackGeomTest, ResampleTable) {
  LINE straight;
  for (int i = 0; i <= 10; ++i) straight.push_back({10.0 * i, 0});
  struct CASE {
    const char* pcName;
    LINE line;
    S32 s32Wanted;
    LINE want;
  };
  const CASE aCases[] = {
      {"100 m of 11 points to 5", straight, 5, {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {100, 0}}},
      {"two points to 4", {{0, 0}, {0, 40}}, 4, {{0, 0}, {0, 10}, {0, 20}, {0, 40}}},
      {"corner", {{0, 0}, {30, 0}, {30, 30}}, 3, {{0, 0}, {20, 0}, {30, 30}}},
      {"one place only", {{5, 5}, {5, 5}, {5, 5}}, 2, {{5, 5}, {5, 5}}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    CL_DPOINT* p = pHeapLine(c.line);
    const S32 n = ReSampleToOriginalSpacing(static_cast<S32>(c.line.size()), &p, c.s32Wanted);
    ExpectLine(p, n, c.want, 1e-9);
    cl_free(p);
  }
  CL_DPOINT* p = pHeapLine(straight);
  EXPECT_EQ(ReSampleToOriginalSpacing(0, &p, 5), 0);
  EXPECT_EQ(ReSampleToOriginalSpacing(11, &p, 0), 0);
  cl_free(p);
}

// Out of engine memory the line stays as it was and the failure is told
// apart from an empty result.
TEST_F(TrackGeomTest, AllocationFailureKeepsPoints) {
  LINE line;
  for (int i = 0; i < 40; ++i) line.push_back({10.0 * i, (i % 2) * 3.0});
  CL_DPOINT* p = pHeapLine(line);
  void* pHog = cl_malloc(ClFreeMemorySize() - 64);
  ASSERT_NE(pHog, nullptr);
  EXPECT_EQ(ReSampleToOriginalSpacing(40, &p, 20), -1);
  EXPECT_EQ(RemoveKnots(40, &p, 10.0, 5), -1);
  ExpectLine(p, 40, line, 0.0);

  FtcRequest r{};
  r.linePoints = p;
  r.lineCount = 40;
  r.offset = 4.0;
  EXPECT_FALSE(OffsetTrackPoints(&r));
  EXPECT_EQ(r.offsetPoints, nullptr);
  EXPECT_EQ(r.offsetCount, 0);
  cl_free(pHog);
  cl_free(p);
}

}  // namespace
