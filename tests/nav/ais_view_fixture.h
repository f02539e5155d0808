// Shared set-up of the AIS symbol tests: targets made as pool slots at
// chosen Mercator positions, the colours of the hull art (the outline tells
// the state, the fill the family), and measurements of a drawn frame that
// know nothing of the drawing code: where a hull points, where its pixels
// lie, and whether an icon's frame stands at a corner.
#pragma once

#include <cmath>
#include <set>
#include <vector>

#include "chartlib/nv_conv.h"
#include "instruments/ais/ais_types.h"
#include "highway_fixture.h"
#include "overlay_fixture.h"

namespace ais_view_test {

using namespace ovl;

// The hull art: outline by state, fill by family.
constexpr COLOR OUTLINE_NORMAL = 0x000A, OUTLINE_LOST = 0x8C94, OUTLINE_DANGEROUS = 0xF800;
constexpr COLOR FILL_DREDGE = 0xFEC0, FILL_CARGO = 0x0360, FILL_PASSENGER = 0x037F, FILL_TUG = 0xFC80,
                FILL_LAW = 0x6C9F, FILL_TOW = 0x2254, FILL_SAIL = 0xFFFF, FILL_UNKNOWN = 0xB5B4;
inline const std::set<COLOR>& aHullColours() {
  static const std::set<COLOR> s{OUTLINE_NORMAL, OUTLINE_LOST, OUTLINE_DANGEROUS, FILL_DREDGE, FILL_CARGO,
                                 FILL_PASSENGER, FILL_TUG,       FILL_LAW,          FILL_TOW,    FILL_SAIL,
                                 FILL_UNKNOWN};
  return s;
}
constexpr COLOR LABEL = 0x5A5A;  // colour-table entry 101, given a colour of its own

constexpr U32 NOW = 1700000000u;
constexpr int NO_TYPE = -1;

struct TARGET_SPEC {
  double dCog = NAN;  // NAN: no valid course
  double dSog = 0.0;
  int nShipType = NO_TYPE;
  U32 u32Mmsi = 211000042u;
  U32 u32Silent = 0;  // seconds since the last message
  bool bAlarm = false;
  double dTcpa = 0.0;
};

// A pool slot at a Mercator position.
inline ais_DeviceInfo sTarget(POINT ptMM, const TARGET_SPEC& s) {
  ais_DeviceInfo d{};
  POSITION deg{};
  EXPECT_EQ(nv_MeterToDegr(&ptMM, &deg), NV_OK);
  aisTargetINFO& t = d.aisInfo;
  t.validTarget = TRUE;
  t.MMSI = s.u32Mmsi;
  t.Latitude = deg.lat;
  t.Longitude = deg.lon;
  t.validityFlag[MMSI_FLAG_INDEX] = TRUE;
  t.validityFlag[SHIPPOS_FLAG_INDEX] = TRUE;
  if (!std::isnan(s.dCog)) {
    t.Cog = s.dCog;
    t.validityFlag[COG_FLAG_INDEX] = TRUE;
  }
  t.Sog = s.dSog;
  t.validityFlag[SOG_FLAG_INDEX] = TRUE;
  if (s.nShipType != NO_TYPE) {
    t.ShipType = static_cast<UCHAR>(s.nShipType);
    t.validityFlag[SHIPTYPE_FLAG_INDEX] = TRUE;
  }
  t.TCPA = s.dTcpa;
  d.ReceiveLastTime = static_cast<UT_TIMEOFS>(NOW - s.u32Silent);
  d.bAisAlarmActive = s.bAlarm ? TRUE : FALSE;
  return d;
}

// The measurements over any overlay fixture (the chart's or the highway's).
template <typename BASE>
class AIS_MEASURE : public BASE {
 protected:
  using BASE::at;
  using BASE::m_pixels;
  void SetUp() override {
    BASE::SetUp();
    test_settings::Publish(KEY_IDTM, NOW, D_UNSIGNED32);
    const COLOR c = LABEL;
    COLOR_vSetColorTableSection(101, 1, &c);
  }

  // The frame written as PNG and read back, so that what follows checks the picture.
  void vReadBack(const char* pcPng) {
    std::vector<U16> back;
    ASSERT_TRUE(testpng::bReadPng(this->sWritePng(pcPng), back));
    ASSERT_EQ(back, m_pixels);
    m_pixels = back;
  }

  // Pixels of the colours within r of a point.
  [[nodiscard]] std::vector<POINT> aPixels(const std::set<COLOR>& colours, POINT around, S32 r) const {
    std::vector<POINT> v;
    for (S32 y = around.y - r; y <= around.y + r; ++y) {
      for (S32 x = around.x - r; x <= around.x + r; ++x) {
        if (colours.count(at(x, y)) != 0) v.push_back(POINT{x, y});
      }
    }
    return v;
  }
  // How many pixels of one colour lie within r of a point.
  [[nodiscard]] size_t nNear(COLOR c, POINT around, S32 r) const { return aPixels({c}, around, r).size(); }

  // The compass direction a hull centred on P points in: its long axis from
  // the second moments of its pixels, towards the bow, which is the end
  // away from the pixels' centroid (the stern is the broad end).
  [[nodiscard]] double dBow(POINT P) const {
    const std::vector<POINT> v = aPixels(aHullColours(), P, 20);
    if (v.size() < 20) return NAN;
    double mx = 0, my = 0;
    for (const POINT& p : v) mx += p.x, my += p.y;
    mx /= v.size(), my /= v.size();
    double sxx = 0, syy = 0, sxy = 0;
    for (const POINT& p : v) {
      sxx += (p.x - mx) * (p.x - mx), syy += (p.y - my) * (p.y - my), sxy += (p.x - mx) * (p.y - my);
    }
    const double a = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    double ux = std::cos(a), uy = std::sin(a);
    // The bow lies on the far side of the symbol's centre from the centroid.
    if ((P.x + 0.5 - mx) * ux + (P.y - my) * uy < 0) ux = -ux, uy = -uy;
    const double d = std::atan2(ux, uy) * 180.0 / M_PI;
    return d < 0 ? d + 360.0 : d;
  }
  // The box around the hull's pixels: its centre.
  [[nodiscard]] std::pair<double, double> centreOfHull(POINT P) const {
    const std::vector<POINT> v = aPixels(aHullColours(), P, 24);
    S32 x0 = 10000, x1 = -10000, y0 = 10000, y1 = -10000;
    for (const POINT& p : v) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {(x0 + x1) / 2.0, (y0 + y1) / 2.0};
  }
  // An icon of the placeholder art (frame all round but the top-right
  // notch) with its lower-left corner within tol of the point.
  [[nodiscard]] bool bIconNear(POINT corner, S32 w, S32 h, S32 tol) const {
    for (S32 dy = -tol; dy <= tol; ++dy) {
      for (S32 dx = -tol; dx <= tol; ++dx) {
        const S32 x = corner.x + dx, y = corner.y + dy;
        if (at(x, y) == ICON_FRAME && at(x + w - 1, y) == ICON_FRAME && at(x, y + h - 1) == ICON_FRAME &&
            !bIconColour(at(x - 1, y)) && !bIconColour(at(x, y - 1))) {
          return true;
        }
      }
    }
    return false;
  }
};

using AisViewTest = AIS_MEASURE<OverlayTest>;

// Degrees between two compass directions.
inline double dAngleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

}  // namespace ais_view_test
