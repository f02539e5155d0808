// The 3-D chart task over datasets of the terrain writer, drawn by Mesa
// (llvmpipe) through EGL and GLES 2: terrain coloured by height in the frame
// sink's picture under the overlay's colour key at scales 16 to 21, the
// highway fall-back outside them and without a graphics context, one tile
// loaded per frame nearest first, the freeze, and the view's edge cases as a
// table. Tile maps and photos of a size the buffers cannot hold leave the
// tile without them rather than with the previous tile's.
#include "chart/t_chart_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/t_chart_3d_tiles.h"
#include "chart/t_chart_highway.h"
#include "chart/u_chart_3d_gl.h"
#include "chartlib/gr_context.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "imagery/dam_engine_standin.h"
#include "platform/dd_lcd.h"
#include "platform/dd_lcd_gl.h"
#include "platform/h_display.h"
#include "platform/host/h_framesink.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "terrain_writer.h"
#include "test_gl.h"
#include "test_png.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/g_buffers.h"

namespace {

constexpr S32 W = 800, H = 480;
constexpr S32 OX = 1000000, OY = 6000000;  // the dataset's south-west corner
constexpr U16 KEY_COLOUR = 0x8401;

U16 u16Rgb(U8 r, U8 g, U8 b) { return static_cast<U16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }
// Height 128 fully lit: (167, 224, 163).
const U16 TERRAIN_128 = u16Rgb(167, 224, 163);

class Chart3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
    m_sCard = m_sRoot + "/mnt/mmc1";
    std::filesystem::create_directories(m_sCard);
    test_settings::Set(KEY_CSD0, FALSE);
    test_settings::Set(KEY_CSD1, TRUE);
    test_settings::Set(KEY_SCSL, 0);
    test_settings::Set(KEY_SP3E, TRUE);
    test_settings::Set(KEY_SP3O, TRUE);
    test_settings::SetS(KEY_SNBS, 18);
    test_settings::Set(KEY_SPVT, 1);
    test_settings::Set(KEY_SPAL, 1);
    test_settings::SetS(KEY_CVEW, BIRDS_EYE_VIEW_PRIORITY);
    test_settings::SetS(KEY_CVAS, SPLIT_FULL_WINDOW);
    test_settings::Set(KEY_ICAC, FALSE);
    Boat(POINT{OX + 8192 + 100, OY + 8192 + 100});
  }
  void TearDown() override { EXPECT_TRUE(TEST_bEndTasks()); }

  static void Boat(POINT pt, float fHeading = 0.0f) {
    test_settings::SetS(KEY_ILAT, pt.y);
    test_settings::SetS(KEY_ILON, pt.x);
    test_settings::SetF(KEY_IHDG, fHeading);
    test_settings::Set(KEY_IPFI, 1);
  }
  std::string Write(const TERRAIN_DATASET& ds) const { return TERRAIN_sWrite(m_sCard, ds); }

  // The task's start-up and card search on this thread, which then holds the
  // graphics context as the task's own would.
  void Start() {
    T_CHART_3D_vInit();
    ASSERT_TRUE(DD_LCD_bGraphicsReady()) << "Mesa's EGL and GLES 2 (tools/install-deps) give a context";
    Search();
  }
  static void Search() {
    (void)L_SEMA_Signal(SEMA_CHART3D_SETUP);
    T_CHART_3D_vSetup3dCharts();
  }
  // One frame as the pass renders it; FALSE when no pass could run.
  static bool Frame() {
    NAV_VIEW_INFO* p = T_CHART_3D_pTaskView();
    if (!T_CHART_3D_bPrepareView(p)) return false;
    T_CHART_3D_vRenderFrame(p);
    return true;
  }
  // The task in its own thread, its charts searched.
  void Run() {
    TEST_vRunAsTask(CHART3DTASK, [] { T_CHART_3D_vMain(); });
    ASSERT_TRUE(test_wait::WaitFor([] { return test_settings::Get(KEY_TC3D.id, 0) == M_CHART3D; }, 20000));
    (void)L_SEMA_Signal(SEMA_CHART3D_SETUP);
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    p->Cmd = CMD_ID_RUN_SYSTEM;
    ASSERT_EQ(L_MBOX_Send(M_CHART3D, p, 3, 0), 0);
  }
  // Waits for a finished frame at the scale with every tile loaded, then two
  // more, so the frame on screen draws them all.
  static bool WaitForWholeFrame(S32 nScale, U32 u32Tiles) {
    const bool bScale = test_wait::WaitFor(
        [&] {
          NAV_VIEW_INFO nvi{};
          return T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&nvi, nullptr) && nvi.nChartScale == nScale &&
                 T_CHART_3D_u32TilesLoaded() >= u32Tiles;
        },
        30000);
    const U32 u32Frames = T_CHART_3D_u32Frames();
    return bScale && test_wait::WaitFor([&] { return T_CHART_3D_u32Frames() >= u32Frames + 2; }, 30000);
  }


 public:
  // The layer drawn into a full-screen surface as the view task does.
  struct PANE {
    BITMAP* pb = G_BUFFERS_pCreateFullScreenBitmap();
    WINDOW_SPECIFICATION ws{};
    PANE(S32 nRight = W - 1, LAYER_ID eView = BIRDS_EYE_VIEW_PRIORITY) {
      ws.currentLayer = eView;
      ws.activeWindow = eView == BIRDS_EYE_VIEW_PRIORITY ? SPLIT_FULL_WINDOW : SPLIT_LEFT_WINDOW;
      ws.drawWindowType = ws.activeWindow;
      ws.drawWindow = WINDOW_LOCATION{0, H - 1, nRight, 0};
      pb->s32ClipRight = nRight;
      std::fill_n(reinterpret_cast<U16*>(pb->pBuffer), W * H, 0x1234);
    }
    ~PANE() { G_BUFFERS_vFreeFullScreenBitmap(pb); }
    void Draw() { T_CHART_3D_vDrawRoduvade(pb, &ws); }
    [[nodiscard]] U16 At(S32 x, S32 row) const { return reinterpret_cast<const U16*>(pb->pBuffer)[row * W + x]; }
  };

 protected:
  std::string m_sRoot, m_sCard;
  // The GL libraries' own records of a context made on this thread.
  [[no_unique_address]] MESA_RECORDS m_records;
};

