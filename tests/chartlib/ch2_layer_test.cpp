// Layers: the on/off mask and matching, the layer texts and code parts,
// outcodes (across 180 degrees too), the layer walk with its spatial-index
// groups, counting with the depth-area limits, and walks that end on a
// chain's end or on a skip address leading back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ch2_fixture.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_utils.h"
#include "chartlib/nv_conv.h"

namespace {

// A spatial-index group around the records the body writes.
template <class F>
void Group(ChartImage* img, S32 x1, S32 y1, S32 x2, S32 y2, F inside) {
  const U32 at = img->record(U8{19}, ChartImage::le32({static_cast<U32>(x1), static_cast<U32>(y1),
                                                       static_cast<U32>(x2), static_cast<U32>(y2), 0}));
  inside();
  img->patch32(at + 3 + 16, img->here());
}

// A map context on the chart with its chain at the address, a view in metres.
MAPCONTEXT2 Map(S32 chartId, U32 firstLayer, POINT lb = {1000000, 4000000}, POINT rt = {1100000, 4100000}) {
  MAPCONTEXT2 ctx{};
  (void)ch2_ClearMapHeader(&ctx);
  ctx.sMapHeader.iChartDeviceId = chartId;
  ctx.sMapHeader.ulAddrOfTheFirstMapLayerRec = firstLayer;
  ctx.sMapView.sLeftBottomInMM = lb;
  ctx.sMapView.sRightTopInMM = rt;
  return ctx;
}

// The codes of every layer the walk returns, and its last result.
std::vector<int> Walk(MAPCONTEXT2* ctx, ERRORCODE* pEnd, std::vector<LAYERCONTEXT2>* pLayers = nullptr) {
  std::vector<int> codes;
  LAYERCONTEXT2 layer{};
  ERRORCODE e = NV_OK;
  // The chart id comes from the header as the count sets it.
  ctx->sRecordContext.sChartContext.ChartId = ctx->sMapHeader.iChartDeviceId;
  const BOOLEAN bReturned = TEST_CHART_bRead([&] {
    for (SINT first = 1; (e = ch2_GetLayer(ctx, &layer, first)) == NV_OK && codes.size() < 100; first = 0) {
      codes.push_back(layer.sLayerInformation.ucLayerCode);
      if (pLayers != nullptr) pLayers->push_back(layer);
    }
  });
  EXPECT_TRUE(bReturned);
  *pEnd = e;
  return codes;
}

TEST(ChartLayers, SwitchedOnAndOffByCode) {
  MAPCONTEXT2 ctx{};
  EXPECT_EQ(ch2_SetAllLayersOff(&ctx), NV_OK);
  EXPECT_EQ(ch2_SetLayerOn(&ctx, 38), NV_OK);
  EXPECT_EQ(ch2_IsLayerOn(&ctx, 38), 1);
  EXPECT_EQ(ch2_IsLayerOn(&ctx, 37), 0);
  EXPECT_EQ(ctx.ulLayerOnOffFlags[1], 1u << 6) << "code 38: bit 6 of word 1";
  EXPECT_EQ(ch2_SetAllLayersOn(&ctx), NV_OK);
  EXPECT_EQ(ch2_SetLayerOff(&ctx, 0), NV_OK);
  EXPECT_EQ(ch2_SetLayerOff(&ctx, 255), NV_OK);
  EXPECT_EQ(ch2_IsLayerOn(&ctx, 0), 0);
  EXPECT_EQ(ch2_IsLayerOn(&ctx, 255), 0);
  EXPECT_EQ(ch2_IsLayerOn(&ctx, 254), 1);
  EXPECT_EQ(ctx.ulLayerOnOffFlags[7], 0x7FFFFFFFu);
  // Codes beyond the mask are never on and switch nothing.
  const MAPCONTEXT2 before = ctx;
  EXPECT_EQ(ch2_SetLayerOff(&ctx, 256), NV_OK);
  EXPECT_EQ(ch2_SetLayerOn(&ctx, -1), NV_OK);
  EXPECT_EQ(ch2_SetLayerOff(&ctx, -200), NV_OK);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ctx.ulLayerOnOffFlags[i], before.ulLayerOnOffFlags[i]) << i;
  EXPECT_EQ(ch2_IsLayerOn(&ctx, 256), 0);
  EXPECT_EQ(ch2_IsLayerOn(&ctx, -1), 0);
  MAPCONTEXT2 copy{};
  EXPECT_EQ(ch2_CopyLayerOnOffFlags(&copy, &ctx), NV_OK);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(copy.ulLayerOnOffFlags[i], ctx.ulLayerOnOffFlags[i]) << i;

