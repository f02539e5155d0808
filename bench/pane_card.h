// The chart card of the area benchmarks' pane: land inside the coast ring and
// a depth area between each pair of contour rings, 50 m apart, in one map of
// 10 km square whose file units start ORIGIN left of and below the rings.
#pragma once

#include <vector>

#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "pane_contours.h"

namespace bench_pane {

constexpr SINT ORIGIN = 2000;

// A ring (x, y pairs) as one outline block of file units.
inline CC_COORDS Block(const std::vector<SINT>& ring, bool bNewRing) {
  CC_COORDS c;
  for (size_t i = 0; i + 1 < ring.size(); i += 2)
    c.points.push_back(CC_XY{static_cast<U16>(ring[i] + ORIGIN), static_cast<U16>(ring[i + 1] + ORIGIN)});
  c.bNewRing = bNewRing;
  return c;
}

inline CC_CHART Card(const std::vector<std::vector<SINT>>& rings) {
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 4000000;
  m.right = m.left + 10000;
  m.top = m.bottom + 10000;
  CC_FEATURE land;
  land.u8Type = 24;
  land.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("LNDARE"));
  land.boundary = {Block(rings[0], false)};
  CC_LAYER landLayer;
  landLayer.u8Code = 62;
  landLayer.features.push_back(land);
  m.layers.push_back(landLayer);
  for (SINT k = 1; k < CONTOURS; ++k) {
    CC_FEATURE depth;
    depth.u8Type = 24;
    depth.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("DEPARE"));
    depth.boundary = {Block(rings[k], false), Block(rings[k - 1], true)};
    CC_LAYER l;
    l.u8Code = 38;
    l.s32Lower = (k - 1) * 50;
    l.s32Upper = k * 50;
    l.features.push_back(depth);
    m.layers.push_back(l);
  }
  CC_CHART c;
  c.maps.push_back(m);
  return c;
}

}  // namespace bench_pane
