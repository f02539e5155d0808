// One chart pane's overlay: a current route of 50 entries, a full current
// track (21,835 points), 3,000 waypoints and 50 Wakelines of 352 points, on
// an 800 x 480 frame; beside it, in the same binary, the anchor: the same
// segments of the route, the track and the Wakelines, folded, cut to the
// square and converted as the overlay does, drawn straight with the
// interface's line primitive. The overlay also places every waypoint (most
// of them off the pane or decluttered) and walks the settings of each
// element, so its time over the anchor's is the price of all that. Then the
// saved tracks of the pane: 50 full tracks trolled over the 10 km around it
// (goal: under 16 ms, a frame at 60 per second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chartlib/gr_context.h"
#include "saved_tracks.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "nav/u_nav.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "ui/g_buffers.h"
#include "ui/g_line.h"
#include "ui/u_convert.h"

namespace {

constexpr S32 CX = 1000000, CY = 5000000;
constexpr S32 PPM = 104858;  // 0.1 pixel per metre: the pane spans 8 km by 4.8 km
constexpr S32 HALF = 5000;   // tracks and Wakelines wander within 5 km of the centre

struct SCENE {
  std::vector<U16> frame;
  BITMAP* pBitmap = nullptr;
  NAV_VIEW_INFO nvi{};
  std::vector<std::pair<POINT, POINT>> segments;  // pixels, for the anchor
};

void vSet(const char (&pcKey)[5], U32 v) {
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID(pcKey), v, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT);
}
void vSetBool(const char (&pcKey)[5], BOOLEAN b) {
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID(pcKey), b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

// A step of a random walk that stays within the box.
POINT ptWalk(std::mt19937& rng, POINT p, S32 nStep) {
  std::uniform_int_distribution<S32> d(-nStep, nStep);
  p.x = std::clamp(p.x + d(rng), CX - HALF, CX + HALF);
  p.y = std::clamp(p.y + d(rng), CY - HALF, CY + HALF);
  return p;
}

// The pixel segments of a polyline as the overlay cuts them.
void vAddSegments(SCENE& s, const std::vector<POINT>& pts) {
  const S32 L = 0x32000000 / PPM;
  for (size_t i = 1; i < pts.size(); ++i) {
    POINT a{pts[i - 1].x - CX, pts[i - 1].y - CY}, b{pts[i].x - CX, pts[i].y - CY};
    if ((a.x < -L && b.x < -L) || (a.x > L && b.x > L) || (a.y < -L && b.y < -L) || (a.y > L && b.y > L)) continue;
    U_NAV_vClipLineToBox(&a, &b, -L, L);
    U_NAV_vConvertMMToPixel(&a, &s.nvi.RotContext, &s.nvi.CenterOffset, PPM);
    U_NAV_vConvertMMToPixel(&b, &s.nvi.RotContext, &s.nvi.CenterOffset, PPM);
    s.segments.emplace_back(a, b);
  }
}

SCENE& sScene() {
  static SCENE s = [] {
    SCENE sc;
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    setenv("TOLVEX_CWD", mkdtemp(ac), 1);
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    vSet("CCST", STATE_NORMAL_RUN);
    vSet("SUDS", U_KM);
    vSetBool("SNWD", TRUE);
    vSetBool("SIUF", TRUE);
    vSet("SNCP", TRACK_STYLE_THIN_LINE);
    vSet("SNCC", 12);
    // The chart scale of the main pane: the waypoint declutter tables are made for it.
    (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SNCS"), 17, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    T_NAV_vInstallOverlayGraphics();
    T_NAV_TWR_vClearTables();
    std::mt19937 rng(17);

    // 3,000 waypoints over 30 km by 30 km around the view, the route's
    // fifty among them in the pane.
    std::uniform_int_distribution<S32> spread(-15000, 15000), pane(-3500, 3500);
    for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
      WAYPOINT& w = s_Waypoint[0][i];
      w.u8Status = WAYPOINT_STATUS_TEMPORARY;
      w.u8Icon = static_cast<U8>(i % 72);
      const bool bRoute = i < NAV_ROUTE_POINTS;
      w.pt = POINT{CX + (bRoute ? pane(rng) : spread(rng)), CY + (bRoute ? pane(rng) / 2 : spread(rng))};
      std::snprintf(w.sName, sizeof w.sName, "WPT%04u", i);
    }
    s_nMaxUsedWaypointIndex[0] = NAV_WAYPOINT_SLOTS;
    s_nWaypointsUsed[0] = static_cast<S16>(NAV_WAYPOINT_SLOTS);
    T_NAV_TWR_vInitialScan();

    sc.frame.assign(800 * 480, 0x0010);
    sc.pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
    sc.pBitmap->pBuffer = reinterpret_cast<U32*>(sc.frame.data());
    T_NAV_vInitNavViewGraphics(&sc.nvi, sc.pBitmap);
    sc.nvi.ptCenterMM = POINT{CX, CY};
    sc.nvi.ptBoatMM = POINT{CX + 200, CY - 300};
    sc.nvi.CenterOffset = POINT{400, 240};
    sc.nvi.nWindowWidth = 800;
    sc.nvi.nWindowHeight = 480;
    sc.nvi.nChartScale = 17;
    sc.nvi.nPixelsPerMMM = PPM;
    (void)gr_ResetRotationContext(&sc.nvi.RotContext);

    // The route: drawn twice by the overlay, once over the saved routes.
    ROUTE* pRoute = T_NAV_pGetCurrentRoute();
    pRoute->nCount = NAV_ROUTE_POINTS;
    T_NAV_vClearRoutePoint();
    std::vector<POINT> aRoute;
    for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) {
      pRoute->anWaypoint[i] = static_cast<U16>(i);
      T_NAV_vAddRoutePoint(s_Waypoint[0][i].pt);
      aRoute.push_back(s_Waypoint[0][i].pt);
    }
    for (int i = 1; i < 10; ++i) T_NAV_vNextTarget();
    vSet("INIP", 10);
    std::vector<POINT> aAfterOrigin(aRoute.begin() + 1, aRoute.end());
    vAddSegments(sc, aAfterOrigin);
    vAddSegments(sc, aAfterOrigin);

    // The current track: a walk of 8 m steps, full.
    TRACK* pTrack = T_NAV_pGetCurrentTrackPtr();
    U_NAV_vClearTrack(&pTrack->sHeader);
    std::vector<POINT> aTrack;
    POINT p{CX, CY};
    for (U32 i = 0; i < TRACK_MAX_POINTS; ++i) {
      p = ptWalk(rng, p, 8);
      U_NAV_vAddTrackPoint(pTrack, p, 300, FALSE);
      aTrack.push_back(p);
    }
    vAddSegments(sc, aTrack);

    // 50 Wakelines of 352 points, 20 m steps.
    for (U16 n = 0; n < NAV_WAKELINES; ++n) {
      WAKELINE& w = s_Wakeline[n];
      w.tHeader.nCount = NAV_WAKELINE_POINTS;
      w.tHeader.u32DateTime = 1;
      w.tHeader.u32Visible = 1;
      w.tHeader.u32Color = n % 23;
      std::snprintf(w.tHeader.sName, sizeof w.tHeader.sName, "WK%02u", n);
      POINT q{CX + spread(rng) / 3, CY + spread(rng) / 3};
      std::vector<POINT> aPts;
      for (U32 i = 0; i < NAV_WAKELINE_POINTS; ++i) {
        q = ptWalk(rng, q, 20);
        w.aTrackPoints[i] = q;
        aPts.push_back(q);
      }
      T_NAV_PIVORA_vCalculateLLURPoints(&w);
      vAddSegments(sc, aPts);
    }
    s_nMaxUsedWakelineIndex = NAV_WAKELINES;
    return sc;
  }();
  return s;
}

