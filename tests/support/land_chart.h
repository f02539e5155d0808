// A generated chart card with one map and a square of land on it, loaded as
// the only chart (slot 0) with the chart view at its best scale; the land's
// object text is "Land area". For the tests of what lies at a chart point.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chart_attrs.h"
#include "chart_card.h"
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

// The bytes of the one-map card of `m`.
inline std::vector<U8> WrittenCard(const CC_MAP& m) {
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(test_chart_card::OneMapChart(m), &v, nullptr));
  return v;
}

// The card's map with no layers yet.
inline CC_MAP LandMap() { return test_chart_card::SquareMap(MAP_LEFT, MAP_BOTTOM, MAP_SIZE); }

inline std::vector<U8> LandCard() {
  CC_MAP m = LandMap();
  CC_COORDS ring;
  ring.points = {CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM), CC_xyToFile(m, LAND_LEFT + LAND_SIZE, LAND_BOTTOM),
                 CC_xyToFile(m, LAND_LEFT + LAND_SIZE, LAND_BOTTOM + LAND_SIZE),
                 CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM + LAND_SIZE), CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM)};
  m.layers.push_back(test_chart_card::OneFeatureLayer(62, 24, "LNDARE", ring));
  return WrittenCard(m);
}

// A card over the land map holding point objects of class `pcS57` in layer
// `u8Layer`, one at each of `at`, all with the same attributes, and the
// English texts (ids above 9, in increasing order) the attributes refer to:
// the companion files (services guide, photos) of the land chart.
inline std::vector<U8> PointCard(U8 u8Layer, const char* pcS57, const std::vector<POINT>& at,
                                 const std::vector<chartattrs::ATTR>& attrs, const std::vector<CC_TEXT>& texts = {}) {
  CC_MAP m = LandMap();
  CC_LAYER l;
  l.u8Code = u8Layer;
  for (const POINT& pt : at) {
    CC_FEATURE f;
    f.u8Type = 40;
    f.u8S57Type = chartattrs::Type(pcS57);
    f.x = pt.x;
    f.y = pt.y;
    EXPECT_TRUE(chartattrs::Attach(&l, &f, attrs)) << pcS57 << ": an attribute the class does not have";
    l.features.push_back(f);
  }
  m.layers.push_back(l);
  CC_CHART chart = test_chart_card::OneMapChart(m);
  for (const CC_TEXT& t : texts) chart.languages[0].texts.push_back(t);
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(chart, &v, nullptr));
  return v;
}

// Writes `card` into slot 0 as the only chart and loads it (the caller has
// the chart images initialised).
inline void LoadCard(TEST_LAKE_SLOTS& slots, const char* pcName, const std::vector<U8>& card) {
  slots.ChartFile(0, pcName, card);
  test_settings::Set(KEY_CSD0, TRUE);
  test_settings::Set(KEY_CSD1, FALSE);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  ASSERT_EQ(T_CHART_SETUP_sTables().nNumCharts, 1);
}

// Writes the card into slot 0 and loads it (the caller has the chart
// images initialised).
inline void Load(TEST_LAKE_SLOTS& slots) {
  ASSERT_NO_FATAL_FAILURE(LoadCard(slots, "LAND.NV2", LandCard()));
  test_settings::PublishS(KEY_CVEW, CHART_VIEW_PRIORITY);
  test_settings::SetS(KEY_SNCS, T_CHART_SETUP_sTables().apnBestChartScale[0][0]);
  XP_STANDIN_vSetClassText(static_cast<UCHAR>(ch2_GetS57TypeFromAcronym("LNDARE")), 'J', "Land area");
}

}  // namespace test_land_chart
