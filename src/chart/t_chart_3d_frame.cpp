// 3-D chart task: the tile set around the view centre, the water height, and
// one frame of the progressive pass (cached tiles drawn, at most one new
// tile loaded, textured and uploaded, the overlay drawn over the colour key,
// the frame pair swapped under mutex 42). Runs in the 3-D chart task only.
// A map or photo is taken only when its size fits the task's buffers, and a
// tile without one is textured from neutral values, never from what the
// previous tile left in the buffers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_3d.h"
#include "chart/t_chart_3d_int.h"
#include "chart/t_chart_3d_tiles.h"
#include "imagery/dam_engine_standin.h"
#include "chart/t_chart_highway.h"
#include "chart/u_chart_3d_gl.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "imagery/iit_toolkit_standin.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "ui/g_buffers.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

using namespace chart3d;

namespace {

constexpr S32 MAP_SIZE = CHART_3D_MAP_SIZE;
constexpr S32 WATER_SCAN = 4;
constexpr S32 WATER_STEP_MM = 1024;
// What a missing map reads as: full light, the lowest land height.
constexpr U8 NEUTRAL_SHADE = 255;
constexpr U8 NEUTRAL_HEIGHT = 129;
constexpr size_t PHOTO_PATH_SIZE = 260;
// The colour table entry the sky and the clear colour use.
constexpr U32 CUSTOM_ENTRY = 179;

U16 fakeTexture[MAP_SIZE * MAP_SIZE];
U8 s_ShadeMap[MAP_SIZE * MAP_SIZE];
U8 s_HeightMap[MAP_SIZE * MAP_SIZE];
U16 s_PhotoMap[MAP_SIZE * MAP_SIZE];
U16 s_ColorMap[T_CHART_3D_COLOR_MAP_ENTRIES];
bool s_bColorMap = false;
DF_Point3d tmpFixedVerts[16384];
S32 tmpTexCoords[32768];
BITMAP s_FrameBitmap{};

void vResetForTest() { s_FrameBitmap = BITMAP{}; }
TEST_RESET(TEST_RESET_UI, vResetForTest);

// The tile's refined mesh into the vertex buffers, its heights made relative
// to the water surface; the vertex count.
S32 nRefine(S32 nTile, S32 nWaterHeightFixed) {
  const S32 n = RefineTileMesh_Fix(nTile, tmpFixedVerts, nullptr, tmpTexCoords, CHART_3D_MESH_VERTICES);
  if (n <= 0) return 0;
  for (S32 i = 0; i < n; ++i) tmpFixedVerts[i].z -= nWaterHeightFixed;
  return n;
}

// Reads the map of the type into the buffer when it has exactly the
// buffer's size; otherwise the buffer holds the neutral value.
void vReadMap(S32 nTile, S32 nType, U8* pu8Map) {
  if (!T_CHART_3D_bReadTexture(static_cast<U32>(nTile), static_cast<U32>(nType), pu8Map)) {
    std::memset(pu8Map, nType == DAM_MAP_SHADE ? NEUTRAL_SHADE : NEUTRAL_HEIGHT, size_t{MAP_SIZE} * MAP_SIZE);
  }
}

// The photo of the tile's texture link into s_PhotoMap; its size (256 or
// 512), or 0 when there is none to use.
S32 nReadPhoto(S32 nTile) {
  char acName[DAM_LINK_NAME_SIZE] = "";
  S32 nLeft = 0, nTop = 0, nDim = 0, nHeight = 0;
  if (!GetTextureLink(nTile, DAM_MAP_SHADE, acName, &nLeft, &nTop, &nDim, &nHeight) &&
      !GetTextureLink(nTile, DAM_MAP_HEIGHT, acName, &nLeft, &nTop, &nDim, &nHeight)) {
    return 0;
  }
  acName[DAM_LINK_NAME_SIZE - 1] = '\0';
  if (acName[0] == '\0' || (nDim != CHART_3D_SMALL_PHOTO && nDim != MAP_SIZE)) return 0;
  char acPath[DAM_PATH_SIZE];
  GetDataPath(acPath, sizeof acPath);
  const size_t n = std::strlen(acPath);
  if (n < 3) return 0;
  acPath[n - 3] = '\0';  // the "3D/" the dataset's loading added
  char acPhoto[PHOTO_PATH_SIZE];
  const int k = std::snprintf(acPhoto, sizeof acPhoto, "%sTopDown/%s.tpg", acPath, acName);
  if (k <= 0 || static_cast<size_t>(k) >= sizeof acPhoto) return 0;
  ItlImage img{reinterpret_cast<U8*>(s_PhotoMap), nDim, nDim, 2, static_cast<U32>(nDim * nDim * 2)};
  const ItlRect src{nLeft, nTop, nDim, nDim};
  const ItlRect dst{0, 0, nDim, nDim};
  L_MUTEX_GUARD lock(RES_IIT);
  const iitError e = iitReadImage(acPhoto, &img, &src, &dst);
  return e == IIT_OK ? nDim : 0;
}

// Loads the tile, builds its texture (with its photo when the overlay is on)
// and its mesh, and draws it for the first time.
void vLoadAndDraw(tsDisplay* d, NAV_VIEW_INFO* pNVI, S32 nTile, bool bPhotos) {
  (void)LoadTile(nTile);
  const S32 nPhoto = bPhotos ? nReadPhoto(nTile) : 0;
  vReadMap(nTile, DAM_MAP_SHADE, s_ShadeMap);
  vReadMap(nTile, DAM_MAP_HEIGHT, s_HeightMap);
  if (nPhoto != 0) {
    tsDisplay_FusePhotoShadeHeight(fakeTexture, s_PhotoMap, s_ShadeMap, s_HeightMap, s_ColorMap,
                                   nPhoto == CHART_3D_SMALL_PHOTO ? 1 : 0);
    ++g_S.u32PhotosUsed;
  } else {
    tsDisplay_FuseShadeHeight(fakeTexture, s_ShadeMap, s_HeightMap, s_ColorMap);
  }
  const S32 n = nRefine(nTile, pNVI->nWaterHeightFixed);
  tsDisplay_DrawTile(d, nTile, tmpFixedVerts, n, fakeTexture, tmpTexCoords, 1);
  g_S.nLastLoadedTile = nTile;
  ++g_S.u32TilesLoaded;
}

// The overlay into the back buffer, then the frame pair swapped and the
// frame's view kept for the view task.
void vFinishFrame(tsDisplay* d, NAV_VIEW_INFO* pNVI) {
  BITMAP* pb = G_BUFFERS_pCreateBitmap(TS_SURFACE_WIDTH, TS_SURFACE_HEIGHT, &s_FrameBitmap, d->BackBuffer);
  pb->s32ClipRight = std::clamp(pNVI->nWindowWidth, 1, TS_SURFACE_WIDTH) - 1;
  pNVI->pBitmap = pb;
  T_CHART_vDrawRoduvadeHighwayViewOverlay(pNVI, U_VIEW_eCurrentView());
  pNVI->pBitmap = nullptr;
  L_MUTEX_GUARD lock(RES_CHART3D);
  tsDisplay_SwapBuffers(d);
  g_S.bActiveBufferValid = TRUE;
  g_ActiveNVI = *pNVI;
  g_ActiveDisplay = *d;
  ++g_S.u32Frames;
}

}  // namespace