  struct {
    SINT code, wanted;
    BOOL ignore;
    bool on;
    SINT match;
  } const cases[] = {
      {38, 0, FALSE, true, 1},  {38, 0, FALSE, false, 0}, {38, 38, FALSE, true, 1}, {38, 37, FALSE, true, 0},
      {38, 38, TRUE, false, 1}, {38, 0, TRUE, false, 1},  {38, 37, TRUE, true, 0},
  };
  for (const auto& c : cases) {
    MAPCONTEXT2 m{};
    if (c.on) (void)ch2_SetLayerOn(&m, c.code);
    EXPECT_EQ(ch2_LayerMatching(&m, c.code, c.wanted, c.ignore), c.match)
        << c.code << " wanted " << c.wanted << " ignore " << c.ignore << " on " << c.on;
  }
}

TEST(ChartLayers, CodesTextsAndOutcodes) {
  const struct {
    SINT code;
    const char* pcText;
  } texts[] = {{0, "ILLEGAL Point"}, {3, "ILLEGAL Other"},  {4, ""},       {20, "Buildings"}, {21, ""},
               {22, "Buildings"},    {37, "Depth"},         {38, "Depth"}, {36, ""},          {140, "Spot Sounding"},
               {182, "Swept Area"},  {183, ""},             {255, ""},     {-1, ""},          {256, ""}};
  for (const auto& t : texts) EXPECT_STREQ(ch2_GetLayerTextDescription(t.code), t.pcText) << t.code;
  EXPECT_EQ(ch2_GetLayerTypeFromLayerCode(38), 2);
  EXPECT_EQ(ch2_GetLayerIDFromLayerCode(38), 36);
  EXPECT_EQ(ch2_GetLayerTypeFromLayerCode(255), 3);
  EXPECT_EQ(ch2_GetLayerIDFromLayerCode(255), 252);

  const struct {
    SINT x, y, code;
  } points[] = {{50, 50, 0}, {0, 0, 0},  {100, 100, 0}, {50, 101, 1}, {50, -1, 2},  {101, 50, 4},
                {-1, 50, 8}, {101, 101, 5}, {-1, -1, 10}, {-1, 101, 9}, {101, -1, 6}};
  for (const auto& p : points)
    EXPECT_EQ(ch2_CheckPointAgainstRect(p.x, p.y, 0, 0, 100, 100), p.code) << p.x << "," << p.y;
  // Across 180 degrees: east of the left edge and west of the right edge are inside.
  EXPECT_EQ(ch2_CheckPointAgainstRectInMeter(19500000, 0, 19000000, -10, -19000000, 10), 0);
  EXPECT_EQ(ch2_CheckPointAgainstRectInMeter(-19500000, 0, 19000000, -10, -19000000, 10), 0);
  EXPECT_EQ(ch2_CheckPointAgainstRectInMeter(0, 0, 19000000, -10, -19000000, 10), 8);
  EXPECT_EQ(ch2_CheckPointAgainstRectInMeter(-18000000, 20, 19000000, -10, -19000000, 10), 5);
  EXPECT_EQ(ch2_CheckPointAgainstRectInMeter(0, 0, -10, -10, 10, 10), 0) << "an ordinary rectangle";
}

