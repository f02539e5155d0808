// Coordinate vectors: step codes, zoomed-out and overzoomed decoding, full
// buffers, rings and blocks of a pointer list, the second list of a bridge,
// and the exact pixel of every decoded point over random blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ch2_fixture.h"
#include "ch2_walk.h"
#include "chartlib/ch2_utils.h"

namespace {

std::vector<U8> Le(std::initializer_list<U32> values, U32 width) {
  std::vector<U8> v;
  for (U32 x : values)
    for (U32 i = 0; i < width; ++i) v.push_back(static_cast<U8>(x >> (8 * i)));
  return v;
}

// A block at the image's end: start point, step bytes, 0x00.
U32 Block(ChartImage* im, U16 x, U16 y, const std::vector<U8>& steps) {
  const U32 at = im->here();
  im->u16(x);
  im->u16(y);
  for (U8 b : steps) im->u8(b);
  im->u8(0);
  return at;
}

// A line record (type 32, 1-byte lengths) over the pointers, or an area
// record (24) with a second list, then the end of the layer.
U32 Feature(ChartImage* im, const std::vector<U32>& first, const std::vector<U32>* second = nullptr) {
  std::vector<U8> body = Le({0, 0, 1, 1}, 2);
  body.push_back(1);     // object type
  body.push_back(0x0F);  // zoom
  body.push_back(0);     // no attributes
  for (const std::vector<U32>* list : {&first, second}) {
    if (list == nullptr) continue;
    body.push_back(static_cast<U8>(list->size()));
    for (U32 p : *list) {
      const std::vector<U8> b = Le({p}, 4);
      body.insert(body.end(), b.begin(), b.end());
    }
  }
  const U32 at = im->record(U8{second != nullptr ? U8{24} : U8{32}}, body);
  (void)im->link(CH2_CHAIN_END);
  return at;
}

struct CALL {
  ERRORCODE e;
  PROCESSSTATE2 state;
  std::vector<POINT> points;
  BOOL bHidden;
};

// Every call of the decoder over the feature's list at the zoom and origin.
std::vector<CALL> Calls(const ChartImage& im, U32 feature, SINT s, UINT32 ox = 0, UINT32 oy = 0, bool bBridge = false) {
  const TestChartFile f(im.bytes());
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.iChartDeviceId = f.id();
  ctx.sChartView.iScaling = s;
  ctx.sChartView.ulViewOrigX = ox;
  ctx.sChartView.ulViewOrigY = oy;
  LAYERCONTEXT2 layer{};
  layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
  layer.sLayerInformation.ulAddressOfFirstFeatureRecord = feature;
  std::vector<CALL> calls(64);
  size_t n = 0;
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    FEATURECONTEXT2 feat{};
    if (ch2_GetFeature(&ctx, &layer, &feat, 0) != NV_OK) return;
    VECTORCONTEXT2 vec{};
    MAPDATA2 out{};
    while (n < calls.size() && layer.usCurrentState != LAYERSTATE_ENDOF_RECORD2) {
      calls[n].e = bBridge ? ch2_GetVectorForBridge(&ctx, &layer, &feat, &vec, &out)
                           : ch2_GetVector(&ctx, &layer, &feat, &vec, &out);
      calls[n].state = layer.usCurrentState;
      calls[n].bHidden = vec.bIsHiddenLine;
      for (SINT i = 0; i < out.iCount; i += 2) calls[n].points.push_back(POINT{out.iBuf[i], out.iBuf[i + 1]});
      ++n;
    }
  }));
  calls.resize(n);
  return calls;
}

std::vector<std::pair<S32, S32>> Pairs(const std::vector<POINT>& v) {
  std::vector<std::pair<S32, S32>> p;
  for (const POINT& q : v) p.emplace_back(q.x, q.y);
  return p;
}

