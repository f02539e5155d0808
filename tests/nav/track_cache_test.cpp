// Saved tracks drawn from the track cache: the walk's choice of points (runs
// the view cannot show passed over, points within the tolerance held back,
// line ends kept), pictures equal to drawing the track itself on the chart
// and in the highway view in every style, and a track that changes (new
// points under the same header, another track in the slot) drawn anew.
#include <algorithm>
#include <memory>
#include <vector>

#include "highway_fixture.h"
#include "nav/t_nav_highway_int.h"
#include "nav/t_nav_track_cache.h"

namespace {

using namespace highway_test;

struct GIVEN {
  S32 x;
  TRACKPOINT_TYPE e;
  bool operator==(const GIVEN&) const = default;
};

// The walk over points along the equator (x = index, or as given), with a
// tolerance and the runs listed hidden.
std::vector<GIVEN> aWalk(const std::vector<NAV_TRACK_POINT>& pts, S32 s32Tolerance, std::vector<U32> hidden) {
  std::vector<NAV_TRACK_BOX> boxes((pts.size() + NAV_TRACK_RUN - 1) / NAV_TRACK_RUN);
  for (size_t r = 0; r < boxes.size(); ++r) boxes[r].ptLowerLeft.x = static_cast<S32>(r);  // the run's number
  struct VIEW {
    S32 s32Tolerance;
    std::vector<U32> hidden;
  } v{s32Tolerance, std::move(hidden)};
  const NAV_TRACK_WALK walk{
      [](const NAV_TRACK_BOX* p, const void* pv) -> BOOLEAN {
        const auto& h = static_cast<const VIEW*>(pv)->hidden;
        return std::find(h.begin(), h.end(), static_cast<U32>(p->ptLowerLeft.x)) != h.end() ? TRUE : FALSE;
      },
      [](const NAV_TRACK_BOX*, const void* pv) { return static_cast<const VIEW*>(pv)->s32Tolerance; }, &v};
  std::vector<GIVEN> given;
  T_NAV_TRACK_CACHE_vWalk(NAV_CACHED_TRACK{pts.data(), static_cast<U32>(pts.size()), boxes.data()}, walk,
                          [&](POINT pt, U16, TRACKPOINT_TYPE e) { given.push_back({pt.x, e}); });
  return given;
}

std::vector<NAV_TRACK_POINT> aLine(U32 n, S32 nStep, std::vector<U32> gaps = {}) {
  std::vector<NAV_TRACK_POINT> v;
  for (U32 i = 0; i < n; ++i) {
    const bool bGap = std::find(gaps.begin(), gaps.end(), i) != gaps.end();
    v.push_back(NAV_TRACK_POINT{POINT{static_cast<S32>(i) * nStep, 0}, 0,
                                static_cast<U8>(bGap ? TRACKPOINT_GAP : TRACKPOINT_NORMAL)});
  }
  return v;
}

TEST(TrackCacheWalk, GivesTheRunsInViewAndHoldsBackPointsWithinTheTolerance) {
  const auto N = TRACKPOINT_NORMAL, G = TRACKPOINT_GAP;
  struct CASE {
    const char* pcWhat;
    std::vector<NAV_TRACK_POINT> pts;
    S32 s32Tolerance;
    std::vector<U32> hidden;
    std::vector<GIVEN> expected;
  };
  const CASE cases[] = {
      {"no tolerance: every point", aLine(5, 1), 0, {}, {{0, N}, {1, N}, {2, N}, {3, N}, {4, N}}},
      {"steps of 1 within 2: every third, and the last", aLine(8, 1), 2, {}, {{0, N}, {3, N}, {6, N}, {7, N}}},
      {"steps beyond the tolerance: every point", aLine(4, 5), 2, {}, {{0, N}, {5, N}, {10, N}, {15, N}}},
      {"a line ends before a gap and starts at it", aLine(8, 1, {4}), 5, {},
       {{0, N}, {3, N}, {4, G}, {7, N}}},
  };
  for (const CASE& c : cases) EXPECT_EQ(aWalk(c.pts, c.s32Tolerance, c.hidden), c.expected) << c.pcWhat;

  // Three runs, the middle one hidden: its first point (the segment into it
  // may show) and its last as the start of a line.
  const std::vector<GIVEN> given = aWalk(aLine(3 * NAV_TRACK_RUN, 1), 0, {1});
  ASSERT_EQ(given.size(), 2 * NAV_TRACK_RUN + 2);
  EXPECT_EQ(given[NAV_TRACK_RUN], (GIVEN{static_cast<S32>(NAV_TRACK_RUN), N}));
  EXPECT_EQ(given[NAV_TRACK_RUN + 1], (GIVEN{static_cast<S32>(2 * NAV_TRACK_RUN - 1), G}));
  EXPECT_EQ(given[NAV_TRACK_RUN + 2], (GIVEN{static_cast<S32>(2 * NAV_TRACK_RUN), N}));
}

class TrackCache : public HighwayTest {
 protected:
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  // The chart pane as the overlay tests have it, turned by whole degrees.
  void vChart(S32 nDegrees) {
    m_nvi.CenterOffset = POINT{400, 240};
    m_nvi.nPixelsPerMMM = PPM;
    vRotate(nDegrees);
  }
  void SetUp() override {
    HighwayTest::SetUp();
    vChart(0);
  }
  // A track of 1,500 points 40 m apart: east through the view and far past
  // it, a gap, then back west and north, partly beyond the pane's edges.
  static std::vector<std::tuple<POINT, U16, bool>> aLongTrack() {
    std::vector<std::tuple<POINT, U16, bool>> v;
    for (S32 i = 0; i < 900; ++i) v.emplace_back(POINT{CX - 3000 + 40 * i, CY + 200}, static_cast<U16>(i * 3), false);
    for (S32 i = 0; i < 600; ++i) {
      v.emplace_back(POINT{CX + 33000 - 60 * i, CY + 300 + 7 * i}, static_cast<U16>(i * 5), i == 0);
    }
    return v;
  }
  std::vector<COLOR> frame() const { return m_pixels; }
};

TEST_F(TrackCache, SavedTracksDrawAsTheTrackItselfOnTheChartAndInTheHighway) {
  const auto pts = aLongTrack();
  auto pTrack = std::make_unique<TRACK>();
  vTrack(pTrack.get(), pts);
  const U16 n = u16SavedTrack(pts);
  (void)T_NAV_bSetTrackColor(n, 12);
  for (const U32 u32Style : {TRACK_STYLE_BREADCRUMBS, TRACK_STYLE_SHORT_DASHED_LINE, TRACK_STYLE_THIN_LINE,
                             TRACK_STYLE_WIDE_LINE, TRACK_STYLE_COLOR_BY_DEPTH}) {
    (void)T_NAV_bSetTrackStyle(n, u32Style);
    for (const double dHeading : {0.0, 35.0}) {
      // The chart pane, turned.
      vChart(static_cast<S32>(dHeading));
      vClear();
      T_NAV_vRenderSavedTracks(&m_nvi, FALSE);
      const std::vector<COLOR> cached = frame();
      vClear();
      T_NAV_vRenderTrack(pTrack.get(), &m_nvi, FALSE, u32Style, 12, FALSE);
      EXPECT_EQ(cached, frame()) << "chart, style " << u32Style << ", heading " << dHeading;
      EXPECT_LT(count(BACKGROUND), testpng::W * testpng::H) << "something is drawn";

      // The highway view, looking along the heading.
      vHighway(16, dHeading);
      vClear();
      {
        const L_MUTEX_GUARD lock(RES_NAV_DATA);
        nav_hwy::vRenderSavedTrack(n, &m_nvi);
      }
      const std::vector<COLOR> cachedHighway = frame();
      vClear();
      T_NAV_vRenderPerspectiveTrack(pTrack.get(), &m_nvi, FALSE, u32Style, 12);
      EXPECT_EQ(cachedHighway, frame()) << "highway, style " << u32Style << ", heading " << dHeading;
      EXPECT_LT(count(BACKGROUND), testpng::W * testpng::H) << "something is drawn";
    }
  }
}

TEST_F(TrackCache, ChangedTrackIsDrawnAnew) {
  test_settings::PublishF(KEY_SNTN, 10.0f, D_FLOAT);  // depths beyond 10 m are drawn yellow
  const U16 n = u16SavedTrack({{mm(-2000, 100), 0, false}, {mm(2000, 100), 100, false}});
  (void)T_NAV_bSetTrackStyle(n, TRACK_STYLE_COLOR_BY_DEPTH);
  T_NAV_vRenderSavedTracks(&m_nvi, FALSE);
  const POINT mid = ptExpected(0, 100);
  ASSERT_TRUE(bNear(mid.x, mid.y, T_NAV_nColorByDepth(100), 0));

  // A new depth under the same header: the file changed, so the copy goes.
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(n);
    pTrack->aDelta[pTrack->sHeader.u16FirstDelta].u16Depth = 1500;
    T_NAV_NVRAM_vSaveTrack(pTrack, n, TRUE);
    T_NAV_NVRAM_vReleaseTrack();
  }
  vClear();
  T_NAV_vRenderSavedTracks(&m_nvi, FALSE);
  EXPECT_TRUE(bNear(mid.x, mid.y, T_NAV_nColorByDepth(1500), 0)) << "the new depth";

