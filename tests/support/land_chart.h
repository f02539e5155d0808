// A generated chart card with one map and a square of land on it, loaded as
// the only chart (slot 0) with the chart view at its best scale; the land's
// object text is "Land area". For the tests of what lies at a chart point.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chartcard/cc_writer.h"
#include "chartinfo/xp_text_standin.h"
#include "chartlib/ch2_attr.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "test_settings.h"

namespace test_land_chart {

constexpr S32 MAP_LEFT = 1000000, MAP_BOTTOM = 6000000, MAP_SIZE = 40000;
constexpr S32 LAND_LEFT = 1021000, LAND_BOTTOM = 6020500, LAND_SIZE = 1500;
constexpr POINT HERE{LAND_LEFT + 700, LAND_BOTTOM + 700};

inline std::vector<U8> LandCard() {
  CC_MAP m;
  m.left = MAP_LEFT;
  m.bottom = MAP_BOTTOM;
  m.right = MAP_LEFT + MAP_SIZE;
  m.top = MAP_BOTTOM + MAP_SIZE;
  m.s32ResolutionX = m.s32ResolutionY = 4096;
  CC_COORDS ring;
  ring.points = {CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM), CC_xyToFile(m, LAND_LEFT + LAND_SIZE, LAND_BOTTOM),
                 CC_xyToFile(m, LAND_LEFT + LAND_SIZE, LAND_BOTTOM + LAND_SIZE),
                 CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM + LAND_SIZE), CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM)};
  CC_FEATURE f;
  f.u8Type = 24;
  f.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("LNDARE"));
  f.boundary = {ring};
  CC_LAYER l;
  l.u8Code = 62;
  l.features.push_back(f);
  m.layers.push_back(l);
  CC_CHART chart;
  chart.maps = {m};
  CC_LANGUAGE en;
  en.texts = {{9, "EN"}};
  chart.languages = {en};
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(chart, &v, nullptr));
  return v;
}

// Writes the card into slot 0 and loads it (the caller has the chart
// images initialised).
inline void Load(TEST_LAKE_SLOTS& slots) {
  slots.ChartFile(0, "LAND.NV2", LandCard());
  test_settings::Set(KEY_CSD0, TRUE);
  test_settings::Set(KEY_CSD1, FALSE);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  ASSERT_EQ(T_CHART_SETUP_sTables().nNumCharts, 1);
  test_settings::PublishS(KEY_CVEW, CHART_VIEW_PRIORITY);
  test_settings::SetS(KEY_SNCS, T_CHART_SETUP_sTables().apnBestChartScale[0][0]);
  XP_STANDIN_vSetClassText(static_cast<UCHAR>(ch2_GetS57TypeFromAcronym("LNDARE")), 'J', "Land area");
}

}  // namespace test_land_chart
