// Feature walk: value words, the zoom and view filters over single and group
// records, spatial groups in the feature chain, relation entries, the
// status codes, and feature chains that lie about their lengths.
#include <gtest/gtest.h>

#include <vector>

#include "ch2_fixture.h"
#include "ch2_walk.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_utils.h"

namespace {

TEST(ChartFeatures, ValueWordsScaleTheirNumber) {
  const struct {
    UINT16 word;
    double value;
  } cases[] = {{0x3FFF, -0.1}, {0x4005, 5.0}, {0x8005, 50.0}, {0xC005, 500.0}, {0x2000, -819.2}, {0x1FFF, 819.1},
               {0x0000, 0.0},  {0xFFFF, -100.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ch2_ValueFromWord(c.word), c.value) << std::hex << c.word;
}

// A map of 100 km square at (1,000 km, 4,000 km) with 1 m file units, and
// its single layer of the features given.
CC_CHART OneLayer(const std::vector<CC_FEATURE>& features) {
  CC_CHART c;
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 4000000;
  m.right = 1100000;
  m.top = 4100000;
  m.s32ResolutionX = m.s32ResolutionY = 65535;
  CC_LAYER l;
  l.u8Code = 140;
  l.u8Unit = 1;
  l.masks = {{136, 0x80000000u, 0}};
  l.features = features;
  m.layers = {l};
  c.maps = {m};
  return c;
}

// The walk of the chart's first layer with the flags, over the view in metres,
// at chart zoom level 5, on a 100 x 100 pixel image at scaling 0.
struct LayerWalk {
  std::vector<WALKED> features;
  ERRORCODE end = 0;
  BOOLEAN bReturned = FALSE;
};

LayerWalk Walk(const std::vector<U8>& bytes, SINT flags, POINT lb = {-NV_MAX_X, -NV_MAX_Y},
               POINT rt = {NV_MAX_X, NV_MAX_Y}) {
  LayerWalk r;
  const TestChartFile f(bytes);
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.iChartDeviceId = f.id();
  ctx.sRecordContext.sChartContext.ChartId = f.id();
  ctx.sMapView.sLeftBottomInMM = lb;
  ctx.sMapView.sRightTopInMM = rt;
  ctx.sChartView.iZoomLevel = 5;
  ctx.sVideoSize = VIDEOMEMORYSIZE2{100, 100};
  LAYERCONTEXT2 layer{};
  // The first layer record is the one the map header names; find it from the directory.
  r.bReturned = TEST_CHART_bRead([&] {
    RECORDCONTEXT2 rc{};
    (void)SetRecordContext(&rc, f.id(), 0);
    if (FindRecord(&rc, CH2_REC_DIRECTORY) != CH2_REC_DIRECTORY) return;
    CHARTCONTEXT2 at{f.id(), ch2_ReadLong(&rc.sChartContext), 0};
    MAPHEADER2 h{};
    (void)ch2_ReadMapHeader(&at, 0, &h);
    ctx.sMapHeader.ulAddrOfTheFirstMapLayerRec = h.ulAddrOfTheFirstMapLayerRec;
    if (ch2_GetLayer(&ctx, &layer, 1) != NV_OK) return;
    r.end = WalkFeatures(&ctx, &layer, flags, &r.features);
  });
  return r;
}

std::vector<U8> Write(const CC_CHART& c) {
  std::vector<U8> bytes;
  std::string sWhy;
  EXPECT_TRUE(CC_bWriteChart(c, &bytes, nullptr, &sWhy)) << sWhy;
  return bytes;
}

CC_FEATURE Point(U8 type, S32 x, S32 y, U8 zoom, U8 s57 = 136) {
  CC_FEATURE f;
  f.u8Type = type;
  f.x = x;
  f.y = y;
  f.u8Zoom = zoom;
  f.u8S57Type = s57;
  f.u16Value = 0x4000 | static_cast<U16>(x / 100 % 1000);
  return f;
}

CC_FEATURE Group(U8 type, U8 zoom, const std::vector<S32>& xs, S32 y) {
  CC_FEATURE f;
  f.u8Type = type;
  f.u8Zoom = zoom;
  f.u8S57Type = 136;
  f.attributes = {1, 2, 3};
  for (S32 x : xs) {
    CC_MEMBER m;
    m.x = x;
    m.y = y;
    m.u8S57Type = static_cast<U8>(x % 7);
    m.u16Value = 0x4000 | static_cast<U16>(x / 100 % 1000);
    m.attributes = {static_cast<U8>(x)};
    f.members.push_back(m);
  }
  return f;
}

std::vector<S32> Xs(const LayerWalk& w) {
  std::vector<S32> v;
  for (const WALKED& f : w.features) v.push_back(f.x);
  return v;
}

TEST(ChartFeatures, ZoomAndViewFiltersPickThePoints) {
  const S32 y = 4050000;
  const std::vector<U8> bytes = Write(OneLayer({
      Point(40, 1010000, y, 0x37),                                      // zoom 3..7
      Point(44, 1020000, y, 0x69),                                      // zoom 6..9: not at 5
      Point(40, 1090000, y, 0x05),                                      // east of the narrow view
      Group(45, 0x0F, {1040000, 1040100, 1040200}, y),                  // wholly inside
      Group(45, 0x0F, {1049900, 1050000, 1050100, 1060000}, y),         // partly inside
      Group(42, 0x9F, {1040500}, y),                                    // zoom 9..15: not at 5
      Group(41, 0x0F, {1000000, 1000500}, y),                           // west of the narrow view
  }));
  const POINT lb{1005000, 4000000}, rt{1050000, 4100000};
  const struct {
    const char* pcName;
    SINT flags;
    std::vector<S32> xs;
  } cases[] = {
      {"no filter", 0,
       {1010000, 1020000, 1090000, 1040000, 1040100, 1040200, 1049900, 1050000, 1050100, 1060000, 1040500, 1000000,
        1000500}},
      {"zoom", CH2_FILTER_ZOOM,
       {1010000, 1090000, 1040000, 1040100, 1040200, 1049900, 1050000, 1050100, 1060000, 1000000, 1000500}},
      {"view", CH2_FILTER_VIEW, {1010000, 1020000, 1040000, 1040100, 1040200, 1049900, 1050000, 1040500}},
      {"zoom and view", CH2_FILTER_ZOOM | CH2_FILTER_VIEW, {1010000, 1040000, 1040100, 1040200, 1049900, 1050000}},
  };
  for (const auto& c : cases) {
    const LayerWalk w = Walk(bytes, c.flags, lb, rt);
    ASSERT_TRUE(w.bReturned) << c.pcName;
    EXPECT_EQ(w.end, CH2_WARN_NO_MORE_FEATURES) << c.pcName;
    EXPECT_EQ(Xs(w), c.xs) << c.pcName;
  }
  // Members carry their group's shared or their own values.
  const LayerWalk all = Walk(bytes, 0);
  ASSERT_EQ(all.features.size(), 13u);
  EXPECT_DOUBLE_EQ(all.features[1].value, 200.0);
  EXPECT_EQ(all.features[4].attributes, (std::vector<U8>{1, 2, 3})) << "a sounding group shares its attributes";
  EXPECT_DOUBLE_EQ(all.features[4].value, 401.0);
  EXPECT_EQ(all.features[10].attributes, (std::vector<U8>{static_cast<U8>(1040500)}));
  EXPECT_EQ(all.features[11].s57, 1000000 % 7) << "a member's own object type";
  EXPECT_EQ(all.features[11].minZoom, 0);
  EXPECT_EQ(all.features[11].maxZoom, 15);
}

std::vector<U8> Bytes(std::initializer_list<U32> values, U32 width) {
  std::vector<U8> v;
  for (U32 x : values)
    for (U32 i = 0; i < width; ++i) v.push_back(static_cast<U8>(x >> (8 * i)));
  return v;
}

std::vector<U8> Cat(std::initializer_list<std::vector<U8>> parts) {
  std::vector<U8> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// The walk over a hand-made chain from its first record.
LayerWalk WalkChain(const ChartImage& im, U32 first, SINT flags, POINT lb = {-NV_MAX_X, -NV_MAX_Y},
                    POINT rt = {NV_MAX_X, NV_MAX_Y}) {
  LayerWalk r;
  const TestChartFile f(im.bytes());
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.iChartDeviceId = f.id();
  ctx.sMapView.sLeftBottomInMM = lb;
  ctx.sMapView.sRightTopInMM = rt;
  ctx.sVideoSize = VIDEOMEMORYSIZE2{100, 100};
  LAYERCONTEXT2 layer{};
  layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
  layer.sLayerInformation.ulAddressOfFirstFeatureRecord = first;
  r.bReturned = TEST_CHART_bRead([&] { r.end = WalkFeatures(&ctx, &layer, flags, &r.features, 1000); });
  return r;
}

// A point record (type 40): T, Z, no attributes, P.
std::vector<U8> PointBody(S32 x, S32 y) {
  return Cat({{136, 0x0F, 0}, Bytes({static_cast<U32>(x), static_cast<U32>(y)}, 4)});
}

TEST(ChartFeatures, SoundingGroupStopsAtTheFirstMemberEastOfTheView) {
  // Members out of order: the first lies east of the view, so the second,
  // inside, is never reached.
  ChartImage im;
  const U32 first = im.here();
  const std::vector<U8> origin = Bytes({1000, 2000}, 4);
  (void)im.record(U8{45}, Cat({origin, Bytes({500, 10}, 2), {136, 0x0F, 0}, Bytes({0x4001, 400, 0, 0x4002, 10, 0}, 2)}));
  (void)im.record(U8{40}, PointBody(1005, 2000));
  (void)im.link(CH2_CHAIN_END);
  const LayerWalk w = WalkChain(im, first, CH2_FILTER_VIEW, {1000, 1000}, {1100, 3000});
  ASSERT_TRUE(w.bReturned);
  EXPECT_EQ(Xs(w), (std::vector<S32>{1005}));
  const LayerWalk all = WalkChain(im, first, 0);
  EXPECT_EQ(Xs(all), (std::vector<S32>{1400, 1010, 1005}));
}

TEST(ChartFeatures, DeletedAndUnknownRecordsAndSpatialGroups) {
  ChartImage im;
  const U32 first = im.here();
  (void)im.record(static_cast<U16>(40), PointBody(1, 1));  // deleted: bit 15 clear
  (void)im.record(U8{7}, {1, 2, 3});                         // a type the walk does not read
  (void)im.record(static_cast<U16>(0xC000 | 40), PointBody(2, 2));  // group flag
  // A compact spatial group beyond the image (100 x 100 pixels) is skipped.
  const U32 g1 = im.record(U8{19}, Cat({Bytes({200, 200, 300, 300}, 2), Bytes({0}, 4)}));
  (void)im.record(U8{40}, PointBody(3, 3));
  im.patch32(g1 + 3 + 8, im.here());
  // A full-form one around the view is entered.
  const U32 g2 = im.record(static_cast<U16>(0x8300 | 19), Cat({Bytes({0, 0, 10, 10}, 4), Bytes({0}, 4)}));
  (void)im.record(U8{40}, PointBody(4, 4));
  im.patch32(g2 + 3 + 16, im.here());
  (void)im.link(CH2_CHAIN_END);
  const struct {
    SINT flags;
    std::vector<S32> xs;
  } cases[] = {{0, {2, 3, 4}}, {CH2_FILTER_VIEW, {2, 4}}};
  for (const auto& c : cases) {
    const LayerWalk w = WalkChain(im, first, c.flags, {0, 0}, {10, 10});
    ASSERT_TRUE(w.bReturned);
    EXPECT_EQ(w.end, CH2_WARN_NO_MORE_FEATURES);
    EXPECT_EQ(Xs(w), c.xs) << c.flags;
    ASSERT_FALSE(w.features.empty());
    EXPECT_TRUE(w.features[0].bGroupFlag);
  }
}

TEST(ChartFeatures, StatusCodes) {
  ChartImage im;
  const U32 empty = im.link(CH2_CHAIN_END);
  // A relation record of 130 entries, 2-byte lengths.
  std::vector<U8> body = {54, 1, 0, 9};  // T, A of one byte
  for (U32 i = 0; i < 130; ++i) body = Cat({body, {static_cast<U8>(i)}, Bytes({0x1000 + i}, 4)});
  const U32 relation = im.record(static_cast<U16>(0x8040 | 54), body);
  (void)im.record(U8{40}, PointBody(5, 5));
  (void)im.link(CH2_CHAIN_END);
  const TestChartFile f(im.bytes());
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.iChartDeviceId = f.id();
  LAYERCONTEXT2 layer{};
  FEATURECONTEXT2 feat{};
  std::vector<ERRORCODE> codes;
  std::vector<SINT> counts;
  UINT32 lastAddress = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    codes.push_back(ch2_GetFeature(&ctx, &layer, &feat, 0));  // no layer read
    layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
    layer.sLayerInformation.ulAddressOfFirstFeatureRecord = empty;
    codes.push_back(ch2_GetFeature(&ctx, &layer, &feat, 0));
    codes.push_back(ch2_GetFeature(&ctx, &layer, &feat, 0));  // still at the end
    layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
    layer.sLayerInformation.ulAddressOfFirstFeatureRecord = relation;
    codes.push_back(ch2_GetFeature(&ctx, &layer, &feat, 0));
    RELATIONLIST2 list{};
    codes.push_back(ch2_GetRelationData(f.id(), &feat, &list, 1));
    counts.push_back(list.iCount);
    codes.push_back(ch2_GetRelationData(f.id(), &feat, &list, 0));
    counts.push_back(list.iCount);
    lastAddress = list.sEntry[1].ulAddress;
    codes.push_back(ch2_GetFeature(&ctx, &layer, &feat, 0));
    codes.push_back(ch2_GetRelationData(f.id(), &feat, &list, 1));  // a point is no relation
  }));
  EXPECT_EQ(codes, (std::vector<ERRORCODE>{CH2_ERR_NO_LAYER, CH2_WARN_NO_MORE_FEATURES, CH2_WARN_NO_MORE_FEATURES,
                                           NV_OK, CH2_WARN_BUFFER_FULL, NV_OK, NV_OK, CH2_ERR_NOT_RELATION}));
  EXPECT_EQ(counts, (std::vector<SINT>{128, 2}));
  EXPECT_EQ(lastAddress, 0x1000u + 129u);
  EXPECT_EQ(ch_ResetFeatureContext(&feat), NV_OK);
  EXPECT_EQ(feat.usRecordTypeOfFeature, 0);
  EXPECT_EQ(feat.sFeatureRecordInfo.lLongitudeCoordinates, 0);
}

