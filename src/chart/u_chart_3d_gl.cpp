// The 3-D renderer's GPU side and texel operations; see u_chart_3d_gl.h.
#include "chart/u_chart_3d_gl.h"

#include <algorithm>
#include <cstring>

#include "platform/dd_lcd_gl.h"
#include "platform/dd_lcd_gl_api.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 EXPAND_MASK = 0x07E0F81Fu;
constexpr S32 TEX = TS_TILE_TEXTURE_SIZE;

U32 u32Expand(U16 p) { return (U32{p} * 0x10001u) & EXPAND_MASK; }
U16 u16Fold(U32 e) {
  e &= EXPAND_MASK;
  return static_cast<U16>(e | (e >> 16));
}

tsTileCache g_TileCache[TS_TILE_CACHE_ENTRIES]{};
TS_TILE_STATS s_Stats{};
U32 s_u32DrawCount = 0;  // the cache's clock: one tick per tile drawn
TS_RELEASE_TILE s_pfRelease = nullptr;
// The matrix of the previous scene, as sent to the GPU.
float s_afLastScene[16]{};
// Positions of the tile being uploaded, converted apart from the caller's vertices.
float s_afVertices[TS_TILE_MAX_VERTICES * 3];

void vRelease(tsTileCache& e) {
  if (s_pfRelease != nullptr) (void)s_pfRelease(e.tile);
  e.active = 0;
}

void vClearCache() {
  for (tsTileCache& e : g_TileCache) e.active = 0;
  s_Stats = TS_TILE_STATS{};
  s_u32DrawCount = 0;
  std::memset(s_afLastScene, 0, sizeof s_afLastScene);
}

// Tests end with the graphics context released: its GL names go with it.
void vResetForTest() {
  vClearCache();
  for (tsTileCache& e : g_TileCache) e = tsTileCache{};
  s_pfRelease = nullptr;
}
TEST_RESET(TEST_RESET_UI, vResetForTest);

// The entry a new tile takes: entry 0 when free, else the first free entry
// met, else the one unused for the most draws, released.
[[maybe_unused]] tsTileCache& sTakeEntry() {
  if (!g_TileCache[0].active) return g_TileCache[0];
  tsTileCache* pOldest = &g_TileCache[0];
  for (tsTileCache& e : g_TileCache) {
    if (!e.active) return e;
    if (s_u32DrawCount - e.tix > s_u32DrawCount - pOldest->tix) pOldest = &e;
  }
  vRelease(*pOldest);
  return *pOldest;
}

#if DD_LCD_HAS_GL

GLint s32Uniform(const DD_LCD_GL* gl, const char* pcName) {
  return gl->glGetUniformLocation(g_texturedShader.program, pcName);
}

void vBindTexture(const DD_LCD_GL* gl, GLuint name) {
  gl->glBindTexture(GL_TEXTURE_2D, name);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void vUploadTexture(const DD_LCD_GL* gl, tsTileCache& e, const void* texture) {
  if (e.TexBuffTag == 0) gl->glGenTextures(1, &e.TexBuffTag);
  vBindTexture(gl, e.TexBuffTag);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, TEX, TEX, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texture);
  ++s_Stats.u32Textures;
}

// Positions relative to the display's vertex origin, as floats in units of
// 256 m on the axes east, down, north, and the texture coordinates as they are.
void vUploadVertices(const DD_LCD_GL* gl, const tsDisplay* m, tsTileCache& e, const S32* pVerts, S32 vCount,
                     const S32* pTex) {
  if (e.vbos[0] == 0) gl->glGenBuffers(2, e.vbos);
  e.vcount = vCount;
  e.vertOffsetX = m->vertOffsetX;
  e.vertOffsetY = m->vertOffsetY;
  const U32 ox = static_cast<U32>(m->vertOffsetX / 32), oy = static_cast<U32>(m->vertOffsetY / 32);
  constexpr double SCALE = 32.0 / 65536.0;
  for (S32 i = 0; i < vCount; ++i) {
    const S32 x = static_cast<S32>(static_cast<U32>(pVerts[3 * i]) + ox);
    const S32 y = static_cast<S32>(static_cast<U32>(pVerts[3 * i + 1]) + oy);
    s_afVertices[3 * i] = static_cast<float>(x * SCALE);
    s_afVertices[3 * i + 1] = static_cast<float>(-S64{pVerts[3 * i + 2]} * SCALE);
    s_afVertices[3 * i + 2] = static_cast<float>(y * SCALE);
  }
  gl->glBindBuffer(GL_ARRAY_BUFFER, e.vbos[0]);
  gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vCount) * 12, s_afVertices, GL_STATIC_DRAW);
  gl->glBindBuffer(GL_ARRAY_BUFFER, e.vbos[1]);
  gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vCount) * 8, pTex, GL_STATIC_DRAW);
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  ++s_Stats.u32VertexSets;
}