// ---- maps ----

const U16* T_CHART_3D_pu16ColorMap() {
  if (!s_bColorMap) {
    T_CHART_3D_vCreateColorMap(s_ColorMap);
    s_bColorMap = true;
  }
  return s_ColorMap;
}

BOOLEAN T_CHART_3D_bReadTexture(U32 u32TileIndex, U32 u32Type, U8* u8pMap) {
  DamTextureInfo info{};
  const S32 nTile = static_cast<S32>(u32TileIndex), nType = static_cast<S32>(u32Type);
  if (u8pMap == nullptr || !GetTextureInfo(nTile, nType, &info)) return FALSE;
  // Only a map of the buffer's size: a larger one would overrun it, a
  // smaller one would be read with the wrong row length.
  if (info.width != MAP_SIZE || info.height != MAP_SIZE || info.bytesPerPixel != 1) return FALSE;
  DamTexture t{0, info.width, info.height, u8pMap, info.bytesPerPixel};
  return ReadTexture(nTile, nType, &t) != 0 ? TRUE : FALSE;
}

void T_CHART_3D_vReadTexture(U32 u32TileIndex, U32 u32Type, U8* u8pMap) {
  (void)T_CHART_3D_bReadTexture(u32TileIndex, u32Type, u8pMap);
}

