// Object texts at a position and contour depth texts: the texts near
// positions of a generated card (lake names at lake level, the depth and the
// symbols nearby otherwise), the exact-depth search on a crafted tile, the
// contour labels of a generated card and their assembly, and the filter that
// keeps labels apart.
#include "lakechart/fnw_objtext.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/cl_utm.h"

namespace {

constexpr S32 E0 = 455000, N0 = 4980000;

// One label as drawn: digits, position, angle, size, unfiltered.
using LABEL = std::tuple<std::string, S32, S32, S32, S32, bool>;

void vRecord(void* pv, const char* pcDigits, S32 s32Length, S32 x, S32 y, S32 s32Angle, S32 s32Size,
             CL_BOOL bNoFilter) {
  static_cast<std::vector<LABEL>*>(pv)->push_back(
      LABEL{std::string(pcDigits, static_cast<size_t>(s32Length)), x, y, s32Angle, s32Size, bNoFilter != FALSE});
}

class ObjectTexts : public LakeTest {
 protected:
  // Every text of an enumeration at a position.
  static std::vector<std::string> Texts(S32 x, S32 y, double dRadius, double dScale, S32* ps32Pick = nullptr) {
    std::vector<std::string> v;
    ObjectTextEnumerator* h = nullptr;
    EXPECT_TRUE(FnwBeginEnumObjectsText(x, y, dRadius, dScale, &h));
    char ac[80];
    memcpy(ac, "stale", 6);
    while (FnwEnumNextObjectText(h, ac, sizeof ac - 1)) {
      v.emplace_back(ac);
      if (v.size() > 50) break;
    }
    EXPECT_STREQ(ac, "") << "no stale text after the last";
    if (ps32Pick != nullptr) *ps32Pick = h->pickState;
    FnwEndEnumObjectsText(h);
    return v;
  }

