// The track ring: adding (far jumps, the antimeridian, gaps, a full ring),
// walking, cutting back and a long random course read back point by point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "nav/u_nav_track.h"

namespace {

struct WALKED {
  POINT pt;
  TRACKPOINT_TYPE e;
};

std::unique_ptr<TRACK> pNewTrack() {
  auto p = std::make_unique<TRACK>();
  std::memset(static_cast<void*>(p.get()), 0, sizeof(TRACK));
  return p;
}

std::vector<WALKED> aWalk(const TRACK& t) {
  std::vector<WALKED> v;
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (TRACKPOINT_TYPE e; (e = U_NAV_eScanTrack(&t, &u16It, &pt, &u16Depth)) != TRACKPOINT_INVALID;) {
    v.push_back({pt, e});
  }
  return v;
}

// A track of n points along the equator, 10 m apart, from x = 0.
void vFill(TRACK* t, U32 n, U32 u32From = 0) {
  for (U32 i = 0; i < n; ++i) U_NAV_vAddTrackPoint(t, POINT{static_cast<S32>(10 * (u32From + i)), 0}, 0, FALSE);
}

TEST(NavTrack, AddingTable) {
  struct CASE {
    const char* pcName;
    std::vector<POINT> aAdd;
    std::vector<BOOLEAN> aGap;
    std::vector<POINT> aExpectWalk;
    POINT ptLast;
  };
  const CASE aCases[] = {
      {"first point takes no gap", {{5, 7}}, {TRUE}, {{5, 7}}, {5, 7}},
      {"far jump in four steps", {{0, 0}, {100000, 0}}, {FALSE, FALSE},
       {{0, 0}, {25000, 0}, {50000, 0}, {75000, 0}, {100000, 0}}, {100000, 0}},
      {"eastwards across 180 degrees", {{20038000, 0}, {-20038000, 0}}, {FALSE, FALSE},
       {{20038000, 0}, {-20038000, 0}}, {-20038000, 0}},
      {"across x = 0", {{-300, 40}, {200, 50}}, {FALSE, FALSE}, {{-300, 40}, {200, 50}}, {200, 50}},
      {"north far jump to a gap point", {{0, 0}, {0, 40000}}, {FALSE, TRUE}, {{0, 0}, {0, 20000}, {0, 40000}},
       {0, 40000}},
  };
  for (const CASE& c : aCases) {
    auto t = pNewTrack();
    for (size_t i = 0; i < c.aAdd.size(); ++i) U_NAV_vAddTrackPoint(t.get(), c.aAdd[i], 3, c.aGap[i]);
    const auto v = aWalk(*t);
    ASSERT_EQ(v.size(), c.aExpectWalk.size()) << c.pcName;
    for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].pt.x, c.aExpectWalk[i].x) << c.pcName << " point " << i;
      EXPECT_EQ(v[i].pt.y, c.aExpectWalk[i].y) << c.pcName << " point " << i;
    }
    EXPECT_EQ(t->sHeader.ptLast.x, c.ptLast.x) << c.pcName;
    EXPECT_EQ(t->sHeader.ptLast.y, c.ptLast.y) << c.pcName;
    EXPECT_EQ(t->sHeader.ptFirst.x, c.aExpectWalk[0].x) << c.pcName;
  }
}

TEST(NavTrack, FirstPointAndSteps) {
  auto t = pNewTrack();
  U_NAV_vAddTrackPoint(t.get(), POINT{100, 200}, 50, TRUE);
  const TRACK_HEADER& h = t->sHeader;
  EXPECT_EQ(h.u16Count, 1);
  for (const POINT& p : {h.ptFirst, h.ptLast, h.ptLowerLeft, h.ptUpperRight}) {
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
  }
  EXPECT_EQ(U_NAV_u16LastDeltaIndex(&h), 0xFFFF);
  // The eastward crossing stores one step of +600.
  auto u = pNewTrack();
  U_NAV_vAddTrackPoint(u.get(), POINT{20038000, 0}, 0, FALSE);
  U_NAV_vAddTrackPoint(u.get(), POINT{-20038000, 0}, 77, FALSE);
  EXPECT_EQ(u->aDelta[0].x, 600);
  EXPECT_EQ(u->aDelta[0].y, 0);
  EXPECT_EQ(u->aDelta[0].u16Depth, 77);
  // Four steps of 25,000 for a 100,000 m jump, each with the point's depth.
  auto w = pNewTrack();
  U_NAV_vAddTrackPoint(w.get(), POINT{0, 0}, 0, FALSE);
  U_NAV_vAddTrackPoint(w.get(), POINT{100000, 0}, 9, FALSE);
  ASSERT_EQ(w->sHeader.u16Count, 5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w->aDelta[i].x, 25000);
    EXPECT_EQ(w->aDelta[i].u16Depth, 9);
  }
  EXPECT_EQ(w->sHeader.ptUpperRight.x, 100000);
}