// The highway view drew the whole pane: nothing of the surface's old
// content and none of the 3-D frame's key is left.
bool bHighway(const Chart3DTest::PANE& pane) {
  for (S32 i = 0; i < W * H; ++i) {
    const U16 c = reinterpret_cast<const U16*>(pane.pb->pBuffer)[i];
    if (c == 0x1234 || c == KEY_COLOUR) return false;
  }
  return true;
}

// The pixel (column, row from the top) where the frame on screen shows a
// ground point given relative to its view centre.
POINT ptOnScreen(POINT ptRel) {
  NAV_VIEW_INFO nvi{};
  DISPLAY_3D d{};
  (void)T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&nvi, &d);
  T_CHART_3D_vProjectPoint(&ptRel, 0, &nvi.ptOffsetCenterMM, &nvi.ptDataOrigin, &d);
  return POINT{ptRel.x, H - 1 - ptRel.y};
}

// ---- the colour map ----

TEST_F(Chart3DTest, HeightsAndShadesMapToTheirColours) {
  const U16* pMap = T_CHART_3D_pu16ColorMap();
  const struct {
    U32 h, s;
    U16 want;
  } cases[] = {
      {128, 255, TERRAIN_128},
      {129, 255, u16Rgb(255, 244, 89)},
      {255, 255, u16Rgb(255, 244, 89)},
      {0, 255, u16Rgb(17, 82, 97)},
      {128, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pMap[c.h * 256 + c.s], c.want) << c.h << "/" << c.s;
}

// ---- frames ----

TEST_F(Chart3DTest, ScalesSixteenToTwentyOneShowTerrainThroughTheKeyAndTheOthersTheHighway) {
  ASSERT_FALSE(Write(TERRAIN_DATASET{}).empty());
  Run();
  const std::string sPng = TEST_sTempDir();
  ASSERT_EQ(setenv("TOLVEX_DISPLAY", ("png:" + sPng).c_str(), 1), 0);
  H_DISPLAY_vInitScreen(0);
  for (S32 nScale = 16; nScale <= 21; ++nScale) {
    SCOPED_TRACE(nScale);
    test_settings::SetS(KEY_SNBS, nScale);
    ASSERT_TRUE(WaitForWholeFrame(nScale, 16));
    T_CHART_3D_vToggleDisplayUpdateFreeze(TRUE);
    PANE pane;
    pane.Draw();
    EXPECT_EQ(test_settings::Get(KEY_IBP3.id, 7), TRUE);
    // Ground beside the boat and its course line, within the dataset.
    const S32 d = std::min(1 << (nScale - 8), 3000);
    const POINT aptGround[] = {ptOnScreen(POINT{d, d}), ptOnScreen(POINT{-d, d})};
    for (const POINT& pt : aptGround) {
      ASSERT_TRUE(pt.x >= 0 && pt.x < W && pt.y >= 0 && pt.y < H) << pt.x << "," << pt.y;
      EXPECT_EQ(pane.At(pt.x, pt.y), KEY_COLOUR) << "the overlay leaves the ground to the 3-D plane";
    }
    U32* pShown = H_DISPLAY_pu32GetDisplayBuffer();
    std::copy_n(pane.pb->pBuffer, W * H / 2, pShown);
    DD_LCD_vDisplayScreen(pShown);
    ASSERT_TRUE(H_FRAMESINK_bFlush(5000));
    std::vector<U16> png;
    ASSERT_TRUE(testpng::bReadPng(sPng + "/screen.png", png));
    for (const POINT& pt : aptGround) EXPECT_EQ(png[pt.y * W + pt.x], TERRAIN_128) << pt.x << "," << pt.y;
    // Somewhere the overlay drew: not all of the frame is key.
    EXPECT_NE(std::count(png.begin(), png.end(), TERRAIN_128), W * H);
    T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
  }
  for (S32 nScale : {15, 22}) {
    SCOPED_TRACE(nScale);
    // Frozen: no frame is drawn beside the view's own drawing while the task
    // comes to its next cycle.
    T_CHART_3D_vToggleDisplayUpdateFreeze(TRUE);
    test_settings::SetS(KEY_SNBS, nScale);
    // Within a pass and an idle step the task gives the view up.
    EXPECT_TRUE(test_wait::WaitFor(
        [] {
          PANE pane;
          pane.Draw();
          return test_settings::Get(KEY_IBP3.id, 7) == FALSE && bHighway(pane);
        },
        20000));
    test_settings::SetS(KEY_SNBS, 18);
    T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
    ASSERT_TRUE(WaitForWholeFrame(18, 16));
  }
  unsetenv("TOLVEX_DISPLAY");
}

TEST_F(Chart3DTest, OneTileLoadsPerFrameNearestClassFirst) {
  ASSERT_FALSE(Write(TERRAIN_DATASET{}).empty());
  Start();
  ASSERT_TRUE(Frame());
  const CHART_3D_STATUS s0 = T_CHART_3D_sStatus();
  ASSERT_EQ(s0.nDrawOrder, 16);
  // The order by distance class, from the engine's extents.
  const NAV_VIEW_INFO* p = T_CHART_3D_pTaskView();
  const S32 dx = p->ptOffsetCenterMM.x - OX, dy = p->ptOffsetCenterMM.y - OY;
  S32 nLastClass = -1;
  for (S32 i = 0; i < s0.nDrawOrder; ++i) {
    DamRect r{};
    ASSERT_TRUE(GetTileExtents(static_cast<S32>(s0.au32DrawOrder[i]), &r));
    const S32 nClass = T_CHART_3D_nDistanceClass(&r, dx, dy);
    EXPECT_GE(nClass, nLastClass) << i;
    nLastClass = nClass;
  }
  EXPECT_NE(std::find(s0.au32DrawOrder, s0.au32DrawOrder + 4, static_cast<U32>(p->nCenterTile)),
            s0.au32DrawOrder + 4)
      << "the centre tile among the four nearest";
  EXPECT_EQ(s0.u32TilesLoaded, 1u);
  EXPECT_EQ(s0.nLastLoadedTile, static_cast<S32>(s0.au32DrawOrder[0]));
  for (U32 k = 1; k < 16; ++k) {
    ASSERT_TRUE(Frame());
    const CHART_3D_STATUS s = T_CHART_3D_sStatus();
    EXPECT_EQ(s.u32TilesLoaded, k + 1) << "one new tile a frame";
    EXPECT_EQ(s.nLastLoadedTile, static_cast<S32>(s0.au32DrawOrder[k]));
    EXPECT_EQ(tsDisplay_sTileStats().u32Textures, k + 1);
  }
  // Every tile cached: the next frame draws the whole set and loads nothing.
  const U32 u32Draws = tsDisplay_sTileStats().u32Draws;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(T_CHART_3D_sStatus().u32TilesLoaded, 16u);
  EXPECT_EQ(tsDisplay_sTileStats().u32Draws, u32Draws + 16);
  EXPECT_FALSE(T_CHART_3D_sStatus().bReload);
}

TEST_F(Chart3DTest, AFreezeReturnsOnceTakenAndKeepsTheFrame) {
  ASSERT_FALSE(Write(TERRAIN_DATASET{}).empty());
  Run();
  ASSERT_TRUE(WaitForWholeFrame(18, 16));
  T_CHART_3D_vToggleDisplayUpdateFreeze(TRUE);
  const U32 u32Frames = T_CHART_3D_u32Frames();
  EXPECT_FALSE(test_wait::bUntil([&] { return T_CHART_3D_u32Frames() != u32Frames; }, 1500)) << "no new frame";
  NAV_VIEW_INFO nvi{};
  EXPECT_TRUE(T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&nvi, nullptr)) << "the last frame stays valid";
  PANE pane;
  pane.Draw();
  EXPECT_EQ(test_settings::Get(KEY_IBP3.id, 7), TRUE);
  T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
  EXPECT_TRUE(test_wait::WaitFor([&] { return T_CHART_3D_u32Frames() > u32Frames; }, 20000));
}

