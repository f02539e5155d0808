// Feature search on a card of the chart card writer: the nearest buoys
// handed out one by one across two passes, ties in walk order, the
// criteria (object type, id, soundings or points, layers on and off,
// distance limit), the nearest lines to segments and to vertices, areas
// around the position with holes and the half-open vertex rule, the
// continuation of a search never started, and the searches by id through
// spatial-index groups, in a rectangle and for several ids at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart_read.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_range.h"
#include "chartlib/ch2_search.h"

namespace {

// The map: 50 km square, one file unit a metre; at the zoom the tests set
// one view pixel is one file unit.
constexpr S32 X0 = 1000000, Y0 = 4000000, SIZE = 50000;
constexpr S32 PX = 25000, PY = 25000;  // the search position, in file units from the corner
constexpr U32 GROUPED_ID = 2000;       // a buoy in a layer inside a spatial-index group
constexpr U8 BUOYS = 88, MORE_BUOYS = 92, GROUPED_BUOYS = 96, SOUNDINGS = 140, CONTOURS = 37, AREAS = 38;

// Buoys east of the position: buoy k at 200 + 150 k metres, written out of order.
constexpr int BUOY_ORDER[12] = {5, 11, 0, 7, 3, 9, 1, 10, 2, 8, 4, 6};
S32 BuoyX(int k) { return X0 + PX + 200 + 150 * k; }

SINT Type(const char* a) { return ch2_GetS57TypeFromAcronym(a); }

CC_MASK IdMask(const char* pcClass) {
  const SINT type = Type(pcClass);
  return CC_MASK{static_cast<U8>(type), 0x80000000u >> ch2_PositionOfAttributeInList(type, CH2_ATTR_UNIQID), 0};
}

std::vector<U8> IdBytes(U32 id) {
  std::vector<U8> v;
  CC_vPutU32(&v, id);
  return v;
}

CC_FEATURE Buoy(U32 id, S32 x, S32 y) {
  CC_FEATURE f;
  f.u8Type = 40;
  f.u8S57Type = static_cast<U8>(Type("BOYLAT"));
  f.attributes = IdBytes(id);
  f.x = x;
  f.y = y;
  return f;
}

CC_COORDS Ring(std::initializer_list<CC_XY> points, bool bNewRing = false) {
  CC_COORDS c;
  c.points = points;
  c.bNewRing = bNewRing;
  return c;
}

CC_FEATURE Line(U32 id, std::initializer_list<CC_XY> points) {
  CC_FEATURE f;
  f.u8Type = 32;
  f.u8S57Type = static_cast<U8>(Type("DEPCNT"));
  f.attributes = IdBytes(id);
  f.boundary = {Ring(points)};
  return f;
}

CC_FEATURE Area(U32 id, CC_VECTOR rings) {
  CC_FEATURE f;
  f.u8Type = 24;
  f.u8S57Type = static_cast<U8>(Type("DEPARE"));
  f.attributes = IdBytes(id);
  f.boundary = std::move(rings);
  return f;
}

CC_LAYER Layer(U8 code, std::vector<CC_FEATURE> features) {
  CC_LAYER l;
  l.u8Code = code;
  l.masks = {IdMask("BOYLAT"), IdMask("DEPCNT"), IdMask("DEPARE"), IdMask("SOUNDG")};
  l.features = std::move(features);
  return l;
}

CC_XY At(S32 x, S32 y) { return CC_XY{static_cast<U16>(x), static_cast<U16>(y)}; }

CC_CHART SearchChart() {
  CC_MAP map;
  map.left = X0;
  map.bottom = Y0;
  map.right = X0 + SIZE;
  map.top = Y0 + SIZE;
  map.s32ResolutionX = map.s32ResolutionY = SIZE;
  std::vector<CC_FEATURE> buoys, more;
  for (int i = 0; i < 12; ++i) {
    const int k = BUOY_ORDER[i];
    (i < 8 ? buoys : more).push_back(Buoy(1000 + k, BuoyX(k), Y0 + PY));
  }
  // Two buoys at one place, between buoys 0 and 1.
  CC_LAYER tied = Layer(100, {Buoy(3001, X0 + PX + 275, Y0 + PY), Buoy(3002, X0 + PX + 275, Y0 + PY)});
  CC_FEATURE soundings;
  soundings.u8Type = 45;
  soundings.u8S57Type = static_cast<U8>(Type("SOUNDG"));
  soundings.x = X0 + PX;
  soundings.y = Y0 + PY;
  for (int i = 0; i < 3; ++i) {
    CC_MEMBER m;
    m.x = X0 + PX + 10 + 30 * i;
    m.y = Y0 + PY;
    m.u16Value = CC_u16ValueWord(4.5 + i);
    soundings.members.push_back(m);
  }
  const std::vector<CC_FEATURE> lines = {
      // Nearest by its first segment (100 px); its vertices lie 1,005 px away.
      Line(501, {At(24000, 24900), At(26000, 24900), At(26000, 26000)}),
      // Nearest by its first segment (300 px); vertices 5,009 px.
      Line(502, {At(25300, 20000), At(25300, 30000), At(20000, 30000)}),
      // Its box does not hold the position: only the vertex search sees it.
      Line(503, {At(40000, 40000), At(41000, 41000)}),
  };
  const std::vector<CC_FEATURE> areas = {
      // The position lies in its hole.
      Area(601, {Ring({At(20000, 20000), At(30000, 20000), At(30000, 30000), At(20000, 30000), At(20000, 20000)}),
                 Ring({At(24000, 24000), At(26000, 24000), At(26000, 26000), At(24000, 26000), At(24000, 24000)},
                      true)}),
      // A diamond with two vertices at the position's height.
      Area(602, {Ring({At(25000, 20000), At(30000, 25000), At(25000, 30000), At(20000, 25000), At(25000, 20000)})}),
      Area(603, {Ring({At(45000, 45000), At(49000, 45000), At(49000, 49000), At(45000, 49000), At(45000, 45000)})}),
      // An open ring around the position: closed by the test.
      Area(604, {Ring({At(10000, 10000), At(40000, 10000), At(40000, 40000), At(10000, 40000)})}),
  };
  CC_LAYER group;
  group.u8Type = 19;
  group.box = CC_BOX32{X0 + 40000, Y0 + 40000, X0 + 45000, Y0 + 45000};
  group.children = {Layer(GROUPED_BUOYS, {Buoy(GROUPED_ID, X0 + 42000, Y0 + 42000)})};
  map.layers = {Layer(AREAS, areas), Layer(CONTOURS, lines), Layer(BUOYS, buoys), Layer(MORE_BUOYS, more), tied,
                Layer(SOUNDINGS, {soundings}), group};
  CC_CHART chart;
  chart.maps = {map};
  return chart;
}

class FeatureSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<U8> bytes;
    std::string sWhy;
    ASSERT_TRUE(CC_bWriteChart(SearchChart(), &bytes, nullptr, &sWhy)) << sWhy;
    s_pFile = new TestChartFile(bytes);
    ASSERT_GE(s_pFile->id(), 0);
    s_dir = MAPDIRECTORY2{0, 4, s_headers};
    const CHARTCONFIG2 cfg{s_pFile->id(), TRUE, 2};
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadMapDirectory(&cfg, &s_dir, nullptr); }));
    ASSERT_EQ(e, NV_OK);
    ASSERT_EQ(s_dir.iNumOfMaps, 1);
  }
  static void TearDownTestSuite() {
    delete s_pFile;
    s_pFile = nullptr;
  }
  void SetUp() override {
    // One view pixel a file unit, the view the whole map, range 1 NM.
    (void)ch2_ClearMapHeader(&m_ctx);
    (void)ch2_SetMapHeader(&m_ctx, &s_headers[0]);
    m_ctx.sMapZoom.iScaling = CH2_ENV_MAX_OVZ;
    m_ctx.sMapView.sPointScreenOrg = POINT{0, 0};
    m_ctx.sMapView.sLeftBottomInMM = POINT{X0, Y0};
    m_ctx.sMapView.sRightTopInMM = POINT{X0 + SIZE, Y0 + SIZE};
    m_ctx.sMapView.fRange = 1.0;
    m_ctx.sVideoSize = VIDEOMEMORYSIZE2{SIZE, SIZE};
    (void)ch2_CalcChartView(&m_ctx);
    (void)ch2_SetAllLayersOn(&m_ctx);
    m_sc = SEARCHCONTEXT2{};
    m_sc.sCriteria.lLongitudeCoordinates = X0 + PX;
    m_sc.sCriteria.lLatitudeCoordinates = Y0 + PY;
    m_sc.sCriteria.usVALFLAG = 2;
  }

  UINT32 Id(FEATURECONTEXT2* f) {
    ATTRIBUTEINFO2 a{};
    UINT32 id = 0;
    EXPECT_TRUE(TEST_CHART_bRead([&] {
      if (ch2_GetSpecificAttribute(&m_ctx, f, &a, CH2_ATTR_UNIQID) == NV_OK) id = a.uAttributeValue.ulUnsignedInteger;
    }));
    return id;
  }

  // Every match a search hands out (ids, or sounding values times 10), and its last result.
  template <class F>
  std::vector<UINT32> All(F&& find, ERRORCODE* pLast = nullptr, int max = 40) {
    std::vector<UINT32> ids;
    ERRORCODE e = NV_OK;
    for (int i = 0; i < max; ++i) {
      FEATURECONTEXT2 out{};
      EXPECT_TRUE(TEST_CHART_bRead([&] { e = find(&out, i == 0 ? 1 : 0); }));
      if (e != NV_OK) break;
      const SINT type = out.usRecordTypeOfFeature;
      ids.push_back(type == CH2_REC_SOUNDING_GROUP
                        ? static_cast<UINT32>(std::lround(out.sFeatureRecordInfo.fValue * 10))
                        : Id(&out));
    }
    if (pLast != nullptr) *pLast = e;
    return ids;
  }
  std::vector<UINT32> Points(SINT layer = 0, BOOL ignoreOnOff = FALSE, ERRORCODE* pLast = nullptr) {
    return All([&](FEATURECONTEXT2* o, SINT first) { return ch2_FindPoint(&m_ctx, layer, o, &m_sc, first, 1, ignoreOnOff); },
               pLast);
  }

  static TestChartFile* s_pFile;
  static MAPHEADER2 s_headers[4];
  static MAPDIRECTORY2 s_dir;
  MAPCONTEXT2 m_ctx{};
  SEARCHCONTEXT2 m_sc{};
};
TestChartFile* FeatureSearch::s_pFile = nullptr;
MAPHEADER2 FeatureSearch::s_headers[4];
MAPDIRECTORY2 FeatureSearch::s_dir;

