// The 3-D view geometry: where the camera puts the view centre and the
// window's corners, the date line, the horizon distance, the clip-factor
// cache and what it is keyed by, the GPU matrix and vertex origin, the view
// stack's bounds, and the ground trapezoid clip against double-precision
// clipping of random segments.
#include "chart/u_chart_3d_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

struct VIEW {
  S32 nWidth = 800, nHeight = 480;
  S32 nCenterColumn = 400;
  S32 nEye = 2048;
  float fHeading = 0.0f;
  POINT ptCentre{1000, 2000};
  POINT ptOrigin{0, 0};
};

class ChartView3D : public ::testing::Test {
 protected:
  void TearDown() override {
    while (T_CHART_3D_u32ViewStackDepth() > 0) (void)T_CHART_3D_pPop3DView();
    T_CHART_3D_pDisplay()->UpdateOpenGlMatrix = FALSE;
  }

  // The task's view info set to v and the renderer updated from it.
  NAV_VIEW_INFO* pView(const VIEW& v) {
    NAV_VIEW_INFO* p = T_CHART_3D_pTaskView();
    p->nWindowWidth = v.nWidth;
    p->nWindowHeight = v.nHeight;
    p->CenterOffset = POINT{v.nCenterColumn, 240};
    p->nEyeOffsetMM = v.nEye;
    p->fHeading = v.fHeading;
    p->ptOffsetCenterMM = v.ptCentre;
    p->ptDataOrigin = v.ptOrigin;
    (void)gr_SetRotationAngle(&p->RotContext, v.fHeading);
    T_CHART_3D_vUpdate3DView(p);
    return p;
  }

  static POINT ptProject(const NAV_VIEW_INFO* p, POINT pt, S32 nAltitude = 0) {
    T_CHART_3D_vProjectPoint(&pt, nAltitude, &p->ptOffsetCenterMM, &p->ptDataOrigin, nullptr);
    return pt;
  }

  struct FACTORS {
    S32 h, b, lh, rh, lb, rb;
    bool operator==(const FACTORS&) const = default;
  };
  static FACTORS sFactors(const NAV_VIEW_INFO* p) {
    return {p->nHorizonMM, p->nClipBottom, p->nClipLeftHorizon, p->nClipRightHorizon, p->nClipLeftBottom,
            p->nClipRightBottom};
  }
};

TEST_F(ChartView3D, ViewCentreLandsOnTheCentreColumn) {
  const VIEW cases[] = {
      {},
      {.nCenterColumn = 513, .fHeading = 45.0f},
      {.nCenterColumn = 626, .nEye = 512, .fHeading = 270.0f, .ptCentre = {-50000, 80000}, .ptOrigin = {-40000, 70000}},
      {.nWidth = 400, .nCenterColumn = 200, .nEye = 8192, .fHeading = 123.4f, .ptCentre = {300000, -200000}},
      {.nHeight = 240, .nCenterColumn = 100, .nEye = 64, .fHeading = 359.0f},
  };
  for (const VIEW& v : cases) {
    const NAV_VIEW_INFO* p = pView(v);
    const POINT px = ptProject(p, POINT{0, 0});
    EXPECT_NEAR(px.x, v.nCenterColumn, 1) << "heading " << v.fHeading;
    // Ahead of the centre is higher on the screen (rows count from the bottom);
    // a point above the water is higher than its foot.
    const double r = v.fHeading * M_PI / 180.0;
    const S32 ahead = v.nEye / 2;
    const POINT pxAhead = ptProject(p, POINT{static_cast<S32>(ahead * std::sin(r)), static_cast<S32>(ahead * std::cos(r))});
    EXPECT_GT(pxAhead.y, px.y) << "heading " << v.fHeading;
    EXPECT_NEAR(pxAhead.x, v.nCenterColumn, 2);
    EXPECT_GT(ptProject(p, POINT{0, 0}, v.nEye / 8).y, px.y);
  }
}