TEST_F(Chart3DTest, ARefusedGraphicsContextGivesTheHighwayWithoutAGpuCall) {
  ASSERT_FALSE(Write(TERRAIN_DATASET{}).empty());
  DD_LCD_vFailFirstGraphicsStep(TRUE);
  Run();
  // Two idle cycles: no frame.
  EXPECT_FALSE(test_wait::bUntil([] { return T_CHART_3D_u32Frames() > 0; }, 2500));
  PANE pane;
  pane.Draw();
  EXPECT_EQ(test_settings::Get(KEY_IBP3.id, 7), FALSE);
  EXPECT_TRUE(bHighway(pane));
  EXPECT_FALSE(DD_LCD_bGraphicsReady());
  const TS_TILE_STATS st = tsDisplay_sTileStats();
  EXPECT_EQ(st.u32Textures + st.u32VertexSets + st.u32Draws, 0u);
  EXPECT_EQ(T_CHART_3D_u32TilesLoaded(), 0u);
}

TEST_F(Chart3DTest, AFrameOfAnotherWidthShowsTheLoadingText) {
  ASSERT_FALSE(Write(TERRAIN_DATASET{}).empty());
  Run();
  ASSERT_TRUE(WaitForWholeFrame(18, 16));
  T_CHART_3D_vToggleDisplayUpdateFreeze(TRUE);
  // The split's left pane (SZCB 50): 478 columns, the frame has 800.
  PANE pane(477, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY);
  pane.Draw();
  EXPECT_EQ(test_settings::Get(KEY_IBP3.id, 7), TRUE);
  T_CHART_vSetRoduvadeHighwayViewCustomColor(6);
  const U16 fill = COLOR_colEntry(179);
  T_CHART_vSetRoduvadeHighwayViewCustomColor(7);
  const U16 text = COLOR_colEntry(179);
  ASSERT_NE(fill, text);
  S32 nFill = 0, nText = 0, nOther = 0;
  for (S32 row = 0; row < H; ++row) {
    for (S32 x = 0; x < 478; ++x) {
      const U16 c = pane.At(x, row);
      nFill += c == fill ? 1 : 0;
      nText += c == text ? 1 : 0;
      nOther += (c != fill && c != text) ? 1 : 0;
    }
    EXPECT_EQ(pane.At(478, row), 0x1234) << "the other pane untouched";
  }
  EXPECT_EQ(nOther, 0);
  EXPECT_GT(nText, 100) << "\"Loading Charts\"";
  T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
}