std::vector<UINT32> Ids(std::initializer_list<int> ks, UINT32 base = 1000) {
  std::vector<UINT32> v;
  for (int k : ks) v.push_back(base + static_cast<UINT32>(k));
  return v;
}

TEST_F(FeatureSearch, NearestBuoysComeOneByOneOverTwoPasses) {
  m_sc.sCriteria.ucS57Type = static_cast<UCHAR>(Type("BOYLAT"));
  ERRORCODE last = 0;
  // Ten from the first pass, the rest from a second; the two tied buoys fall
  // between buoys 0 and 1 in the order the walk met them.
  EXPECT_EQ(Points(0, FALSE, &last), (std::vector<UINT32>{1000, 3001, 3002, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                                          1008, 1009, 1010, 1011, GROUPED_ID}));
  EXPECT_EQ(last, CH2_WARN_NO_MORE_FEATURES);
  // The layer code picks one layer's buoys: fewer than ten, no second pass.
  const struct {
    SINT layer;
    std::vector<UINT32> ids;
  } layers[] = {{BUOYS, Ids({0, 1, 3, 5, 7, 9, 10, 11})}, {MORE_BUOYS, Ids({2, 4, 6, 8})}};
  for (const auto& c : layers) {
    SetUp();
    EXPECT_EQ(Points(c.layer, FALSE, &last), c.ids) << c.layer;
    EXPECT_EQ(last, CH2_WARN_NO_MORE_FEATURES);
    EXPECT_EQ(m_sc.iSameDistNum, 0) << c.layer;
  }
}

