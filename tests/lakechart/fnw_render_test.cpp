// Chart image rendering: a generated basin rendered into the work image
// matches its golden (palette indices and palette, kept as an 8-bit PNG);
// missing sub-files leave the background; an abort ends the render with the
// read buffer emptied; damaged tiles are reported; the grid choice, scale
// snapping, contour-line limits, coarser passes and the view transforms.
//
// To write the golden anew after a deliberate change:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_lakechart --gtest_filter='Render.GoldenBasin'
#include "lakechart/fnw_render.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/fnw_colors.h"
#include "test_png.h"

namespace {

constexpr S32 E0 = 455000, N0 = 4980000;

class Render : public LakeTest {
 protected:
  void TearDown() override {
    BmDestroy(&m_work);
    LakeTest::TearDown();
  }

  // A square work image cleared to the background colour, as the instance
  // prepares it before each render.
  void NewWork(S32 s32Side) {
    BmDestroy(&m_work);
    ASSERT_TRUE(BmCreate(&m_work, s32Side, s32Side, nullptr));
    S32 s32Index = -1;
    ASSERT_TRUE(PaletteColorAdd(&m_work.palette, CL_u32Rgb(64, 64, 64), &s32Index));
    ASSERT_EQ(s32Index, 0);
    BmClear(&m_work, 0);
  }

  static FNW_RENDER Request(S32 s32Side, S32 e, S32 n, double dScale) {
    FNW_RENDER r{};
    r.s32Width = r.s32Height = s32Side;
    r.s32CentreEasting = e;
    r.s32CentreNorthing = n;
    r.dScale = dScale;
    r.s32DepthColors = 4;
    r.s32ContourLines = 1;
    return r;
  }

  // The work image as an 8-bit PNG image: rows top first.
  testpng::INDEXED Indexed() const {
    testpng::INDEXED im;
    im.nWidth = m_work.s32Width;
    im.nHeight = m_work.s32Height;
    for (S32 y = 0; y < m_work.s32Height; ++y) {
      const U8* pu8Row = m_work.pu8Pixels + static_cast<size_t>(m_work.s32Height - 1 - y) * m_work.s32Width;
      im.pixels.insert(im.pixels.end(), pu8Row, pu8Row + m_work.s32Width);
    }
    for (S32 i = 0; i < m_work.palette.nColorCount; ++i) {
      const ClColor& c = m_work.palette.colors[i];
      im.rgb.insert(im.rgb.end(), {c.ucRed, c.ucGreen, c.ucBlue});
    }
    return im;
  }

  S32 Background() const {
    const size_t n = static_cast<size_t>(m_work.s32Width) * m_work.s32Height;
    return static_cast<S32>(std::count(m_work.pu8Pixels, m_work.pu8Pixels + n, 0));
  }

  BM_IMAGE m_work{};
};

TEST_F(Render, GoldenBasin) {
  const lakecard::CARD card = WriteDefaultCard();
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  NewWork(512);
  // 3 m per pixel: the 2 m grid shrunk; the window cuts cells on every side
  // and takes in the shoal east of the centre.
  FNW_RENDER r = Request(512, E0 + 2400, N0 + 1600, 3.0);
  r.s32HighlightDepth = 20;
  CL_BOOL bDataError = TRUE;
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, &bDataError));
  EXPECT_FALSE(bDataError);
  EXPECT_EQ(r.dScale, 3.0) << "no snapping asked for";
  const testpng::INDEXED got = Indexed();
  testpng::vCheckGoldenIndexed("lakechart", "basin_render", got);
  // The picture holds land, water shades, contour lines and the highlight.
  EXPECT_GE(got.rgb.size() / 3, 10u);
  EXPECT_LT(Background(), 512 * 512 / 50) << "tiles cover the image";
}

