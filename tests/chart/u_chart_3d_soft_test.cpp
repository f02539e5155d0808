// The renderer's software path: vertex processing, the line path and the
// textured-quad path with their near-plane and edge cases, and the bounds it
// keeps: rows and pixels inside the 800 x 480 surface and its 480-row table
// whatever the viewport, and a mesh larger than the vertex buffers left
// undrawn.
#include "chart/u_chart_3d_soft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chart/u_chart_3d_gl.h"
#include "chart/u_chart_3d_view.h"

namespace {

constexpr S32 W = TS_SURFACE_WIDTH, H = TS_SURFACE_HEIGHT;

class ChartSoft3D : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pNVI = T_CHART_3D_pTaskView();
    m_pNVI->nWindowWidth = W;
    m_pNVI->nWindowHeight = H;
    m_pNVI->CenterOffset = POINT{400, 240};
    m_pNVI->nEyeOffsetMM = 2048;
    m_pNVI->fHeading = 0.0f;
    m_pNVI->ptOffsetCenterMM = POINT{5000, 7000};
    m_pNVI->ptDataOrigin = POINT{5000, 7000};  // vertices relative to the view centre
    (void)gr_SetRotationAngle(&m_pNVI->RotContext, 0.0);
    T_CHART_3D_vUpdate3DView(m_pNVI);
    m_d = T_CHART_3D_pDisplay();
    m_aSurface.assign(W * H / 2, 0);
    m_d->BackBuffer = m_d->RenderSurface = m_aSurface.data();
    m_d->CurColor = LINE;
    m_aTexture.resize(512 * 512);
    for (U32 ty = 0; ty < 512; ++ty)
      for (U32 tx = 0; tx < 512; ++tx)
        m_aTexture[TS_u32TexelIndex(tx, ty)] = static_cast<U16>(((tx >> 4) << 11) | ((ty >> 4) << 5) | 1);
    m_d->CurTexturePtr = m_aTexture.data();
  }
  void TearDown() override {
    m_d->BackBuffer = m_d->RenderSurface = nullptr;
    m_d->CurTexturePtr = nullptr;
    tsDisplay_SetVertexBuffers(m_d, nullptr, nullptr, 0);
    tsDisplay_VertexPointer(m_d, 3, 5, 12, nullptr);
    tsDisplay_TexCoordPointer(m_d, 2, 5, 8, nullptr);
    tsDisplay_Resize(m_d, W, H);
    m_d->RenderMode = 1;
  }

  [[nodiscard]] U16 at(S32 x, S32 y) const { return reinterpret_cast<const U16*>(m_aSurface.data())[y * W + x]; }
  [[nodiscard]] std::vector<POINT> drawn() const {
    std::vector<POINT> v;
    for (S32 y = 0; y < H; ++y)
      for (S32 x = 0; x < W; ++x)
        if (at(x, y) != 0) v.push_back(POINT{x, y});
    return v;
  }
  void vClear() { std::fill(m_aSurface.begin(), m_aSurface.end(), 0u); }

  // A ground rectangle (metres from the view centre) with texture
  // coordinates that run linearly over the ground box [u0, u1] x [v0, v1].
  struct RECT {
    S32 x0, y0, x1, y1;
  };
  void vDrawQuad(const RECT& r, const RECT& tex) {
    const S32 xs[4] = {r.x0, r.x1, r.x1, r.x0}, ys[4] = {r.y0, r.y0, r.y1, r.y1};
    for (int i = 0; i < 4; ++i) {
      m_aVerts[3 * i] = xs[i] * 8;
      m_aVerts[3 * i + 1] = ys[i] * 8;
      m_aVerts[3 * i + 2] = 0;
      m_aTex[2 * i] = static_cast<S32>(S64{xs[i] - tex.x0} * 0xFFFF / (tex.x1 - tex.x0));
      m_aTex[2 * i + 1] = static_cast<S32>(S64{ys[i] - tex.y0} * 0xFFFF / (tex.y1 - tex.y0));
    }
    tsDisplay_VertexPointer(m_d, 3, 5, 12, m_aVerts);
    tsDisplay_TexCoordPointer(m_d, 2, 5, 8, m_aTex);
    (void)tsDisplay_ProcessVertices(m_d, 0, 4);
    const S32 idx[4] = {0, 1, 2, 3};
    tsDisplay_DrawTextureQuad(m_d, 4, idx);
  }

  static constexpr U16 LINE = 0xFFFF;
  NAV_VIEW_INFO* m_pNVI = nullptr;
  tsDisplay* m_d = nullptr;
  std::vector<U32> m_aSurface;
  std::vector<U16> m_aTexture;
  S32 m_aVerts[12]{};
  S32 m_aTex[8]{};
};