TEST_F(FeatureSearch, CriteriaSelectTheMatches) {
  const struct {
    const char* pcName;
    UCHAR type;
    UINT32 id;
    UINT16 valflag;
    FLOAT maxDistance;
    SINT layer;
    std::vector<UINT32> ids;  // the first three handed out
  } cases[] = {
      {"all: soundings first (values x 10)", 0, 0, 2, 0.0, 0, {45, 55, 65}},
      {"no soundings", 0, 0, 0, 0.0, 0, {1000, 3001, 3002}},
      {"no plain points: soundings only", 0, 0, 1, 0.0, 0, {45, 55, 65}},
      {"one id", 0, 1007, 2, 0.0, 0, {1007}},
      {"an id nobody carries", 0, 4242, 2, 0.0, 0, {}},
      {"soundings by their class", static_cast<UCHAR>(Type("SOUNDG")), 0, 2, 0.0, 0, {45, 55, 65}},
      // At 34 degrees north buoy 0 lies 0.090 NM away, the pair 0.123 NM, buoy 1 0.157 NM.
      {"within 0.14 NM: buoy 0 and the tied pair", 0, 0, 0, 0.14, 0, {1000, 3001, 3002}},
      {"within 0.105 NM: buoy 0 only", 0, 0, 0, 0.105, 0, {1000}},
  };
  for (const auto& c : cases) {
    SetUp();
    m_sc.sCriteria.ucS57Type = c.type;
    m_sc.sCriteria.ulUNIQID = c.id;
    m_sc.sCriteria.usVALFLAG = c.valflag;
    m_sc.sCriteria.fMaxDistance = c.maxDistance;
    std::vector<UINT32> got = Points(c.layer);
    if (got.size() > 3) got.resize(3);
    EXPECT_EQ(got, c.ids) << c.pcName;
  }
}

