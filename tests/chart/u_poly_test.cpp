// Outline clipping for the area fills: the clipping rules as a table, the
// caller's output bound, and random closed outlines against GEOS's polygon
// intersection, whole and in runs through the fill's edge table.
#include "chart/u_poly.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "chartlib/gr_context.h"

namespace {

using RUN = std::vector<SINT>;  // (x, y) pairs

struct ClipCase {
  const char* name;
  SINT left, right, top, bottom;
  RUN in;
  RUN want;  // empty: fewer than 2 vertices remain
};

TEST(UPolyClip, ClipsByTheSidesInOrder) {
  const std::vector<ClipCase> cases = {
      {"inside, repeats dropped", 0, 10, 10, 0, {1, 1, 5, 1, 5, 1, 5, 5, 1, 1}, {1, 1, 5, 1, 5, 5, 1, 1}},
      {"wholly left: the clamped ends", 0, 10, 10, 0, {-5, 2, -3, 8, -6, 4}, {0, 2, 0, 4}},
      {"one vertex", 0, 10, 10, 0, {3, 3}, {}},
      {"collapses to one vertex", 0, 10, 10, 0, {-5, 2, -6, 2}, {}},
      {"on a side: no crossing of its own", 0, 10, 10, 0, {5, 5, 0, 5, 5, 8}, {5, 5, 0, 5, 5, 8}},
      {"leaving through a side vertex", 0, 10, 10, 0, {5, 5, 0, 5, -5, 5, 5, 5}, {5, 5, 0, 5, 5, 5}},
      // y = 8 + (5 * -3) / 10 = 8 - 1.5, truncated toward zero to 7.
      {"out and back through the right", 0, 10, 10, 0, {5, 5, 15, 5, 5, 8}, {5, 5, 10, 5, 10, 7, 5, 8}},
      // y = 0 + (-10 * -3) / -20 = -1.5, truncated toward zero to -1.
      {"negative crossing truncated toward zero", -10, 10, 10, -10, {-20, -3, 0, 0}, {-10, -3, -10, -1, 0, 0}},
      {"last vertex beyond a corner", 0, 10, 10, 0, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {"round a corner outside", 0, 10, 10, 0, {5, 2, -5, 2, -5, 20, 5, 20, 5, 8},
       {5, 2, 0, 2, 0, 10, 5, 10, 5, 8}},
      {"empty rectangle", 10, 0, 10, 0, {1, 1, 5, 5}, {}},
  };
  for (const ClipCase& c : cases) {
    RUN out(c.in.size() * 4 + 8, 0x5A5A);
    const SINT n = U_POLY_nClip(c.left, c.right, c.top, c.bottom, c.in.data(), static_cast<SINT>(c.in.size() / 2),
                                out.data(), static_cast<SINT>(out.size() / 2));
    EXPECT_EQ(n, static_cast<SINT>(c.want.size() / 2)) << c.name;
    if (n > 0) {
      EXPECT_EQ(RUN(out.begin(), out.begin() + 2 * n), c.want) << c.name;
    }
  }
}

TEST(UPolyClip, NeverWritesPastTheCallersOutput) {
  // Out and back through the right side: 4 vertices.
  const RUN in = {5, 5, 15, 5, 5, 8};
  for (SINT cap : {1, 2, 3, 4}) {
    RUN out(2 * cap + 2, 0x5A5A);
    const SINT n = U_POLY_nClip(0, 10, 10, 0, in.data(), 3, out.data(), cap);
    EXPECT_EQ(n, cap < 4 ? U_POLY_NO_ROOM : 4) << cap;
    EXPECT_EQ(out[2 * cap], 0x5A5A) << cap;
    EXPECT_EQ(out[2 * cap + 1], 0x5A5A) << cap;
  }
}

// ---- random closed outlines against GEOS ----

struct Rect {
  SINT left, right, top, bottom;
};

// A star-shaped ring about (cx, cy), closed; simple as long as rounding to
// whole units keeps it so, hence no more vertices than its inner circle
// holds at three units apart.
// Spiky: the vertices alternate between the inner and the outer tenth of
// the radii.
RUN starRing(std::mt19937& rng, SINT n, double cx, double cy, double rMin, double rMax, bool bSpiky = false) {
  const double rTenth = (rMax - rMin) / 10;
  std::uniform_real_distribution<double> r(rMin, rMax), rIn(rMin, rMin + rTenth), rOut(rMax - rTenth, rMax),
      jitter(0.1, 0.9);
  n = std::max<SINT>(3, std::min<SINT>(n, static_cast<SINT>(2.0 * M_PI * rMin / 3.0)));
  RUN v;
  for (SINT i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * (i + jitter(rng)) / n;
    const double rad = !bSpiky ? r(rng) : i % 2 == 0 ? rIn(rng) : rOut(rng);
    v.push_back(static_cast<SINT>(std::lround(cx + rad * std::cos(a))));
    v.push_back(static_cast<SINT>(std::lround(cy + rad * std::sin(a))));
  }
  v.push_back(v[0]);
  v.push_back(v[1]);
  return v;
}

double shoelace(const RUN& ring) {
  double a = 0;
  for (size_t i = 0; i + 3 < ring.size(); i += 2) {
    a += static_cast<double>(ring[i]) * ring[i + 3] - static_cast<double>(ring[i + 2]) * ring[i + 1];
  }
  return std::fabs(a) / 2;
}

// How far truncating the crossing points may move the area: a vertex on a
// side moved less than a pixel along it changes the area by at most half
// that pixel times its neighbours' spread across the side.
double truncationBound(const RUN& ring, const Rect& r) {
  const size_t n = ring.size() / 2 - 1;  // the ring repeats its first vertex
  double b = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t p = (i + n - 1) % n, q = (i + 1) % n;
    const SINT x = ring[2 * i], y = ring[2 * i + 1];
    double d = 0;
    if (x == r.left || x == r.right) d = std::max(d, std::fabs(1.0 * ring[2 * q] - ring[2 * p]));
    if (y == r.top || y == r.bottom) d = std::max(d, std::fabs(1.0 * ring[2 * q + 1] - ring[2 * p + 1]));
    b += 0.5 * (d + 1);
  }
  return b;
}

class Geos {
 public:
  Geos() : m_h(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(m_h); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;
  // Area and boundary length of the ring's intersection with the rectangle;
  // area -1 for a ring that is not simple.
  std::pair<double, double> intersection(const RUN& ring, const Rect& r) {
    const unsigned n = static_cast<unsigned>(ring.size() / 2);
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_h, n, 2);
    for (unsigned i = 0; i < n; ++i) (void)GEOSCoordSeq_setXY_r(m_h, seq, i, ring[2 * i], ring[2 * i + 1]);
    GEOSGeometry* poly = GEOSGeom_createPolygon_r(m_h, GEOSGeom_createLinearRing_r(m_h, seq), nullptr, 0);
    if (GEOSisValid_r(m_h, poly) != 1) {
      GEOSGeom_destroy_r(m_h, poly);
      return {-1, -1};
    }
    GEOSGeometry* box = GEOSGeom_createRectangle_r(m_h, r.left, r.bottom, r.right, r.top);
    GEOSGeometry* cut = GEOSIntersection_r(m_h, poly, box);
    double area = -1, length = -1;
    EXPECT_NE(cut, nullptr);
    if (cut != nullptr) {
      (void)GEOSArea_r(m_h, cut, &area);
      (void)GEOSLength_r(m_h, cut, &length);
      GEOSGeom_destroy_r(m_h, cut);
    }
    GEOSGeom_destroy_r(m_h, box);
    GEOSGeom_destroy_r(m_h, poly);
    return {area, length};
  }