TEST(ChartVectors, StepCodesAndZoom) {
  using P = std::vector<std::pair<S32, S32>>;
  const struct {
    const char* pcName;
    U16 x, y;
    std::vector<U8> steps;
    SINT s;
    P points;
  } cases[] = {
      {"start only", 10, 20, {}, 0, {{10, 20}}},
      {"0x9F is (-7, -1)", 10, 20, {0x9F}, 0, {{10, 20}, {3, 19}}},
      {"0x18 0x80 is (1, -128)", 10, 200, {0x18, 0x80}, 0, {{10, 200}, {11, 72}}},
      {"0x85 0x7F is (127, 5)", 10, 20, {0x85, 0x7F}, 0, {{10, 20}, {137, 25}}},
      {"0x89 is two bytes", 10, 20, {0x89, 0x05, 0xFB}, 0, {{10, 20}, {15, 15}}},
      {"0x88 is a point", 10, 20, {0x88, 0x34, 0x12, 0x78, 0x56}, 0, {{10, 20}, {0x1234, 0x5678}}},
      {"0x80 is (byte, 0)", 10, 20, {0x80, 0x02}, 0, {{10, 20}, {12, 20}}},
      {"0x08 is (0, byte)", 10, 20, {0x08, 0xFE}, 0, {{10, 20}, {10, 18}}},
      {"every step at s 0", 8, 20, {0x10, 0x10, 0x10, 0x10}, 0, {{8, 20}, {9, 20}, {10, 20}, {11, 20}, {12, 20}}},
      {"one pixel after four steps at s 2", 8, 20, {0x10, 0x10, 0x10, 0x10}, 2, {{2, 5}, {3, 5}}},
      {"a step west floors at s 2", 8, 20, {0xF0}, 2, {{2, 5}, {1, 5}}},
      {"a point at s 2 is always kept", 8, 20, {0x88, 9, 0, 20, 0}, 2, {{2, 5}, {2, 5}}},
      {"s -2 moves 4 pixels a unit", 1, 1, {0x10}, -2, {{4, 4}, {8, 4}}},
      {"s -2 keeps every step", 1, 1, {0x01, 0x0F}, -2, {{4, 4}, {4, 8}, {4, 4}}},
  };
  for (const auto& c : cases) {
    ChartImage im;
    const U32 b = Block(&im, c.x, c.y, c.steps);
    const U32 feature = Feature(&im, {b});
    const std::vector<CALL> calls = Calls(im, feature, c.s);
    ASSERT_EQ(calls.size(), 1u) << c.pcName;
    EXPECT_EQ(calls[0].e, NV_OK) << c.pcName;
    EXPECT_EQ(calls[0].state, LAYERSTATE_ENDOF_RECORD2) << c.pcName;
    EXPECT_EQ(Pairs(calls[0].points), c.points) << c.pcName;
  }
}

TEST(ChartVectors, FullBufferGoesOnFromItsLastPoint) {
  ChartImage im;
  const U32 b = Block(&im, 0, 0, std::vector<U8>(99, 0x10));  // 100 points eastwards
  const std::vector<CALL> calls = Calls(im, Feature(&im, {b}), 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].e, CH2_WARN_BUFFER_FULL);
  EXPECT_EQ(calls[0].state, LAYERSTATE_BUFFER_FULL2);
  ASSERT_EQ(calls[0].points.size(), 64u);
  EXPECT_EQ(calls[0].points.back().x, 63);
  EXPECT_EQ(calls[1].e, NV_OK);
  ASSERT_EQ(calls[1].points.size(), 37u);
  EXPECT_EQ(calls[1].points.front().x, 63) << "the 64th point again";
  EXPECT_EQ(calls[1].points.back().x, 99);
}

TEST(ChartVectors, RingsAndBlocksOfAList) {
  ChartImage im;
  const U32 b1 = Block(&im, 1, 1, {0x10}), b2 = Block(&im, 2, 2, {}), b3 = Block(&im, 3, 3, {}),
            b4 = Block(&im, 4, 4, {});
  const U32 feature = Feature(&im, {b1, b2 | 0x40000000u, b3 | 0x80000000u, b4});
  const std::vector<CALL> calls = Calls(im, feature, 0);
  ASSERT_EQ(calls.size(), 4u);
  const struct {
    ERRORCODE e;
    PROCESSSTATE2 state;
    BOOL bHidden;
    S32 x;
  } want[] = {{CH2_WARN_MORE_BLOCKS, LAYERSTATE_BUFFER_RETURNED2, FALSE, 1},
              {NV_OK, LAYERSTATE_BUFFER_RETURNED2, TRUE, 2},  // the next block starts a ring
              {CH2_WARN_MORE_BLOCKS, LAYERSTATE_BUFFER_RETURNED2, FALSE, 3},
              {NV_OK, LAYERSTATE_ENDOF_RECORD2, FALSE, 4}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].e, want[i].e) << i;
    EXPECT_EQ(calls[i].state, want[i].state) << i;
    EXPECT_EQ(calls[i].bHidden, want[i].bHidden) << i;
    ASSERT_FALSE(calls[i].points.empty()) << i;
    EXPECT_EQ(calls[i].points[0].x, want[i].x) << i;
  }

  // No pointers: an empty buffer and the list's end.
  ChartImage none;
  const std::vector<CALL> empty = Calls(none, Feature(&none, {}), 0);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].e, NV_OK);
  EXPECT_EQ(empty[0].state, LAYERSTATE_ENDOF_RECORD2);
  EXPECT_TRUE(empty[0].points.empty());

  // A bridge reads the second list.
  ChartImage bridge;
  const U32 a = Block(&bridge, 7, 7, {}), c = Block(&bridge, 9, 9, {});
  const std::vector<U32> second{c};
  const std::vector<CALL> cb = Calls(bridge, Feature(&bridge, {a, a}, &second), 0, 0, 0, true);
  ASSERT_EQ(cb.size(), 1u);
  EXPECT_EQ(Pairs(cb[0].points), (std::vector<std::pair<S32, S32>>{{9, 9}}));
}

