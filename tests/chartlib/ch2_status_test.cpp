// Every status code that the records, directory, zoom, view, conversion and
// layer operations return, each produced by a case of its own; and how
// callers tell warnings from errors.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ch2_fixture.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_utils.h"

namespace {

constexpr S32 LEFT = 1000000, BOTTOM = 4000000, RIGHT = 1100000, TOP = 4100000, RES = 2048 * 16384;

// A chart with one map whose layer chain is empty, or no directory.
std::vector<U8> Chart(bool bDirectory, bool bHeader = true) {
  ChartImage img;
  const U32 top = img.link(0);  // over the map to the directory
  const U32 layers = img.link(CH2_CHAIN_END);
  const U32 header = bHeader ? img.record(U16{0x8051}, MapHeaderBody(LEFT, BOTTOM, RIGHT, TOP, 2048, 2048, layers))
                             : img.record(U8{18}, std::vector<U8>(19, 0));
  img.patch32(top + 3, img.here());
  if (bDirectory) img.record(U8{4}, ChartImage::le32({header, header}));
  img.link(CH2_CHAIN_END);
  return img.bytes();
}

ERRORCODE Load(const std::vector<U8>& bytes, SINT room, bool bCount = false) {
  const TestChartFile f(bytes);
  const CHARTCONFIG2 cfg{f.id(), TRUE, 2};
  std::vector<MAPHEADER2> headers(static_cast<size_t>(room));
  MAPDIRECTORY2 dir{0, room, headers.data()};
  SINT n = 0;
  ERRORCODE e = 0;
  EXPECT_TRUE(TEST_CHART_bRead([&] { e = bCount ? ch2_GetMapDirectoryCount(&cfg, &n) : ch2_LoadMapDirectory(&cfg, &dir, &n); }));
  return e;
}

ERRORCODE Layers(bool bCount) {
  const TestChartFile f(Chart(true));
  MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 16);
  ctx.sMapHeader.iChartDeviceId = f.id();
  ctx.sRecordContext.sChartContext.ChartId = f.id();
  ctx.sMapHeader.ulAddrOfTheFirstMapLayerRec = 8 + 7;  // the chain's end, after the first link
  LAYERCONTEXT2 layer{};
  ERRORCODE e = 0;
  EXPECT_TRUE(TEST_CHART_bRead([&] { e = bCount ? ch2_CountLayers(&ctx) : ch2_GetLayer(&ctx, &layer, 1); }));
  return e;
}

ERRORCODE Convert(S32 x, S32 y, bool bToMetres = false, S32 top = TOP) {
  const MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, top, RES, RES, 16);
  const POINT in{x, y};
  POINT out{};
  return bToMetres ? ch2_PixelToMeter(&ctx, &in, &out) : ch2_MeterToPixel(&ctx, &in, &out);
}

ERRORCODE Zoom(SINT exponent, S32 res = RES) {
  MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, TOP, res, RES, 16);
  return ch2_CalcMapZoom(&ctx, exponent, 800, 480);
}

ERRORCODE View(POINT centre) {
  MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 16);
  ctx.sMapHeader.fMinField = 100.0;
  (void)ch2_CalcMapZoom(&ctx, 8, 800, 480);
  BOOL centred = FALSE;
  return ch2_CalcMapView(&ctx, &centre, 0, &centred);
}

struct STATUS_CASE {
  const char* pcName;
  ERRORCODE e;
  std::function<ERRORCODE()> produce;
};