TEST_F(ChartSoft3D, LineCases) {
  const S32 E = m_pNVI->nEyeOffsetMM, Hz = m_pNVI->nHorizonMM;
  const S32 mid = (Hz + m_pNVI->nClipBottom) / 2;
  const S32 right = (m_pNVI->nClipRightBottom + m_pNVI->nClipRightHorizon) / 2;
  const struct {
    const char* name;
    POINT a, b;
    S32 altA, altB;
    bool bDrawn;
    S32 minX, maxX;  // columns the line reaches; -1: not checked
  } cases[] = {
      {"inside", {0, mid}, {right / 2, mid}, 0, 0, true, 395, 405 + (W / 2) / 2},
      {"both ends beyond the right edge", {3 * right, mid}, {4 * right, mid + 100}, 0, 0, false, -1, -1},
      {"one end beyond the right edge", {0, mid}, {10 * right, mid}, 0, 0, true, 395, W - 1},
      {"beyond the left edge, clamped to column 0", {-10 * right, mid}, {0, mid}, 0, 0, true, 0, 405},
      {"both behind the eye", {-100, -2 * E}, {100, -3 * E}, 0, 0, false, -1, -1},
      {"crossing the near plane", {0, -3 * E}, {0, mid}, 0, 0, true, 395, 405},
      {"high above, off the top row", {0, mid}, {0, mid}, 0, 20 * E, true, 395, 405},
  };
  for (const auto& c : cases) {
    vClear();
    const BOOLEAN b = T_CHART_3D_bDrawClippedLine(&c.a, c.altA, &c.b, c.altB, m_pNVI);
    const auto px = drawn();
    EXPECT_EQ(!px.empty(), c.bDrawn) << c.name;
    if (!c.bDrawn) continue;
    EXPECT_TRUE(b) << c.name;
    const auto [lo, hi] = std::minmax_element(px.begin(), px.end(), [](POINT p, POINT q) { return p.x < q.x; });
    EXPECT_GE(lo->x, c.minX) << c.name;
    EXPECT_LE(hi->x, c.maxX) << c.name;
    if (c.maxX == W - 1) {
      EXPECT_EQ(hi->x, W - 1) << c.name << ": the clipped end reaches the last column";
    }
    if (c.minX == 0) {
      EXPECT_EQ(lo->x, 0) << c.name;
    }
    for (const POINT& p : px) EXPECT_EQ(at(p.x, p.y), LINE);
  }
  // The vertical line to far above reaches row 0 (the top) and no further.
  vClear();
  const POINT a{0, mid}, up{0, mid};
  EXPECT_TRUE(T_CHART_3D_bDrawClippedLine(&a, 0, &up, 20 * E, m_pNVI));
  const auto px = drawn();
  EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](POINT p) { return p.y == 0; }));
}

TEST_F(ChartSoft3D, HeightIgnoredInRenderModeOne) {
  tsTVertex t[4];
  tsVertex s[4];
  tsDisplay_SetVertexBuffers(m_d, t, s, 4);
  const S32 v[12] = {800, 4000, 0, 800, 4000, 4000, -1200, 9000, 0, -1200, 9000, 800};
  tsDisplay_VertexPointer(m_d, 3, 5, 12, v);
  m_d->RenderMode = 1;
  EXPECT_TRUE(tsDisplay_ProcessVertices(m_d, 0, 4));
  EXPECT_EQ(s[0].x, s[1].x);
  EXPECT_EQ(s[0].y, s[1].y);
  EXPECT_EQ(s[2].x, s[3].x);
  EXPECT_EQ(s[2].y, s[3].y);
  m_d->RenderMode = 0;
  EXPECT_TRUE(tsDisplay_ProcessVertices(m_d, 0, 4));
  EXPECT_LT(s[1].y, s[0].y);  // higher up: nearer the top row
  EXPECT_LT(s[3].y, s[2].y);
}