TEST_F(FeatureSearch, SwitchedOffLayersAreSearchedOnlyWhenAsked) {
  m_sc.sCriteria.usVALFLAG = 0;
  (void)ch2_SetLayerOff(&m_ctx, BUOYS);
  (void)ch2_SetLayerOff(&m_ctx, 100);
  std::vector<UINT32> off = Points(0, FALSE);
  EXPECT_EQ(off, (std::vector<UINT32>{1002, 1004, 1006, 1008, GROUPED_ID})) << "the buoys of the layers still on";
  SetUp();
  m_sc.sCriteria.usVALFLAG = 0;
  (void)ch2_SetLayerOff(&m_ctx, BUOYS);
  (void)ch2_SetLayerOff(&m_ctx, 100);
  EXPECT_EQ(Points(0, TRUE).size(), 15u) << "every buoy";
}

TEST_F(FeatureSearch, NearestLinesBySegmentsOrVertices) {
  const struct {
    const char* pcName;
    SINT mode;
    std::vector<UINT32> ids;
    std::vector<double> distances;
  } cases[] = {
      {"segments: only lines whose box holds the position", 0, {501, 502}, {100.0, 300.0}},
      {"vertices", 1, {501, 502, 503}, {std::hypot(1000.0, 100.0), std::hypot(300.0, 5000.0),
                                        std::hypot(15000.0, 15000.0)}},
  };
  for (const auto& c : cases) {
    SetUp();
    m_sc.sCriteria.usVALFLAG = 7;
    EXPECT_EQ(All([&](FEATURECONTEXT2* o, SINT first) {
                return ch2_FindLine(&m_ctx, 0, o, &m_sc, first, 0, FALSE, c.mode);
              }),
              c.ids)
        << c.pcName;
    EXPECT_EQ(m_sc.sCriteria.usVALFLAG, 0) << "a line search drops the soundings flag";
    for (size_t i = 0; i < c.distances.size(); ++i) EXPECT_NEAR(m_sc.fDistanceTable[i], c.distances[i], 1e-9) << c.pcName;
  }
  // A limit of 200 px keeps the first line only.
  SetUp();
  m_sc.sCriteria.fMaxDistance = 200.0;
  EXPECT_EQ(All([&](FEATURECONTEXT2* o, SINT first) { return ch2_FindLine(&m_ctx, 0, o, &m_sc, first, 1, FALSE, 0); }),
            (std::vector<UINT32>{501}));
}