TEST_F(ChartView3D, ClipFactorsMeetTheWindowsCorners) {
  for (const S32 eye : {256, 2048, 65536}) {
    const NAV_VIEW_INFO* p = pView(VIEW{.nEye = eye});
    const FACTORS f = sFactors(p);
    EXPECT_GT(f.h, f.b);
    EXPECT_LT(f.lb, 0);
    EXPECT_GT(f.rb, 0);
    EXPECT_LT(f.lh, f.lb);
    EXPECT_GT(f.rh, f.rb);
    const S32 tol = 2;
    const struct {
      POINT ground;
      POINT pixel;
    } corners[] = {{{f.lb, f.b}, {0, 0}}, {{f.rb, f.b}, {799, 0}}, {{f.lh, f.h}, {0, 479 - 94}}, {{f.rh, f.h}, {799, 479 - 94}}};
    for (const auto& c : corners) {
      const POINT px = ptProject(p, c.ground);
      EXPECT_NEAR(px.x, c.pixel.x, tol) << "eye " << eye;
      EXPECT_NEAR(px.y, c.pixel.y, tol) << "eye " << eye;
    }
  }
}

TEST_F(ChartView3D, PointsAcrossTheDateLineProjectOnTheNearSide) {
  // Dataset origin and view centre just west of the date line; a point 1 km
  // further west is east of -180 degrees in raw metres.
  const NAV_VIEW_INFO* p = pView(VIEW{.ptCentre = {20037800, 5000}, .ptOrigin = {20037000, 4000}});
  const POINT across = ptProject(p, POINT{1000, 300});
  const POINT across2 = ptProject(p, POINT{-600, 300});
  const NAV_VIEW_INFO* q = pView(VIEW{.ptCentre = {800, 1000}, .ptOrigin = {0, 0}});
  EXPECT_EQ(ptProject(q, POINT{1000, 300}).x, across.x);
  EXPECT_EQ(ptProject(q, POINT{1000, 300}).y, across.y);
  EXPECT_EQ(ptProject(q, POINT{-600, 300}).x, across2.x);
  // And with the origin east of the line, the centre west of it.
  const NAV_VIEW_INFO* r = pView(VIEW{.ptCentre = {20037800, 5000}, .ptOrigin = {-20038000, 4000}});
  const POINT wrapped = ptProject(r, POINT{1000, 300});
  const NAV_VIEW_INFO* s = pView(VIEW{.ptCentre = {1200, 1000}, .ptOrigin = {0, 0}});
  EXPECT_EQ(ptProject(s, POINT{1000, 300}).x, wrapped.x);
  EXPECT_EQ(ptProject(s, POINT{1000, 300}).y, wrapped.y);
}

TEST_F(ChartView3D, VisibilityByDistanceAndPlanes) {
  const NAV_VIEW_INFO* p = pView(VIEW{});
  const S32 H = p->nHorizonMM;
  const struct {
    POINT pt;
    U32 mask;
    BOOLEAN want;
  } cases[] = {
      {{H, 0}, 0, TRUE},
      {{0, -H}, 0, TRUE},
      {{H + 1, 0}, 0, FALSE},
      {{0, H / 2}, CHART_3D_CLIP_ALL, TRUE},
      {{0, H + 50}, CHART_3D_CLIP_ALL, FALSE},          // in the window but beyond the horizon
      {{-4 * H, H / 2}, CHART_3D_CLIP_LEFT, FALSE},
      {{-4 * H, H / 2}, CHART_3D_CLIP_RIGHT, TRUE},
      {{4 * H, H / 2}, CHART_3D_CLIP_RIGHT, FALSE},
      {{0, -4 * p->nEyeOffsetMM}, CHART_3D_CLIP_NEAR, FALSE},  // behind the eye
      {{0, p->nClipBottom - 10}, CHART_3D_CLIP_NEAR, FALSE},   // below the bottom row
      {{0, p->nClipBottom + 10}, CHART_3D_CLIP_NEAR, TRUE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T_CHART_3D_bIn3DView(&c.pt, c.mask, p), c.want) << c.pt.x << "," << c.pt.y << " mask " << c.mask;
  }
}