void BM_ChartOverlayPane(benchmark::State& state) {
  SCENE& s = sScene();
  for (auto _ : state) {
    T_NAV_vDrawChartOverlay(&s.nvi, TRUE, FALSE);
    benchmark::DoNotOptimize(s.frame.data());
  }
  state.counters["segments"] = static_cast<double>(s.segments.size());
}
BENCHMARK(BM_ChartOverlayPane)->Unit(benchmark::kMillisecond);

void BM_AnchorSameSegmentsWithTheLinePrimitive(benchmark::State& state) {
  SCENE& s = sScene();
  for (auto _ : state) {
    for (auto& [a, b] : s.segments) {
      POINT p0 = a, p1 = b;
      G_LINE_vDraw(s.pBitmap, 0x5555, &p0, &p1);
    }
    benchmark::DoNotOptimize(s.frame.data());
  }
  state.counters["segments"] = static_cast<double>(s.segments.size());
}
BENCHMARK(BM_AnchorSameSegmentsWithTheLinePrimitive)->Unit(benchmark::kMillisecond);

// Both, one after the other in every iteration, so that the ratio is taken
// under the same load of the machine.
void BM_OverlayOverAnchor(benchmark::State& state) {
  SCENE& s = sScene();
  double dOverlay = 0.0, dAnchor = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    T_NAV_vDrawChartOverlay(&s.nvi, TRUE, FALSE);
    const auto t1 = std::chrono::steady_clock::now();
    for (auto& [a, b] : s.segments) {
      POINT p0 = a, p1 = b;
      G_LINE_vDraw(s.pBitmap, 0x5555, &p0, &p1);
    }
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.frame.data());
    dOverlay += std::chrono::duration<double>(t1 - t0).count();
    dAnchor += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = dAnchor > 0.0 ? dOverlay / dAnchor : 0.0;
  state.counters["overlay_ms"] = 1e3 * dOverlay / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlayOverAnchor)->Unit(benchmark::kMillisecond);

// The saved tracks of the pane; the first pass reads them.
void BM_ChartFiftySavedTracks(benchmark::State& state) {
  SCENE& s = sScene();
  static const bool s_bTracks = [] {
    bench_tracks::vSaveFullTracks(POINT{CX, CY}, HALF, 1700000000u);
    return true;
  }();
  benchmark::DoNotOptimize(s_bTracks);
  T_NAV_vRenderSavedTracks(&s.nvi, FALSE);
  for (auto _ : state) {
    T_NAV_vRenderSavedTracks(&s.nvi, FALSE);
    benchmark::DoNotOptimize(s.frame.data());
  }
  state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_ChartFiftySavedTracks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