// Chains whose lengths and counts say more than the file holds: the walk
// ends through the readers or at the layer's end, and never walks back.
TEST(ChartFeatures, LengthsPastTheFileEndTheWalk) {
  const struct {
    const char* pcName;
    U16 head;
    std::vector<U8> body;
    bool bReturns;  // ends normally (else through the readers)
  } cases[] = {
      {"attributes past the end", 0x8000 | 40, Cat({{136, 0x0F, 200}, PointBody(1, 1)}), false},
      {"attributes past 32 bits", 0x8080 | 32,
       Cat({Bytes({0, 0, 1, 1}, 2), {136, 0x0F}, Bytes({0xFFFFFFF0u}, 4)}), false},
      {"pointer count times 4 past 32 bits", 0x8080 | 34,
       Cat({Bytes({0, 0, 1, 1}, 2), {136, 0x0F}, Bytes({0, 0x40000000u, 0}, 4)}), false},
      {"pointer list past the end", 0x8000 | 26, Cat({Bytes({0, 0, 1, 1}, 2), {136, 0x0F, 0, 60}}), false},
      {"spatial group skipping back", 0x8000 | 19, Cat({Bytes({200, 200, 300, 300}, 2), Bytes({0}, 4)}), true},
  };
  for (const auto& c : cases) {
    ChartImage im;
    const U32 first = im.here();
    (void)im.record(c.head, c.body);
    (void)im.link(CH2_CHAIN_END);
    const LayerWalk w = WalkChain(im, first, CH2_FILTER_VIEW, {0, 0}, {10, 10});
    EXPECT_EQ(w.bReturned != 0, c.bReturns) << c.pcName;
    if (c.bReturns) {
      EXPECT_EQ(w.end, CH2_WARN_NO_MORE_FEATURES) << c.pcName;
    }
  }
}

}  // namespace
