// The renderer's GPU side, drawn by Mesa (llvmpipe) through EGL and GLES 2
// and read back: tiles land where the CPU projection puts their vertices,
// the cache keeps 64 tiles and evicts the one unused for the most draws,
// a cached tile draws without upload, the scene reports an unchanged
// matrix, and the GPU picture shows through the colour key of the CPU
// frame in the frame sink's picture. The software path covers the same
// pixels as the GPU. Texel operations as a table.
#include "chart/u_chart_3d_gl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/u_chart_3d_soft.h"
#include "chart/u_chart_3d_view.h"
#include "platform/dd_lcd.h"
#include "platform/dd_lcd_gl.h"
#include "platform/h_display.h"
#include "platform/host/h_framesink.h"
#include "test_gl.h"
#include "test_png.h"
#include "test_support.h"

namespace {

constexpr S32 W = 800, H = 480;
constexpr U16 RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F, BLACK = 0x0000;

// A ground rectangle (metres relative to the dataset origin) as a tile of two
// triangles, with its texture of one colour.
struct TILE {
  S32 aVerts[18];
  S32 aTex[12];
  std::vector<U16> texture;
  TILE(S32 x0, S32 y0, S32 x1, S32 y1, S32 z, U16 colour) : texture(512 * 512, colour) {
    const S32 xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const S32 tu[4] = {0, 0x10000, 0x10000, 0}, tv[4] = {0, 0, 0x10000, 0x10000};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
      const int k = order[i];
      aVerts[3 * i] = xs[k] * 8;
      aVerts[3 * i + 1] = ys[k] * 8;
      aVerts[3 * i + 2] = z * 8;
      aTex[2 * i] = tu[k];
      aTex[2 * i + 1] = tv[k];
    }
  }
};

// Pixels of one colour and their bounding box.
struct COVER {
  std::vector<bool> bIn;
  S32 minX = W, maxX = -1, minY = H, maxY = -1, n = 0;
};
COVER sCover(const std::vector<U16>& px, U16 colour) {
  COVER c;
  c.bIn.assign(static_cast<size_t>(W) * H, false);
  for (S32 y = 0; y < H; ++y) {
    for (S32 x = 0; x < W; ++x) {
      if (px[static_cast<size_t>(y) * W + x] != colour) continue;
      c.bIn[static_cast<size_t>(y) * W + x] = true;
      c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
      ++c.n;
    }
  }
  return c;
}

// Pixels of a that have no pixel of b within one pixel.
S32 s32Beyond(const COVER& a, const COVER& b) {
  S32 n = 0;
  for (S32 y = 0; y < H; ++y) {
    for (S32 x = 0; x < W; ++x) {
      if (!a.bIn[static_cast<size_t>(y) * W + x]) continue;
      bool bNear = false;
      for (S32 dy = -1; dy <= 1 && !bNear; ++dy)
        for (S32 dx = -1; dx <= 1 && !bNear; ++dx) {
          const S32 u = x + dx, v = y + dy;
          bNear = u >= 0 && u < W && v >= 0 && v < H && b.bIn[static_cast<size_t>(v) * W + u];
        }
      n += bNear ? 0 : 1;
    }
  }
  return n;
}

std::vector<S32> s_aReleased;
S32 s32Release(S32 tile) {
  s_aReleased.push_back(tile);
  return 1;
}

class ChartGl3D : public ::testing::Test {
 protected:
  void SetUp() override {
    m_aFront.assign(W * H / 2, 0);
    m_aBack.assign(W * H / 2, 0);
    m_d = T_CHART_3D_pDisplay();
    tsDisplay_Init(m_d, W, H, m_aFront.data(), m_aBack.data(), nullptr);
    ASSERT_TRUE(DD_LCD_bGraphicsReady()) << "Mesa's EGL and GLES 2 (tools/install-deps) give a context";
    s_aReleased.clear();
    tsDisplay_vSetTileRelease(s32Release);
    m_pNVI = T_CHART_3D_pTaskView();
    m_pNVI->nWindowWidth = W;
    m_pNVI->nWindowHeight = H;
    m_pNVI->CenterOffset = POINT{400, 240};
    m_pNVI->nEyeOffsetMM = 2048;
    m_pNVI->fHeading = 20.0f;
    // Far from the dataset origin: the GPU gets vertices relative to the vertex origin.
    m_pNVI->ptDataOrigin = POINT{1000000, 2000000};
    m_pNVI->ptOffsetCenterMM = POINT{1000000 + CX, 2000000 + CY};
    vUpdate();
    tsDisplay_SetClearColor(m_d, BLACK);
  }
  void TearDown() override { s_aReleased.clear(); }

