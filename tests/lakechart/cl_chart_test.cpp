// The engine instance and ClRenderChart on generated cards under a card
// root: creation and release, grid-north and scale corrections, a full
// labelled render, and every error result with the destination untouched.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "lake_fixture.h"
#include "lakechart/cl_chart.h"
#include "lakechart/cl_instance.h"
#include "lakechart/cl_lakelist.h"
#include "lakechart/cl_utm.h"

namespace {

constexpr U8 UNTOUCHED = 0xEE;

class ChartTest : public LakeTest {
 protected:
  static constexpr S32 W = 800, H = 480;

  void SetUp() override {
    LakeTest::SetUp();
    m_sRoot = Folder("root");
    m_card = lakecard::DefaultCard(m_sRoot + "Fenwater/", 64);
  }
  void TearDown() override {
    ClDestroyInstance(m_h);
    LakeTest::TearDown();
  }

  void Open() {
    ASSERT_TRUE(lakecard::bWriteCard(m_card));
    m_h = ClCreateInstance(m_sRoot.c_str(), nullptr);
    ASSERT_NE(m_h, nullptr);
  }

  // A north-up request centred on a world point of the card.
  ClRenderChartParams Request(double e, double n, double s) const {
    ClRenderChartParams p{};
    EXPECT_TRUE(UTMtoLL(CL_WGS84, n, e, m_card.s32Zone, 1, &p.dblLatitude, &p.dblLongitude));
    p.dblScale = s;
    p.bIsNorthUp = TRUE;
    p.iWantDepthColors = 1;
    p.iWantContourLines = 1;
    return p;
  }

  S32 Render(ClRenderChartParams* p, ClAbortCallback pfn = nullptr, void* pv = nullptr) {
    m_dest.assign(W * H, UNTOUCHED);
    const ClBitmap bm{W, H, m_dest.data()};
    return ClRenderChart(m_h, p, &bm, pfn, pv);
  }

  bool Untouched() const {
    return std::all_of(m_dest.begin(), m_dest.end(), [](U8 u) { return u == UNTOUCHED; });
  }

