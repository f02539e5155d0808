// The radar view's range through the settings: the scale at the position in
// ILTD/ILND (or 0/0), a CRRG that cannot be used keeping the last range, the
// scale beyond the chart's grid, and the zoom keys writing CRRG with their click.
#include "radar/t_radar_view_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_radar.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "ui/u_keyboard.h"

namespace {

using namespace test_settings;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A float setting that is there but no longer valid: its one-second time-out
// passed on the settings clock, which the fixture puts back at the end.
S32 s_s32Advanced = 0;
void SetInvalidF(FOURCHARID id, float f) {
  PublishF(id, f, D_FLOAT, 1);
  H_DATABASE_vTestAdvanceClock(2);
  s_s32Advanced += 2;
}
void SetRange(float f) { PublishF(KEY_CRRG, f, D_FLOAT); }

struct RadarViewRange : ::testing::Test {
  void SetUp() override {
    T_RADAR_vResetViewRange();
    Drain();
  }
  void TearDown() override {
    SetInvalidF(KEY_ILTD, 0.0f);
    SetInvalidF(KEY_ILND, 0.0f);
    SetRange(0.125f);
    Set(KEY_SRMC, 0);
    H_DATABASE_vTestAdvanceClock(-s_s32Advanced);
    s_s32Advanced = 0;
    T_RADAR_vResetViewRange();
    Drain();
  }
  static bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 1) == lsSUCCESS; }
  static void Drain() {
    while (Signalled(SEMA_KEYCLICK_GOOD)) {
    }
    while (Signalled(SEMA_KEYCLICK_BAD)) {
    }
  }
};

TEST_F(RadarViewRange, ScaleAtTheBoatsPositionOrTheEquator) {
  struct CASE {
    const char* pcName;
    std::optional<float> oLat, oLon;  // unset: the key is there but not valid
    float fRange;
    double dAtLat, dAtLon;  // where the scale is measured
  };
  const CASE cases[] = {
      {"no position: the equator", std::nullopt, std::nullopt, 1.0f, 0.0, 0.0},
      {"latitude alone: the equator", 55.0f, std::nullopt, 1.0f, 0.0, 0.0},
      {"longitude alone: the equator", std::nullopt, 12.0f, 12.0f, 0.0, 0.0},
      {"a valid position", 60.0f, 10.0f, 1.0f, 60.0, 10.0},
      {"south of the equator", -35.5f, 150.0f, 6.0f, -35.5, 150.0},
      {"a long range near the grid's edge", 79.0f, 0.0f, 48.0f, 79.0, 0.0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    c.oLat ? PublishF(KEY_ILTD, *c.oLat) : SetInvalidF(KEY_ILTD, 45.0f);
    c.oLon ? PublishF(KEY_ILND, *c.oLon) : SetInvalidF(KEY_ILND, 45.0f);
    SetRange(c.fRange);
    const float fScale = T_RADAR_fCalcPixelsPerMM();
    EXPECT_GT(fScale, 0.0f);
    EXPECT_EQ(fScale, U_RADAR_fPixelsPerMetre(c.dAtLat, c.dAtLon, c.fRange));
    EXPECT_EQ(T_RADAR_fRadarRangeInNM(), c.fRange);
  }
  // At the equator 1 NM spans 1,843 Mercator metres of the chart.
  SetInvalidF(KEY_ILTD, 0.0f);
  SetRange(1.0f);
  EXPECT_FLOAT_EQ(T_RADAR_fCalcPixelsPerMM(), 240.0f / 1843.0f);
}

TEST_F(RadarViewRange, BeyondTheChartGridTheScaleIsZero) {
  struct CASE {
    float fLat, fRange;
    bool bPlaced;
  };
  // The span's northern end must lie within 80 degrees too: 79.5 N plus 48
  // minutes is past it, 79.5 N plus 24 minutes is not.
  const CASE cases[] = {{85.0f, 1.0f, false},  {-85.0f, 1.0f, false}, {79.5f, 48.0f, false},
                        {79.5f, 24.0f, true},  {-80.5f, 48.0f, false}, {-79.5f, 48.0f, true},
                        {80.0f, 0.125f, false}, {79.99f, 0.125f, true}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fLat << " " << c.fRange);
    PublishF(KEY_ILTD, c.fLat);
    PublishF(KEY_ILND, 5.0f);
    SetRange(c.fRange);
    const float fScale = T_RADAR_fCalcPixelsPerMM();
    if (c.bPlaced) {
      EXPECT_GT(fScale, 0.0f);
      EXPECT_TRUE(std::isfinite(fScale));
    } else {
      EXPECT_EQ(fScale, 0.0f);
    }
  }
}