void vDrawFromCache(const DD_LCD_GL* gl, const tsTileCache& e) {
  gl->glUniform1i(s32Uniform(gl, "sTexture"), 0);
  gl->glActiveTexture(GL_TEXTURE0);
  vBindTexture(gl, e.TexBuffTag);
  gl->glEnableVertexAttribArray(0);
  gl->glEnableVertexAttribArray(1);
  gl->glBindBuffer(GL_ARRAY_BUFFER, e.vbos[0]);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl->glBindBuffer(GL_ARRAY_BUFFER, e.vbos[1]);
  gl->glVertexAttribPointer(1, 2, GL_FIXED, GL_FALSE, 0, nullptr);
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl->glDrawArrays(GL_TRIANGLES, 0, e.vcount);
  gl->glDisableVertexAttribArray(0);
  gl->glDisableVertexAttribArray(1);
  ++s_Stats.u32Draws;
}

#endif

}  // namespace

void tsDisplay_vSetTileRelease(TS_RELEASE_TILE pfRelease) { s_pfRelease = pfRelease; }

void tsDisplay_Init(tsDisplay* m, S32 width, S32 height, void* front, void* back, void* param) {
  (void)param;
  tsDisplay_vInitRecord(m, width, height, front, back);
  DD_LCD_vInitGraphicsLib();
#if DD_LCD_HAS_GL
  if (const DD_LCD_GL* gl = DD_LCD_psGl()) {
    gl->glViewport(0, 0, width, height);
    gl->glEnable(GL_CULL_FACE);
  }
#endif
}

void tsDisplay_Resize(tsDisplay* m, S32 width, S32 height) {
  tsDisplay_vSetSize(m, width, height);
#if DD_LCD_HAS_GL
  if (const DD_LCD_GL* gl = DD_LCD_psGl()) gl->glViewport(0, 0, width, height);
#endif
}

void tsDisplay_SetClearColor(tsDisplay* m, U32 color) {
  m->ClearColor = color;
#if DD_LCD_HAS_GL
  if (const DD_LCD_GL* gl = DD_LCD_psGl()) {
    gl->glClearColor(static_cast<float>((color >> 11) & 31) / 31.0f, static_cast<float>((color >> 5) & 63) / 63.0f,
                     static_cast<float>(color & 31) / 31.0f, 0.0f);
  }
#endif
}

void tsDisplay_SetColor(tsDisplay* m, U32 color) { m->CurColor = color; }

void tsDisplay_ClearColorx(tsDisplay*, S32, S32, S32, S32) {}

BOOLEAN tsDisplay_BeginScene(tsDisplay* m) {
  float af[16];
  tsMatrix_ToFloat(af, &m->OpenGlMatrix);
  // Clip y runs upward on the GPU and depth has the other sign.
  for (int i : {1, 2, 5, 6, 9, 10, 13, 14}) af[i] = -af[i];
#if DD_LCD_HAS_GL
  if (const DD_LCD_GL* gl = DD_LCD_psGl()) {
    gl->glUseProgram(g_texturedShader.program);
    // Row-major as it stands: read by columns, it applies the row-vector matrix.
    gl->glUniformMatrix4fv(s32Uniform(gl, "MVPMatrix"), 1, GL_FALSE, af);
  }
#endif
  if (std::memcmp(af, s_afLastScene, sizeof af) == 0) return TRUE;
  std::memcpy(s_afLastScene, af, sizeof af);
  return FALSE;
}

