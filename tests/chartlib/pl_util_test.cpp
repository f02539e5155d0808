// The presentation's helpers: depth units, view range snapping, coordinates
// moved or rotated into the image, the pen of a pass, and stroking a
// coordinate buffer on a small image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "chartlib/ctk2rang.h"
#include "chartlib/gf_line.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_rot.h"
#include "chartlib/pl_util.h"
#include "gr_fixture.h"

namespace {

TEST(PresentationHelpers, DepthValuesBetweenUserAndChartUnits) {
  const struct {
    SINT value, to, from;
    ERRORCODE e;
    SINT out;
  } cases[] = {
      {10, CH2_UNIT_FEET, PL_METERS, NV_OK, 32},
      {10, CH2_UNIT_METRES, PL_FATHOMS, NV_OK, 18},
      {255, CH2_UNIT_METRES, PL_FEET, NV_OK, 77},
      {10, CH2_UNIT_METRES, PL_METERS, NV_OK, 10},
      {10, CH2_UNIT_FATHOMS, PL_METERS, NV_OK, 5},
      {100, CH2_UNIT_FATHOMS, PL_FEET, NV_OK, 16},
      {7, CH2_UNIT_FEET, PL_FEET, NV_OK, 7},
      {3, CH2_UNIT_FEET, PL_FATHOMS, NV_OK, 17},
      {3, CH2_UNIT_FATHOMS, PL_FATHOMS, NV_OK, 3},
      {-10, CH2_UNIT_FEET, PL_METERS, NV_OK, -32},  // toward zero
      {2000000000, CH2_UNIT_FEET, PL_METERS, NV_OK, INT32_MAX},  // held, not wrapped
      {10, CH2_UNIT_NONE, PL_METERS, PL_ERR_DEPTH_UNIT, 10},
      {10, 5, PL_METERS, PL_ERR_DEPTH_UNIT, 10},
      {10, CH2_UNIT_FEET, 0, PL_ERR_DEPTH_UNIT, 10},
      {10, CH2_UNIT_FEET, 4, PL_ERR_DEPTH_UNIT, 10},
  };
  for (const auto& c : cases) {
    SINT v = c.value;
    EXPECT_EQ(pl_ConvertDepthValue(&v, c.to, c.from), c.e) << c.value << " " << c.to << " " << c.from;
    EXPECT_EQ(v, c.out) << c.value << " " << c.to << " " << c.from;
  }
}

TEST(PresentationHelpers, ViewRangeSnapsToItsSteps) {
  const struct {
    double r, snapped;
  } cases[] = {
      {0.56, 0.5},   {0.57, 1.0},  {0.0, 0.0},    {1.0 / 64, 1.0 / 32}, {0.01, 0.0},  {0.03, 1.0 / 32},
      {0.09, 1.0 / 16}, {0.1, 1.0 / 8}, {0.18, 1.0 / 8}, {0.2, 0.25},      {0.3, 0.25},  {0.375, 0.0},
      {0.44, 0.5},   {0.94, 1.0},  {1.06, 1.0},   {1.07, 1.0},          {1.5, 2.0},   {2.4, 2.0},
      {2.5, 3.0},    {12.49, 12.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ctk2r_SnapRange(c.r), c.snapped) << c.r;

  MAPCONTEXT2 map{};
  map.sMapHeader.iMapId = -1;
  map.sMapView.fRange = 0.56;
  DOUBLE range = 7.0;
  EXPECT_EQ(ctk2r_GetViewRange(&map, &range), PL_ERR_NO_MAP);
  EXPECT_EQ(range, 7.0);
  map.sMapHeader.iMapId = 0;
  EXPECT_EQ(ctk2r_GetViewRange(&map, &range), NV_OK);
  EXPECT_EQ(range, 0.5);
}

struct ROTATION_CASE {
  const char* pcName;
  double dDegrees;
  POINT rel, pix;
  SINT rotate;
  bool bRotated;  // else moved only (or left, when the centres agree)
};

TEST(PresentationHelpers, CoordinatesMovedOrRotatedAboutTheCentre) {
  const ROTATION_CASE cases[] = {
      {"no turn, same centres: left", 0.0, {50, 60}, {50, 60}, 1, false},
      {"0.9 degrees: moved only", 0.9, {50, 60}, {200, 100}, 1, false},
      {"0.9 degrees, same centres: left", 0.9, {50, 60}, {50, 60}, 1, false},
      {"turn not asked: moved", 30.0, {50, 60}, {200, 100}, 0, false},
      {"30 degrees: rotated", 30.0, {50, 60}, {200, 100}, 1, true},
      {"-90 degrees, same centres: rotated", -90.0, {50, 60}, {50, 60}, 1, true},
  };
  const std::vector<SLONG> in = {50, 60, 51, 60, 50, 61, -300, 1000, 70, 40};
  for (const ROTATION_CASE& c : cases) {
    GP_ROTCONTEXT rc{};
    (void)gr_SetRotationAngle(&rc, c.dDegrees);
    POINT rel = c.rel, pix = c.pix;
    PLTK_WINDOWINFO wi{};
    (void)pltr_InitWL(&wi, nullptr, &rc, &rel, &pix);
    std::vector<SLONG> pts = in;
    ASSERT_EQ(plr_RotateVectorialData(&wi, &rc, pts.data(), 5, c.rotate), NV_OK);
    for (size_t i = 0; i < in.size(); i += 2) {
      SINT x = in[i] - rel.x, y = in[i + 1] - rel.y;
      if (c.bRotated) (void)gr_RotatePoint(&rc, x, y, &x, &y);
      EXPECT_EQ(pts[i], x + pix.x) << c.pcName << " point " << i / 2;
      EXPECT_EQ(pts[i + 1], y + pix.y) << c.pcName << " point " << i / 2;
    }
    // A count of zero or less moves nothing.
    std::vector<SLONG> still = in;
    EXPECT_EQ(plr_RotateVectorialData(&wi, &rc, still.data(), 0, c.rotate), NV_OK);
    EXPECT_EQ(plr_RotateVectorialData(&wi, &rc, still.data(), -2, c.rotate), NV_OK);
    EXPECT_EQ(still, in) << c.pcName;
  }
  // A single point: moved, or turned by the window's rotation.
  GP_ROTCONTEXT rc{};
  (void)gr_SetRotationAngle(&rc, 90.0);
  POINT rel{10, 10}, pix{100, 100};
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, nullptr, &rc, &rel, &pix);
  const POINT p{20, 10};
  POINT out{};
  ASSERT_EQ(plr_RotatePointOnChartArea(&wi, &p, 0, &out), NV_OK);
  EXPECT_EQ(out.x, 110);
  EXPECT_EQ(out.y, 100);
  ASSERT_EQ(plr_RotatePointOnChartArea(&wi, &p, 1, &out), NV_OK);
  EXPECT_EQ(out.x, 100);  // a quarter turn puts the offset on the y axis
  EXPECT_EQ(std::abs(out.y - 100), 10);
}

TEST(PresentationHelpers, PenOfAPassAndItsReset) {
  GrCanvas canvas(8, 8);
  GR_CONTEXT& gc = canvas.gc;
  const struct {
    SINT width, type, index;
    GL_COLOUR colour;
    DRAWING_TOOL tool;
    BOOLEAN bPattern;
    COLOR want;
  } cases[] = {
      {1, 0, 0, 5, STD_PEN, FALSE, 0x1005},          // dash 0: solid
      {1, 1, 99, 7, STD_PEN, FALSE, 0x1007},         // a solid fill whatever the type
      {1, 1, 0, 0x80001234u, STD_PEN, TRUE, 0x1234},  // hatch 0; a direct colour
      {3, 0, 4, 9, BRUSH, TRUE, 0x1009},
      {5, 5, 12, 13, BRUSH, TRUE, 0x100D},
      {2, 0, 99, 0x800007FFu, BRUSH, FALSE, 0x07FF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plu_PrepareWLForDrawing(&gc, GR_MODE_OR, c.width, c.colour, c.type, c.index), NV_OK);
    EXPECT_EQ(gc.mode, GR_MODE_OR);
    EXPECT_EQ(gc.DrTool, c.tool) << c.width;
    EXPECT_EQ(gc.PixelSize, c.width);
    EXPECT_EQ(gc.colour, c.want) << c.width;
    EXPECT_EQ(gc.ptrnattrib.status, c.bPattern) << c.type << "/" << c.index;
    EXPECT_EQ(gc.ptrnattrib.type, c.type);
    EXPECT_EQ(gc.ptrnattrib.index, static_cast<PTTRNTABLENDX>(c.index));
    EXPECT_EQ(plu_ResetWL(&gc), NV_OK);
    EXPECT_EQ(gc.mode, GR_MODE_REPLACE);
    EXPECT_EQ(gc.DrTool, STD_PEN);
    EXPECT_EQ(gc.PixelSize, 1);
    EXPECT_FALSE(gc.ptrnattrib.status);
  }
  EXPECT_EQ(plu_GetIndex(38), 9);
  EXPECT_EQ(plu_GetIndex(255), 63);
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &gc, nullptr, nullptr, nullptr);
  EXPECT_EQ(plur_GetChartAreaGC(&wi), &gc);
}