TEST_F(FeatureSearch, AreasAroundThePosition) {
  // The hole of 601 holds the position; the diamond 602 has vertices at its
  // height; 604's ring is not closed in the file.
  EXPECT_EQ(All([&](FEATURECONTEXT2* o, SINT first) { return ch2_FindArea(&m_ctx, 0, o, &m_sc, first, 1, FALSE, 0); }),
            (std::vector<UINT32>{602, 604}));
  // The bounding-box search takes the first area and its distance.
  SetUp();
  EXPECT_EQ(All([&](FEATURECONTEXT2* o, SINT first) { return ch2_FindArea(&m_ctx, 0, o, &m_sc, first, 1, FALSE, 1); }),
            (std::vector<UINT32>{601}));
  EXPECT_NEAR(m_sc.fDistanceTable[0], 0.0, 1e-9) << "its box holds the position";
  // From a position west of the first area: the distance to its box's west edge.
  SetUp();
  m_sc.sCriteria.lLongitudeCoordinates = X0 + 15000;
  m_sc.sCriteria.lLatitudeCoordinates = Y0 + 20000;
  EXPECT_EQ(All([&](FEATURECONTEXT2* o, SINT first) { return ch2_FindArea(&m_ctx, 0, o, &m_sc, first, 1, FALSE, 1); }),
            (std::vector<UINT32>{601}));
  double nm = 0.0;
  const POINT a{X0 + 15000, Y0 + 20000}, b{X0 + 20000, Y0 + 20000};
  ASSERT_EQ(ch2_LinearDistance(nullptr, &a, &b, TRUE, &nm), NV_OK);
  EXPECT_NEAR(m_sc.fDistanceTable[0], nm, 1e-9) << "to the box's nearest edge";
}

TEST_F(FeatureSearch, ContinuationOfASearchNeverStarted) {
  for (UCHAR fill : {0x00, 0x56, 0xFF}) {
    SEARCHCONTEXT2 sc;
    std::memset(&sc, fill, sizeof sc);
    FEATURECONTEXT2 out{};
    ERRORCODE e[3] = {};
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      e[0] = ch2_FindPoint(&m_ctx, 0, &out, &sc, 0, 1, FALSE);
      e[1] = ch2_FindLine(&m_ctx, 0, &out, &sc, 0, 1, FALSE, 0);
      e[2] = ch2_FindArea(&m_ctx, 0, &out, &sc, 0, 1, FALSE, 0);
    }));
    for (ERRORCODE x : e) EXPECT_EQ(x, CH2_ERR_SEARCH_NOT_VALID) << int{fill};
  }
  // Started, handed out and ended: a further call still ends.
  ERRORCODE last = 0;
  m_sc.sCriteria.ulUNIQID = 1003;
  EXPECT_EQ(Points(0, FALSE, &last), Ids({3}));
  FEATURECONTEXT2 out{};
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_FindPoint(&m_ctx, 0, &out, &m_sc, 0, 1, FALSE); }));
  EXPECT_EQ(e, CH2_WARN_NO_MORE_FEATURES);
}

TEST(FeatureSearchTable, TiesAndTheTableOfTen) {
  SEARCHCONTEXT2 sc{};
  ASSERT_EQ(ch2_InitNearest(&sc, TRUE), NV_OK);
  const double distances[] = {5, 3, 3, 9, 1, 7, 3, 8, 2, 6, 4, 10, 0.5};
  for (size_t i = 0; i < std::size(distances); ++i) {
    FEATURECONTEXT2 f{};
    f.usRecordTypeOfFeature = static_cast<UINT16>(i);
    ASSERT_EQ(ch2_AddNewNearest(&sc, TRUE, distances[i], &f), NV_OK);
  }
  ASSERT_EQ(sc.iNearestCount, 10);
  std::vector<int> order;
  for (int i = 0; i < 10; ++i) order.push_back(sc.sNearestTable[i].usRecordTypeOfFeature);
  EXPECT_EQ(order, (std::vector<int>{12, 4, 8, 1, 2, 6, 10, 0, 9, 5})) << "equal distances in arrival order";
  // The next pass skips the ten handed out (all not farther than the tenth).
  ASSERT_EQ(ch2_InitNearest(&sc, FALSE), NV_OK);
  EXPECT_EQ(sc.fMaxDist, 7.0);
  EXPECT_EQ(sc.iSameDistNum, 1) << "one handed out at the tenth distance";
  for (size_t i = 0; i < std::size(distances); ++i) {
    FEATURECONTEXT2 f{};
    f.usRecordTypeOfFeature = static_cast<UINT16>(i);
    (void)ch2_AddNewNearest(&sc, FALSE, distances[i], &f);
  }
  order.clear();
  for (int i = 0; i < sc.iNearestCount; ++i) order.push_back(sc.sNearestTable[i].usRecordTypeOfFeature);
  EXPECT_EQ(order, (std::vector<int>{7, 3, 11}));
}