  // Another track in the slot.
  T_NAV_vDeleteTrack(n, TRUE);
  ASSERT_EQ(u16SavedTrack({{mm(-2000, 300), 0, false}, {mm(2000, 300), 100, false}}), n);
  (void)T_NAV_bSetTrackStyle(n, TRACK_STYLE_COLOR_BY_DEPTH);
  vClear();
  T_NAV_vRenderSavedTracks(&m_nvi, FALSE);
  const POINT other = ptExpected(0, 300);
  EXPECT_TRUE(bNear(other.x, other.y, T_NAV_nColorByDepth(100), 0));
  EXPECT_EQ(at(mid.x, mid.y), BACKGROUND) << "the old track is gone";
}

// A track whose points lie closer than a pixel: fewer points are drawn, and
// a straight line stays the same line (the exclusive end of a line may leave
// its last pixel to the point held back after it).
TEST_F(TrackCache, PointsCloserThanAPixelAreHeldBack) {
  std::vector<std::tuple<POINT, U16, bool>> pts;
  for (S32 i = 0; i < 3000; ++i) pts.emplace_back(POINT{CX - 1500 + i, CY + 100}, 0, false);  // 0.1 pixel apart
  auto pTrack = std::make_unique<TRACK>();
  vTrack(pTrack.get(), pts);
  const U16 n = u16SavedTrack(pts);
  (void)T_NAV_bSetTrackStyle(n, TRACK_STYLE_THIN_LINE);
  (void)T_NAV_bSetTrackColor(n, 12);
  T_NAV_vRenderSavedTracks(&m_nvi, FALSE);
  const std::vector<COLOR> cached = frame();
  vClear();
  T_NAV_vRenderTrack(pTrack.get(), &m_nvi, FALSE, TRACK_STYLE_THIN_LINE, 12, FALSE);
  // The same line, to a pixel at its very end.
  const std::vector<COLOR> direct = frame();
  size_t nDiffer = 0;
  for (size_t i = 0; i < direct.size(); ++i) nDiffer += direct[i] != cached[i] ? 1 : 0;
  EXPECT_LE(nDiffer, 1u);
  EXPECT_GT(count(TRACK_LINE), 250);

  const NAV_CACHED_TRACK t = T_NAV_TRACK_CACHE_sGet(n);
  ASSERT_EQ(t.u32Points, 3000u);
  const NAV_TRACK_WALK walk{[](const NAV_TRACK_BOX*, const void*) -> BOOLEAN { return FALSE; },
                            [](const NAV_TRACK_BOX*, const void*) { return S32{10}; }, nullptr};
  U32 nGiven = 0;
  T_NAV_TRACK_CACHE_vWalk(t, walk, [&](POINT, U16, TRACKPOINT_TYPE) { ++nGiven; });
  EXPECT_LT(nGiven, 400u);
}

}  // namespace
