// Map directory and map headers: directory counts and loads at their edges
// (short bodies, a full directory, a bad header address, a body past the
// end), header values with the scale limits and ground fields worked out
// here from the latitudes of the system's own conversion, headers beyond the
// plane or without resolution, and the clears.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ch2_fixture.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/nv_conv.h"

namespace {

constexpr S32 LEFT = 1000000, BOTTOM = 4000000, RIGHT = 1100000, TOP = 4100000;

U32 Header(ChartImage* img, S32 resY = 2048) {
  return img->record(U16{0x8011}, MapHeaderBody(LEFT, BOTTOM, RIGHT, TOP, 2048, resY, 0x1234));
}

// The directory body: one address per map, then any extra bytes.
U32 Directory(ChartImage* img, const std::vector<U32>& addresses, std::vector<U8> extra = {}) {
  std::vector<U8> body = ChartImage::le32({});
  for (U32 a : addresses) {
    const std::vector<U8> one = ChartImage::le32({a});
    body.insert(body.end(), one.begin(), one.end());
  }
  body.insert(body.end(), extra.begin(), extra.end());
  return img->record(U8{4}, body);
}

struct DIR_CASE {
  const char* pcName;
  std::function<void(ChartImage*)> build;
  SINT maxMaps;
  bool bReturns;  // the calls come back (no read error)
  ERRORCODE eCount;
  SINT count;
  ERRORCODE eLoad;
  SINT maps;    // iNumOfMaps after the load
  SINT loaded;  // *loaded, -7 when left alone
};

TEST(ChartMapDirectory, CountsAndLoadsAtTheirEdges) {
  const DIR_CASE cases[] = {
      {"a 10-byte directory lists 2 maps",
       [](ChartImage* i) {
         const U32 a = Header(i), b = Header(i);
         Directory(i, {a, b}, {9, 9});
       },
       4, true, NV_OK, 2, NV_OK, 2, 2},
      {"5 maps into room for 3: 3 loaded, directory full",
       [](ChartImage* i) {
         std::vector<U32> a;
         for (int k = 0; k < 5; ++k) a.push_back(Header(i));
         Directory(i, a);
       },
       3, true, NV_OK, 5, CH2_WARN_DIRECTORY_FULL, 3, 3},
      {"no room at all", [](ChartImage* i) { Directory(i, {Header(i)}); }, 0, true, NV_OK, 1,
       CH2_WARN_DIRECTORY_FULL, 0, 0},
      {"an empty directory", [](ChartImage* i) { Directory(i, {}); }, 4, true, NV_OK, 0, NV_OK, 0, 0},
      {"no directory record",
       [](ChartImage* i) {
         Header(i);
         i->link(CH2_CHAIN_END);
       },
       4, true, CH2_ERR_NO_MAP_DIRECTORY, -7, CH2_ERR_NO_MAP_DIRECTORY, 0, -7},
      {"a deleted directory only",
       [](ChartImage* i) {
         const U32 a = Header(i);
         i->record(U16{0x0004}, ChartImage::le32({a}));
         i->link(CH2_CHAIN_END);
       },
       4, true, CH2_ERR_NO_MAP_DIRECTORY, -7, CH2_ERR_NO_MAP_DIRECTORY, 0, -7},
      {"the second address leads to a layer record: stops, the first kept",
       [](ChartImage* i) {
         const U32 a = Header(i), layer = i->record(U8{18}, std::vector<U8>(19, 0)), c = Header(i);
         Directory(i, {a, layer, c});
       },
       4, true, NV_OK, 3, CH2_ERR_NOT_MAP_HEADER, 1, -7},
      {"a directory whose body runs past the end",
       [](ChartImage* i) {
         const U32 at = i->record(U16{0x8084}, ChartImage::le32({Header(i)}));
         i->patch32(at + 2, 4000);
       },
       4, false, 0, -7, 0, 0, -7},
  };
  for (const DIR_CASE& c : cases) {
    ChartImage img;
    c.build(&img);
    const TestChartFile f(img.bytes());
    // One header more than the directory's room, to see that none is written past it.
    std::vector<MAPHEADER2> headers(static_cast<size_t>(c.maxMaps) + 1);
    headers.back().usMapCode = 0xBEEF;
    headers.back().iMapId = -99;
    MAPDIRECTORY2 dir{0, c.maxMaps, headers.data()};
    const CHARTCONFIG2 cfg{f.id(), TRUE, 2};
    SINT count = -7, loaded = -7;
    ERRORCODE eCount = 0, eLoad = 0;
    // Each call on its own: the count must not give out a count the file cannot hold.
    const BOOLEAN bCounted = TEST_CHART_bRead([&] { eCount = ch2_GetMapDirectoryCount(&cfg, &count); });
    const BOOLEAN bLoaded = TEST_CHART_bRead([&] { eLoad = ch2_LoadMapDirectory(&cfg, &dir, &loaded); });
    ASSERT_EQ(bCounted != FALSE, c.bReturns) << c.pcName;
    ASSERT_EQ(bLoaded != FALSE, c.bReturns) << c.pcName;
    EXPECT_EQ(headers.back().usMapCode, 0xBEEF) << c.pcName;
    EXPECT_EQ(headers.back().iMapId, -99) << c.pcName;
    if (!c.bReturns) continue;
    EXPECT_EQ(eCount, c.eCount) << c.pcName;
    EXPECT_EQ(count, c.count) << c.pcName;
    EXPECT_EQ(eLoad, c.eLoad) << c.pcName;
    EXPECT_EQ(dir.iNumOfMaps, c.maps) << c.pcName;
    EXPECT_EQ(loaded, c.loaded) << c.pcName;
    for (SINT i = 0; i < dir.iNumOfMaps; ++i) {
      EXPECT_EQ(headers[static_cast<size_t>(i)].iMapId, i) << c.pcName;
      EXPECT_EQ(headers[static_cast<size_t>(i)].iChartDeviceId, f.id()) << c.pcName;
      EXPECT_EQ(headers[static_cast<size_t>(i)].slLeftInMercatorMeters, LEFT) << c.pcName;
    }
  }
}

double Field(S32 y1, S32 y2, int a, int b) { return FieldFromLatitudes(y1, y2, a, b); }

struct HEADER_CASE {
  const char* pcName;
  S32 left, bottom, right, top, resX, resY;
  SINT maxScale;     // expected; -1: worked out here
  bool bPlaceholders;  // 6.0 and -14.0 kept
};

TEST(ChartMapDirectory, HeadersReadWithTheirScaleValues) {
  const HEADER_CASE cases[] = {
      {"2,048 units high: iMaxScale 16", LEFT, BOTTOM, RIGHT, TOP, 2048, 2048, 16, false},
      {"one unit high: iMaxScale 5", LEFT, BOTTOM, RIGHT, TOP, 4, 1, 5, false},
      {"wide and low", LEFT, BOTTOM, RIGHT + 300000, TOP, 60000, 1000, -1, false},
      {"across 180 degrees", 19000000, -200000, -19000000, 300000, 30000, 9000, -1, false},
      {"left edge beyond the plane", -20038301, BOTTOM, RIGHT, TOP, 2048, 2048, 0, true},
      {"right edge beyond the plane", LEFT, BOTTOM, 20038301, TOP, 2048, 2048, 0, true},
      {"bottom edge beyond the plane", LEFT, -15433200, RIGHT, TOP, 2048, 2048, 0, true},
      {"top edge beyond the plane", LEFT, BOTTOM, RIGHT, 15433200, 2048, 2048, 0, true},
      {"top edge at the plane's last metre", LEFT, 15433000, RIGHT, 15433199, 16, 16, 9, false},
      {"no resolution in x", LEFT, BOTTOM, RIGHT, TOP, 0, 2048, 0, true},
      {"no resolution in y", LEFT, BOTTOM, RIGHT, TOP, 2048, 0, 0, true},
      {"a negative resolution", LEFT, BOTTOM, RIGHT, TOP, 2048, -5, 0, true},
  };
  for (const HEADER_CASE& c : cases) {
    ChartImage img;
    img.record(U8{5}, {1});
    const U32 at = img.record(U16{0x8051}, MapHeaderBody(c.left, c.bottom, c.right, c.top, c.resX, c.resY, 77));
    const TestChartFile f(img.bytes());
    MAPHEADER2 h{};
    ERRORCODE e = 0;
    CHARTCONTEXT2 cc{f.id(), at, 3};
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_ReadMapHeader(&cc, 6, &h); })) << c.pcName;
    EXPECT_EQ(e, NV_OK) << c.pcName;
    EXPECT_EQ(h.iChartDeviceId, f.id()) << c.pcName;
    EXPECT_EQ(h.iMapId, 6) << c.pcName;
    EXPECT_EQ(h.usMapCode, 7) << c.pcName;
    EXPECT_EQ(h.usMapType, 2) << c.pcName;
    EXPECT_EQ(h.slLeftInMercatorMeters, c.left) << c.pcName;
    EXPECT_EQ(h.slBottomInMercatorMeters, c.bottom) << c.pcName;
    EXPECT_EQ(h.slRightInMercatorMeters, c.right) << c.pcName;
    EXPECT_EQ(h.slTopInMercatorMeters, c.top) << c.pcName;
    EXPECT_EQ(h.usMapTitle, 21) << c.pcName;
    EXPECT_EQ(h.usMapNotes, 22) << c.pcName;
    EXPECT_EQ(h.slResolutionX, c.resX * 16384) << c.pcName;
    EXPECT_EQ(h.slResolutionY, c.resY * 16384) << c.pcName;
    EXPECT_EQ(h.usIntendedUsage, 3) << c.pcName;
    EXPECT_EQ(h.usUsageLimitations, 4) << c.pcName;
    EXPECT_EQ(h.slRangeUpper, 100) << c.pcName;
    EXPECT_EQ(h.slRangeLower, 10) << c.pcName;
    EXPECT_EQ(h.ulAddressOfSpatialDataRecordForMap, 0x55u) << c.pcName;
    EXPECT_EQ(h.ulAddrOfTheFirstMapLayerRec, 77u) << c.pcName;
    EXPECT_EQ(h.sEnvLim.iMaxScale, 6) << c.pcName;
    EXPECT_EQ(h.sEnvLim.iMaxOvz, 14) << c.pcName;
    const SINT maxScale =
        c.maxScale >= 0 ? c.maxScale : static_cast<SINT>(std::floor(std::log2(c.resY * 16384.0 / 512.0)));
    EXPECT_EQ(h.iMaxScale, maxScale) << c.pcName;
    if (c.bPlaceholders) {
      EXPECT_EQ(h.fMaxField, 6.0) << c.pcName;
      EXPECT_EQ(h.fMinField, -14.0) << c.pcName;
      continue;
    }
    // The width as a span of y: height times resolution x over resolution y.
    const S32 l = static_cast<S32>(static_cast<double>(c.top - c.bottom) / (static_cast<double>(c.resY) / c.resX));
    if (std::abs(static_cast<double>(c.bottom) + l) > 15433198) {
      EXPECT_EQ(h.fMaxField, 0.0) << c.pcName << ": the field's end lies beyond the plane";
      EXPECT_EQ(h.fMinField, -14.0) << c.pcName;
      continue;
    }
    EXPECT_FLOAT_EQ(h.fMaxField, Field(c.bottom, c.bottom + l, maxScale, maxScale)) << c.pcName;
    EXPECT_FLOAT_EQ(h.fMinField, Field(c.bottom, c.bottom + l, maxScale, 0)) << c.pcName;
  }
}