// The factors depend on the window, the eye and the centre column: a change
// of any one of them gives the factors a fresh computation would.
TEST_F(ChartView3D, ClipFactorCacheFollowsEverythingItDependsOn) {
  const VIEW base{.nCenterColumn = 513};
  const VIEW changed[] = {
      {.nCenterColumn = 626},
      {.nWidth = 640, .nCenterColumn = 513},
      {.nHeight = 400, .nCenterColumn = 513},
      {.nCenterColumn = 513, .nEye = 4096},
  };
  for (const VIEW& v : changed) {
    const FACTORS before = sFactors(pView(base));
    const FACTORS after = sFactors(pView(v));
    EXPECT_FALSE(after == before) << v.nWidth << "x" << v.nHeight << " column " << v.nCenterColumn;
    VIEW other = v;
    other.nEye += 1;  // a different key forces a computation ...
    (void)pView(other);
    EXPECT_TRUE(sFactors(pView(v)) == after);  // ... and back, computed afresh
  }
  // Heading and centre do not change them.
  const FACTORS f = sFactors(pView(base));
  VIEW turned = base;
  turned.fHeading = 77.0f;
  turned.ptCentre = POINT{-30000, 12345};
  EXPECT_TRUE(sFactors(pView(turned)) == f);
}

TEST_F(ChartView3D, GpuMatrixAndVertexOriginFollowTheCamera) {
  tsDisplay* d = T_CHART_3D_pDisplay();
  d->UpdateOpenGlMatrix = TRUE;
  // The first update also computes the clip factors (at heading 0): the
  // frame's GPU matrix is the one of its own heading all the same.
  VIEW v{.nEye = 1000, .fHeading = 60.0f};
  (void)pView(v);
  const tsMatrix first = d->OpenGlMatrix;
  EXPECT_TRUE(T_CHART_3D_bTakeTileReload());  // the origin came from 0
  EXPECT_FALSE(T_CHART_3D_bTakeTileReload());
  (void)pView(v);
  EXPECT_EQ(std::memcmp(&first, &d->OpenGlMatrix, sizeof first), 0);
  EXPECT_FALSE(T_CHART_3D_bTakeTileReload());
  const S32 ox = d->vertOffsetX, oy = d->vertOffsetY;

  const struct {
    POINT shift;
    bool bMoves;
  } cases[] = {{{1000, 0}, false}, {{0, -1000}, false}, {{1030, 0}, true}, {{0, 2000}, true}};
  for (const auto& c : cases) {
    d->vertOffsetX = ox;
    d->vertOffsetY = oy;
    VIEW w = v;
    w.ptCentre = POINT{v.ptCentre.x + c.shift.x, v.ptCentre.y + c.shift.y};
    (void)pView(w);
    EXPECT_EQ(T_CHART_3D_bTakeTileReload() != FALSE, c.bMoves) << c.shift.x << "," << c.shift.y;
    EXPECT_EQ(d->vertOffsetX != ox || d->vertOffsetY != oy, c.bMoves);
    // Relative to its origin the GPU sees the camera of the CPU projection.
    const tsMatrix cpu = d->Combine;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(d->OpenGlMatrix.m[r][k], cpu.m[r][k]);
  }
}

TEST_F(ChartView3D, StackSavesMatricesAndIsBounded) {
  NAV_VIEW_INFO* p = pView(VIEW{.fHeading = 10.0f});
  const tsMatrix combine = T_CHART_3D_pDisplay()->Combine;
  const FACTORS f = sFactors(p);
  NAV_VIEW_INFO* q = T_CHART_3D_pPush3DView();
  EXPECT_NE(q, p);
  EXPECT_EQ(q->fHeading, 10.0f);
  q->fHeading = 200.0f;
  q->nEyeOffsetMM = 300;
  T_CHART_3D_vUpdate3DView(q);
  EXPECT_NE(std::memcmp(&combine, &T_CHART_3D_pDisplay()->Combine, sizeof combine), 0);
  NAV_VIEW_INFO* r = T_CHART_3D_pPush3DView();
  NAV_VIEW_INFO* s = T_CHART_3D_pPush3DView();
  EXPECT_EQ(r->nEyeOffsetMM, 300);
  EXPECT_EQ(T_CHART_3D_u32ViewStackDepth(), 3u);
  EXPECT_EQ(T_CHART_3D_pPop3DView(), r);
  EXPECT_EQ(T_CHART_3D_pPop3DView(), q);
  EXPECT_EQ(T_CHART_3D_pPop3DView(), p);
  (void)s;
  EXPECT_EQ(std::memcmp(&combine, &T_CHART_3D_pDisplay()->Combine, sizeof combine), 0);
  EXPECT_TRUE(sFactors(p) == f);
}