  // The depth text of a position from the tile the writer made: the pixel's
  // symbol and its depths.
  static std::string PixelText(const lakecard::CARD& card, size_t nGrid, S32 x, S32 y) {
    const lakecard::PLACE p = lakecard::Place(card, nGrid, x, y);
    const double dRes = card.grids[nGrid].dResolution;
    const S32 u = static_cast<S32>((x - p.s32CellE) / dRes), v = static_cast<S32>((y - p.s32CellN) / dRes);
    const std::vector<U8> image = lakecard::TileImage(card, nGrid, p.s32Cell);
    const U8 u8 = image[static_cast<size_t>(lakecard::PIXEL_OFFSET + v * card.s32TilePixels + u)];
    if (u8 == lakecard::LAND) return "-999";
    const auto [s32Shallow, s32Deep] = lakecard::SymbolDepths(card.basin)[u8 - 1u];
    return s32Deep == 0 ? std::to_string(s32Shallow) + " feet "
                        : std::to_string(s32Shallow) + " to " + std::to_string(s32Deep) + " feet ";
  }
};

TEST_F(ObjectTexts, TextsNearPositionsOfAGeneratedCard) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("card"));
  // A symbol on land, where no tile is.
  card.points.push_back(lakecard::POINT_OBJECT{20, 12, 0, E0 + 300.0, N0 + 300.0, ""});
  ASSERT_TRUE(lakecard::bWriteCard(card));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const double e = card.basin.dCentreE, n = card.basin.dCentreN;
  const auto At = [&card](size_t i) { return lakecard::Place(card, 1, card.points[i].dE, card.points[i].dN); };
  const lakecard::PLACE sRamp = At(0), sRock = At(1), sLand = At(4);
  struct CASE {
    const char* pcName;
    S32 x, y;
    double dRadius, dScale;
    std::vector<std::string> want;
    S32 s32Pick;
  };
  const CASE cases[] = {
      {"lake level: the most populous lake name",
       static_cast<S32>(e),
       static_cast<S32>(n),
       1000,
       8.0,
       {"Test Lake"},
       0},
      {"lake level near the cove only",
       static_cast<S32>(e + 600),
       static_cast<S32>(n + 600),
       100,
       8.0,
       {"Shoal Cove"},
       0},
      {"lake level with no lake near", E0 + 200, N0 + 200, 100, 8.0, {}, 0},
      {"the depth, then a symbol's long text",
       sRock.s32E,
       sRock.s32N,
       2,
       2.0,
       {PixelText(card, 2, sRock.s32E, sRock.s32N), "Rock pile, 2 ft at low water"},
       2},
      {"the depth, then a symbol's name from the symbol list",
       sRamp.s32E,
       sRamp.s32N,
       2,
       2.0,
       {PixelText(card, 2, sRamp.s32E, sRamp.s32N), "Boat Ramp"},
       2},
      {"no depth on land: the symbols are the texts", sLand.s32E, sLand.s32N, 50, 2.0, {"Boat Ramp"}, 0},
      {"nothing at all", E0 - 3000, N0 - 3000, 50, 2.0, {}, 0},
      {"the 4 m grid gives depths as well",
       sRock.s32E,
       sRock.s32N,
       2,
       4.0,
       {PixelText(card, 1, sRock.s32E, sRock.s32N), "Rock pile, 2 ft at low water"},
       2},
  };
  for (const CASE& c : cases) {
    S32 s32Pick = -1;
    EXPECT_EQ(Texts(c.x, c.y, c.dRadius, c.dScale, &s32Pick), c.want) << c.pcName;
    // An exact depth is a contour pixel: the writer's text ends "feet " with no " to ".
    const bool bExact =
        !c.want.empty() && c.want[0].find(" to ") == std::string::npos && c.want[0].find("feet") != std::string::npos;
    EXPECT_EQ(s32Pick, bExact ? FNW_PICK_EXACT : c.s32Pick) << c.pcName;
  }
  // The chart view's calls: from latitude and longitude, texts cut to the
  // capacity given.
  double dLat = 0, dLon = 0;
  ASSERT_TRUE(UTMtoLL(CL_WGS84, n, e, 15, 1, &dLat, &dLon));
  ObjectTextEnumerator* h = reinterpret_cast<ObjectTextEnumerator*>(1);
  EXPECT_FALSE(ClBeginEnumObjectsText(nullptr, dLat, dLon, 1000, 8.0, &h)) << "no instance";
  EXPECT_EQ(h, nullptr);
  ASSERT_TRUE(ClBeginEnumObjectsText(reinterpret_cast<ClInstanceHandle>(&card), dLat, dLon, 1000, 8.0, &h));
  char ac[5];
  EXPECT_FALSE(ClEnumNextObjectText(h, ac, 0));
  EXPECT_TRUE(ClEnumNextObjectText(h, ac, sizeof ac));
  EXPECT_STREQ(ac, "Test");
  EXPECT_FALSE(ClEnumNextObjectText(h, ac, sizeof ac));
  ClEndEnumObjectsText(h);
  ClEndEnumObjectsText(nullptr);
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

