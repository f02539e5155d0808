// Speed of the 3-D view's CPU projection: one million overlay points (a
// dense track across the whole visible ground and beyond it, at heights up
// to the eye) projected to screen pixels with the integer 16.16 matrices,
// beside the anchor: the same points through a double-precision 4 x 4 row
// product with the same matrix, divided by w and mapped to the window.
// Goal: the projection within 2x of the anchor.
//
// And a GPU frame on Mesa's llvmpipe: 64 cached terrain tiles (the whole
// cache, each a refined mesh of 12,150 vertices with its 512 x 512 texture)
// over the visible ground, drawn by the renderer's scene and tile calls,
// beside the anchor: a bare GLES 2 loop drawing the same buffers and
// textures. Both wait for the GPU to finish. Goal: within 2x of the anchor
// and under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "chart/u_chart_3d_gl.h"
#include "chart/u_chart_3d_view.h"
#include "platform/dd_lcd_gl.h"
#include "platform/dd_lcd_gl_api.h"

namespace {

constexpr int POINTS = 1000000;

struct SCENE {
  NAV_VIEW_INFO* pNVI;
  std::vector<POINT> pts;
  std::vector<S32> alt;
  SCENE() {
    pNVI = T_CHART_3D_pTaskView();
    pNVI->nWindowWidth = 800;
    pNVI->nWindowHeight = 480;
    pNVI->CenterOffset = POINT{400, 240};
    pNVI->nEyeOffsetMM = 4096;
    pNVI->fHeading = 37.0f;
    pNVI->ptOffsetCenterMM = POINT{1200000, -800000};
    pNVI->ptDataOrigin = POINT{1150000, -850000};
    T_CHART_3D_vUpdate3DView(pNVI);
    std::mt19937 rng(3);
    const S32 R = 5 * pNVI->nHorizonMM / 4;
    std::uniform_int_distribution<S32> d(-R, R), h(0, pNVI->nEyeOffsetMM);
    for (int i = 0; i < POINTS; ++i) {
      pts.push_back(POINT{d(rng), d(rng)});
      alt.push_back(h(rng));
    }
  }
};

SCENE& scene() {
  static SCENE s;
  return s;
}

void BM_ProjectFixedPoint(benchmark::State& state) {
  SCENE& s = scene();
  const NAV_VIEW_INFO* p = s.pNVI;
  for (auto _ : state) {
    S64 sum = 0;
    for (int i = 0; i < POINTS; ++i) {
      POINT pt = s.pts[i];
      T_CHART_3D_vProjectPoint(&pt, s.alt[i], &p->ptOffsetCenterMM, &p->ptDataOrigin, nullptr);
      sum += pt.x + pt.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}
BENCHMARK(BM_ProjectFixedPoint)->Unit(benchmark::kMillisecond);

void BM_AnchorDoubleRowProduct(benchmark::State& state) {
  SCENE& s = scene();
  const NAV_VIEW_INFO* p = s.pNVI;
  const tsDisplay* d = T_CHART_3D_pDisplay();
  double m[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = static_cast<double>(d->Combine.m[r][c]) / 65536.0;
  const double ox = S64{p->ptOffsetCenterMM.x} - p->ptDataOrigin.x;
  const double oy = S64{p->ptOffsetCenterMM.y} - p->ptDataOrigin.y;
  const double sx = d->ViewScaleX, sy = d->ViewScaleY;
  for (auto _ : state) {
    S64 sum = 0;
    for (int i = 0; i < POINTS; ++i) {
      const double row[4] = {(s.pts[i].x + ox) * 256.0, -s.alt[i] * 256.0, (s.pts[i].y + oy) * 256.0, 65536.0};
      double c[4];
      for (int k = 0; k < 4; ++k) c[k] = row[0] * m[0][k] + row[1] * m[1][k] + row[2] * m[2][k] + row[3] * m[3][k];
      const double iw = 1.0 / c[3];
      sum += std::lround(c[0] * iw * sx + sx) + (479 - std::lround(c[1] * iw * sy + sy));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}
BENCHMARK(BM_AnchorDoubleRowProduct)->Unit(benchmark::kMillisecond);

#if DD_LCD_HAS_GL

constexpr S32 TILES = TS_TILE_CACHE_ENTRIES;
constexpr S32 GRID = 45;  // quads a side: 45 x 45 x 6 = 12,150 vertices
constexpr S32 TILE_VERTICES = GRID * GRID * 6;

// The renderer set up on the task's view, and 64 tiles uploaded once.
struct GPU_SCENE {
  std::vector<U32> front, back;
  tsDisplay* d = nullptr;
  bool bReady = false;
  GPU_SCENE() : front(800 * 480 / 2), back(800 * 480 / 2) {
    d = T_CHART_3D_pDisplay();
    tsDisplay_Init(d, 800, 480, front.data(), back.data(), nullptr);
    if (!DD_LCD_bGraphicsReady()) return;
    NAV_VIEW_INFO* p = T_CHART_3D_pTaskView();
    p->nWindowWidth = 800;
    p->nWindowHeight = 480;
    p->CenterOffset = POINT{400, 240};
    p->nEyeOffsetMM = 2048;
    p->fHeading = 0.0f;
    p->ptDataOrigin = POINT{1000000, 2000000};
    p->ptOffsetCenterMM = POINT{1000000, 2000000};
    d->UpdateOpenGlMatrix = TRUE;
    T_CHART_3D_vUpdate3DView(p);
    d->UpdateOpenGlMatrix = FALSE;
    std::vector<S32> verts(TILE_VERTICES * 3), tex(TILE_VERTICES * 2);
    std::vector<U16> texture(512 * 512);
    constexpr S32 SIDE = 1200;  // metres: 8 x 8 tiles over the ground in view
    for (S32 k = 0; k < TILES; ++k) {
      const S32 x0 = -4 * SIDE + (k % 8) * SIDE, y0 = -1000 + (k / 8) * SIDE;
      S32 n = 0;
      const auto put = [&](S32 i, S32 j) {
        const S32 x = x0 + i * SIDE / GRID, y = y0 + j * SIDE / GRID;
        verts[3 * n] = x * 8;
        verts[3 * n + 1] = y * 8;
        verts[3 * n + 2] = static_cast<S32>(40.0 * std::sin(x / 300.0) * std::cos(y / 250.0)) * 8;
        tex[2 * n] = i * 0x10000 / GRID;
        tex[2 * n + 1] = j * 0x10000 / GRID;
        ++n;
      };
      for (S32 j = 0; j < GRID; ++j)
        for (S32 i = 0; i < GRID; ++i) {
          put(i, j), put(i + 1, j), put(i + 1, j + 1);
          put(i, j), put(i + 1, j + 1), put(i, j + 1);
        }
      for (U32 t = 0; t < texture.size(); ++t) texture[t] = static_cast<U16>(t * 31 + k * 977);
      tsDisplay_DrawTile(d, k, verts.data(), TILE_VERTICES, texture.data(), tex.data(), 1);
    }
    bReady = tsDisplay_sTileStats().u32Textures == TILES;
  }
};

GPU_SCENE& gpu() {
  static GPU_SCENE s;
  return s;
}

void BM_FrameOf64CachedTiles(benchmark::State& state) {
  GPU_SCENE& g = gpu();
  if (!g.bReady) {
    state.SkipWithError("no graphics context");
    return;
  }
  const DD_LCD_GL* gl = DD_LCD_psGl();
  for (auto _ : state) {
    (void)tsDisplay_BeginScene(g.d);
    tsDisplay_ClearScene(g.d);
    for (S32 k = 0; k < TILES; ++k) tsDisplay_DrawTile(g.d, k, nullptr, 0, nullptr, nullptr, 0);
    tsDisplay_DrawColorKey(g.d);
    gl->glFinish();
  }
  state.SetItemsProcessed(state.iterations() * TILES);
}
BENCHMARK(BM_FrameOf64CachedTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnchorBareGlLoop(benchmark::State& state) {
  GPU_SCENE& g = gpu();
  if (!g.bReady) {
    state.SkipWithError("no graphics context");
    return;
  }
  const DD_LCD_GL* gl = DD_LCD_psGl();
  const tsTileCache* apEntry[TILES];
  for (S32 k = 0; k < TILES; ++k) apEntry[k] = tsDisplay_CheckCache(k);
  float af[16];
  tsMatrix_ToFloat(af, &g.d->OpenGlMatrix);
  for (int i : {1, 2, 5, 6, 9, 10, 13, 14}) af[i] = -af[i];
  const GLint mvp = gl->glGetUniformLocation(g_texturedShader.program, "MVPMatrix");
  const GLint sampler = gl->glGetUniformLocation(g_texturedShader.program, "sTexture");
  for (auto _ : state) {
    gl->glUseProgram(g_texturedShader.program);
    gl->glUniformMatrix4fv(mvp, 1, GL_FALSE, af);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glUniform1i(sampler, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glEnableVertexAttribArray(0);
    gl->glEnableVertexAttribArray(1);
    for (const tsTileCache* e : apEntry) {
      gl->glBindTexture(GL_TEXTURE_2D, e->TexBuffTag);
      gl->glBindBuffer(GL_ARRAY_BUFFER, e->vbos[0]);
      gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
      gl->glBindBuffer(GL_ARRAY_BUFFER, e->vbos[1]);
      gl->glVertexAttribPointer(1, 2, GL_FIXED, GL_FALSE, 0, nullptr);
      gl->glDrawArrays(GL_TRIANGLES, 0, e->vcount);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    std::fill(g.back.begin(), g.back.end(), TS_COLOUR_KEY_PAIR);
    gl->glFinish();
  }
  state.SetItemsProcessed(state.iterations() * TILES);
}
BENCHMARK(BM_AnchorBareGlLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

BENCHMARK_MAIN();