// The background colour stays wherever no tile is drawn; a render without
// any tile file is still a complete render.
TEST_F(Render, MissingSubFilesLeaveTheBackground) {
  const lakecard::CARD card = WriteDefaultCard("bare", 64);
  for (const char* pcFile : {"mn3A.bin", "mn3B.bin", "mn3C.bin"}) std::filesystem::remove(card.sFolder + pcFile);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  NewWork(256);
  FNW_RENDER r = Request(256, E0 + 2048, N0 + 1536, 8.0);
  CL_BOOL bDataError = TRUE;
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, &bDataError));
  EXPECT_FALSE(bDataError);
  EXPECT_EQ(Background(), 256 * 256);
  EXPECT_EQ(m_work.palette.nColorCount, 1);
  // Only the east band's file is missing: its part stays background.
  const lakecard::CARD band = WriteDefaultCard("band", 64);
  std::filesystem::remove(band.sFolder + "mn3C.bin");
  ASSERT_EQ(FnwToCorvaneInit(band.sFolder.c_str(), nullptr), 15);
  NewWork(256);
  r = Request(256, E0 + 2048, N0 + 1536, 8.0);
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, &bDataError));
  // Sub-file C holds columns 5 to 7 (from 2,560 m east): pixels from
  // 128 + (2,560 - 2,048) / 8 on.
  const S32 s32Edge = 128 + (2560 - 2048) / 8;
  S32 s32EastDrawn = 0, s32WestDrawn = 0;
  for (S32 y = 0; y < 256; ++y) {
    for (S32 x = 0; x < 256; ++x) {
      const bool bDrawn = m_work.pu8Pixels[y * 256 + x] != 0;
      if (x >= s32Edge) s32EastDrawn += bDrawn ? 1 : 0;
      if (x < 100) s32WestDrawn += bDrawn ? 1 : 0;
    }
  }
  EXPECT_EQ(s32EastDrawn, 0);
  EXPECT_GT(s32WestDrawn, 100 * 200);
  EXPECT_GT(s32EastDrawn + s32WestDrawn, 0);
}

TEST_F(Render, AbortEndsTheRenderWithTheReadBufferEmptied) {
  const lakecard::CARD card = WriteDefaultCard("abort", 64);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  NewWork(512);
  // A full render first: the callback is asked once per tile.
  ABORT_AFTER sNever{1000};
  FNW_RENDER r = Request(512, E0 + 2048, N0 + 1536, 8.0);
  r.pfnAbort = bAbortAfter;
  r.pvAbortData = &sNever;
  r.hInstance = reinterpret_cast<ClInstanceHandle>(&sNever);
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, nullptr));
  EXPECT_GT(sNever.s32Calls, 20);
  EXPECT_EQ(sNever.hSeen, r.hInstance);
  EXPECT_GT(FnwReadBufferRecords(), 0);
  const S32 s32Aborts = GetReadStats()->s32AbortedImages;

  ABORT_AFTER sThird{3};
  r.pvAbortData = &sThird;
  NewWork(512);
  CL_BOOL bDataError = TRUE;
  EXPECT_FALSE(FenwaterToCorvaneImage(&m_work, &r, &bDataError));
  EXPECT_EQ(sThird.s32Calls, 3) << "nothing after the callback said stop";
  EXPECT_FALSE(bDataError);
  EXPECT_EQ(FnwReadBufferRecords(), 0);
  EXPECT_EQ(GetReadStats()->s32AbortedImages, s32Aborts + 1);
  // The next render reads the files again and completes.
  r.pvAbortData = &sNever;
  EXPECT_TRUE(FenwaterToCorvaneImage(&m_work, &r, nullptr));
}

// A tile that does not decode is reported; its sub-file ends there, and the
// other sub-files are drawn as they are without it.
TEST_F(Render, DamagedTileIsReported) {
  const lakecard::CARD sound = WriteDefaultCard("sound", 64);
  ASSERT_EQ(FnwToCorvaneInit(sound.sFolder.c_str(), nullptr), 15);
  NewWork(512);
  FNW_RENDER r = Request(512, E0 + 2048, N0 + 1536, 8.0);
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, nullptr));
  const std::vector<U8> want(m_work.pu8Pixels, m_work.pu8Pixels + 512 * 512);

  lakecard::CARD card = WriteDefaultCard("damaged", 64);
  // Grid index 2, sub-file B (columns 2 to 4): its second tile's record
  // replaced by noise.
  const lakecard::GRID& g = card.grids[2];
  std::vector<lakecard::RECORD> records;
  for (S32 row = 0; row < g.s32Rows; ++row) {
    for (S32 col = g.s32Cols / 3; col < 2 * g.s32Cols / 3; ++col) {
      const std::vector<U8> image = lakecard::TileImage(card, 2, col + row * g.s32Cols);
      if (image.empty()) continue;
      records.push_back(lakecard::RECORD{col + row * g.s32Cols, lakecard::EncodeTile(image)});
    }
  }
  ASSERT_GT(records.size(), 2u);
  records[1].data.assign(200, 0x5A);
  ASSERT_TRUE(lakecard::bWriteFile(card.sFolder + "mn3B.bin", lakecard::TileFile(records, 64, 64, 4, 2)));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  NewWork(512);
  r = Request(512, E0 + 2048, N0 + 1536, 8.0);
  CL_BOOL bDataError = FALSE;
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, &bDataError));
  EXPECT_TRUE(bDataError);
  // Columns 2 to 4 of 512 m are pixels 128 to 319.
  S32 s32Outside = 0, s32Inside = 0;
  for (S32 y = 0; y < 512; ++y) {
    for (S32 x = 0; x < 512; ++x) {
      const bool bSame = m_work.pu8Pixels[y * 512 + x] == want[static_cast<size_t>(y) * 512 + x];
      (x >= 128 && x < 320 ? s32Inside : s32Outside) += bSame ? 0 : 1;
    }
  }
  EXPECT_EQ(s32Outside, 0);
  EXPECT_GT(s32Inside, 64 * 64) << "the rest of sub-file B is not drawn";
}