TEST_F(RadarViewRange, ARangeThatCannotBeUsedKeepsTheLastOne) {
  SetInvalidF(KEY_ILTD, 0.0f);
  SetRange(12.0f);
  const float fAt12 = T_RADAR_fCalcPixelsPerMM();
  ASSERT_EQ(T_RADAR_fRadarRangeInNM(), 12.0f);
  struct CASE {
    const char* pcName;
    void (*pfSet)();
  };
  const CASE cases[] = {
      {"timed out", [] { SetInvalidF(KEY_CRRG, 3.0f); }},
      {"not a number", [] { SetRange(NaN); }},
      {"infinite", [] { SetRange(std::numeric_limits<float>::infinity()); }},
      {"zero", [] { SetRange(0.0f); }},
      {"negative", [] { SetRange(-4.0f); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    c.pfSet();
    EXPECT_EQ(T_RADAR_fCalcPixelsPerMM(), fAt12);
    EXPECT_EQ(T_RADAR_fRadarRangeInNM(), 12.0f);
  }
  SetRange(24.0f);
  EXPECT_LT(T_RADAR_fCalcPixelsPerMM(), fAt12);
  EXPECT_EQ(T_RADAR_fRadarRangeInNM(), 24.0f);
}

TEST_F(RadarViewRange, ZoomKeysStepTheRangeSettingWithTheirClick) {
  constexpr U32 IN = KEYMASK_ZOOM_IN, OUT = KEYMASK_ZOOM_OUT;
  struct CASE {
    const char* pcName;
    U32 u32Model;
    float fRange;  // NaN: CRRG there but no longer valid
    U32 u32Key;
    RADAR_ZOOM eResult;
    float fAfter;
  };
  const CASE cases[] = {
      {"model 14 at 32, longer", 14, 32.0f, OUT, RADAR_ZOOM::CHANGED, 36.0f},
      {"model 14 at its longest, longer", 14, 36.0f, OUT, RADAR_ZOOM::REFUSED, 36.0f},
      {"model 10 at 36, longer", 10, 36.0f, OUT, RADAR_ZOOM::CHANGED, 48.0f},
      {"other model at 24, longer", 6, 24.0f, OUT, RADAR_ZOOM::REFUSED, 24.0f},
      {"at 0.25, shorter", 0, 0.25f, IN, RADAR_ZOOM::CHANGED, 0.125f},
      {"at 0.125, shorter", 0, 0.125f, IN, RADAR_ZOOM::REFUSED, 0.125f},
      {"at 0.125, longer", 0, 0.125f, OUT, RADAR_ZOOM::CHANGED, 0.25f},
      {"off the list, shorter", 10, 5.0f, IN, RADAR_ZOOM::UNCHANGED, 5.0f},
      {"off the list, longer", 10, 5.0f, OUT, RADAR_ZOOM::UNCHANGED, 5.0f},
      {"range not readable, longer", 10, NaN, OUT, RADAR_ZOOM::REFUSED, 2.0f},
      {"range not readable, shorter", 10, NaN, IN, RADAR_ZOOM::REFUSED, 2.0f},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    Set(KEY_SRMC, c.u32Model);
    std::isnan(c.fRange) ? SetInvalidF(KEY_CRRG, 2.0f) : SetRange(c.fRange);
    Drain();
    EXPECT_EQ(T_RADAR_eHandleZoomKey(c.u32Key), c.eResult);
    EXPECT_EQ(GetF(KEY_CRRG), c.fAfter);
    const bool bGood = c.eResult != RADAR_ZOOM::REFUSED;
    EXPECT_EQ(Signalled(SEMA_KEYCLICK_GOOD), bGood);
    EXPECT_EQ(Signalled(SEMA_KEYCLICK_BAD), !bGood);
  }
  // A changed range is valid again and typed as a float.
  SetRange(1.0f);
  ASSERT_EQ(T_RADAR_eHandleZoomKey(OUT), RADAR_ZOOM::CHANGED);
  EXPECT_EQ(GetValidF(KEY_CRRG), 1.5f);
}

}  // namespace
