// The 3-D renderer's GPU side: set-up on the graphics plane, the per-frame
// scene (clear colour, GPU matrix, clear, swap), the colour key of the CPU
// frame buffers through which the GPU picture shows, a cache of 64 terrain
// tiles kept on the GPU (texture and vertex buffers each) and the texel
// operations that build a tile's texture. GPU calls are made only by the
// thread on which the graphics context is current (the 3-D task); without a
// context they do nothing. The CPU buffers are the caller's to share.
#pragma once

#include "chart/u_chart_3d_display.h"
#include "runtime/l_types.h"

// The colour key (RGB565, red 16, green 32, blue 1) and its 32-bit pair.
constexpr U16 TS_COLOUR_KEY = 0x8401;
constexpr U32 TS_COLOUR_KEY_PAIR = 0x84018401u;

// Tiles kept on the GPU; tile textures are 512 x 512 RGB565.
constexpr S32 TS_TILE_CACHE_ENTRIES = 64;
constexpr S32 TS_TILE_TEXTURE_SIZE = 512;
// Vertices one tile may bring (the terrain mesh of a tile stays below it);
// a tile with more is not drawn.
constexpr S32 TS_TILE_MAX_VERTICES = 16384;

typedef struct tile_cache {
  S32 tile;
  S32 active;
  U32 tix;  // draw count at the last use: the entry's age is counted in draws
  S32 vcount;
  S32 vertOffsetX;  // the vertex origin the vertices were uploaded against (24.8)
  S32 vertOffsetY;
  U32 vbos[2];  // GL buffers: positions, texture coordinates
  U32 TexBuffTag;
} tsTileCache;

// Releases a tile's data in the terrain engine when the cache drops it.
typedef S32 (*TS_RELEASE_TILE)(S32 tile);
// The terrain engine's release call (none: nothing is released).
void tsDisplay_vSetTileRelease(TS_RELEASE_TILE pfRelease);

// The record as tsDisplay_vInitRecord, then the graphics plane's set-up,
// the viewport and back-face culling.
void tsDisplay_Init(tsDisplay* m, S32 width, S32 height, void* front, void* back, void* param);
void tsDisplay_Resize(tsDisplay* m, S32 width, S32 height);

void tsDisplay_SetClearColor(tsDisplay* m, U32 color);
// The line colour of the software path.
void tsDisplay_SetColor(tsDisplay* m, U32 color);
void tsDisplay_ClearColorx(tsDisplay* m, S32 r, S32 g, S32 b, S32 a);
// Loads OpenGlMatrix into the shader; TRUE when it equals the previous scene's.
[[nodiscard]] BOOLEAN tsDisplay_BeginScene(tsDisplay* m);
void tsDisplay_ClearScene(tsDisplay* m);
// Shows the GPU frame (the plane's buffer swap).
void tsDisplay_EndScene(tsDisplay* m);
// Exchanges the CPU buffers; the render surface is the new back buffer.
void tsDisplay_SwapBuffers(tsDisplay* m);
// The colour key into the first Height rows of the back buffer.
void tsDisplay_DrawColorKey(tsDisplay* m);

// The active entry of a tile; none when it is not on the GPU.
[[nodiscard]] tsTileCache* tsDisplay_CheckCache(S32 tile);
// Draws a tile, from the cache when it is there. vertices: vCount
// (east, north, height) triples in 1/8 metre relative to the dataset origin;
// tcoptr: vCount (u, v) pairs in 16.16; texture: 512 x 512 RGB565 rows from
// the bottom. A new tile, or reload, takes the vertices (a new one its
// texture too); a cached one with reload 0 needs neither.
void tsDisplay_DrawTile(tsDisplay* m, S32 tile, const void* vertices, S32 vCount, const void* texture,
                        const void* tcoptr, S32 reload);
// Drops the listed tiles from the cache and releases them.
void tsDisplay_KickTiles(tsDisplay* m, const S32* kickList, S32 kickCount);

// What the cache did since the last reset: textures and vertex sets
// uploaded, draws, tiles refused (bad or too many vertices).
typedef struct {
  U32 u32Textures;
  U32 u32VertexSets;
  U32 u32Draws;
  U32 u32Refused;
} TS_TILE_STATS;
[[nodiscard]] TS_TILE_STATS tsDisplay_sTileStats();
// Every entry inactive and the counters cleared (GL names are kept).
void tsDisplay_vResetTileCache();

// Texels. Shade and height maps are 512 x 512 bytes; dst is 512 x 512.
void tsDisplay_FuseShadeHeight(U16* dst, const U8* shadeMap, const U8* heightMap, const U16* colorMap);
void tsDisplay_FusePhotoShadeHeight(U16* dst, const U16* photoMap, const U8* shadeMap, const U8* heightMap,
                                    const U16* colorMap, S32 enlarge);
// land: 256 x 256 texels shaded in place by every second byte of every second row of shade.
void tsDisplay_Shade(U16* land, const U8* shade);
void tsDisplay_DownScale24(U16* dst, S32 width, S32 height, const void* pixels);
void tsDisplay_FlipDownScale24(U16* final, S32 width, S32 height, const void* pixels);
void tsDisplay_UpScale24(U8* dst, S32 width, S32 height, const void* pixels);
// 2 x 2 box filter to width / 2 x height / 2.
void tsDisplay_DownScale(U16* dst, S32 width, S32 height, const void* pixels);
// Appends levels mip levels after the width x height image in dst.
void tsDisplay_CreateMipMap(U16* dst, S32 width, S32 height, const void* pixels, S32 levels);
// A texel scaled by L / 32 (L up to 32).
[[nodiscard]] U16 tsDisplay_u16Scale(U16 texel, U32 L);