void T_CHART_3D_vFuseShadeHeight(U32 u32TileIndex, U8* u8pImage) {
  if (u8pImage == nullptr) return;
  vReadMap(static_cast<S32>(u32TileIndex), DAM_MAP_SHADE, s_ShadeMap);
  vReadMap(static_cast<S32>(u32TileIndex), DAM_MAP_HEIGHT, s_HeightMap);
  tsDisplay_FuseShadeHeight(reinterpret_cast<U16*>(u8pImage), s_ShadeMap, s_HeightMap, T_CHART_3D_pu16ColorMap());
}

const U16* T_CHART_3D_pu16LastTexture() { return fakeTexture; }
U32 T_CHART_3D_u32Frames() { return g_S.u32Frames; }
U32 T_CHART_3D_u32TilesLoaded() { return g_S.u32TilesLoaded; }

// ---- tiles ----

S32 T_CHART_3D_nFindWaterHeight(NAV_VIEW_INFO* pNVI, S32 dx, S32 dy) {
  S32 nWater = g_S.nLastNumTiles > 0 ? pNVI->nWaterHeightFixed : 0;
  damFixed z = 0, depth = 0;
  if (GetZValue(dx, dy, DAM_RELATIVE, &z, &depth, nullptr) != 1) {
    (void)LoadTile(pNVI->nCenterTile);
    if (GetZValue(dx, dy, DAM_RELATIVE, &z, &depth, nullptr) != 1) depth = 0;
  }
  if (depth != 0) return z + depth;
  DamRect r{};
  if (!GetTileExtents(pNVI->nCenterTile, &r)) return nWater;
  for (S32 i = 0; i < WATER_SCAN; ++i) {
    for (S32 j = 0; j < WATER_SCAN; ++j) {
      const double x = r.west + WATER_STEP_MM / 2 + WATER_STEP_MM * i;
      const double y = r.south + WATER_STEP_MM / 2 + WATER_STEP_MM * j;
      if (GetZValue(x, y, DAM_RELATIVE, &z, &depth, nullptr) == 1 && depth != 0) return z + depth;
    }
  }
  return nWater;
}