 private:
  GEOSContextHandle_t m_h;
};

TEST(UPolyClip, RandomOutlinesEncloseTheirIntersectionWithTheRectangle) {
  const Rect r = {100, 300, 200, 50};
  std::mt19937 rng(5501);
  std::uniform_int_distribution<SINT> nVerts(3, 600);
  std::uniform_real_distribution<double> centre(-50, 450), spread(20, 400);
  Geos geos;
  SINT nLong = 0, nChecked = 0;
  for (SINT k = 0; k < 200; ++k) {
    // Every other outline is spiky about the rectangle's centre, crossing
    // its sides at nearly every spike.
    const bool bSpiky = k % 2 == 0;
    const double r0 = bSpiky ? 50 + spread(rng) / 20 : spread(rng);
    const double r1 = bSpiky ? 120 + spread(rng) / 4 : r0 + spread(rng);
    const double cx = bSpiky ? 200 + centre(rng) / 20 : centre(rng);
    const double cy = bSpiky ? 125 + centre(rng) / 20 : centre(rng) - 50;
    const RUN ring = starRing(rng, nVerts(rng), cx, cy, r0, r1, bSpiky);
    const SINT nIn = static_cast<SINT>(ring.size() / 2);
    const auto [area, length] = geos.intersection(ring, r);
    (void)length;
    if (area < 0) continue;
    RUN out(static_cast<size_t>(nIn) * 10, 0);
    const SINT n = U_POLY_nClip(r.left, r.right, r.top, r.bottom, ring.data(), nIn, out.data(), nIn * 5);
    ASSERT_GE(n, 0) << k;
    if (n == 0) {
      EXPECT_EQ(area, 0.0) << k;
      continue;
    }
    out.resize(static_cast<size_t>(2 * n));
    // The clipped ring closes on its clamped first vertex and stays in the rectangle.
    EXPECT_EQ(out[0], out[2 * n - 2]) << k;
    EXPECT_EQ(out[1], out[2 * n - 1]) << k;
    for (SINT i = 0; i < n; ++i) {
      EXPECT_TRUE(out[2 * i] >= r.left && out[2 * i] <= r.right && out[2 * i + 1] >= r.bottom &&
                  out[2 * i + 1] <= r.top)
          << k << " vertex " << i;
    }
    EXPECT_NEAR(shoelace(out), area, truncationBound(out, r)) << k << " of " << n << " vertices";
    nLong += n > U_POLY_CHUNK ? 1 : 0;
    ++nChecked;
  }
  // The draw covers outlines clipped to more vertices than one batch holds.
  EXPECT_GE(nLong, 20);
  EXPECT_GE(nChecked, 150);
}

// ---- through the fill's edge table ----

struct FillArea {
  FillArea(SINT w, SINT h) : w(w), h(h), work(static_cast<size_t>(GL_nPolyFillWords(w, h)), 0) {
    (void)gr_PolyFillInit(pf.get(), w, h, work.data());
  }
  // The work bitmap after processing, as one flag per pixel.
  std::vector<bool> bits() const {
    std::vector<bool> v;
    const SINT rowsize = (w + 31) / 32;
    for (SINT row = 0; row < h; ++row) {
      for (SINT x = 0; x < w; ++x) v.push_back(((static_cast<U32>(work[row * rowsize + x / 32]) >> (x % 32)) & 1) != 0);
    }
    return v;
  }
  SINT w, h;
  std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
  std::vector<S32> work;
};

TEST(UPolyClip, RunsClippedOneByOneFillAsTheWholeOutline) {
  std::mt19937 rng(5502);
  std::uniform_int_distribution<SINT> nVerts(3, 500), runLen(2, 40);
  std::uniform_real_distribution<double> centre(-100, 300), spread(10, 300);
  Geos geos;
  SINT nChecked = 0;
  for (SINT k = 0; k < 60; ++k) {
    const double r0 = spread(rng);
    const RUN ring = starRing(rng, nVerts(rng), centre(rng), centre(rng), r0, r0 + spread(rng));
    const SINT nIn = static_cast<SINT>(ring.size() / 2);
    const auto [area, length] = geos.intersection(ring, Rect{0, 200, 150, 0});
    if (area < 0) continue;
    ++nChecked;
    FillArea whole(200, 150), runs(200, 150);
    (void)gr_PolyFillStart(whole.pf.get(), nullptr, 1);
    ASSERT_EQ(U_POLY_eClipSegment(whole.pf.get(), ring.data(), nIn), GR_OK);
    (void)gr_PolyFillStart(runs.pf.get(), nullptr, 1);
    // Consecutive runs share their end vertex, as the area layer hands them over.
    for (SINT s = 0; s < nIn - 1;) {
      const SINT e = std::min(nIn - 1, s + runLen(rng));
      ASSERT_EQ(U_POLY_eClipSegment(runs.pf.get(), ring.data() + 2 * s, e - s + 1), GR_OK);
      s = e;
    }
    (void)gr_PolyFillProcess(whole.pf.get(), nullptr);
    (void)gr_PolyFillProcess(runs.pf.get(), nullptr);
    const std::vector<bool> b = whole.bits();
    EXPECT_TRUE(b == runs.bits()) << k;
    // One pixel a unit of area, give or take the pixels along the boundary.
    const double nLit = static_cast<double>(std::count(b.begin(), b.end(), true));
    EXPECT_NEAR(nLit, area, length + 4) << k;
  }
  EXPECT_GE(nChecked, 45);
}

TEST(UPolyClip, ClippedPolygonFillsTheLastColumnAndBottomRowLikeAnUnclippedOne) {
  // Beyond every side, and just reaching the right side and the bottom.
  for (const RUN& ring : {RUN{-50, -50, 90, -50, 90, 90, -50, 90, -50, -50}, RUN{3, 0, 12, 0, 12, 7, 3, 7, 3, 0}}) {
    FillArea clipped(12, 8), plain(12, 8);
    (void)gr_PolyFillStart(clipped.pf.get(), nullptr, 1);
    ASSERT_EQ(U_POLY_eClipSegment(clipped.pf.get(), ring.data(), 5), GR_OK);
    (void)gr_PolyFillStart(plain.pf.get(), nullptr, 1);
    ASSERT_EQ(gr_PolyFillAddVertices(plain.pf.get(), ring.data(), 5), GR_OK);
    ASSERT_EQ(gr_PolyFillProcess(clipped.pf.get(), nullptr), GR_OK);
    ASSERT_EQ(gr_PolyFillProcess(plain.pf.get(), nullptr), GR_OK);
    EXPECT_TRUE(clipped.bits() == plain.bits());
    const std::vector<bool> b = clipped.bits();
    EXPECT_TRUE(b[11]);                 // last column, top row
    EXPECT_TRUE(b[7 * 12 + 3] == (ring[0] != 3));  // bottom row: filled by the larger ring only
  }
}

TEST(UPolyClip, FullEdgeTableRefusesTheWholeRun) {
  FillArea a(200, 150);
  (void)gr_PolyFillStart(a.pf.get(), nullptr, 1);
  RUN filler;
  for (SINT i = 0; i < GL_EDGES_MAX - 200; ++i) filler.insert(filler.end(), {i % 2 == 0 ? 1 : 50, i % 100});
  ASSERT_EQ(gr_PolyFillAddVertices(a.pf.get(), filler.data(), GL_EDGES_MAX - 200), GR_OK);
  const SINT nBefore = a.pf->gtblnoedges;
  // Clipped to more than 128 vertices (batches go in before the table runs
  // out): refused whole, the table as it was.
  RUN big;
  for (SINT i = 0; i < 400; ++i) big.insert(big.end(), {i % 2 == 0 ? 10 : 150, 10 + (i * 7) % 120});
  EXPECT_EQ(U_POLY_eClipSegment(a.pf.get(), big.data(), 400), GL_ERR_EDGES_FULL);
  EXPECT_EQ(a.pf->gtblnoedges, nBefore);
  // A short run still fits.
  const RUN small = {10, 10, 20, 30, 30, 10};
  EXPECT_EQ(U_POLY_eClipSegment(a.pf.get(), small.data(), 3), GR_OK);
  EXPECT_EQ(a.pf->gtblnoedges, nBefore + 2);
  // Nothing left of a run: nothing added, success.
  const RUN outside = {-10, 10, -20, 10};
  EXPECT_EQ(U_POLY_eClipSegment(a.pf.get(), outside.data(), 2), GR_OK);
  EXPECT_EQ(a.pf->gtblnoedges, nBefore + 2);
}

}  // namespace