// A tile of 1 m pixels, all of the area 10 to 15 but two contour pixels
// beside the position.
TEST_F(ObjectTexts, ExactDepthSearchOnACraftedTile) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("crafted"), 16);
  card.grids = {lakecard::GRID{7, 1.0, 1, 1}};
  card.s32MaxDepthLayer = 0;
  card.eSymbolList = lakecard::SYMBOL_LIST::NONE;
  ASSERT_TRUE(lakecard::bWriteCard(card));
  // Symbols: 0 the area 10 to 15, 1 a contour at 12, 2 a contour at 14.
  ASSERT_TRUE(
      lakecard::bWriteFile(card.sFolder + "mnsymls2.bin", {0, 0, 2, 0, 10, 0, 15, 0, 12, 0, 0, 0, 14, 0, 0, 0}));
  std::vector<U8> pixels(16 * 16, 1);
  pixels[7 * 16 + 6] = 2;  // (u + 1, v + 2) of (5, 5): distance 3
  pixels[6 * 16 + 7] = 3;  // (u + 2, v + 1): distance 3 as well
  pixels[12 * 16 + 12] = 2;
  const std::vector<U8> image = lakecard::BmpImage(16, 16, pixels, lakecard::TilePalette(card));
  ASSERT_TRUE(lakecard::bWriteFile(
      card.sFolder + "mn7A.bin", lakecard::TileFile({lakecard::RECORD{0, lakecard::EncodeTile(image)}}, 16, 16, 4, 2)));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  struct CASE {
    const char* pcName;
    S32 u, v;  // the pixel of the position
    double dRadius, dScale;
    const char* pcText;
    S32 s32Pick, s32Column, s32Row;
  };
  const CASE cases[] = {
      {"of two at distance 3 the one in column u + 1", 5, 5, 10, 1.0, "12 feet ", FNW_PICK_EXACT, 6, 7},
      {"on a contour pixel", 6, 7, 10, 1.0, "12 feet ", FNW_PICK_EXACT, 6, 7},
      {"no contour within the square: the area", 5, 5, 2, 1.0, "10 to 15 feet ", FNW_PICK_TEXT, 0, 0},
      {"a contour pixel diagonal to the position", 11, 11, 6, 1.0, "12 feet ", FNW_PICK_EXACT, 12, 12},
      {"a zoom not known: counted at the grid's scale", 5, 5, 10, 0.0, "12 feet ", FNW_PICK_EXACT, 6, 7},
      {"a zoom not known and an outsized radius", 5, 5, 1e12, 0.0, "12 feet ", FNW_PICK_EXACT, 6, 7},
  };
  for (const CASE& c : cases) {
    ObjectTextEnumerator* h = nullptr;
    ASSERT_TRUE(FnwBeginEnumObjectsText(E0 + c.u, N0 + c.v, c.dRadius, c.dScale, &h)) << c.pcName;
    char ac[40] = "stale";
    ASSERT_TRUE(FnwEnumNextObjectText(h, ac, sizeof ac - 1)) << c.pcName;
    EXPECT_STREQ(ac, c.pcText) << c.pcName;
    EXPECT_EQ(h->pickState, c.s32Pick) << c.pcName;
    if (c.s32Pick == FNW_PICK_EXACT) {
      EXPECT_EQ(h->pickColumn, c.s32Column) << c.pcName;
      EXPECT_EQ(h->pickRow, c.s32Row) << c.pcName;
      EXPECT_EQ(h->pickX, E0 + c.s32Column) << c.pcName;
      EXPECT_EQ(h->pickY, N0 + c.s32Row) << c.pcName;
      EXPECT_EQ(h->pickCell, 0) << c.pcName;
      EXPECT_EQ(h->pickLayer, 0) << c.pcName;
      EXPECT_EQ(memcmp(h->pickCode, image.data() + lakecard::BMP_HEADER + 4 * 2, 4), 0) << c.pcName;
    }
    EXPECT_FALSE(FnwEnumNextObjectText(h, ac, sizeof ac - 1)) << c.pcName << ": no symbols here";
    FnwEndEnumObjectsText(h);
  }
}