// A card of one grid is drawn from that grid.
TEST_F(Render, SingleGridCard) {
  const lakecard::CARD card = WriteSmallCard("single", 2, 2);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  ASSERT_EQ(NumGrids, 1);
  NewWork(64);
  // Two by two cells of 2,048 m: the whole grid at 64 m per pixel.
  FNW_RENDER r = Request(64, E0 + 2048, N0 + 2048, 64.0);
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, nullptr));
  EXPECT_EQ(Background(), 0);
  EXPECT_EQ(FnwGridForScale(64.0), 0);
  EXPECT_EQ(FnwGridForScale(1.0), 0);
}

TEST_F(Render, GridChoiceAndScaleSnapping) {
  NumGrids = 4;
  const double adResolution[] = {20, 8, 4, 2};
  for (S32 i = 0; i < 4; ++i) GridDefs[i].dResolution = adResolution[i];
  struct CASE {
    double dScale;
    S32 s32Grid;      // drawn
    double dSnapped;  // the nearest scale the card offers
    S32 s32ClosestIndex;
  };
  const CASE cases[] = {
      {5.0, 2, 4.0, 2}, {30.0, 1, 30.0, 0}, {1.0, 3, 2.0, 3},   {5.9, 2, 4.0, 2}, {6.0, 2, 4.0, 2}, {6.1, 2, 8.0, 2},
      {8.0, 1, 8.0, 1}, {20.0, 1, 20.0, 0}, {19.0, 1, 20.0, 1}, {2.0, 3, 2.0, 3}, {0.0, 3, 2.0, 3},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(FnwGridForScale(c.dScale), c.s32Grid) << c.dScale;
    EXPECT_EQ(AdjustToClosestScale(c.dScale), c.dSnapped) << c.dScale;
    EXPECT_EQ(ClAdjustToClosestScale(c.dScale), c.dSnapped) << c.dScale;
    EXPECT_EQ(GetClosestScaleIndex(c.dScale), c.s32ClosestIndex) << c.dScale;
  }
  NumGrids = 0;
  EXPECT_EQ(FnwGridForScale(5.0), -1);
  EXPECT_EQ(AdjustToClosestScale(5.0), 5.0);
}

// What the render keeps of the contour lines asked for at each scale, and
// whether contour texts are shown.
TEST_F(Render, ContourLinesAndTextsByScale) {
  const lakecard::CARD card = WriteDefaultCard("limits");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  struct CASE {
    double dScale;
    S32 s32Asked;
    bool bSnap;
    S32 s32Kept;
    bool bTexts;
    double dDrawn;
  };
  const CASE cases[] = {
      {12.0, 1, false, 5, false, 12.0}, {21.0, 1, false, 0, false, 21.0}, {20.0, 1, false, 5, false, 20.0},
      {10.0, 1, false, 1, false, 10.0}, {5.0, 1, false, 1, true, 5.0},    {5.0, 0, false, 0, false, 5.0},
      {3.0, 3, false, 3, true, 3.0},    {5.9, 1, true, 1, true, 4.0},     {7.0, 1, true, 1, false, 8.0},
  };
  for (const CASE& c : cases) {
    FNW_RENDER r = Request(64, E0 + 2048, N0 + 1536, c.dScale);
    r.s32ContourLines = c.s32Asked;
    r.bSnap = c.bSnap ? TRUE : FALSE;
    ASSERT_TRUE(FenwaterToCorvaneImage(nullptr, &r, nullptr)) << "nothing drawn, nothing to stop";
    EXPECT_EQ(ShowContourLines, c.s32Kept) << c.dScale;
    EXPECT_EQ(DisplayContourText != FALSE, c.bTexts) << c.dScale;
    EXPECT_EQ(r.dScale, c.dDrawn) << c.dScale;
  }
}

