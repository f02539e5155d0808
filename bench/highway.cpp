// One highway frame's navigation drawing: the compass, then the overlay with
// target rings and grid, arrival circle and corridor, a current route of 50
// entries, a full current track (21,835 points), 3,000 waypoints, a full
// AIS pool of 150 targets and the boat; then the big-digit readouts while
// navigating. Goal: the whole under 16 ms, a frame at 60 per second; and the
// same with 50 saved full tracks (21,836 points each, trolled back and forth
// over the 8 km around the view, as a season on one lake leaves them) drawn
// as well, under 16 ms too. Beside
// it, in the same binary, the anchor: the same route and track points
// turned, tested against the view and projected as the overlay does, with
// the segments whose both ends are in view drawn straight by the
// interface's line primitive; no clipping, icons or text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../tests/instruments/ais/ais_encoder.h"
#include "saved_tracks.h"
#include "chart/t_chart_highway.h"
#include "chartlib/gr_context.h"
#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_highway.h"
#include "nav/t_nav_infobox.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "nav/u_nav.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "ui/g_buffers.h"
#include "ui/g_line.h"
#include "ui/u_convert.h"

namespace {

constexpr S32 CX = 1000000, CY = 5000000;
constexpr S32 SCALE = 16;    // eye 1,024 Mercator metres behind the centre, 4 km visible
constexpr S32 HALF = 4000;   // the track wanders within 4 km of the centre
constexpr U32 NOW = 1700000000u;

struct SCENE {
  std::vector<U16> frame;
  BITMAP* pBitmap = nullptr;
  NAV_VIEW_INFO nvi{};
  std::vector<std::vector<POINT>> polylines;  // positions, for the anchor
};

void vSet(const char (&pcKey)[5], U32 v) {
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID(pcKey), v, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT);
}
void vSetFloat(const char (&pcKey)[5], float f, DATA_TYPE e = D_FLOAT) {
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID(pcKey), f, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
void vSetBool(const char (&pcKey)[5], BOOLEAN b) {
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID(pcKey), b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
void vDescriptor(const char (&b)[5], const char (&v)[5]) {
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID(b), MAKE_FCID(v), P_NORMAL, D_FCID, nullptr, DB_NEVER_TIMES_OUT);
}

POINT ptWalk(std::mt19937& rng, POINT p, S32 nStep) {
  std::uniform_int_distribution<S32> d(-nStep, nStep);
  p.x = std::clamp(p.x + d(rng), CX - HALF, CX + HALF);
  p.y = std::clamp(p.y + d(rng), CY - HALF, CY + HALF);
  return p;
}

void vReadouts() {
  vDescriptor("BDEP", "IDEP");
  vDescriptor("BHDG", "IHDG");
  vDescriptor("BSPD", "ISPD");
  vDescriptor("BTTG", "ITTG");
  vDescriptor("BXTE", "IXTE");
  vDescriptor("BBRG", "IBRG");
  vDescriptor("BDTG", "IDTG");
  (void)H_DATABASE_bUpdateEverythingVoidPointer(MAKE_FCID("BPOS"), reinterpret_cast<void*>(IBRF_vRenderPositionInfoBox),
                                                P_NORMAL, D_POINTER, nullptr, DB_NEVER_TIMES_OUT);
  vSetFloat("IDEP", 12.3f, D_DEPTH);
  vSetFloat("IHDG", 212.0f, D_HEADING);
  vSetFloat("IBRG", 45.0f, D_HEADING);
  vSetFloat("ISPD", 5.1f, D_SPEED);
  vSetFloat("ITTG", 754.0f, D_TIME);
  vSetFloat("IXTE", 42.0f, D_DISTANCE);
  vSetFloat("IDTG", 3704.0f, D_DISTANCE);
  vSetFloat("ILTD", 47.5f, D_POSITION_LAT);
  vSetFloat("ILND", -122.25f, D_POSITION_LON);
  vSetBool("ISEN", TRUE);
}

void vAisPool(std::mt19937& rng) {
  T_NMEA_vInitAisPool();
  std::uniform_int_distribution<S32> d(-3500, 3500);
  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  for (U32 i = 0; i < 150; ++i) {
    const POINT pt{CX + d(rng), CY + d(rng)};
    POSITION deg{};
    (void)nv_MeterToDegr(&pt, &deg);
    std::string s = ais_encoder::PositionReport(244000000u + i * 17u, deg.lat, deg.lon, 8.0 + i % 10, (i * 37) % 360);
    if (T_NMEA_u32DecodeAis(s.data(), 0, NOW) != AIS_SUCCESS) std::abort();  // no scene, no figure
  }
}

SCENE& sScene() {
  static SCENE s = [] {
    SCENE sc;
    char ac[] = "/tmp/tolvex-bench-XXXXXX";
    setenv("TOLVEX_CWD", mkdtemp(ac), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    vSet("CCST", STATE_NORMAL_RUN);
    vSet("SUDS", U_KM);
    vSet("IDTM", NOW);
    vSet("SNCP", TRACK_STYLE_THIN_LINE);
    vSet("SNCC", 12);
    vSetBool("SAIS", TRUE);
    vSetFloat("SNAA", 150.0f);
    vSetFloat("SNAO", 100.0f);
    vSetFloat("SNGA", 30.0f);
    vReadouts();
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    T_NAV_vInstallOverlayGraphics();
    T_NAV_TWR_vClearTables();
    std::mt19937 rng(17);

    // 3,000 waypoints over 30 km by 30 km around the view, the route's
    // fifty among them ahead.
    std::uniform_int_distribution<S32> spread(-15000, 15000), ahead(-1500, 1500);
    for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
      WAYPOINT& w = s_Waypoint[0][i];
      w.u8Status = WAYPOINT_STATUS_TEMPORARY;
      w.u8Icon = static_cast<U8>(i % 72);
      const bool bRoute = i < NAV_ROUTE_POINTS;
      w.pt = POINT{CX + (bRoute ? ahead(rng) : spread(rng)), CY + (bRoute ? 1500 + ahead(rng) : spread(rng))};
      std::snprintf(w.sName, sizeof w.sName, "WPT%04u", i);
    }
    s_nMaxUsedWaypointIndex[0] = NAV_WAYPOINT_SLOTS;
    s_nWaypointsUsed[0] = static_cast<S16>(NAV_WAYPOINT_SLOTS);
    T_NAV_TWR_vInitialScan();
    vSet("ITWP", NAV_ROUTE_POINTS + 1);
    vSet("IGWP", NAV_ROUTE_POINTS + 2);
    s_Waypoint[0][NAV_ROUTE_POINTS + 1].pt = POINT{CX + 400, CY + 1200};
    s_Waypoint[0][NAV_ROUTE_POINTS + 2].pt = POINT{CX - 600, CY + 2000};

    sc.frame.assign(800 * 480, 0x0010);
    sc.pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
    sc.pBitmap->pBuffer = reinterpret_cast<U32*>(sc.frame.data());
    T_NAV_vInitNavViewGraphics(&sc.nvi, sc.pBitmap);
    sc.nvi.ptCenterMM = POINT{CX, CY};
    sc.nvi.ptBoatMM = POINT{CX, CY - 200};
    sc.nvi.CenterOffset = POINT{400, 440};
    sc.nvi.nWindowWidth = 800;
    sc.nvi.nWindowHeight = 480;
    sc.nvi.nChartScale = SCALE;
    sc.nvi.nEyeOffsetMM = T_CHART_nCalculateHighwayEyeOffsetMM(SCALE);
    sc.nvi.nPixelsPerMMM = T_CHART_nCalculateHighwayPixelsPerMMM(SCALE);
    sc.nvi.nHorizonMM = 4 * sc.nvi.nEyeOffsetMM;
    sc.nvi.fHeading = 20.0f;
    sc.nvi.fBoatHeading = 20.0f;
    (void)gr_SetRotationAngle(&sc.nvi.RotContext, 20.0);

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
    sc.polylines.push_back(aRoute);

    TRACK* pTrack = T_NAV_pGetCurrentTrackPtr();
    U_NAV_vClearTrack(&pTrack->sHeader);
    std::vector<POINT> aTrack;
    POINT p{CX, CY};
    for (U32 i = 0; i < TRACK_MAX_POINTS; ++i) {
      p = ptWalk(rng, p, 8);
      U_NAV_vAddTrackPoint(pTrack, p, 300, FALSE);
      aTrack.push_back(p);
    }
    sc.polylines.push_back(aTrack);
    vAisPool(rng);
    return sc;
  }();
  return s;
}

void vFrame(SCENE& s) {
  T_NAV_vDrawHighwayCompass(&s.nvi);
  T_NAV_vDrawHighwayOverlay(&s.nvi);
  T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(s.pBitmap, nullptr);
}

// The anchor: turn, test against the four edges, project, draw straight.
void vAnchor(SCENE& s) {
  const NAV_VIEW_INFO& v = s.nvi;
  const S32 E = v.nEyeOffsetMM;
  for (const auto& line : s.polylines) {
    bool bPrevious = false;
    POINT prev{};
    for (const POINT& pt : line) {
      POINT off{pt.x - v.ptCenterMM.x, pt.y - v.ptCenterMM.y};
      const POINT r = u_nav_detail::ptRotate(&v.RotContext, off);
      const bool bIn = 2 * r.x - r.y <= E && 2 * r.x + r.y >= -E && 2 * r.y >= -E &&
                       U_NAV_bDistanceLessThanOrEqual(off, 4 * E);
      if (bIn) {
        U_NAV_vConvertMMToHighwayViewPixel(&off, 0, &v.RotContext, &v.CenterOffset, v.nPixelsPerMMM, E);
        if (bPrevious) {
          POINT a = prev, b = off;
          G_LINE_vDraw(s.pBitmap, 0x5555, &a, &b);
        }
        prev = off;
      }
      bPrevious = bIn;
    }
  }
}

void BM_HighwayFrame(benchmark::State& state) {
  SCENE& s = sScene();
  for (auto _ : state) {
    vFrame(s);
    benchmark::DoNotOptimize(s.frame.data());
  }
  // How much of a clear frame one pass covers: a scene that draws nothing
  // would be fast for nothing.
  std::fill(s.frame.begin(), s.frame.end(), U16{0x0010});
  vFrame(s);
  state.counters["pixels_drawn"] =
      static_cast<double>(std::count_if(s.frame.begin(), s.frame.end(), [](U16 c) { return c != 0x0010; }));
}
BENCHMARK(BM_HighwayFrame)->Unit(benchmark::kMillisecond);

void BM_AnchorProjectedPointsWithTheLinePrimitive(benchmark::State& state) {
  SCENE& s = sScene();
  for (auto _ : state) {
    vAnchor(s);
    benchmark::DoNotOptimize(s.frame.data());
  }
}
BENCHMARK(BM_AnchorProjectedPointsWithTheLinePrimitive)->Unit(benchmark::kMillisecond);

// Both, one after the other in every iteration, so that the ratio is taken
// under the same load of the machine.
void BM_HighwayOverAnchor(benchmark::State& state) {
  SCENE& s = sScene();
  double dFrame = 0.0, dAnchor = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    vFrame(s);
    const auto t1 = std::chrono::steady_clock::now();
    vAnchor(s);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.frame.data());
    dFrame += std::chrono::duration<double>(t1 - t0).count();
    dAnchor += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = dAnchor > 0.0 ? dFrame / dAnchor : 0.0;
  state.counters["frame_ms"] = 1e3 * dFrame / static_cast<double>(state.iterations());
  state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_HighwayOverAnchor)->Unit(benchmark::kMillisecond);

// The frame with 50 saved full tracks in view; the first frame reads them.
void BM_HighwayFrameWithFiftySavedTracks(benchmark::State& state) {
  SCENE& s = sScene();
  static const bool s_bTracks = [] {
    bench_tracks::vSaveFullTracks(POINT{CX, CY}, HALF, NOW);
    return true;
  }();
  benchmark::DoNotOptimize(s_bTracks);
  vFrame(s);
  for (auto _ : state) {
    vFrame(s);
    benchmark::DoNotOptimize(s.frame.data());
  }
  state.counters["goal_ms"] = 16.0;
}
BENCHMARK(BM_HighwayFrameWithFiftySavedTracks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