TEST(ChartLayers, WalkEntersGroupsThatTouchTheView) {
  // View 1,000,000..1,100,000 x 4,000,000..4,100,000.
  ChartImage img;
  const U32 first = Layer(&img, 60);
  Group(&img, 0, 4000000, 900000, 4100000, [&] { Layer(&img, 61); });                   // wholly west: skipped
  Group(&img, 900000, 3900000, 1200000, 4200000, [&] { Layer(&img, 62); });             // holds the view: entered
  Group(&img, 1050000, 4050000, 1060000, 4060000, [&] { Layer(&img, 63); });            // inside it: entered
  Group(&img, 0, 0, 2000000, 3000000, [&] { Layer(&img, 64); });                        // wholly south: skipped
  Group(&img, 1200000, 4200000, 900000, 3900000, [&] { Layer(&img, 65); });             // corners 5 and 10: entered
  Group(&img, 900000, 4050000, 1050000, 4200000, [&] {                                  // overlapping: entered
    Group(&img, 2000000, 4000000, 2100000, 4100000, [&] { Layer(&img, 66); });          //   east of the view
    Layer(&img, 67);
  });
  img.record(U8{7}, {1, 2, 3});  // not a layer: passed over
  Layer(&img, 68);
  img.link(CH2_CHAIN_END);
  Layer(&img, 69);  // past the chain's end
  const TestChartFile f(img.bytes());
  MAPCONTEXT2 ctx = Map(f.id(), first);
  ERRORCODE e = 0;
  EXPECT_EQ(Walk(&ctx, &e), (std::vector<int>{60, 62, 63, 65, 67, 68}));
  EXPECT_EQ(e, CH2_WARN_NO_MORE_LAYERS);
  EXPECT_EQ(ctx.usCurrentLayerNumber, 7) << "one more than the layers returned";
  // Counting stops at the first group.
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_CountLayers(&ctx); }));
  EXPECT_EQ(e, NV_OK);
  EXPECT_EQ(ctx.usNumberOfLayers, 1);
  EXPECT_EQ(ctx.sRecordContext.sChartContext.ChartId, f.id()) << "taken from the header";
}

TEST(ChartLayers, ViewAcross180TestsGroupsRoundTheWorld) {
  ChartImage img;
  const U32 first = Layer(&img, 60);
  Group(&img, -20000000, 0, -19950000, 1000, [&] { Layer(&img, 61); });  // just west of 180: in the view
  Group(&img, 0, 0, 1000, 1000, [&] { Layer(&img, 62); });               // at Greenwich: out
  Group(&img, 19950000, 0, 20000000, 1000, [&] { Layer(&img, 63); });    // just east of 180: in
  img.link(CH2_CHAIN_END);
  const TestChartFile f(img.bytes());
  MAPCONTEXT2 ctx = Map(f.id(), first, {19900000, -5000}, {-19900000, 5000});
  ERRORCODE e = 0;
  EXPECT_EQ(Walk(&ctx, &e), (std::vector<int>{60, 61, 63}));
  EXPECT_EQ(e, CH2_WARN_NO_MORE_LAYERS);
}