TEST(ChartMapDirectory, AHeaderWithoutResolutionIsNeverDividedBy) {
  for (const S32 resX : {0, 2048}) {
    ChartImage img;
    const U32 at = img.record(U16{0x8051}, MapHeaderBody(LEFT, BOTTOM, RIGHT, TOP, resX, resX == 0 ? 2048 : 0));
    const TestChartFile f(img.bytes());
    MAPCONTEXT2 ctx{};
    (void)ch2_ClearMapHeader(&ctx);
    (void)ch2_ClearMapZoom(&ctx);
    CHARTCONTEXT2 cc{f.id(), at, 0};
    ASSERT_TRUE(TEST_CHART_bRead([&] { (void)ch2_ReadMapHeader(&cc, 0, &ctx.sMapHeader); }));
    EXPECT_EQ(ctx.sMapHeader.iMaxScale, 0);
    const MAPZOOM2 before = ctx.sMapZoom;
    EXPECT_EQ(ch2_CalcMapZoom(&ctx, 3, 800, 480), CH2_ERR_ZERO_DIVISOR);
    EXPECT_EQ(ctx.sMapZoom.fEle, before.fEle) << "nothing changed";
    EXPECT_EQ(ctx.sMapZoom.slGCSizeX, before.slGCSizeX);
    const POINT abs{10, 10};
    POINT m{5, 5};
    EXPECT_EQ(ch2_PixelToMeter(&ctx, &abs, &m), CH2_ERR_ZERO_DIVISOR);
  }
}