TEST(PresentationHelpers, BufferStrokedAsOnePolylineEvenPastTheClip) {
  // An L from (1, 1) up to (1, 5) and across to (6, 5), then off the image.
  GrCanvas canvas(8, 8);
  GR_CONTEXT& gc = canvas.gc;
  (void)gr_SetColor(&gc, 3);
  (void)gr_SetPatternStatus(&gc, TRUE);
  (void)gr_SetPatternStatus(&gc, FALSE);
  const std::vector<SLONG> buffer = {8, 1, 1, 1, 5, 6, 5, 6, 20};
  (void)plu_PrepareWLForDrawing(&gc, GR_MODE_REPLACE, 1, 3, 0, 0);
  ASSERT_EQ(plur_DrawLineBuffer(&gc, buffer.data()), NV_OK);
  PIXELS want;
  for (SINT y = 1; y <= 5; ++y) want.insert({1, 7 - y});
  for (SINT x = 1; x <= 6; ++x) want.insert({x, 7 - 5});
  for (SINT y = 5; y <= 7; ++y) want.insert({6, 7 - y});
  EXPECT_EQ(canvas.lit(), want);
  EXPECT_EQ(canvas.dev(1, 6), 0x1003);
  // One point or none draws nothing; the pattern is off afterwards.
  GrCanvas empty(8, 8);
  (void)plu_PrepareWLForDrawing(&empty.gc, GR_MODE_REPLACE, 1, 3, 0, 2);
  const std::vector<SLONG> one = {2, 3, 3};
  const std::vector<SLONG> none = {0};
  EXPECT_EQ(plur_DrawLineBuffer(&empty.gc, one.data()), NV_OK);
  EXPECT_EQ(plur_DrawLineBuffer(&empty.gc, none.data()), NV_OK);
  EXPECT_TRUE(empty.lit().empty());
  EXPECT_FALSE(empty.gc.ptrnattrib.status);
}

}  // namespace