TEST_F(ChartSoft3D, QuadCases) {
  const S32 E = m_pNVI->nEyeOffsetMM;
  const RECT texBox{-1000, -3 * E, 1000, 2000};
  // Behind the near plane (all depths negative): rejected whole.
  vDrawQuad({-500, -4 * E, 500, -3 * E}, texBox);
  EXPECT_TRUE(drawn().empty());

  // Crossing the near plane: clipped there first; where it shows, it shows
  // the same texture as the quad that lies in front of the eye.
  vClear();
  vDrawQuad({-1000, -3 * E, 1000, 2000}, texBox);
  const std::vector<U32> crossing = m_aSurface;
  vClear();
  vDrawQuad({-1000, -E / 2, 1000, 2000}, texBox);
  const auto* a = reinterpret_cast<const U16*>(crossing.data());
  const auto* b = reinterpret_cast<const U16*>(m_aSurface.data());
  int nBoth = 0, nSame = 0, nCoverage = 0;
  for (S32 i = 0; i < W * H; ++i) {
    if (a[i] != 0 && b[i] != 0) {
      ++nBoth;
      nSame += a[i] == b[i];
    }
    nCoverage += (a[i] != 0) != (b[i] != 0);
  }
  EXPECT_GT(nBoth, W * H / 20);
  EXPECT_GE(nSame, nBoth * 97 / 100);
  EXPECT_LE(nCoverage, 3 * H) << "the two cover the same pixels, within one at each edge";

  // A quad wholly inside: the texel under each corner region is the one the
  // texture coordinates give (checked near the quad's centre).
  vClear();
  vDrawQuad({-200, 0, 200, 400}, {-200, 0, 200, 400});
  POINT c{0, 200};
  T_CHART_3D_vProjectPoint(&c, 0, &m_pNVI->ptOffsetCenterMM, &m_pNVI->ptDataOrigin, nullptr);
  const U16 centre = at(c.x, 479 - c.y);
  EXPECT_TRUE((centre >> 11) == 15 || (centre >> 11) == 16) << "u at the centre: texel 255 or 256";
}

TEST_F(ChartSoft3D, NothingOutsideTheSurfaceWhateverTheViewport) {
  // A viewport larger than the surface: rows stop at 480, columns at 800.
  m_pNVI->nWindowWidth = 1000;
  m_pNVI->nWindowHeight = 600;
  m_pNVI->CenterOffset = POINT{500, 300};
  T_CHART_3D_vUpdate3DView(m_pNVI);
  EXPECT_EQ(m_d->Height, 600);
  std::vector<U32> guarded(W * H / 2 + 64, 0xA5A5A5A5u);
  m_d->BackBuffer = m_d->RenderSurface = guarded.data();
  vDrawQuad({-5000, -1000, 5000, 5000}, {-5000, -1000, 5000, 5000});
  const POINT a{-50000, 100}, b{50000, 3000};
  (void)T_CHART_3D_bDrawClippedLine(&a, 0, &b, 0, m_pNVI);
  for (size_t i = W * H / 2; i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0xA5A5A5A5u) << "beyond the surface";
  const auto* pu16 = reinterpret_cast<const U16*>(guarded.data());
  EXPECT_NE(pu16[(H - 1) * W + W - 1], 0xA5A5) << "drawn up to the last row and column";
  for (S32 r = 0; r < H; ++r) EXPECT_EQ(m_d->Scans[r].points, 0) << "the table is left empty";
}

TEST_F(ChartSoft3D, MeshLargerThanTheVertexBuffersIsNotDrawn) {
  tsTVertex t[4];
  tsVertex s[4];
  tsDisplay_SetVertexBuffers(m_d, t, s, 4);
  vDrawQuad({-200, 0, 200, 400}, {-200, 0, 200, 400});
  EXPECT_FALSE(drawn().empty());
  vClear();
  S32 v[3 * 8]{};
  tsDisplay_VertexPointer(m_d, 3, 5, 12, v);
  EXPECT_FALSE(tsDisplay_ProcessVertices(m_d, 0, 8));
  const S32 idx[4] = {0, 1, 2, 3};
  tsDisplay_DrawTextureQuad(m_d, 4, idx);  // the earlier vertices are not drawn either
  const S32 strip[2] = {0, 2};
  tsDisplay_DrawLineStrip(m_d, 1, strip);
  EXPECT_TRUE(drawn().empty());
  // The renderer's own buffers are bounded the same way.
  tsDisplay_SetVertexBuffers(m_d, nullptr, nullptr, 0);
  std::vector<S32> many(3 * (TS_VERTEX_CAPACITY + 1), 0);
  tsDisplay_VertexPointer(m_d, 3, 5, 12, many.data());
  EXPECT_FALSE(tsDisplay_ProcessVertices(m_d, 0, TS_VERTEX_CAPACITY + 1));
  EXPECT_EQ(m_d->ProcessedCount, 0);
}

}  // namespace