// ---- the view's edge cases ----

TEST_F(Chart3DTest, EdgeCasesOfTheView) {
  TERRAIN_DATASET a;
  a.sName = "A";
  ASSERT_FALSE(Write(a).empty());
  TERRAIN_DATASET b;  // overlapping A's eastern half
  b.sName = "B";
  b.s32OriginX = OX + 8192;
  ASSERT_FALSE(Write(b).empty());
  Start();
  ASSERT_EQ(T_CHART_3D_sStatus().u32Charts, 2u);
  const auto chart = [] { return T_CHART_3D_sStatus().nCurrentChart; };
  const auto name = [&](S32 i) { return std::string(T_CHART_3D_pDirEntry(static_cast<U32>(i))->filename); };
  NAV_VIEW_INFO* p = T_CHART_3D_pTaskView();

  // On the west bound: no dataset; just inside: A.
  Boat(POINT{OX, OY + 100});
  EXPECT_FALSE(Frame());
  EXPECT_EQ(chart(), -1);
  Boat(POINT{OX + 1, OY + 100});
  ASSERT_TRUE(Frame());
  EXPECT_NE(name(chart()).find("/A.DDS"), std::string::npos);
  // Into the overlap: A stays; only in B, then back into the overlap: B stays.
  Boat(POINT{OX + 12000, OY + 100});
  ASSERT_TRUE(Frame());
  EXPECT_NE(name(chart()).find("/A.DDS"), std::string::npos);
  Boat(POINT{OX + 20000, OY + 100});
  ASSERT_TRUE(Frame());
  EXPECT_NE(name(chart()).find("/B.DDS"), std::string::npos);
  EXPECT_EQ(p->ptDataOrigin.x, OX + 8192);
  Boat(POINT{OX + 12000, OY + 100});
  ASSERT_TRUE(Frame());
  EXPECT_NE(name(chart()).find("/B.DDS"), std::string::npos);

  // A map offset: x across the date line wraps, y beyond the limit is held.
  test_settings::SetS(KEY_SCON, 40076600 - 2);
  test_settings::SetS(KEY_SCOT, 20000000);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(p->ptOffsetCenterMM.x, OX + 12000 - 2);
  EXPECT_EQ(p->ptOffsetCenterMM.y, 15433198);
  test_settings::SetS(KEY_SCOT, 0);
  ASSERT_TRUE(Frame());
  test_settings::SetS(KEY_SCON, 0);

  // The chart plus bird's-eye split at 50 %: 478 columns.
  test_settings::SetS(KEY_CVEW, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY);
  test_settings::SetS(KEY_CVAS, SPLIT_LEFT_WINDOW);
  test_settings::Set(KEY_SZCB, 50);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(p->nWindowWidth, 478);
  test_settings::SetS(KEY_CVEW, BIRDS_EYE_VIEW_PRIORITY);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(p->nWindowWidth, 800);

  // 3-D off, another view: no pass.
  const struct {
    const char* what;
    void (*pfBad)();
    void (*pfGood)();
  } idle[] = {
      {"3-D view off", [] { test_settings::Set(KEY_SP3E, FALSE); }, [] { test_settings::Set(KEY_SP3E, TRUE); }},
      {"the chart view", [] { test_settings::SetS(KEY_CVEW, CHART_VIEW_PRIORITY); },
       [] { test_settings::SetS(KEY_CVEW, BIRDS_EYE_VIEW_PRIORITY); }},
  };
  for (const auto& c : idle) {
    c.pfBad();
    EXPECT_FALSE(Frame()) << c.what;
    c.pfGood();
    EXPECT_TRUE(Frame()) << c.what;
  }

  // The card taken out while its dataset is open: the directory is rebuilt
  // empty, the tiles leave the cache and the engine, the view falls back.
  EXPECT_GT(DAM_nLoadedTiles(), 0);
  const S32 nTile = p->nCenterTile;
  ASSERT_NE(tsDisplay_CheckCache(nTile), nullptr);
  test_settings::Set(KEY_CSD1, FALSE);
  (void)L_SEMA_Signal(SEMA_CHART3D_SETUP);
  auto* pMsg = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvCalloc(1, sizeof(MESSAGE_NEW_DATA)));
  pMsg->Header.Cmd = CMD_ID_NEW_DATA;
  pMsg->FourCharId = KEY_CSD1;
  T_CHART_3D_vHandleMessage(&pMsg->Header);
  EXPECT_EQ(T_CHART_3D_sStatus().u32Charts, 0u);
  EXPECT_FALSE(T_CHART_3D_sStatus().bActiveBufferValid);
  EXPECT_EQ(tsDisplay_CheckCache(nTile), nullptr);
  EXPECT_EQ(DAM_nLoadedTiles(), 0);
  EXPECT_FALSE(Frame());
  BOX_BOUNDS* pBounds = nullptr;
  S32 nCount = -1;
  T_CHART_3D_vGetTilesInCurrentDataset(&pBounds, &nCount);
  EXPECT_EQ(nCount, 0);
}