// Coarser passes follow while a pass leaves pixels uncovered, down to grid 6
// and no further.
TEST_F(Render, CoarserPassesFillWhatAFinerGridLeaves) {
  // Eight grids from 256 down to 2 m per pixel over the same 256 m square,
  // but one grid that covers only its first cell.
  const auto Card = [this](const std::string& sName, size_t nSmall) {
    lakecard::CARD card = lakecard::DefaultCard(Folder(sName), 16);
    card.grids.clear();
    double dResolution = 256.0;
    for (S32 i = 0; i < 8; ++i, dResolution /= 2) {
      const S32 s32Cells = static_cast<size_t>(i) == nSmall ? 1 : 256 / static_cast<S32>(16 * dResolution) + 1;
      card.grids.push_back(lakecard::GRID{i + 1, dResolution, std::max(s32Cells, 1), std::max(s32Cells, 1)});
    }
    card.bSkipLand = false;
    EXPECT_TRUE(lakecard::bWriteCard(card));
    return card;
  };
  struct CASE {
    const char* pcName;
    const char* pcFolder;
    size_t nSmall;  // the grid that covers only one cell at the corner
    double dScale;
    bool bCovered;
  };
  const CASE cases[] = {
      {"a pass over grid 7 is followed by grid 6", "seven", 7, 2.0, true},
      {"a pass over grid 6 is not followed by grid 5", "six", 6, 4.0, false},
  };
  for (const CASE& c : cases) {
    const lakecard::CARD card = Card(c.pcFolder, c.nSmall);
    ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
    ASSERT_EQ(FnwGridForScale(c.dScale), static_cast<S32>(c.nSmall)) << c.pcName;
    NewWork(64);
    // The small grid's one cell lies at the image's south-west corner.
    FNW_RENDER r = Request(64, E0 + static_cast<S32>(32 * c.dScale), N0 + static_cast<S32>(32 * c.dScale), c.dScale);
    ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, nullptr));
    EXPECT_EQ(Background() == 0, c.bCovered) << c.pcName << ": " << Background() << " background pixels";
    EXPECT_LT(Background(), 64 * 64) << c.pcName;
  }
}