void vPushFour() {
  for (int i = 0; i < 4; ++i) (void)T_CHART_3D_pPush3DView();
}
void vPopEmpty() { (void)T_CHART_3D_pPop3DView(); }

TEST_F(ChartView3D, FourthPushAndEmptyPopAreFatal) {
  const std::string sStyle = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The fatal error's text goes to the log; the reset ends the process with 10.
  EXPECT_EXIT(vPushFour(), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT(vPopEmpty(), ::testing::ExitedWithCode(10), "");
  GTEST_FLAG_SET(death_test_style, sStyle.c_str());
}

GP_ROTCONTEXT sRotation(double dDegrees) {
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, dDegrees);
  return rc;
}

TEST_F(ChartView3D, TrapezoidClipCases) {
  const NAV_VIEW_INFO* p = pView(VIEW{});
  const S32 H = p->nHorizonMM, B = p->nClipBottom;
  const GP_ROTCONTEXT none = sRotation(0.0);
  const S32 mid = (H + B) / 2;
  // Half-width of the trapezoid at the middle row.
  const S32 rightMid = (p->nClipRightBottom + p->nClipRightHorizon) / 2;
  const struct {
    const char* name;
    POINT a, b;
    BOOLEAN want;
    POINT wantA, wantB;  // exact when tol is 0
    S32 tol;
  } cases[] = {
      {"inside, unchanged", {0, B + 10}, {10, H / 2}, TRUE, {0, B + 10}, {10, H / 2}, 0},
      {"enters at the bottom", {0, B - 1000}, {0, mid}, TRUE, {0, B}, {0, mid}, 2},
      {"leaves at the bottom", {0, mid}, {0, B - 1000}, TRUE, {0, mid}, {0, B}, 2},
      {"across both sides", {-10 * H, mid}, {10 * H, mid}, TRUE, {-rightMid, mid}, {rightMid, mid}, 40},
      {"beyond the chords, inside the sides", {-H / 4, H * 96 / 100}, {-H / 8, H * 97 / 100}, FALSE, {}, {}, 0},
      {"wholly right", {5 * H, B}, {6 * H, H}, FALSE, {}, {}, 0},
      {"behind the bottom", {-100, B - 10}, {100, B - 20}, FALSE, {}, {}, 0},
  };
  for (const auto& c : cases) {
    POINT a = c.a, b = c.b;
    EXPECT_EQ(T_CHART_3D_bClipLineTo3DView(&a, &b, &none, p), c.want) << c.name;
    if (!c.want) {
      EXPECT_TRUE(a.x == c.a.x && a.y == c.a.y && b.x == c.b.x && b.y == c.b.y) << c.name;
      continue;
    }
    EXPECT_NEAR(a.x, c.wantA.x, c.tol) << c.name;
    EXPECT_NEAR(a.y, c.wantA.y, c.tol) << c.name;
    EXPECT_NEAR(b.x, c.wantB.x, c.tol) << c.name;
    EXPECT_NEAR(b.y, c.wantB.y, c.tol) << c.name;
  }
  // The cut end lies one parameter step inside the edge.
  POINT a{0, B - 65536}, b{0, B + 65536};
  ASSERT_TRUE(T_CHART_3D_bClipLineTo3DView(&a, &b, &none, p));
  EXPECT_GT(a.y, B);
  EXPECT_LE(a.y, B + 3);
}