TEST_F(Chart3DTest, ADatasetWithoutItsTextureLinksIsTriedAgainEachCycle) {
  const std::string sDds = Write(TERRAIN_DATASET{});
  ASSERT_FALSE(sDds.empty());
  const std::string sLinks = sDds.substr(0, sDds.size() - 3) + "D2T";
  std::filesystem::rename(sLinks, sLinks + ".away");
  Start();
  ASSERT_EQ(T_CHART_3D_sStatus().u32Charts, 1u);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(T_CHART_3D_sStatus().nCurrentChart, -1);
  BOX_BOUNDS* pBounds = nullptr;
  S32 nCount = -1;
  T_CHART_3D_vGetTilesInCurrentDataset(&pBounds, &nCount);
  EXPECT_EQ(nCount, 0);
  std::filesystem::rename(sLinks + ".away", sLinks);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(T_CHART_3D_sStatus().nCurrentChart, 0);
  T_CHART_3D_vGetTilesInCurrentDataset(&pBounds, &nCount);
  ASSERT_EQ(nCount, 16);
  EXPECT_EQ(pBounds[5].s32West, OX + 4096);
  EXPECT_EQ(pBounds[5].s32South, OY + 4096);
  EXPECT_EQ(pBounds[5].s32East, OX + 8192);
  EXPECT_EQ(pBounds[5].s32North, OY + 8192);
}