TEST(ChartLayers, LayerFieldsAsRead) {
  ChartImage img;
  const U32 first = Layer(&img, 38, 20, 50, 1, {{41, 0x80000000u, 0}, {136, 0x12345678u, 0x9ABCDEF0u}});
  Layer(&img, 38, 50, 100, 2);
  Layer(&img, 37, 30, 30, 0);
  Layer(&img, 140, 5, 6, 3);       // unit bits 3: no unit
  Layer(&img, 60, 7, 8, 1);        // not depth-like: no unit
  // A layer whose body ends inside a triple: the partial triple is not read.
  std::vector<U8> body = LayerBody(38, 0, 0, {{1, 1, 1}});
  body.insert(body.end(), {9, 9, 9, 9});
  img.record(U16{0x0052}, body);  // deleted, still a layer to the walk
  img.link(CH2_CHAIN_END);
  const TestChartFile f(img.bytes());
  MAPCONTEXT2 ctx = Map(f.id(), first);
  ERRORCODE e = 0;
  std::vector<LAYERCONTEXT2> layers;
  EXPECT_EQ(Walk(&ctx, &e, &layers), (std::vector<int>{38, 38, 37, 140, 60, 38}));
  ASSERT_EQ(layers.size(), 6u);
  const MAPLAYER2& a = layers[0].sLayerInformation;
  EXPECT_EQ(layers[0].ucUnitOfMeasure, CH2_UNIT_FEET);
  EXPECT_EQ(a.usLayerDescription, 0x0102);
  EXPECT_EQ(a.ulAddressOfFirstFeatureRecord, 0x11223344u);
  EXPECT_EQ(a.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation, 0x55667788u);
  EXPECT_EQ(a.slLimitLower, 20);
  EXPECT_EQ(a.slLimitUpper, 50);
  EXPECT_DOUBLE_EQ(a.dLimitLower, 2.0);
  EXPECT_DOUBLE_EQ(a.dLimitUpper, 5.0);
  EXPECT_EQ(a.sAttributesPresentMask[41].ulAttributeBitMask1, 0x80000000u);
  EXPECT_EQ(a.sAttributesPresentMask[136].ulAttributeBitMask1, 0x12345678u);
  EXPECT_EQ(a.sAttributesPresentMask[136].ulAttributeBitMask2, 0x9ABCDEF0u);
  EXPECT_EQ(layers[0].usCurrentState, LAYERSTATE_LAYERSPECIFIED2);
  EXPECT_EQ(layers[1].ucUnitOfMeasure, CH2_UNIT_FATHOMS);
  EXPECT_EQ(layers[1].sLayerInformation.sAttributesPresentMask[41].ulAttributeBitMask1, 0u)
      << "every mask cleared for the next layer";
  EXPECT_EQ(layers[2].ucUnitOfMeasure, CH2_UNIT_METRES);
  EXPECT_EQ(layers[3].ucUnitOfMeasure, CH2_UNIT_NONE);
  EXPECT_EQ(layers[4].ucUnitOfMeasure, CH2_UNIT_NONE);
  const std::vector<int> depthNumbers{1, 2, 0, 0, 0, 1};
  for (size_t i = 0; i < layers.size(); ++i)
    EXPECT_EQ(layers[i].iCurrentDepthLayerNumber, depthNumbers[i]) << "consecutive depth-area layers, layer " << i;
  EXPECT_EQ(layers[5].sLayerInformation.sAttributesPresentMask[1].ulAttributeBitMask1, 1u);
  EXPECT_EQ(layers[5].sLayerInformation.sAttributesPresentMask[9].ulAttributeBitMask1, 0u)
      << "the partial triple at the body's end";
}

struct DEPTH_CASE {
  const char* pcName;
  std::vector<S32> lowers;
  std::vector<S32> uppers;  // empty: 1000 each
  U16 unit;
  std::vector<S32> list;
};