TEST(NavTrack, GapsAreThreeEntriesAndWalkAsOnePoint) {
  auto t = pNewTrack();
  vFill(t.get(), 3);
  U_NAV_vAddTrackPoint(t.get(), POINT{500, 500}, 4, TRUE);
  vFill(t.get(), 1, 60);
  EXPECT_EQ(t->sHeader.u16Count, 7);  // 3 + 3 entries of the gap + 1
  EXPECT_TRUE(U_NAV_bTrackDeltaIsGapPoint(t.get(), 2));
  EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(t.get(), 3));
  const auto v = aWalk(*t);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[3].e, TRACKPOINT_GAP);
  EXPECT_EQ(v[3].pt.x, 500);
  EXPECT_EQ(v[4].e, TRACKPOINT_NORMAL);
  EXPECT_EQ(v[4].pt.x, 600);
  // Markers with nothing after them do not start a gap.
  auto u = pNewTrack();
  U_NAV_vAddTrackPoint(u.get(), POINT{0, 0}, 0, FALSE);
  u->aDelta[0] = {TRACK_GAP_MARKER_1, TRACK_GAP_MARKER_1, 0};
  u->aDelta[1] = {TRACK_GAP_MARKER_2, TRACK_GAP_MARKER_2, 0};
  u->sHeader.u16Count = 3;
  EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(u.get(), 0));
}

TEST(NavTrack, FullRing) {
  auto t = pNewTrack();
  // A gap point on a track of 21,835 points: down to 21,833, then 3 entries.
  vFill(t.get(), 21835);
  U_NAV_vAddTrackPoint(t.get(), POINT{218340, 1000}, 0, TRUE);
  EXPECT_EQ(t->sHeader.u16Count, TRACK_MAX_POINTS);
  EXPECT_EQ(t->sHeader.ptFirst.x, 20);  // two oldest points gone
  // Full: every new point drops the oldest, ptFirst moves to the next one.
  auto u = pNewTrack();
  vFill(u.get(), TRACK_MAX_POINTS);
  EXPECT_EQ(u->sHeader.u16Count, TRACK_MAX_POINTS);
  vFill(u.get(), 1, TRACK_MAX_POINTS);
  EXPECT_EQ(u->sHeader.u16Count, TRACK_MAX_POINTS);
  EXPECT_EQ(u->sHeader.ptFirst.x, 10);
  EXPECT_EQ(u->sHeader.ptLast.x, 10 * TRACK_MAX_POINTS);
  // An oldest entry that starts a gap goes with its triple.
  auto w = pNewTrack();
  U_NAV_vAddTrackPoint(w.get(), POINT{0, 0}, 0, FALSE);
  U_NAV_vAddTrackPoint(w.get(), POINT{0, 700}, 0, TRUE);
  vFill(w.get(), TRACK_MAX_POINTS - 4, 1);
  ASSERT_EQ(w->sHeader.u16Count, TRACK_MAX_POINTS);
  vFill(w.get(), 1, TRACK_MAX_POINTS);
  EXPECT_EQ(w->sHeader.u16Count, TRACK_MAX_POINTS - 2);
  EXPECT_EQ(w->sHeader.ptFirst.y, 700);
  const auto v = aWalk(*w);
  EXPECT_EQ(v.size(), TRACK_MAX_POINTS - 2u);
  EXPECT_EQ(v.back().pt.x, 10 * TRACK_MAX_POINTS);
}

TEST(NavTrack, CutBackTable) {
  struct CASE {
    const char* pcName;
    U32 u32Points;     // along the equator, 10 m apart
    bool bGapAt3;      // the fourth point starts a gap (x = 1000)
    POINT ptR;
    BOOLEAN bResult;
    U32 u32WalkAfter;  // points left
  };
  const CASE aCases[] = {
      {"empty", 0, false, {0, 0}, FALSE, 0},
      {"one point, equal", 1, false, {0, 0}, TRUE, 0},
      {"one point, elsewhere", 1, false, {1, 0}, FALSE, 1},
      {"inside the newest segment", 6, false, {45, 0}, TRUE, 5},
      {"inside an older segment", 6, false, {12, 0}, TRUE, 2},
      {"off the track", 6, false, {25, 500}, FALSE, 6},
      {"behind a gap", 6, true, {15, 0}, TRUE, 2},
      {"after a gap", 6, true, {1015, 0}, TRUE, 5},
  };
  for (const CASE& c : aCases) {
    auto t = pNewTrack();
    for (U32 i = 0; i < c.u32Points; ++i) {
      const S32 x = static_cast<S32>(10 * i) + (c.bGapAt3 && i >= 3 ? 970 : 0);
      U_NAV_vAddTrackPoint(t.get(), POINT{x, 0}, 0, c.bGapAt3 && i == 3 ? TRUE : FALSE);
    }
    EXPECT_EQ(U_NAV_bRemoveTrackPoint(t.get(), c.ptR), c.bResult) << c.pcName;
    const auto v = aWalk(*t);
    EXPECT_EQ(v.size(), c.u32WalkAfter) << c.pcName;
    if (v.empty()) continue;
    // The walk and the header agree: the last walked point is ptLast, and the
    // box holds every point.
    EXPECT_EQ(v.back().pt.x, t->sHeader.ptLast.x) << c.pcName;
    for (const WALKED& w : v) {
      EXPECT_GE(w.pt.x, t->sHeader.ptLowerLeft.x) << c.pcName;
      EXPECT_LE(w.pt.x, t->sHeader.ptUpperRight.x) << c.pcName;
    }
    EXPECT_EQ(t->sHeader.ptUpperRight.x, v.back().pt.x) << c.pcName;
  }
}