// A pointer list whose count runs past the file is refused before a block.
TEST(ChartVectors, ListPastTheFileEndsThroughTheReaders) {
  ChartImage im;
  const U32 b = Block(&im, 1, 1, {});
  const U32 feature = Feature(&im, {b});
  std::vector<U8> bytes = im.bytes();
  bytes[feature + 3 + 8 + 3] = 200;  // the count: 200 pointers
  const TestChartFile f(bytes);
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.iChartDeviceId = f.id();
  LAYERCONTEXT2 layer{};
  layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
  layer.sLayerInformation.ulAddressOfFirstFeatureRecord = feature;
  FEATURECONTEXT2 feat{};
  VECTORCONTEXT2 vec{};
  MAPDATA2 out{};
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_GetFeature(&ctx, &layer, &feat, 0); }));
  ASSERT_EQ(e, NV_OK);
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch2_GetVector(&ctx, &layer, &feat, &vec, &out); }));
  EXPECT_EQ(out.iCount, 0);
}

// Every decoded point lies exactly on floor((P - origin) / 2^s), or
// (P - origin) * 2^-s overzoomed, over random blocks, zooms and origins.
TEST(ChartVectors, RandomBlocksLandOnTheirExactPixel) {
  std::mt19937 g(52);
  for (int round = 0; round < 200; ++round) {
    CC_CHART chart;
    CC_MAP m;
    m.left = 0;
    m.right = 100000;
    m.top = 100000;
    m.s32ResolutionX = m.s32ResolutionY = 65535;
    CC_LAYER l;
    l.u8Code = 2;
    CC_FEATURE f;
    f.u8Type = 32;
    CC_COORDS c;
    CC_XY p{static_cast<U16>(g() % 65536), static_cast<U16>(g() % 65536)};
    for (int i = 0, n = 1 + static_cast<int>(g() % 150); i < n; ++i) {
      c.points.push_back(p);
      const int span = g() % 4 == 0 ? 3000 : 9;
      p.x = static_cast<U16>(std::clamp<int>(p.x + static_cast<int>(g() % (2 * span + 1)) - span, 0, 65535));
      p.y = static_cast<U16>(std::clamp<int>(p.y + static_cast<int>(g() % (2 * span + 1)) - span, 0, 65535));
    }
    f.boundary = {c};
    l.features = {f};
    m.layers = {l};
    chart.maps = {m};
    std::vector<U8> bytes;
    CC_LAYOUT layout{};
    ASSERT_TRUE(CC_bWriteChart(chart, &bytes, &layout));
    const SINT s = static_cast<SINT>(g() % 11) - 3;
    const UINT32 ox = g() % 40000, oy = g() % 40000;
    // The line record is the first record of the map's only feature chain, just after the block.
    RECORDCONTEXT2 rc{};
    const TestChartFile file(bytes);
    U32 first = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      (void)SetRecordContext(&rc, file.id(), layout.maps[0].u32FirstLayer);
      (void)GetRecordTypeAndLength(&rc);
      MoveRecordPointer(&rc, 3);
      first = ch2_ReadLong(&rc.sChartContext);
    }));
    std::vector<POINT> got;
    {
      MAPCONTEXT2 ctx{};
      ctx.sMapHeader.iChartDeviceId = file.id();
      ctx.sChartView.iScaling = s;
      ctx.sChartView.ulViewOrigX = ox;
      ctx.sChartView.ulViewOrigY = oy;
      LAYERCONTEXT2 layer{};
      layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
      layer.sLayerInformation.ulAddressOfFirstFeatureRecord = first;
      std::vector<std::vector<POINT>> blocks;
      ERRORCODE e = 0;
      ASSERT_TRUE(TEST_CHART_bRead([&] {
        FEATURECONTEXT2 feat{};
        if (ch2_GetFeature(&ctx, &layer, &feat, 0) == NV_OK) e = WalkVector(&ctx, &layer, &feat, false, &blocks);
      }));
      ASSERT_EQ(e, NV_OK);
      ASSERT_EQ(blocks.size(), 1u);
      got = blocks[0];
    }
    std::vector<POINT> want;
    if (s >= 0) {
      want = ExpectedBlock(c, s, ox, oy);
    } else {
      for (const CC_XY& q : c.points)
        want.push_back(POINT{static_cast<S32>((q.x - static_cast<S64>(ox)) * (1 << -s)),
                             static_cast<S32>((q.y - static_cast<S64>(oy)) * (1 << -s))});
    }
    ASSERT_EQ(got.size(), want.size()) << "round " << round << " s " << s;
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].x, want[i].x) << "round " << round << " s " << s << " point " << i;
      ASSERT_EQ(got[i].y, want[i].y) << "round " << round << " s " << s << " point " << i;
    }
  }
}

}  // namespace