TEST(ChartLayers, CountKeepsTheLastFourDepthLimits) {
  constexpr S32 N = CH2_LIMIT_NONE;
  const DEPTH_CASE cases[] = {
      {"50, 50, 100, 200, none", {50, 50, 100, 200, N}, {}, 0, {0, 200, 100, 50}},
      {"a first none pushes 0, a second does not", {N, 0x7FFFFFFF, 30}, {}, 0, {30, 0, N, N}},
      {"0 to 0 is passed over", {0, 40}, {0, 60}, 0, {40, N, N, N}},
      {"0 to 60 counts", {0, 40}, {60, 60}, 0, {40, 0, N, N}},
      {"only the last four", {10, 20, 30, 40, 50, 60}, {}, 0, {60, 50, 40, 30}},
      {"feet in metres, truncated", {100, 33}, {}, 1, {10, 30, N, N}},
      {"fathoms in metres", {10}, {}, 2, {18, N, N, N}},
      {"fathoms beyond 32 bits held at the limit", {2000000000, -2000000000}, {}, 2, {INT32_MIN, INT32_MAX, N, N}},
  };
  for (const DEPTH_CASE& c : cases) {
    ChartImage img;
    const U32 first = img.here();
    for (size_t i = 0; i < c.lowers.size(); ++i) {
      Layer(&img, 38, c.lowers[i], c.uppers.empty() ? 1000 : c.uppers[i], c.unit);
      Layer(&img, 60, 77, 77);  // other layers leave the list alone
    }
    img.link(CH2_CHAIN_END);
    const TestChartFile f(img.bytes());
    MAPCONTEXT2 ctx = Map(f.id(), first);
    ctx.usCurrentLayerNumber = 9;
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_CountLayers(&ctx); })) << c.pcName;
    EXPECT_EQ(e, NV_OK) << c.pcName;
    EXPECT_EQ(ctx.usNumberOfLayers, 2 * c.lowers.size()) << c.pcName;
    EXPECT_EQ(ctx.usCurrentLayerNumber, 0) << c.pcName;
    EXPECT_EQ(std::vector<S32>(ctx.slDepthValuesList, ctx.slDepthValuesList + 4), c.list) << c.pcName;
  }
}

struct END_CASE {
  const char* pcName;
  std::function<U32(ChartImage*)> build;  // returns the first layer's address
  std::vector<int> codes;
  ERRORCODE eCount;
  UINT16 counted;
};

TEST(ChartLayers, WalksEndAtTheChainsEnd) {
  const END_CASE cases[] = {
      {"a chain starting with its end",
       [](ChartImage* i) { return i->link(CH2_CHAIN_END); }, {}, CH2_WARN_NO_MORE_LAYERS, 0},
      {"a chain starting with another record",
       [](ChartImage* i) {
         const U32 at = i->record(U8{7}, {1});
         Layer(i, 60);
         i->link(CH2_CHAIN_END);
         return at;
       },
       {60}, NV_OK, 0},
      {"a group whose skip address leads back ends the walk",
       [](ChartImage* i) {
         const U32 first = Layer(i, 60);
         const U32 group = i->record(U8{19}, ChartImage::le32({0, 0, 10, 10, first}));  // far from the view
         (void)group;
         Layer(i, 61);
         i->link(CH2_CHAIN_END);
         return first;
       },
       {60}, NV_OK, 1},
      {"a group skipping to itself ends the walk",
       [](ChartImage* i) {
         const U32 group = i->record(U8{19}, ChartImage::le32({0, 0, 10, 10, 0}));
         i->patch32(group + 3 + 16, group);
         Layer(i, 61);
         i->link(CH2_CHAIN_END);
         return group;
       },
       {}, NV_OK, 0},
  };
  for (const END_CASE& c : cases) {
    ChartImage img;
    const U32 first = c.build(&img);
    const TestChartFile f(img.bytes());
    MAPCONTEXT2 ctx = Map(f.id(), first);
    ERRORCODE e = 0;
    EXPECT_EQ(Walk(&ctx, &e), c.codes) << c.pcName;
    EXPECT_EQ(e, CH2_WARN_NO_MORE_LAYERS) << c.pcName;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_CountLayers(&ctx); })) << c.pcName;
    EXPECT_EQ(e, c.eCount) << c.pcName;
    EXPECT_EQ(ctx.usNumberOfLayers, c.counted) << c.pcName;
  }
  // A layer record whose body runs past the end of the file ends the walk through the readers.
  ChartImage img;
  const U32 first = img.here();
  const U32 at = img.record(U16{0x8092}, LayerBody(60, 0, 0, {{1, 1, 1}}));
  img.patch32(at + 2, 1000);
  const TestChartFile f(img.bytes());
  MAPCONTEXT2 ctx = Map(f.id(), first);
  ctx.sRecordContext.sChartContext.ChartId = f.id();
  LAYERCONTEXT2 layer{};
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch2_GetLayer(&ctx, &layer, 1); }));
}

}  // namespace