TEST_F(Chart3DTest, TheHighwayViewOutlinesTheOpenDatasetsTilesWhenTheMapBordersAreOn) {
  ASSERT_FALSE(Write(TERRAIN_DATASET{}).empty());
  Start();
  // Scale 15: the dataset under the boat is open, the view is the highway's.
  test_settings::SetS(KEY_SNBS, 15);
  EXPECT_FALSE(Frame());
  ASSERT_EQ(T_CHART_3D_sStatus().nCurrentChart, 0);
  const U16 outline = 0xC5F7;  // the white palette's entry 4
  // The chart library's colours are the colour table's from entry 148.
  const COLOR* pSaved = gl_pucPalette;
  (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
  const auto count = [&](U32 u32Borders) {
    test_settings::Set(KEY_SCMB, u32Borders);
    T_CHART_vResetHighwayView();
    PANE pane;
    pane.Draw();
    EXPECT_EQ(test_settings::Get(KEY_IBP3.id, 7), FALSE);
    S32 n = 0;
    for (S32 i = 0; i < W * H; ++i) n += reinterpret_cast<const U16*>(pane.pb->pBuffer)[i] == outline ? 1 : 0;
    return n;
  };
  const S32 nOff = count(0);
  const S32 nOn = count(1);
  (void)gr_SetColorPalette(pSaved);
  // The tile edge 100 m west of the boat runs up the ground ahead.
  EXPECT_GT(nOn, nOff + 200);
}

TEST_F(Chart3DTest, TheCardSearchListsAtMostSixtyFourDatasetsAndSlotZeroBySelection) {
  for (S32 i = 0; i < 65; ++i) {
    TERRAIN_DATASET s;
    s.sName = "D" + std::to_string(i);
    s.u16Columns = s.u16Rows = 1;
    s.s32OriginX = OX + i * 10000;
    ASSERT_FALSE(Write(s).empty());
  }
  // A descriptor that does not read is skipped.
  std::FILE* pf = std::fopen((TERRAIN_sChartsDir(m_sCard) + "BAD.DDS").c_str(), "wb");
  ASSERT_NE(pf, nullptr);
  std::fputs("not a descriptor", pf);
  std::fclose(pf);
  Start();
  EXPECT_EQ(T_CHART_3D_sStatus().u32Charts, 64u);
  for (U32 i = 0; i < 64; ++i) {
    EXPECT_EQ(std::string(T_CHART_3D_pDirEntry(i)->filename).find("BAD"), std::string::npos);
    EXPECT_EQ(T_CHART_3D_pDirEntry(i)->nDevice, 1);
  }

  // Slot 0's card counts only with the selection automatic, 2 or 3.
  std::filesystem::rename(m_sCard, m_sRoot + "/mnt/mmc0");
  test_settings::Set(KEY_CSD0, TRUE);
  test_settings::Set(KEY_CSD1, FALSE);
  const struct {
    U32 u32Select;
    U32 u32Charts;
  } cases[] = {{0, 64}, {1, 0}, {2, 64}, {3, 64}, {4, 0}, {5, 0}};
  for (const auto& c : cases) {
    test_settings::Set(KEY_SCSL, c.u32Select);
    Search();
    EXPECT_EQ(T_CHART_3D_sStatus().u32Charts, c.u32Charts) << c.u32Select;
  }
}

TEST_F(Chart3DTest, TileMapsAndPhotosAreTakenOnlyWhenTheyFit) {
  TERRAIN_DATASET s;
  s.u16Columns = 3;
  s.u16Rows = 1;
  // Tile 0 sets water colours in the buffers; tile 1 reports a map too large,
  // tile 2 a map too small: neither may show tile 0's.
  s.aTiles[0] = TERRAIN_TILE{40, 100};
  TERRAIN_TILE big;
  big.u8Height = 200;
  big.u16HeightMap = 1024;
  big.u16ShadeMap = 1024;
  s.aTiles[1] = big;
  TERRAIN_TILE small;
  small.u16HeightMap = 256;
  small.u16ShadeMap = 0;
  s.aTiles[2] = small;
  ASSERT_FALSE(Write(s).empty());
  Start();
  const U16* pMap = T_CHART_3D_pu16ColorMap();
  std::vector<U8> image(512 * 512 * 2);
  const auto texel = [&] { return reinterpret_cast<const U16*>(image.data())[1000]; };
  ASSERT_EQ(OpenDataset((TERRAIN_sChartsDir(m_sCard) + "TERRAIN.DDS").c_str()), 1);
  SetDataPath((TERRAIN_sChartsDir(m_sCard) + "3D/").c_str());
  for (S32 t = 0; t < 3; ++t) ASSERT_EQ(LoadTile(t), 1);
  T_CHART_3D_vFuseShadeHeight(0, image.data());
  EXPECT_EQ(texel(), pMap[40 * 256 + 100]);
  const U16 neutral = pMap[129 * 256 + 255];
  T_CHART_3D_vFuseShadeHeight(1, image.data());
  EXPECT_EQ(texel(), neutral) << "a 1024 map is not read";
  T_CHART_3D_vFuseShadeHeight(0, image.data());
  T_CHART_3D_vFuseShadeHeight(2, image.data());
  EXPECT_EQ(texel(), neutral) << "a 256 map is not read as 512";
  std::vector<U8> map(512 * 512, 0xAB);
  EXPECT_FALSE(T_CHART_3D_bReadTexture(1, DAM_MAP_HEIGHT, map.data()));
  EXPECT_EQ(map[512 * 512 - 1], 0xAB) << "the buffer untouched";
  EXPECT_TRUE(T_CHART_3D_bReadTexture(0, DAM_MAP_HEIGHT, map.data()));
  EXPECT_EQ(map[512 * 512 - 1], 40);
  CloseDataset();
}

TEST_F(Chart3DTest, PhotosOnLandFollowTheSettingAndTheirSize) {
  TERRAIN_DATASET s;
  s.tile.u8Height = 200;  // land: the photo shows
  constexpr U16 PHOTO = 0x07E0;
  s.aPhotos = {TERRAIN_PHOTO{5, 2, "PHOTO_SMALL", 256, 256, PHOTO},
               TERRAIN_PHOTO{6, 1, "PHOTO_LARGE", 512, 512, PHOTO},
               TERRAIN_PHOTO{9, 2, "ODD_SIZE", 300, 300, PHOTO},
               TERRAIN_PHOTO{10, 2, "NO_FILE", 256, 256, PHOTO, false}};
  ASSERT_FALSE(Write(s).empty());
  Boat(POINT{OX + 4096 + 2000, OY + 4096 + 2000});  // in tile 5
  Start();
  const U16* pMap = T_CHART_3D_pu16ColorMap();
  const U16 land = pMap[200 * 256 + 255];
  const U16 photo = tsDisplay_u16Scale(PHOTO, 255u >> 3);
  ASSERT_NE(land, photo);
  std::vector<U16> textures(16);
  std::vector<U32> photos(16);
  for (S32 k = 0; k < 16; ++k) {
    ASSERT_TRUE(Frame());
    const CHART_3D_STATUS st = T_CHART_3D_sStatus();
    textures[static_cast<size_t>(st.nLastLoadedTile)] = T_CHART_3D_pu16LastTexture()[1000];
    photos[static_cast<size_t>(st.nLastLoadedTile)] = st.u32PhotosUsed;
  }
  EXPECT_EQ(textures[5], photo) << "256 x 256, enlarged";
  EXPECT_EQ(textures[6], photo) << "512 x 512 as it is";
  EXPECT_EQ(textures[9], land) << "a photo of another size is not read";
  EXPECT_EQ(textures[10], land) << "a photo that cannot be read";
  EXPECT_EQ(textures[0], land);
  EXPECT_EQ(T_CHART_3D_sStatus().u32PhotosUsed, 2u);

  // Photos off: the tiles are made again, from height and shade alone.
  test_settings::Set(KEY_SP3O, FALSE);
  auto* pMsg = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvCalloc(1, sizeof(MESSAGE_NEW_DATA)));
  pMsg->Header.Cmd = CMD_ID_NEW_DATA;
  pMsg->FourCharId = KEY_SP3O.id;
  T_CHART_3D_vHandleMessage(&pMsg->Header);
  EXPECT_EQ(tsDisplay_CheckCache(5), nullptr) << "every tile released";
  for (S32 k = 0; k < 16; ++k) {
    ASSERT_TRUE(Frame());
    if (T_CHART_3D_sStatus().nLastLoadedTile == 5) {
      EXPECT_EQ(T_CHART_3D_pu16LastTexture()[1000], land);
    }
  }
  EXPECT_EQ(T_CHART_3D_sStatus().u32TilesLoaded, 32u);
  EXPECT_EQ(T_CHART_3D_sStatus().u32PhotosUsed, 2u);
}

}  // namespace