struct FIELD_CASE {
  const char* pcName;
  S32 y1, y2;
  SINT a, b;
  ERRORCODE e;
};

TEST(ChartMapDirectory, GroundFieldAlongAMeridian) {
  const FIELD_CASE cases[] = {
      {"no distance", 0, 0, 3, 3, NV_OK},
      {"equal exponents: unscaled", 0, 1000000, 7, 7, NV_OK},
      {"a over b by 5: a 32nd", 4000000, 4100000, 5, 0, NV_OK},
      {"b over a: doubled", -4100000, -4000000, 0, 1, NV_OK},
      {"order of the two does not matter", 4100000, 4000000, 2, 2, NV_OK},
      {"the plane's last metre", -15433198, 15433198, 0, 0, NV_OK},
      {"first beyond the plane", -15433199, 0, 0, 0, CH2_ERR_MERCATOR_Y},
      {"second beyond the plane", 0, 15433199, 0, 0, CH2_ERR_MERCATOR_Y},
  };
  for (const FIELD_CASE& c : cases) {
    DOUBLE d = -1.0;
    EXPECT_EQ(ch2_CalcField(c.y1, c.y2, c.a, c.b, &d), c.e) << c.pcName;
    EXPECT_FLOAT_EQ(d, c.e == NV_OK ? Field(c.y1, c.y2, c.a, c.b) : 0.0) << c.pcName;
  }
}