void tsDisplay_ClearScene(tsDisplay*) {
#if DD_LCD_HAS_GL
  if (const DD_LCD_GL* gl = DD_LCD_psGl()) gl->glClear(GL_COLOR_BUFFER_BIT);
#endif
}

void tsDisplay_EndScene(tsDisplay*) { (void)DD_LCD_bSwapBuffers(); }

void tsDisplay_SwapBuffers(tsDisplay* m) {
  std::swap(m->BackBuffer, m->FrontBuffer);
  m->RenderSurface = m->BackBuffer;
}

void tsDisplay_DrawColorKey(tsDisplay* m) {
  if (m->BackBuffer == nullptr) return;
  // The buffers hold 480 rows of 800 pixels whatever the viewport.
  const S32 rows = std::clamp(m->Height, 0, TS_SURFACE_HEIGHT);
  std::fill_n(m->BackBuffer, static_cast<size_t>(rows) * TS_SURFACE_WIDTH / 2, TS_COLOUR_KEY_PAIR);
}

tsTileCache* tsDisplay_CheckCache(S32 tile) {
  for (tsTileCache& e : g_TileCache)
    if (e.active && e.tile == tile) return &e;
  return nullptr;
}

void tsDisplay_DrawTile(tsDisplay* m, S32 tile, const void* vertices, S32 vCount, const void* texture,
                        const void* tcoptr, S32 reload) {
  tsTileCache* pEntry = tsDisplay_CheckCache(tile);
  const bool bNew = pEntry == nullptr;
  const bool bTakeVertices = bNew || reload != 0;
  if (bTakeVertices && (vertices == nullptr || tcoptr == nullptr || vCount < 0 || vCount > TS_TILE_MAX_VERTICES ||
                        (bNew && texture == nullptr))) {
    ++s_Stats.u32Refused;
    return;
  }
#if DD_LCD_HAS_GL
  const DD_LCD_GL* gl = DD_LCD_psGl();
  if (gl == nullptr) return;
  if (bNew) {
    pEntry = &sTakeEntry();
    pEntry->tile = tile;
    pEntry->active = 1;
    vUploadTexture(gl, *pEntry, texture);
  }
  if (bTakeVertices) {
    vUploadVertices(gl, m, *pEntry, static_cast<const S32*>(vertices), vCount, static_cast<const S32*>(tcoptr));
  }
  pEntry->tix = ++s_u32DrawCount;
  vDrawFromCache(gl, *pEntry);
#else
  (void)m;
  (void)texture;
#endif
}

void tsDisplay_KickTiles(tsDisplay*, const S32* kickList, S32 kickCount) {
  if (kickList == nullptr) return;
  for (S32 i = 0; i < kickCount; ++i) {
    if (tsTileCache* e = tsDisplay_CheckCache(kickList[i])) vRelease(*e);
  }
}

TS_TILE_STATS tsDisplay_sTileStats() { return s_Stats; }

void tsDisplay_vResetTileCache() { vClearCache(); }

U16 tsDisplay_u16Scale(U16 texel, U32 L) { return u16Fold((u32Expand(texel) * L) >> 5); }

void tsDisplay_FuseShadeHeight(U16* dst, const U8* shadeMap, const U8* heightMap, const U16* colorMap) {
  for (S32 y = 0; y < TEX; ++y) {
    const size_t src = static_cast<size_t>(TEX - 1 - y) * TEX;
    U16* row = dst + static_cast<size_t>(y) * TEX;
    for (S32 x = 0; x < TEX; ++x) row[x] = colorMap[heightMap[src + x] * 256 + shadeMap[src + x]];
  }
}