TEST_F(ObjectTexts, ContourLabelsOfAGeneratedCard) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("labels"));
  card.s32ContourTextFiles = 2;
  ASSERT_TRUE(lakecard::bWriteCard(card));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  std::vector<LABEL> want;
  for (const lakecard::CONTOUR_LABEL& l : card.contourLabels) {
    const lakecard::PLACE p = lakecard::Place(card, card.nContourTextGrid, l.dE, l.dN, true);
    const S32 n = static_cast<S32>(l.sDigits.size());
    const S32 s32X = std::clamp<S32>(p.s16X, 20 * n, 10000 - 20 * n);
    want.push_back(
        LABEL{l.sDigits, p.s32CellE + (s32X / 10) * p.s32CellSize / 1000, p.s32N, l.s16Angle, l.s16Size, l.bNoFilter});
  }
  ASSERT_GT(want.size(), 5u);
  std::vector<LABEL> got;
  FNW_CELL_WALK walk;
  for (U8 u8Letter = 'A'; u8Letter <= 'C'; ++u8Letter) {
    const bool bFile = u8Letter < 'C';
    EXPECT_EQ(GetFnwCTextInit(2048, 2048, E0 + 2048, N0 + 1536, 2.0, &walk, u8Letter) != FALSE, bFile);
    while (ContourTextBlock* p = GetFnwCTextTile(&walk)) {
      EXPECT_EQ(p->u8Letter, u8Letter);
      FnwDrawContourTextBlock(p, vRecord, &got);
      cl_free(p);
    }
    GetFnwCTextTerminate();
  }
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
  // A window over the west half reads only the labels there.
  got.clear();
  ASSERT_TRUE(GetFnwCTextInit(256, 2048, E0 + 256, N0 + 1536, 2.0, &walk, 'A'));
  while (ContourTextBlock* p = GetFnwCTextTile(&walk)) {
    EXPECT_LE(p->bounds.s32MinX, E0 + 513);
    FnwDrawContourTextBlock(p, vRecord, &got);
    cl_free(p);
  }
  GetFnwCTextTerminate();
  EXPECT_LT(got.size(), want.size());
  EXPECT_GT(got.size(), 0u);
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(ObjectTexts, LabelsAssembledFromCharacterRecords) {
  struct REC {
    S16 s16Position;
    char c;
    S16 x, y, s16Size, s16Angle;
  };
  struct CASE {
    const char* pcName;
    std::vector<REC> records;
    std::vector<LABEL> want;
  };
  // The cell: 1,000 m wide, 2,000 m high, from (0, 0).
  const CASE cases[] = {
      {"two characters: their mean position, mean angle, last size",
       {{0, '1', 1000, 5000, 14, 100}, {1, '5', 1200, 5000, 16, 200}},
       {LABEL{"15", 110, 1000, 150, 16, false}}},
      {"y counts from the north edge", {{0, '7', 0, 2500, 12, 0}}, {LABEL{"7", 0, 1500, 0, 12, false}}},
      {"a position 0 starts the next label",
       {{0, '1', 100, 100, 10, 0}, {1, '2', 100, 100, 10, 0}, {0, '3', 9000, 9000, 11, 50}},
       {LABEL{"12", 10, 1980, 0, 10, false}, LABEL{"3", 900, 200, 50, 11, false}}},
      {"a '!' after the digits: drawn unfiltered",
       {{0, '4', 5000, 5000, 14, 0}, {1, '!', 5000, 5000, 14, 0}},
       {LABEL{"4", 500, 1000, 0, 14, true}}},
      {"a '!' before the digits holds no longer",
       {{0, '!', 5000, 5000, 14, 0}, {1, '8', 5000, 5000, 14, 0}},
       {LABEL{"8", 500, 1000, 0, 14, false}}},
      {"four characters",
       {{0, '1', 0, 0, 9, 0}, {1, '2', 0, 0, 9, 0}, {2, '3', 0, 0, 9, 0}, {3, '4', 0, 0, 9, 0}},
       {LABEL{"1234", 0, 2000, 0, 9, false}}},
      {"five characters: damaged, not drawn; the next label is",
       {{0, '1', 0, 0, 9, 0},
        {1, '2', 0, 0, 9, 0},
        {2, '3', 0, 0, 9, 0},
        {3, '4', 0, 0, 9, 0},
        {4, '5', 0, 0, 9, 0},
        {5, '6', 0, 0, 9, 0},
        {0, '9', 0, 0, 9, 0}},
       {LABEL{"9", 0, 2000, 0, 9, false}}},
      {"nothing", {}, {}},
  };
  for (const CASE& c : cases) {
    std::vector<U8> storage(sizeof(ContourTextBlock) + c.records.size() * FNW_CTEXT_RECORD_SIZE + 8);
    auto* p = reinterpret_cast<ContourTextBlock*>(storage.data());
    *p = ContourTextBlock{0,
                          'A',
                          static_cast<S32>(c.records.size()),
                          FNW_POINT{0, 0},
                          FNW_BOUNDS{0, 0, 1000, 2000},
                          storage.data() + sizeof(ContourTextBlock)};
    for (size_t i = 0; i < c.records.size(); ++i) {
      const REC& r = c.records[i];
      const std::vector<U8> b = lakecard::ContourTextRecord(r.s16Position, r.c, r.x, r.y, r.s16Size, r.s16Angle);
      memcpy(p->pu8Records + i * FNW_CTEXT_RECORD_SIZE, b.data(), b.size());
    }
    std::vector<LABEL> got;
    FnwDrawContourTextBlock(p, vRecord, &got);
    EXPECT_EQ(got, c.want) << c.pcName;
  }
}