// Pages of a search over matches met in walk order at the distances given:
// the order they are handed out in, pass after pass.
std::vector<int> Pages(const std::vector<double>& distances) {
  SEARCHCONTEXT2 sc{};
  std::vector<int> order;
  for (BOOL first = TRUE;; first = FALSE) {
    (void)ch2_InitNearest(&sc, first);
    for (size_t i = 0; i < distances.size(); ++i) {
      FEATURECONTEXT2 f{};
      f.usRecordTypeOfFeature = static_cast<UINT16>(i);
      (void)ch2_AddNewNearest(&sc, first, distances[i], &f);
    }
    for (int i = 0; i < sc.iNearestCount; ++i) order.push_back(sc.sNearestTable[i].usRecordTypeOfFeature);
    if (sc.iNearestCount < CH2_NEAREST || order.size() > 4 * distances.size()) return order;
  }
}

TEST(FeatureSearchTable, TiesAcrossPagesAreHandedOutOnceEach) {
  const struct {
    const char* pcName;
    std::vector<double> distances;
  } cases[] = {
      // Three at 5 straddle the first page: two on it, the third next, and
      // the nearer ones met after it are not handed out again.
      {"a tie across the page", {5, 1, 2, 3, 4, 5, 0.5, 1.5, 2.5, 5, 3.5}},
      {"twenty-five at one distance", std::vector<double>(25, 1.0)},
      {"two apart by less than a ten-thousandth", {1, 2, 3, 4, 5, 6, 7, 8, 9, 25.07430716967, 11, 25.07439839219, 0.1}},
      {"ties across three pages", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1, 4}},
      {"nine distinct, then ties", {9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 10, 10, 10, 11}},
  };
  for (const auto& c : cases) {
    std::vector<int> want(c.distances.size());
    for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<int>(i);
    std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return c.distances[a] < c.distances[b]; });
    EXPECT_EQ(Pages(c.distances), want) << c.pcName;
  }
}