  std::string m_sRoot;
  lakecard::CARD m_card;
  ClInstanceHandle m_h = nullptr;
  std::vector<U8> m_dest;
};

TEST_F(ChartTest, InstancesOpenTheCardFolderAndGiveEverythingBack) {
  Open();
  EXPECT_EQ(m_h->s32Zone, m_card.s32Zone);
  EXPECT_STREQ(m_h->acFolder, (m_sRoot + "Fenwater/").c_str());
  EXPECT_EQ(ClLakeListGetNumberOfRecords(m_h), 2);
  ClPalette* pPalette = nullptr;
  EXPECT_EQ(ClGetChartPalette(m_h, &pPalette), clError_Success);
  EXPECT_EQ(pPalette, &m_h->work.palette);
  char ac[11];
  EXPECT_TRUE(ClChartCardName(m_sRoot.c_str(), ac, sizeof ac));
  EXPECT_STREQ(ac, "TEST LAKE");
  EXPECT_FALSE(IsPlotsmithMetric());
  ClDestroyInstance(m_h);
  m_h = nullptr;
  EXPECT_EQ(ClHeapUnitsInUse(), 0);

  const struct {
    const char* pcName;
    std::string sRoot;
  } failing[] = {
      {"no card", Folder("empty")},
      {"root too long for the folder path", m_sRoot + std::string(120, 'x') + "/"},
  };
  for (const auto& f : failing) {
    SCOPED_TRACE(f.pcName);
    EXPECT_EQ(ClCreateInstance(f.sRoot.c_str(), nullptr), nullptr);
    EXPECT_EQ(ClHeapUnitsInUse(), 0);
  }
  // Without a heap nothing can be created.
  void* pv = nullptr;
  ASSERT_TRUE(ClReleaseHeap(&pv));
  EXPECT_EQ(ClCreateInstance(m_sRoot.c_str(), nullptr), nullptr);
  ASSERT_TRUE(ClSetHeap(m_heap.data(), HEAP_BYTES));
}

TEST_F(ChartTest, CreatePathMovesToAnotherCardOrGivesTheRecordBack) {
  Open();
  lakecard::CARD other = lakecard::DefaultCard(Folder("other") + "Fenwater/", 64);
  other.lakes.pop_back();
  ASSERT_TRUE(lakecard::bWriteCard(other));
  ASSERT_EQ(ClCreatePath(m_h, Folder("other").c_str(), nullptr, 0), m_h);
  EXPECT_EQ(ClLakeListGetNumberOfRecords(m_h), 1);
  EXPECT_EQ(ClCreatePath(m_h, Folder("none").c_str(), nullptr, 0), nullptr);
  m_h = nullptr;
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(ChartTest, GridNorthRotation) {
  // Zone 15's central meridian is 93 W; the convergence grows with the
  // distance from it and the sine of the latitude.
  const struct {
    double dLat, dLon;
    S32 s32Heading, s32Rotation;
  } cases[] = {
      {45.0, -93.0, 0, 0},     {45.0, -93.0, 90, 90},   {45.0, -91.0, 0, 359},  // about +1.4 degrees
      {45.0, -95.3, 0, 2},     // about -1.6
      {45.0, -95.8, 359, 1},   // about -2: 361
      {45.0, -93.0, -90, 270}, {45.0, -93.0, 720, 0},
  };
  for (const auto& c : cases) {
    S32 r = -1;
    ASSERT_TRUE(ClGridRotation(15, 1, c.dLat, c.dLon, c.s32Heading, &r));
    EXPECT_EQ(r, c.s32Rotation) << c.dLon << " " << c.s32Heading;
  }
  S32 r = 0;
  EXPECT_FALSE(ClGridRotation(15, 1, 95.0, -93.0, 0, &r));
  EXPECT_FALSE(ClGridRotation(15, 1, NAN, -93.0, 0, &r));
}

TEST_F(ChartTest, ScaleIsCorrectedForTheProjection) {
  // The correction measures a diagonal of one minute of latitude by one
  // minute / cos(latitude) of longitude. On the central meridian its UTM
  // length is 0.9996 of the ellipsoid's, from the WGS-84 radii of curvature.
  const double a = 6378137.0, e2 = 0.00669437999014, phi = 45.0 * M_PI / 180.0;
  const double w = std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
  const double dNorth = a * (1.0 - e2) / (w * w * w) * (M_PI / 180.0 / 60.0);
  const double dEast = a / w * std::cos(phi) * (M_PI / 180.0 / 60.0) / std::cos(0.017453333333333335 * 45.0);
  const double dWant = 10.0 * 0.9996 * std::hypot(dNorth, dEast) / (std::sqrt(2.0) * 1852.0);
  double s = 10.0;
  ASSERT_TRUE(ClUtmScale(15, 1, 45.0, -93.0, &s));
  EXPECT_NEAR(s, dWant, 0.0005);
  // Farther from the meridian the scale factor grows.
  double sFar = 10.0;
  ASSERT_TRUE(ClUtmScale(15, 1, 45.0, -89.0, &sFar));
  EXPECT_GT(sFar, s + 0.005);
  double sBad = 0.0;
  EXPECT_FALSE(ClUtmScale(15, 1, 45.0, -93.0, &sBad));
}

TEST_F(ChartTest, ALabelledRenderFillsTheDestination) {
  Open();
  S32 x = -1, y = -1;
  ClRenderChartParams p = Request(m_card.basin.dCentreE, m_card.basin.dCentreN, 4.0);
  EXPECT_FALSE(ClCalcPixelCoord(m_h, &p, W, H, p.dblLatitude, p.dblLongitude, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ASSERT_EQ(Render(&p), clError_Success);
  EXPECT_TRUE(m_h->bImageValid);
  EXPECT_NE(p.dblScale, 4.0);
  EXPECT_NEAR(p.dblScale, 4.0, 0.02);
  EXPECT_EQ(m_h->work.s32Width, 932);
  EXPECT_EQ(m_h->work.s32Height, 932);
  EXPECT_TRUE(std::none_of(m_dest.begin(), m_dest.end(), [](U8 u) { return u == UNTOUCHED; }));
  // Water, land and the labels' black all have entries.
  EXPECT_GT(m_h->work.palette.nColorCount, 10);
  bool bBlack = false;
  for (S32 i = 0; i < m_h->work.palette.nColorCount; ++i) {
    const ClColor& c = m_h->work.palette.colors[i];
    bBlack = bBlack || (c.ucRed == 0 && c.ucGreen == 0 && c.ucBlue == 0 &&
                        std::count(m_dest.begin(), m_dest.end(), static_cast<U8>(i)) > 0);
  }
  EXPECT_TRUE(bBlack);
  // The centre lies in the middle; 100 m east a quarter of 100 pixels right.
  ASSERT_TRUE(ClCalcPixelCoord(m_h, &p, W, H, p.dblLatitude, p.dblLongitude, &x, &y));
  EXPECT_EQ(x, W / 2);
  EXPECT_EQ(y, H / 2);
  double dLat = 0, dLon = 0;
  ASSERT_TRUE(UTMtoLL(CL_WGS84, m_card.basin.dCentreN, m_card.basin.dCentreE + 100, 15, 1, &dLat, &dLon));
  ASSERT_TRUE(ClCalcPixelCoord(m_h, &p, W, H, dLat, dLon, &x, &y));
  EXPECT_NEAR(x, W / 2 + 25, 1);
  EXPECT_NEAR(y, H / 2, 1);

  // Turned by a heading, the same view draws as well.
  p = Request(m_card.basin.dCentreE, m_card.basin.dCentreN, 4.0);
  p.bIsNorthUp = FALSE;
  p.iHeadingRotation = 30;
  ASSERT_EQ(Render(&p), clError_Success);
  EXPECT_GE(m_h->lastRequest.iHeadingRotation, 29);
  EXPECT_LE(m_h->lastRequest.iHeadingRotation, 31);
}

// In a turned view the symbols sit where their positions fall in the
// turned chart.
TEST_F(ChartTest, SymbolsTurnWithTheChart) {
  Open();
  ClRenderChartParams p = Request(m_card.basin.dCentreE, m_card.basin.dCentreN, 4.0);
  p.bIsNorthUp = FALSE;
  p.iHeadingRotation = 30;
  ASSERT_EQ(Render(&p), clError_Success);
  S32 s32Symbol = -1;
  for (S32 i = 0; i < m_h->work.palette.nColorCount; ++i) {
    const ClColor& c = m_h->work.palette.colors[i];
    if (CL_u32Rgb(c.ucRed, c.ucGreen, c.ucBlue) == lakecard::SYMBOL_COLOUR) s32Symbol = i;
  }
  ASSERT_GE(s32Symbol, 0);
  S32 nChecked = 0;
  for (const lakecard::POINT_OBJECT& o : m_card.points) {
    if (!o.sName.empty() || o.s16TextFlag == 1) continue;  // chart texts, not symbols
    const lakecard::PLACE place = lakecard::Place(m_card, m_card.nObjectGrid, o.dE, o.dN);
    double dLat = 0, dLon = 0;
    ASSERT_TRUE(UTMtoLL(CL_WGS84, place.s32N, place.s32E, 15, 1, &dLat, &dLon));
    S32 x = 0, y = 0;
    ASSERT_TRUE(ClCalcPixelCoord(m_h, &m_h->lastRequest, W, H, dLat, dLon, &x, &y));
    // The centre of the symbol's pixels within 10 pixels of that point.
    double dSumX = 0, dSumY = 0;
    S32 n = 0;
    for (S32 row = std::max(0, y - 10); row <= std::min(H - 1, y + 10); ++row) {
      for (S32 col = std::max(0, x - 10); col <= std::min(W - 1, x + 10); ++col) {
        if (m_dest[static_cast<size_t>(row) * W + col] != s32Symbol) continue;
        dSumX += col;
        dSumY += row;
        ++n;
      }
    }
    ASSERT_GT(n, 30) << o.s16Symbol;
    EXPECT_NEAR(dSumX / n, x, 1.5) << o.s16Symbol;
    EXPECT_NEAR(dSumY / n, y, 1.5) << o.s16Symbol;
    ++nChecked;
  }
  EXPECT_EQ(nChecked, 2);
}

TEST_F(ChartTest, ErrorResultsLeaveTheDestinationUntouched) {
  // A damaged tile in the finest grid's sub-file B.
  const lakecard::GRID& g = m_card.grids[2];
  Open();
  std::vector<lakecard::RECORD> records;
  for (S32 row = 0; row < g.s32Rows; ++row) {
    for (S32 col = g.s32Cols / 3; col < 2 * g.s32Cols / 3; ++col) {
      const std::vector<U8> image = lakecard::TileImage(m_card, 2, col + row * g.s32Cols);
      if (!image.empty()) records.push_back(lakecard::RECORD{col + row * g.s32Cols, lakecard::EncodeTile(image)});
    }
  }
  ASSERT_GT(records.size(), 2u);
  records[1].data.assign(200, 0x5A);
  const std::string sDamaged = m_card.sFolder + "mn3B.bin";
  const std::vector<U8> sound = [&] {
    std::ifstream f(sDamaged, std::ios::binary);
    return std::vector<U8>(std::istreambuf_iterator<char>(f), {});
  }();

  const double e = m_card.basin.dCentreE, n = m_card.basin.dCentreN;
  ClRenderChartParams p = Request(e, n, 4.0);
  ASSERT_EQ(Render(&p), clError_Success);
  const ClPalette sGood = m_h->work.palette;

  const struct {
    const char* pcName;
    S32 s32Result;
  } cases[] = {
      {"latitude beyond the pole", clError_InvalidLatLon},
      {"latitude not a number", clError_InvalidLatLon},
      {"no room for the work image", clError_ChartMemAlloc},
      {"damaged tile", clError_ChartDbAccess},
      {"abort", clError_ChartRenderAbort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcName);
    p = Request(e, n, 4.0);
    ABORT_AFTER asked{1};
    void* pvBlock = nullptr;
    S32 s32Result = -1;
    if (c.s32Result == clError_InvalidLatLon) {
      p.dblLatitude = c.pcName[9] == 'b' ? 95.0 : NAN;
      s32Result = Render(&p);
      EXPECT_EQ(p.dblScale, 4.0);
    } else if (c.s32Result == clError_ChartMemAlloc) {
      // A smaller work image first frees the one there; then the heap is
      // filled to just below what 800 x 480 needs.
      ClDestroyInstance(m_h);
      m_h = ClCreateInstance(m_sRoot.c_str(), nullptr);
      ASSERT_NE(m_h, nullptr);
      pvBlock = cl_malloc(ClFreeMemorySize() - (CL_WORK_IMAGE_RESERVE + 932 * 932) + 8);
      ASSERT_NE(pvBlock, nullptr);
      ASSERT_LT(ClFreeMemorySize() - CL_WORK_IMAGE_RESERVE, 932 * 932);
      s32Result = Render(&p);
    } else if (c.s32Result == clError_ChartDbAccess) {
      ASSERT_TRUE(lakecard::bWriteFile(sDamaged, lakecard::TileFile(records, 64, 64, 4, 2)));
      ASSERT_EQ(ClCreatePath(m_h, m_sRoot.c_str(), nullptr, 0), m_h);
      s32Result = Render(&p);
      ASSERT_TRUE(lakecard::bWriteFile(sDamaged, sound));
      ASSERT_EQ(ClCreatePath(m_h, m_sRoot.c_str(), nullptr, 0), m_h);
    } else {
      s32Result = Render(&p, bAbortAfter, &asked);
      EXPECT_EQ(asked.s32Calls, 1);  // at once
      EXPECT_NE(p.dblScale, 4.0);
    }
    EXPECT_EQ(s32Result, c.s32Result);
    EXPECT_TRUE(Untouched());
    EXPECT_FALSE(m_h->bImageValid);
    S32 x = 1, y = 1;
    EXPECT_FALSE(ClCalcPixelCoord(m_h, &p, W, H, p.dblLatitude, p.dblLongitude, &x, &y));
    if (pvBlock != nullptr) cl_free(pvBlock);
    // The view renders again afterwards.
    p = Request(e, n, 4.0);
    ASSERT_EQ(Render(&p), clError_Success);
    EXPECT_EQ(m_h->work.palette.nColorCount, sGood.nColorCount);
  }
  // The palette before a failed render is put back.
  p = Request(e, n, 4.0);
  ABORT_AFTER asked{1};
  ASSERT_EQ(Render(&p, bAbortAfter, &asked), clError_ChartRenderAbort);
  EXPECT_EQ(memcmp(&m_h->work.palette, &sGood, sizeof sGood), 0);
}

TEST_F(ChartTest, MissingFontsAndPicturesAreReportedAfterTheChartIsDrawn) {
  m_card.fontSizes = {14, 16};  // no 18
  Open();
  ClRenderChartParams p = Request(m_card.basin.dCentreE, m_card.basin.dCentreN, 4.0);
  EXPECT_EQ(Render(&p), clError_FontFileMissing);
  EXPECT_FALSE(m_h->bImageValid);
  EXPECT_FALSE(Untouched());
  std::filesystem::remove(m_card.sFolder + "fonts.txt");
  EXPECT_EQ(Render(&p), clError_FontFileIo);
  m_card.fontSizes = {14, 16, 18};
  m_card.bPictures = false;
  ASSERT_TRUE(lakecard::bWriteCard(m_card));
  for (const auto& f : std::filesystem::directory_iterator(m_card.sFolder)) {
    if (f.path().extension() == ".bmp") std::filesystem::remove(f.path());
  }
  EXPECT_EQ(Render(&p), clError_FileIo);
}

}  // namespace
