// Shared set-up of the highway view tests: the pane of the full-screen
// highway view at a chart scale (eye offset and scale as the chart view
// makes them), turned to a heading, and the test's own perspective in double
// precision: the eye E behind the view centre and E/2 above the water,
// looking along the heading with a focal length of E.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chart/t_chart_highway.h"
#include "nav/t_nav_highway.h"
#include "overlay_fixture.h"

namespace highway_test {

using namespace ovl;

constexpr POINT HORIZON{400, 440};  // the vanishing point: the view centre's horizon

// Colours the highway items draw with, each of its own: palette 22 (the
// boat) and colour-table entries 98 and 99 (waypoint names) and 32 (compass
// labels).
constexpr COLOR BOAT = 0x7BEF;
constexpr COLOR SAVED_NAME = 0x39E7, TEMPORARY_NAME = 0x18C3, COMPASS_LABEL = 0xC618;

class HighwayTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    vPalette(22, BOAT);
    for (const auto& [u32Entry, c] : {std::pair<U32, COLOR>{98, SAVED_NAME}, {99, TEMPORARY_NAME}, {32, COMPASS_LABEL}}) {
      COLOR_vSetColorTableSection(u32Entry, 1, &c);
    }
    vHighway(16, 0.0);
  }

  // The pane at a chart scale, looking towards a heading.
  void vHighway(S32 nScale, double dHeading) {
    m_nvi.nChartScale = nScale;
    m_nvi.nEyeOffsetMM = S32{1} << (nScale - 6);
    m_nvi.nPixelsPerMMM = 11 * (S32{1} << (32 - nScale));
    m_nvi.nHorizonMM = 4 * m_nvi.nEyeOffsetMM;
    m_nvi.CenterOffset = HORIZON;
    m_nvi.fHeading = static_cast<float>(dHeading);
    m_nvi.nChartRotation = 0;
    m_nvi.bRoduvadeRender = FALSE;
    (void)gr_SetRotationAngle(&m_nvi.RotContext, dHeading);
  }

  // An offset in the view's own frame: x to the right, y ahead.
  [[nodiscard]] std::pair<double, double> viewFrame(double dx, double dy) const {
    const double r = m_nvi.fHeading * M_PI / 180.0;
    return {dx * std::cos(r) - dy * std::sin(r), dx * std::sin(r) + dy * std::cos(r)};
  }
  // Where an offset (Mercator metres east and north of the view centre) at
  // an altitude lands on the screen.
  [[nodiscard]] POINT ptPerspective(double dx, double dy, double dAltitude = 0.0) const {
    const auto [x, y] = viewFrame(dx, dy);
    const double E = m_nvi.nEyeOffsetMM, k = m_nvi.nPixelsPerMMM / 1048576.0;
    const double d = y + E;
    return POINT{m_nvi.CenterOffset.x + static_cast<S32>(std::lround(E * x / d * k)),
                 m_nvi.CenterOffset.y + static_cast<S32>(std::lround(E * (dAltitude - E / 2) / d * k))};
  }
  // The visible ground: between the side edges from the eye, beyond the
  // near edge at E/2 behind the centre, within 4E of the centre.
  [[nodiscard]] bool bVisible(double dx, double dy) const {
    const auto [x, y] = viewFrame(dx, dy);
    const double E = m_nvi.nEyeOffsetMM;
    return std::fabs(x) <= (y + E) / 2 && y >= -E / 2 && std::hypot(dx, dy) <= 4 * E;
  }
  // The pixels of a colour on the frame.
  [[nodiscard]] std::vector<POINT> aAll(COLOR c) const {
    std::vector<POINT> v;
    for (S32 y = 0; y < testpng::H; ++y) {
      for (S32 x = 0; x < testpng::W; ++x) {
        if (at(x, y) == c) v.push_back(POINT{x, y});
      }
    }
    return v;
  }
  // A ground curve on the screen: the runs of its visible part, each a
  // polyline through finely spaced samples that starts and ends where the
  // curve crosses the view's edge (found by bisection, so a run reaches the
  // edge however coarse the samples).
  using RUNS = std::vector<std::vector<POINT>>;
  template <typename CURVE>
  [[nodiscard]] RUNS aProjected(CURVE&& fnGround, int nSamples) const {
    const auto ptEdge = [&](double tIn, double tOut) {
      for (int i = 0; i < 40; ++i) {
        const double t = (tIn + tOut) / 2;
        const auto [dx, dy] = fnGround(t);
        (bVisible(dx, dy) ? tIn : tOut) = t;
      }
      const auto [dx, dy] = fnGround(tIn);
      return ptPerspective(dx, dy);
    };
    RUNS runs;
    bool bPrevious = false;
    for (int i = 0; i <= nSamples; ++i) {
      const double t = static_cast<double>(i) / nSamples, tPrevious = static_cast<double>(i - 1) / nSamples;
      const auto [dx, dy] = fnGround(t);
      const bool b = bVisible(dx, dy);
      if (b && !bPrevious) {
        runs.emplace_back();
        if (i > 0) runs.back().push_back(ptEdge(t, tPrevious));
      }
      if (b) runs.back().push_back(ptPerspective(dx, dy));
      if (!b && bPrevious) runs.back().push_back(ptEdge(tPrevious, t));
      bPrevious = b;
    }
    return runs;
  }
  // The largest distance from a pixel of the colour to the nearest run.
  [[nodiscard]] double dWorstDistance(COLOR c, const RUNS& runs) const {
    const auto dSegment = [](POINT p, POINT a, POINT b) {
      const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
      const double t = l2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / l2, 0.0, 1.0) : 0.0;
      return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
    };
    double dWorst = 0.0;
    for (const POINT& p : aAll(c)) {
      double d = 1e9;
      for (const auto& run : runs) {
        for (size_t i = 0; i < run.size(); ++i) d = std::min(d, dSegment(p, run[i], run[i + 1 < run.size() ? i + 1 : i]));
      }
      dWorst = std::max(dWorst, d);
    }
    return dWorst;
  }
  void vReadBack(const char* pcPng) {
    std::vector<U16> back;
    ASSERT_TRUE(testpng::bReadPng(sWritePng(pcPng), back));
    ASSERT_EQ(back, m_pixels);
    m_pixels = back;
  }

  [[nodiscard]] static POINT mm(double dx, double dy) {
    return POINT{CX + static_cast<S32>(std::lround(dx)), CY + static_cast<S32>(std::lround(dy))};
  }
};

}  // namespace highway_test
