// Shared set-up of the highway view tests: the pane of the full-screen
// highway view at a chart scale (eye offset and scale as the chart view
// makes them), turned to a heading, and the test's own perspective in double
// precision: the eye E behind the view centre and E/2 above the water,
// looking along the heading with a focal length of E.
#pragma once

#include <cmath>

#include "chart/t_chart_highway_standin.h"
#include "nav/t_nav_highway.h"
#include "overlay_fixture.h"

namespace highway_test {

using namespace ovl;

constexpr POINT HORIZON{400, 440};  // the vanishing point: the view centre's horizon

class HighwayTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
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
  [[nodiscard]] static POINT mm(double dx, double dy) {
    return POINT{CX + static_cast<S32>(std::lround(dx)), CY + static_cast<S32>(std::lround(dy))};
  }
};

}  // namespace highway_test