// Liang-Barsky in double over the same five half-planes.
struct D2 {
  double x, y;
};
bool bClipDouble(D2 p0, D2 p1, const NAV_VIEW_INFO* p, double* pu0, double* pu1) {
  const double H = p->nHorizonMM, B = p->nClipBottom;
  const double cy = std::trunc(H * 887.0 / 1024.0), hx = std::trunc(H / 2.0);
  // Each edge from -> to with the inside on its left (side edges, bottom)
  // or its right (chords), as the trapezoid is ordered.
  const struct {
    D2 a, b;
    double sign;  // +1: inside is where cross(b - a, q - a) is positive
  } edges[] = {
      {{double(p->nClipRightBottom), B}, {double(p->nClipRightHorizon), H}, 1.0},
      {{double(p->nClipLeftBottom), B}, {double(p->nClipLeftHorizon), H}, -1.0},
      {{double(p->nClipLeftBottom), B}, {double(p->nClipRightBottom), B}, 1.0},
      {{-hx, cy}, {0.0, H}, -1.0},
      {{0.0, H}, {hx, cy}, -1.0},
  };
  double u0 = 0.0, u1 = 1.0;
  for (const auto& e : edges) {
    const auto side = [&](D2 q) { return e.sign * ((e.b.x - e.a.x) * (q.y - e.a.y) - (e.b.y - e.a.y) * (q.x - e.a.x)); };
    const double s0 = side(p0), s1 = side(p1);
    if (s0 < 0 && s1 < 0) return false;
    if (s0 >= 0 && s1 >= 0) continue;
    const double t = s0 / (s0 - s1);
    if (s0 < 0) u0 = std::max(u0, t);
    else u1 = std::min(u1, t);
    if (u0 >= u1) return false;
  }
  *pu0 = u0;
  *pu1 = u1;
  return true;
}

TEST_F(ChartView3D, TrapezoidClipAgreesWithDoubleOnRandomSegments) {
  for (const float heading : {0.0f, 37.0f, 250.0f}) {
    const NAV_VIEW_INFO* p = pView(VIEW{.nEye = 4096, .fHeading = heading});
    const GP_ROTCONTEXT& rc = p->RotContext;
    const S32 H = p->nHorizonMM;
    std::mt19937 rng(59 + static_cast<int>(heading));
    std::uniform_int_distribution<S32> coord(-2 * H, 2 * H);
    int nAccepted = 0;
    for (int n = 0; n < 4000; ++n) {
      const POINT a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
      // Into the heading-0 frame as the clip does (whole metres), then clipped in double.
      SINT x = 0, y = 0;
      (void)gr_RotatePoint(&rc, a.x, a.y, &x, &y);
      const D2 ra{double(x), double(y)};
      (void)gr_RotatePoint(&rc, b.x, b.y, &x, &y);
      const D2 rb{double(x), double(y)};
      double u0 = 0, u1 = 0;
      const bool bWant = bClipDouble(ra, rb, p, &u0, &u1);
      POINT ga = a, gb = b;
      const bool bGot = T_CHART_3D_bClipLineTo3DView(&ga, &gb, &rc, p) != FALSE;
      const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
      if (bGot != bWant) {
        // Only where the visible length is under two parameter steps.
        EXPECT_LT(bWant ? (u1 - u0) * len : 0.0, 2.0 * len / 65536.0 + 1.0) << n;
        continue;
      }
      if (!bGot) {
        EXPECT_TRUE(ga.x == a.x && ga.y == a.y && gb.x == b.x && gb.y == b.y);
        continue;
      }
      ++nAccepted;
      const double tol = 2.0 * len / 65536.0 + 1.0;
      EXPECT_NEAR(ga.x, a.x + (b.x - a.x) * u0, tol) << n;
      EXPECT_NEAR(ga.y, a.y + (b.y - a.y) * u0, tol) << n;
      EXPECT_NEAR(gb.x, a.x + (b.x - a.x) * u1, tol) << n;
      EXPECT_NEAR(gb.y, a.y + (b.y - a.y) * u1, tol) << n;
    }
    EXPECT_GT(nAccepted, 200) << "heading " << heading;  // the random segments do reach the view
  }
}

}  // namespace