void tsDisplay_FusePhotoShadeHeight(U16* dst, const U16* photoMap, const U8* shadeMap, const U8* heightMap,
                                    const U16* colorMap, S32 enlarge) {
  const S32 shift = enlarge ? 1 : 0;
  const S32 photoWidth = TEX >> shift;
  for (S32 y = 0; y < TEX; ++y) {
    const size_t src = static_cast<size_t>(TEX - 1 - y) * TEX;
    const U16* photo = photoMap + static_cast<size_t>(y >> shift) * photoWidth;
    U16* row = dst + static_cast<size_t>(y) * TEX;
    for (S32 x = 0; x < TEX; ++x) {
      const U32 height = heightMap[src + x], shade = shadeMap[src + x];
      if (height < 129) {
        row[x] = colorMap[height * 256 + shade];
      } else {
        row[x] = tsDisplay_u16Scale(photo[x >> shift], std::min(shade + 16, 255u) >> 3);
      }
    }
  }
}

void tsDisplay_Shade(U16* land, const U8* shade) {
  for (S32 y = 0; y < 256; ++y) {
    for (S32 x = 0; x < 256; ++x) {
      U16& t = land[y * 256 + x];
      t = tsDisplay_u16Scale(t, std::min(shade[(2 * y) * TEX + 2 * x] + 33u, 256u) >> 3);
    }
  }
}

namespace {

void vDownScale24(U16* dst, S32 width, S32 height, const void* pixels, bool bFlip) {
  const U8* p = static_cast<const U8*>(pixels);
  const S32 stepX = std::max(width / TEX, 0), stepY = std::max(height / TEX, 0);
  for (S32 y = 0; y < TEX; ++y) {
    const U8* srcRow = p + static_cast<size_t>(y) * stepY * width * 3;
    U16* row = dst + static_cast<size_t>(bFlip ? TEX - 1 - y : y) * TEX;
    for (S32 x = 0; x < TEX; ++x) {
      const U8* s = srcRow + static_cast<size_t>(x) * stepX * 3;
      row[x] = static_cast<U16>(((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3));
    }
  }
}

}  // namespace

void tsDisplay_DownScale24(U16* dst, S32 width, S32 height, const void* pixels) {
  vDownScale24(dst, width, height, pixels, false);
}

void tsDisplay_FlipDownScale24(U16* final, S32 width, S32 height, const void* pixels) {
  vDownScale24(final, width, height, pixels, true);
}

void tsDisplay_UpScale24(U8* dst, S32 width, S32 height, const void* pixels) {
  const U16* p = static_cast<const U16*>(pixels);
  const size_t n = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
  for (size_t i = 0; i < n; ++i) {
    dst[3 * i] = static_cast<U8>((p[i] & 0xF800) >> 8);
    dst[3 * i + 1] = static_cast<U8>((p[i] & 0x07E0) >> 3);
    dst[3 * i + 2] = static_cast<U8>((p[i] & 0x1F) << 3);
  }
}

void tsDisplay_DownScale(U16* dst, S32 width, S32 height, const void* pixels) {
  const U16* p = static_cast<const U16*>(pixels);
  const S32 w = width / 2, h = height / 2;
  for (S32 y = 0; y < h; ++y) {
    for (S32 x = 0; x < w; ++x) {
      // The last row and column may lack their second source texel.
      const S32 nx = 2 * x + 1 < width ? 2 : 1, ny = 2 * y + 1 < height ? 2 : 1;
      U32 sum = 0;
      for (S32 j = 0; j < ny; ++j)
        for (S32 i = 0; i < nx; ++i) sum += u32Expand(p[static_cast<size_t>(2 * y + j) * width + 2 * x + i]);
      dst[static_cast<size_t>(y) * w + x] = u16Fold(sum / static_cast<U32>(nx * ny));
    }
  }
}

void tsDisplay_CreateMipMap(U16* dst, S32 width, S32 height, const void* pixels, S32 levels) {
  (void)pixels;
  U16* level = dst;
  for (S32 i = 0; i < levels && width > 1 && height > 1; ++i) {
    U16* next = level + static_cast<size_t>(width) * height;
    tsDisplay_DownScale(next, width, height, level);
    level = next;
    width /= 2;
    height /= 2;
  }
}