TEST(FeatureSearchTable, BoxesInMetres) {
  const struct {
    SINT x1, y1, x2, y2, result;
  } cases[] = {
      {10, 10, 90, 90, 2}, {-10, 10, 90, 90, 1}, {-10, -10, 110, 110, 1}, {110, 10, 190, 90, 0},
      {10, 110, 90, 190, 0}, {110, 10, -190, 90, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ch2_CheckBoundingBoxesInMeters(c.x1, c.y1, c.x2, c.y2, 0, 0, 100, 100), c.result) << c.x1 << " " << c.x2;
}

TEST_F(FeatureSearch, SearchesById) {
  const struct {
    const char* pcName;
    UINT32 id;
    ERRORCODE result;
    S32 x;
  } cases[] = {
      {"a buoy", 1005, NV_OK, BuoyX(5)},
      {"a buoy inside a spatial-index group away from (0, 0)", GROUPED_ID, NV_OK, X0 + 42000},
      {"an id nobody carries", 9999, CH2_WARN_NO_POINT_ID, 0},
  };
  for (const auto& c : cases) {
    MAPCONTEXT2 ctx{};
    FEATURECONTEXT2 feat{};
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_FindPointByID(s_pFile->id(), &s_dir, c.id, &ctx, &feat); }));
    EXPECT_EQ(e, c.result) << c.pcName;
    if (e != NV_OK) continue;
    EXPECT_EQ(feat.sFeatureRecordInfo.lLongitudeCoordinates, c.x) << c.pcName;
    EXPECT_EQ(ctx.sMapHeader.slLeftInMercatorMeters, X0) << c.pcName;
  }
  // Another chart's maps are not searched.
  MAPCONTEXT2 ctx{};
  FEATURECONTEXT2 feat{};
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_FindPointByID(s_pFile->id() + 1, &s_dir, 1005, &ctx, &feat); }));
  EXPECT_EQ(e, CH2_WARN_NO_POINT_ID);

  const struct {
    const char* pcName;
    S32 left, bottom, right, top;
    UINT32 id;
    ERRORCODE result;
  } areas[] = {
      {"around the buoy", BuoyX(5) - 10, Y0 + PY - 10, BuoyX(5) + 10, Y0 + PY + 10, 1005, NV_OK},
      {"beside the buoy", BuoyX(5) + 20, Y0 + PY - 10, BuoyX(5) + 40, Y0 + PY + 10, 1005, CH2_WARN_NO_POINT_ID},
      {"around the grouped buoy", X0 + 41000, Y0 + 41000, X0 + 43000, Y0 + 43000, GROUPED_ID, NV_OK},
      {"outside the map", X0 - 9000, Y0, X0 - 1000, Y0 + 100, 1005, CH2_WARN_NO_POINT_ID},
  };
  for (const auto& c : areas) {
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      e = ch2_FindPointByIDInArea(s_pFile->id(), c.left, c.bottom, c.right, c.top, &s_dir, c.id, &ctx, &feat);
    }));
    EXPECT_EQ(e, c.result) << c.pcName;
  }
}

TEST_F(FeatureSearch, SeveralIdsCountEveryFeatureWritten) {
  const struct {
    const char* pcName;
    UINT32 already;
    std::vector<UINT32> ids;
    ERRORCODE result;
    std::vector<UINT32> found;  // entries from `already` on
  } cases[] = {
      {"all found", 0, {1001, 1003, GROUPED_ID}, NV_OK, {1001, 1003, GROUPED_ID}},
      {"one of two found: still counted", 0, {1001, 4242}, NV_OK, {1001}},
      {"none found", 0, {4242}, CH2_WARN_NO_POINT_ID, {}},
      {"after two held", 2, {1010, 4242}, NV_OK, {1010}},
      // The walk meets 1000 and 1003 first; the table is full then.
      {"more asked than the table holds", 8, {1000, 1001, 1002, 1003}, NV_OK, {1000, 1003}},
  };
  for (const auto& c : cases) {
    auto pRes = std::make_unique<IDSEARCHRESULT2>();
    pRes->ulNoOfResults = c.already;
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      e = ch2_FindPointByMultipeIDsInArea(s_pFile->id(), X0, Y0, X0 + SIZE, Y0 + SIZE, &s_dir, c.ids.data(),
                                          static_cast<SINT>(c.ids.size()), pRes.get());
    }));
    EXPECT_EQ(e, c.result) << c.pcName;
    ASSERT_EQ(pRes->ulNoOfResults, c.already + c.found.size()) << c.pcName;
    std::vector<UINT32> found;
    for (UINT32 i = c.already; i < pRes->ulNoOfResults; ++i) {
      m_ctx = pRes->sMapContext[i];
      found.push_back(Id(&pRes->sFeatureContext[i]));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found) << c.pcName;
  }
}

}  // namespace