TEST(ChartMapDirectory, ClearsAndCopies) {
  std::vector<MAPHEADER2> headers(2);
  for (MAPHEADER2& h : headers) {
    h = MAPHEADER2{3, 4, 5, 0x1111, 0x2222, 6, 7, 8, 9, 0x3333, 0x4444, 10, 11, 0x5555, 0x6666, 12, 13, 14, 15, 1.5,
                   2.5, {6, 14}};
  }
  MAPDIRECTORY2 dir{2, 2, headers.data()};
  EXPECT_EQ(ch2_ClearMapDirectory(&dir), NV_OK);
  EXPECT_EQ(dir.iNumOfMaps, 0);
  for (const MAPHEADER2& h : headers) {
    EXPECT_EQ(h.iChartDeviceId, 0);
    EXPECT_EQ(h.iMaxScale, 0);
    EXPECT_EQ(h.slTopInMercatorMeters, 0);
    EXPECT_EQ(h.slResolutionY, 0);
    EXPECT_EQ(h.ulAddrOfTheFirstMapLayerRec, 0u);
    EXPECT_EQ(h.fMinField, 0.0);
    EXPECT_EQ(h.sEnvLim.iMaxOvz, 0);
    // The 16-bit fields keep their values.
    EXPECT_EQ(h.usMapCode, 0x1111);
    EXPECT_EQ(h.usMapType, 0x2222);
    EXPECT_EQ(h.usMapTitle, 0x3333);
    EXPECT_EQ(h.usMapNotes, 0x4444);
    EXPECT_EQ(h.usIntendedUsage, 0x5555);
    EXPECT_EQ(h.usUsageLimitations, 0x6666);
  }

  MAPCONTEXT2 ctx{};
  ctx.usNumberOfLayers = 9;
  ctx.usCurrentLayerNumber = 4;
  EXPECT_EQ(ch2_SetMapHeader(&ctx, &headers[0]), NV_OK);
  MAPHEADER2 out{};
  EXPECT_EQ(ch2_GetMapHeader(&ctx, &out), NV_OK);
  EXPECT_EQ(out.usMapCode, 0x1111);
  EXPECT_EQ(ch2_ClearMapHeader(&ctx), NV_OK);
  EXPECT_EQ(ctx.usNumberOfLayers, 0);
  EXPECT_EQ(ctx.usCurrentLayerNumber, 0);
  EXPECT_EQ(ctx.sMapHeader.iChartDeviceId, -1);
  EXPECT_EQ(ctx.sMapHeader.iMapId, -1);
  EXPECT_EQ(ctx.sMapHeader.usMapCode, 0);
  EXPECT_EQ(ctx.sMapHeader.sEnvLim.iMaxScale, 0);
}

}  // namespace