TEST(ChartStatus, EveryCodeOfTheseOperationsIsProduced) {
  const STATUS_CASE cases[] = {
      {"success", NV_OK, [] { return Load(Chart(true), 2); }},
      {"no map directory: count", CH2_ERR_NO_MAP_DIRECTORY, [] { return Load(Chart(false), 2, true); }},
      {"no map directory: load", CH2_ERR_NO_MAP_DIRECTORY, [] { return Load(Chart(false), 2); }},
      {"y off the plane: to pixels", CH2_ERR_MERCATOR_Y, [] { return Convert(LEFT, 15433199); }},
      {"y off the plane: field", CH2_ERR_MERCATOR_Y,
       [] {
         DOUBLE d = 0;
         return ch2_CalcField(-15433199, 0, 0, 0, &d);
       }},
      {"x off the plane", CH2_ERR_MERCATOR_X, [] { return Convert(20038301, BOTTOM); }},
      {"map without resolution: zoom", CH2_ERR_ZERO_DIVISOR, [] { return Zoom(4, 0); }},
      {"map without height: to pixels", CH2_ERR_ZERO_DIVISOR, [] { return Convert(LEFT, BOTTOM, false, BOTTOM); }},
      {"not a map header", CH2_ERR_NOT_MAP_HEADER, [] { return Load(Chart(true, false), 2); }},
      {"zoom above the map's limit", CH2_WARN_ZOOM_ABOVE, [] { return Zoom(17); }},
      {"overzoom", CH2_WARN_OVERZOOM, [] { return Zoom(-1); }},
      {"point outside the map: to pixels", CH2_WARN_OUTSIDE_MAP, [] { return Convert(LEFT - 10, BOTTOM); }},
      {"point outside the map: to metres", CH2_WARN_OUTSIDE_MAP, [] { return Convert(-1, 0, true); }},
      {"centre outside the map: view", CH2_WARN_OUTSIDE_MAP, [] { return View(POINT{RES + 1, 0}); }},
      {"map directory full", CH2_WARN_DIRECTORY_FULL, [] { return Load(Chart(true), 1); }},
      {"chart not present", CH2_WARN_NOT_PRESENT,
       [] {
         const TestChartFile f(ChartImage(0x12345678).bytes());
         ERRORCODE e = 0;
         EXPECT_TRUE(TEST_CHART_bRead([&] { e = ch2_ChartPresence(f.id()); }));
         return e;
       }},
      {"no more layers: count", CH2_WARN_NO_MORE_LAYERS, [] { return Layers(true); }},
      {"no more layers: walk", CH2_WARN_NO_MORE_LAYERS, [] { return Layers(false); }},
      {"latitude from the navigation maths", NV_ERR_LATITUDE,
       [] {
         const MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 16);
         const POSITION p{81.0, 0.0};
         POINT abs{};
         return ch2_DegrToPixel(&ctx, &p, &abs);
       }},
      {"longitude from the navigation maths", NV_ERR_LONGITUDE,
       [] {
         const MAPCONTEXT2 ctx = MapContext(LEFT, BOTTOM, RIGHT, TOP, RES, RES, 16);
         const POSITION p{10.0, 181.0};
         POINT abs{};
         return ch2_DegrToPixel(&ctx, &p, &abs);
       }},
  };
  std::set<ERRORCODE> produced;
  for (const STATUS_CASE& c : cases) {
    const ERRORCODE e = c.produce();
    EXPECT_EQ(e, c.e) << c.pcName;
    produced.insert(e);
  }
  const std::set<ERRORCODE> all = {NV_OK,
                                   CH2_ERR_NO_MAP_DIRECTORY,
                                   CH2_ERR_MERCATOR_Y,
                                   CH2_ERR_MERCATOR_X,
                                   CH2_ERR_ZERO_DIVISOR,
                                   CH2_ERR_NOT_MAP_HEADER,
                                   CH2_WARN_ZOOM_ABOVE,
                                   CH2_WARN_OVERZOOM,
                                   CH2_WARN_OUTSIDE_MAP,
                                   CH2_WARN_DIRECTORY_FULL,
                                   CH2_WARN_NOT_PRESENT,
                                   CH2_WARN_NO_MORE_LAYERS,
                                   NV_ERR_LATITUDE,
                                   NV_ERR_LONGITUDE};
  EXPECT_EQ(produced, all);
}

TEST(ChartStatus, WarningsAndErrorsByTheirTopNibble) {
  for (ERRORCODE w : {CH2_WARN_ZOOM_ABOVE, CH2_WARN_NOT_PRESENT, CH2_WARN_NO_MORE_LAYERS, CH2_WARN_NO_POINT_ID,
                      AP_WARN_NOT_PRESENT, AP_WARN_NO_PHOTO, NV_WARN_SAME_POINT}) {
    EXPECT_TRUE(CH2_bIsWarning(w)) << std::hex << w;
    EXPECT_FALSE(NV_bIsError(w)) << std::hex << w;
  }
  for (ERRORCODE e : {CH2_ERR_NO_MAP_DIRECTORY, CH2_ERR_LANGUAGE_INDEX, AP_ERR_RECORD, AP_ERR_CHART_INFO_SHORT,
                      NV_ERR_RATE}) {
    EXPECT_FALSE(CH2_bIsWarning(e)) << std::hex << e;
    EXPECT_TRUE(NV_bIsError(e)) << std::hex << e;
  }
  EXPECT_FALSE(CH2_bIsWarning(NV_OK));
  EXPECT_FALSE(NV_bIsError(NV_OK));
}

}  // namespace