TEST_F(Render, ViewTransforms) {
  FnwSetImageGeometry(1000, 800, 500000, 4000000, 2.5);
  EXPECT_EQ(CorvaneImageCenterWorld_100.x, 50000000);
  EXPECT_EQ(MetersPerPixel_100000, 250000);
  S32 x = 0, y = 0;
  WorldPointToScreenPoint(500000 + 250, 4000000 + 100, &x, &y);
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 360);
  double e = 0, n = 0;
  ScreenPointToWorldPoint(600, 360, &e, &n);
  EXPECT_EQ(e, 500250.0);
  EXPECT_EQ(n, 4000100.0);

  const FNW_BOUNDS b{1000, 2000, 2000, 4000};
  TilePointToWorldPoint(5000, 2500, b, &x, &y);
  EXPECT_EQ(x, 1500);
  EXPECT_EQ(y, 3500) << "y counts from the north edge";
  TilePointToWorldPoint2(64, 32, b, 256, 256, &e, &n);
  EXPECT_EQ(e, 1250.0);
  EXPECT_EQ(n, 2250.0);
  const FNW_BOUNDS b64{64000, 128000, 128000, 256000};
  TilePointToWorldPoint64(1, 1, b64, 3, 3, &x, &y);
  EXPECT_EQ(x, 85333);
  EXPECT_EQ(y, 170667) << "rounded half away from zero";
  WorldPoint64ToTilePoint(85333, 170667, b64, 3, 3, &x, &y);
  EXPECT_EQ(x, 0) << "integer division";
  EXPECT_EQ(y, 1);
  WorldPoint64ToTilePoint(10, -5, FNW_BOUNDS{0, 0, 0, 0}, 3, 3, &x, &y);
  EXPECT_EQ(x, -1) << "no span";
  EXPECT_EQ(y, 1) << "no span, a negative numerator";
  WorldPointToTilePoint(1999.9, 2000.5, b, 256, 256, &x, &y);
  EXPECT_EQ(x, 255);
  EXPECT_EQ(y, 0);

  // A rectangle centred on the image centre: its centre point lands there.
  const FNW_BOUNDS c{499000, 3999000, 501000, 4001000};
  TilePointToImagePoint(5000, 5000, c, &x, &y);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 400);
  TilePointToImagePoint(10000, 0, c, &x, &y);
  EXPECT_EQ(x, 900) << "the east edge, 1,000 m = 400 pixels east";
  EXPECT_EQ(y, 0) << "the north edge";
  TilePointToImagePoint2(128, 128, c, 256, 256, &x, &y);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 400);

  EXPECT_TRUE(PointInBound(2000, 4000, b));
  EXPECT_FALSE(PointInBound(2001, 4000, b));
  EXPECT_TRUE(BoundsInBound(FNW_BOUNDS{1000, 2000, 1500, 3000}, b, 0));
  EXPECT_FALSE(BoundsInBound(FNW_BOUNDS{900, 2000, 1500, 3000}, b, 0));
  EXPECT_TRUE(BoundsInBound(FNW_BOUNDS{0, 0, 1000, 2000}, b, 1)) << "edges touch";
  EXPECT_FALSE(BoundsInBound(FNW_BOUNDS{0, 0, 999, 2000}, b, 1));
  EXPECT_TRUE(BoundsInBound(FNW_BOUNDS{0, 0, 1, 1}, b, 7));
  FNW_BOUNDS g = b;
  InflateMnMxL(&g, 10);
  EXPECT_EQ(g.s32MinX, 990);
  EXPECT_EQ(g.s32MaxY, 4010);

  const FNW_BOUNDS w = FnwImageWindow(801, 480, 1000, 2000, 2.0);
  EXPECT_EQ(w.s32MinX, 1000 - 1 - 801);
  EXPECT_EQ(w.s32MaxY, 2000 + 1 + 480);
  FnwSetImageGeometry(0, 0, 0, 0, 0.0);
}

TEST_F(Render, GridCells) {
  const lakecard::CARD card = WriteDefaultCard("cells", 16);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  SetGridVals(1);  // cells of 1,024 m, 4 x 3
  struct CASE {
    S32 e, n, s32Cell;
  };
  // West or south of the grid there is no cell, however near.
  for (const CASE& c : {CASE{E0, N0, 0}, CASE{E0 + 1024, N0, 1}, CASE{E0 + 4095, N0 + 3071, 11},
                        CASE{E0 + 4096, N0, -1}, CASE{E0, N0 + 3072, -1}, CASE{E0 - 1, N0, -1},
                        CASE{E0 - 70, N0 + 1500, -1}, CASE{E0 - 1100, N0 + 1500, -1}, CASE{E0 + 10, N0 - 1, -1}}) {
    EXPECT_EQ(GridCellID(c.e, c.n), c.s32Cell) << c.e - E0 << "," << c.n - N0;
  }
  EXPECT_EQ(GridCellRow(N0 + 1024), 0);
  EXPECT_EQ(GridCellRow(N0 + 1025), 1);
  FNW_BOUNDS b{};
  ASSERT_TRUE(GetGridBounds(5, &b));
  EXPECT_EQ(b.s32MinX, E0 + 1024);
  EXPECT_EQ(b.s32MinY, N0 + 1024);
  EXPECT_EQ(b.s32MaxX, E0 + 2048);
  EXPECT_EQ(GetGridPoint(5).y, N0 + 1024);
  nGridCol = 0;
  EXPECT_FALSE(GetGridBounds(5, &b));
  EXPECT_EQ(GetGridPoint(5).x, 0);
  EXPECT_EQ(GridCellID(E0, N0), -1);
}

// Rendering round the work image does not keep blocks of the engine heap.
TEST_F(Render, NothingKeptInTheHeap) {
  const lakecard::CARD card = WriteDefaultCard("heap", 64);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  NewWork(256);
  FNW_RENDER r = Request(256, E0 + 2048, N0 + 1536, 6.0);
  ASSERT_TRUE(FenwaterToCorvaneImage(&m_work, &r, nullptr));
  BmDestroy(&m_work);
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

}  // namespace