// Cutting back across a gap leaves markers only where the walk reads a gap:
// adding after the cut continues with an ordinary step.
TEST(NavTrack, CutBackAcrossAGapThenRecordAgain) {
  auto t = pNewTrack();
  vFill(t.get(), 3);
  U_NAV_vAddTrackPoint(t.get(), POINT{2000, 0}, 0, TRUE);
  vFill(t.get(), 3, 201);
  ASSERT_TRUE(U_NAV_bRemoveTrackPoint(t.get(), POINT{2005, 0}));
  auto v = aWalk(*t);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].e, TRACKPOINT_GAP);
  ASSERT_TRUE(U_NAV_bRemoveTrackPoint(t.get(), POINT{15, 0}));
  U_NAV_vAddTrackPoint(t.get(), POINT{30, 0}, 0, FALSE);
  v = aWalk(*t);
  ASSERT_EQ(v.size(), 3u);
  for (const WALKED& w : v) EXPECT_EQ(w.e, TRACKPOINT_NORMAL);
  EXPECT_EQ(v[2].pt.x, 30);
}

// 50,000 random points with far jumps, gaps and crossings of 180 degrees:
// the walk reads back every recorded point still in the ring, in order.
TEST(NavTrack, RandomCourseReadsBack) {
  auto t = pNewTrack();
  std::mt19937 rng(7);
  std::vector<std::pair<POINT, bool>> aAdded;
  POINT pt{NAV_MERCATOR_HALF - 200000, 1000000};
  for (int i = 0; i < 50000; ++i) {
    const U32 r = rng() % 1000;
    // Wandering about the 180 degree meridian, pulled back towards it.
    const S64 s64FromSeam = pt.x > 0 ? S64{pt.x} - NAV_MERCATOR_HALF : S64{pt.x} + NAV_MERCATOR_HALF;
    S64 dx = static_cast<S32>(rng() % 4001) - 2000 - s64FromSeam / 200;
    S64 dy = static_cast<S32>(rng() % 4001) - 2000;
    if (r < 5) dx *= 60, dy *= 40;  // far jumps, filled with midpoints
    S64 x = pt.x + dx;
    if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
    if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
    pt = POINT{static_cast<S32>(x), static_cast<S32>(std::clamp<S64>(pt.y + dy, -TRACK_MAX_Y, TRACK_MAX_Y))};
    const bool bGap = r >= 995;
    U_NAV_vAddTrackPoint(t.get(), pt, static_cast<U16>(i), bGap ? TRUE : FALSE);
    aAdded.push_back({pt, bGap});
  }
  const auto v = aWalk(*t);
  const size_t nGaps =
      static_cast<size_t>(std::count_if(v.begin(), v.end(), [](const WALKED& w) { return w.e == TRACKPOINT_GAP; }));
  EXPECT_EQ(v.size(), t->sHeader.u16Count - 2 * nGaps);
  EXPECT_EQ(v.back().pt.x, pt.x);
  EXPECT_EQ(v.back().pt.y, pt.y);
  // Walk the recorded points backwards against the walked ones: each is
  // found, within 1 m, no earlier than the one after it.
  size_t j = v.size();
  size_t nMatched = 0;
  bool bCrossed = false;
  for (size_t i = aAdded.size(); i-- > 0;) {
    const POINT q = aAdded[i].first;
    size_t k = j;
    while (k > 0 && !(std::abs(v[k - 1].pt.x - q.x) <= 1 && std::abs(v[k - 1].pt.y - q.y) <= 1)) --k;
    if (k == 0) break;  // older than the ring's oldest point
    if (aAdded[i].second) {
      EXPECT_EQ(v[k - 1].e, TRACKPOINT_GAP) << i;
    }
    if (j < v.size() && (v[k - 1].pt.x > 0) != (v[j].pt.x > 0) && std::abs(v[j].pt.x) > 10000000) bCrossed = true;
    j = k - 1;
    ++nMatched;
  }
  EXPECT_GT(nMatched, 15000u);
  EXPECT_TRUE(bCrossed) << "the course crossed 180 degrees inside the ring";
  EXPECT_NE(t->sHeader.u16FirstDelta, 0) << "the ring wrapped";
}

}  // namespace
