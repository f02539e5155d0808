// Shared set-up of the chart overlay tests: an 800 x 480 frame over a plain
// background in a heap buffer of its exact size (so AddressSanitizer sees
// any write past it), the drawing context of one chart pane, distinct
// colours for every palette entry the overlays use, empty navigation tables
// in a private base directory, and small helpers that place records and
// compute on their own where a position must land on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "nav_fixture.h"
#include "chartlib/gr_context.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_pivora.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_wakeline_menu.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "nav/u_nav.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "test_png.h"
#include "test_support.h"
#include "ui/g_buffers.h"
#include "g_icons.h"
#include "ui/u_convert.h"

namespace ovl {

constexpr COLOR BACKGROUND = 0x0010;
// The placeholder art of every 4-bit icon: frame, field and diagonal.
constexpr COLOR ICON_FRAME = 0x424A;
constexpr COLOR ICON_FIELD = 0xB5B4;
constexpr COLOR ICON_DIAGONAL = 0xF800;
inline bool bIconColour(COLOR c) { return c == ICON_FRAME || c == ICON_FIELD || c == ICON_DIAGONAL; }

// Chart palette indexes the overlays draw with, each given a colour of its
// own (palette index i is colour-table entry 148 + i).
constexpr COLOR PASSED = 0x1111;      // 7
constexpr COLOR ACTIVE = 0x2222;      // 10
constexpr COLOR TRACK_LINE = 0x3333;  // 12
constexpr COLOR LIMITS = 0x4444;      // 20
constexpr COLOR REMAINING = 0x5555;   // 21
constexpr COLOR RINGS = 0x6666;       // 23
constexpr COLOR OUTLINE = 0x7777;     // 32
constexpr COLOR PROJECTION = 0x0841;  // 0
constexpr COLOR PALETTE_15 = 0x9999;  // 15
constexpr COLOR CASTING = 0xABCD;     // colour-table entry 39

// One private base folder for every navigation test of the binary.
using nav_test::sBaseDir;

inline void vPalette(U32 u32Index, COLOR c) { COLOR_vSetColorTableSection(148 + u32Index, 1, &c); }

// Puts every module the overlay reads back to its start.
inline void vResetOverlayState() {
  T_NAV_OVERLAY_vTestReset();
  T_NAV_PIVORA_vTestReset();
  T_NAV_CONTOUR_vTestReset();
  T_NAV_PIVORA_vStandInReset();
  T_NAV_ROUTE_vReset();
  T_NAV_TRACK_vReset();
  T_NAV_GROUP_vTestReset();
  T_NAV_vResetMOB();
  COLOR_vResetColorTable();
}

class OverlayTest : public ::testing::Test {
 protected:
  static constexpr S32 CX = 1000000, CY = 5000000;  // the view centre, Mercator metres
  static constexpr S32 PPM = 104858;               // about 0.1 pixel per Mercator metre

