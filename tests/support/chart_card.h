// The frame of the generated chart cards the chart tests and benchmarks
// write: a square map and the one-map English card holding it.
#pragma once

#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"

namespace test_chart_card {

// A square map `s32Size` metres a side from (s32Left, s32Bottom), with
// `s32Resolution` file units a side and no layers yet.
inline CC_MAP SquareMap(S32 s32Left, S32 s32Bottom, S32 s32Size, S32 s32Resolution = 4096) {
  CC_MAP m;
  m.left = s32Left;
  m.bottom = s32Bottom;
  m.right = s32Left + s32Size;
  m.top = s32Bottom + s32Size;
  m.s32ResolutionX = m.s32ResolutionY = s32Resolution;
  return m;
}

// A layer `u8Code` of one feature of `u8Type` (24 an area, 32 a line) and
// S-57 class `pcS57` along `coords`.
inline CC_LAYER OneFeatureLayer(U8 u8Code, U8 u8Type, const char* pcS57, const CC_COORDS& coords) {
  CC_FEATURE f;
  f.u8Type = u8Type;
  f.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym(pcS57));
  f.boundary = {coords};
  CC_LAYER l;
  l.u8Code = u8Code;
  l.features.push_back(f);
  return l;
}

// The card of the one map, its texts in English.
inline CC_CHART OneMapChart(const CC_MAP& m) {
  CC_CHART chart;
  chart.maps = {m};
  CC_LANGUAGE en;
  en.texts = {{9, "EN"}};
  chart.languages = {en};
  return chart;
}

}  // namespace test_chart_card