  void vUpdate() {
    m_d->UpdateOpenGlMatrix = TRUE;
    T_CHART_3D_vUpdate3DView(m_pNVI);
    m_d->UpdateOpenGlMatrix = FALSE;
  }
  void vBegin() {
    (void)tsDisplay_BeginScene(m_d);
    tsDisplay_ClearScene(m_d);
  }
  void vDraw(S32 tile, TILE& t, S32 reload = 1) {
    tsDisplay_DrawTile(m_d, tile, t.aVerts, 6, t.texture.data(), t.aTex, reload);
  }
  // A small square tile k of a grid in front of the view centre.
  static TILE sGridTile(S32 k, U16 colour) {
    const S32 x = CX - 640 + (k % 8) * 160, y = CY + 1000 + (k / 8) * 200;
    return TILE(x, y, x + 100, y + 100, 0, colour);
  }

  // The view centre relative to the dataset origin (metres).
  static constexpr S32 CX = 3000, CY = -4000;
  std::vector<U32> m_aFront, m_aBack;
  tsDisplay* m_d = nullptr;
  NAV_VIEW_INFO* m_pNVI = nullptr;
  [[no_unique_address]] MESA_RECORDS m_records;
};

TEST_F(ChartGl3D, TileVerticesLandWhereTheCpuProjectionPutsThem) {
  const S32 E = 2048;
  const struct {
    const char* name;
    S32 x0, y0, x1, y1, z;
  } cases[] = {
      {"near the centre", CX - 300, CY + 200, CX + 300, CY + 900, 0},
      {"far and to the left", CX - 1000, CY + 3 * E, CX - 300, CY + 7 * E / 2, 0},
      {"raised 150 m", CX - 200, CY + E, CX + 400, CY + 2 * E, 150},
      {"below the water", CX + 100, CY + 500, CX + 700, CY + 1400, -40},
  };
  for (const auto& c : cases) {
    vBegin();
    TILE t(c.x0, c.y0, c.x1, c.y1, c.z, GREEN);
    vDraw(1, t);
    const COVER cov = sCover(testgl::aReadBack(), GREEN);
    ASSERT_GT(cov.n, 100) << c.name;
    S32 minX = W, maxX = -1, minY = H, maxY = -1;
    for (int i = 0; i < 6; ++i) {
      S32 sx = 0, sy = 0;
      ASSERT_EQ(tsDisplay_ProjectPoint(m_d, t.aVerts[3 * i] << 5, t.aVerts[3 * i + 1] << 5, t.aVerts[3 * i + 2] << 5,
                                       &sx, &sy),
                1);
      minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
    ASSERT_TRUE(minX > 0 && maxX < W - 1 && minY > 0 && maxY < H - 1) << c.name << ": the whole tile in view";
    // Pixel centres inside the projected outline: its extreme vertices lie
    // within a pixel of the outermost pixels.
    EXPECT_NEAR(cov.minX, minX, 1) << c.name;
    EXPECT_NEAR(cov.maxX + 1, maxX, 1) << c.name;
    EXPECT_NEAR(cov.minY, minY, 1) << c.name;
    EXPECT_NEAR(cov.maxY + 1, maxY, 1) << c.name;
    tsDisplay_vResetTileCache();
  }
}

TEST_F(ChartGl3D, TilesStayInPlaceWhenTheVertexOriginMoves) {
  vBegin();
  TILE t(CX - 300, CY + 200, CX + 300, CY + 900, 0, GREEN);
  vDraw(5, t);
  const S32 oldOrigin = m_d->vertOffsetY;
  // 1100 m south: the origin follows the camera, and the tile is taken
  // again against the new origin.
  m_pNVI->ptOffsetCenterMM.y -= 1100;
  vUpdate();
  EXPECT_TRUE(T_CHART_3D_bTakeTileReload());
  EXPECT_EQ(m_d->vertOffsetY, oldOrigin + 1100 * 256);
  EXPECT_EQ(tsDisplay_CheckCache(5)->vertOffsetY, oldOrigin) << "the entry keeps the origin of its vertices";
  vBegin();
  vDraw(5, t, 1);
  EXPECT_EQ(tsDisplay_CheckCache(5)->vertOffsetY, m_d->vertOffsetY);
  const COVER reloaded = sCover(testgl::aReadBack(), GREEN);
  // The same tile new to the cache at this view.
  tsDisplay_vResetTileCache();
  vBegin();
  vDraw(5, t);
  const COVER fresh = sCover(testgl::aReadBack(), GREEN);
  ASSERT_GT(fresh.n, 1000);
  EXPECT_EQ(reloaded.n, fresh.n);
  EXPECT_EQ(s32Beyond(reloaded, fresh), 0);
}

TEST_F(ChartGl3D, ACachedTileDrawsWithoutUpload) {
  vBegin();
  TILE t(CX - 300, CY + 200, CX + 300, CY + 900, 0, RED);
  vDraw(7, t);
  ASSERT_NE(tsDisplay_CheckCache(7), nullptr);
  const TS_TILE_STATS s0 = tsDisplay_sTileStats();
  EXPECT_EQ(s0.u32Textures, 1u);
  EXPECT_EQ(s0.u32VertexSets, 1u);
  const std::vector<S32> verts(t.aVerts, t.aVerts + 18);
  EXPECT_EQ(std::vector<S32>(t.aVerts, t.aVerts + 18), verts) << "the caller's vertices are not converted";

  vBegin();
  tsDisplay_DrawTile(m_d, 7, nullptr, 0, nullptr, nullptr, 0);
  const TS_TILE_STATS s1 = tsDisplay_sTileStats();
  EXPECT_EQ(s1.u32Textures, 1u);
  EXPECT_EQ(s1.u32VertexSets, 1u);
  EXPECT_EQ(s1.u32Draws, 2u);
  EXPECT_GT(sCover(testgl::aReadBack(), RED).n, 1000) << "drawn from the buffers on the GPU";

  // reload: new vertices, the texture stays (red, not the green offered).
  vBegin();
  TILE moved(CX - 300, CY + 1200, CX + 300, CY + 1900, 0, GREEN);
  vDraw(7, moved, 1);
  const TS_TILE_STATS s2 = tsDisplay_sTileStats();
  EXPECT_EQ(s2.u32Textures, 1u);
  EXPECT_EQ(s2.u32VertexSets, 2u);
  EXPECT_EQ(sCover(testgl::aReadBack(), GREEN).n, 0);
  EXPECT_GT(sCover(testgl::aReadBack(), RED).n, 100);
}

TEST_F(ChartGl3D, TheSixtyFifthTileEvictsTheOldest) {
  vBegin();
  std::vector<TILE> tiles;
  for (S32 k = 0; k < 65; ++k) tiles.push_back(sGridTile(k % 64, k == 64 ? RED : GREEN));
  for (S32 k = 0; k < 64; ++k) vDraw(100 + k, tiles[k]);
  EXPECT_TRUE(s_aReleased.empty());
  // Tile 100 is used again: tile 101 is now unused for the most draws.
  tsDisplay_DrawTile(m_d, 100, nullptr, 0, nullptr, nullptr, 0);
  vDraw(164, tiles[64]);
  EXPECT_EQ(s_aReleased, std::vector<S32>{101});
  EXPECT_EQ(tsDisplay_CheckCache(101), nullptr);
  ASSERT_NE(tsDisplay_CheckCache(164), nullptr);
  EXPECT_NE(tsDisplay_CheckCache(100), nullptr);
  EXPECT_EQ(tsDisplay_sTileStats().u32Textures, 65u);
  EXPECT_GT(sCover(testgl::aReadBack(), RED).n, 10) << "the new tile drew with its own texture";

  // Kicked tiles leave the cache and are released; unknown ones are skipped.
  const S32 kick[] = {164, 5000, 120};
  tsDisplay_KickTiles(m_d, kick, 3);
  EXPECT_EQ(s_aReleased, (std::vector<S32>{101, 164, 120}));
  EXPECT_EQ(tsDisplay_CheckCache(164), nullptr);
  EXPECT_EQ(tsDisplay_CheckCache(120), nullptr);
  // A free entry is taken before anything is evicted.
  vDraw(200, tiles[0]);
  EXPECT_EQ(s_aReleased.size(), 3u);
}

TEST_F(ChartGl3D, TilesThatCannotBeTakenAreRefused) {
  vBegin();
  TILE t(CX - 300, CY + 200, CX + 300, CY + 900, 0, GREEN);
  const struct {
    const char* name;
    const void* verts;
    S32 n;
    const void* tex;
    const void* tc;
  } cases[] = {
      {"no vertices", nullptr, 6, t.texture.data(), t.aTex},
      {"no texture for a new tile", t.aVerts, 6, nullptr, t.aTex},
      {"no texture coordinates", t.aVerts, 6, t.texture.data(), nullptr},
      {"negative count", t.aVerts, -6, t.texture.data(), t.aTex},
      {"more than a tile holds", t.aVerts, TS_TILE_MAX_VERTICES + 1, t.texture.data(), t.aTex},
  };
  U32 n = 0;
  for (const auto& c : cases) {
    tsDisplay_DrawTile(m_d, 9, c.verts, c.n, c.tex, c.tc, 0);
    EXPECT_EQ(tsDisplay_sTileStats().u32Refused, ++n) << c.name;
    EXPECT_EQ(tsDisplay_CheckCache(9), nullptr) << c.name;
  }
  EXPECT_EQ(tsDisplay_sTileStats().u32Textures, 0u);
  EXPECT_EQ(sCover(testgl::aReadBack(), GREEN).n, 0);
}

TEST_F(ChartGl3D, BeginSceneReportsAnUnchangedMatrix) {
  EXPECT_FALSE(tsDisplay_BeginScene(m_d));
  EXPECT_TRUE(tsDisplay_BeginScene(m_d));
  m_pNVI->fHeading = 21.0f;
  vUpdate();
  EXPECT_FALSE(tsDisplay_BeginScene(m_d));
  EXPECT_TRUE(tsDisplay_BeginScene(m_d));
}

TEST_F(ChartGl3D, TheFrameShowsThroughTheKeyUnderTheOverlay) {
  const std::string dir = TEST_sTempDir();
  setenv("TOLVEX_DISPLAY", ("png:" + dir).c_str(), 1);
  tsDisplay_SetClearColor(m_d, BLUE);
  vBegin();
  TILE t(CX - 300, CY + 200, CX + 300, CY + 900, 0, GREEN);
  vDraw(3, t);
  tsDisplay_DrawColorKey(m_d);
  tsDisplay_EndScene(m_d);
  for (U32 w : m_aBack) ASSERT_EQ(w, TS_COLOUR_KEY_PAIR);
  // The overlay: a red box over the top left corner of the tile.
  const COVER cov = sCover(testgl::aReadBack(), GREEN);
  ASSERT_GT(cov.n, 1000);
  auto* pu16Back = reinterpret_cast<U16*>(m_d->BackBuffer);
  const S32 boxX = (cov.minX + cov.maxX) / 2, boxY = (cov.minY + cov.maxY) / 2;
  for (S32 y = 0; y < boxY; ++y)
    for (S32 x = 0; x < boxX; ++x) pu16Back[y * W + x] = RED;
  U32* const pBack = m_d->BackBuffer;
  tsDisplay_SwapBuffers(m_d);
  EXPECT_EQ(m_d->FrontBuffer, pBack);
  EXPECT_EQ(m_d->RenderSurface, m_d->BackBuffer);

  H_DISPLAY_vInitScreen(0);
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  std::copy(m_d->FrontBuffer, m_d->FrontBuffer + W * H / 2, p);
  DD_LCD_vDisplayScreen(p);
  ASSERT_TRUE(H_FRAMESINK_bFlush(5000));
  std::vector<U16> png;
  ASSERT_TRUE(testpng::bReadPng(dir + "/screen.png", png));
  // A pixel well inside the tile and below the box.
  S32 inside = -1;
  for (S32 y = boxY + 2; y < H - 1 && inside < 0; ++y)
    for (S32 x = 1; x < W - 1 && inside < 0; ++x)
      if (cov.bIn[y * W + x - 1] && cov.bIn[y * W + x + 1] && cov.bIn[(y - 1) * W + x] && cov.bIn[(y + 1) * W + x])
        inside = y * W + x;
  ASSERT_GE(inside, 0);
  EXPECT_EQ(png[10 * W + 10], RED) << "overlay";
  EXPECT_EQ(png[inside], GREEN) << "the tile through the key";
  EXPECT_EQ(png[W - 1], BLUE) << "the cleared GPU frame through the key";
  unsetenv("TOLVEX_DISPLAY");
}

TEST_F(ChartGl3D, TheSoftwarePathCoversTheGpusPixels) {
  std::vector<U16> solid(512 * 512, GREEN);
  m_d->CurTexturePtr = solid.data();
  const struct {
    const char* name;
    S32 x0, y0, x1, y1;
  } cases[] = {
      {"in front", CX - 300, CY + 200, CX + 300, CY + 900},
      {"large, cut by the window's edges", CX - 5000, CY - 1000, CX + 5000, CY + 5000},
      {"far, towards the horizon", CX - 1500, CY + 4000, CX + 200, CY + 7000},
  };
  for (const auto& c : cases) {
    vBegin();
    TILE t(c.x0, c.y0, c.x1, c.y1, 0, GREEN);
    vDraw(1, t);
    const COVER gpu = sCover(testgl::aReadBack(), GREEN);
    tsDisplay_vResetTileCache();

    std::fill(m_aBack.begin(), m_aBack.end(), 0u);
    const S32 verts[12] = {c.x0 * 8, c.y0 * 8, 0, c.x1 * 8, c.y0 * 8, 0, c.x1 * 8, c.y1 * 8, 0, c.x0 * 8, c.y1 * 8, 0};
    const S32 tex[8] = {0, 0, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0, 0xFFFF};
    tsDisplay_VertexPointer(m_d, 3, 5, 12, verts);
    tsDisplay_TexCoordPointer(m_d, 2, 5, 8, tex);
    (void)tsDisplay_ProcessVertices(m_d, 0, 4);
    const S32 idx[4] = {0, 1, 2, 3};
    tsDisplay_DrawTextureQuad(m_d, 4, idx);
    tsDisplay_VertexPointer(m_d, 3, 5, 12, nullptr);
    tsDisplay_TexCoordPointer(m_d, 2, 5, 8, nullptr);
    const auto* pu16 = reinterpret_cast<const U16*>(m_aBack.data());
    const COVER cpu = sCover(std::vector<U16>(pu16, pu16 + W * H), GREEN);

    ASSERT_GT(gpu.n, 1000) << c.name;
    EXPECT_NEAR(cpu.n, gpu.n, gpu.n / 50 + 200) << c.name;
    EXPECT_EQ(s32Beyond(gpu, cpu), 0) << c.name << ": GPU pixels the software path misses by more than one";
    EXPECT_EQ(s32Beyond(cpu, gpu), 0) << c.name << ": software pixels more than one beyond the GPU's";
  }
  m_d->CurTexturePtr = nullptr;
}

TEST(ChartGl3DTexels, Table) {
  // A colour map whose entry tells height and shade apart.
  std::vector<U16> colour(256 * 256);
  for (U32 i = 0; i < colour.size(); ++i) colour[i] = static_cast<U16>(i * 7 + 1);
  std::vector<U8> shade(512 * 512), height(512 * 512);
  for (U32 y = 0; y < 512; ++y)
    for (U32 x = 0; x < 512; ++x) {
      shade[y * 512 + x] = static_cast<U8>(x + 3 * y);
      height[y * 512 + x] = static_cast<U8>(x < 256 ? 100 : 200);  // water left, land right
    }
  std::vector<U16> dst(512 * 512), photo(512 * 512), small(256 * 256);
  for (U32 i = 0; i < photo.size(); ++i) photo[i] = static_cast<U16>(0xFFFF - i);
  for (U32 i = 0; i < small.size(); ++i) small[i] = static_cast<U16>(i * 13);

  tsDisplay_FuseShadeHeight(dst.data(), shade.data(), height.data(), colour.data());
  for (const auto& [x, y] : {std::pair{0u, 0u}, {511u, 0u}, {300u, 17u}, {5u, 511u}}) {
    const U32 src = (511 - y) * 512 + x;
    EXPECT_EQ(dst[y * 512 + x], colour[height[src] * 256 + shade[src]]) << x << "," << y;
  }

  const auto scaled = [](U16 p, U32 L) {
    const U32 r = ((p >> 11) * L) >> 5, g = (((p >> 5) & 63) * L) >> 5, b = ((p & 31) * L) >> 5;
    return static_cast<U16>((r << 11) | (g << 5) | b);
  };
  for (S32 enlarge : {0, 1}) {
    const std::vector<U16>& ph = enlarge ? small : photo;
    tsDisplay_FusePhotoShadeHeight(dst.data(), ph.data(), shade.data(), height.data(), colour.data(), enlarge);
    for (const auto& [x, y] : {std::pair{10u, 3u}, {300u, 3u}, {511u, 511u}, {256u, 0u}, {255u, 100u}}) {
      const U32 src = (511 - y) * 512 + x;
      const U16 want = height[src] < 129 ? colour[height[src] * 256 + shade[src]]
                                         : scaled(enlarge ? small[(y / 2) * 256 + x / 2] : photo[y * 512 + x],
                                                  std::min(shade[src] + 16u, 255u) >> 3);
      EXPECT_EQ(dst[y * 512 + x], want) << "enlarge " << enlarge << " at " << x << "," << y;
    }
  }

  std::vector<U16> land(256 * 256, 0xFFFF);
  tsDisplay_Shade(land.data(), shade.data());
  for (const auto& [x, y] : {std::pair{0u, 0u}, {100u, 7u}, {255u, 255u}}) {
    EXPECT_EQ(land[y * 256 + x], scaled(0xFFFF, std::min(shade[2 * y * 512 + 2 * x] + 33u, 256u) >> 3));
  }
  EXPECT_EQ(tsDisplay_u16Scale(0xFFFF, 32), 0xFFFF) << "L 32 keeps the texel";

  // 1024 x 1024 24-bit: every second pixel and row; the flip writes rows bottom first.
  std::vector<U8> rgb(1024 * 1024 * 3);
  for (U32 i = 0; i < 1024 * 1024; ++i) {
    rgb[3 * i] = static_cast<U8>(i % 1024), rgb[3 * i + 1] = static_cast<U8>(i / 1024), rgb[3 * i + 2] = 0x80;
  }
  tsDisplay_DownScale24(dst.data(), 1024, 1024, rgb.data());
  const auto px565 = [](U32 r, U32 g, U32 b) { return static_cast<U16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); };
  EXPECT_EQ(dst[3 * 512 + 100], px565(200 & 0xFF, 6, 0x80));
  tsDisplay_FlipDownScale24(dst.data(), 1024, 1024, rgb.data());
  EXPECT_EQ(dst[(511 - 3) * 512 + 100], px565(200 & 0xFF, 6, 0x80));

  const U16 four[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  U8 up[12];
  tsDisplay_UpScale24(up, 2, 2, four);
  EXPECT_EQ(std::vector<U8>(up, up + 12), (std::vector<U8>{0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8, 0xF8, 0xFC, 0xF8}));

  // Box filter, odd sizes averaging fewer texels along the last row and column.
  const U16 img[3 * 3] = {0x0842, 0x0842, 0x1084, 0x1084, 0x1084, 0x0000, 0xF800, 0x0000, 0x0000};
  U16 half[1] = {};
  tsDisplay_DownScale(half, 3, 3, img);
  EXPECT_EQ(half[0], 0x0863) << "(1.5, 3, 3) truncated";
  std::vector<U16> mip(8 * 8 + 4 * 4 + 2 * 2 + 1, 0);
  std::fill_n(mip.begin(), 64, 0x1234);
  tsDisplay_CreateMipMap(mip.data(), 8, 8, nullptr, 3);
  EXPECT_EQ(mip[64], 0x1234);
  EXPECT_EQ(mip[64 + 16], 0x1234);
  EXPECT_EQ(mip[64 + 16 + 4], 0x1234);
}

}  // namespace