namespace {

// Scattered buoys, some in point groups: the searches hand out, pass after
// pass, exactly the order of the distances worked out one by one.
TEST(FeatureSearchScattered, PagesFollowTheDistancesOfEveryBuoy) {
  std::mt19937 g(1057);
  CC_MAP map;
  map.left = X0;
  map.bottom = Y0;
  map.right = X0 + SIZE;
  map.top = Y0 + SIZE;
  map.s32ResolutionX = map.s32ResolutionY = SIZE;
  std::vector<POINT> buoys;  // in walk order
  U32 id = 1;
  for (int l = 0; l < 3; ++l) {
    std::vector<CC_FEATURE> features;
    for (int f = 0; f < 20; ++f) {
      if (f % 4 == 0) {
        // A group of members west to east.
        CC_FEATURE group;
        group.u8Type = 42;
        group.u8S57Type = static_cast<U8>(Type("BOYLAT"));
        const S32 x = X0 + static_cast<S32>(g() % (SIZE - 2000)), y = Y0 + static_cast<S32>(g() % (SIZE - 2000));
        for (int k = 0; k < 5; ++k) {
          CC_MEMBER m;
          m.attributes = IdBytes(id++);
          m.x = x + 300 * k;
          m.y = y + static_cast<S32>(g() % 1500);
          group.members.push_back(m);
          buoys.push_back(POINT{m.x, m.y});
        }
        features.push_back(group);
        continue;
      }
      const S32 x = X0 + static_cast<S32>(g() % SIZE), y = Y0 + static_cast<S32>(g() % SIZE);
      features.push_back(Buoy(id++, x, y));
      buoys.push_back(POINT{x, y});
    }
    map.layers.push_back(Layer(static_cast<U8>(88 + 4 * l), features));
  }
  CC_CHART chart;
  chart.maps = {map};
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes));
  const TestChartFile file(bytes);
  MAPHEADER2 header{};
  MAPDIRECTORY2 dir{0, 1, &header};
  const CHARTCONFIG2 cfg{file.id(), TRUE, 2};
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadMapDirectory(&cfg, &dir, nullptr); }));
  ASSERT_EQ(e, NV_OK);
  const struct {
    S32 x, y;
    double maxDistance;
  } positions[] = {{X0 + 25000, Y0 + 25000, 0.0}, {X0 + 10, Y0 + 49990, 0.0}, {X0 + 31000, Y0 + 7000, 4.0},
                   {X0 + 60000, Y0 + 20000, 0.0}};
  for (const auto& p : positions) {
    const POINT where{p.x, p.y};
    std::vector<std::pair<double, UINT32>> expected;
    for (size_t i = 0; i < buoys.size(); ++i) {
      double d = 0.0;
      ASSERT_EQ(ch2_LinearDistance(nullptr, &buoys[i], &where, TRUE, &d), NV_OK);
      if (p.maxDistance == 0.0 || d <= p.maxDistance) expected.emplace_back(d, static_cast<UINT32>(i + 1));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UINT32> want;
    for (const auto& x : expected) want.push_back(x.second);
    MAPCONTEXT2 ctx{};
    (void)ch2_SetMapHeader(&ctx, &header);
    ctx.sMapView.sLeftBottomInMM = POINT{X0, Y0};
    ctx.sMapView.sRightTopInMM = POINT{X0 + SIZE, Y0 + SIZE};
    (void)ch2_SetAllLayersOn(&ctx);
    SEARCHCONTEXT2 sc{};
    sc.sCriteria.lLongitudeCoordinates = p.x;
    sc.sCriteria.lLatitudeCoordinates = p.y;
    sc.sCriteria.fMaxDistance = p.maxDistance;
    std::vector<UINT32> got;
    for (int i = 0; i < 200; ++i) {
      FEATURECONTEXT2 out{};
      ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_FindPoint(&ctx, 0, &out, &sc, i == 0, 0, FALSE); }));
      if (e != NV_OK) break;
      ATTRIBUTEINFO2 a{};
      ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_GetSpecificAttribute(&ctx, &out, &a, CH2_ATTR_UNIQID); }));
      got.push_back(a.uAttributeValue.ulUnsignedInteger);
    }
    EXPECT_EQ(e, CH2_WARN_NO_MORE_FEATURES);
    EXPECT_EQ(got.size(), want.size()) << p.x - X0 << ", " << p.y - Y0;
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
      if (got[i] == want[i]) continue;
      ADD_FAILURE() << "match " << i << " at " << p.x - X0 << ", " << p.y - Y0 << ": buoy " << got[i] << ", not "
                    << want[i] << " at " << expected[i].first << " NM; before " << expected[i - 1].first << ", next " << expected[i + 1].first;
      break;
    }
  }
}

}  // namespace