  void SetUp() override {
    // Each fixture's reset hook points TOLVEX_CWD at its own folder; the
    // one whose test runs now must win.
    setenv("TOLVEX_CWD", sBaseDir().c_str(), 1);
    static const bool s_bRegistered = [] {
      TEST_vAtReset(vResetOverlayState);
      return true;
    }();
    (void)s_bRegistered;
    vResetOverlayState();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    test_settings::Publish(KEY_CCST, STATE_NORMAL_RUN, D_UNSIGNED32);
    test_settings::Publish(KEY_IDTM, 1700000000u, D_UNSIGNED32);
    test_settings::Publish(KEY_SUDS, U_KM, D_UNSIGNED32);
    T_NAV_TWR_vClearTables();
    // Fresh flash folders for the waypoints the tests store.
    for (const char* pc : {"wpts", "routes", "tracks", "cr_track", "wakelines"}) {
      std::error_code ec;
      std::filesystem::remove_all(sBaseDir() + "/" + pc, ec);
    }
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
    vPalette(7, PASSED);
    vPalette(10, ACTIVE);
    vPalette(12, TRACK_LINE);
    vPalette(20, LIMITS);
    vPalette(21, REMAINING);
    vPalette(23, RINGS);
    vPalette(32, OUTLINE);
    vPalette(0, PROJECTION);
    vPalette(15, PALETTE_15);
    const COLOR cCasting = CASTING;
    COLOR_vSetColorTableSection(39, 1, &cCasting);
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    T_NAV_vInstallOverlayGraphics();

    m_pixels.assign(static_cast<size_t>(testpng::W) * testpng::H, BACKGROUND);
    m_pFrame = G_BUFFERS_pCreateFullScreenBitmapHeader();
    m_pFrame->pBuffer = reinterpret_cast<U32*>(m_pixels.data());
    m_nvi = NAV_VIEW_INFO{};
    T_NAV_vInitNavViewGraphics(&m_nvi, m_pFrame);
    m_nvi.ptCenterMM = POINT{CX, CY};
    m_nvi.ptBoatMM = POINT{CX, CY};
    m_nvi.CenterOffset = POINT{400, 240};
    m_nvi.nWindowWidth = 800;
    m_nvi.nWindowHeight = 480;
    m_nvi.nChartScale = 16;
    m_nvi.nPixelsPerMMM = PPM;
    (void)gr_ResetRotationContext(&m_nvi.RotContext);
  }
  void TearDown() override { G_BUFFERS_vFreeFullScreenBitmapHeader(m_pFrame); }

  // Turns the chart (head-up or course-up) by whole degrees.
  void vRotate(S32 nDegrees) {
    m_nvi.nChartRotation = nDegrees;
    (void)gr_SetRotationAngle(&m_nvi.RotContext, nDegrees);
  }
  void vClear() { std::fill(m_pixels.begin(), m_pixels.end(), BACKGROUND); }

  // Logical pixel (y upward); outside the frame reads BACKGROUND.
  [[nodiscard]] COLOR at(S32 x, S32 y) const {
    if (x < 0 || x >= testpng::W || y < 0 || y >= testpng::H) return BACKGROUND;
    return m_pixels[static_cast<size_t>(testpng::H - 1 - y) * testpng::W + x];
  }
  // Some pixel within d of (x, y) has the colour.
  [[nodiscard]] bool bNear(S32 x, S32 y, COLOR c, S32 d = 1) const {
    for (S32 j = -d; j <= d; ++j) {
      for (S32 i = -d; i <= d; ++i) {
        if (at(x + i, y + j) == c) return true;
      }
    }
    return false;
  }
  [[nodiscard]] int count(COLOR c) const {
    int n = 0;
    for (COLOR p : m_pixels) n += p == c;
    return n;
  }
  [[nodiscard]] bool bAnyIconPixel() const {
    for (COLOR p : m_pixels) {
      if (bIconColour(p)) return true;
    }
    return false;
  }

  // Where an offset from the view centre lands, by the test's own sums in
  // double precision: turned by the chart's rotation, then scaled.
  [[nodiscard]] POINT ptExpected(double dx, double dy) const {
    const double r = m_nvi.nChartRotation * M_PI / 180.0;
    const double rx = dx * std::cos(r) - dy * std::sin(r), ry = dx * std::sin(r) + dy * std::cos(r);
    const double k = m_nvi.nPixelsPerMMM / 1048576.0;
    return POINT{m_nvi.CenterOffset.x + static_cast<S32>(std::lround(rx * k)),
                 m_nvi.CenterOffset.y + static_cast<S32>(std::lround(ry * k))};
  }
  [[nodiscard]] POINT ptExpectedMM(POINT pt) const {
    return ptExpected(static_cast<double>(pt.x) - m_nvi.ptCenterMM.x, static_cast<double>(pt.y) - m_nvi.ptCenterMM.y);
  }