// Labels of the same depth keep 300 pixels apart (city-block), of different
// depths 48; the list of drawn labels holds 2,048 and then lets labels
// through unrecorded.
TEST_F(ObjectTexts, NearbyLabelFilter) {
  const lakecard::CARD card = WriteDefaultCard("filter", 64);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const S32 x = E0 + 2048, y = N0 + 1536;
  FNW_CELL_WALK walk;
  ASSERT_TRUE(GetFnwCTextInit(800, 800, x, y, 1.0, &walk, 'A'));
  EXPECT_EQ(SameDepthFilter, 300);
  EXPECT_EQ(DiffDepthFilter, 48);
  struct CASE {
    const char* pcName;
    S32 s32Depth, dx, dy;
    bool bDropped;
  };
  const CASE cases[] = {
      {"the first", 10, 0, 0, false},
      {"the same depth 200 m away", 10, 200, 0, true},
      {"the same depth 310 m away", 10, 150, 160, false},
      {"another depth 50 m away", 20, 50, 0, false},
      {"another depth 47 m away", 30, 0, 47, true},
      {"outside the image", 40, 402, 0, true},
      {"on the image's edge", 50, -401, -401, false},
  };
  for (const CASE& c : cases) {
    const S32 n = nTextInImage;
    EXPECT_EQ(FilterNearbyText(c.s32Depth, x + c.dx, y + c.dy) != FALSE, c.bDropped) << c.pcName;
    EXPECT_EQ(nTextInImage, n + (c.bDropped ? 0 : 1)) << c.pcName;
  }
  DoFilter = FALSE;
  const S32 n = nTextInImage;
  EXPECT_FALSE(FilterNearbyText(10, x + 200, y));
  EXPECT_FALSE(FilterNearbyText(10, x + 5000, y));
  EXPECT_EQ(nTextInImage, n) << "nothing recorded";
  DoFilter = TRUE;
  // With no distance kept the list fills up.
  SameDepthFilter = DiffDepthFilter = 0;
  while (nTextInImage < FNW_MAX_LABELS_IN_IMAGE) ASSERT_FALSE(FilterNearbyText(1, x, y));
  EXPECT_FALSE(FilterNearbyText(1, x, y));
  EXPECT_EQ(nTextInImage, FNW_MAX_LABELS_IN_IMAGE);
  GetFnwCTextTerminate();
  EXPECT_EQ(TextInImageBuffer, nullptr);
  EXPECT_FALSE(FilterNearbyText(1, x, y)) << "no list: drawn, unrecorded";
  EXPECT_EQ(nTextInImage, 0);

  FNW_TILE t{};
  t.s32TileWidth = t.s32TileHeight = 100;
  t.s32MinX = x - 500;
  t.s32MinY = y - 500;
  t.s32MaxX = x + 500;
  t.s32MaxY = y + 500;
  EXPECT_TRUE(TilePointOnScreen(50, 50, &t));
  EXPECT_TRUE(TilePointOnScreen(90, 90, &t)) << "400 m from the centre";
  EXPECT_FALSE(TilePointOnScreen(95, 50, &t)) << "450 m east";
  EXPECT_EQ(GetCTextTileFromBuffer(0, 'A'), nullptr);
}

}  // namespace