void T_CHART_3D_vUpdateDamView(NAV_VIEW_INFO* pNVI) {
  const S32 dx = s32Wrap(S64{pNVI->ptOffsetCenterMM.x} - pNVI->ptDataOrigin.x);
  const S32 dy = static_cast<S32>(S64{pNVI->ptOffsetCenterMM.y} - pNVI->ptDataOrigin.y);
  SetVerticalExageration(static_cast<float>(pNVI->u32VerticalExaggeration));
  SetScreenError(22.0f);
  SetFieldOfViewParams(60.0f, 60.0f, G_SCREEN_WIDTH);
  SetCameraPos(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(pNVI->nEyeOffsetMM / 2));
  SetCameraViewDirection(0.0f, 0.0f, -1.0f);
  pNVI->nCenterTile = GetTileByPos(dx, dy, DAM_RELATIVE);
  pNVI->nWaterHeightFixed = T_CHART_3D_nFindWaterHeight(pNVI, dx, dy);
  if (pNVI->nCenterTile == -1) {
    pNVI->nWaterHeightFixed = 0;
    pNVI->nNumTiles = 0;
    return;
  }
  if (pNVI->nCenterTile != g_S.nLastCenterTile) {
    g_S.nLastCenterTile = pNVI->nCenterTile;
    g_S.bReload = TRUE;
    g_S.u32IterTile = 0;
  }
  DamRect c{};
  (void)GetTileExtents(pNVI->nCenterTile, &c);
  const S32 cx = static_cast<S32>((c.west + c.east) / 2), cy = static_cast<S32>((c.south + c.north) / 2);
  const DamRect q{static_cast<double>(s32Wrap(S64{cx} - 12288)), static_cast<double>(cy - 12288),
                  static_cast<double>(s32Wrap(S64{cx} + 16384)), static_cast<double>(cy + 16384)};
  S32 anTiles[T_CHART_3D_MAX_TILES];
  pNVI->nNumTiles = GetTilesInRect(&q, DAM_RELATIVE, anTiles, T_CHART_3D_MAX_TILES);
  const S32 n = pNVI->nNumTiles;
  if (n == g_S.nLastNumTiles && std::memcmp(anTiles, g_S.anLastTiles, sizeof(S32) * static_cast<size_t>(n)) == 0) {
    return;
  }
  // Only tiles leaving the set are released; the others keep their uploads.
  S32 anKick[T_CHART_3D_MAX_TILES];
  S32 nKick = 0;
  for (S32 i = 0; i < g_S.nLastNumTiles; ++i) {
    if (std::find(anTiles, anTiles + n, g_S.anLastTiles[i]) == anTiles + n) anKick[nKick++] = g_S.anLastTiles[i];
  }
  if (nKick > 0) tsDisplay_KickTiles(T_CHART_3D_pDisplay(), anKick, nKick);
  DamRect aExtents[T_CHART_3D_MAX_TILES];
  for (S32 i = 0; i < n; ++i) (void)GetTileExtents(anTiles[i], &aExtents[i]);
  g_S.nDrawOrder = T_CHART_3D_nOrderTilesByDistance(anTiles, aExtents, n, dx, dy, g_S.au32DrawOrder);
  g_S.nLastNumTiles = n;
  std::copy(anTiles, anTiles + n, g_S.anLastTiles);
}

// ---- one frame ----

void T_CHART_3D_vRenderFrame(NAV_VIEW_INFO* pNVI) {
  tsDisplay* d = T_CHART_3D_pDisplay();
  (void)T_CHART_3D_pu16ColorMap();
  BOOLEAN bPhotos = FALSE;
  const bool bPhotoOverlay = H_KEY_bRead(KEY_SP3O, &bPhotos) && bPhotos;
  T_CHART_vSetRoduvadeHighwayViewCustomColor(6);
  tsDisplay_SetClearColor(d, COLOR_colEntry(CUSTOM_ENTRY));

  if (!tsDisplay_BeginScene(d)) g_S.u32IterTile = 0;
  const U32 u32Order = static_cast<U32>(std::max(g_S.nDrawOrder, 0));
  if (g_S.u32IterTile >= u32Order) g_S.u32IterTile = 0;
  if (g_S.u32IterTile == 0 && u32Order > 0) tsDisplay_ClearScene(d);

  U32 u32Drawn = 0;
  while (g_S.u32IterTile < u32Order) {
    const S32 nTile = static_cast<S32>(g_S.au32DrawOrder[g_S.u32IterTile]);
    if (tsDisplay_CheckCache(nTile) != nullptr) {
      if (g_S.bReload) {
        const S32 n = nRefine(nTile, pNVI->nWaterHeightFixed);
        tsDisplay_DrawTile(d, nTile, tmpFixedVerts, n, nullptr, tmpTexCoords, 1);
      } else {
        tsDisplay_DrawTile(d, nTile, nullptr, 0, nullptr, nullptr, 0);
      }
      ++g_S.u32IterTile;
      ++u32Drawn;
      continue;
    }
    // New tiles wait while the cursor moves.
    if (g_S.bGuiActivity) break;
    vLoadAndDraw(d, pNVI, nTile, bPhotoOverlay);
    ++g_S.u32IterTile;
    ++u32Drawn;
    break;
  }

  tsDisplay_DrawColorKey(d);
  tsDisplay_EndScene(d);
  vFinishFrame(d, pNVI);
  if (u32Drawn == u32Order) {
    g_S.bRenderInProgress = FALSE;
    g_S.bReload = FALSE;
  }
}