  // A waypoint of this unit through the store; its id.
  U16 u16Waypoint(POINT pt, const char* pcName, U8 u8Status = WAYPOINT_STATUS_SAVED, U8 u8Icon = 0,
                  bool bHide = false) {
    WAYPOINT w{};
    w.u8Status = u8Status;
    w.u8Icon = u8Icon;
    w.bHide = bHide ? 1 : 0;
    w.pt = pt;
    T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
    const U16 id = T_NAV_u16WaypointAdd(&w, TRUE, FALSE);
    EXPECT_NE(id, NAV_NO_ID) << pcName;
    // As a mark does: drawn at once, before the next rebuild of the groups' visibility.
    if (id != NAV_NO_ID) T_NAV_GROUP_vSetWaypointVisible(T_NAV_TWR_u32IdSlot(id));
    return id;
  }

  // The current route over the waypoints, its point cache at their
  // positions, heading for point nTarget (INIP as well).
  static void vCurrentRoute(const std::vector<U16>& ids, S32 nTarget) {
    ROUTE* pRoute = T_NAV_pGetCurrentRoute();
    pRoute->nCount = static_cast<U32>(ids.size());
    T_NAV_vClearRoutePoint();
    for (size_t i = 0; i < ids.size(); ++i) {
      pRoute->anWaypoint[i] = ids[i];
      T_NAV_vAddRoutePoint(T_NAV_pGetWaypoint(ids[i])->pt);
    }
    for (S32 i = 1; i < nTarget; ++i) T_NAV_vNextTarget();
    test_settings::Publish(KEY_INIP, static_cast<U32>(nTarget), D_UNSIGNED32);
  }
  // A track through positions with their depths (cm); gap points begin a new line.
  static void vTrack(TRACK* pTrack, const std::vector<std::tuple<POINT, U16, bool>>& pts) {
    U_NAV_vClearTrack(&pTrack->sHeader);
    for (const auto& [pt, u16Depth, bGap] : pts) U_NAV_vAddTrackPoint(pTrack, pt, u16Depth, bGap ? TRUE : FALSE);
  }

  // A saved track through positions, stored in the navigation database; its slot.
  static U16 u16SavedTrack(const std::vector<std::tuple<POINT, U16, bool>>& pts) {
    auto pTrack = std::make_unique<TRACK>();
    vTrack(pTrack.get(), pts);
    const U16 n = T_NAV_nAddTrack(pTrack.get(), 1700000000u, "TRK", TRUE);
    EXPECT_NE(n, NAV_NO_ID);
    return n;
  }

  // The icon whose lower-left corner should be at (x, y): its corners and
  // the pixels just outside them. nNotch names the corner left transparent
  // (0 top-right as drawn upright, 1 bottom-right, 2 bottom-left, 3 top-left).
  void vExpectIconAt(S32 x, S32 y, S32 w, S32 h, S32 nNotch, const char* pcWhat) const {
    const POINT corners[4] = {{x + w - 1, y + h - 1}, {x + w - 1, y}, {x, y}, {x, y + h - 1}};
    for (S32 i = 0; i < 4; ++i) {
      if (i == nNotch) {
        EXPECT_FALSE(bIconColour(at(corners[i].x, corners[i].y))) << pcWhat << " notch " << i;
      } else {
        EXPECT_EQ(at(corners[i].x, corners[i].y), ICON_FRAME) << pcWhat << " corner " << i;
      }
    }
    EXPECT_FALSE(bIconColour(at(x - 1, y + 1))) << pcWhat << " left of it";
    EXPECT_FALSE(bIconColour(at(x + 1, y - 1))) << pcWhat << " below it";
    EXPECT_FALSE(bIconColour(at(x + w, y + 1))) << pcWhat << " right of it";
  }

  [[nodiscard]] std::string sWritePng(const char* pcName) const {
    const std::string s = sBaseDir() + "/" + pcName;
    EXPECT_TRUE(testpng::bWritePng(s, m_pixels.data()));
    return s;
  }

  std::vector<COLOR> m_pixels;
  BITMAP* m_pFrame = nullptr;
  NAV_VIEW_INFO m_nvi{};
};

}  // namespace ovl
